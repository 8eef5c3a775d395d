#pragma once
// Helpers of the ad networks' side.
#include <string>

namespace game {

class AdMobUtility {
 public:
  AdMobUtility() = delete;
  // The device's hashed identifier as ad networks take it for test devices: the Android ID as
  // ASCII bytes (other characters become "?"), MD5, 32 upper-case hexadecimal digits. A failing
  // platform bridge, or a device without an id, raises std::runtime_error.
  static std::string GetTestDeviceId();
};

}  // namespace game
