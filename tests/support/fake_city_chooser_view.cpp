/*
 * Implements the windowless chooser view as three in-memory lists, each with its entries and a
 * selected index, where -1 means none. Every view call except Select and Entries first passes its
 * own name to Before, so a test's beforeCall can throw from a named call. Select stands in for the
 * user, and Entries is for the test's own inspection.
 */
#include "fake_city_chooser_view.h"

#include <stdexcept>

namespace qivobus::testing {

void FakeCityChooserView::Before(const std::string& call) {
  if (beforeCall) beforeCall(call);
}

void FakeCityChooserView::ClearList(ChooserList list) {
  Before("ClearList");
  // A default List also resets the selection to -1.
  Of(list) = List{};
}

void FakeCityChooserView::AppendToList(ChooserList list, const std::string& text) {
  Before("AppendToList");
  Of(list).entries.push_back(text);
}

std::string FakeCityChooserView::SelectedText(ChooserList list) {
  Before("SelectedText");
  const List& chosen = Of(list);
  // Any negative selection reads as empty text.
  if (chosen.selected < 0) return std::string();
  return chosen.entries.at(static_cast<std::size_t>(chosen.selected));
}

int FakeCityChooserView::SelectedIndex(ChooserList list) {
  Before("SelectedIndex");
  return Of(list).selected;
}

std::string FakeCityChooserView::EntryAt(ChooserList list, int index) {
  Before("EntryAt");
  const List& chosen = Of(list);
  // A negative index is rejected here, before the cast to size_t; at() rejects indexes past the
  // end.
  if (index < 0) throw std::out_of_range("no entry at a negative position");
  return chosen.entries.at(static_cast<std::size_t>(index));
}

void FakeCityChooserView::CloseWindow() {
  Before("CloseWindow");
  ++closeCount;
}

void FakeCityChooserView::Select(ChooserList list, int index) {
  List& chosen = Of(list);
  // Only indexes past the end are refused. Any negative index is stored as given, and SelectedText
  // then returns empty text.
  if (index >= static_cast<int>(chosen.entries.size())) throw std::out_of_range("no such entry");
  chosen.selected = index;
}

const std::vector<std::string>& FakeCityChooserView::Entries(ChooserList list) const {
  return lists_[static_cast<std::size_t>(list)].entries;
}

}  // namespace qivobus::testing
