// The layout editor: its draft (rounding, dropping entries back at the default, copies), opening
// and building the mock HUD, pointer and gamepad edits with the settle after a drop, commit on
// close with the layout revision, cloud restores on a clean draft only, the viewport rebuild, and
// the size strip with its hold repeat, limits and refusal flash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/CustomizeLayoutDraft.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/frontend/SettingsSeams.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using game::CatalogItem;
using game::CustomizeLayoutDraft;
using game::CustomizeLayoutWindow;
using game::SettingPosition;

constexpr float kFrame = 0.0625f;  // exact in binary
constexpr int kScheme = 8;

// ---- Draft ----

TEST(LayoutDraft, StoreRoundsAndDropsEntriesBackAtTheDefault) {
  struct Case {
    const char* name;
    int side;
    Vec2 offset;
    float scale;
    bool kept;
    float storedScale;
  } cases[] = {
      {"moved", 0, {12.34f, 5.66f}, 0, true, 0},
      {"default place, almost unscaled", 0, {100.2f, 50.3f}, 1.0004f, false, 0},
      {"default place, resized", 0, {100, 50}, 1.25f, true, 1.25f},
      {"default offset on the other side", 1, {100, 50}, 0, true, 0},
      {"half a unit off the default", 0, {100.5f, 49.5f}, 1, false, 0},
  };
  for (const Case& c : cases) {
    CustomizeLayoutDraft draft(kScheme, nullptr);
    draft.Store("Attack", 0, {1, 1}, 0, 0, {100, 50});  // an entry to replace or remove
    draft.Store("Attack", c.side, c.offset, c.scale, 0, {100, 50});
    SettingPosition stored;
    ASSERT_EQ(draft.TryGet("Attack", stored), c.kept) << c.name;
    if (!c.kept) continue;
    EXPECT_EQ(draft.Count(), 1) << c.name;
    EXPECT_EQ(stored.side, c.side) << c.name;
    EXPECT_FLOAT_EQ(stored.x, std::nearbyint(c.offset.x * 10) / 10) << c.name;
    EXPECT_FLOAT_EQ(stored.y, std::nearbyint(c.offset.y * 10) / 10) << c.name;
    EXPECT_FLOAT_EQ(stored.scale, c.storedScale) << c.name;
  }
  CustomizeLayoutDraft draft(kScheme, nullptr);
  draft.Store("Attack", 0, {12.34f, 5.66f}, 0, 0, {100, 50});
  SettingPosition stored;
  ASSERT_TRUE(draft.TryGet("Attack", stored));
  EXPECT_FLOAT_EQ(stored.x, 12.3f);
  EXPECT_FLOAT_EQ(stored.y, 5.7f);
  EXPECT_FLOAT_EQ(draft.ScaleOf("Attack"), 1.0f);
  EXPECT_FLOAT_EQ(draft.ScaleOf("Missing"), 1.0f);
  // No entry and at the default: nothing changes.
  draft.Store("Skill1", 1, {30, 20}, 0, 1, {30, 20});
  EXPECT_EQ(draft.Count(), 1);
}

TEST(LayoutDraft, IsACopyOfTheStoredPositions) {
  std::vector<SettingPosition> stored{{"Attack", 1, 10, 20, 1.5f}};
  CustomizeLayoutDraft draft(kScheme, &stored);
  draft.Place("Attack", 0, {40, 40}, 1, {100, 90});
  EXPECT_FLOAT_EQ(stored[0].x, 10);
  std::vector<SettingPosition> list = draft.ToList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].side, 0);
  EXPECT_FLOAT_EQ(list[0].scale, 1.5f);  // a move keeps the size
  list[0].x = 99;
  EXPECT_FLOAT_EQ(draft.ToList()[0].x, 40);
  draft.Remove("Attack");
  EXPECT_EQ(draft.Count(), 0);
}

// ---- The window ----

