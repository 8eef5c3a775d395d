// The store-client half of the manager: start-up of the purchasing service, purchases, their
// grants and the offline ownership cache of "No Ads".
#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/services/Crypto.h"
#include "engine/services/DateTime.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/CustomEvent.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "online/monetization/CustomDailyGemsProduct.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "ui/framework/UITab.h"

namespace game {

namespace {

// Looked up on each use and not kept, so the code below always talks to the store client that is
// current at that moment.
platform::IStoreClient& Store() { return platform::StoreClient::Get(); }

// Null without a character manager and whenever the manager has no hero, as in the main menu, so
// callers check it before use.
PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// parameter matters: std::isspace is undefined for negative values, which plain char can give for
// non-ASCII bytes.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void PlaySound(const char* name) {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(name);
}

// The gem-store tab is on screen: the character tabs, the tab and its content exist and are active.
bool GemStoreTabShown(GuiManager& gui) {
  // Every link is tested before the next is followed, because the tabs, the tab and its content
  // can each be absent or inactive on their own.
  UISwitchMenu* tabs = gui.characterTabs.Get();
  if (!tabs || !tabs->sceneObject().activeInHierarchy()) return false;
  UITab* tab = tabs->inAppTab.Get();
  engine::SceneObject* content = tabs->inAppTabContent.Get();
  return tab && content && tab->sceneObject().activeInHierarchy() && content->activeInHierarchy();
}

// One purchasable amount of gems. ProductBought accepts either name or id and grants gems as
// written here, before any bonus; low also counts the purchase in TOTAL_LOW_PACKAGE_BUYS.
struct GemPackage {
  const char* name;
  const char* id;
  std::int64_t gems;
  bool low;
};
constexpr std::array<GemPackage, 6> kGemPackages{{
    {"300 Gems", "com.quillfarrow.gems300", 300, true},
    {"500 Gems", "com.quillfarrow.gems500", 500, true},
    {"1200 Gems", "com.quillfarrow.gems1200", 1200, false},
    {"2600 Gems", "com.quillfarrow.gems2600", 2600, false},
    {"5000 Gems", "com.quillfarrow.gems5000", 5000, false},
    {"7500 Gems", "com.quillfarrow.gems7500", 7500, false},
}};

// Ties the name of a product that is not a gem package to its store id. What such a product grants
// is written in its own branch of ProductBought, so a new row here grants nothing by itself.
struct NamedProduct {
  const char* name;
  std::string_view id;
};
constexpr std::array<NamedProduct, 3> kOtherProducts{{
    {InAppPurchaseManager::kNoAdsProduct, CustomConstants::INAPP_NO_ADS},
    {InAppPurchaseManager::kDailyGemsProduct, CustomConstants::INAPP_DAILY_GEMS},
    {InAppPurchaseManager::kStarterPackProduct, CustomConstants::INAPP_STARTER_PACK},
}};

// The store as the game screens see it.
class ManagerScreenStore : public ScreenStore {
 public:
  bool IsOwnedNoAds() const override {
    // The manager is preferred because it can ask the store and refreshes the cached preference on
    // the way. Without a manager the last cached answer stands, and false when there is none.
    if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) return store->IsNoAdsOwned();
    return GamePrefs::LoadBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, false);
  }
  bool CanWatchAdForGems() override {
    CustomWatchAdProduct* slot = WatchAdSlot();
    return slot && slot->InitAndCheckCanBuy();
  }
  int WatchAdForGemsLimit() const override {
    const CustomWatchAdProduct* slot = WatchAdSlot();
    return slot ? slot->maxWatchLimit : 0;
  }

 private:
  // Walks from the screen manager to the gem-store panel to its slot and gives null as soon as one
  // is absent. The callers turn null into "cannot watch" and a limit of 0.
  static CustomWatchAdProduct* WatchAdSlot() {
    GuiManager* gui = GuiManager::InstanceIfSet();
    UIInaAppPurchasePanel* panel = gui ? gui->inappPurchasePanel.Get() : nullptr;
    return panel ? panel->watchAdProduct.Get() : nullptr;
  }
};

}  // namespace

