/*
 * Drives the front end from the menu to the loading screen's Continue by pressing its buttons
 * through virtual input. Run goes through the screens in order, for a new character or through
 * LoadSaved for an existing one, and waits for each scene and button before it acts. Driver counts
 * the frames of the whole run against one limit. A failure travels back as a text, and an empty
 * one means the loading screen was reached.
 */
#include "ui/frontend/FrontEndDriver.h"

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomScene.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/frontend/UINewCharacter.h"

namespace game {

namespace {

// Holds the step and stop functions by reference, so they must outlive it; the entry function
// keeps both for the length of its call.
class Driver {
 public:
  Driver(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames, const std::function<bool()>& stop)
      : runtime_(runtime), step_(step), maxFrames_(maxFrames), stop_(stop) {}

  int frames = 0;

  // An empty stop function is allowed and leaves the frame limit as the only end.
  bool More() const { return frames < maxFrames_ && !(stop_ && stop_()); }
  void Frame() {
    step_();
    ++frames;
  }
  std::string Scene() const { return runtime_.GetActiveScene().name(); }
  engine::SceneObject* Find(const char* name) const { return runtime_.FindByName(name); }
  // Steps until `done` holds; false when the frames ran out first.
  template <class Done>
  bool Until(Done done) {
    // The condition is tested before the first step, so one that already holds costs no frame, and
    // once more after the last step allowed.
    while (!done()) {
      if (!More()) return false;
      Frame();
    }
    return true;
  }
  // Focus, then submit pressed for one frame and released for one.
  bool Press(const char* name) {
    engine::SceneObject* target = Find(name);
    // False means nothing was pressed. Run and LoadSaved do not look at the result; a press that
    // had no effect shows up when the next wait runs out.
    if (!target || !engine::ui::EventSystem::current() || !More()) return false;
    PressUiButton(*target, [this] { Frame(); }, [this] { return More(); });
    return true;
  }

 private:
  engine::Runtime& runtime_;
  const std::function<void()>& step_;
  int maxFrames_;
  const std::function<bool()>& stop_;
};

const char* ClassButton(CharacterClass cls) {
  return cls == CharacterClass::RANGER ? "RangerButton" : cls == CharacterClass::MAGE ? "MageButton" : "WardenButton";
}

// The load window's row of the character (its list is read after the window opens), pressed,
// then Load, up to the loading screen's Continue.
template <class RanOut>
std::optional<std::string> LoadSaved(Driver& d, const FrontEndEntry& entry, const RanOut& ran_out) {
  if (d.Scene() != CustomScene::UI_LOAD_CHARACTER) return "Play did not open the load window";
  UILoadGameRow* row = nullptr;
  const auto found = [&] {
    // Cleared on each test, so a row found in an earlier frame is not kept after the list changes.
    // If several rows carry the name, the last one found is taken.
    row = nullptr;
    for (UILoadGameRow* r : engine::Runtime::Current().FindAll<UILoadGameRow>(false))
      if (r->characterName && r->characterName->text == entry.name) row = r;
    return row != nullptr && d.Find("LoadButton");
  };
  if (!d.Until(found)) return ran_out("the row of \"" + entry.name + "\" in the load window");
  // Checked before the press, so a character of the same name but another class is reported and
  // not loaded.
  if (row->characterClass != entry.characterClass)
    return "the character \"" + entry.name + "\" is a " + ToString(row->characterClass) + ", not a " +
           ToString(entry.characterClass);
  // Pressed by object, since the row was found by its character's name and not by its own.
  PressUiButton(row->sceneObject(), [&d] { d.Frame(); }, [&d] { return d.More(); });
  d.Press("LoadButton");
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Find("ContinueButton"); }))
    return ran_out("the loading screen's Continue");
  return std::nullopt;
}

