#pragma once
// Automated play of one floor through the virtual input source: the driver reads what the hero
// could see (its cell and facing, the enemies, loot bags, chests and the exit) and presses only
// the named actions a player could press, under the control scheme the game runs. It opens the
// chests it can reach first (unless an enemy stands beside the hero), walks the grid's path search
// towards the nearest enemy, faces it, attacks and uses the skills that are ready, drinks its potion
// when low, picks up loot, and walks onto the exit once it is open. Under scheme eight a hurt hero
// goes back to rest before the next fight. Under a grid scheme it taps steps and quarter turns;
// under scheme eight it holds the movement stick towards the next cell of the walk and lets the
// scheme's own turning and targeting face what it attacks or opens.
//
// Everything it decides follows from the game's state, so one seed gives one run.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "selfchecks/AutoPlayErrands.h"
#include "types/CharacterClass.h"
#include "types/Skill.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace game {

class AbstractInteractable;
class Cell;
class CustomEquipment;
class DataModel;
class EnemyCharacter;
class PlayerCharacter;
class PlayerSkills;
class UIQuestWindow;
class UISkillsPanel;
class UISwitchMenu;
class UIButtonAction;
struct AutoPlayPlan;

// What a run did, counted from the game's own events.
struct AutoPlayTally {
  int cellsWalked = 0;
  int kills = 0;
  std::int64_t damageDealt = 0;
  std::int64_t damageTaken = 0;
  int itemsPickedUp = 0;
};

class AutoPlayDriver {
 public:
  // Test setting: the hero's health is held at most at this value (a weakened hero).
  std::optional<std::int32_t> heroHealthCap;

  AutoPlayDriver();
  ~AutoPlayDriver();
  AutoPlayDriver(const AutoPlayDriver&) = delete;
  AutoPlayDriver& operator=(const AutoPlayDriver&) = delete;

  // The virtual source on, nothing held.
  void Begin();
  // Before each frame: lets go of the last tap, counts, and presses what the hero does next.
  void Tick();
  // Lets go of everything and turns the virtual source off.
  void End();

  const AutoPlayTally& tally() const { return *tally_; }
  // The action pressed last ("" for none), for tests.
  const std::string& lastAction() const { return lastAction_; }