// The adapter keeps no state and looks up the manager and the panel on every call, so it can be
// installed before either of them exists.
void InAppPurchaseManager::InstallAsScreenStore() { ScreenSeams::Get().store = std::make_unique<ManagerScreenStore>(); }

// The arguments are not interchangeable: the second must be the product's name, the first may be
// its name or store id. With "300 Gems" second, both "300 Gems" and that package's store id match;
// with the two swapped, the id no longer leads to the package.
bool InAppPurchaseManager::NamesProduct(const std::string& nameOrId, const std::string& productName) {
  if (nameOrId == productName) return true;
  // A name found in a table is decided there and then, so the store's own configuration is
  // consulted just for names that neither table knows.
  for (const GemPackage& package : kGemPackages)
    if (productName == package.name) return nameOrId == package.id;
  for (const NamedProduct& product : kOtherProducts)
    if (productName == product.name) return nameOrId == product.id;
  for (const platform::StoreProductDefinition& product : Store().ConfiguredProducts())
    if (product.name == productName) return nameOrId == product.storeId;
  return false;
}

// ---- Enabling and start-up ----

void InAppPurchaseManager::OnEnable() {
  // A stored preference wins over the build's default, even when it says false. This step can
  // switch logging on but does not switch it off, so a debugEnabled set earlier stays set.
  if (GamePrefs::HasKey(GamePrefKey::DEBUG_LOGGING) ? GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, false)
                                                    : CustomConstants::DEFAULT_LOGGING)
    debugEnabled = true;
  platform::IStoreClient& store = Store();
  // Each handler captures this and is registered with this as its owner. OnDisable removes them by
  // that owner, so a handler added here needs its RemoveOwner there, or the store would go on
  // calling a disabled manager.
  store.Initialized.Add([this] { InitializeSucceededHandler(); }, this);
  store.InitializeFailed.Add([this](const std::string& reason) { InitializeFailedHandler(reason); }, this);
  store.PurchaseCompleted.Add([this](const platform::StoreTransaction& t) { PurchaseCompletedHandler(t); }, this);
  store.PurchaseFailed.Add(
      [this](const platform::StoreProductDefinition* product, const std::string& reason) {
        PurchaseFailedHandler(product, reason);
      },
      this);
  store.PurchaseDeferred.Add([this](const platform::StoreProductDefinition* product) { PurchaseDeferredHandler(product); },
                             this);
  store.RestoreCompleted.Add([this] { RestoreCompletedHandler(); }, this);
  store.RestoreFailed.Add([this](const std::string& reason) { RestoreFailedHandler(reason); }, this);
}

void InAppPurchaseManager::OnDisable() {
  CancelInvoke("CompleteStartupPurchaseWork");
  // Once the handlers below are removed, no answer from the store can close the ticket any more,
  // so it is completed here and not left open.
  CompleteStartupPurchaseWork();
  platform::IStoreClient& store = Store();
  store.Initialized.RemoveOwner(this);
  store.InitializeFailed.RemoveOwner(this);
  store.PurchaseCompleted.RemoveOwner(this);
  store.PurchaseFailed.RemoveOwner(this);
  store.PurchaseDeferred.RemoveOwner(this);
  store.RestoreCompleted.RemoveOwner(this);
  store.RestoreFailed.RemoveOwner(this);
}

void InAppPurchaseManager::InitializePurchasing() {
  if (!CustomConstants::ENABLE_INAPPS) {
    CustomUtils::LogImportantProgramPhase("Skipped Initialize purchasing, inapps not enabled.");
    return;
  }
  // Being offline is no error here: nothing is registered or started, and a later call can try
  // again.
  if (Store().IsInitialized() || !CustomUtils::IsOnline()) return;
  // One ticket at a time: a second call while the store is still starting keeps the first ticket
  // and its running timer. The ticket is taken before Initialize so that it already exists if the
  // store answers from inside that call.
  if (!startupPurchaseTicket && StartupWorkCoordinator::CanRegisterStartupWork()) {
    startupPurchaseTicket = StartupWorkCoordinator::Register("purchase-initialization");
    // The timer limits how long the ticket can stay open. If neither success nor failure is
    // reported within 20 seconds the ticket is completed anyway, while the store may still finish
    // initialising later and reach InitializeSucceededHandler.
    if (startupPurchaseTicket)
      Invoke("CompleteStartupPurchaseWork", STARTUP_PURCHASE_WAIT_TIMEOUT_SECONDS,
             [this] { CompleteStartupPurchaseWork(); });
  }
  CustomUtils::LogImportantProgramPhase("Initialize purchasing");
  try {
    Store().Initialize();
  } catch (const std::exception& e) {
    CustomUtils::LogImportantProgramPhase(std::string("Exception in InitializePurchasing: ") + e.what());
    engine::Log::Warning(e.what());
    // After an exception neither handler may ever be called, so the ticket is closed at once
    // without waiting for the timer.
    CompleteStartupPurchaseWork();
  }
}

