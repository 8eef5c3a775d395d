// The cross-promotion banner and popup: weighted picks, the first banner held back on a new
// install and shown with one impression at the next showing, the popup's layouts, its entries and
// the strip's centring rule.
#include <gtest/gtest.h>

#include <set>

#include "engine/services/Random.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "online/services/tests/CrossPromoTestScene.h"

namespace {

using game::CrossPromoGame;
using game::CrossPromoGamePtr;
using game::SupabaseCrossPromo;
using promotest::Backend;
using promotest::Game;
using promotest::PromoRun;
using Lines = std::vector<std::string>;

// Ids follow the position in the list, so {0, 0, 5} gives g0, g1 and g2, and an expected set of
// ids can be read straight off the weights.
std::vector<CrossPromoGamePtr> Games(const std::vector<int>& weights) {
  std::vector<CrossPromoGamePtr> games;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    auto game = std::make_shared<CrossPromoGame>();
    game->id = "g" + std::to_string(i);
    game->weight = weights[i];
    games.push_back(game);
  }
  return games;
}

// Collects the distinct ids of 300 draws. The tests compare whole sets, so a game that can be
// drawn has to turn up at least once; with two or three equal weights a miss in 300 draws is
// practically impossible. The list must not be empty, because the pick is dereferenced.
std::set<std::string> Picked(const std::vector<CrossPromoGamePtr>& games, const CrossPromoGamePtr& exclude) {
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) seen.insert(SupabaseCrossPromo::PickWeightedRandom(games, exclude)->id);
  return seen;
}

TEST(CrossPromoBanner, WeightedPicksNeverTakeAZeroWeightBesideAPositiveOneNorTheExcludedGame) {
  engine::Runtime rt;
  // A fixed seed makes the draws the same at each run.
  engine::Random::InitState(7);
  EXPECT_EQ(Picked(Games({0, 0, 5}), nullptr), (std::set<std::string>{"g2"}));
  // A negative weight counts like zero: beside a positive weight it is not drawn, and it does not
  // reduce the total either.
  EXPECT_EQ(Picked(Games({-3, 1}), nullptr), (std::set<std::string>{"g1"}));
  EXPECT_EQ(Picked(Games({0, 0}), nullptr), (std::set<std::string>{"g0", "g1"}));  // uniform
  const auto three = Games({1, 1, 1});
  // The exclusion is made by the game pointer taken from the same list, and the remaining two stay
  // equally likely.
  EXPECT_EQ(Picked(three, three[0]), (std::set<std::string>{"g1", "g2"}));
  const auto one = Games({1});
  EXPECT_EQ(Picked(one, one[0]), (std::set<std::string>{"g0"}));  // a list of one may give the excluded game
  // An empty list gives a null pointer, which callers have to check before they use the pick.
  EXPECT_FALSE(SupabaseCrossPromo::PickWeightedRandom({}, nullptr));
}

// Looked up anew at each call, because the group exists only while the banner is held back. The
// result is null once the hold is released.
engine::ui::CanvasGroup* HoldGroup(SupabaseCrossPromo& panel) {
  return panel.bannerContainer->GetComponent<engine::ui::CanvasGroup>();
}

// The container is already active while a banner is held back, so it has to go inactive first for
// the second call to count as a new showing.
void ShowAgain(SupabaseCrossPromo& panel) {
  panel.bannerContainer->SetActive(false);
  panel.bannerContainer->SetActive(true);
}