 private:
  void Watch(PlayerCharacter& hero);
  void Tap(const std::string& action);
  bool Decide(PlayerCharacter& hero);
  // A grid hero who shoots faces an enemy on its row or column within a shot's reach with nothing
  // between and shoots it, drinking and using its skills as beside an enemy; the one on its heels
  // (`chased`: the plan's) it lets come onto the line for a while before it steps towards it
  // (true while it does either).
  bool FightOnTheLine(PlayerCharacter& hero, const AutoPlayPlan& plan, bool chased);
  // The grid hero's next step on its walk to the enemy it goes for: the path's, but where that
  // steps back onto the cell the hero just left, a Ranger who shoots takes AutoPlayStepAcross's
  // (seed 1's earth troll stepped across the hero's row as the hero stepped onto its row, and
  // the two stepped to and fro for the rest of the floor).
  const Cell* StepOnTheLine(PlayerCharacter& hero, const AutoPlayPlan& plan);
  // Steps onto `next`, facing it first; before a fire grate's flames that are up it waits, out
  // of their reach, for them to go out (true while it does any of these).
  bool StepTowards(PlayerCharacter& hero, const Cell* next);
  // Whether the flames of one of the level's fire grates, up, igniting or dying down, reach the
  // hero's body standing on the cell.
  bool FlamesReach(const PlayerCharacter& hero, const Cell* cell);
  bool Face(PlayerCharacter& hero, const Cell* target);
  // Taps the next ready skill in the round of the slots (`blink`: the Mage's blink among them).
  // With `keepEnergy` the freezing shot, and skills that would leave less energy than that, wait;
  // with the enemy `cells` away on the hero's line, so do the grid skills that do not reach it.
  bool UseReadySkill(PlayerCharacter& hero, bool blink = true, std::int32_t keepEnergy = 0, int cells = 0);
  // The energy a grid Ranger keeps back for its freezing shot while a boss or an elite goes for
  // it (0 else): spent on the other shots as they came ready, or on a goblin beside the boss, the
  // freeze was not there when the boss came.
  std::int32_t FreezeReserve(PlayerCharacter& hero);
  // The slot's (1 to 5) skill button when its skill is ready to use (`possibleHere` false: but for
  // what its action asks of where the hero stands and faces), else none.
  const UIButtonAction* SkillButton(PlayerCharacter& hero, int slot, bool possibleHere = true);
  // The slot whose ready skill is `id`, 0 for none.
  int ReadySkillSlot(PlayerCharacter& hero, Skill id, bool possibleHere = true);
  // A ready freezing shot goes to a boss or an elite on the hero's line that `wanted` says and
  // that is not frozen yet, before any other shot: frozen, it strikes no blow for three seconds.
  bool FreezeTheStrongest(PlayerCharacter& hero, const std::function<bool(const EnemyCharacter&)>& wanted);
  // A grid Mage beside an enemy turns its back to it and blinks away along free cells, to land
  // three steps or more from every enemy (true while it does).
  bool BlinkAway(PlayerCharacter& hero, const Cell* enemy);
  // Taps "Drink Potion" when the hero is low and the worn potion is ready.
  bool DrinkWhenLow(PlayerCharacter& hero);
  // Taps "Drink Potion" below that share of the hero's health, when the worn potion is ready.
  bool DrinkBelow(PlayerCharacter& hero, std::int32_t percent);
  void CountStep(const Cell* here);
  // Scheme eight (AutoPlaySchemeEight.cpp): asked every frame, since the stick is held, not tapped.
  void TickSchemeEight(PlayerCharacter& hero);
  void ActSchemeEight(PlayerCharacter& hero, const AutoPlayPlan& plan);
  // Counts a walking decision towards the bag on `bag`; true when the bag is given up now.
  bool GiveUpBag(const Cell* bag);
  // Walks back to the floor's first cell and stands there while the hero is low; true while it
  // does (the plan's enemy is not beside the hero).
  // Whether the hero rests now (below a share of its health with no enemy beside it; it ends
  // nearly whole, or given up when no health comes back).
  bool Resting(PlayerCharacter& hero, const AutoPlayPlan& plan, const Cell* here);
  bool Rest(PlayerCharacter& hero, const AutoPlayPlan& plan);
  bool RestOnGrid(PlayerCharacter& hero, const AutoPlayPlan& plan);
  // A hero with a bow or a wand shoots the enemy it goes for once it sees it near enough, and
  // steps back along its way in when a melee enemy comes up to it (true while it does either).
  bool FightFromAfar(PlayerCharacter& hero, const AutoPlayPlan& plan);
  // Counts the shots at the enemy: true once they have hurt nothing for `stallFrames`, when the
  // enemy is given up as one fought from afar.
  bool ShotsStalled(const void* enemy, int frame, int stallFrames);
  // An armed hero takes an enemy within a blow's reach for the one it fights, wherever the cells
  // put it (on the hero's own cell, across a corner), instead of turning its back on it.
  void FightWhatStandsAtTheSide(const PlayerCharacter& hero, AutoPlayPlan& plan);
  // An enemy near that has begun a special attack (the troll's smash and the wave it sends
  // through the cells before it, a breath) is stepped out of sideways, as a player steps off the
  // ground a wind-up marks; true while the hero does.
  bool StepOutOfTelegraphedBlow(PlayerCharacter& hero);
  // Holds the stick towards the world point (let go when `magnitude` is 0).
  void Steer(PlayerCharacter& hero, engine::Vec3 towards, float magnitude);
  // The chest's weapon put on through the sheet's loot tab (AutoPlayLoot.cpp); true while the
  // sheet is being opened, worked or closed, when nothing else is pressed.
  bool TickLoot(PlayerCharacter& hero);
  // One step on the loot tab towards the wanted piece, or on the inventory tab towards the
  // upgrade; false when there is none to make (the sheet is closed then).
  bool WorkLootTab(UISwitchMenu& tabs, const std::shared_ptr<CustomEquipment>& wanted);
  bool WorkInventoryTab(UISwitchMenu& tabs, const std::shared_ptr<CustomEquipment>& upgrade);
  // Focus on the widget, then the UI submit.
  void FocusAndSubmit(engine::SceneObject& target);
  // A UI direction (held for one decision) or, without an axis, a submit tap.
  void PressUi(const char* axis, float value);
  // The city's errands (AutoPlayShop.cpp) and spending points (AutoPlayPoints.cpp); true while
  // one is under way, when nothing else is pressed.
  bool TickCity(PlayerCharacter& hero);
  bool TickPoints(PlayerCharacter& hero);
  void SpendSkillPoint(UISkillsPanel& panel, PlayerSkills& tree);
  bool SellLoot(PlayerCharacter& hero, UISwitchMenu& sheet, bool open);
  bool WalkToShop(PlayerCharacter& hero, UISwitchMenu& sheet, bool open);
  // Walks beside the target until the game offers to use it; `patience` counts the decisions.
  AutoPlayWalk WalkBeside(PlayerCharacter& hero, const AbstractInteractable* target, int& patience);
  // Under a grid scheme: cell steps and quarter turns up to the cell beside it, facing it.
  AutoPlayWalk WalkBesideOnGrid(PlayerCharacter& hero, const AbstractInteractable& target, DataModel& grid);
  // The quest givers' errand (AutoPlayQuests.cpp): true while one is under way.
  bool TalkToGivers(PlayerCharacter& hero);
  bool WorkQuestWindow(UIQuestWindow& window);
  bool BuyPotion(PlayerCharacter& hero, UISwitchMenu& sheet, bool open);
  void OpenCitySheet(const char* action);
  void CloseCitySheet(AutoPlayErrands::Shop next);
  // Focuses the button and taps the UI submit; false when it is not shown.
  bool PressButton(engine::SceneObject* button);
  // The city gate's dialog (AutoPlayCity.cpp): its next-floor button pressed by focus and submit;
  // true while the dialog is up.
  bool TickEntryCityDialog();