// A landscape phone of 2400 x 1080 pixels: the HUD canvas is 800 x 360 units, three pixels each.
struct EditorWorld {
  // Authored data outlives the scene that shows it.
  game::ControlLayoutCatalog catalog = Catalog();
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{Options(scratch)};
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  engine::SceneObject& root = rt.CreateObject("Customize Layout");
  CustomizeLayoutWindow* window = nullptr;
  engine::ui::Button* reset = nullptr;
  engine::ui::Text* hint = nullptr;
  int pressCount = 0;

  static engine::RuntimeOptions Options(const engine::testing::ScratchFolder& folder) {
    engine::RuntimeOptions options;
    options.persistentDataPath = folder.path();
    return options;
  }
  static CatalogItem Circle(const std::string& id, float radius, int side, Vec2 offset, float minScale = 1,
                            float maxScale = 1) {
    CatalogItem item;
    item.id = id;
    item.placement = {false, side, offset};
    item.extent = {2 * radius + 20, 2 * radius + 20};
    item.clampBox = {{}, {2 * radius, 2 * radius}};
    item.shape.circles.push_back({{}, radius});
    item.minScale = minScale;
    item.maxScale = maxScale;
    return item;
  }
  static game::ControlLayoutCatalog Catalog() {
    game::ControlLayoutCatalog c;
    c.hud.mobileReference = {800, 360};  // the phone's own shape: three pixels a unit
    c.leftSafeAreaShift = 0;
    c.rightSafeAreaShift = 0;
    game::CatalogScheme scheme;
    scheme.scheme = kScheme;
    CatalogItem movement = Circle("MovementPosition", 60, 0, {120, 110});
    movement.isMovement = true;
    movement.extent = {200, 200};
    scheme.items.push_back(movement);
    scheme.items.push_back(Circle("Attack", 40, 1, {100, 90}, 0.8f, 1.5f));
    scheme.items.push_back(Circle("Skill1", 30, 1, {220, 90}));
    CatalogItem hidden = Circle("Map", 20, 1, {50, 300});
    hidden.placement.hidden = true;
    scheme.items.push_back(hidden);
    c.schemes.push_back(scheme);
    game::CatalogZone strip;
    strip.name = game::ControlLayoutCatalog::SizeStripZone;
    strip.anchor = {0.5f, 1};
    strip.offset = {0, -25};
    strip.size = {260, 40};
    c.zones.push_back(strip);
    return c;
  }

  EditorWorld() {
    auto& facts = platform::DeviceFacts::StandIn();
    facts.nativeWidth = 2400;
    facts.nativeHeight = 1080;
    root.SetActive(false);
    root.AddComponent<engine::ui::Canvas>().scaleFactor = 3;
    root.AddComponent<RectTransform>().SetSize({800, 360});
    RectTransform& hud = Child(root, "HUD Space");
    window = &root.AddComponent<CustomizeLayoutWindow>();
    window->catalog = &catalog;
    window->hudSpace = &hud;
    window->zoneArtLayer = &Child(hud.sceneObject(), "Zone Art");
    window->zoneOverlayLayer = &Child(hud.sceneObject(), "Zone Overlays");
    window->itemLayer = &Child(hud.sceneObject(), "Items");
    reset = &Child(root, "Reset").sceneObject().AddComponent<engine::ui::Button>();
    window->resetButton = reset;
    hint = &Child(root, "Hint").sceneObject().AddComponent<engine::ui::Text>();
    window->hintText = hint;
  }
  RectTransform& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o.AddComponent<RectTransform>();
  }
  void Open(int scheme = kScheme) { CustomizeLayoutWindow::Open(*window, scheme, ""); }
  void Step(int frames = 1) { rt.StepFrames(frames, kFrame); }
  Vec2 Center(const std::string& id) const {
    Vec2 at;
    int side = 0;
    bool valid = false;
    window->TryGetItem(id, at, side, valid);
    return at;
  }
  int Side(const std::string& id) const {
    Vec2 at;
    int side = -1;
    bool valid = false;
    window->TryGetItem(id, at, side, valid);
    return side;
  }
  bool Valid(const std::string& id) const {
    Vec2 at;
    int side = 0;
    bool valid = false;
    window->TryGetItem(id, at, side, valid);
    return valid;
  }
  game::CustomizeLayoutItem& View(const std::string& id) { return *window->Find(id)->view; }
  // A finger drag from one HUD point to another (screen pixels are three units each).
  void Drag(const std::string& id, Vec2 from, Vec2 to, int pointer = 0) {
    engine::ui::PointerEventData data;
    data.pointerId = pointer;
    data.pressPosition = data.position = from * 3.0f;
    game::CustomizeLayoutItem& view = View(id);
    view.OnBeginDrag(&data);
    data.position = (from + (to - from) * 0.5f) * 3.0f;
    view.OnDrag(&data);
    data.position = to * 3.0f;
    view.OnDrag(&data);
    view.OnEndDrag(&data);
  }
  std::optional<std::vector<SettingPosition>> Stored() const {
    return game::ControlSettingsService::Instance().GetCustomPositions(kScheme);
  }
};

