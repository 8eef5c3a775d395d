// The monsters with code of their own: the dragon's breaths, wound and second model, the goblin
// bomber's fuse and blast, the flying eye's fixed flame, and the effects tied to animations.
#include <gtest/gtest.h>

#include "combat/ExplosionTrigger.h"
#include "combat/FlameAction.h"
#include "enemies/MonsterBehaviours.h"
#include "enemies/tests/EnemyAbilityTestLevel.h"
#include "engine/render/ParticleSystem.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/camerashake/tests/MainCamera.h"
#include "world/CustomCameraShaker.h"
#include "world/QuestManager.h"

namespace game::test {
namespace {

// Three rows of eight open cells inside walls; each monster in this file is placed at At(2, 2).
constexpr const char* kRoom =
    "##########\n"
    "#........#\n"
    "#........#\n"
    "#........#\n"
    "##########\n";

// Both breath slots of this dragon use the same flame template, so a count of FlameThrowerScript
// objects covers the two slots together.
class DragonBreath : public testing::Test {
 protected:
  DragonBreath() {
    shaketest::MainCamera(level.rt, {0, 6, -8}, engine::Quat::identity());
    flame = &level.rt.CreateAsset("flame");
    flame->AddComponent<FlameThrowerScript>();
    // The lambda runs while Caster builds the dragon, before the call returns. That is why it asks
    // the object for its controller: the fixture's own ai pointer is still null at that point and
    // is set only below.
    dragon = &level.Caster<DragonController, DragonCharacter>(
        "dragon", level.At(2, 2), 0.0f, {"Wound"}, [&](engine::SceneObject& o, DragonCharacter&) {
          auto& ai = *o.GetComponent<DragonController>();
          engine::SceneObject& mouth = level.rt.CreateObject("mouth");
          mouth.transform().SetParent(&o.transform(), false);
          ai.flameBreatheTransform = &mouth.transform();
          ai.flameThrowerTemplate = flame;
          ai.flameThrowerTemplate2 = flame;
          engine::SceneObject& volume = level.rt.CreateObject("flame volume");
          volume.transform().SetParent(&o.transform(), false);
          auto& box = volume.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 6});
          box.SetIsTrigger(true);
          // The volume starts disabled, so finding it enabled after a breath shows that the breath
          // switched it on.
          box.SetEnabled(false);
          ai.flameCollider = &box;
        });
    // The cast is unchecked and relies on DragonController being the first template argument given
    // to Caster above.
    ai = static_cast<DragonController*>(dragon->controller.Get());
  }
  // Accepts null, so a tracked instance that is already gone yields null instead of a crash.
  static FlameThrowerScript* Script(engine::SceneObject* instance) {
    return instance ? instance->GetComponent<FlameThrowerScript>() : nullptr;
  }

  // Declared first, so it is built before the constructor body uses it; the raw pointers below
  // refer to objects living in this level.
  AbilityLevel level{kRoom};
  engine::SceneObject* flame = nullptr;
  DragonCharacter* dragon = nullptr;
  DragonController* ai = nullptr;
};

