/*
 * Runs the small read-outs of the HUD, which take their data from the engine clock, the session's
 * GameData and preferences, the log viewer and the hero. AddHudReadouts builds the frame-rate,
 * error and cheat objects and wires their references; from then on the engine's callbacks drive
 * them. The frame-rate counter measures windows of frames in Update, the error counter listens to
 * the viewer while enabled, and the cheat button times a press between pointer down and pointer
 * up. The portrait script picks its image once, in Start.
 */
#include "ui/screens/hud/HudReadouts.h"

#include <cmath>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "online/services/LogViewer.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

namespace {

// Compares by squared distance, so colours closer than about 0.00001 count as equal and float
// rounding in a stored widget colour does not matter.
bool Same(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// The cast drops the decimals std::to_string would print for a float. In the default rounding mode
// halves go to the even number: 58.5 gives "58", 59.5 gives "60".
std::string Rounded(float rate) { return std::to_string(static_cast<long>(std::nearbyint(rate))); }

}  // namespace

// ---- Frame rate ----

engine::Color HUDFPS::BandColor(float rate) {
  if (rate >= 25.0f) return kGreen;
  if (rate > 10.0f) return kRed;
  return kYellow;
}

// A recording mode overrides the saved preference without changing it. Switching on also restarts
// the minimum and its colour, because Update only ever moves that colour away from green.
void HUDFPS::LoadShowFps() {
  const GameData* data = GameData::InstanceIfSet();
  if (data && (data->videoRecordingMode || data->screenshotRecordingMode))
    showFps = false;
  else
    showFps = GamePrefs::LoadBool(GamePrefKey::SHOW_FPS, CustomConstants::DEFAULT_SHOW_FPS);
  if (showFps) {
    // Starting at the largest float makes the first measured rate the new minimum.
    minimumFPS = FLT_MAX;
    if (engine::ui::Text* t = minFPS.Get()) t->color = kGreen;
  }
}

// Empties the labels only. The minimum, its colour and a partly filled window survive, so
// measuring continues where it stopped.
void HUDFPS::Clear() {
  if (engine::ui::Text* t = currentFPS.Get()) t->text.clear();
  if (engine::ui::Text* t = minFPS.Get()) t->text.clear();
}

void HUDFPS::OnEnable() {
  LoadShowFps();
  Clear();
}

void HUDFPS::Update() {
  // The first waitAtStart seconds are not measured, which keeps the loading frames out of the
  // minimum. OnEnable does not reset `started`, so the wait happens once per component.
  if (!started) {
    startupTimer += engine::Time::unscaledDeltaTime();
    Clear();
    if (startupTimer >= waitAtStart) {
      started = true;
      LoadShowFps();
    }
    return;
  }
  // A one-shot request from outside to read the preference again; it is cleared here once served.
  if (refreshSettings) {
    LoadShowFps();
    refreshSettings = false;
  }
  // Returning before the sums below keeps paused frames out of the window.
  if (!showFps || appPaused || engine::Time::timeScale() == 0.0f) {
    Clear();
    return;
  }
  accumTime += engine::Time::unscaledDeltaTime();
  ++frames;
  if (accumTime < frequency) return;
  // Divides by the time really gathered, not by `frequency`, since the last frame overshoots the
  // window: 31 frames in 0.52 s give 59.6, shown as "60".
  const float rate = static_cast<float>(frames) / accumTime;
  currentColor = BandColor(rate);
  if (engine::ui::Text* t = currentFPS.Get()) {
    t->text = Rounded(rate);
    t->color = currentColor;
  }
  if (engine::ui::Text* t = minFPS.Get()) {
    // The minimum keeps the worst band seen: red over yellow over green.
    if (Same(currentColor, kRed) && !Same(t->color, kRed))
      t->color = kRed;
    else if (Same(t->color, kGreen) && Same(currentColor, kYellow))
      t->color = kYellow;
  }
  minimumFPS = std::min(minimumFPS, rate);
  if (engine::ui::Text* t = minFPS.Get()) t->text = Rounded(minimumFPS);
  accumTime = 0.0f;
  frames = 0;
}

// ---- Developer test button ----

bool CheatButtonScript::DeveloperBuildWithCheatMenu() {
#ifdef NDEBUG
  // NDEBUG is the standard macro that also disables assert, so a developer build here is one with
  // asserts on.
  constexpr bool developerBuild = false;
#else
  constexpr bool developerBuild = true;
#endif
  return developerBuild && CustomConstants::ENABLE_CHEAT_MENU;
}

void CheatButtonScript::Start() {
  const GameData* data = GameData::InstanceIfSet();
  if (engine::SceneObject* button = cheatButton.Get())
    if (!CustomConstants::ENABLE_CHEAT_MENU && !(data && data->videoRecordingMode)) button->SetActive(false);
  // The panel is built hidden, so a single toggle opens it after a load that asked to keep it.
  if (data && data->keepCheatGuiAfterLoad) ToggleButtons();
}

// Real time runs on while the game is paused, so a long press can be measured then too.
void CheatButtonScript::PointerDown() { startClickTime = engine::Time::realtimeSinceStartup(); }

void CheatButtonScript::PointerUp() {
  // A press of 0.9 s does nothing, one of exactly 1 s counts.
  if (engine::Time::realtimeSinceStartup() - startClickTime < kLongPressSeconds) return;
  if (!cheatToggleAllowed || !GameData::IsInstanceSet()) return;
  GameData& data = GameData::Instance();
  data.cheatsEnabled = !data.cheatsEnabled;
  engine::Log::Info(data.cheatsEnabled ? "Cheats enabled" : "Cheats disabled");
  ToggleButtons();
}

void CheatButtonScript::ToggleButtons() {
  if (engine::SceneObject* panel = testPanel.Get()) panel->SetActive(!panel->activeSelf());
}

// ---- Error counter ----

void ErrorCounterScript::FindViewer() {
  // Searches the scene only while the reference is empty; a viewer that appears later is found at
  // the next enable.
  if (!logViewer) logViewer = engine::Runtime::Current().FindFirst<LogViewer>();
}

void ErrorCounterScript::ShowCount() {
  const LogViewer* viewer = logViewer.Get();
  if (viewer && errorCount) errorCount->text = std::to_string(viewer->numOfLogsError);
}

void ErrorCounterScript::Awake() {
  FindViewer();
  ShowCount();
}

void ErrorCounterScript::OnEnable() {
  FindViewer();
  if (LogViewer* viewer = logViewer.Get()) {
    // The listener holds a Ref and checks it, so it does not depend on this component still
    // existing when an error arrives.
    engine::Ref<ErrorCounterScript> self(this);
    token_ = viewer->OnErrorHappened.Add([self](LogViewer*) {
      if (ErrorCounterScript* counter = self.Get()) counter->ShowCount();
    });
    listening_ = true;
  }
  // Catches up with errors logged while the counter was disabled and not listening.
  ShowCount();
}

void ErrorCounterScript::OnDisable() {
  // The token means something only after a subscription, hence the flag, which is cleared even if
  // the viewer has gone.
  if (LogViewer* viewer = logViewer.Get(); viewer && listening_) viewer->OnErrorHappened.Remove(token_);
  listening_ = false;
  ShowCount();
}

// ---- Portrait ----

void AvatarSwitcherScript::Start() {
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero) return;
  const CharacterClass shown = hero->characterClass;
  // For a class without a portrait here the images keep the state they had; otherwise the loop
  // turns one on and two off.
  if (shown != CharacterClass::RANGER && shown != CharacterClass::MAGE && shown != CharacterClass::WARDEN) return;
  for (const auto& [image, cls] : {std::pair{&rangerImage, CharacterClass::RANGER}, std::pair{&mageImage, CharacterClass::MAGE},
                                   std::pair{&wardenImage, CharacterClass::WARDEN}})
    if (engine::SceneObject* object = image->Get()) object->SetActive(cls == shown);
}