TEST(LayoutEditor, OpensOnTheMockHudWithEveryShownItemAtItsDefault) {
  EditorWorld w;
  w.Open(0);  // none prepared: the preferred scheme, scheme eight by default
  EXPECT_EQ(w.window->Scheme(), kScheme);
  EXPECT_EQ(w.window->Label(), "Scheme 8");
  EXPECT_EQ(w.window->LogicalSize(), (Vec2{800, 360}));
  ASSERT_EQ(w.window->Entries().size(), 3u);  // the hidden map is left out
  EXPECT_EQ(w.Center("MovementPosition"), (Vec2{120, 110}));
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  EXPECT_EQ(w.Side("Attack"), 1);
  EXPECT_EQ(w.window->itemLayer->transform().GetChild(0)->sceneObject().GetName(), "Item MovementPosition");
  EXPECT_TRUE(w.window->hudSpace->sceneObject().activeInHierarchy());
  EXPECT_FALSE(w.window->zoneOverlayLayer->sceneObject().activeSelf());  // shown only while editing
  EXPECT_EQ(w.window->zoneOverlayLayer->transform().GetChild(0)->sceneObject().GetName(), "Zone Size Strip");
  EXPECT_TRUE(w.window->SizeStripVisible());
  EXPECT_EQ(w.window->SizeHint()->text, "customize_layout__size_hint");  // no target yet
  EXPECT_EQ(w.hint->text, "customize_layout__hint_touch");

  engine::LogCapture log;
  CustomizeLayoutWindow::Open(*w.window, 3, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "CustomizeLayout: no catalog data for scheme 3"));
  EXPECT_TRUE(w.window->Entries().empty());
  EXPECT_TRUE(w.window->CommitForClose());
  EXPECT_FALSE(game::ControlSettingsService::Instance().GetCustomPositions(3));
}

TEST(LayoutEditor, DropsStoreMovesSettleNearTheDragPathAndDraggingBackRemovesTheEntry) {
  EditorWorld w;
  w.Open();
  // A tiny drag stores nothing.
  w.Drag("Attack", {700, 90}, {700.004f, 90});
  EXPECT_EQ(w.window->Draft()->Count(), 0);
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));

  // Dropped onto the skill button: it settles on a valid place near the path it came along.
  w.Drag("Attack", {700, 90}, {580, 90});
  EXPECT_FALSE(w.window->IsEditing());
  const Vec2 settled = w.Center("Attack");
  EXPECT_TRUE(w.Valid("Attack"));
  EXPECT_NE(settled, (Vec2{700, 90}));
  EXPECT_GT(settled.x, 580 + 69);  // pushed back towards where it came from, clear of the skill
  EXPECT_LT(std::fabs(settled.y - 90), 20);
  SettingPosition stored;
  ASSERT_TRUE(w.window->Draft()->TryGet("Attack", stored));
  EXPECT_EQ(stored.side, 1);
  EXPECT_FLOAT_EQ(stored.x, 800 - settled.x);

  // Back onto its default place: its entry goes.
  w.Drag("Attack", settled, {700.3f, 90.2f});
  EXPECT_EQ(w.window->Draft()->Count(), 0);
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));

  // Across the middle the stored side changes at the drop.
  w.Drag("Attack", {700, 90}, {300, 250});
  ASSERT_TRUE(w.window->Draft()->TryGet("Attack", stored));
  EXPECT_EQ(stored.side, 0);
  EXPECT_FLOAT_EQ(stored.x, 300);
  EXPECT_FLOAT_EQ(stored.y, 250);
  EXPECT_EQ(w.Side("Attack"), 0);
}

