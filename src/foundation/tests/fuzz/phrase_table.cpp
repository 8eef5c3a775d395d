// Phrase tables are text files under the data folder (localization/<language>.txt, or one table of
// several languages), which a player or a translator may edit: the loaders must take any text, and
// every phrase they give must be shown with and without format arguments. The input's first byte
// picks the loader: even the one-language file, odd the table of languages.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "foundation/TomeLocalizationMultiLoader.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

template <class Loader>
void Load(engine::SceneObject& object, game::TomeLocalization& store, std::string text) {
  auto& loader = object.AddComponent<Loader>();
  loader.Target = &store;
  loader.Source = std::move(text);
  if constexpr (std::is_same_v<Loader, game::TomeLocalizationLoader>) {
    loader.LoadOnStart = false;
    loader.SourceLanguage = "English";
  }
  loader.LoadFromSource();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The phrase stores' shared state belongs to the runtime's services, ended with each input.
  engine::Runtime& rt = scene_fuzz::Begin();
  engine::SceneObject& object = rt.CreateObject("Localization");
  object.SetActive(false);
  auto& store = object.AddComponent<game::TomeLocalization>();
  store.DefaultLanguage = "English";
  store.SaveLanguage = false;
  object.SetActive(true);
  fuzz_support::ForgetCoverage();  // the set-up, the same for every input
  if (data[0] % 2 == 0) {
    Load<game::TomeLocalizationLoader>(object, store, text);
  } else {
    Load<game::TomeLocalizationMultiLoader>(object, store, text);
  }
  const std::vector<std::string> names(game::TomeLocalization::CurrentPhrases().begin(),
                                       game::TomeLocalization::CurrentPhrases().end());
  // The argument lists once an input, not once a phrase: making them is no part of the reader.
  const game::TextArgs three{"Ann", 12, 2.5f};
  const game::TextArgs one{"only"};
  for (const std::string& name : names) {
    (void)game::TomeLocalization::GetTranslationText(name);
    (void)game::TomeLocalization::GetTranslationText(name, three);
    (void)game::TomeLocalization::GetTranslationText(name, one);
  }
  scene_fuzz::End(rt);
  return 0;
}
