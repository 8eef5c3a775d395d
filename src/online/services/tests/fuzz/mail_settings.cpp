// The mail settings file is written by whoever runs the game: any text must parse into settings
// (complete or not) without failing, and a complete result must carry a usable port.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/services/CustomEmailSender.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const game::MailSettings settings = game::MailSettings::Parse(text);
  if (settings.IsComplete() && (settings.port < 1 || settings.port > 65535)) std::abort();
  return 0;
}
