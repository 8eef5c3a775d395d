// Localized asset components: each swaps the asset of its target component per language.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/TomeLocalizedAssets.h"
#include "TextsTestWorld.h"

namespace {

using game::TomeLocalization;
using texts_test::World;

using ObjectPtr = std::shared_ptr<engine::Object>;

// The makers return the common base type so that one table can hold clips, sprites and fonts. The
// caller holds the owning pointer and must keep it for as long as the asset is to be shown.
ObjectPtr MakeClip(const std::string& name) { return engine::AudioClip::Create(name, 1.0f); }
ObjectPtr MakeSprite(const std::string& name) {
  return engine::Sprite::Create(name, engine::Texture2D::Create(name + "_tex", 4, 4));
}
ObjectPtr MakeFont(const std::string& name) { return engine::ui::Font::Create(name); }

// One localized asset component, its target and the asset kinds it takes and refuses.
struct Kind {
  const char* name;
  std::function<ObjectPtr(const std::string&)> make;
  // Must give a type the target cannot hold; otherwise the wrong-kind step would show an asset
  // instead of clearing it.
  std::function<ObjectPtr(const std::string&)> makeOtherKind;
  // Adds the target holding `initial` and the localized component with `fallback` preset.
  std::function<game::TomeLocalizedBehaviour&(engine::SceneObject&, const ObjectPtr& initial, const ObjectPtr& fallback)>
      add;
  // Returns the asset the target holds now, or null, as a plain base pointer that can be compared
  // by identity with the assets a test made.
  std::function<const engine::Object*(engine::SceneObject&)> shown;
};

// Yields null for a null input as well as for a wrong type, so a null fallback passes through and
// leaves the component without a preset.
template <class T>
std::shared_ptr<T> Cast(const ObjectPtr& p) {
  return std::dynamic_pointer_cast<T>(p);
}

// One row per component, so both tests run unchanged for each. The lambdas capture nothing and
// work only on the object passed in, which lets a row be reused with a new world. A new localized
// component needs only a row here.
const Kind kKinds[] = {
    {"AudioSource", MakeClip, MakeSprite,
     [](engine::SceneObject& o, const ObjectPtr& initial, const ObjectPtr& fallback) -> game::TomeLocalizedBehaviour& {
       // The target is added and filled before the localized component, so the initial asset is
       // already in place when that component looks for a fallback.
       o.AddComponent<engine::AudioSource>().clip = Cast<engine::AudioClip>(initial);
       auto& c = o.AddComponent<game::TomeLocalizedAudioSource>();
       c.FallbackAudioClip = Cast<engine::AudioClip>(fallback);
       return c;
     },
     [](engine::SceneObject& o) -> const engine::Object* { return o.GetComponent<engine::AudioSource>()->clip.get(); }},
    {"Image", MakeSprite, MakeFont,
     [](engine::SceneObject& o, const ObjectPtr& initial, const ObjectPtr& fallback) -> game::TomeLocalizedBehaviour& {
       o.AddComponent<engine::ui::Image>().sprite = Cast<engine::Sprite>(initial);
       auto& c = o.AddComponent<game::TomeLocalizedImage>();
       c.FallbackSprite = Cast<engine::Sprite>(fallback);
       return c;
     },
     [](engine::SceneObject& o) -> const engine::Object* { return o.GetComponent<engine::ui::Image>()->sprite.get(); }},
    {"SpriteRenderer", MakeSprite, MakeClip,
     [](engine::SceneObject& o, const ObjectPtr& initial, const ObjectPtr& fallback) -> game::TomeLocalizedBehaviour& {
       o.AddComponent<engine::SpriteRenderer>().sprite = Cast<engine::Sprite>(initial);
       auto& c = o.AddComponent<game::TomeLocalizedSpriteRenderer>();
       c.FallbackSprite = Cast<engine::Sprite>(fallback);
       return c;
     },
     [](engine::SceneObject& o) -> const engine::Object* {
       return o.GetComponent<engine::SpriteRenderer>()->sprite.get();
     }},
    {"TextFont", MakeFont, MakeSprite,
     [](engine::SceneObject& o, const ObjectPtr& initial, const ObjectPtr& fallback) -> game::TomeLocalizedBehaviour& {
       o.AddComponent<engine::ui::Text>().font = Cast<engine::ui::Font>(initial);
       auto& c = o.AddComponent<game::TomeLocalizedTextFont>();
       c.FallbackFont = Cast<engine::ui::Font>(fallback);
       return c;
     },
     [](engine::SceneObject& o) -> const engine::Object* { return o.GetComponent<engine::ui::Text>()->font.get(); }},
};

// The object stays inactive while the settings are made, so the component already has its default
// language when it becomes active.
TomeLocalization& Store(World& w) {
  auto& object = w.rt.CreateObject("Phrases");
  object.SetActive(false);
  auto& store = object.AddComponent<TomeLocalization>();
  store.DefaultLanguage = "English";
  store.SaveLanguage = false;
  object.SetActive(true);
  return store;
}

// The target and the localized component on one object, set up before it is enabled.
game::TomeLocalizedBehaviour& Place(World& w, const Kind& kind, const ObjectPtr& initial, const ObjectPtr& fallback,
                                    const std::string& phrase) {
  auto& object = w.rt.CreateObject(kind.name);
  // The phrase name is written to the field directly while the object is inactive. Activation then
  // applies fallback and phrase together, so the target never shows a state from a half-configured
  // component.
  object.SetActive(false);
  auto& localized = kind.add(object, initial, fallback);
  localized.phraseName = phrase;
  object.SetActive(true);
  return localized;
}

// Walks each component through languages whose translation has a fitting asset, a wrong kind,
// none, or one already released. An existing translation without a usable asset clears the target;
// only a phrase with no translation at all brings back the fallback.
TEST(LocalizedAssets, TheTargetFollowsTheLanguageAndRefusesOtherKindsAndMissingAssets) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    World w;
    auto& store = Store(w);
    ObjectPtr english = kind.make("english");
    ObjectPtr german = kind.make("german");
    ObjectPtr wrong = kind.makeOtherKind("turkish");
    // The translation is given a raw pointer and does not keep the asset alive; the local shared
    // pointers do so for the length of the iteration.
    store.AddTranslation("English", "menu__logo").Object = english.get();
    store.AddTranslation("Turkish", "menu__logo").Object = wrong.get();
    store.AddTranslation("German", "menu__logo").Object = german.get();
    store.AddTranslation("Polish", "menu__logo");  // a translation without an asset
    {
      // An asset released by its last owner reads as none on the translation.
      ObjectPtr released = kind.make("french");
      // The only owner goes out of scope at the closing brace, before any language is applied, so
      // French has a translation whose asset no longer exists.
      store.AddTranslation("French", "menu__logo").Object = released.get();
    }
    // Called once all entries are in, so that the component placed afterwards finds them.
    TomeLocalization::UpdateTranslations();

