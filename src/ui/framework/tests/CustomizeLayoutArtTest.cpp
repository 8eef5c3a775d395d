// The layout editor's art: layers built in order under their item, masks holding the layers they
// clip, clipped layers keeping their authored place, and the colours of the drawn layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/CustomizeLayoutArt.h"

namespace {

using engine::Vec2;
using game::CustomizeLayoutArt;
using game::LayoutArtLayer;

// Both tests work on layers handed to Build, whose results hang under one shared parent item.
class LayoutArt : public ::testing::Test {
 protected:
  LayoutArt() : parent(rt.CreateObject("Item 1").AddComponent<engine::ui::RectTransform>()) {}
  // Takes the sprite by value and moves it in, so the fixture's own pointer stays usable for the
  // next call. Fields not set here keep their defaults, which the tests then override one by one.
  static LayoutArtLayer Picture(engine::SpritePtr sprite, Vec2 center) {
    LayoutArtLayer layer;
    layer.sprite = std::move(sprite);
    layer.center = center;
    layer.size = {10, 10};
    return layer;
  }
  // Must stay declared before parent: members initialise in declaration order, and parent is bound
  // to a component created through rt.
  engine::Runtime rt;
  engine::ui::RectTransform& parent;
  // Two separate sprites, so comparing pointers tells a layer's own picture from the icon passed
  // to Build.
  engine::SpritePtr sprite = engine::Sprite::Create("art", engine::Texture2D::Create("art", 4, 4));
  engine::SpritePtr icon = engine::Sprite::Create("icon", engine::Texture2D::Create("icon", 4, 4));
};

TEST_F(LayoutArt, MasksHoldTheLayersTheyClipWhichKeepTheirPlace) {
  LayoutArtLayer mask = Picture(sprite, {10, 0});
  mask.isMask = true;  // not shown: clips only
  mask.rotation = {0, 0, 90};
  mask.scale = {2, 2, 1};
  mask.color = {1, 0, 0, 1};
  LayoutArtLayer clipped = Picture(sprite, {10, 4});
  clipped.maskIndex = 0;
  clipped.iconRole = game::LayoutIconRole::Skill;
  clipped.color = {0, 1, 0, 1};
  LayoutArtLayer text;
  text.text = "A";
  text.maskIndex = 3;  // names a later layer: drawn directly under the item
  // The place in this list is the index that maskIndex and the object names use: mask 0, clipped
  // 1, an empty layer 2, text 3.
  const std::vector<LayoutArtLayer> layers = {mask, clipped, LayoutArtLayer{}, text};

  const std::vector<engine::Component*> drawn = CustomizeLayoutArt::Build(parent, layers, icon);
  // Two of the four layers are drawn: the mask only clips, and the empty layer has neither sprite
  // nor text.
  ASSERT_EQ(drawn.size(), 2u);
  auto* image = dynamic_cast<engine::ui::Image*>(drawn[0]);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->sprite, icon);
  EXPECT_EQ(image->sceneObject().GetName(), "Layer 1");
  engine::Transform* holder = image->transform().parent();
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->sceneObject().GetName(), "Mask 0");
  // The mask's authored red is not put on its holder.
  EXPECT_EQ(holder->sceneObject().GetComponent<engine::ui::Image>()->color, engine::Color::white());
  // (0, 4) from the mask, turned back by its 90 degrees and halved by its scale: (2, 0).
  const Vec2 at = image->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
  EXPECT_NEAR(at.x, 2, 1e-4f);
  EXPECT_NEAR(at.y, 0, 1e-4f);
  // The clipped layer carries the inverse of its mask's transform, 1 / 2 = 0.5 in scale and 360 -
  // 90 = 270 degrees, so on screen it keeps its authored size and angle.
  EXPECT_FLOAT_EQ(image->transform().localScale().x, 0.5f);
  EXPECT_NEAR(image->transform().localEulerAngles().z, 270, 1e-3f);
  auto* label = dynamic_cast<engine::ui::Text*>(drawn[1]);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->transform().parent(), &parent.transform());
  // Colours come in the order of the drawn list, green for the clipped layer and the default white
  // for the text, with no entry for the mask or the empty layer.
  EXPECT_EQ(CustomizeLayoutArt::BaseColors(layers), (std::vector<engine::Color>{{0, 1, 0, 1}, {1, 1, 1, 1}}));
}

TEST_F(LayoutArt, LayersWithoutAFoundIconShowTheirOwnPictureAndUnclippedOnesTheirTransform) {
  LayoutArtLayer layer = Picture(sprite, {3, 4});
  layer.iconRole = game::LayoutIconRole::Potion;
  layer.scale = {1.5f, 1.5f, 1};
  LayoutArtLayer notAMask = Picture(sprite, {0, 0});
  LayoutArtLayer pointsAtIt = Picture(sprite, {0, 0});
  // Layer 1 exists but its isMask was never set, so this layer gets no mask holder and lands
  // directly under the item.
  pointsAtIt.maskIndex = 1;
  const auto drawn = CustomizeLayoutArt::Build(parent, {layer, notAMask, pointsAtIt}, nullptr);
  ASSERT_EQ(drawn.size(), 3u);
  // The Potion role asks for an icon, but null was passed, so the layer's own sprite remains.
  EXPECT_EQ(dynamic_cast<engine::ui::Image*>(drawn[0])->sprite, sprite);
  const auto* rect = drawn[0]->GetComponent<engine::ui::RectTransform>();
  EXPECT_EQ(rect->anchoredPosition(), Vec2(3, 4));
  EXPECT_EQ(rect->size(), Vec2(10, 10));
  EXPECT_FLOAT_EQ(drawn[0]->transform().localScale().x, 1.5f);
  EXPECT_EQ(drawn[2]->transform().parent(), &parent.transform());
  EXPECT_TRUE(CustomizeLayoutArt::Build(parent, {}, icon).empty());
}

}  // namespace
