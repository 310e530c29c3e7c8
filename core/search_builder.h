#pragma once

#include <string>
#include <string_view>

#include "search_state.h"

namespace qivobus {

// The fixed statements. Every value goes in as a bound parameter.
namespace statements {
inline constexpr std::string_view kSavedCity = "SELECT * FROM uconf where id=1";
inline constexpr std::string_view kProvinces = "SELECT * FROM sheng ";
inline constexpr std::string_view kCitiesOfProvince = "SELECT * FROM city WHERE scity=?";
inline constexpr std::string_view kSaveCity = "UPDATE uconf SET city=?, cid=? WHERE id=1";
inline constexpr std::string_view kLinesOfCity = "SELECT * FROM bus WHERE cid=?";
inline constexpr std::string_view kLinesByName = "SELECT * FROM bus WHERE cid=? AND lm LIKE ?";
inline constexpr std::string_view kLinesByStation = "SELECT * FROM bus WHERE cid=? AND sh LIKE ?";
inline constexpr std::string_view kLinesByTwoStations =
    "SELECT * FROM bus WHERE cid=? AND sh LIKE ? AND sh LIKE ?";
}  // namespace statements

// "%" + text + "%": no escape character, so "%" and "_" typed by the user stay wildcards.
std::string ContainsPattern(std::string_view text);

// All lines of the city.
PendingSearch ListingSearch(const std::string& curcid);

// The search of a query mode for the texts as typed (GBK); both are trimmed
// of control bytes and spaces. q2 is used in station-to-station mode only.
PendingSearch ModeSearch(QueryMode mode, const std::string& curcid, std::string_view q1,
                         std::string_view q2);

}  // namespace qivobus