TEST(CrossPromoBanner, ANewInstallHoldsTheFirstBannerBackAndShowsAnotherGameWithOneImpressionNextTime) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  // Two games of equal weight: the first pick may be either, so the test compares with the
  // remembered id instead of a fixed one.
  backend.catalogue = "[" + Game("com.other.a", 1) + "," + Game("com.other.b", 1) + "]";
  {
    // The inner block ends the first launch before the second starts. Both use the same folder,
    // which is how the second one finds what the first left behind.
    PromoRun run(folder.path(), &backend);
    SupabaseCrossPromo& panel = run.CreatePanel();
    run.Settle();
    ASSERT_TRUE(panel.featuredGame);
    // Held back does not mean inactive: the container stays active, and a canvas group with alpha
    // 0 hides it and keeps it from taking input.
    EXPECT_TRUE(panel.bannerContainer->activeSelf());
    EXPECT_TRUE(panel.bannerHeldBack);
    ASSERT_TRUE(HoldGroup(panel));
    EXPECT_EQ(HoldGroup(panel)->alpha, 0.0f);
    EXPECT_FALSE(HoldGroup(panel)->interactable);
    EXPECT_FALSE(HoldGroup(panel)->blocksRaycasts);
    // A banner that nobody can see must not be counted, so no impression goes out during the hold.
    EXPECT_TRUE(run.Pings().empty());

    // Copied before the next showing, which replaces featuredGame.
    const std::string first = panel.featuredGame->id;
    ShowAgain(panel);
    run.Settle();
    EXPECT_FALSE(panel.bannerHeldBack);
    EXPECT_FALSE(HoldGroup(panel));  // the group added for the hold is gone again
    ASSERT_TRUE(panel.featuredGame);
    // The re-showing excludes the game that was held back. With two games in the list that leaves
    // just the other one.
    EXPECT_NE(panel.featuredGame->id, first);
    // The whole list is compared, so a second impression, or one for the held game, would fail
    // here as well.
    EXPECT_EQ(run.Pings(), (Lines{promotest::PingBody(panel.featuredGame->id, "impression")}));
  }
  // The second launch of the install holds nothing back.
  PromoRun run(folder.path(), &backend);
  SupabaseCrossPromo& panel = run.CreatePanel();
  run.Settle();
  EXPECT_FALSE(panel.bannerHeldBack);
  // The ping list belongs to the new run, so this single entry is the impression of the second
  // launch's first showing.
  EXPECT_EQ(run.Pings().size(), 1u);
}

TEST(CrossPromoBanner, WithOneGameAReShowingOnlyReleasesAHeldBannerAndEveryLaunchMayBeHeld) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("com.other.a", 1) + "]";
  for (int launch = 0; launch < 2; ++launch) {
    PromoRun run(folder.path(), &backend);
    // This switch holds the first banner of each launch, unlike the new-player rule of the test
    // above, which lets the second launch show its banner at once.
    SupabaseCrossPromo& panel = run.CreatePanel([](SupabaseCrossPromo& p) { p.skipFirstBannerShow = true; });
    run.Settle();
    EXPECT_TRUE(panel.bannerHeldBack) << launch;
    EXPECT_TRUE(run.Pings().empty()) << launch;
    // The first re-showing releases the hold and sends the impression. There is no other game to
    // change to, so the same one stays featured.
    ShowAgain(panel);
    run.Settle();
    EXPECT_FALSE(panel.bannerHeldBack);
    // Another showing of the same game must not count again: after two re-showings the list still
    // has one impression.
    ShowAgain(panel);
    run.Settle();
    EXPECT_EQ(panel.featuredGame->id, "com.other.a");
    EXPECT_EQ(run.Pings(), (Lines{promotest::PingBody("com.other.a", "impression")})) << launch;
  }
}

// Plain pointers to objects that the run's runtime owns, so a Popup must not be used after its
// PromoRun is gone.
struct Popup {
  engine::SceneObject* vertical = nullptr;
  engine::SceneObject* horizontal = nullptr;
  engine::ui::RectTransform* verticalContent = nullptr;
  engine::ui::RectTransform* horizontalContent = nullptr;
};

// A popup with a vertical list and a horizontal strip (viewport 300 wide); entries 150.2 wide.
Popup WirePopup(PromoRun& run, SupabaseCrossPromo& panel, bool withHorizontalTemplate) {
  engine::Runtime& rt = run.rt();
  Popup popup;
  engine::SceneObject& root = rt.CreateObject("Popup");
  panel.popupRoot = &root;
  popup.vertical = &run.Child(root, "Vertical");
  popup.vertical->AddComponent<engine::ui::ScrollRect>();
  popup.verticalContent = &run.Child(*popup.vertical, "Content").AddComponent<engine::ui::RectTransform>();
  popup.horizontal = &run.Child(root, "Horizontal");
  // This size is the viewport that the strip is measured against, so it belongs on the scroll root
  // and not on the content.
  popup.horizontal->AddComponent<engine::ui::RectTransform>().SetSize({300, 250});
  popup.horizontal->AddComponent<engine::ui::ScrollRect>();
  popup.horizontalContent = &run.Child(*popup.horizontal, "Content").AddComponent<engine::ui::RectTransform>();
  panel.popupScrollRootVertical = popup.vertical;
  panel.popupScrollRootHorizontal = popup.horizontal;
  panel.popupScrollContent = popup.verticalContent;
  panel.popupScrollContentHorizontal = popup.horizontalContent;
  // Builds an entry template with its three texts as children. The view's text fields are wired by
  // hand here, and a spawned entry must end up with its own texts in their place.
  auto makeTemplate = [&](const std::string& name) -> game::CrossPromoEntryView& {
    engine::SceneObject& entry = rt.CreateObject(name);
    entry.AddComponent<engine::ui::RectTransform>().SetSize({150.2f, 200});
    entry.AddComponent<engine::ui::Button>();
    auto& view = entry.AddComponent<game::CrossPromoEntryView>();
    view.titleText = &run.Child(entry, "Title").AddComponent<engine::ui::Text>();
    view.descriptionText = &run.Child(entry, "Description").AddComponent<engine::ui::Text>();
    view.buttonLabel = &run.Child(entry, "Label").AddComponent<engine::ui::Text>();
    // A template only serves to be copied, so it is switched off and does not show up as an entry
    // itself.
    entry.SetActive(false);
    return view;
  };
  panel.entryPrefab = &makeTemplate("Row");
  // Leaving this template out makes the popup fall back to the vertical list, even where the
  // horizontal layout is chosen.
  if (withHorizontalTemplate) panel.entryPrefabHorizontal = &makeTemplate("Card");
  return popup;
}