void AddHudReadouts(GuiManager& gui, engine::SceneObject& hud) {
  engine::SceneObject& fps = layout::Child(hud, "FpsCounter");
  HUDFPS& counter = fps.AddComponent<HUDFPS>();
  counter.currentFPS = &layout::ChildWith<engine::ui::Text>(fps, "CurrentFps");
  counter.minFPS = &layout::ChildWith<engine::ui::Text>(fps, "MinFps");
  gui.fpsCounter = &counter;
  engine::SceneObject& errors = layout::Child(hud, "ErrorCounter");
  errors.AddComponent<ErrorCounterScript>().errorCount = &errors.AddComponent<engine::ui::Text>();
  engine::SceneObject& cheat = layout::Child(hud, "CheatButtonScript");
  // The script sits on the parent, so hiding the button in Start leaves the script's own object
  // active.
  CheatButtonScript& script = cheat.AddComponent<CheatButtonScript>();
  engine::SceneObject& button = layout::Child(cheat, "CheatButton");
  auto& trigger = button.AddComponent<engine::ui::EventTrigger>();
  const engine::Ref<CheatButtonScript> self(&script);
  trigger.triggers.push_back({engine::ui::EventTriggerType::PointerDown, {[self](engine::ui::PointerEventData*) {
                                if (CheatButtonScript* s = self.Get()) s->PointerDown();
                              }}});
  trigger.triggers.push_back({engine::ui::EventTriggerType::PointerUp, {[self](engine::ui::PointerEventData*) {
                                if (CheatButtonScript* s = self.Get()) s->PointerUp();
                              }}});
  script.cheatButton = &button;
  script.testPanel = &layout::Child(cheat, "TestPanel");
  script.testPanel->SetActive(false);
}

}  // namespace game
