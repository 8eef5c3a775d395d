// Debug markers in the key's colour over locked doors, over chests that need or give a key and
// over enemies that carry one, while the interface owner's marker switch is on.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "foundation/GizmoObject.h"
#include "ui/screens/GuiManager.h"
#include "world/KeyMarkers.h"
#include "world/LevelInteractables.h"
#include "world/tests/WorldTestLevel.h"

namespace game::test {
namespace {

// A coarse step that divides two seconds evenly: 7 frames are 1.75 s, before the markers are due,
// and 2 more make 2.25 s, after it.
constexpr float kDelta = 0.25f;

class KeyMarkerObjects : public testing::Test {
 protected:
  // Builds the template as a root with the GizmoObject and a child with the renderer, then hands
  // it to the interface owner. Tests read colour, height and scale from the child.
  KeyMarkerObjects() {
    engine::SceneObject& model = level.rt.CreateAsset("Model");
    model.transform().SetParent(&marker.transform(), false);
    auto& renderer = model.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create("Marker"));
    marker.AddComponent<GizmoObject>().renderer = &renderer;
    gui.gizmoObject = &marker;
  }
  // The markers under `parent`: their model's colour, height and scale.
  struct Seen {
    engine::Color color;
    float height, scale;
  };
  // Looks at direct children only, in child order, so a marker placed deeper would not be found.
  std::vector<Seen> MarkersUnder(engine::Transform& parent) {
    std::vector<Seen> seen;
    for (int i = 0; i < parent.childCount(); ++i)
      if (auto* g = parent.GetChild(i)->sceneObject().GetComponent<GizmoObject>()) {
        EXPECT_NE(&g->sceneObject(), &marker);  // a copy of the template
        const engine::Transform& m = g->renderer->transform();
        // The copy's renderer must belong to the copy's own model. If it still pointed into the
        // template, colouring one marker would change the shared one.
        EXPECT_EQ(m.parent(), &g->transform());
        seen.push_back({g->renderer->material()->color(), m.localPosition().y, m.localScale().x});
      }
    return seen;
  }
  WorldLevel level;
  // Declared after level and before the constructor body uses it. Members are initialised in
  // declaration order, and both this and gui are created from level.
  engine::SceneObject& marker = level.rt.CreateAsset("GizmoTemplate");
  GuiManager& gui = level.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
};

TEST_F(KeyMarkerObjects, EachKeyHasItsColourAndOtherTypesNone) {
  engine::Color c;
  ASSERT_TRUE(KeyMarkers::ColorOf(CustomItemType::KEY_GOLD, c));
  EXPECT_EQ(c, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
  ASSERT_TRUE(KeyMarkers::ColorOf(CustomItemType::KEY_SILVER, c));
  EXPECT_EQ(c, engine::Color(0, 1, 0, 1));
  ASSERT_TRUE(KeyMarkers::ColorOf(CustomItemType::KEY_BRONZE, c));
  EXPECT_EQ(c, engine::Color(1, 0, 0, 1));
  // The return value tells whether there is a colour at all; c still holds the colour of the
  // previous call here.
  EXPECT_FALSE(KeyMarkers::ColorOf(CustomItemType::NONE, c));
}

TEST_F(KeyMarkerObjects, ALockedDoorMarksItsParentTwoSecondsAfterItsStart) {
  engine::SceneObject& frame = level.rt.CreateObject("DoorFrame");
  auto& door = level.Place<DoorInteractable>("door", {4, 0, 8});
  // The marker is expected under the frame and not under the door, so the search below starts at
  // the frame.
  door.transform().SetParent(&frame.transform(), true);
  door.locked = true;
  door.requiredKeyType = CustomItemType::KEY_BRONZE;
  door.Init();
  level.rt.StepFrames(7, kDelta);
  EXPECT_TRUE(MarkersUnder(frame.transform()).empty());
  level.rt.StepFrames(2, kDelta);
  const auto seen = MarkersUnder(frame.transform());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(seen[0].height, 5.0f);
  EXPECT_EQ(seen[0].scale, 1.5f);
}

// Three chests cover a key given and a key needed together, no key at all, and a key while the
// switch is off. Chests get their markers within the first step, without the two second wait of
// doors and enemies.
TEST_F(KeyMarkerObjects, AChestMarksTheKeyItGivesAndTheKeyItNeedsOnlyWhileTheSwitchIsOn) {
  auto& chest = level.Place<ChestInteractable>("chest", {4, 0, 4});
  chest.dropKeyType = CustomItemType::KEY_GOLD;
  chest.locked = true;
  chest.requiredKeyType = CustomItemType::KEY_SILVER;
  auto& plain = level.Place<ChestInteractable>("plain", {6, 0, 4});
  level.rt.Step(kDelta);
  // Turned off only after the first two chests have started. The markers already placed stay, and
  // only the chest added afterwards goes without.
  gui.showGizmoObject = false;
  auto& hidden = level.Place<ChestInteractable>("hidden", {2, 0, 4});
  hidden.dropKeyType = CustomItemType::KEY_GOLD;
  level.rt.Step(kDelta);
  const auto seen = MarkersUnder(chest.transform());
  ASSERT_EQ(seen.size(), 2u);
  // The key the chest gives comes first and hangs higher, at 8; the key it needs follows at 5, so
  // the two do not overlap.
  EXPECT_EQ(seen[0].height, 8.0f);
  EXPECT_EQ(seen[0].scale, 1.0f);
  EXPECT_EQ(seen[1].color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(seen[1].height, 5.0f);
  EXPECT_TRUE(MarkersUnder(plain.transform()).empty());
  EXPECT_TRUE(MarkersUnder(hidden.transform()).empty());
}

TEST_F(KeyMarkerObjects, AnEnemyCarryingAKeyIsMarkedTwoSecondsAfterItsStart) {
  struct Case {
    CustomItemType key;
    std::size_t markers;
  };
  for (const Case c : {Case{CustomItemType::KEY_GOLD, 1}, Case{CustomItemType::NONE, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    engine::SceneObject& object = level.rt.CreateObject("Goblin");
    // Kept inactive while the component is added, so the key type is set before the enemy comes to
    // life.
    object.SetActive(false);
    object.AddComponent<EnemyCharacter>().dropKeyType = c.key;
    object.SetActive(true);
    level.rt.StepFrames(7, kDelta);
    EXPECT_TRUE(MarkersUnder(object.transform()).empty());
    level.rt.StepFrames(2, kDelta);
    const auto seen = MarkersUnder(object.transform());
    // An enemy without a key must still have no marker after the full wait, so the second case
    // ends here with an empty list.
    ASSERT_EQ(seen.size(), c.markers);
    if (c.markers) {
      EXPECT_EQ(seen[0].color, engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
      EXPECT_EQ(seen[0].height, 8.0f);
      EXPECT_EQ(seen[0].scale, 1.0f);
    }
  }
}

}  // namespace
}  // namespace game::test