void InAppPurchaseManager::CompleteStartupPurchaseWork() {
  // Success, failure, the timer, an exception and OnDisable all end here, in any order. The first
  // one completes the ticket and the rest find it gone and do nothing.
  if (!startupPurchaseTicket) return;
  CancelInvoke("CompleteStartupPurchaseWork");
  startupPurchaseTicket->Complete();
  startupPurchaseTicket.reset();
}

void InAppPurchaseManager::InitializeSucceededHandler() {
  CompleteStartupPurchaseWork();
  storeInitialized = true;
  CustomUtils::LogImportantProgramPhase("Initialize purchasing: true");
  // IsNoAdsOwned asks the store, which also brings ownedProducts up to date. The preference then
  // holds this answer for later runs that start offline.
  GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, IsNoAdsOwned());
  refreshProducts = true;
  // Once a run, right after the store starts: what the account owns comes back quietly (a new
  // device, a reinstall); the grants skip transactions already processed. iOS asks the player for
  // the restore instead (the gem store's restore control), so there it waits for them.
  if (!restoredAtStartUp_ && !CustomPlatformUtils::IsIOS()) {
    // Both flags are set before the call because the store may report the result from inside it.
    // The completed handler must then already see a quiet restore, and a repeated initialisation
    // must not start a second one.
    restoredAtStartUp_ = true;
    quietRestore_ = true;
    Store().RestorePurchases();
  }
}

void InAppPurchaseManager::InitializeFailedHandler(const std::string& reason) {
  CompleteStartupPurchaseWork();
  DebugLog("Initialize purchasing failed: " + reason);
  CustomUtils::LogImportantProgramPhase("Initialize purchasing: failed");
}

// ---- Ownership and the catalogue ----

bool InAppPurchaseManager::IsOwnedProduct(const std::string& productName, const std::string& cacheKey,
                                          bool detailed) {
  platform::IStoreClient& store = Store();
  // The store's answer, when it gives one, replaces what the manager last heard.
  if (store.IsInitialized()) {
    storeInitialized = true;
    if (store.IsOwned(productName))
      ownedProducts.insert(productName);
    else
      ownedProducts.erase(productName);
  }
  // Two paths: with the store initialised the set in memory decides, otherwise the cached
  // preference. For example, a cached true still counts offline, but once the store answers
  // without the product the result is false and the cache becomes false too.
  bool owned;
  if (storeInitialized) {
    owned = ownedProducts.contains(productName);
    // A negative answer is written as well, so a product that is no longer owned stops counting
    // offline. A blank key skips the cache.
    if (!Blank(cacheKey)) GamePrefs::SaveBool(cacheKey, owned);
  } else {
    owned = !Blank(cacheKey) && GamePrefs::HasKey(cacheKey) && GamePrefs::LoadBool(cacheKey, false);
  }
  if (detailed)
    DebugLog("IsOwnedProduct: " + productName + " owned: " + (owned ? "true" : "false") +
             " online: " + (CustomUtils::IsOnline() ? "true" : "false") +
             " initialized: " + (storeInitialized ? "true" : "false") +
             (storeInitialized ? std::string(" in catalogue: ") + (GetProduct(productName) ? "true" : "false") : ""));
  return owned;
}

const platform::StoreProductDefinition* InAppPurchaseManager::GetProduct(const std::string& productName) const {
  // A blank name gives null without asking the store, so callers can pass a name that was never
  // filled in and need just the one null check.
  if (Blank(productName)) return nullptr;
  return Store().FindProduct(productName);
}

