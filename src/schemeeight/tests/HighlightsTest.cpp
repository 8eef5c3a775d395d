// The glow of the offered interactable and the tint of the destructible a press will hit: which
// parts change, and that a restore leaves every per-slot override exactly as it was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/SightTestScene.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"

namespace game::test {
namespace {

// Renderers with known materials are built by hand, glowed or tinted through the player controller
// or CustomUtils, and then checked by the colours and textures they draw and by the property
// blocks on their slots. A test first builds its objects and lets the scene settle, then applies a
// highlight, and last takes it off to compare with the state before. The glow follows a call on
// the controller at once, while the red tint of a destructible is mostly checked after a stepped
// frame. Both leave the shared materials alone and work through override blocks, so a restore has
// to put back or clear blocks slot by slot.
struct HighlightScene : SightScene {
  engine::MaterialPtr lit = Lit();
  engine::MaterialPtr plain = engine::Material::Create("Plain");
  engine::MaterialPtr unlit = engine::Material::Create("Unlit", false);

  // The colour sits under the base colour property, not under Material::kColor, so that slots with
  // this material and slots with the plain one take the two different property paths. The alpha of
  // 0.8 is deliberately not 1: a highlight that overwrote alpha would show up in the comparisons.
  static engine::MaterialPtr Lit() {
    auto m = engine::Material::Create("Lit", false);
    m->DeclareColor(CustomUtils::BASE_COLOR_PROPERTY, {0.5f, 0.5f, 0.5f, 0.8f});
    m->DeclareTexture(CustomUtils::MAIN_TEXTURE_PROPERTY);
    return m;
  }
  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // The position in the list is the slot index that the override calls take. A null entry is
  // allowed and makes a slot without a material.
  template <class R = engine::MeshRenderer>
  R& Part(engine::SceneObject& parent, const std::string& name, std::vector<engine::MaterialPtr> materials) {
    R& r = Child(parent, name).AddComponent<R>();
    r.sharedMaterials = std::move(materials);
    return r;
  }
  // Every slot's override block of every renderer in the scene, in a fixed order.
  std::vector<engine::MaterialPropertyBlock> Overrides(engine::SceneObject& root) {
    std::vector<engine::MaterialPropertyBlock> all;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true))
      for (int i = 0; i < static_cast<int>(r->sharedMaterials.size()); ++i) {
        // A fresh block for each slot, so that nothing read from one slot can carry over into the
        // next.
        engine::MaterialPropertyBlock b;
        r->GetPropertyBlock(b, i);
        all.push_back(b);
      }
    return all;
  }
  PlayerController& Controller() { return *hero->Controller(); }
};

engine::Color Toward(engine::Color old, engine::Color tint, float strength) {
  return {old.r + (tint.r - old.r) * strength, old.g + (tint.g - old.g) * strength,
          old.b + (tint.b - old.b) * strength, old.a};
}

