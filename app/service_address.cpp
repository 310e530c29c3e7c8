/*
 * Hands back the build-time address macro as a string.
 */
#include "service_address.h"

namespace qivobus {

std::string ServiceAddress() { return QIVOBUS_SERVICE_ADDRESS; }

}  // namespace qivobus
