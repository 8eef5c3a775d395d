/*
 * Small scene components are tested by building a few objects in a fresh engine::Runtime, letting
 * the component act and reading the scene back. Components act at different moments: while being
 * added, when their object is activated, on the first frames or after a delay. Where a component
 * needs its fields or surroundings ready on activation, the object is kept inactive until they are
 * set. Time passes only through the Step calls, so delays are checked by counting steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/render/Render.h"
#include "foundation/ActivateDeactivateBehavior.h"
#include "foundation/DelayedExecutor.h"
#include "foundation/GizmoObject.h"
#include "foundation/LateEnableCloth.h"
#include "foundation/MeshCombiner.h"
#include "foundation/PlatformComponents.h"
#include "foundation/SpawnComponents.h"
#include "session/GameData.h"

using namespace game;
using engine::Vec3;

namespace {

// A part: a child with a filter, a mesh of `submeshes` triangles at the origin, and a renderer.
engine::SceneObject& Part(engine::Runtime& rt, engine::SceneObject& parent, const char* name, Vec3 at,
                          std::vector<engine::MaterialPtr> materials, int submeshes) {
  auto& o = rt.CreateObject(name);
  // With false the child keeps its local values instead of its world placement, so the position
  // set next is an offset from the parent.
  o.transform().SetParent(&parent.transform(), false);
  o.transform().SetLocalPosition(at);
  auto mesh = engine::Mesh::Create(name);
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // The submeshes share the same three vertices and differ only in their index lists, so each adds
  // three indices to a combined mesh.
  for (int i = 0; i < submeshes; ++i) mesh->SetIndices({0, 1, 2}, i);
  o.AddComponent<engine::MeshFilter>().sharedMesh = mesh;
  o.AddComponent<engine::MeshRenderer>().sharedMaterials = std::move(materials);
  return o;
}

}  // namespace

TEST(MeshCombiner, OneSubmeshPerMaterialNameInWorldCoordinatesAndEveryPartGoes) {
  engine::Runtime rt;
  auto stone = engine::Material::Create("Stone");
  // Materials are grouped by name and not by identity: this second asset joins the group of the
  // first, and the first one ends up on the combined renderer.
  auto stoneAgain = engine::Material::Create("Stone");  // another asset of the same name
  auto moss = engine::Material::Create("Moss");
  auto& root = rt.CreateObject("Props");
  root.SetActive(false);  // authored inactive, so the parts exist before it combines
  root.transform().SetPosition({10, 0, 0});
  Part(rt, root, "a", {1, 0, 0}, {stone}, 1);
  Part(rt, root, "b", {2, 0, 0}, {moss, stoneAgain}, 2);
  Part(rt, root, "short", {3, 0, 0}, {moss}, 2);  // fewer materials than submeshes: left out
  auto& hidden = Part(rt, root, "hidden", {4, 0, 0}, {stone}, 1);
  hidden.SetActive(false);  // not collected
  root.AddComponent<MeshCombiner>();
  root.SetActive(true);

  auto* filter = root.GetComponent<engine::MeshFilter>();
  auto* renderer = root.GetComponent<engine::MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(renderer, nullptr);
  // Parts "a" and "b" bring Stone, Moss and Stone in this order. That makes two groups, listed in
  // the order in which their names first appear.
  ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
  EXPECT_EQ(renderer->sharedMaterials[0], stone);
  EXPECT_EQ(renderer->sharedMaterials[1], moss);
  const engine::Mesh& mesh = *filter->sharedMesh;
  ASSERT_EQ(mesh.subMeshCount(), 2);
  // Two Stone triangles of three indices each make 6; the single Moss triangle makes 3.
  EXPECT_EQ(mesh.GetIndices(0).size(), 6u);  // "a" and the second submesh of "b"
  EXPECT_EQ(mesh.GetIndices(1).size(), 3u);
  EXPECT_EQ(mesh.vertices[0], (Vec3{11, 0, 0}));  // world coordinates
  // The root stands at x = 10 and "a" at local x = 1, which gives 11 for its first vertex. Index 3
  // follows the three vertices of "a" and belongs to "b": 10 + 2 = 12.
  EXPECT_EQ(mesh.vertices[3], (Vec3{12, 0, 0}));
  // The collected parts are gone, the left-out one too; the inactive one stays.
  std::vector<std::string> children;
  for (auto* t : root.transform().children()) children.push_back(t->sceneObject().GetName());
  EXPECT_EQ(children, (std::vector<std::string>{"hidden"}));
}

TEST(DuplicateAndDestroy, LeavesExactlyOneCopyWithTheComponentDisabled) {
  engine::Runtime rt;
  auto& parent = rt.CreateObject("Room");
  auto& o = rt.CreateObject("Torch");
  o.transform().SetParent(&parent.transform());
  o.AddComponent<DuplicateAndDestroy>();
  // Several frames are run so that a copy which duplicated itself again would show up in the
  // count.
  rt.StepFrames(3, 0.02f);
  auto all = rt.FindAll<DuplicateAndDestroy>();
  ASSERT_EQ(all.size(), 1u);
  // The disabled component is what ends the chain: the copy carries the same component and must
  // not act on it.
  EXPECT_FALSE(all[0]->enabled());
  EXPECT_EQ(all[0]->transform().parent(), &parent.transform());
  // The survivor is the copy and not the object the test created, so references to the original do
  // not carry over to it.
  EXPECT_NE(&all[0]->sceneObject(), &o);
}

TEST(SpawnComponents, ActOnceAtCreationOrBeforeTheFirstFrame) {
  engine::Runtime rt;
  auto& gone = rt.CreateObject("gone");
  // This Ref reads as null once its object is destroyed. The component destroys its owner while it
  // is being added, so neither the object nor the returned component may be used afterwards.
  engine::Ref<engine::SceneObject> goneRef(&gone);
  gone.AddComponent<DestroyAfterSpawn>();
  EXPECT_EQ(goneRef, nullptr);

  auto& off = rt.CreateObject("off");
  off.AddComponent<DisableAfterSpawn>();
  // Unlike the destroying component, this one waits: the object is still active right after the
  // component is added and goes inactive with the first step.
  EXPECT_TRUE(off.activeSelf());
  rt.Step(0.02f);
  EXPECT_FALSE(off.activeSelf());

  auto& holder = rt.CreateObject("holder");
  auto& visible = rt.CreateObject("Banner");
  visible.transform().SetParent(&holder.transform());
  visible.AddComponent<KeepAlwaysVisible>();
  rt.Step(0.02f);
  // The object leaves its parent for the top level of the scene, so the holder no longer affects
  // it, and a suffix is added to its name. Lookups by the old name will miss it.
  EXPECT_EQ(visible.transform().parent(), nullptr);
  EXPECT_EQ(visible.GetName(), "Banner_KeepAlwaysVisible");
}

// Only the sign of the parent's scale matters, axis by axis. A parent of -2 turns an own scale of
// -3 into 3 and not 6, so the collider's size is kept while the mirroring is cancelled.
TEST(ColliderScaleFixer, FlipsTheAxesTheParentMirrors) {
  struct Case {
    Vec3 parent;
    Vec3 own;
    Vec3 expected;
  };
  const Case cases[] = {
      {{1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
      {{-1, 1, 1}, {2, 3, 4}, {-2, 3, 4}},
      {{-1, -2, -1}, {2, -3, 4}, {-2, 3, -4}},
  };
  for (const auto& c : cases) {
    engine::Runtime rt;
    auto& parent = rt.CreateObject("parent");
    parent.transform().SetLocalScale(c.parent);
    auto& child = rt.CreateObject("collider");
    // The fix is applied on activation, so the parent and both scales have to be in place by then.
    child.SetActive(false);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalScale(c.own);
    child.AddComponent<ColliderScaleFixer>();
    child.SetActive(true);
    EXPECT_EQ(child.transform().localScale(), c.expected);
  }
}

// pcTest decides first between phone and desktop, and steamVersion then chooses between the two
// desktop flags. On the phone the Android flag alone counts.
TEST(PlatformAvailabilityScript, FollowsTheFlagOfThePlatform) {
  struct Case {
    bool pcTest;
    bool steamVersion;
    bool steamFlag, nonSteamFlag, androidFlag;
    bool active;
  };
  const Case cases[] = {
      {false, false, false, true, true, true},  // phone build: the Android flag
      {false, true, true, true, false, false},  // the store flag means nothing on the phone
      {true, true, true, false, false, true},   // desktop store build
      {true, false, true, false, true, false},  // other desktop build
      {true, false, false, true, false, true},
  };
  for (const auto& c : cases) {
    engine::Runtime rt;
    auto& data = rt.CreateObject("GameData").AddComponent<GameData>();
    data.pcTest = c.pcTest;
    data.steamVersion = c.steamVersion;
    auto& o = rt.CreateObject("Button");
    auto& script = o.AddComponent<PlatformAvailabilityScript>();
    // The flags are set after the component is added and still take effect, because they are
    // evaluated during the first step.
    script.objectActiveInSteamPC = c.steamFlag;
    script.objectActiveInNonSteamPC = c.nonSteamFlag;
    script.objectActiveOnAndroid = c.androidFlag;
    rt.Step(0.02f);
    EXPECT_EQ(o.activeSelf(), c.active) << c.pcTest << c.steamVersion;
  }
}

TEST(PlatformGraphicsSwitcher, EveryRendererOfTheLoadedScenesGetsShadows) {
  engine::Runtime rt;
  engine::LogCapture log;
  auto& a = rt.CreateObject("a").AddComponent<engine::MeshRenderer>();
  a.receiveShadows = false;
  a.shadowCastingMode = engine::ShadowCastingMode::Off;
  auto& hidden = rt.CreateObject("b");
  auto& b = hidden.AddComponent<engine::SkinnedMeshRenderer>();
  b.shadowCastingMode = engine::ShadowCastingMode::Off;
  // An inactive object's renderer is included too, which is why the log line counts 2.
  hidden.SetActive(false);
  PlatformGraphicsSwitcher::EnableShadowsOnPC();
  EXPECT_TRUE(a.receiveShadows);
  EXPECT_EQ(a.shadowCastingMode, engine::ShadowCastingMode::On);
  EXPECT_EQ(b.shadowCastingMode, engine::ShadowCastingMode::On);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[PlatformGraphicsSwitcher] Enabled shadows for 2 renderers (PC)."));
}

TEST(GizmoObject, AttachesRaisesScalesAndTintsItsOwnMaterial) {
  engine::Runtime rt;
  auto shared = engine::Material::Create("GizmoMat");
  auto& gizmo = rt.CreateObject("Gizmo");
  auto& model = rt.CreateObject("Model");
  model.transform().SetParent(&gizmo.transform(), false);
  // The height of 9 is there to be replaced: the call sets the model's local height to 2.5 and
  // leaves its x and z offsets as they were.
  model.transform().SetLocalPosition({0.5f, 9, -0.5f});
  auto& renderer = model.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(shared);
  auto& g = gizmo.AddComponent<GizmoObject>();
  g.renderer = &renderer;
  auto& chest = rt.CreateObject("Chest");
  chest.transform().SetPosition({4, 0, 4});

  // The gizmo object takes the target's place in the scene, while height and scale are applied to
  // the model that carries the renderer.
  g.AdGizmoAndSetColor(&chest.transform(), engine::Color::yellow(), 2.5f, 0.5f);
  EXPECT_EQ(gizmo.transform().parent(), &chest.transform());
  EXPECT_EQ(gizmo.transform().position(), (Vec3{4, 0, 4}));
  EXPECT_EQ(model.transform().localPosition(), (Vec3{0.5f, 2.5f, -0.5f}));
  EXPECT_EQ(model.transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(renderer.material()->color(), engine::Color::yellow());
  // The tint goes to the renderer's own copy of the material. Colouring the shared one would
  // recolour everything else that uses it.
  EXPECT_EQ(shared->color(), engine::Color::white());
}

TEST(LateEnableCloth, OffWhenCreatedOnOneSecondAfterTheFirstFrame) {
  engine::Runtime rt;
  auto& o = rt.CreateObject("Cape");
  o.SetActive(false);
  auto& cloth = o.AddComponent<engine::Cloth>();
  o.AddComponent<LateEnableCloth>().cloth = &cloth;
  o.SetActive(true);
  EXPECT_FALSE(cloth.enabled());
  // Nine steps make 0.9 seconds, just short of the delay; two more pass it at 1.1. The margin
  // keeps the test independent of the exact frame on which the wait starts.
  rt.StepFrames(9, 0.1f);
  EXPECT_FALSE(cloth.enabled());
  rt.StepFrames(2, 0.1f);
  EXPECT_TRUE(cloth.enabled());
}

TEST(ActivateDeactivateBehavior, StateSwitchesTheAnimatorsObject) {
  engine::Runtime rt;
  auto controller = engine::AnimatorController::Create("Fx");
  controller->AddTrigger("Hide");
  auto& shown = controller->AddState("Shown");
  shown.AddStateMachineBehaviour(ActivateDeactivateBehavior{});
  shown.AddTransition("Hidden").OnTrigger("Hide");
  controller->AddState("Hidden");
  auto& o = rt.CreateObject("Effect");
  auto& animator = o.AddComponent<engine::Animator>(controller);
  // Leaving the state deactivates the very object that holds the animator. Its state has to
  // survive that, since the last check reads it from the inactive object.
  animator.keepAnimatorStateOnDisable = true;
  rt.Step(0.1f);
  EXPECT_TRUE(o.activeSelf());
  animator.SetTrigger("Hide");
  rt.Step(0.1f);
  EXPECT_FALSE(o.activeSelf());  // leaving the state switched the object off
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hidden"));
}

TEST(DelayedExecutor, RunsAfterTheDelayInRealTimeAndOneMoreSlowStep) {
  engine::Runtime rt;
  int calls = 0;
  rt.SetTimeScale(0.0f);  // real time, not game time
  DelayedExecutor::Run([&] { ++calls; }, 1.0f);
  DelayedExecutor::Run(nullptr, 0.0f);  // no action: nothing happens
  // Twenty steps add up to the delay exactly, and the action has not run yet. It comes within the
  // next half second, so callers must not count on it at the precise moment.
  rt.StepSeconds(1.0f, 0.05f);
  EXPECT_EQ(calls, 0);
  rt.StepSeconds(0.5f, 0.05f);
  EXPECT_EQ(calls, 1);
  // Two more seconds show that the action runs once and does not repeat.
  rt.StepSeconds(2.0f, 0.05f);
  EXPECT_EQ(calls, 1);
}