// The panel keeps handles to its entries; the plain pointers taken here are valid only until the
// popup builds its list again.
std::vector<game::CrossPromoEntryView*> Entries(SupabaseCrossPromo& panel) {
  std::vector<game::CrossPromoEntryView*> out;
  for (const auto& entry : panel.spawnedEntries) out.push_back(entry.Get());
  return out;
}

TEST(CrossPromoPopup, ListsEveryGameFeaturedFirstAndAnEntryClickOpensItsStorePage) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  // Only com.other.b has a positive weight, so it is sure to be featured. The expected order is
  // therefore b, a, c: the featured game moves to the front and the others keep their order.
  backend.catalogue = "[" + Game("com.other.a", 0) + "," + Game("com.other.b", 3) + "," +
                      Game("com.other.c", 0, ",\"short_descriptions\":[{\"lang\":\"tr\",\"text\":\"iyi oyun\"}]") + "]";
  PromoRun run(folder.path(), &backend);
  Popup popup;
  SupabaseCrossPromo& panel = run.CreatePanel([&](SupabaseCrossPromo& p) {
    popup = WirePopup(run, p, false);  // horizontal chosen, but without its template
    p.viewButtonTextCase = game::CrossPromoTextCase::AllCaps;
  });
  // The language decides both the button label and which short description is taken, so it is set
  // before the entries are built.
  panel.SetLanguage("tr");
  run.Settle();
  panel.OpenPopup();
  EXPECT_TRUE(panel.popupRoot->activeSelf());
  EXPECT_TRUE(popup.vertical->activeSelf());
  EXPECT_FALSE(popup.horizontal->activeSelf());
  EXPECT_FALSE(popup.vertical->GetComponent<engine::ui::ScrollRect>()->horizontal);
  const auto entries = Entries(panel);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]->boundGame->id, "com.other.b");
  EXPECT_EQ(entries[0]->titleText->text, "Title com.other.b");
  // The escapes are UTF-8 bytes, so the all-caps setting has to work on letters outside ASCII too.
  EXPECT_EQ(entries[0]->buttonLabel->text, "G\xC3\x96R\xC3\x9CNT\xC3\x9CLE");
  EXPECT_FALSE(entries[0]->descriptionText->sceneObject().activeSelf());  // no description
  EXPECT_EQ(entries[2]->descriptionText->text, "iyi oyun");
  EXPECT_TRUE(entries[2]->descriptionText->sceneObject().activeSelf());
  // The copy's title must be its own text object. If it still pointed at the template's, binding
  // each entry would overwrite the same text.
  EXPECT_TRUE(&entries[2]->titleText->sceneObject() != &panel.entryPrefab->titleText->sceneObject());
  EXPECT_EQ(&entries[1]->sceneObject().transform().parent()->sceneObject(), &popup.verticalContent->sceneObject());

  entries[1]->button->Click();
  // The store page opens after the click's ping has been dealt with, so the run has to go on for a
  // while before the address can be checked.
  run.Settle();
  EXPECT_EQ(platform::UrlOpener::StandIn().opened, (Lines{"https://store.example/com.other.a"}));
  EXPECT_EQ(run.Pings().back(), promotest::PingBody("com.other.a", "click"));

  panel.ClosePopup();
  EXPECT_FALSE(panel.popupRoot->activeSelf());
}