TEST_F(DragonBreath, AWoundPutsTheBreathOutAtOnce) {
  ai->FlameThrower1();
  ai->FlameThrower2();
  // The references and shake handles are copied first because the wound clears the controller's
  // own fields, and the test still has to follow the old effects afterwards.
  engine::Ref<engine::SceneObject> first = ai->lastFlameThrowerInstance, second = ai->lastFlameThrowerInstance2;
  const platform::ShakeHandle shake1 = ai->flameShakeInstance, shake2 = ai->flameShakeInstance2;
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(shake1 && shake2);
  EXPECT_TRUE(ai->flameCollider->enabled());
  level.Frame();
  ASSERT_TRUE(dragon->Wound(nullptr));
  EXPECT_FALSE(ai->flameCollider->enabled());
  // The slots must be empty as soon as Wound returns, while the effect objects themselves are only
  // required to be gone after the next frame.
  EXPECT_EQ(ai->lastFlameThrowerInstance.Get(), nullptr);
  EXPECT_EQ(ai->lastFlameThrowerInstance2.Get(), nullptr);
  EXPECT_EQ(platform::CameraShaker::State(shake1), platform::ShakeState::FadingOut);
  EXPECT_EQ(platform::CameraShaker::State(shake2), platform::ShakeState::FadingOut);
  level.Frame();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

// Breathing again from a slot that is still burning has to replace the old effect and let its
// shake go, not stack a second one on top.
TEST_F(DragonBreath, TwoQuickBreathsOfOneSlotLeaveOneEffectAndOneShake) {
  ai->FlameThrower1();
  engine::Ref<engine::SceneObject> first = ai->lastFlameThrowerInstance;
  const platform::ShakeHandle firstShake = ai->flameShakeInstance;
  level.Frame();
  ai->FlameThrower1();
  level.Frame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(ai->lastFlameThrowerInstance);
  // Both states are accepted, so the check does not depend on how long the old shake takes to
  // fade.
  const platform::ShakeState firstState = platform::CameraShaker::State(firstShake);
  EXPECT_TRUE(firstState == platform::ShakeState::FadingOut || firstState == platform::ShakeState::Ended);
  EXPECT_EQ(platform::CameraShaker::State(ai->flameShakeInstance), platform::ShakeState::FadingIn);
  // The template carries the script too, but as an asset it is not counted: one means just the
  // second breath.
  EXPECT_EQ(level.rt.FindAll<FlameThrowerScript>().size(), 1u);
}

TEST_F(DragonBreath, ABreathBurningPastTenSecondsKeepsBurningButReleasesItsShake) {
  ai->FlameThrower1();
  engine::Ref<engine::SceneObject> breath = ai->lastFlameThrowerInstance;
  const platform::ShakeHandle shake = ai->flameShakeInstance;
  // The two runs straddle the ten second limit: 9.5 s is still inside it and 9.5 + 1.0 = 10.5 s is
  // past it.
  level.Run(9.5f);
  EXPECT_EQ(platform::CameraShaker::State(shake), platform::ShakeState::Sustained);
  level.Run(1.0f);
  ASSERT_TRUE(breath);
  EXPECT_TRUE(Script(breath.Get())->running);
  EXPECT_NE(platform::CameraShaker::State(shake), platform::ShakeState::Sustained);
  EXPECT_EQ(ai->lastFlameThrowerInstance.Get(), nullptr);  // no longer tracked
}

TEST_F(DragonBreath, AStunnedDragonStopsBreathing) {
  ai->FlameThrower2();
  engine::Ref<engine::SceneObject> breath = ai->lastFlameThrowerInstance2;
  level.Frame();
  // The stun is a plain flag here, unlike the direct Wound call, so the controller has to notice
  // it during a frame. The second frame leaves time for the destroyed effect to disappear.
  dragon->stunned = true;
  level.Frame();
  level.Frame();
  EXPECT_FALSE(breath);
  EXPECT_FALSE(ai->flameShakeInstance2);
  // No breath starts while it cannot act.
  ai->FlameThrower1();
  EXPECT_EQ(ai->lastFlameThrowerInstance.Get(), nullptr);
}

// Each row gives a quest state, whether the dragon is dead, and whether the dwarf is expected.
// FINISHED and COMPLETED both count as done, STARTED does not, and a living dragon keeps its own
// look even with the quest finished.
TEST(DragonModel, ADeadDragonShowsTheDwarfOnceTheBloodPortalIsDone) {
  struct Case {
    QuestState state;
    bool dead;
    bool dwarf;
  } cases[] = {{QuestState::FINISHED, true, true},
               {QuestState::COMPLETED, true, true},
               {QuestState::STARTED, true, false},
               {QuestState::FINISHED, false, false}};
  for (const Case& c : cases) {
    // The trace shows only the quest state, so the first and last rows print the same number and
    // differ in the dead flag.
    SCOPED_TRACE(static_cast<int>(c.state));
    AbilityLevel level(kRoom);
    // The quest is in place before the dragon is built. The test steps no frame of its own after
    // Caster, so the look has to be chosen during that setup.
    auto& quests = level.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
    Quest portal;
    portal.id = QuestId::QUEST_17_ACT5_BLOOD_PORTAL;
    portal.state = c.state;
    quests.quests.push_back(portal);
    engine::SceneObject *dragonLook = nullptr, *dwarfLook = nullptr;
    DragonCharacter& dragon = level.Caster<IdleEnemyAI, DragonCharacter>(
        "dragon", level.At(2, 2), 0.0f, {}, [&](engine::SceneObject& o, DragonCharacter& d) {
          dragonLook = &level.rt.CreateObject("dragon look");
          dwarfLook = &level.rt.CreateObject("dwarf look");
          dragonLook->transform().SetParent(&o.transform(), false);
          dwarfLook->transform().SetParent(&o.transform(), false);
          // The dragon look starts shown and the dwarf look hidden: the first two rows must switch
          // both objects, the last two neither.
          dwarfLook->SetActive(false);
          d.dragonModel = dragonLook;
          d.dwarfModel = dwarfLook;
          d.isAlive = !c.dead;
        });
    EXPECT_EQ(dwarfLook->activeSelf(), c.dwarf);
    EXPECT_EQ(dragonLook->activeSelf(), !c.dwarf);
    (void)dragon;
  }
}

// ---- Goblin bomber ----

class GoblinBomber : public testing::Test {
 protected:
  // Builds the chain the explosion works on: the fuse and the blast hang on the bomber and the
  // knot hangs on the fuse, so the knot's local z measures burning alone. The blast starts
  // inactive, which lets the tests see when it goes off.
  GoblinBomber() {
    bomber = &level.Caster<GoblinBomberController, GoblinBomberCharacter>(
        "bomber", level.At(2, 2), 0.0f, {}, [&](engine::SceneObject& o, GoblinBomberCharacter&) {
          engine::SceneObject& fuseObject = level.rt.CreateObject("fuse");
          fuseObject.transform().SetParent(&o.transform(), false);
          fuse = &fuseObject.AddComponent<SelfDestruct>();
          knot = &level.rt.CreateObject("knot");
          knot->transform().SetParent(&fuseObject.transform(), false);
          fuse->knot = knot;
          blast = &level.rt.CreateObject("blast");
          blast->transform().SetParent(&o.transform(), false);
          blast->SetActive(false);
          trigger = &blast->AddComponent<SelfDestructTrigger>();
          fuse->selfDestructExplosion = blast;
        });
  }
  AbilityLevel level{kRoom};
  GoblinBomberCharacter* bomber = nullptr;
  SelfDestruct* fuse = nullptr;
  engine::SceneObject* knot = nullptr;
  engine::SceneObject* blast = nullptr;
  SelfDestructTrigger* trigger = nullptr;
};

TEST_F(GoblinBomber, TheFuseBurnsThreeQuartersOfASecondThenTheBomberBlowsUp) {
  // The fixture sets no selfDestruct on the bomber, so this checks that the link is made during
  // setup.
  EXPECT_EQ(bomber->selfDestruct.Get(), fuse);
  // This reference turns false once the trigger is destroyed, which the raw fixture pointer cannot
  // show.
  engine::Ref<SelfDestructTrigger> blastTrigger = trigger;
  fuse->StartExplosion();
  // Fifteen steps of 0.05 s need at least 0.75 s. This run covers 23 frames of 1/32 s, about 0.72
  // s, so the bomber must still be alive with its knot already moving.
  level.Run(0.7f);
  EXPECT_TRUE(bomber->isAlive);
  EXPECT_LT(knot->transform().localPosition().z, 0.0f);
  // Fifteen steps of at least 0.05 s each (the waits end on whole frames).
  ASSERT_TRUE(level.RunUntil([&] { return !bomber->isAlive; }, 0.5f));
  // The knot moves by KNOT_STEP towards negative z on each step, so its final place proves that
  // exactly fifteen steps ran.
  EXPECT_NEAR(knot->transform().localPosition().z, -15 * SelfDestruct::KNOT_STEP, 1e-4f);
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_EQ(blast->transform().parent(), nullptr);  // detached from the bomber
  EXPECT_EQ(blastTrigger->sourceCharacter.Get(), bomber);
  // The blast hurts in its first 0.05 s only.
  level.Run(0.1f);
  EXPECT_FALSE(blastTrigger);
  EXPECT_TRUE(bomber->corpseRemainsSpawned());
}

// Two burns on one bomber: frozen and stunned together stop the fuse, while stunned alone lets it
// burn to the end without a blast.
TEST_F(GoblinBomber, FrozenAndStunnedPutsTheFuseOutAndStunnedAloneIsADud) {
  fuse->StartExplosion();
  level.Run(0.2f);
  bomber->frozen = bomber->stunned = true;
  // With the 0.2 s already burnt, this second would be more than the fuse needs, so survival shows
  // that it really went out.
  level.Run(1.0f);
  EXPECT_TRUE(bomber->isAlive);
  EXPECT_FALSE(blast->activeSelf());

  // The stun stays on; only the freeze is lifted for the second burn.
  bomber->frozen = false;
  // The first burn may have left the knot away from its start, so the second is measured from here
  // and not from zero.
  const float before = knot->transform().localPosition().z;
  fuse->StartExplosion();
  level.Run(1.0f);
  EXPECT_LT(knot->transform().localPosition().z, before);  // it kept burning
  EXPECT_TRUE(bomber->isAlive);
  EXPECT_FALSE(blast->activeSelf());
}

// ---- Flying eye ----

TEST(FlyingEye, TheFlameKeepsTheYawItStartedWithWhileTheBodyTurns) {
  AbilityLevel level(kRoom);
  engine::Transform* emitter = nullptr;
  EnemyCharacter& eye = level.Caster<FlyingEyeController>(
      "eye", level.At(2, 2), 90.0f, {}, [&](engine::SceneObject& o, EnemyCharacter&) {
        engine::SceneObject& e = level.rt.CreateObject("emitter");
        e.transform().SetParent(&o.transform(), false);
        emitter = &e.transform();
        o.GetComponent<FlyingEyeController>()->flameEmitterTransform = emitter;
      });
  auto& ai = *static_cast<FlyingEyeController*>(eye.controller.Get());
  ai.StartFlameBreath();
  ASSERT_TRUE(ai.flameActive);
  // The emitter is a child of the body, so without a correction this half turn of the body would
  // carry it along. The flame started at yaw 90 and has to be back at 90 after one frame.
  eye.transform().SetLocalEulerAngles({0, 180, 0});
  level.Frame();
  EXPECT_NEAR(emitter->eulerAngles().y, 90.0f, 0.01f);
  // The same flame is then ended by a stun, which the controller picks up within one frame.
  eye.stunned = true;
  level.Frame();
  EXPECT_FALSE(ai.flameActive);
}

// ---- Effects tied to animation states ----

TEST(MonsterEffects, TheHobgoblinsWeaponEffectEndsWithItsAttackState) {
  AbilityLevel level(kRoom);
  HobgoblinScript* script = nullptr;
  engine::SceneObject* glow = nullptr;
  EnemyCharacter& hob = level.Caster("hobgoblin", level.At(2, 2), 0.0f, {"Attack2", "Idle2"},
                                     [&](engine::SceneObject& o, EnemyCharacter&) {
                                       script = &o.AddComponent<HobgoblinScript>();
                                       glow = &level.rt.CreateObject("glow");
                                       script->weaponParticle = glow;
                                     });
  engine::Animator& animator = *hob.model->animator;
  // The animator gets a frame to enter the attack state before the effect is shown, because the
  // effect lasts only as long as that state.
  animator.SetTrigger("Attack2");
  level.Frame();
  script->ShowWeaponParticle();
  // A frame inside the attack state must leave the glow on; otherwise the later check would pass
  // for an effect that never lasted.
  level.Frame();
  EXPECT_TRUE(glow->activeSelf());
  animator.SetTrigger("Idle2");
  level.Frame();
  EXPECT_FALSE(glow->activeSelf());
}

TEST(MonsterEffects, ANewTailEffectRestartsItsHideTimer) {
  AbilityLevel level(kRoom);
  ManticoraScript* script = nullptr;
  engine::SceneObject* tail = nullptr;
  EnemyCharacter& manticora = level.Caster("manticora", level.At(2, 2), 0.0f, {"SpecialAttack1Start"},
                                           [&](engine::SceneObject& o, EnemyCharacter&) {
                                             script = &o.AddComponent<ManticoraScript>();
                                             tail = &level.rt.CreateObject("tail");
                                             // The one second duration is the hide time that the
                                             // runs below are measured against.
                                             tail->AddComponent<engine::ParticleSystem>().main.duration = 1.0f;
                                             script->tailParticle = tail;
                                           });
  // The test never leaves this state, so the hiding at the end comes from the timer and not from a
  // state change.
  manticora.model->animator->SetTrigger("SpecialAttack1Start");
  level.Frame();
  script->ShowTailParticle();
  level.Run(0.75f);
  script->ShowTailParticle();
  level.Run(0.75f);
  EXPECT_TRUE(tail->activeSelf());  // 1.5 s after the first show, 0.75 s after the second
  // This makes 1.25 s since the second show, past the 1 s duration, so the restarted timer must
  // have run out.
  level.Run(0.5f);
  EXPECT_FALSE(tail->activeSelf());
}

}  // namespace
}  // namespace game::test
