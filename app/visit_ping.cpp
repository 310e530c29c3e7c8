/*
 * Sends one plain-HTTP GET visit ping with libcurl and turns each way it can fail into a
 * VisitPingError that a user can act on. SendVisitPing owns an easy handle and a header list
 * through unique_ptr deleters. It sets every option through Check, so a refused option throws
 * before any transfer, and then performs the request. Transfer errors go to ThrowTransferFailure,
 * which reads extra details back from the handle; completed replies are judged by their status
 * code alone.
 */
#include "visit_ping.h"

#include <curl/curl.h>

#include <cerrno>
#include <memory>

namespace qivobus {
namespace {

// This deleter cleans up the easy handle on every exit, including the throws from Check and from
// the failure paths.
struct EasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// The reply is read to its end and dropped: nothing of it is used.
size_t DiscardReply(char*, size_t size, size_t count, void*) { return size * count; }

void Check(CURLcode code) {
  if (code != CURLE_OK)
    throw VisitPingError(std::string("The visit ping could not be prepared: ") +
                         curl_easy_strerror(code));
}

HeaderList RequestHeaders() {
  // The request's own headers, exactly these; libcurl adds only Host.
  static constexpr const char* kHeaders[] = {
      "User-Agent: Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1 by zemtra)",
      "Accept: text/html, */*",
      "Content-Type: text/html",
  };
  HeaderList list;
  for (const char* header : kHeaders) {
    curl_slist* longer = curl_slist_append(list.get(), header);
    if (longer == nullptr)
      throw VisitPingError("The visit ping could not be prepared: out of memory");
    // curl_slist_append returns the new list head, or null with the old list left intact. Release
    // and then reset hand ownership to the new head, which still contains the old nodes, without
    // freeing them.
    list.release();
    list.reset(longer);
  }
  return list;
}

// Formats a millisecond limit for messages and trims trailing zeros: 3000 gives "3 seconds", 1000
// gives "1 second", 2500 gives "2.5 seconds" and 1050 gives "1.05 seconds".
std::string Seconds(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  std::string number = std::to_string(ms / 1000);
  if (ms % 1000 != 0) {
    // Adding 1000 keeps the leading zeros: a remainder of 50 becomes "1050", and its tail "050" is
    // the three-digit fraction.
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    number += "." + fraction;
  }
  return number + (ms == 1000 ? " second" : " seconds");
}

const char* ConnectFailure(long osErrno) {
  switch (osErrno) {
    case ECONNREFUSED:
      return "connection refused";
    case ENETUNREACH:
      return "network unreachable";
    case EHOSTUNREACH:
      return "host unreachable";
    default:
      return "the connection could not be made";
  }
}

[[noreturn]] void ThrowTransferFailure(CURL* handle, CURLcode code, const std::string& address,
                                       const VisitPingLimits& limits, const char* detail) {
  const std::string service = "The qivo bus service at " + address;
  const std::string advice = " Check your network connection; the program works offline.";
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      throw VisitPingError(
          "The service address " + address +
          " is not a plain http:// address, the only kind the visit ping can use.");
    case CURLE_URL_MALFORMAT:
      throw VisitPingError("The service address " + address + " is not a valid web address.");
    case CURLE_COULDNT_RESOLVE_HOST:
      throw VisitPingError(service + " could not be reached (host name not found)." + advice);
    case CURLE_COULDNT_CONNECT: {
      long osErrno = 0;
      // The OS errno of the failed connect picks the wording. If getinfo fails, the errno stays 0
      // and the general text is used.
      curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &osErrno);
      throw VisitPingError(service + " could not be reached (" + ConnectFailure(osErrno) + ")." +
                           advice);
    }
    case CURLE_OPERATION_TIMEDOUT: {
      curl_off_t connectTime = 0;
      curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
      // A connect time of zero means the connection never completed, so the connect limit ran out;
      // otherwise the total limit did.
      if (connectTime == 0)
        throw VisitPingError(service + " could not be reached within " + Seconds(limits.connect) +
                             "." + advice);
      throw VisitPingError(service + " did not answer within " + Seconds(limits.total) + "." +
                           advice);
    }
    case CURLE_GOT_NOTHING:
      throw VisitPingError(service + " closed the connection without answering." + advice);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      throw VisitPingError(service + " broke off the connection (connection reset)." + advice);
    default:
      // The error buffer, when libcurl has filled it, is more specific than the general text for
      // the code.
      throw VisitPingError(service + " could not be reached (" +
                           (detail[0] != '\0' ? detail : curl_easy_strerror(code)) + ")." + advice);
  }
}

}  // namespace

std::string VisitPingAddress(const std::string& serviceAddress) {
  return serviceAddress + "/bustj.php?ref=qivobus";
}

void SendVisitPing(const std::string& serviceAddress, VisitPingLimits limits) {
  EasyHandle handle(curl_easy_init());
  if (!handle) throw VisitPingError("The visit ping could not be prepared: out of memory");
  CURL* curl = handle.get();
  const HeaderList headers = RequestHeaders();
  const std::string address = VisitPingAddress(serviceAddress);
  // libcurl writes its own failure text here; the buffer starts empty so that an unfilled buffer
  // can be recognised.
  char detail[CURL_ERROR_SIZE] = "";

  Check(curl_easy_setopt(curl, CURLOPT_URL, address.c_str()));
  Check(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
  Check(curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
  Check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http"));
  Check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()));
  // No proxy, whatever the environment names.
  Check(curl_easy_setopt(curl, CURLOPT_PROXY, ""));
  Check(curl_easy_setopt(curl, CURLOPT_NOPROXY, "*"));
  // Redirects are not followed, so a 3xx reply ends the transfer and is reported below by its
  // status.
  Check(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L));
  Check(curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED)));
  Check(
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count())));
  Check(curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count())));
  // Time limits by timer, not by SIGALRM: the program has other threads (Qt's).
  Check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  // Without a write callback, libcurl would print the reply to standard output.
  Check(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardReply));
  Check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail));

  const CURLcode result = curl_easy_perform(curl);
  // The messages name the service address as configured, not the full ping address with its path.
  if (result != CURLE_OK) ThrowTransferFailure(curl, result, serviceAddress, limits, detail);

  long status = 0;
  // The status stays 0 if no response code was recorded, and it then falls through to the general
  // status message.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200 && status < 300) return;
  const std::string service = "The qivo bus service at " + serviceAddress;
  if (status >= 300 && status < 400)
    throw VisitPingError(service + " answered the visit ping with a redirect (HTTP status " +
                         std::to_string(status) +
                         ") instead of a reply. The program works offline; the service address "
                         "may have changed.");
  throw VisitPingError(service + " answered the visit ping with HTTP status " +
                       std::to_string(status) +
                       ". The service may be unavailable for now; the program works offline.");
}

}  // namespace qivobus
