// The ability components on their own: the refresh, which of two spells an event fires, the
// nova's one spell per marker, and the raising of a corpse.
#include <gtest/gtest.h>

#include "combat/CustomProjectileSpell.h"
#include "enemies/tests/EnemyAbilityTestLevel.h"

namespace game::test {
namespace {

// Six rows of ten cells with a wall all round, which leaves rows 1 to 4 and columns 1 to 8 open.
// The cells passed to At(row, column) in the tests all lie inside that area.
constexpr const char* kRoom =
    "##########\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "##########\n";

engine::AnimationEvent Event(const std::string& name, const std::string& argument = {}) {
  engine::AnimationEvent e;
  e.functionName = name;
  e.stringParameter = argument;
  return e;
}

// Shared ground for the two projectile tests: a level with the room above and a bolt template from
// which the actions make their spells.
class Spells : public testing::Test {
 protected:
  Spells() {
    bolt = &level.rt.CreateAsset("bolt");
    bolt->AddComponent<FireballProjectileSpell>();
  }
  // Parented without keeping the world pose, then placed by local values, so position and yaw are
  // relative to the parent wherever it stands.
  engine::Transform& Child(engine::SceneObject& parent, const std::string& name, engine::Vec3 at, float yaw = 0.0f) {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    return o.transform();
  }
  AbilityLevel level{kRoom};
  engine::SceneObject* bolt = nullptr;
};

TEST_F(Spells, TheShotEventFiresOnlyTheSpellWhoseAttackWasStarted) {
  // Both are filled inside the setup callback and used right after Caster returns.
  EnemyShootSpellAction *fire = nullptr, *frost = nullptr;
  EnemyCharacter& mage = level.Caster("mage", level.At(2, 2), 0.0f, {"Fire", "Frost"},
                                      [&](engine::SceneObject& o, EnemyCharacter&) {
                                        // Each action is tied to its attack by name, and
                                        // everything else is set up alike, so only the attack that
                                        // was started can decide which one fires.
                                        fire = &AbilityLevel::AddAction<EnemyShootSpellAction>(o, "Fire");
                                        frost = &AbilityLevel::AddAction<EnemyShootSpellAction>(o, "Frost");
                                        for (EnemyShootSpellAction* a : {fire, frost}) {
                                          a->spellTemplate = bolt;
                                          a->spawnTransform = &Child(o, "hand", {0, 1, 1});
                                          a->projectileSpeed = 7.0f;
                                        }
                                      });
  EXPECT_EQ(fire->className, "EnemyShootSpellAction");
  EXPECT_EQ(frost->className, fire->className);
  frost->StartAction();
  EXPECT_EQ(mage.usedAttack, frost->attack);
  // Starting the action does not start the refresh of a projectile spell; the shot does, as the
  // check after the event shows.
  EXPECT_FALSE(frost->IsCoolingDown());
  // One event reaches a caster with two shooting actions, and the single spell counted below
  // proves that the idle one stayed silent.
  mage.model->animator->FireEvent(Event("ShootProjectile"));
  const auto spells = level.rt.FindAll<FireballProjectileSpell>();
  ASSERT_EQ(spells.size(), 1u);
  // The spell must carry its caster and the attack that was started, or its hit would be credited
  // wrongly.
  EXPECT_EQ(spells[0]->sourceCharacter.Get(), &mage);
  EXPECT_EQ(spells[0]->attack->name, "Frost");
  EXPECT_NE(spells[0]->attack, frost->attack);  // a copy
  EXPECT_FLOAT_EQ(spells[0]->projectileSpeed, 7.0f);
  EXPECT_TRUE(spells[0]->triggerEnabled);
  // The refresh is 5 right after the shot, while the unused action stays at zero or below.
  EXPECT_FLOAT_EQ(frost->lastUsedTime, 5.0f);
  EXPECT_LE(fire->lastUsedTime, 0.0f);  // ready
  EXPECT_TRUE(frost->IsCoolingDown());
  // Another name is ignored; the end of the shot shows the weapon and ends the shot.
  mage.model->animator->FireEvent(Event("ShootProjectileWithName", "Other"));
  EXPECT_EQ(level.rt.FindAll<FireballProjectileSpell>().size(), 1u);
  mage.model->animator->FireEvent(Event("EndShootAction"));
  // The flag must be down after the end event, or the caster would still count as shooting.
  EXPECT_FALSE(mage.rangedAttackStarted);
  // The refresh runs on game time.
  level.Run(5.0f);
  // Five seconds of game time cover the whole refresh of 5, so the spell is usable again.
  EXPECT_TRUE(frost->CanUse());
}

TEST_F(Spells, TheNovaLaunchesOneSpellAlongEachMarker) {
  EnemyShootSpellNovaAction* nova = nullptr;
  EnemyCharacter& lich = level.Caster("lich", level.At(2, 4), 0.0f, {"Nova"}, [&](engine::SceneObject& o, EnemyCharacter&) {
    nova = &AbilityLevel::AddAction<EnemyShootSpellNovaAction>(o, "Nova");
    nova->spellTemplate = bolt;
  });
  // Without markers there is no direction to shoot in, so the action must refuse before any
  // refresh comes into play.
  EXPECT_FALSE(nova->CanUse());  // no markers
  // The markers differ only in yaw, so each of the three spells has a direction of its own to be
  // checked against.
  for (float yaw : {0.0f, 90.0f, 180.0f}) nova->directionMarkers.emplace_back(&Child(lich.sceneObject(), "marker", {0, 1, 0}, yaw));
  ASSERT_TRUE(nova->CanUse());
  EXPECT_EQ(nova->className, "EnemyShootSpellNovaAction");
  nova->StartAction();
  // Called directly instead of through an animation event, so this test covers the launch alone.
  nova->ShootProjectile();
  const auto spells = level.rt.FindAll<FireballProjectileSpell>();
  ASSERT_EQ(spells.size(), 3u);
  // Spell i is compared with marker i, so the test relies on the spells being found in the order
  // in which they were launched.
  for (std::size_t i = 0; i < spells.size(); ++i) {
    const engine::Vec3 expected = nova->directionMarkers[i]->forward();
    // Compared by distance with a small tolerance, because directions turned by 90 or 180 degrees
    // carry rounding errors.
    EXPECT_NEAR(engine::Vec3::Distance(spells[i]->forwardVector, expected), 0.0f, 1e-4f) << i;
  }
  // Three spells went out, but the action is refreshed once, by the same 5 as a single shot.
  EXPECT_FLOAT_EQ(nova->lastUsedTime, 5.0f);
}

// (A template copy carries no stat collection, so the loot and experience marks are not read here.)
TEST(ResurrectMinion, ACorpseRisesAtEvenCoordinatesFacingItsLastGridDirection) {
  AbilityLevel level(kRoom);
  PlayerCharacter& hero = level.Hero(level.At(4, 1), 0.0f);  // looking EAST along the room
  // A template for the risen minion, not a character in play; the search below has to skip it.
  engine::SceneObject& skeleton = level.rt.CreateAsset("skeleton");
  skeleton.AddComponent<EnemyCharacter>();
  skeleton.AddComponent<IdleEnemyAI>();
  skeleton.AddComponent<CharacterModel>();

  EnemyCharacter& corpse = level.Caster("corpse", level.At(2, 5), 0.0f, {});
  // Each coordinate should go to the nearest even number: 4.6 / 2 is 2.3, rounded 2, giving 4; 9.2
  // / 2 is 4.6, rounded 5, giving 10.
  corpse.transform().SetPosition({4.6f, 0.0f, 9.2f});  // slid off its cell while falling
  corpse.targetOrientation = Orientation::SOUTH;
  corpse.ressurectable = true;
  corpse.resurrectedCharacterTemplate = &skeleton;
  // The dead state is set by hand, with the cell given up and the last position noted, so the test
  // does not have to play a death.
  corpse.isAlive = false;
  corpse.deathFinished = true;
  corpse.RemoveLastOccupiedCell();
  corpse.lastVectorPosition = level.At(2, 5)->GetPos();
  // The corpse is listed by hand as well; the raise must take it out of this list again.
  level.registry->corpseCharacters.emplace_back(&corpse);

  ResurrectMinionAction* raise = nullptr;
  EnemyCharacter& necromancer = level.Caster("necromancer", level.At(2, 2), 0.0f, {"Raise"},
                                             [&](engine::SceneObject& o, EnemyCharacter&) {
                                               raise = &AbilityLevel::AddAction<ResurrectMinionAction>(o, "Raise", 12.0f);
                                             });
  // The test goes on only if the corpse is found, since the checks on the list and the raise below
  // depend on it.
  ASSERT_TRUE(raise->CanUse(true));
  ASSERT_EQ(raise->ressurectableCorpses.size(), 1u);
  raise->StartAction();
  EXPECT_EQ(necromancer.model->firedTriggers().back(), "Raise");
  EXPECT_FLOAT_EQ(raise->lastUsedTime, 12.0f);  // no spell: the refresh starts with the cast
  // Set back to zero so that the 12 expected after the raise can only come from ResurrectMinion
  // itself, not from the cast above.
  raise->lastUsedTime = 0.0f;
  raise->ResurrectMinion();

  // The corpse must be hidden, no longer raisable and off the list, or the same body could be
  // raised twice.
  EXPECT_FALSE(corpse.sceneObject().activeSelf());
  EXPECT_FALSE(corpse.ressurectable);
  EXPECT_TRUE(level.registry->corpseCharacters.empty());
  // The template is ruled out by its address, and the name is searched for a part only, so a copy
  // with a longer name is still found.
  EnemyCharacter* risen = nullptr;
  for (EnemyCharacter* e : level.rt.FindAll<EnemyCharacter>())
    if (&e->sceneObject() != &skeleton && e->GetName().find("skeleton") != std::string::npos) risen = e;
  ASSERT_NE(risen, nullptr);
  // The height stays 0; only x and z are moved to even values.
  EXPECT_EQ(risen->transform().position(), (engine::Vec3{4.0f, 0.0f, 10.0f}));
  EXPECT_TRUE(risen->spawned);
  // The direction comes from the corpse's targetOrientation, the one set to SOUTH above, although
  // the body had slid off its cell.
  EXPECT_EQ(risen->orientation, Orientation::SOUTH);
  EXPECT_FLOAT_EQ(raise->lastUsedTime, 12.0f);
  // Nothing left to raise: the next raise does nothing and starts no refresh.
  raise->lastUsedTime = 0.0f;
  EXPECT_FALSE(raise->CanUse(false));
  // Called in spite of the refusal, to show that the method itself copes with having no corpse and
  // leaves the refresh at 0.
  raise->ResurrectMinion();
  EXPECT_FLOAT_EQ(raise->lastUsedTime, 0.0f);
  (void)hero;
}

}  // namespace
}  // namespace game::test
