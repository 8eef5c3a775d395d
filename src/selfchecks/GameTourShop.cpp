// The tour's steps for the city's shop and its store offers: the hero talks to the shopkeeper and
// buys an item, the running next purchase's bonus is spent through the shop's offer, the hero
// plays the floor below to its end (a level higher), and back in the city the shop
// presents the starter pack, whose dialog leads to the gem store with the pack picked out, where
// it is bought.
#include <cstdint>
#include <optional>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/CustomItem.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "player/PlayerControls.h"
#include "session/GameManager.h"
#include "selfchecks/GameTourSteps.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/GamePrefKey.h"
#include "ui/screens/inventory/UIShopList.h"

namespace game::tour {

namespace {

// Scene paths, joined with "/" and a child's name wherever a control is looked up or pressed.
// kStore repeats the path GameTourServices.cpp keeps in its own unnamed namespace, so a renamed
// gem store page has to be changed in both.
const std::string kShop = "CharacterSheet/ShopTabContent";
const std::string kStarterDialog = kShop + "/StarterPackDialog";
const std::string kStarterButton = kShop + "/StarterPackButton";
const std::string kBonusDialog = kShop + "/NextPurchaseBonusDialog";
const std::string kBonusButton = kShop + "/NextPurchaseButton";
const std::string kStore = "CharacterSheet/InAppTabContent";

// Null while no CharacterManager is set or it has no hero; the steps below check for it before
// they reach the equipment.
PlayerCharacter* ShopHero() {
  return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
}

// 0 stands for a missing hero or missing stats, so FloorBelowToItsEnd's test for level 3 fails on
// it as well.
std::int32_t HeroLevel() {
  PlayerCharacter* hero = ShopHero();
  return hero && hero->Stats() ? hero->Stats()->CurrentLevel() : 0;
}

bool InCity() {
  return LevelManager::IsInstanceSet() && LevelManager::Instance().currentLocation == CustomLocation::CITY;
}

// Null until the page is found with its UIShopList; ShopFromTheShopkeeper takes the first non-null
// result as the sign that the shop is open.
UIShopList* ShownShop(TourDriver& d) {
  engine::SceneObject* page = d.Find(kShop);
  return page ? page->GetComponent<UIShopList>() : nullptr;
}

// The driver's errands in the city lead the hero to the shopkeeper, whose talk opens the shop;
// the list and its first presentation (after a moment of real time) settle.
TourOutcome ShopFromTheShopkeeper(TourDriver& d, const std::string& what) {
  // Tested before any playing, so that a hero in the wrong place gets its own message and not that
  // of a shop which never opened.
  if (!InCity()) return what + ": the hero is not in the city";
  if (!PlayUntil(d, [&d] { return ShownShop(d) != nullptr; })) return d.RanOut(what);
  if (!GameManager::IsGamePaused()) return what + " is open but the game plays on";
  // The counter lives in the lambda and turns it true on the sixth call (n = 6). This is a plain
  // wait, so the result is dropped.
  d.Until([n = 0]() mutable { return ++n > 5; });
  return std::nullopt;
}

// The cheapest row the hero's gold pays for (gold prices), none when there is none.
UIItemShopSlot* CheapestRow(const UIShopList& list, std::int64_t money) {
  // Null means both "nothing chosen yet" in the loop and "no row is affordable" to the caller.
  UIItemShopSlot* chosen = nullptr;
  // Rows without an item are passed over, and the strict comparison keeps the first of equal
  // prices. With 100 gold and prices 120, 80, 50, 50, the 120 is skipped, 80 is taken, the first
  // 50 replaces it and the second 50 does not.
  for (UIItemShopSlot* row : list.Rows())
    if (row->item && row->item->price <= money && (!chosen || row->item->price < chosen->item->price)) chosen = row;
  return chosen;
}

}  // namespace

// Returns the first part that has no readable text as the failure; otherwise `read` holds the
// texts in the order of `parts`, each in quotes and parted by a space, ready for the log. After a
// failure it holds just the parts before the failing one.
TourOutcome DialogReadsItsTexts(TourDriver& d, const std::string& dialog, std::initializer_list<const char*> parts,
                                std::string& read) {
  // Callers reuse one string for several dialogs, as GemStoreNextPurchaseBonus does for the offer
  // and then the card, so the earlier texts have to go first.
  read.clear();
  for (const char* part : parts) {
    const std::string text = d.ShownText(dialog + "/" + part);
    if (text.empty() || text == "(no text)") return dialog + "'s " + part + " reads \"" + text + "\"";
    read += (read.empty() ? "\"" : " \"") + text + "\"";
  }
  return std::nullopt;
}

// Shared by the purchase of the 1200 gems pack and that of the starter pack; `what` names the
// purchase in the messages. It leaves the dialog as it stands and checks no balance, which is the
// caller's part.
TourOutcome GemStoreSuccessView(TourDriver& d, const std::string& what) {
  const std::string connection = kStore + "/GemStoreAdConnectionDialog";
  const std::string reward = connection + "/SuccessText/RewardSuccessText";
  if (!d.Until([&d, &reward] { return d.Shown(reward); })) return d.RanOut("the success view of " + what);
  // Looked at once, right after the reward text shows: the texts of the connecting and failed
  // states must be hidden by then. `other + 1` skips the slash, so "/DotsText" is reported as
  // "DotsText".
  for (const char* other : {"/ConnectionText", "/DotsText", "/FailureText", "/CancelButton"})
    if (d.Shown(connection + other)) return "the success view of " + what + " shows its " + (other + 1) + " too";
  const std::string text = d.ShownText(reward);
  // Translation keys contain "__", so finding it means a key is shown in place of its text; a
  // brace points to a placeholder that was not filled in.
  if (text.empty() || text == "(no text)" || text.find("__") != std::string::npos || text.find('{') != std::string::npos)
    return "the success view of " + what + " reads \"" + text + "\"";
  CustomUtils::LogImportantProgramPhase("Tour: the success view of " + what + " reads \"" + text + "\"");
  return std::nullopt;
}

// Leaves the shop open when it succeeds, because ShopNextPurchaseBonus goes on from there without
// a new talk to the shopkeeper.
TourOutcome ShopInTheCity(TourDriver& d) {
  if (TourOutcome failed = ShopFromTheShopkeeper(d, "the shop from its keeper")) return failed;
  UIShopList* list = ShownShop(d);
  PlayerCharacter* hero = ShopHero();
  PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  if (!list || !gear) return std::string("the shop has no hero to sell to");
  if (list->Rows().empty()) return std::string("the shop lists no item");
  // Below level 3 no starter pack is presented; the bonus the gem store offered runs, and online its
  // button shows (its first presentation was the store's).
  if (d.Shown(kStarterDialog) || d.Shown(kStarterButton))
    return "the shop offers the starter pack at hero level " + std::to_string(HeroLevel());
  if (d.Shown(kBonusDialog)) return std::string("the shop presents the bonus the gem store presented");
  // Checks both directions: the button has to show online and stay away offline. On a mismatch its
  // own state tells which case it is, so a shown button means offline and a hidden one online.
  if (d.Shown(kBonusButton) != CustomUtils::IsOnline())
    return std::string(d.Shown(kBonusButton) ? "offline" : "online") + " the shop " +
           (d.Shown(kBonusButton) ? "shows" : "does not show") + " the next purchase's button";
  UIItemShopSlot* row = CheapestRow(*list, gear->money);
  if (!row) return "the hero's " + std::to_string(gear->money) + " gold pays for no item of the shop";
  // Taken from the row before the purchase, since the messages after it still name the item
  // whatever the row holds by then.
  const auto item = row->item;
  // The gold before the purchase, for the wait and the log: 500 before and 380 after are logged as
  // 120 gold.
  const std::int64_t money = gear->money;
  // The row, then Buy, then the discount dialog's Buy at the full price.
  if (!d.Press(row->sceneObject())) return std::string("the shop's row cannot be pressed");
  if (!d.Press(kShop + "/BuyButton")) return std::string("the shop shows no Buy");
  const std::string dialogBuy = kShop + "/BuyDiscountDialog/BuyButton";
  if (!d.Until([&d, &dialogBuy] { return d.Shown(dialogBuy); })) return d.RanOut("the shop's price dialog");
  d.Press(dialogBuy);
  // Waits for both the lower gold and the closed dialog, so the next step finds the shop
  // uncovered. Any drop in gold is accepted here; the amount goes to the log.
  if (!d.Until([&d, gear, money] { return gear->money < money && !d.Shown(kShop + "/BuyDiscountDialog"); }))
    return d.RanOut("the gold paid for " + item->ItemName());
  // The default of -1 marks a value that was never stored, which keeps it apart from a remembered
  // floor.
  const std::int32_t floor = GamePrefs::LoadInt(GamePrefKey::STARTER_PACK_LAST_FLOOR_ITEM_BOUGHT_ON, -1);
  if (floor == -1) return std::string("the shop's purchase was not remembered with its floor");
  CustomUtils::LogImportantProgramPhase("Tour: bought " + item->ItemName() + " in the city's shop for " +
                                        std::to_string(money - gear->money) + " gold, at hero level " +
                                        std::to_string(HeroLevel()) + " before floor " + std::to_string(floor));
  return std::nullopt;
}

// Needs the shop open from ShopInTheCity. Both ways through end with the sheet closed: offline
// right here, online at the end of GemPackWithTheBonusBought.
TourOutcome ShopNextPurchaseBonus(TourDriver& d) {
  if (!CustomUtils::IsOnline()) {
    CustomUtils::LogImportantProgramPhase("Tour: offline, the shop offers no next purchase's bonus");
    return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the shop");
  }
  // Compared with the same translation given an empty argument: if the two are equal, the button
  // shows its fixed words without the part that should be filled in.
  const std::string label = d.ShownText(kBonusButton + "/Text");
  if (label == TomeLocalization::GetTranslationText("main__tabs__shop__button__next_purchase_bonus", {""}))
    return "the next purchase's button reads \"" + label + "\"";
  d.Press(kBonusButton);
  if (!d.Until([&d] { return d.Shown(kBonusDialog + "/GemStoreButton"); })) return d.RanOut("the next purchase's dialog");
  std::string read;
  if (TourOutcome empty = DialogReadsItsTexts(d, kBonusDialog, {"Description", "GemStoreButton/Text"}, read))
    return empty;
  CustomUtils::LogImportantProgramPhase("Tour: the shop's next purchase's dialog reads " + read);
  d.Press(kBonusDialog + "/GemStoreButton");
  // The bonus card serves as the sign that the gem store is open, and it is also the first thing
  // GemPackWithTheBonusBought asks for.
  if (!d.Until([&d] { return d.Shown(kStore + "/Products/NextPurchaseBonus"); }))
    return d.RanOut("the gem store from the next purchase's dialog");
  if (d.Shown(kBonusDialog)) return std::string("the next purchase's dialog stayed open over the gem store");
  CustomUtils::LogImportantProgramPhase("Tour: the shop's next purchase's button reads \"" + label +
                                        "\", its dialog led to the gem store");
  return GemPackWithTheBonusBought(d);
}

TourOutcome FloorBelowToItsEnd(TourDriver& d) {
  const std::int32_t before = HeroLevel();
  // A TourOutcome tests true when it holds a failure, so the first step that fails ends the chain
  // and its text is passed on unchanged. The order matters: the floor is played, its closing
  // dialog handled, then the city reached.
  if (TourOutcome failed = FloorBelowTheCity(d)) return failed;
  if (TourOutcome failed = LevelCompleteDialog(d)) return failed;
  if (TourOutcome failed = CityAfterTheLevel(d)) return failed;
  // Level 3 is what the starter pack's offer needs, so falling short is reported here and not
  // later as an offer that does not appear in the shop.
  if (HeroLevel() < 3) return "the hero is level " + std::to_string(HeroLevel()) + " after the floor below the city";
  CustomUtils::LogImportantProgramPhase("Tour: the floor below the city played to its end, the hero went from level " +
                                        std::to_string(before) + " to " + std::to_string(HeroLevel()));
  return std::nullopt;
}

TourOutcome ShopStarterPackOffer(TourDriver& d) {
  if (TourOutcome failed = ShopFromTheShopkeeper(d, "the shop at hero level 3")) return failed;
  // Offline the step ends with the shop still open; GemStoreWithTheStarterPack then closes it.
  if (!CustomUtils::IsOnline()) {
    if (d.Shown(kStarterDialog) || d.Shown(kStarterButton)) return std::string("offline the shop offers the starter pack");
    CustomUtils::LogImportantProgramPhase("Tour: offline, the shop offers no starter pack");
    return std::nullopt;
  }
  // Presented once, by itself, when the shop opens.
  if (!d.Until([&d] { return d.Shown(kStarterDialog); })) return d.RanOut("the starter pack's dialog");
  if (!d.Shown(kStarterButton)) return std::string("the starter pack's dialog shows without its button");
  // Its close keeps the button, which counts the offer's time down and opens the dialog again.
  d.Press(kStarterDialog + "/CloseButton");
  if (!d.Until([&d] { return !d.Shown(kStarterDialog); })) return d.RanOut("the starter pack dialog's close");
  const std::string label = d.ShownText(kStarterButton + "/Text");
  const std::string unlabelled = TomeLocalization::GetTranslationText("main__tabs__shop__button__starter_pack", {""});
  if (!d.Shown(kStarterButton) || label == unlabelled || label == "(no text)")
    return "the starter pack's button after its dialog's close reads \"" + label + "\"";
  // The bonus was spent in ShopNextPurchaseBonus, so its button has to be gone when the starter
  // pack's shows.
  if (d.Shown(kShop + "/NextPurchaseButton")) return std::string("the next purchase's button shows beside the starter pack's");
  // Opens the dialog a second time and leaves it open, since GemStoreWithTheStarterPack begins by
  // pressing the button inside it.
  d.Press(kStarterButton);
  if (!d.Until([&d] { return d.Shown(kStarterDialog + "/GemStoreButton"); })) return d.RanOut("the starter pack's dialog again");
  std::string read;
  if (TourOutcome empty = DialogReadsItsTexts(d, kStarterDialog, {"Description", "GemStoreButton/Text"}, read))
    return empty;
  CustomUtils::LogImportantProgramPhase("Tour: the shop's starter pack dialog reads " + read);
  CustomUtils::LogImportantProgramPhase("Tour: the shop offers the starter pack, its button reads \"" + label + "\"");
  return std::nullopt;
}

TourOutcome GemStoreWithTheStarterPack(TourDriver& d) {
  if (!CustomUtils::IsOnline()) return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the shop");
  d.Press(kStarterDialog + "/GemStoreButton");
  const std::string card = kStore + "/Products/StarterPack";
  // The panel is looked up anew on each call, because it may not be there until the gem store has
  // opened.
  const auto picked = [&d, &card] {
    const UIInaAppPurchasePanel* panel = engine::Runtime::Current().FindFirst<UIInaAppPurchasePanel>();
    // Picked out means the same object, not an equal one: the cast turns the starter pack into a
    // CustomProduct pointer so that it can be compared with the last selected product.
    return d.Shown(card) && panel && panel->starterPackProduct &&
           panel->lastSelectedProduct.Get() == static_cast<CustomProduct*>(panel->starterPackProduct.Get());
  };
  if (!d.Until(picked)) return d.RanOut("the gem store with the starter pack picked out");
  // The preselection has to be cleared once the pack is picked out. A key that is not stored reads
  // as false and passes.
  if (GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_PRESELECT, false))
    return std::string("the gem store left the starter pack's preselection standing");
  CustomUtils::LogImportantProgramPhase("Tour: the starter pack's dialog opened the gem store with the pack picked out");
  return std::nullopt;
}

