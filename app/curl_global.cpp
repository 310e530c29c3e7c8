/*
 * Ties libcurl's process-wide start-up and cleanup to one object's lifetime and throws when
 * start-up fails.
 */
#include "curl_global.h"

#include <curl/curl.h>

#include <stdexcept>

namespace qivobus {

CurlGlobal::CurlGlobal() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    throw std::runtime_error("The network library could not be started");
}

CurlGlobal::~CurlGlobal() { curl_global_cleanup(); }

}  // namespace qivobus
