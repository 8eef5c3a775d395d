// Phrase tables are text files under the data folder (localization/<language>.txt), which a
// player or a translator may edit: the loader must take any text, and every phrase it gives must
// be shown with and without format arguments.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The phrase stores' shared state belongs to the runtime: a fresh one per input.
  engine::Runtime rt;
  engine::SceneObject& object = rt.CreateObject("Localization");
  object.SetActive(false);
  auto& store = object.AddComponent<game::TomeLocalization>();
  store.DefaultLanguage = "English";
  store.SaveLanguage = false;
  auto& loader = object.AddComponent<game::TomeLocalizationLoader>();
  loader.LoadOnStart = false;
  loader.Target = &store;
  loader.SourceLanguage = "English";
  loader.Source = std::string(reinterpret_cast<const char*>(data), size);
  object.SetActive(true);
  loader.LoadFromSource();
  const std::vector<std::string> names(game::TomeLocalization::CurrentPhrases().begin(),
                                       game::TomeLocalization::CurrentPhrases().end());
  for (const std::string& name : names) {
    (void)game::TomeLocalization::GetTranslationText(name);
    (void)game::TomeLocalization::GetTranslationText(name, {"Ann", 12, 2.5f});
    (void)game::TomeLocalization::GetTranslationText(name, {"only"});
  }
  return 0;
}
