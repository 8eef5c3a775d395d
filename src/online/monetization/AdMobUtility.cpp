/*
 * Chains the platform's Android ID, the byte conversion, MD5 and upper-casing; an exception from
 * the first step passes through to the caller of the last.
 */
#include "online/monetization/AdMobUtility.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/Text.h"
#include "platform/services/PlatformBridge.h"

namespace game {

std::string AdMobUtility::GetAndroidId() {
  std::optional<std::string> id = platform::PlatformBridge::Get().AndroidId();
  // A missing id and an empty one are treated alike, so no hash of empty text is ever returned as
  // a device id.
  if (!id || id->empty()) throw std::runtime_error("the device reports no Android ID");
  return *id;
}

engine::Bytes AdMobUtility::GetASCIIBytes(const std::string& utf8) {
  engine::Bytes bytes;
  bytes.reserve(utf8.size());
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      bytes.push_back(byte);
    } else if (byte >= 0xF0) {
      bytes.insert(bytes.end(), 2, static_cast<std::uint8_t>('?'));  // a surrogate pair
    } else if (byte >= 0xC0) {
      bytes.push_back(static_cast<std::uint8_t>('?'));
    }  // continuation bytes belong to the lead byte's character
  }
  return bytes;
}

std::string AdMobUtility::CalculateMD5Hash(const engine::Bytes& bytes) { return engine::Md5::Hex(bytes); }

std::string AdMobUtility::CalculateMD5Hash(const std::string& text) { return CalculateMD5Hash(GetASCIIBytes(text)); }

std::string AdMobUtility::GetTestDeviceId() {
  std::string hashed = engine::Text::ToUpperInvariant(CalculateMD5Hash(GetAndroidId()));
  engine::Log::Info("Android test device id (hashed): " + hashed);
  return hashed;
}

}  // namespace game
