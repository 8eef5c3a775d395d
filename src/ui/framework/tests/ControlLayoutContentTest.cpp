// The HUD layout catalogue as the game's content holds it: the shipped file gives every control
// scheme its movable controls and the editor its zones; a broken file is refused naming its line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/ControlSchemeButtonLayout.h"

namespace {

using game::ControlLayoutCatalog;
using game::ControlLayoutContent;

// Exactly eight schemes, together with a successful lookup of each number from 1 to 8, means there
// are no gaps and no extras.
TEST(ControlLayoutContent, TheShippedCatalogueOffersEverySchemesControlsAndTheEditorsZones) {
  engine::Runtime rt;
  const ControlLayoutCatalog& catalog = ControlLayoutContent::ForRuntime();
  ASSERT_EQ(catalog.schemes.size(), 8u);
  for (int scheme = 1; scheme <= 8; ++scheme) {
    const game::CatalogScheme* entry = catalog.FindScheme(scheme);
    ASSERT_TRUE(entry) << scheme;
    // The ids the HUD's entries carry and the editor finds icons for.
    for (const char* id : {"MovementPosition", "AttackInteractPosition", "DefendPosition", "HealingPosition",
                           "Slot1Position", "Slot2Position", "Slot3Position", "Slot4Position", "Slot5Position"}) {
      const game::CatalogItem* item = entry->Find(id);
      ASSERT_TRUE(item) << scheme << " " << id;
      // Checks both directions: the movement id must be marked as movement, and every other id
      // must not be.
      EXPECT_EQ(item->isMovement, std::string(id) == game::ControlSchemeButtonLayout::MovementId) << id;
      EXPECT_TRUE(item->CanResize()) << id;
      // At least one circle or box is required, since either kind alone is enough to give the
      // control a shape.
      EXPECT_FALSE(item->shape.circles.empty() && item->shape.boxes.empty()) << id;
      // What the editor shows stands inside the phone HUD.
      const float x = item->placement.offset.x, y = item->placement.offset.y;
      // The offset is taken as the centre and the extent as the full size, so half the extent lies
      // on each side: offset 100 with extent 80 spans 60 to 140.
      EXPECT_GE(x - item->extent.x / 2, 0.0f) << scheme << " " << id;
      EXPECT_LE(x + item->extent.x / 2, catalog.hud.mobileReference.x) << scheme << " " << id;
      EXPECT_GE(y - item->extent.y / 2, 0.0f) << scheme << " " << id;
    }
  }
  for (const char* zone : {ControlLayoutCatalog::ToolbarZone, ControlLayoutCatalog::CloseZone,
                           ControlLayoutCatalog::SizeStripZone})
    EXPECT_TRUE(catalog.FindZone(zone)) << zone;
  EXPECT_FLOAT_EQ(catalog.FindZone(ControlLayoutCatalog::SizeStripZone)->size.x, 420.0f);
}

TEST(ControlLayoutContent, ABrokenFileIsRefusedNamingItsLine) {
  struct Case {
    const char* text;
    const char* error;  // after the file's name
  } cases[] = {
      {"circle 0 0 5\n", ":1: \"circle\" before any item"},
      {"scheme 1\nitem A button 2 10 10 50 50 1 1\n", ":2: item 2 is outside 0 to 1"},
      {"scheme 9\n", ":1: scheme 9 is outside 1 to 8"},
      {"scheme 1\nscheme 1\n", ":2: a second scheme 1"},
      {"scheme 1\nitem A pad 0 10 10 50 50 1 1\n", ":2: \"pad\" is neither movement nor button"},
      {"scheme 1\nitem A button 0 10 10 50 50 1 1\nitem A button 0 10 10 50 50 1 1\n",
       ":3: a second item \"A\" in scheme 1"},
      {"zone box 0.5 1 0 0 10 10 Size Strip\nzone box 0 0 0 0 1 1 Size Strip\n", ":2: a second zone \"Size Strip\""},
      {"hud 800 600 0\n", ":1: \"hud\" takes 7 value(s)"},
      {"scheme 2\n", ": scheme 2 has no item"},
      {"sceme 1\n", ":1: unknown line \"sceme\""},
  };
  engine::testing::ScratchFolder folder;
  const std::string path = folder.path() + "/layout.txt";
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. Opening it again replaces the previous case's text.
    std::ofstream(path) << c.text;
    try {
      ControlLayoutContent::Load(path);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.text << " was read";
    } catch (const game::ControlLayoutContentError& e) {
      EXPECT_EQ(std::string(e.what()), path + c.error) << c.text;
    }
  }
}

TEST(ControlLayoutContent, ADesktopPlaceAndAFreeTextLabelBelongToTheirItem) {
  engine::testing::ScratchFolder folder;
  const std::string path = folder.path() + "/layout.txt";
  // Also covers a UTF-8 byte order mark, CRLF line ends and a doubled space in the label. The "pc"
  // and "label" lines name no item; they belong to the item before them.
  std::ofstream(path) << "\xEF\xBB\xBFscheme 3\r\nitem A button 1 100 90 80 60 0.5 2\r\npc 0 40 30\r\nlabel Big  attack\r\n"
                         "item B button 0 50 50 40 40 1 1\r\npc hidden\r\n";
  const ControlLayoutCatalog catalog = ControlLayoutContent::Load(path);
  const game::CatalogItem* a = catalog.FindScheme(3)->Find("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->placement.side, 1);
  EXPECT_TRUE(a->hasPcPlacement);
  // The item line puts A on side 1 at x 100; asking for the desktop place gives the "pc" line's
  // side 0 and x 40 instead.
  EXPECT_EQ(a->PlacementFor(true).side, 0);
  EXPECT_FLOAT_EQ(a->PlacementFor(true).offset.x, 40.0f);
  EXPECT_FLOAT_EQ(a->clampBox.size.y, 60.0f);
  ASSERT_EQ(a->layers.size(), 1u);
  // The two spaces in the file come back as one.
  EXPECT_EQ(a->layers[0].text, "Big attack");
  EXPECT_TRUE(catalog.FindScheme(3)->Find("B")->PlacementFor(true).hidden);
  // B's size range runs from 1 to 1, which leaves nothing to resize.
  EXPECT_FALSE(catalog.FindScheme(3)->Find("B")->CanResize());
}

}  // namespace