const platform::StoreProductDefinition* InAppPurchaseManager::GetProductMetadata(const std::string& productName) const {
  return GetProduct(productName);
}

std::string InAppPurchaseManager::GetAllProducts() const {
  std::string text;
  for (const platform::StoreProductDefinition& product : Store().ConfiguredProducts())
    if (GetProduct(product.name)) text += "Product name: " + product.name + "\n";
  return text;
}

std::string InAppPurchaseManager::GetAllProductsMetadata() const {
  const platform::IStoreClient& store = Store();
  // An empty catalogue gets its own text with the initialised state, which tells a store that has
  // not started from one that started without products.
  if (store.ConfiguredProducts().empty())
    return std::string("No products loaded, initialized: ") + (store.IsInitialized() ? "True" : "False");
  std::string text;
  for (const platform::StoreProductDefinition& configured : store.ConfiguredProducts()) {
    const platform::StoreProductDefinition* data = GetProductMetadata(configured.name);
    // Configured products that the store does not find are left out of the text, since they have
    // no localized data to show.
    if (!data) continue;
    DebugLog(data->localizedTitle + " " + data->localizedDescription + " " + data->localizedPriceString);
    text += "Product name: " + configured.name + "\nLocalized title: " + data->localizedTitle +
            "\nLocalized description: " + data->localizedDescription +
            "\nLocalized price string: " + data->localizedPriceString +
            "\nOwned: " + (store.IsOwned(configured.name) ? "True" : "False") + "\n\n";
  }
  return text;
}

// ---- Buying ----

void InAppPurchaseManager::Purchase(const std::string& productName) {
  if (NamesProduct(productName, kStarterPackProduct)) {
    // The old entries go first, so a purchase made without a hero does not keep the player id and
    // name of an earlier attempt. With a hero, the two keys record who ordered the pack, as the
    // completion can come when no hero is loaded.
    GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID);
    GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME);
    if (PlayerCharacter* hero = Hero()) {
      GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID, hero->playerId);
      GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, hero->name);
    }
  }
  // Set before the store is called, because the answer may come from inside Purchase. The handlers
  // compare against this text to tell a purchase the player started from one the store delivers by
  // itself, such as a restored one.
  userRequestedProductName = productName;
  CustomAnalyticsSender::RecordAction("purchase_started");
  Store().Purchase(productName);
  boosterRefreshCacheRequired = true;
}

void InAppPurchaseManager::RestorePurchasesOnIOS() {
  // Clears the quiet flag in case the start-up restore is still running, so that the player who
  // asked for this one gets its message.
  quietRestore_ = false;
  Store().RestorePurchases();
}