TEST(LayoutEditor, ClosingCommitsTheDraftAndRaisesTheRevisionAndResetCommitsAReset) {
  EditorWorld w;
  auto& settings = game::ControlSettingsService::Instance();
  w.Open();
  w.Drag("Attack", {700, 90}, {600, 250});
  EXPECT_FALSE(w.Stored());  // nothing reaches the store before the window is left
  const int revision = settings.LayoutRevision();
  EXPECT_TRUE(w.window->CommitForClose());
  EXPECT_EQ(settings.LayoutRevision(), revision + 1);
  ASSERT_TRUE(w.Stored());
  ASSERT_EQ(w.Stored()->size(), 1u);
  EXPECT_EQ((*w.Stored())[0].id, "Attack");
  EXPECT_FALSE(w.window->IsDirty());
  w.root.SetActive(false);

  w.Open();
  EXPECT_EQ(w.Center("Attack"), (Vec2{600, 250}));
  w.window->OnResetClicked();
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  EXPECT_TRUE(w.Stored());  // still stored until the window is left
  w.window->CommitForClose();
  EXPECT_FALSE(w.Stored());
  EXPECT_EQ(settings.LayoutRevision(), revision + 2);
  // Reset on a scheme without stored positions commits nothing.
  w.window->OnResetClicked();
  w.window->CommitForClose();
  EXPECT_EQ(settings.LayoutRevision(), revision + 2);
  // A plain disable drops what was not committed.
  w.Drag("Attack", {700, 90}, {600, 250});
  w.root.SetActive(false);
  EXPECT_FALSE(w.Stored());
}

// The settings flow reaches the editor on its page through the runtime's seam: the scheme and
// label it prepares are the ones the editor opens with, and leaving the page commits the draft.
TEST(LayoutEditor, TheSettingsFlowsSeamPreparesTheEditorOnItsPageAndCommitsItOnClose) {
  EditorWorld w;
  game::SettingsLayoutEditor& seam = *game::SettingsSeams::Get().layoutEditor;
  auto& settings = game::ControlSettingsService::Instance();
  seam.Prepare(w.root, static_cast<game::ControlScheme>(kScheme), "Free movement");
  w.root.SetActive(true);
  EXPECT_EQ(w.window->Scheme(), kScheme);
  EXPECT_EQ(w.window->Label(), "Free movement");
  w.Drag("Attack", {700, 90}, {600, 250});
  const int revision = settings.LayoutRevision();
  EXPECT_TRUE(seam.CommitForClose(w.root));
  EXPECT_EQ(settings.LayoutRevision(), revision + 1);
  ASSERT_TRUE(w.Stored());
  EXPECT_EQ((*w.Stored())[0].id, "Attack");
  // A page without an editor has nothing to commit.
  EXPECT_TRUE(seam.CommitForClose(w.rt.CreateObject("Plain page")));
}