    ObjectPtr initial = kind.make("initial");
    auto& localized = Place(w, kind, initial, nullptr, "menu__logo");
    auto& object = localized.sceneObject();
    w.rt.Step(0.02f);
    EXPECT_EQ(kind.shown(object), english.get());

    struct Step {
      const char* language;
      const char* phrase;
      const engine::Object* expected;
    };
    // German stands between the rows that expect null, so each null is a real change from a shown
    // asset and not a leftover of the previous row. The last row shows that the target recovers
    // from the fallback too.
    const Step steps[] = {
        {"Turkish", "menu__logo", nullptr},         // the wrong kind clears the asset
        {"German", "menu__logo", german.get()},
        {"Polish", "menu__logo", nullptr},
        {"German", "menu__logo", german.get()},
        {"French", "menu__logo", nullptr},
        {"German", "menu__missing", initial.get()},  // no translation: the fallback taken when created
        {"German", "menu__logo", german.get()},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(s.language) + " " + s.phrase);
      TomeLocalization::CurrentLanguage(s.language);
      // Set after the language, so in the row with the missing phrase the German logo may be
      // applied first; the check runs after the step and sees only the final state.
      localized.PhraseName(s.phrase);
      w.rt.Step(0.02f);
      EXPECT_EQ(kind.shown(object), s.expected);
    }
  }
}

// No step comes between placing the component and the first check, so activation itself applies
// the preset. The target held a different initial asset, which shows that a preset takes
// precedence over the one found on the target.
TEST(LocalizedAssets, APresetFallbackIsKeptAndADisabledComponentStopsFollowing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    World w;
    auto& store = Store(w);
    ObjectPtr english = kind.make("english");
    ObjectPtr turkish = kind.make("turkish");
    store.AddTranslation("English", "menu__logo").Object = english.get();
    store.AddTranslation("Turkish", "menu__logo").Object = turkish.get();
    TomeLocalization::UpdateTranslations();

    ObjectPtr initial = kind.make("initial");
    ObjectPtr preset = kind.make("preset");
    auto& localized = Place(w, kind, initial, preset, "menu__none");
    auto& object = localized.sceneObject();
    EXPECT_EQ(kind.shown(object), preset.get());

    // Changing the phrase takes effect within the call; again no step is needed before the check.
    localized.PhraseName("menu__logo");
    EXPECT_EQ(kind.shown(object), english.get());
    localized.SetEnabled(false);
    // The language changes while the component is disabled, and even a full frame leaves the
    // English asset in place.
    TomeLocalization::CurrentLanguage("Turkish");
    w.rt.Step(0.02f);
    EXPECT_EQ(kind.shown(object), english.get());
    // Enabling catches up at once with the language chosen in the meantime, so a component that
    // was off during a switch does not keep an outdated asset.
    localized.SetEnabled(true);
    EXPECT_EQ(kind.shown(object), turkish.get());
  }
}

}  // namespace
