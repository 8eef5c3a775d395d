// The developers' message is a remote text whose escapes the menu resolves. Any text must either
// resolve or be refused (then it is shown as it came), and a text without backslashes resolves to
// itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "ui/frontend/DeveloperInfoDialog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> resolved = game::UnescapeRemoteText(text);
  if (text.find('\\') == std::string::npos && resolved != text) std::abort();
  if (resolved && resolved->size() > text.size() * 2) std::abort();
  (void)game::UnescapeRemoteTextOrKeep(text);
  return 0;
}
