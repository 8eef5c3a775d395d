// The build's settings file (settings/build.settings under the data folder, "name = value" lines)
// holds the cipher settings, and whoever installs the game can edit it: the reader and the cipher
// set-up must take any text and either refuse a setting with a CipherSettingError that names it, or
// give a cipher whose texts read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "engine/services/tests/FuzzSupport.h"
#include "foundation/BuildSettings.h"
#include "session/EncryptionUtils.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

// The settings file inside the run's data folder (removed when the run ends).
std::string file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  file = engine::Paths::Combine(fuzz_support::ScratchFolder("settings"), "build.settings");
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Files::WriteAllText(file, std::string(reinterpret_cast<const char*>(data), size));
  // Nothing of what the input before read from the file is kept.
  engine::Runtime& rt = scene_fuzz::Begin();
  game::BuildSettings::Reset();
  game::BuildSettings::UseFile(file);
  bool refused = false;
  try {
    game::EncryptionUtils::CheckSettings();
  } catch (const game::CipherSettingError& e) {
    if (e.Setting().empty()) std::abort();  // a refusal names the setting
    refused = true;
  }
  if (!refused) {
    const game::EncryptionUtils cipher;
    const std::string text = "Hero \xC3\xA9";
    if (cipher.DecryptString(cipher.EncryptToString(text)) != text) std::abort();
  }
  scene_fuzz::End(rt);
  return 0;
}
