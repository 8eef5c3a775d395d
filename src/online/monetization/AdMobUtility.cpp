#include "online/monetization/AdMobUtility.h"

#include <stdexcept>

#include "engine/services/Crypto.h"
#include "engine/services/Text.h"
#include "platform/services/PlatformBridge.h"

namespace game {

std::string AdMobUtility::GetTestDeviceId() {
  std::optional<std::string> id = platform::PlatformBridge::Get().AndroidId();
  if (!id) throw std::runtime_error("the device reports no Android ID");
  // One "?" per character outside ASCII: a UTF-8 lead byte stands for it, its continuations go.
  std::string ascii;
  for (char c : *id) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) ascii.push_back(c);
    else if (byte >= 0xC0) ascii.push_back('?');
  }
  return engine::Text::ToUpperInvariant(engine::Md5::Hex(ascii));
}

}  // namespace game