  std::shared_ptr<AutoPlayTally> tally_;
  std::string held_;
  std::string lastAction_;
  // The hero's class under a grid scheme (none under scheme eight): each class learns its skills
  // in an order of its own there.
  CharacterClass gridClass_ = CharacterClass::NONE;
  // The cell a blink away was refused on, facing away (none: no refusal on this level yet).
  const Cell* blinkRefusedAt_ = nullptr;
  int wait_ = 0;
  int lastCellX_ = -1, lastCellY_ = -1;
  // The grid cell the hero last stepped onto and the one it came from (StepOnTheLine).
  const Cell* steppedTo_ = nullptr;
  const Cell* steppedFrom_ = nullptr;
  int nextSkill_ = 1;
  engine::Vec2 stick_{};
  int thinkIn_ = 0;
  // Scheme eight: chests the game did not offer to open from beside them, and the decisions spent
  // waiting for the offer at the current one.
  std::vector<const Cell*> unopenedChests_;
  int chestWaits_ = 0;
  // Loot bags given up, and the walking decisions spent on each one not yet taken.
  std::vector<const Cell*> skippedBags_;
  std::vector<std::pair<const Cell*, int>> bagTries_;
  // A held walk that does not move the hero: where it stood, and the decisions since.
  engine::Vec3 walkedFrom_{};
  int stuckDecisions_ = 0;
  // Once a free walk has stuck on this level, the walks keep to the grid's links for a free body.
  bool walkLinks_ = false;
  // Resting: where, since which frame at which health, and the health a given-up rest waits
  // below before the next one.
  const Cell* restHome_ = nullptr;
  bool resting_ = false;
  std::int32_t restHp_ = 0;
  int restSince_ = 0;
  std::int32_t restRefusedAbove_ = std::numeric_limits<std::int32_t>::max();
  // Fighting from afar: the frame until which the hero backs off, and the cells it came by.
  // The damage dealt when the shots at it last hurt, and since which frame: an enemy they stop
  // hurting (out of the scheme's aim, behind what stops a shot) is fought as before.
  int kiteUntil_ = 0;
  std::vector<const Cell*> cameBy_;
  const void* shotAt_ = nullptr;
  std::int64_t shotDamage_ = 0;
  int shotSince_ = 0;
  std::vector<const void*> notFromAfar_;
  // Grid: since which frame the hero waits for the enemy on its heels to come onto its line (-1: not).
  int lineUpSince_ = -1;
  // Stepping out of a telegraphed blow: until which frame, towards where, and whose blow.
  int sidestepUntil_ = 0;
  engine::Vec3 sidestepTo_{};
  const void* sidestepFrom_ = nullptr;
  std::string heldAxis_;
  int uiWait_ = 0;
  int lootAttempts_ = 0;
  int uiPresses_ = 0;  // of the current opening of the sheet for loot
  int lootWaits_ = 0;  // frames waited for an idle hero to open the sheet
  std::vector<const void*> wornAtOpen_;  // the worn pieces when the sheet was last opened for loot
  AutoPlayErrands errands_;
  const void* watchedHero_ = nullptr;
  struct Watched;
  std::unique_ptr<Watched> watched_;
  // The level's fire grates and their cells, found once the hero stands on the level.
  struct FireGrates;
  std::unique_ptr<FireGrates> fireGrates_;
};