TEST(Highlights, ChestGlowsOnItsNamedPartsAndRestoreLeavesEveryOverrideIdentical) {
  HighlightScene s;
  engine::SceneObject& chestObject = s.rt.CreateObject("Chest");
  chestObject.transform().SetPosition({0, 0, 2});
  auto& chest = chestObject.AddComponent<ChestInteractable>();
  // Lower and upper part are spelled with different capitals because the name match ignores case.
  // The null third slot has nothing to tint and must neither break the glow nor gain an override.
  auto& lower = s.Part(chestObject, "chest lowerpart", {s.lit, s.plain, nullptr});
  auto& upper = s.Part(chestObject, "Chest UpperPart", {s.lit});
  auto& lock = s.Part(chestObject, "Lock", {s.lit});
  // Hung under the upper part, which does glow, so a particle renderer is left out for its kind
  // and not for its place in the tree.
  auto& sparks = s.Part<engine::ParticleSystemRenderer>(upper.sceneObject(), "Sparks", {s.plain});
  // A slot that already holds an override, and one of the renderer's own.
  engine::MaterialPropertyBlock before;
  before.SetColor(engine::Material::kColor, engine::Color::blue());
  lower.SetPropertyBlock(&before, 1);
  engine::MaterialPropertyBlock whole;
  whole.SetColor(CustomUtils::BASE_COLOR_PROPERTY, {0.2f, 0.2f, 0.2f, 1.0f});
  upper.SetPropertyBlock(&whole);
  // Taken once the two hand-made overrides are in place and before the glow starts; any later and
  // the tinted blocks would count as the original.
  const auto original = s.Overrides(chestObject);
  s.Settle();

  s.Controller().SetSchemeEightInteractionHighlightTarget(&chest);
  const engine::Color glow = CustomUtils::SCHEME_EIGHT_INTERACTION_HIGHLIGHT_COLOR;
  EXPECT_EQ(lower.GetDrawnColor(0, CustomUtils::BASE_COLOR_PROPERTY), Toward({0.5f, 0.5f, 0.5f, 0.8f}, glow, 0.4f));
  // The glow of slot 1 starts from the blue override, not from the material's own colour.
  EXPECT_EQ(lower.GetDrawnColor(1, engine::Material::kColor), Toward(engine::Color::blue(), glow, 0.4f));
  // The renderer's own override is where the slot's colour starts from.
  EXPECT_EQ(upper.GetDrawnColor(0, CustomUtils::BASE_COLOR_PROPERTY), Toward({0.2f, 0.2f, 0.2f, 1.0f}, glow, 0.4f));
  EXPECT_FALSE(lock.HasPropertyBlock(0));
  EXPECT_FALSE(sparks.HasPropertyBlock(0));
  // Lower, upper and lock share this one material, so writing the glow into it would have coloured
  // the lock as well.
  EXPECT_EQ(s.lit->GetColor(CustomUtils::BASE_COLOR_PROPERTY), (engine::Color{0.5f, 0.5f, 0.5f, 0.8f}));

  s.Controller().SetSchemeEightInteractionHighlightTarget(nullptr);
  EXPECT_EQ(s.Overrides(chestObject), original);
  EXPECT_FALSE(lower.HasPropertyBlock(0));  // a slot without override is cleared, not left empty
  EXPECT_TRUE(upper.HasPropertyBlock());
  // Snapshots are dropped with the restore, so the next target starts with an empty list.
  EXPECT_TRUE(s.Controller().schemeEightState().schemeEightInteractionHighlights.empty());
}

TEST(Highlights, BarrelInReachIsTintedUnlessAnInteractionIsOffered) {
  HighlightScene s;
  ContainerDestructable& barrel = s.Crate({0, 0.5f, 1.5f});
  auto& body = s.Part(barrel.sceneObject(), "Barrel mesh", {s.lit, s.unlit});
  auto& trail = s.Part<engine::TrailRenderer>(barrel.sceneObject(), "Trail", {s.plain});
  engine::SceneObject& doorObject = s.rt.CreateObject("Door");
  auto& door = doorObject.AddComponent<DoorInteractable>();
  s.Settle();
  // The reach is a precondition: if the barrel were too far away, the tint checks below would fail
  // for a reason that has nothing to do with tinting.
  ASSERT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &barrel));

  s.hero->targetCharacter = &barrel;
  // Setting the target alone tints nothing; the controller's frame picks it up.
  s.rt.StepFrames(1, 0.02f);
  const engine::Color red = CustomUtils::SCHEME_EIGHT_DESTRUCTIBLE_TINT_COLOR;
  EXPECT_EQ(body.GetDrawnColor(0, CustomUtils::BASE_COLOR_PROPERTY), Toward({0.5f, 0.5f, 0.5f, 0.8f}, red, 0.25f));
  EXPECT_FALSE(body.HasPropertyBlock(1));  // no colour property: no snapshot
  EXPECT_TRUE(trail.HasPropertyBlock(0));  // trails are tinted with the destructible
  EXPECT_EQ(s.Controller().schemeEightState().schemeEightHighlightedDestructable.Get(), &barrel);

  // While a prompt glows nothing is tinted red.
  s.Controller().SetSchemeEightInteractionHighlightTarget(&door);
  s.rt.StepFrames(1, 0.02f);
  EXPECT_FALSE(body.HasPropertyBlock(0));
  EXPECT_FALSE(trail.HasPropertyBlock(0));
  s.Controller().SetSchemeEightInteractionHighlightTarget(nullptr);
  // Target choice runs every frame and let the barrel go while the prompt was offered: aim at it again.
  s.hero->targetCharacter = &barrel;
  s.rt.StepFrames(1, 0.02f);
  EXPECT_TRUE(body.HasPropertyBlock(0));

  // A target out of reach and without a ranged attack is not tinted; a ranged one is.
  barrel.transform().SetPosition({0, 0.5f, 9});
  s.rt.StepFrames(1, 0.02f);
  EXPECT_FALSE(body.HasPropertyBlock(0));
  // The tint rule itself, without the frame's target choice (which lets a far barrel go).
  s.Controller().hasRangedAttack = true;
  s.hero->targetCharacter = &barrel;
  // The barrel is still at z = 9, out of melee reach, so the ranged attack alone is what makes it
  // count as a target here.
  CustomUtils::RefreshSchemeEightDestructibleTargetHighlight(s.hero);
  EXPECT_TRUE(body.HasPropertyBlock(0));
  // Outside scheme 8 the tint goes.
  s.UseGridScheme();
  s.rt.StepFrames(1, 0.02f);
  EXPECT_FALSE(body.HasPropertyBlock(0));
}