namespace {

// One stored line: the id's bytes in hexadecimal, so that any id survives the text preference.
std::optional<std::string> FromHexLine(const std::string& line) {
  // Two digits make one byte, so an empty line or an odd length cannot be an id.
  if (line.empty() || line.size() % 2 != 0) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string id;
  id.reserve(line.size() / 2);
  for (std::size_t i = 0; i < line.size(); i += 2) {
    const int high = nibble(line[i]), low = nibble(line[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit is the high half: "41" gives 4 * 16 + 1 = 65, the letter A, so the line
    // "4142" reads as "AB". One bad digit rejects the whole line, not just its byte.
    id.push_back(static_cast<char>(high * 16 + low));
  }
  return id;
}

}  // namespace

std::vector<std::string> InAppPurchaseManager::ParseProcessedTransactionIds(const std::string& stored) {
  std::vector<std::string> ids;
  std::istringstream lines(stored);
  std::string line;
  while (std::getline(lines, line)) {
    // Accepts text whose lines end in a carriage return and a newline; the leftover return would
    // otherwise make the length odd and lose the id.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<std::string> id = FromHexLine(line);
    if (!id || id->size() > MAX_TRANSACTION_ID_LENGTH) continue;
    std::erase(ids, *id);  // a repeat counts at its latest place
    ids.push_back(*id);
  }
  // The oldest ids stand first, so the surplus is cut from the front: of 300 ids the first 44 go
  // and the newest 256 stay.
  if (ids.size() > MAX_PROCESSED_TRANSACTION_IDS)
    ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(MAX_PROCESSED_TRANSACTION_IDS));
  return ids;
}

std::vector<std::string> InAppPurchaseManager::LoadProcessedTransactionIds() {
  return ParseProcessedTransactionIds(GamePrefs::LoadString(GamePrefKey::PROCESSED_PURCHASE_TRANSACTION_IDS, ""));
}

bool InAppPurchaseManager::MarkTransactionProcessed(const std::string& transactionId) {
  std::vector<std::string> ids = LoadProcessedTransactionIds();
  // A known id leaves both the list and the preference untouched, so a repeat does not move it to
  // the newest place.
  if (std::find(ids.begin(), ids.end(), transactionId) != ids.end()) return false;
  ids.push_back(transactionId);
  // Loading already limits the list to the maximum, so after one push it is at most one too long
  // and removing a single entry is enough.
  if (ids.size() > MAX_PROCESSED_TRANSACTION_IDS) ids.erase(ids.begin());
  std::string stored;
  for (const std::string& id : ids) stored += engine::ToHex(id.data(), id.size()) + "\n";
  GamePrefs::SaveString(GamePrefKey::PROCESSED_PURCHASE_TRANSACTION_IDS, stored);
  return true;
}

void InAppPurchaseManager::PurchaseCompletedHandler(const platform::StoreTransaction& transaction) {
  const std::string& id = transaction.transactionId;
  const std::string& name = transaction.productName;
  // A forged receipt, an id the store never gives out or a transaction granted before is not
  // granted (again); the player's spinner still stops.
  std::string refusal;
  // The order of the tests matters. MarkTransactionProcessed stores the id as it checks it, so it
  // runs last; a transaction refused for its receipt or a malformed id leaves no trace in the
  // list, and the same id can still be granted when it arrives valid.
  if (!Store().ValidateReceipt(transaction))
    refusal = "its receipt is not valid";
  else if (id.empty() || id.size() > MAX_TRANSACTION_ID_LENGTH)
    refusal = "its transaction id is malformed";
  else if (!MarkTransactionProcessed(id))
    refusal = "the transaction was granted before";
  if (!refusal.empty()) {
    engine::Log::Warning("Purchase of product " + name + " not granted, " + refusal + ": " + id);
    // The refused purchase is over for the player, so the request is forgotten. A request for a
    // different product is left alone.
    if (NamesProduct(userRequestedProductName, name) || userRequestedProductName == transaction.productId)
      userRequestedProductName.clear();
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->SetLoadingCircleEnabled(name, false);
    return;
  }
  bool boughtBefore = false;
  bool userInitiated = false;
  try {
    // Must be read before ProductBought, which raises the very totals that BoughtAnything looks
    // at; afterwards even a first purchase would be reported as a repeated one.
    boughtBefore = BoughtAnything();
    // The request may have been made by name or by store id, so both are compared. An empty
    // request means the store delivered the purchase unasked, as a restore does.
    userInitiated = !userRequestedProductName.empty() &&
                    (userRequestedProductName == name || userRequestedProductName == transaction.productId ||
                     NamesProduct(userRequestedProductName, name));
    if (userInitiated) userRequestedProductName.clear();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("IAP analytics context failed: ") + e.what());
    userInitiated = false;
  }
  // The id was stored before this grant, so another delivery of the same transaction is refused
  // from here on.
  ProductBought(name);
  // The analytics record needs the store's price and currency, so a product the store does not
  // find is granted without one.
  if (const platform::StoreProductDefinition* product = GetProduct(name)) {
    const CustomAnalyticsSender::StoreProduct record{product->storeId};
    const CustomAnalyticsSender::ProductMetadata metadata{product->localizedPrice, product->isoCurrencyCode};
    CustomAnalyticsSender::InAppProductBought(&record, &metadata, boughtBefore, userInitiated);
  }
  // Raised last, so that listeners find the balance and the purchase totals already changed.
  PurchaseGranted.Raise(name);
}