TourOutcome StarterPackBought(TourDriver& d) {
  // Nothing to close here: offline the previous step has already closed the sheet.
  if (!CustomUtils::IsOnline()) return std::nullopt;
  PlayerCharacter* hero = ShopHero();
  PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  if (!gear) return std::string("the gem store has no hero to pay");
  // Read before Buy is pressed, since the checks below compare exact sums with these values.
  const std::int64_t gold = gear->money, gems = InAppPurchaseManager::GetCurrentGemCount();
  // Bag and loot are counted together, so the scroll is found whichever of the two lists it lands
  // in.
  const std::size_t items = gear->inventoryItems.size() + gear->lootedItems.size();
  // No card is pressed first; the purchase relies on the selection GemStoreWithTheStarterPack has
  // confirmed.
  if (!d.Press(kStore + "/BuyButton")) return std::string("the gem store shows no Buy for the starter pack");
  if (TourOutcome failed = GemStoreSuccessView(d, "the starter pack")) return failed;
  // The flag, the gold and the gems must all be right in the same call. The sums are exact, so
  // with 40 gems before, the count must be 40 plus STARTER_PACK_GEM_COUNT, and any other change of
  // gold or gems in between would keep this false.
  const auto paid = [gear, gold, gems] {
    return GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT, false) &&
           gear->money == gold + RPGConst::STARTER_PACK_GOLD_COUNT &&
           InAppPurchaseManager::GetCurrentGemCount() == gems + RPGConst::STARTER_PACK_GEM_COUNT;
  };
  if (!d.Until(paid)) return d.RanOut("the starter pack's gold and gems");
  // Exactly one more item is expected: 12 before call for 13 now.
  if (gear->inventoryItems.size() + gear->lootedItems.size() != items + 1)
    return std::string("the starter pack brought no unique scroll");
  // Bought, its card goes from the store.
  if (!d.Until([&d] { return !d.Shown(kStore + "/Products/StarterPack"); })) return d.RanOut("the bought pack's card gone");
  CustomUtils::LogImportantProgramPhase("Tour: the starter pack bought: " + std::to_string(RPGConst::STARTER_PACK_GOLD_COUNT) +
                                        " gold, " + std::to_string(RPGConst::STARTER_PACK_GEM_COUNT) +
                                        " gems and a unique scroll");
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the gem store");
}

}  // namespace game::tour