TEST(LayoutEditor, ACloudRestoreReplacesACleanDraftInTheNextFrameAndNeverADirtyOne) {
  EditorWorld w;
  auto& settings = game::ControlSettingsService::Instance();
  w.Open();
  w.Step(2);
  game::ControlSettingsService::ReconcileResult arrived;
  arrived.changed = true;
  arrived.layoutSchemes = {kScheme};
  settings.CommitLayout(kScheme, {{"Attack", 1, 300, 200}});  // what the cloud brought
  settings.ChangedExternally.Raise(arrived, "test");
  EXPECT_TRUE(w.window->RestorePending());
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  w.Step();
  EXPECT_FALSE(w.window->RestorePending());
  EXPECT_EQ(w.Center("Attack"), (Vec2{500, 200}));

  w.Drag("Attack", {500, 200}, {400, 100});
  settings.CommitLayout(kScheme, {{"Attack", 1, 250, 250}});
  settings.ChangedExternally.Raise(arrived, "test");
  EXPECT_FALSE(w.window->RestorePending());  // the player's unsaved move wins at the commit
  w.Step();
  w.window->CommitForClose();
  ASSERT_TRUE(w.Stored());
  EXPECT_FLOAT_EQ((*w.Stored())[0].x, 400);
}

TEST(LayoutEditor, AGamepadMovesTheSelectedItemBeyondTheDeadZoneAndSubmitAcceptsOnlyAValidPlace) {
  EditorWorld w;
  game::AutoTestVirtualActions::Enable();
  platform::InputSystem::Get().ConnectJoystick("Pad");
  game::GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  w.Open();
  EXPECT_EQ(w.hint->text, "customize_layout__hint_controller");
  w.events.SetSelectedGameObject(&w.View("Attack").sceneObject());
  EXPECT_TRUE(w.window->IsHighlighted("Attack"));  // the selected item is the size target
  // Input in the frame of opening and the next one is ignored.
  game::AutoTestVirtualActions::SetButton("UISubmit", true);
  w.Step();
  EXPECT_FALSE(w.window->IsEditing());
  game::AutoTestVirtualActions::SetButton("UISubmit", false);
  w.Step();
  game::AutoTestVirtualActions::SetButton("UISubmit", true);
  w.Step();
  ASSERT_TRUE(w.window->IsEditing());
  EXPECT_FALSE(w.window->SizeStripVisible());
  EXPECT_TRUE(w.window->zoneOverlayLayer->sceneObject().activeSelf());
  EXPECT_FALSE(w.reset->interactable);
  game::AutoTestVirtualActions::SetButton("UISubmit", false);

  game::AutoTestVirtualActions::SetAxis("UIHorizontal", -0.15f);  // inside the dead zone
  w.Step();
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  game::AutoTestVirtualActions::SetAxis("UIHorizontal", -2);  // normalised to full speed
  w.Step(4);                                                  // 300 units/s for 0.25 s
  EXPECT_NEAR(w.Center("Attack").x, 625, 0.051f);
  w.Step(2);  // onto the skill button: an invalid place
  game::AutoTestVirtualActions::SetAxis("UIHorizontal", 0);
  ASSERT_FALSE(w.Valid("Attack"));
  game::AutoTestVirtualActions::SetButton("UISubmit", true);
  w.Step();
  EXPECT_TRUE(w.window->IsEditing());  // refused
  game::AutoTestVirtualActions::SetButton("UISubmit", false);
  game::AutoTestVirtualActions::SetButton("UICancel", true);
  w.Step();
  EXPECT_FALSE(w.window->IsEditing());
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  EXPECT_TRUE(w.reset->interactable);
  EXPECT_EQ(w.window->Draft()->Count(), 0);
  game::AutoTestVirtualActions::Disable();
}

TEST(LayoutEditor, TurningTheScreenDuringADragCancelsItAndRebuildsTheView) {
  EditorWorld w;
  w.Open();
  w.Step(2);
  ASSERT_TRUE(w.window->BeginEditing("Attack"));
  w.window->MoveEditing({400, 200});
  auto& facts = platform::DeviceFacts::StandIn();
  facts.nativeWidth = 1080 * 2;  // a 2160 x 1080 window: 720 x 360 units
  w.Step();
  EXPECT_FALSE(w.window->IsEditing());
  EXPECT_EQ(w.window->LogicalSize(), (Vec2{800, 400}));
  EXPECT_EQ(w.Center("Attack"), (Vec2{700, 90}));
  EXPECT_EQ(w.window->Draft()->Count(), 0);
}