void InAppPurchaseManager::ProductBought(const std::string& productName) {
  DebugLog("PRODUCT BOUGHT CALLED: " + productName);
  if (GuiManager* gui = GuiManager::InstanceIfSet()) {
    // With the gem-store tab open, the message and the sound are left out here. The spinner below
    // is stopped in both cases.
    if (!GemStoreTabShown(*gui)) {
      gui->ShowImportantMessage("inapp__purchase_success", GuiManager::Duration::LONG, GuiManager::Priority::HIGH);
      PlaySound("MONEY_ACTION");
    }
    gui->SetLoadingCircleEnabled(productName, false);
  }
  PlayerCharacter* hero = Hero();
  // Read once into a local, because the gem branch clears the preference and still needs the
  // answer later for the analytics.
  const bool bonus = GamePrefs::LoadBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false);
  const auto package = std::find_if(kGemPackages.begin(), kGemPackages.end(), [&](const GemPackage& p) {
    return productName == p.name || productName == p.id;
  });
  if (package != kGemPackages.end()) {
    CustomUtils::LogImportantProgramPhase("Product_" + std::to_string(package->gems) +
                                          "_Gems was purchased. The user should be granted it now. "
                                          "ApplyNextPurchaseBonus: " +
                                          (bonus ? "True" : "False"));
    std::int64_t gems = package->gems;
    if (bonus) {
      // The bonus is used up by one gem package: the flag is cleared before the gems are added,
      // and the next package gets the plain amount. The other products do not touch it.
      GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_APPLY_ON_SUCCESS, false);
      GamePrefs::SaveBool(GamePrefKey::NEXT_PURCHASE_BONUS_USED, true);
      CustomUtils::CancelScheduledNotification(GamePrefKey::NOTIFICATION_NEXT_PURCHASE_BONUS_ID);
      // The extra is a percentage of the package's own amount, with any fraction cut off. At 50
      // percent, "300 Gems" would give 50 / 100 * 300 = 150 extra, so 450 are added, while the
      // analytics below still receive 300.
      gems += static_cast<std::int64_t>(static_cast<float>(RPGConst::NEXT_PURCHASE_BONUS_GEM_PERCENTAGE) / 100.0f *
                                        static_cast<float>(package->gems));
    }
    AddGems(gems, true, GemPurpose::BOUGHT);
    GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_CONSUMABLE_BUYS, 1, 0);
    if (hero) ++hero->charConsumableBuys;
    if (package->low) GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 1, 0);
    if (bonus) CustomAnalyticsSender::SendNextPurchaseOfferUsed(static_cast<std::int32_t>(package->gems));
  } else if (NamesProduct(productName, kStarterPackProduct)) {
    CustomUtils::LogImportantProgramPhase("Product_Starter_Pack was purchased. The user should be granted it now.");
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, true);
    GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_CONSUMABLE_BUYS, 1, 0);
    // The purchase is recorded above whether or not there is a hero. Without one the goods are put
    // off, so the bought flag does not prove that they were handed over.
    GiveStarterPackRewards(hero);
    CustomUtils::CancelScheduledNotification(GamePrefKey::NOTIFICATION_STARTER_PACK_ID);
    CustomAnalyticsSender::SendCustomEvent(CustomEvent::STARTER_PACK_BOUGHT);
  } else if (NamesProduct(productName, kNoAdsProduct)) {
    CustomUtils::LogImportantProgramPhase("Product_No_Ads was purchased. The user should be granted it now.");
    // Set to 1, not increased: "No Ads" can be bought once but delivered again by a restore, and
    // the total must not grow with that.
    GamePrefs::SaveLong(GamePrefKey::TOTAL_PERMANENT_BUYS, 1);
    if (hero) ++hero->charPermanentBuys;
    // Set and preference are both written, so IsOwnedProduct finds the product with or without an
    // initialised store state. An initialised store client is still asked again and its answer
    // replaces the one in the set.
    ownedProducts.insert(kNoAdsProduct);
    GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, true);
    // Owning "No Ads" can change the booster's answer, so the cached one must be worked out again.
    boosterRefreshCacheRequired = true;
  } else if (NamesProduct(productName, kDailyGemsProduct)) {
    CustomUtils::LogImportantProgramPhase("Product_Daily_Gems was purchased. The user should be granted it now.");
    StartDailyGemsSchedule();
    // Passing false asks for a full save of the hero during a game, unlike the gem packages, which
    // ask for the shared record alone.
    AddGems(100, false, GemPurpose::DAILY);
    GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS, 1, 0);
    if (hero) ++hero->charLongTermConsumableBuys;
  }
  // Reached for unknown names as well: they match no branch and grant nothing, but the product
  // state is still marked for a refresh.
  refreshProducts = true;
}

