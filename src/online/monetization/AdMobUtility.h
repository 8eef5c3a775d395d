#pragma once
// Helpers of the ad networks' side.
#include <string>

#include "engine/services/Crypto.h"

namespace game {

class AdMobUtility {
 public:
  AdMobUtility() = delete;
  // The device's hashed identifier as ad networks take it for test devices: the Android ID as
  // ASCII bytes (other characters become "?"), MD5, 32 upper-case hexadecimal digits. A failing
  // platform bridge, or a device without an id, raises std::runtime_error. Only the hashed form
  // is logged: logs travel with bug reports.
  static std::string GetTestDeviceId();
  // The raw Android ID from the platform; raises std::runtime_error when there is none.
  static std::string GetAndroidId();
  // One byte per character: its code below 128, else "?". A character outside the 16-bit range
  // counts as two, as the platform's text holds it as two units.
  static engine::Bytes GetASCIIBytes(const std::string& utf8);
  // 32 lower-case hexadecimal digits of the MD5 digest.
  static std::string CalculateMD5Hash(const engine::Bytes& bytes);
  static std::string CalculateMD5Hash(const std::string& text);
};

}  // namespace game