// ---- Size strip ----

TEST(LayoutEditorSize, PlusStepsTenPointsAndAHeldPlusRepeatsUpToTheMaximumThenRefuses) {
  EditorWorld w;
  w.Open();
  ASSERT_TRUE(w.window->SelectForResize("Attack"));
  EXPECT_EQ(w.window->SizeLabel()->text, "100%");
  const auto& buttons = w.window->SizeButtons();
  ASSERT_EQ(buttons.size(), 3u);
  game::CustomizeLayoutSizeButton& plus = *buttons[1];
  ASSERT_EQ(plus.direction, 1);
  engine::ui::PointerEventData press;
  plus.OnPointerDown(&press);
  EXPECT_FLOAT_EQ(w.window->ScaleOfItem("Attack"), 1.1f);
  EXPECT_EQ(w.window->SizeLabel()->text, "110%");
  EXPECT_TRUE(w.window->CanResetItem("Attack"));
  // 0.45 s before the first repeat, then one step every 0.12 s: with frames of 1/64 s.
  const auto stepUntilScaleChanges = [&w](float from) {
    int frames = 0;
    while (w.window->ScaleOfItem("Attack") == from && frames < 100) {
      w.rt.StepFrames(1, 1.0f / 64);
      ++frames;
    }
    return frames;
  };
  EXPECT_EQ(stepUntilScaleChanges(1.1f), 29);  // 28.8 frames
  EXPECT_FLOAT_EQ(w.window->ScaleOfItem("Attack"), 1.2f);
  for (const float from : {1.2f, 1.3f, 1.4f}) {
    const int frames = stepUntilScaleChanges(from);
    EXPECT_GE(frames, 7) << from;  // 7.68 frames
    EXPECT_LE(frames, 8) << from;
  }
  EXPECT_FLOAT_EQ(w.window->ScaleOfItem("Attack"), 1.5f);
  EXPECT_EQ(w.window->SizeLabel()->text, "150%");
  EXPECT_EQ(w.window->SizePlus()->color, CustomizeLayoutWindow::StripDisabledColor);
  EXPECT_TRUE(plus.held);
  w.rt.StepFrames(8, 1.0f / 64);  // the next step is refused and the repeat stops
  EXPECT_FALSE(plus.held);
  EXPECT_EQ(w.window->SizeLabel()->color, CustomizeLayoutWindow::InvalidTint);
  w.rt.StepFrames(23, 1.0f / 64);  // 0.36 s later the flash is over
  EXPECT_EQ(w.window->SizeLabel()->color, engine::Color::white());
  plus.OnPointerUp(&press);

  // Shrinking back to 100 % at the default place removes the stored position.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(w.window->StepSize(-1));
  EXPECT_FALSE(w.window->CanResetItem("Attack"));
  EXPECT_EQ(w.window->SizeReset()->color, CustomizeLayoutWindow::StripDisabledColor);
  EXPECT_FALSE(w.window->ResizeItem("Attack", 0));  // nothing to reset
  EXPECT_TRUE(w.window->StepSize(-1));
  EXPECT_TRUE(w.window->StepSize(-1));  // 80 %: the minimum
  EXPECT_EQ(w.window->SizeMinus()->color, CustomizeLayoutWindow::StripDisabledColor);
  w.Step(10);
  EXPECT_FALSE(w.window->StepSize(-1));
  EXPECT_EQ(w.window->SizeLabel()->color, CustomizeLayoutWindow::InvalidTint);
  EXPECT_TRUE(w.window->StepSize(0));
  EXPECT_FLOAT_EQ(w.window->ScaleOfItem("Attack"), 1.0f);
  EXPECT_EQ(w.window->Draft()->Count(), 0);
}