void InAppPurchaseManager::StartDailyGemsSchedule() {
  const engine::DateTime localNow = engine::DateTime::Now();
  // Midnight of the local purchase day, expressed in UTC. Bought on 10 May at 15:30 in a zone two
  // hours ahead of UTC, this is 9 May 22:00 UTC. The device's clock supplies the value until the
  // network time replaces it.
  std::int64_t firstBuy = localNow.Date().ToUniversalTime().Ticks();
  std::int64_t dayOfYear = localNow.DayOfYear();
  bool networkFailed = false;
  try {
    // If this call throws, firstBuy and dayOfYear keep the device's values from above, so both
    // always hold something usable after the block.
    const engine::DateTime network = CustomUtils::DateTimeUTCCurrentFromNetwork();
    const engine::DateTime networkLocal = network.ToLocalTime();
    dayOfYear = networkLocal.DayOfYear();
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, network.Ticks());
    firstBuy = networkLocal.Date().ToUniversalTime().Ticks();
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME, firstBuy);
    DebugLog("BUY NETWORK TIME: " + std::to_string(firstBuy));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Exception in getting network time in buy daily gems. ") + e.what());
    networkFailed = true;
  }
  // The last local receive time comes from the device's clock even when the network answered,
  // whereas the first-buy day saved below is the network's day if there was one.
  const std::int64_t utcNow = engine::DateTime::UtcNow().Ticks();
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME, utcNow);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME, firstBuy);
  // Without network time the network keys get the device's values. They are written again even if
  // the block failed halfway, so no value of an earlier purchase stays behind.
  if (networkFailed) {
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, utcNow);
    GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME, firstBuy);
  }
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED, dayOfYear);
}

void InAppPurchaseManager::GiveStarterPackRewards(PlayerCharacter* hero) {
  // The pending player id and name are left in place on this path; just the flag is added, and a
  // later call with a hero clears all three.
  if (!hero) {
    DebugLog("Giving Starter Pack later because player is not set (main menu?)");
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, true);
    return;
  }
  DebugLog("Giving Starter Pack rewards to the player: " + hero->name);
  starterPackRewardsGiven_.push_back(hero->name);
  PlayerEquipment* equipment = hero->equipment.Get();
  if (equipment) equipment->ReceiveMoney(RPGConst::STARTER_PACK_GOLD_COUNT);
  ++hero->charConsumableBuys;
  // The scroll and the gems have separate try blocks, so a failure with one does not cost the
  // player the other.
  try {
    const auto scroll = CustomItemGenerator::GenerateRandomUniqueScroll(
        equipment ? equipment->GetAvailableItemEffects() : std::vector<CustomItemEffect>{});
    DebugLog("Unique scroll given: " + scroll->ItemName());
    // A hero without equipment has nowhere to put the scroll. Throwing leads to the same warning
    // as a failed generation, and the gems below are still given.
    if (!equipment) throw std::runtime_error("the hero has no equipment");
    equipment->LootItemToInventoryOrLoot(scroll);
    PlaySound("UNIQUE_ITEM_DROPPED");
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Starter pack adding unique scroll issue: ") + e.what());
  }
  try {
    AddGems(RPGConst::STARTER_PACK_GEM_COUNT, true, GemPurpose::BOUGHT);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Starter pack adding gem issue: ") + e.what());
  }
  // Tells the player about goods that arrive after the purchase itself. It has to be read before
  // the keys are deleted below, which would make every delivery look immediate.
  if (GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false))
    if (GuiManager* gui = GuiManager::InstanceIfSet())
      gui->ShowImportantMessage("inapp__product11__success", GuiManager::Duration::NORMAL,
                                GuiManager::Priority::NORMAL);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID);
  GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME);
}