TEST(Highlights, WebSwapsItsTextureAndMissingRenderersAreSkippedOnRestore) {
  HighlightScene s;
  engine::SceneObject& webObject = s.rt.CreateObject("Web");
  auto& web = webObject.AddComponent<WebDestructable>();
  web.targetHighlightTexture = engine::Texture2D::Create("Web glow", 4, 4);
  engine::SceneObject& model = s.Child(webObject, "Model");
  // This bounds the swap: renderers under the model change, while others on the same web do not.
  web.modelToHide = &model;
  auto& strands = s.Part(model, "Strands", {s.lit});
  auto& outside = s.Part(webObject, "Not the model", {s.lit});
  auto& gone = s.Part(model, "Gone", {s.lit});
  s.Settle();
  CustomUtils::ApplySchemeEightDestructibleHighlight(s.hero, &web);
  EXPECT_EQ(strands.GetDrawnTexture(0, CustomUtils::MAIN_TEXTURE_PROPERTY),
            std::static_pointer_cast<engine::Object>(web.targetHighlightTexture));
  // The web shows its highlight by texture alone, so its base colour stays as the material has it.
  EXPECT_EQ(strands.GetDrawnColor(0, CustomUtils::BASE_COLOR_PROPERTY), (engine::Color{0.5f, 0.5f, 0.5f, 0.8f}));
  EXPECT_FALSE(outside.HasPropertyBlock(0));
  // Destroyed between apply and restore, so the restore meets a saved entry whose renderer is
  // gone. It has to pass over that entry and still clear the strands.
  s.rt.Destroy(&gone.sceneObject());
  s.Settle();
  CustomUtils::RestoreSchemeEightDestructibleHighlight(s.hero);
  EXPECT_FALSE(strands.HasPropertyBlock(0));
}