std::optional<std::string> Run(Driver& d, const FrontEndEntry& entry) {
  // The frame count is read when the message is made, so it tells how many frames had been spent
  // by then.
  const auto ran_out = [&d](const std::string& where) {
    return "the front end did not reach " + where + " within " + std::to_string(d.frames) + " frames";
  };
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_MENU && d.Find("PlayButton"); })) return ran_out("the menu");
  CustomUtils::LogImportantProgramPhase("Front end: pressing Play");
  d.Press("PlayButton");
  const auto leftMenu = [&d] { return d.Scene() == CustomScene::UI_NEW_CHARACTER || d.Scene() == CustomScene::UI_LOAD_CHARACTER; };
  while (!leftMenu()) {
    if (!d.More()) return ran_out("character creation");
    if (d.Find("EuConsentDialog")) d.Press("YesButton");
    else if (d.Find("ConsentForm")) d.Press("ConsentButton");
    else d.Frame();
  }
  if (entry.loadExisting) return LoadSaved(d, entry, ran_out);
  if (d.Scene() != CustomScene::UI_NEW_CHARACTER) {
    // Play leads to the load window while saves exist; creation is one press away.
    if (!d.Until([&d] { return d.Find("CreateButton"); })) return ran_out("the load window");
    d.Press("CreateButton");
    if (!d.Until([&d] { return d.Scene() == CustomScene::UI_NEW_CHARACTER; })) return ran_out("character creation");
  }
  UINewCharacter* screen = nullptr;
  // The load window has a CreateButton too, so the button alone would not prove that this screen
  // is up.
  if (!d.Until([&] { return (screen = engine::Runtime::Current().FindFirst<UINewCharacter>()) && d.Find("CreateButton"); }))
    return ran_out("character creation");
  // Without this frame the generated name could still arrive after the entry's name and replace
  // it.
  d.Frame();  // the screen's start: its generated name
  // The name as the on-screen keyboard types it: the field's text, then its edit event.
  if (screen->characterNameObject) screen->characterNameObject->text = entry.name;
  screen->OnCharacterNameInput();
  d.Press(ClassButton(entry.characterClass));
  // A single press flips the toggle, so this relies on it starting off.
  if (entry.hardcore) d.Press("HardcoreToggle");
  d.Press("CreateButton");
  // By now the press has had its frames to take effect: neither the intro window nor another scene
  // means the screen did not accept the entry.
  if (!d.Find("IntroLoadingWindow") && d.Scene() == CustomScene::UI_NEW_CHARACTER)
    return "character creation refused the name \"" + entry.name + "\"";
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOADING_SCREEN || d.Find("ContinueButton"); }))
    return ran_out("the intro's Continue");
  // The loading screen has a ContinueButton as well, so the intro's is pressed only while the
  // creation scene is still active.
  if (d.Scene() == CustomScene::UI_NEW_CHARACTER) d.Press("ContinueButton");
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Find("ContinueButton"); }))
    return ran_out("the loading screen's Continue");
  // The loading screen's Continue has been found but is left unpressed for the caller.
  return std::nullopt;
}

}  // namespace

void PressUiButton(engine::SceneObject& target, const std::function<void()>& frame, const std::function<bool()>& more) {
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(&target);
  // Submit is down for exactly one frame, and the next frame lets the interface see the release.
  // If the limit is reached after the first, the second is skipped, but the button is already set
  // to released.
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
  frame();
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
  if (more()) frame();
}

FrontEndEntryResult EnterNewCharacterThroughFrontEnd(engine::Runtime& runtime, const std::function<void()>& step,
                                                     int maxFrames, const std::function<bool()>& stop,
                                                     const FrontEndEntry& entry) {
  // Virtual actions that were on before the call stay on after it; they are switched off again
  // only if they were enabled here.
  const bool wasOn = AutoTestVirtualActions::IsEnabled();
  if (!wasOn) AutoTestVirtualActions::Enable();
  Driver driver(runtime, step, maxFrames, stop);
  FrontEndEntryResult result;
  result.failure = Run(driver, entry);
  result.frames = driver.frames;
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
  if (!wasOn) AutoTestVirtualActions::Disable();
  return result;
}

}  // namespace game