void InAppPurchaseManager::PurchaseFailedHandler(const platform::StoreProductDefinition* product,
                                                 const std::string& failureReason) {
  // The store may report a failure without a product. Then there is no request to match and no
  // spinner to stop, and just the reason can be logged and shown.
  if (product) {
    if (NamesProduct(userRequestedProductName, product->name) || userRequestedProductName == product->storeId)
      userRequestedProductName.clear();
    CustomUtils::LogImportantProgramPhase("The purchase of product " + product->name +
                                          " has failed. Reason: " + failureReason);
  } else {
    CustomUtils::LogImportantProgramPhase("The purchase of product null has failed. Reason: " + failureReason);
  }
  GuiManager* gui = GuiManager::InstanceIfSet();
  // Cancelling is the player's own choice, so it brings no message and no failure analytics. The
  // spinner below stops all the same.
  if (failureReason != "UserCancelled") {
    if (gui)
      gui->ShowImportantMessage("inapp__purchase_failed", GuiManager::Duration::LONG, GuiManager::Priority::HIGH,
                                {EnumUtils::GetPurchaseFailureReasonTranslation(failureReason)});
    if (product) CustomAnalyticsSender::InAppProductPurchaseFailed(product->name, failureReason);
  }
  if (product && gui) gui->SetLoadingCircleEnabled(product->name, false);
  // A cancelled starter pack will not be delivered, so the hero noted by Purchase is forgotten.
  // Other failure reasons leave the two keys until the next starter-pack purchase replaces them.
  if (product && failureReason == "UserCancelled" && product->name == kStarterPackProduct) {
    GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID);
    GamePrefs::DeleteKey(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME);
  }
}

// A purchase the store holds for approval: it arrives later as a completed purchase (or never).
void InAppPurchaseManager::PurchaseDeferredHandler(const platform::StoreProductDefinition* product) {
  DebugLog("The purchase has been deferred for: " + (product ? product->name : std::string("-")));
  CustomUtils::LogImportantProgramPhase("The purchase of product " + (product ? product->name : std::string("null")) +
                                        " is pending");
  // With the request cleared, a completion that arrives later counts as delivered by the store,
  // not as started by the player. The starter pack's pending keys are kept for that completion.
  if (product && NamesProduct(userRequestedProductName, product->name)) userRequestedProductName.clear();
  if (GuiManager* gui = GuiManager::InstanceIfSet()) {
    gui->ShowImportantMessage("inapp__restore_purchases_deferred", GuiManager::Duration::LONG,
                              GuiManager::Priority::HIGH);
    // The store answers later (or never): the buy button comes back instead of a spinner that
    // would turn for the rest of the visit.
    if (product) gui->SetLoadingCircleEnabled(product->name, false);
  }
}

void InAppPurchaseManager::RestoreCompletedHandler() {
  CustomUtils::LogImportantProgramPhase("Restore purchases: completed");
  // Reads the flag and resets it in one step, so quietness covers a single restore and the next
  // one speaks unless it is marked quiet again.
  const bool quiet = std::exchange(quietRestore_, false);
  refreshProducts = true;
  if (quiet) return;
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage("inapp__restore_purchases_success", GuiManager::Duration::LONG,
                              GuiManager::Priority::HIGH);
  PlaySound("MONEY_ACTION");
  // Runs the success path again to refresh the cached "No Ads" answer after the restore. It does
  // not go round in circles: restoredAtStartUp_ allows one automatic restore in a run, and iOS
  // starts none.
  InitializeSucceededHandler();
}

void InAppPurchaseManager::RestoreFailedHandler(const std::string& reason) {
  DebugLog("Restore failed: " + reason);
  CustomUtils::LogImportantProgramPhase("Restore purchases: failed (" + reason + ")");
  // A failed start-up restore is logged but not shown, since the player did not ask for it. The
  // flag is reset here too, or the player's next restore would stay silent.
  if (std::exchange(quietRestore_, false)) return;
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage("inapp__restore_purchases_fail", GuiManager::Duration::LONG,
                              GuiManager::Priority::HIGH);
}

}  // namespace game
