/*
 * Tracks how skill points move from level-ups into skill ranks, and answers look-ups by skill id
 * or HUD slot. The look-ups scan a flat list copied from the block references, so that list must
 * be rebuilt whenever a reference changes. Start hooks the hero's level-up event, which adds
 * points, and this object's own point-spent event, which makes the block skills refresh their
 * values. Spending and resetting both raise that event and then flag the hero for saving. The
 * potion skill stays outside the list, so the loops over the list pass it by.
 */
#include "combat/PlayerSkills.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/StatEventArgs.h"

namespace game {

namespace {
// Passes of the developer distribution over the tree.
constexpr int kCheatPasses = 5;
constexpr std::int32_t kLastSkillSlot = 5;
constexpr std::int32_t kPotionSlot = 6;
}  // namespace

void PlayerSkills::Awake() { BuildSkillList(); }

// Builds a table of member addresses on each call, so the caller gets a pointer into this object
// and can replace the reference itself. Both indices count from 1: block 2, position 3 reads
// blocks[1][2], which is skill2_3.
engine::Ref<CustomSkill>* PlayerSkills::BlockSkill(std::int32_t block, std::int32_t position) {
  engine::Ref<CustomSkill>* const blocks[kBlockCount][kBlockSize] = {
      {&skill1_1, &skill1_2, &skill1_3, &skill1_4},
      {&skill2_1, &skill2_2, &skill2_3, &skill2_4},
      {&skill3_1, &skill3_2, &skill3_3, &skill3_4},
      {&skill4_1, &skill4_2, &skill4_3, &skill4_4},
  };
  if (block < 1 || block > kBlockCount || position < 1 || position > kBlockSize) return nullptr;
  return blocks[block - 1][position - 1];
}

void PlayerSkills::SetBlockSkill(std::int32_t block, std::int32_t position, CustomSkill* skill) {
  if (engine::Ref<CustomSkill>* entry = BlockSkill(block, position)) *entry = skill;
  BuildSkillList();
}

// The list holds its own copies of the references, so a changed block member shows up in the
// look-ups only after this runs. Both loops stay within 1 to 4, which is why the result of
// BlockSkill is dereferenced without a null test. Empty references are kept, so block b, position
// p sits at index (b - 1) * 4 + p - 1.
void PlayerSkills::BuildSkillList() {
  skills.clear();
  for (std::int32_t block = 1; block <= kBlockCount; ++block)
    for (std::int32_t position = 1; position <= kBlockSize; ++position) skills.push_back(*BlockSkill(block, position));
}

void PlayerSkills::Start() {
  player = CharacterManager::GetPlayerCharacter();
  if (PlayerStats* stats = HeroStats(); stats && stats->level) {
    // Remembers whose event was hooked, so that OnDestroy unhooks from the same stats object even
    // if the player reference has changed since.
    levelSource = stats;
    stats->level->OnEntityLevelUp.Add(
        [this](PlayerLevel* sender, const RPGLevelChangeEventArgs& args) { OnLevelUp(sender, args); }, this);
  }
  OnSkillPointSpent.Add([this](PlayerSkills* sender) { SkillsUpdated(sender); }, this);
  SkillsUpdated(this);
}

// Both handlers capture this, so they have to be removed before the object goes away.
void PlayerSkills::OnDestroy() {
  if (levelSource && levelSource->level) levelSource->level->OnEntityLevelUp.RemoveOwner(this);
  OnSkillPointSpent.RemoveOwner(this);
}

// Looks the hero up again while the reference is empty, so a hero that appears after Start is
// still found. The result can be null.
PlayerCharacter* PlayerSkills::Player() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

PlayerStats* PlayerSkills::HeroStats() {
  PlayerCharacter* hero = Player();
  return hero ? hero->Stats() : nullptr;
}

void PlayerSkills::SkillsUpdated(PlayerSkills* /*sender*/) {
  for (const auto& skill : skills)
    if (skill) skill->SkillUpdated();
}

CustomSkill* PlayerSkills::HeroSkill(const CustomCharacter* character, Skill skill) {
  const PlayerCharacter* hero = CustomCharacter::HeroOf(character);
  const PlayerSkills* tree = hero ? hero->skills.Get() : nullptr;
  return tree ? tree->GetSkill(skill) : nullptr;
}

CustomSkill* PlayerSkills::GetSkill(Skill skill) const {
  // The potion is not in the list, so it needs its own branch before the scan.
  if (skill == Skill::HEALING_POTION_INSTANT) return skill5.Get();
  for (const auto& s : skills)
    if (s && s->id == skill) return s.Get();
  return nullptr;
}

std::int32_t PlayerSkills::GetSkillRank(Skill skill) const {
  const CustomSkill* s = GetSkill(skill);
  return s && s->unlocked ? s->rank : 0;
}

CustomSkill* PlayerSkills::GetSelectedSkill(std::int32_t slotNumber) const {
  if (slotNumber == kPotionSlot) return skill5.Get();
  for (const auto& s : skills)
    if (s && s->slot == slotNumber) return s.Get();
  return nullptr;
}

bool PlayerSkills::IsSkillUnlocked(Skill skill) const {
  const CustomSkill* s = GetSkill(skill);
  return s && s->unlocked;
}

bool PlayerSkills::IsSkillSelected(Skill skill) const {
  const CustomSkill* s = GetSkill(skill);
  return s && s->slot != -1;
}

// Stricter than the overload taking an id, which tests only the slot: here the skill must also be
// unlocked and of the active kind.
bool PlayerSkills::IsSkillSelected(const CustomSkill* skill) const {
  return skill && skill->unlocked && skill->active && skill->slot != -1;
}

bool PlayerSkills::IsActiveSkillUsed(Skill skill) const {
  const CustomSkill* s = GetSkill(skill);
  return s && s->slot != -1 && s->unlocked;
}

// Does not ask CanLearnSkill and does not unlock the skill; both are left to the caller, as
// CheatAssignToAllSkills shows.
void PlayerSkills::AddSkillPoint(CustomSkill* skill) {
  if (pointsToSpent < 1 || !skill) return;
  skill->AddRank();
  // The point is taken before the event is raised, so listeners already see the new rank and the
  // reduced count.
  --pointsToSpent;
  OnSkillPointSpent.Raise(this);
  if (PlayerCharacter* hero = Player()) hero->SetSaveRequiredPlayerModifier();
}

void PlayerSkills::OnLevelUp(PlayerLevel* /*sender*/, const RPGLevelChangeEventArgs& args) {
  if (args.NewLevel <= kLastLevelWithSkillPoint) ++pointsToSpent;
}

// Level 1 has earned nothing and each later level up to 97 adds one point: level 10 gives 9, while
// levels 97 and 120 both give 96. This has to agree with OnLevelUp, because ResetSkills replaces
// the running count with this total. Without a hero the level counts as 1, giving 0.
std::int32_t PlayerSkills::SkillPointsAtCurrentLevel() {
  PlayerStats* stats = HeroStats();
  const std::int32_t level = stats ? stats->CurrentLevel() : 1;
  return level <= kLastLevelWithSkillPoint ? level - 1 : kLastLevelWithSkillPoint - 1;
}

std::int32_t PlayerSkills::PointsSpent() const {
  std::int32_t spent = 0;
  for (const auto& s : skills)
    if (s) spent += s->rank;
  return spent;
}

void PlayerSkills::ClearSkill(CustomSkill& skill) {
  skill.rank = 0;
  skill.unlocked = false;
  // A slot of -1 means the skill is in no HUD slot; the selection tests compare against it.
  skill.slot = -1;
  skill.ResetCooldown();
}

void PlayerSkills::ResetSkill(CustomSkill* skill) {
  if (skill) ClearSkill(*skill);
}

void PlayerSkills::ResetSkills() {
  for (const auto& s : skills) ResetSkill(s.Get());
  skill1pointsSpent = skill2pointsSpent = skill3pointsSpent = skill4pointsSpent = 0;
  // The refund is derived from the level and not from the ranks just cleared, so it replaces any
  // points still unspent instead of adding to them.
  pointsToSpent = SkillPointsAtCurrentLevel();
  SkillsUpdated(this);
  OnSkillPointSpent.Raise(this);
  if (PlayerCharacter* hero = Player()) hero->SetSaveRequiredPlayerModifier();
}

bool PlayerSkills::StartSkillAction(CustomSkill* skill) {
  // The tile protection around the hero waits for the level's tile factory; the action runs alone.
  if (!skill || !skill->action) return false;
  return skill->action->StartAction();
}

void PlayerSkills::UseSkillStartAction(Skill skill) {
  CustomSkill* s = GetSkill(skill);
  if (s && s->action) StartSkillAction(s);
}

void PlayerSkills::UseSkillShootProjectile(Skill skill) {
  CustomSkill* s = GetSkill(skill);
  if (s && s->action) s->action->ShootProjectile();
}

void PlayerSkills::CheatAssignToAllSkills() {
  std::int32_t nextSlot = 1;
  // Each pass offers every learnable skill one rank, so points spread across the tree before any
  // skill gets its next rank. CanLearnSkill is asked again right before each point, after the
  // earlier ones have been applied.
  for (int pass = 0; pass < kCheatPasses && pointsToSpent > 0; ++pass) {
    for (const auto& s : skills) {
      if (!s || pointsToSpent < 1 || !s->CanLearnSkill()) continue;
      AddSkillPoint(s.Get());
      s->unlocked = true;
      if (s->active && nextSlot <= kLastSkillSlot) s->SetSlot(nextSlot++);
    }
  }
}

}  // namespace game
