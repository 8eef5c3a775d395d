#pragma once
// The phrase tables' fuzz scene: a phrase store (English its language, the language not saved)
// with both loaders on its object; each input is loaded by one of them (its first byte picks: even
// the one-language file, odd the table of languages), and every phrase it gave is looked up with
// and without format arguments. Making the store and ending the runtime after every input cost as
// much as a small table, so the scene keeps the store, its loaders and the phrase tables' shared
// state from one input to the next: after an input it empties the store (its phrases and
// languages) and rebuilds the shared tables from it, as the set-up left them. An input that left
// a trace anywhere else (an object, a component, a routine, a service of the set-up ended or made
// anew, another current language) ends the scene instead, and the next input builds it anew: no
// input's outcome depends on the inputs before it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/tests/FuzzSupport.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizationLoader.h"
#include "foundation/TomeLocalizationMultiLoader.h"
#include "online/cloud/tests/fuzz/KeptScene.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace phrase_table_fuzz {

class Scene : public fuzz_scene::KeptScene {
 public:
  using KeptScene::KeptScene;

  // Called with each phrase's three lookups (plain, three arguments, one argument) once the input
  // is loaded, and when its lookups are done, before the scene is put back or ended (tests read
  // its outcome there).
  std::function<void(const std::string& name, const std::string& plain, const std::string& three,
                     const std::string& one)>
      onPhrase;
  std::function<void(const game::TomeLocalization& store)> afterInput;

  void Run(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    if (!alive_) Build();
    if (engine::ManualClock* clock = rt_.manualClock()) clock->SetUtcTicks(engine::ManualClock::kDefaultUtcTicks);
    fuzz_support::ForgetCoverage();  // the set-up, the same for every input
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
      Load(*single_, std::move(text));
    } else {
      Load(*multi_, std::move(text));
    }
    // The argument lists once an input, not once a phrase: making them is no part of the reader.
    const game::TextArgs three{"Ann", 12, 2.5f};
    const game::TextArgs one{"only"};
    for (const std::string& name : game::TomeLocalization::CurrentPhrases()) {
      std::string plain = game::TomeLocalization::GetTranslationText(name);
      std::string withThree = game::TomeLocalization::GetTranslationText(name, three);
      std::string withOne = game::TomeLocalization::GetTranslationText(name, one);
      if (onPhrase) onPhrase(name, plain, withThree, withOne);
    }
    if (afterInput) afterInput(*store_);

    bool keep = false;
    {
      const fuzz_support::Uncounted putBack;  // not nested in the end's own
      keep = InputLeftNoOtherTrace();
      if (keep) PutBack();
    }
    if (!keep) End();
  }

 private:
  // Everything outside the put-back state that an input must leave as the set-up made it.
  struct Trace {
    int objects = 0;
    int components = 0;
    int routines = 0;
    std::vector<const void*> services;
    std::string language;
    std::size_t localizations = 0;
    bool operator==(const Trace&) const = default;
  };

  Trace TraceNow() {
    Trace trace{rt_.LiveObjectCount(), rt_.LiveComponentCount(), rt_.routines().Count(), {}, {}, 0};
    for (std::size_t i = 0; i < rt_.ServiceCount(); ++i) trace.services.push_back(rt_.ServiceAt(i));
    trace.language = game::TomeLocalization::CurrentLanguage();
    trace.localizations = game::TomeLocalization::AllLocalizations().size();
    return trace;
  }

  template <class Loader>
  void Load(Loader& loader, std::string text) {
    loader.Source = std::move(text);
    loader.LoadFromSource();
  }

  void Build() {
    scene_fuzz::Begin(rt_);
    engine::SceneObject& object = rt_.CreateObject("Localization");
    object.SetActive(false);
    store_ = &object.AddComponent<game::TomeLocalization>();
    store_->DefaultLanguage = "English";
    store_->SaveLanguage = false;
    single_ = &object.AddComponent<game::TomeLocalizationLoader>();
    single_->Target = store_;
    single_->LoadOnStart = false;
    single_->SourceLanguage = "English";
    multi_ = &object.AddComponent<game::TomeLocalizationMultiLoader>();
    multi_->Target = store_;
    object.SetActive(true);
    rt_.Step(0.0f);  // the loaders' start, without a source
    alive_ = true;
    trace_ = TraceNow();
  }

  bool InputLeftNoOtherTrace() { return TraceNow() == trace_; }

  // The store as the set-up made it (no phrase, no language), and the shared tables rebuilt from it.
  void PutBack() {
    single_->Source.reset();
    multi_->Source.reset();
    store_->Phrases.clear();
    store_->Languages.reset();
    store_->Cultures.reset();
    game::TomeLocalization::UpdateTranslations();
  }

  game::TomeLocalization* store_ = nullptr;
  game::TomeLocalizationLoader* single_ = nullptr;
  game::TomeLocalizationMultiLoader* multi_ = nullptr;
  Trace trace_;
};

}  // namespace phrase_table_fuzz