TEST(CrossPromoPopup, AStripThatFitsItsViewportIsCentredAndALongerOneScrollsFromItsLeftEdge) {
  // The rule has a small tolerance: a strip 0.4 wider than its viewport still counts as fitting,
  // one 0.6 wider does not. Without it, rounding in the widths could make a full strip scroll by a
  // fraction.
  EXPECT_TRUE(SupabaseCrossPromo::StripFits(300.4f, 300.0f));
  EXPECT_FALSE(SupabaseCrossPromo::StripFits(300.6f, 300.0f));
  for (const int games : {2, 3}) {
    engine::testing::ScratchFolder folder;
    Backend backend;
    backend.catalogue = "[" + Game("a", 1) + "," + Game("b", 1) + (games == 3 ? "," + Game("c", 1) : "") + "]";
    PromoRun run(folder.path(), &backend);
    Popup popup;
    SupabaseCrossPromo& panel = run.CreatePanel([&](SupabaseCrossPromo& p) { popup = WirePopup(run, p, true); });
    run.Settle();
    panel.OpenPopup();
    EXPECT_TRUE(popup.horizontal->activeSelf());
    EXPECT_FALSE(popup.vertical->activeSelf());
    ASSERT_EQ(panel.spawnedEntries.size(), static_cast<std::size_t>(games));
    const bool fits = games == 2;  // 300.4 wide fits 300, 450.6 does not
    // Anchor 0.5 puts the strip in the middle of the viewport and 0 puts it at the left edge. The
    // position is 0 in both cases, so the anchor alone decides where it stands.
    EXPECT_EQ(popup.horizontalContent->anchorMin.x, fits ? 0.5f : 0.0f) << games;
    EXPECT_EQ(popup.horizontalContent->anchoredPosition().x, 0.0f);
    // A strip that fits must not be dragged off its centre, so horizontal scrolling is on only for
    // the longer one.
    EXPECT_EQ(popup.horizontal->GetComponent<engine::ui::ScrollRect>()->horizontal, !fits) << games;
    EXPECT_FALSE(popup.horizontal->GetComponent<engine::ui::ScrollRect>()->vertical);
  }
}

TEST(CrossPromoPopup, OpeningWithAnEmptyListStartsTheCatalogueAndOpensWhenItIsShown) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("a", 1) + "]";
  PromoRun run(folder.path(), &backend);
  Popup popup;
  SupabaseCrossPromo& panel = run.CreatePanel([&](SupabaseCrossPromo& p) {
    popup = WirePopup(run, p, true);
    p.visibilityRemoteConfigVariable = "";  // off at start: nothing loads
  });
  run.Settle(60);
  EXPECT_EQ(run.CatalogueReads(), 0u);
  // The gate opens after start-up has passed, so nothing but the OpenPopup call below can set the
  // catalogue going.
  panel.visibilityRemoteConfigVariable = promotest::kGate;
  panel.OpenPopup();
  // With no games to list, the popup stays closed and the wish to open is only noted.
  EXPECT_FALSE(panel.popupRoot->activeSelf());
  run.Settle();
  EXPECT_EQ(run.CatalogueReads(), 1u);
  EXPECT_TRUE(panel.popupRoot->activeSelf());
  EXPECT_EQ(panel.spawnedEntries.size(), 1u);
  // The note is used up by the opening. Left set, it could open the popup again after a later
  // refresh.
  EXPECT_FALSE(panel.openPopupWhenCatalogueReady);
}

}  // namespace

namespace {

TEST(CrossPromoPopup, ShownUnderTheOverlayParentOnTopAndBackInItsPlaceWhenClosedAlsoFromAnInactivePanel) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("a", 1) + "]";
  PromoRun run(folder.path(), &backend);
  // Needed for the last part of the test, where the panel is inactive and cannot put the popup
  // back itself.
  run.rt().CreateObject("Navigation").AddComponent<game::UINavigationManager>();
  engine::SceneObject& screen = run.rt().CreateObject("Screen");
  screen.AddComponent<engine::ui::RectTransform>().SetSize({800, 600});
  engine::SceneObject& overlayObject = run.Child(screen, "Overlay");
  auto& overlay = overlayObject.AddComponent<engine::ui::RectTransform>();
  // At half scale the overlay has to be twice its parent's size to cover it: 800 / 0.5 = 1600 and
  // 600 / 0.5 = 1200.
  overlayObject.transform().SetLocalScale({0.5f, 0.5f, 1});
  run.Child(overlayObject, "Other");
  engine::SceneObject& dialog = run.rt().CreateObject("Dialog");
  run.Child(dialog, "Before");
  Popup popup;
  SupabaseCrossPromo& panel = run.CreatePanel([&](SupabaseCrossPromo& p) {
    popup = WirePopup(run, p, true);
    p.popupRoot->transform().SetParent(&dialog.transform(), false);
    // The popup stands between two siblings on purpose. Simply appending it on its return would
    // give index 2, so the index 1 checked below proves that the old place was remembered.
    run.Child(dialog, "After");
    p.popupRoot->transform().SetSiblingIndex(1);
    p.popupOverlayParent = &overlay;
  });
  run.Settle();
  panel.OpenPopup();
  engine::Transform& root = panel.popupRoot->transform();
  EXPECT_EQ(root.parent(), &overlayObject.transform());
  EXPECT_EQ(root.GetSiblingIndex(), 1);  // drawn on top of the overlay's other child
  EXPECT_EQ(overlay.size(), (engine::Vec2{1600, 1200}));  // covers its parent at its own scale
  EXPECT_EQ(overlay.anchorMin, (engine::Vec2{0.5f, 0.5f}));

