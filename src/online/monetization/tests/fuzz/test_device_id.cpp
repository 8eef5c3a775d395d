// The Android ID comes from the device: any bytes must hash to 32 upper-case hexadecimal digits,
// and the ASCII form keeps every byte below 128 and marks each other character with "?".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "online/monetization/AdMobUtility.h"
#include "platform/services/PlatformBridge.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string id(reinterpret_cast<const char*>(data), size);
  const engine::Bytes ascii = game::AdMobUtility::GetASCIIBytes(id);
  for (std::uint8_t b : ascii) {
    if (b >= 0x80) std::abort();
  }
  if (ascii.size() > 2 * id.size()) std::abort();
  if (id.empty()) return 0;
  engine::Runtime rt;
  platform::PlatformBridge::StandIn().androidId = platform::PlatformBridgeStandIn::Value(id);
  const std::string hashed = game::AdMobUtility::GetTestDeviceId();
  if (hashed.size() != 32 || hashed.find_first_not_of("0123456789ABCDEF") != std::string::npos) std::abort();
  return 0;
}