TEST(Highlights, NamedModelsByKind) {
  HighlightScene s;
  // The result flag and the list are separate answers. The first door row expects true with an
  // empty list: the kind is known and shows no glow. The plain door expects false, although it has
  // a Door_A child too.
  struct Case {
    const char* parentName;
    const char* objectName;
    std::vector<const char*> parts;
    bool expected;
    std::vector<const char*> roots;
  };
  auto roots = [&](AbstractInteractable& i, bool& found) {
    std::vector<engine::Transform*> list;
    found = CustomUtils::TryGetSchemeEightInteractionHighlightModels(&i, list);
    std::vector<std::string> names;
    for (engine::Transform* t : list) names.push_back(t->sceneObject().GetName());
    return names;
  };
  // Doors are told apart by the first ancestor's name.
  const Case doors[] = {
      {"DoorInteractable4 (2)", "Door", {"Door_A"}, true, {}},
      {"DoorInteractable3", "Door", {"Arch_Gate", "Door_A"}, true, {"Arch_Gate"}},
      {"doorcryptinteractable", "Door", {"DOOR_A"}, true, {"DOOR_A"}},
      {"Somewhere", "DoorInteractable2", {"Door_A"}, true, {"Door_A"}},
      {"Somewhere", "Plain door", {"Door_A"}, false, {}},
  };
  // The rows also show that a number suffix such as " (2)" does not spoil the match, that the arch
  // gate is taken instead of Door_A when both exist, that case is ignored, and that the door
  // object's own name can decide when its parent's says nothing.
  for (const Case& c : doors) {
    engine::SceneObject& parent = s.rt.CreateObject(c.parentName);
    engine::SceneObject& object = s.Child(parent, c.objectName);
    for (const char* part : c.parts) s.Child(object, part);
    auto& door = object.AddComponent<DoorInteractable>();
    bool found = false;
    const auto names = roots(door, found);
    EXPECT_EQ(found, c.expected) << c.parentName << "/" << c.objectName;
    EXPECT_EQ(names, std::vector<std::string>(c.roots.begin(), c.roots.end())) << c.parentName;
  }
  engine::SceneObject& coffin = s.rt.CreateObject("StoneCoffinInteractable (3)");
  s.Child(coffin, "fi_vil_combs_props_sarcophagus_big_02a (1)");
  s.Child(coffin, "Lever");
  bool found = false;
  // Only the lever glows, although the sarcophagus stands beside it as a child of the same object.
  EXPECT_EQ(roots(coffin.AddComponent<ActivatorInteractable>(), found), std::vector<std::string>{"Lever"});
  engine::SceneObject& tomb = s.rt.CreateObject("Tomb");
  s.Child(tomb, "Old Coffin lid");
  s.Child(tomb, "Candle");
  // The lid is found by "Coffin" in the middle of its name; the candle next to it stays dark.
  EXPECT_EQ(roots(tomb.AddComponent<EntryInteractable>(), found), std::vector<std::string>{"Old Coffin lid"});
  engine::SceneObject& bare = s.rt.CreateObject("Bare chest");
  s.Child(bare, "Sarcophagus");  // a chest glows on its two parts only
  EXPECT_TRUE(roots(bare.AddComponent<ChestInteractable>(), found).empty());
  // An empty list with false, unlike the arch row above, which is empty with true.
  EXPECT_FALSE(found);
  EXPECT_TRUE(CustomUtils::HasSchemeEightInteractableNamePrefix("doorInteractable4", "DoorInteractable"));
  // A name shorter than the prefix is no match, even though it agrees with the prefix as far as it
  // goes.
  EXPECT_FALSE(CustomUtils::HasSchemeEightInteractableNamePrefix("Door", "DoorInteractable"));
}

TEST(Highlights, DoorUnderAPlainArchShowsNoGlowAndNpcLabelTurnsGreen) {
  HighlightScene s;
  engine::SceneObject& arch = s.rt.CreateObject("DoorInteractable4");
  engine::SceneObject& doorObject = s.Child(arch, "Door");
  auto& wood = s.Part(doorObject, "Door_A", {s.lit});
  auto& door = doorObject.AddComponent<DoorInteractable>();
  s.Settle();
  s.Controller().SetSchemeEightInteractionHighlightTarget(&door);
  // Door_A exists and has a tintable material, so the bare result comes from the arch's name: the
  // empty list of the first door row, seen here through the controller.
  EXPECT_FALSE(wood.HasPropertyBlock(0));

  engine::SceneObject& npcObject = s.rt.CreateObject("Trader");
  auto& npc = npcObject.AddComponent<NPCInteractable>();
  auto& body = s.Part(npcObject, "Body", {s.lit});
  auto& label = s.Child(npcObject, "NameText").AddComponent<engine::ui::Text>();
  label.color = {0.9f, 0.8f, 0.7f, 0.5f};
  // A label that belongs to another character standing under this one is left alone.
  engine::SceneObject& pet = s.Child(npcObject, "Pet");
  pet.AddComponent<NPCInteractable>();
  auto& petLabel = s.Child(pet, "NameText").AddComponent<engine::ui::Text>();
  s.Settle();
  // Goes straight from the door to the trader without clearing the target in between.
  s.Controller().SetSchemeEightInteractionHighlightTarget(&npc);
  // The label's green replaces r, g and b outright instead of blending toward them; only the alpha
  // of 0.5 is kept from the old colour.
  EXPECT_EQ(label.color, (engine::Color{0.55f, 1.0f, 0.55f, 0.5f}));
  EXPECT_EQ(petLabel.color, engine::Color::white());
  // An NPC is marked by its label alone, so its body gets no override even with a material that
  // could take the glow.
  EXPECT_FALSE(body.HasPropertyBlock(0));
  s.Controller().SetSchemeEightInteractionHighlightTarget(nullptr);
  EXPECT_EQ(label.color, (engine::Color{0.9f, 0.8f, 0.7f, 0.5f}));
}

}  // namespace
}  // namespace game::test