  panel.ClosePopup();
  EXPECT_EQ(root.parent(), &dialog.transform());
  EXPECT_EQ(root.GetSiblingIndex(), 1);

  // Closed by the panel's object going inactive: the navigation manager puts it back a frame later.
  panel.OpenPopup();
  ASSERT_EQ(root.parent(), &overlayObject.transform());
  // The popup is hidden at once but is still under the overlay right after this call; only its
  // return to the dialog waits for the coming frames.
  panel.sceneObject().SetActive(false);
  EXPECT_FALSE(panel.popupRoot->activeSelf());
  EXPECT_EQ(root.parent(), &overlayObject.transform());
  run.rt().Step(promotest::kFrame);
  run.rt().Step(promotest::kFrame);
  EXPECT_EQ(root.parent(), &dialog.transform());
  EXPECT_EQ(root.GetSiblingIndex(), 1);
}

}  // namespace

namespace {

TEST(CrossPromoEntry, ANavigableRowTakesPointerClicksOnlyOnItsViewAreaAndOnlyWithThePrimaryButton) {
  engine::Runtime rt;
  engine::SceneObject& row = rt.CreateObject("Row");
  // The row stays inactive while it is put together, so its components do not start before the
  // label is in place.
  row.SetActive(false);
  auto& rowButton = row.AddComponent<game::UINavigationButton>();
  engine::SceneObject& view = rt.CreateObject("View");
  view.transform().SetParent(&row.transform(), false);
  auto& viewButton = view.AddComponent<engine::ui::Button>();
  engine::SceneObject& label = rt.CreateObject("Label");
  label.transform().SetParent(&view.transform(), false);
  auto& entry = row.AddComponent<game::CrossPromoEntryView>();
  entry.buttonLabel = &label.AddComponent<engine::ui::Text>();
  row.SetActive(true);

  std::vector<std::string> clicked;
  auto game = std::make_shared<CrossPromoGame>();
  game->id = "a";
  game->title = "A";
  // Bind does the wiring checked below: it takes the row's own button, makes that ignore pointer
  // clicks, turns off the inner button and puts a click handler on the view area.
  entry.Bind(game, "", [&](const CrossPromoGamePtr& g) { clicked.push_back(g->id); }, "en");
  EXPECT_EQ(entry.button.Get(), &rowButton);
  EXPECT_TRUE(rowButton.ignorePointerClick);
  EXPECT_FALSE(viewButton.interactable);
  auto* handler = view.GetComponent<game::CrossPromoPointerClickHandler>();
  ASSERT_TRUE(handler);

  engine::ui::PointerEventData secondary;
  secondary.button = engine::ui::PointerButton::Right;
  // Neither path may react to the right button: the handler refuses it, and the row takes no
  // pointer click at all.
  handler->OnPointerClick(&secondary);
  rowButton.OnPointerClick(&secondary);  // the row itself ignores pointer clicks
  EXPECT_TRUE(clicked.empty());
  // Event data left at its defaults stands for the primary button.
  engine::ui::PointerEventData primary;
  handler->OnPointerClick(&primary);
  EXPECT_EQ(clicked, (Lines{"a"}));
  // Submit does not go through the pointer rule, so a row that ignores pointer clicks can still be
  // chosen with a controller. Each route adds exactly one click.
  rowButton.OnSubmit();  // a controller submits on the row
  EXPECT_EQ(clicked, (Lines{"a", "a"}));
}

}  // namespace
