// The saved bindings sit in the preference file, which the player can edit: the reader must take
// any text, and bindings it accepts must read back the same after they are written again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/RemappingScreen.h"

namespace {

bool Same(const platform::ActionElementMap& a, const platform::ActionElementMap& b) {
  return a.actionId == b.actionId && a.controllerType == b.controllerType && a.controllerId == b.controllerId &&
         a.elementIdentifierId == b.elementIdentifierId && a.elementType == b.elementType &&
         a.axisContribution == b.axisContribution && a.categoryId == b.categoryId && a.enabled == b.enabled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const auto maps = platform::DecodeMaps(text, &reason);
  if (!maps) {
    if (reason.empty()) std::abort();  // a refusal always names its line
    return 0;
  }
  const auto again = platform::DecodeMaps(platform::EncodeMaps(*maps));
  if (!again || again->size() != maps->size()) std::abort();
  for (std::size_t i = 0; i < maps->size(); ++i)
    if (!Same((*maps)[i], (*again)[i])) std::abort();
  return 0;
}