TEST(LayoutEditorSize, AFixedSizeItemRefusesWithoutFlashAndGrowingIntoANeighbourMovesOrRefuses) {
  EditorWorld w;
  w.Open();
  ASSERT_TRUE(w.window->SelectForResize("Skill1"));
  EXPECT_EQ(w.window->SizeMinus()->color, CustomizeLayoutWindow::StripDisabledColor);
  EXPECT_EQ(w.window->SizePlus()->color, CustomizeLayoutWindow::StripDisabledColor);
  EXPECT_FALSE(w.window->StepSize(1));
  EXPECT_FALSE(w.window->StepSize(-1));
  EXPECT_EQ(w.window->SizeLabel()->color, engine::Color::white());

  // The attack button right beside the skill (70 units apart at size 1): growing pushes it to the
  // nearest valid place.
  w.Drag("Attack", {700, 90}, {651, 90});
  ASSERT_TRUE(w.Valid("Attack"));
  const Vec2 before = w.Center("Attack");
  ASSERT_TRUE(w.window->ResizeItem("Attack", 1));
  EXPECT_TRUE(w.Valid("Attack"));
  EXPECT_NE(w.Center("Attack"), before);

  // Boxed in with no valid place within reach: the size stays and the percentage flashes.
  w.window->SelectForResize("Attack");
  game::CatalogItem& attack = w.catalog.schemes[0].items[1];
  attack.maxScale = 10;
  int grown = 0;
  while (w.window->StepSize(1) && grown < 100) ++grown;
  const float reached = w.window->ScaleOfItem("Attack");
  EXPECT_LT(reached, 10.0f);
  EXPECT_EQ(w.window->SizeLabel()->color, CustomizeLayoutWindow::InvalidTint);
  EXPECT_TRUE(w.Valid("Attack"));

  // While an item is dragged the strip is hidden and size presses do nothing.
  ASSERT_TRUE(w.window->BeginEditing("Skill1"));
  EXPECT_FALSE(w.window->SizeStripVisible());
  EXPECT_FALSE(w.window->ResizeItem("Attack", -1));
  EXPECT_FLOAT_EQ(w.window->ScaleOfItem("Attack"), reached);
}

// ---- Items ----

TEST(LayoutEditorItems, TintsKeepLayerAlphaHoverNeedsACursorAndTheStickTakesOnlyItsShape) {
  EditorWorld w;
  game::LayoutArtLayer layer;
  layer.sprite = engine::Sprite::Create("art", engine::Texture2D::Create("art", 4, 4));
  layer.size = {80, 80};
  layer.color = {0.5f, 1, 1, 0.6f};
  w.catalog.schemes[0].items[1].layers.push_back(layer);
  w.Open();
  game::CustomizeLayoutItem& attack = w.View("Attack");
  ASSERT_EQ(attack.layerGraphics.size(), 1u);
  auto* image = dynamic_cast<engine::ui::Image*>(attack.layerGraphics[0].Get());
  ASSERT_TRUE(image);
  attack.SetVisual({1, 0.5f, 0.5f, 0.1f}, 0.5f);
  EXPECT_EQ(image->color, (engine::Color{0.5f, 0.5f, 0.5f, 0.6f}));
  EXPECT_FLOAT_EQ(attack.group->alpha, 0.5f);

  w.rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = true;
  game::CustomPlatformUtils::SetCursorVisible(false);
  attack.OnPointerEnter(nullptr);
  EXPECT_FALSE(attack.highlighted);
  game::CustomPlatformUtils::SetCursorVisible(true);
  attack.OnPointerEnter(nullptr);
  EXPECT_TRUE(attack.highlighted);

  // The stick's editor frame is 200 units wide, its shape 120: a touch 80 units off its centre
  // lies inside the frame but outside the shape.
  game::CustomizeLayoutItem& stick = w.View("MovementPosition");
  EXPECT_TRUE(stick.IsRaycastLocationValid(Vec2{120 + 55, 110} * 3.0f, nullptr));
  EXPECT_FALSE(stick.IsRaycastLocationValid(Vec2{120 + 80, 110} * 3.0f, nullptr));
  EXPECT_TRUE(attack.IsRaycastLocationValid(Vec2{700 + 45, 90} * 3.0f, nullptr));
}

}  // namespace
