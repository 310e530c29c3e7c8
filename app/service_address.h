#pragma once

#include <string>

namespace qivobus {

// Scheme and host of the service's web site, without a trailing slash, as
// set by the build (QIVOBUS_SERVICE_ADDRESS). Every web address of the
// program is this value followed by a fixed path.
std::string ServiceAddress();

}  // namespace qivobus
