/*
 * Walks the game through a list of screens by virtual input and reports how many were reached.
 * RunTour hands one TourDriver to the steps in turn, and a step uses it to find shown objects,
 * press buttons, actions or keys, and run frames until something holds. Steps carry on from the
 * state the earlier ones left, so their order matters and the first failure ends the tour. The
 * driver's waits and presses share one frame budget and one stop check. Virtual input is switched
 * on if needed and put back at the end.
 */
#include "selfchecks/GameTour.h"

#include <deque>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/GameTourSteps.h"
#include "ui/frontend/FrontEndDriver.h"

namespace game {

namespace {

// The first shown object of that name below `parent`, nearest first.
engine::SceneObject* ShownDescendant(engine::SceneObject& parent, const std::string& name) {
  // Taking from the front and adding at the back walks the tree level by level; the parent itself
  // is not tested.
  std::deque<engine::Transform*> open{&parent.transform()};
  while (!open.empty()) {
    engine::Transform* t = open.front();
    open.pop_front();
    for (engine::Transform* child : t->children()) {
      engine::SceneObject& o = child->sceneObject();
      // Skips a hidden object together with everything below it, since nothing under it is shown
      // either.
      if (!o.activeInHierarchy()) continue;
      if (o.GetName() == name) return &o;
      open.push_back(child);
    }
  }
  return nullptr;
}

}  // namespace

TourDriver::TourDriver(engine::Runtime& runtime, std::function<void()> step, int maxFrames, std::function<bool()> stop)
    : runtime_(runtime), step_(std::move(step)), maxFrames_(maxFrames), stop_(std::move(stop)) {}

// An empty stop leaves just the budget to end the tour. With maxFrames 3, frames may start while
// the count is 0, 1 or 2.
bool TourDriver::More() const { return frames_ < maxFrames_ && !(stop_ && stop_()); }

// Does not ask More itself, so callers check it first; otherwise the count can pass maxFrames.
void TourDriver::Frame() {
  step_();
  ++frames_;
}

std::string TourDriver::Scene() const { return runtime_.GetActiveScene().name(); }

// For "A/B/C", A is looked up in the whole runtime, B anywhere below A, and C anywhere below B, so
// levels in between may be left out. Each part settles on its first match, and the walk does not
// go back to try another object of the same name.
engine::SceneObject* TourDriver::Find(const std::string& path) const {
  if (path.empty()) return nullptr;
  std::size_t begin = 0;
  std::size_t end = path.find('/');
  // Without a slash, end is npos and substr takes the whole path.
  engine::SceneObject* found = runtime_.FindByName(path.substr(0, end));
  // A part that is not found makes the pointer null, which ends the loop and is returned as it is.
  while (found && end != std::string::npos) {
    begin = end + 1;
    end = path.find('/', begin);
    found = ShownDescendant(*found, path.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
  }
  return found;
}

// A missing object and one without a Text component give the same placeholder, so the result can
// go straight into a message.
std::string TourDriver::ShownText(const std::string& path) const {
  engine::SceneObject* o = Find(path);
  const engine::ui::Text* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "(no text)";
}

// The condition is tested before the first frame, so something already true costs nothing, and
// again after the last allowed frame, so a success on that frame still counts.
bool TourDriver::Until(const std::function<bool()>& done) {
  while (!done()) {
    if (!More()) return false;
    Frame();
  }
  return true;
}

bool TourDriver::Press(const std::string& path) {
  engine::SceneObject* target = Find(path);
  return target && Press(*target);
}

// False means that no press was tried: the target is hidden, there is no event system, or the
// budget is spent. True says the press was carried out, not that the screen reacted, so a step has
// to wait for the effect itself.
bool TourDriver::Press(engine::SceneObject& target) {
  if (!target.activeInHierarchy() || !engine::ui::EventSystem::current() || !More()) return false;
  // Passing Frame and More along makes the frames of the press count against the tour's budget.
  PressUiButton(target, [this] { Frame(); }, [this] { return More(); });
  return true;
}

// Holds the action for one frame and gives the release a frame of its own, so the game can see
// both changes.
void TourDriver::PressAction(const std::string& actionName) {
  AutoTestVirtualActions::SetButton(actionName, true);
  if (More()) Frame();
  // Not tied to More, so the button is let go even when the budget ran out while it was down.
  AutoTestVirtualActions::SetButton(actionName, false);
  if (More()) Frame();
}

void TourDriver::PressKey(int key) {
  AutoTestVirtualActions::SetKey(static_cast<platform::KeyCode>(key), true);
  if (More()) Frame();
  AutoTestVirtualActions::SetKey(static_cast<platform::KeyCode>(key), false);
  if (More()) Frame();
}

// frames_ counts from the start of the tour, so the number is the total so far and not the time
// spent on this wait.
std::string TourDriver::RanOut(const std::string& what) const {
  return what + " was not reached within " + std::to_string(frames_) + " frames";
}

// An empty result means that nothing was noted under the name, which keeps it apart from a noted
// 0.
std::optional<double> TourDriver::Recall(const std::string& name) const {
  const auto found = notes_.find(name);
  return found == notes_.end() ? std::nullopt : std::optional<double>(found->second);
}

// The player's way through the game, one row a screen.
const std::vector<TourStep>& TourSteps() {
  // Built on the first call and kept, so the returned reference stays valid. A row starts on the
  // screen the row above left, so moving or removing one affects those after it.
  // MainMenuFromThePauseMenu serves three rows, told apart by their labels.
  static const std::vector<TourStep> steps{
      {"main menu", tour::MainMenu},
      {"language dialog", tour::LanguageDialog},
      {"privacy dialog", tour::PrivacyDialog},
      {"feedback dialog", tour::FeedbackDialog},
      {"cross-promotion panel", tour::CrossPromotion},
      {"general settings", tour::GeneralSettings},
      {"music volume", tour::MusicVolume},
      {"sound volume by a drag", tour::SoundVolumeByDrag},
      {"window mode and resolution", tour::WindowModeAndResolution},
      {"controls settings", tour::ControlsSettings},
      {"layout editor", tour::LayoutEditor},
      {"action mapping", tour::ActionMappingSettings},
      {"key rebound", tour::KeyRebound},
      {"main menu after the settings", tour::BackToTheMenu},
      {"ads consent", tour::AdsConsent},
      {"new character", tour::NewCharacter},
      {"on-screen keyboard", tour::OnScreenKeyboard},
      {"intro", tour::Intro},
      {"loading screen", tour::LoadingScreen},
      {"booster dialog on the loading screen", tour::BoosterDialogOnTheLoadingScreen},
      {"floor", tour::Floor},
      {"rebound key on the floor", tour::ReboundKeyOnTheFloor},
      {"inventory tab", tour::InventoryTab},
      {"character tab", tour::CharacterTab},
      {"skills tab", tour::SkillsTab},
      {"gem store tab", tour::GemStoreTab},
      {"gem store rewarded ad", tour::GemStoreRewardedAd},
      {"gem store purchase", tour::GemStorePurchase},
      {"gem store second purchase", tour::GemStoreSecondPurchase},
      {"floor after the character sheet", tour::SheetClosed},
      {"map tab", tour::MapTab},
      {"pause menu", tour::PauseMenu},
      {"pause menu booster dialog", tour::PauseMenuBoosterDialog},
      {"statistics dialog", tour::StatisticsDialog},
      {"bug report dialog", tour::BugReportDialog},
      {"enemy power dialog", tour::EnemyPowerDialog},
      {"floor after the pause menu", tour::PauseMenuClosed},
      {"pause menu settings", tour::PauseMenuSettings},
      // Two settings of the controls page changed on this floor, shown acting on the next one.
      {"camera turn and HUD button on the floor", tour::CameraTurnOnTheFloor},
      {"camera sensitivity from the pause menu", tour::CameraSensitivityFromThePauseMenu},
      {"HUD button moved in the layout editor", tour::HudButtonMovedInTheLayoutEditor},
      {"main menu from the pause menu", tour::MainMenuFromThePauseMenu},
      {"load window", tour::LoadWindow},
      {"floor from the load window", tour::FloorFromTheLoadWindow},
      {"camera sensitivity on the next floor", tour::CameraTurnOnTheNextFloor},
      {"moved HUD button on the next floor", tour::HudButtonOnTheNextFloor},
      {"death dialog", tour::DeathDialog},
      {"floor restarted after the death", tour::FloorAfterTheDeath},
      {"level-complete dialog", tour::LevelCompleteDialog},
      {"level-end double reward", tour::LevelEndDoubleReward},
      {"city after the level-complete dialog", tour::CityAfterTheLevel},
      {"enchant by dragging", tour::EnchantByDragging},
      {"bag choice", tour::BagChoice},
      {"city after the inventory", tour::CityAfterTheInventory},
      {"quest window", tour::QuestWindow},
      {"city after the quest window", tour::CityAfterTheQuestWindow},
      {"stat reset paid by a rewarded ad", tour::StatResetByAd},
      {"city after the stat reset", tour::CityAfterTheStatReset},
      {"quest journal", tour::QuestJournal},
      {"enemy power changed in the city", tour::EnemyPowerChanged},
      {"main menu from the city", tour::MainMenuFromThePauseMenu},
      {"new hardcore character", tour::NewHardcoreCharacter},
      {"hardcore floor", tour::HardcoreFloor},
      {"floor restarted from the pause menu", tour::FloorRestartedFromThePauseMenu},
      {"hardcore end dialog", tour::HardcoreEndDialog},
      {"load window after the hardcore death", tour::LoadWindowAfterTheHardcoreDeath},
      // Deleting in the load window: a throwaway hero made, left, then deleted (cancelled once).
      {"throwaway hero's floor", tour::ThrowawayHeroFloor},
      {"main menu from the throwaway hero's floor", tour::MainMenuFromThePauseMenu},
      {"load window with the throwaway hero", tour::LoadWindowWithTheThrowawayHero},
      {"delete question", tour::DeleteQuestion},
      {"delete question cancelled", tour::DeleteQuestionCancelled},
      {"throwaway hero deleted", tour::ThrowawayHeroDeleted},
      {"city from the load window", tour::CityFromTheLoadWindow},
      {"floor below the city", tour::FloorBelowTheCity},
      {"city from the pause menu", tour::CityFromThePauseMenu},
      {"gem store restore from the pause menu", tour::GemStoreRestore},
      {"gem store next purchase's bonus", tour::GemStoreNextPurchaseBonus},
      // The city's shop: an item bought and the running bonus spent through the shop's offer, the floor
      // below played to its end, and the shop's starter pack.
      {"shop in the city", tour::ShopInTheCity},
      {"shop's next purchase's bonus", tour::ShopNextPurchaseBonus},
      {"floor below the city played to its end", tour::FloorBelowToItsEnd},
      {"shop's starter pack offer", tour::ShopStarterPackOffer},
      {"gem store with the starter pack", tour::GemStoreWithTheStarterPack},
      {"starter pack bought", tour::StarterPackBought},
      {"exit waiting for the cloud upload", tour::ExitAfterTheUpload},
  };
  return steps;
}

TourResult RunTour(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                   const std::function<bool()>& stop, std::ostream& out, const TourReached& reached) {
  return RunTour(runtime, step, maxFrames, stop, out, TourSteps(), reached);
}

// Runs whichever list it is given, so a shorter tour works the same way; an empty one reports 0 of
// 0.
TourResult RunTour(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                   const std::function<bool()>& stop, std::ostream& out, const std::vector<TourStep>& steps,
                   const TourReached& reached) {
  // Remembered so that a caller who had virtual input on already finds it on afterwards.
  const bool wasOn = AutoTestVirtualActions::IsEnabled();
  if (!wasOn) AutoTestVirtualActions::Enable();
  // One driver for all steps, so the frame count and the notes carry over from step to step.
  TourDriver driver(runtime, step, maxFrames, stop);
  TourResult result;
  result.total = static_cast<int>(steps.size());
  for (const TourStep& s : steps) {
    CustomUtils::LogImportantProgramPhase(std::string("Tour: ") + s.screen);
    // The outcome holds the reason for a failure, so a filled one means not reached and an empty
    // one means success.
    const TourOutcome outcome = s.reach(driver);
    if (outcome) {
      out << "tour: " << s.screen << " not reached: " << *outcome << "\n";
      break;
    }
    // Raised before the callback, so the first screen is reported as number 1.
    ++result.reached;
    // Flushed at once, so the line is already out if the next step hangs or crashes.
    out << "tour: " << s.screen << " reached\n" << std::flush;
    if (reached) reached(result.reached, s.screen);
  }
  out << "tour: " << result.reached << " of " << result.total << " screens reached\n" << std::flush;
  // Clears the virtual input even when it stays enabled, so nothing set by a step is left for the
  // caller.
  AutoTestVirtualActions::Clear();
  if (!wasOn) AutoTestVirtualActions::Disable();
  return result;
}

}  // namespace game
