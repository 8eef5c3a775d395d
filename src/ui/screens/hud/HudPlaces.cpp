#include "ui/screens/hud/HudPlaces.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "ui/framework/ScreenRects.h"

namespace game {

namespace {

using layout::Box;
using layout::kReferenceWidth;

// The top-left block: the portrait, its level badge under it, the bars to its right.
constexpr float kEdge = 24.0f;
constexpr float kBarsX = 168.0f, kBarsW = 480.0f;
// The top-right column: the floor, the money, the quest button, the tip line; the bag beside it.
constexpr float kRightX = 1600.0f, kRightW = 296.0f;
// The sheet's tab strip and its page (the page's screens are laid out for 1280 x 768).
constexpr float kTabW = 200.0f, kTabH = 72.0f, kTabGap = 12.0f, kTabTop = 24.0f;
constexpr float kPageTop = 112.0f, kPageW = 1280.0f, kPageH = 768.0f;

// A screen canvas whose 1920 x 1080 layout stays whole on every screen: the HUD's corners must
// not fall off a wide or a tall one.
void HudCanvas(engine::SceneObject& root) {
  layout::ScreenCanvas(root);
  if (auto* fit = root.GetComponent<layout::ScreenCanvasFit>()) fit->expand = true;
}

// Every child of `parent`, each over the whole of it (the parts of a bar or a badge).
void Fill(engine::SceneObject& parent, const char* path) {
  engine::SceneObject* o = layout::FindPath(parent, path);
  if (!o) return;
  const engine::Vec2 size = layout::SizeOf(*o);
  for (const auto& child : o->childObjects())
    if (!child->GetComponent<engine::ui::RectTransform>()) layout::Place(*child, {0, 0, size.x, size.y});
}

}  // namespace

void PlaceHudPanels(engine::SceneObject& hud) {
  HudCanvas(hud);
  layout::PlaceAll(hud, {
      {"AvatarButton", {kEdge, kEdge, 128, 128}},
      {"LevelBadge", {kEdge, 160, 128, 56}},
      {"Energy", {kBarsX, 32, kBarsW, 40}},
      {"Absorb", {kBarsX, 80, kBarsW, 24}},
      {"MeleeCombo", {kBarsX, 112, kBarsW, 20}},
      {"MeleeCombo/ComboBar", {0, 0, kBarsW, 10}},
      {"MeleeCombo/ComboPoint1", {0, 12, kBarsW * 0.5f - 4, 8}},
      {"MeleeCombo/ComboPoint2", {kBarsW * 0.5f + 4, 12, kBarsW * 0.5f - 4, 8}},
      {"PlayerEffects", {kBarsX, 168, kBarsW, 56}},
      {"FpsCounter", {kEdge, 240, 240, 40}},
      {"FpsCounter/CurrentFps", {0, 0, 120, 40}},
      {"FpsCounter/MinFps", {120, 0, 120, 40}},
      {"ErrorCounter", {kEdge, 288, 240, 32}},
      {"CheatButtonScript", {kEdge, 328, 240, 48}},
      {"CheatButtonScript/CheatButton", {0, 0, 96, 48}},
      {"CheatButtonScript/TestPanel", {104, 0, 136, 48}},
      {"LootIcon", {1456, kEdge, 128, 128}},
      {"LevelText", {kRightX, kEdge, kRightW, 44}},
      {"Money", {kRightX, 76, kRightW, 40}},
      {"QuestPanel", {kRightX, 124, kRightW, 56}},
      {"QuestPanel/QuestButton", {0, 0, kRightW, 56}},
      {"TipPanel", {kRightX, 188, kRightW, 40}},
      {"StatusText", layout::Centred(kReferenceWidth, 300, 800, 56)},
  });
  if (engine::SceneObject* ranged = layout::FindPath(hud, "RangedPowerBar"))
    layout::Place(*ranged, {kBarsX, 140, kBarsW, 16});
  // The badges of the bag's loot count stand at its corners.
  layout::PlaceAll(hud, {{"LootIcon/LootCount", {88, 0, 40, 40}}, {"LootIcon/LootCount2", {0, 0, 40, 40}},
                         {"LootIcon/BoosterIcon", {88, 88, 40, 40}}});
  for (const char* whole : {"AvatarButton", "LevelBadge", "Energy", "Absorb", "Absorb/AbsorbBar", "LevelText", "Money",
                            "QuestPanel/QuestButton", "LootIcon/LootCount", "LootIcon/LootCount2"})
    Fill(hud, whole);
  // The effect icons in a row, each with its time under it.
  if (engine::SceneObject* strip = layout::FindPath(hud, "PlayerEffects")) {
    std::vector<std::string> slots;
    for (const auto& child : strip->childObjects()) slots.push_back(child->GetName());
    layout::Row(*strip, slots, {0, 0, 48, 56}, 8);
    for (const std::string& slot : slots) Fill(*strip, slot.c_str());
  }
}

void PlaceActionButtons(engine::SceneObject& buttons) {
  HudCanvas(buttons);
  // The frames around the cell the hero faces, in the middle of the play field.
  layout::PlaceAll(buttons, {{"InteractionBox", layout::Centred(kReferenceWidth, 390, 300, 300)},
                             {"InteractionBoxHorizontal", layout::Centred(kReferenceWidth, 465, 450, 150)}});
}

void PlaceMessageLines(engine::SceneObject& lines) {
  HudCanvas(lines);
  const float w = 600.0f, h = 44.0f;  // between the bars and the bag
  layout::Column(lines, {"InfoPanel", "ImportantInfoPanel", "QuestInfoPanel", "TipInfoPanel"}, kEdge, w, h, 8);
  layout::PlaceAll(lines, {{"MenuInfoPanel", layout::Centred(kReferenceWidth, 480, 900, 64)}});
}

void PlaceCharacterSheet(engine::SceneObject& sheet) {
  HudCanvas(sheet);
  const std::vector<std::string> tabs = {"InventoryTab", "CharacterTab", "SkillsTab", "InAppTab",
                                         "QuestTab",     "ShopTab",      "MapTab",    "LootTab"};
  const float stripW = static_cast<float>(tabs.size()) * (kTabW + kTabGap) - kTabGap;
  layout::Row(sheet, tabs, {(kReferenceWidth - stripW) * 0.5f, kTabTop, kTabW, kTabH}, kTabGap);
  for (const std::string& tab : tabs) {
    const std::string page = tab + "Content";
    layout::PlaceAll(sheet, {{page.c_str(), layout::Centred(kReferenceWidth, kPageTop, kPageW, kPageH)}});
  }
  // Under the page: the gold and the gems, each with its plus button.
  const float under = kPageTop + kPageH + 24.0f;
  layout::PlaceAll(sheet, {
      {"MoneyPanel", {660, under, 280, 64}},
      {"MoneyPanel/MoneyCount", {0, 0, 200, 64}},
      {"MoneyPanel/PlusButton", {216, 0, 64, 64}},
      {"GemPanel", {980, under, 280, 64}},
      {"GemPanel/GemCount", {0, 0, 200, 64}},
      {"GemPanel/PlusButton", {216, 0, 64, 64}},
  });
}

}  // namespace game