// ActCompleted: the act's end picture was passed; the run ends there.
// SaveFailed: a save of the run did not reach the disk (refused, or its write failed); playing on
// would only go round what cannot be kept.
enum class AutoPlayOutcome { Completed, Died, FrameCap, NotStarted, Interrupted, ActCompleted, SaveFailed };
const char* ToString(AutoPlayOutcome outcome);

struct AutoPlayResult {
  AutoPlayOutcome outcome = AutoPlayOutcome::NotStarted;
  int frames = 0;  // frames of the floor, from the load of "GAME_MAIN" to the end
  // Frames of the whole run, start-up included: the count the shut-down line logs.
  int runFrames = 0;
  std::string layoutSeed;
  AutoPlayTally tally;
  // Dungeon levels (floors and boss rooms) left by their exit, and the hero as last seen.
  int floorsCompleted = 0;
  std::int32_t heroLevel = 1;
  std::int32_t deaths = 0;
  std::int64_t gold = 0;
  int questsCompleted = 0;  // handed in, counted over the whole record
  // The act whose end was reached (0: none).
  int actCompleted = 0;
  // With SaveFailed: the save's reason and why it failed ("LEVEL_COMPLETED: [SaveIoWorker] ...").
  std::string saveFailure;
};

struct AutoPlaySettings {
  std::optional<std::int32_t> heroHealthCap;
  // Frames stepped after the hero's death, for the death's own saves and scene changes.
  int framesAfterDeath = 180;
  // Dungeon levels to complete: after each but the last the driver goes on through the
  // level-end screen's plain reward and the loading screen's Continue, and plays what loads next
  // (through the city and its gate); the end of an act ends the run before.
  int floors = 1;
  // Frames one level (a floor, a boss room or the city) may take before the run ends at the frame
  // cap; 0: only the run's own bound.
  int levelFrameCap = 0;
  // A hero who dies sees the death sequence restart the level and plays on, until the run has
  // counted this many deaths; then the run ends with the death. A hardcore hero's death always
  // ends it.
  int deathsToEnd = 3;
};

// Loads "GAME_MAIN" with the selected character, steps until play starts, then plays with the
// driver until the floors are completed (the next scene is reached), the hero has died for the
// last time (`deathsToEnd`, or once for a hardcore hero; before, the restarted level is played
// again), `maxFrames` frames have passed or `stop` answers true (asked before each frame).
AutoPlayResult RunAutoPlay(engine::Runtime& runtime, const std::function<void()>& step, int maxFrames,
                           const std::function<bool()>& stop, const AutoPlaySettings& settings);

// "autoplay: seed S, layout L, F frames, C cells walked, K kills, D damage dealt, T damage taken,
// I items picked up: OUTCOME", with F the run's frames and "1 kill" for a single kill; an act's
// end is told as "act N completed".
std::string AutoPlaySummary(std::uint32_t seed, const AutoPlayResult& result);

// "autoplay run: C of N floors completed, hero level L, K kills, D deaths, G gold, Q quests
// completed, F frames: OUTCOME", the whole of a run of `floors` floors.
std::string AutoPlayRunSummary(int floors, const AutoPlayResult& result);

}  // namespace game
