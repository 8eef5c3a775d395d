/*
 * Drives the loading screen: picks a tip and a picture for the floor, decides between a booster
 * dialog and an interstitial ad, and loads the next scene in the background. Start does the
 * choosing in one pass and gathers the ad facts that the tip and booster decisions share. The load
 * routine then fills in the operation that LateUpdate polls to reveal Continue. Activation fades
 * out and lets the loaded scene take over. The boosterDialogShown flag ties the parts together, as
 * it holds back both the interstitial and the review requests.
 */
#include "ui/frontend/LoadSceneScript.h"

#include <charconv>

#include "dungeon/LevelManager.h"
#include "engine/services/Random.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "foundation/TomeLocalization.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "player/InputManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/MenuAdsConsent.h"
#include "ui/screens/ScreenSeams.h"

namespace game {

namespace {

// Kept as a service of the runtime and not in the component, so a request made before this screen
// exists is still there when Start reads it.
struct LoadingRunState {
  bool showDifficultyTipAfterDeath = false;
};

GameData* Data() { return GameData::IsInstanceSet() ? &GameData::Instance() : nullptr; }

bool InForeground() {
  const GameData* data = Data();
  return !data || data->isInForeground;
}

bool Gamepad() { return GameData::State().lastActiveControllerType == platform::ControllerType::Joystick; }

bool AdLoadedEver() { return GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false); }

}  // namespace

// Returns a reference so that the flag can be raised from elsewhere and cleared by Start.
bool& LoadSceneScript::showDifficultyTipAfterDeath() {
  return engine::Runtime::Current().Service<LoadingRunState>().showDifficultyTipAfterDeath;
}

// The second colour tag is left open, so text built on this start tag has to be followed by
// tipEndTag.
void LoadSceneScript::BuildTipStartTag() {
  tipStartTag = "<color=#a8957e><b>" + TomeLocalization::GetTranslationText("loading_screen__text__random_tip") +
                "</b></color> <color=#80776c>";
}

// Seeds the tip generator from the character's id, so one character gets a repeatable sequence of
// picks from RandomIndex. With no id the loop is skipped and the seed is the constant 18652613,
// the start value without its top bit.
void LoadSceneScript::Awake() {
  BuildTipStartTag();
  // FNV-1a over the character's id.
  std::uint32_t hash = 2166136261u;
  if (const GameData* data = Data(); data && data->loadPlayerId)
    for (const char c : *data->loadPlayerId) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // The mask drops the top bit so that the seed is never negative as an int.
  tipRandom_.SetSeed(static_cast<int>(hash & 0x7fffffff));
}

// ---- Start-up ----

void LoadSceneScript::Start() {
  CustomAnalyticsSender::SendOnboardingStep("loading_screen");
  bool& deathFlag = showDifficultyTipAfterDeath();
  const bool deathTip = deathFlag && CustomConstants::LOADING_SCREEN_DEATH_DIFFICULTY_TIP;
  // Cleared as soon as it is read, even when the constant turns the tip off, so one death affects
  // one loading screen at most.
  deathFlag = false;
  InputManager::EnableUIControllerMap(false);
  AdFacts facts;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  facts.forcedAds = remote && remote->GetInterstitialForced();
  GameData* data = Data();
  MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  // Uses the same session flag as the intro, so the permission is not given again here if the
  // intro already gave it.
  if (facts.forcedAds && data && !data->interstitialRequestLoadingSetCalled && ads) {
    ads->SetIntestitialAdLoaidingAllowed(true);
    data->interstitialRequestLoadingSetCalled = true;
  } else {
    engine::Log::Info("SetIntestitialAdLoaidingAllowed skippedIntro");
  }
  CustomUtils::ScreenFadeInToTransparent(0.5f);
  // Without session data the screen behaves as if the tutorial dungeon on normal difficulty were
  // being loaded.
  const DungeonFloor floor = data ? data->loadFloorNumber : DungeonFloor::TUTORIAL;
  const CustomLocation location = data ? data->loadLocation : CustomLocation::DUNGEON;
  const Difficulty difficulty = data ? data->loadDifficulty : Difficulty::NORMAL;
  lastFillAmount = 0.0f;
  if (progressText) progressText->text = "0 %";
  CustomUtils::Deactivate(continueButton ? &continueButton->sceneObject() : nullptr);
  BuildTipStartTag();
  // May draw from tipRandom_. ChooseTip can draw from it again later, so swapping the two would
  // change a character's sequence of tips.
  const int floorIndex = FloorTipIndex(location, floor, difficulty);
  const std::string header = EnumUtils::GetLevelName(location, floor);
  if (header1 && !engine::Text::IsNullOrWhiteSpace(header)) header1->text = engine::Text::ToUpperInvariant(header);
  facts.noAdsOwned = ScreenSeams::Get().store->IsOwnedNoAds();
  // Development builds and the own account count as having bought nothing, so purchases made there
  // do not hide the forced-ads tip.
  facts.nothingBought = !InAppPurchaseManager::BoughtAnything() || CustomPlatformUtils::IsDevelopmentOrMyAccount();
  shownTip = ChooseTip(location, floor, difficulty, floorIndex, deathTip, facts);
  const engine::SpritePtr picture = GetLocationSprite(floor, location);
  if (CustomUtils::isOfflineOnly()) {
    engine::Log::Info("Scene loading booster is offline");
    GamePrefs::SaveLong(GamePrefKey::BOOSTER_LAST_DEACTIVATE_OR_OFFLINE_TIME,
                        static_cast<std::int64_t>(engine::Time::realtimeSinceStartupAsDouble()));
  }
  // There are two tip labels, one beside the picture and one for use without it. Each branch fills
  // its own and hides the other, so the tip is not shown twice.
  if (picture) {
    if (randomTipPicture) randomTipPicture->text = shownTip;
    if (tipPicture) tipPicture->sprite = picture;
    CustomUtils::Activate(randomTipPicture ? &randomTipPicture->sceneObject() : nullptr);
    CustomUtils::Activate(tipPictureParent.Get());
    CustomUtils::Deactivate(randomTipNoPic ? &randomTipNoPic->sceneObject() : nullptr);
  } else {
    if (randomTipNoPic) randomTipNoPic->text = shownTip;
    CustomUtils::Activate(randomTipNoPic ? &randomTipNoPic->sceneObject() : nullptr);
    CustomUtils::Deactivate(randomTipPicture ? &randomTipPicture->sceneObject() : nullptr);
    CustomUtils::Deactivate(tipPictureParent.Get());
  }
  engine::Time::SetTimeScale(CustomConstants::DEFAULT_TIME_SCALE);
  // Has to come before the load routine, which reads boosterDialogShown to decide whether it may
  // ask for a review.
  DecideBoosterAndInterstitial(location, floor, difficulty, facts);
  StartRoutine(LateStartSoon());
  StartRoutine(LoadSceneAssynchronously());
}

// Gives city floors on normal difficulty a fixed tip and everything else a random one. With 20
// tips, floor 3 gets index 2, while floor 21 has no tip of its own and falls back to a random
// index. An empty list gives 0, which is not a valid index, so users of the result check its
// range.
int LoadSceneScript::FloorTipIndex(CustomLocation location, DungeonFloor floor, Difficulty difficulty) const {
  const int f = static_cast<int>(floor);
  int index = -1;
  if (f >= 1 && difficulty == Difficulty::NORMAL && location == CustomLocation::CITY)
    index = static_cast<int>(randomTipTranslationKeys.size()) < f ? -1 : f - 1;
  if (index == -1) index = RandomIndex(static_cast<int>(randomTipTranslationKeys.size()));
  return index;
}

// With one choice or none the answer is 0 and the generator is not advanced.
int LoadSceneScript::RandomIndex(int count) const { return count <= 1 ? 0 : tipRandom_.Next(count); }

engine::Routine LoadSceneScript::LateStartSoon() {
  co_await engine::WaitForSeconds(0.01f);
  LateStart();
}

void LoadSceneScript::LateStart() { ScreenSeams::Get().ads->RequestAllAdsIfNotLoaded(); }

// ---- Tips ----

std::optional<std::string> LoadSceneScript::ForcedAdsBoosterTip(CustomLocation location, DungeonFloor floor,
                                                               Difficulty difficulty, const AdFacts& facts) {
  GameData* data = Data();
  const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  const int minimumFloor = remote ? remote->GetInterstitialForcedMinimumFloorToShowFirst()
                                  : RPGConst::DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST;
  const bool seenRewarded = ads && ads->seenRewardedLastFloor;
  const bool tipShown = data && data->forcedAdsTipShown;
  const bool interstitialLoadedEver = GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_INTERSTITIAL_AD_LOADED_EVER, false);
  // All conditions must hold together. The tip is only for a player who is subject to forced ads,
  // has bought nothing and did not watch a rewarded ad on the last floor, and only in a
  // normal-difficulty dungeon from the minimum floor on.
  if (CustomConstants::ENABLE_ADS && !facts.noAdsOwned && facts.forcedAds && !seenRewarded && AdLoadedEver() &&
      static_cast<int>(floor) >= minimumFloor && !tipShown && facts.nothingBought &&
      difficulty == Difficulty::NORMAL && location == CustomLocation::DUNGEON) {
    // Remembered in the session data, so later loading screens skip this tip while the flag
    // stands.
    if (data) data->forcedAdsTipShown = true;
    return TomeLocalization::GetTranslationText(
        TIP_FORCED_ADS_BOOSTER, TextArgs{RPGConst::BOOSTER_GOLD_FIND_BONUS, RPGConst::BOOSTER_MAGIC_FIND_BONUS});
  }
  // Only for the log. The chain stops at the first match, so a single reason is named even when
  // several apply.
  std::string reason;
  if (facts.noAdsOwned) reason = "No ads owned";
  else if (!facts.forcedAds) reason = "Forced ads not enabled";
  else if (seenRewarded) reason = "Rewarded ad was seen on the last floor";
  else if (!interstitialLoadedEver) reason = "No interstitial ad has been loaded ever";
  else if (tipShown) reason = "Forced ads tip already shown";
  else if (!facts.nothingBought) reason = "Something has been purchased";
  else if (static_cast<int>(floor) < minimumFloor)
    reason = engine::Format("Floor number ({0}) is less than minimum required ({1})", ToString(floor), minimumFloor);
  else if (difficulty != Difficulty::NORMAL) reason = "Difficulty is not normal but " + ToString(difficulty);
  else if (location != CustomLocation::DUNGEON) reason = "Location is not dungeon but " + ToString(location);
  engine::Log::Info("Tip not shown for forced ads: " + reason);
  return std::nullopt;
}

std::string LoadSceneScript::ChooseTip(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                       int floorIndex, bool deathTip, const AdFacts& facts) {
  // Tips are tried in a fixed order: review request, forced-ads booster, death, elixir, then the
  // ordinary tip for the platform. The first two use the plain start tag, without the random-tip
  // heading.
  const GameData* data = Data();
  if (data && data->showReviewDialog)
    return PLAIN_START_TAG + TomeLocalization::GetTranslationText(reviewTranslationKey) + tipEndTag;
  if (std::optional<std::string> booster = ForcedAdsBoosterTip(location, floor, difficulty, facts))
    return PLAIN_START_TAG + *booster + tipEndTag;
  std::optional<std::string> key;
  // The elixir lookup is assigned and tested in one condition, so an empty result falls through to
  // the platform branches. On mobile the control scheme then decides: the left-free joystick has
  // its own selection, and the others use the tip at floorIndex.
  if (deathTip) {
    key = DEATH_TIP;
  } else if ((key = GetElixirTipKeyOrNull())) {
  } else if (CustomPlatformUtils::IsMobile()) {
    if (ControlSchemeRuntime::GetActive() == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE)
      key = GetSchemeEightTipKey(location, floor, difficulty, floorIndex);
    else if (floorIndex >= 0 && floorIndex < static_cast<int>(randomTipTranslationKeys.size()))
      key = randomTipTranslationKeys[static_cast<std::size_t>(floorIndex)];
  } else {
    // Off mobile the floor plays no part. Tips 1, 5 and 12 are left out and the rest have equal
    // chances.
    key = GetRandomValidTipKey(randomTipTranslationKeys, {1, 12, 5});
  }
  // Without a key the heading is still shown, with no tip after it.
  if (!key) return tipStartTag + tipEndTag;
  return tipStartTag + TomeLocalization::GetTranslationText(*key) + tipEndTag;
}

// Offers an elixir tip only to a character who has reached the shop's level and can pay in at
// least one currency, and then only by chance.
std::optional<std::string> LoadSceneScript::GetElixirTipKeyOrNull() const {
  const GameData* data = Data();
  const IPlayerData* record = data ? data->GetCurrentPlayerData() : nullptr;
  if (!record || record->GetPlayerLevel() < RPGConst::ELIXIR_SHOP_MIN_LEVEL) return std::nullopt;
  const bool richInGold = record->GetMoney() >= RPGConst::MONEY_COST_ELIXIR;
  const bool richInGems =
      InAppPurchaseManager::IsInstanceSet() && InAppPurchaseManager::GetCurrentGemCount() >= RPGConst::GEM_COST_ELIXIR;
  if (!richInGold && !richInGems) return std::nullopt;
  // Rolled last, so a character who does not qualify uses up no roll.
  if (!Probability::RollPercent(static_cast<float>(CustomConstants::LOADING_SCREEN_ELIXIR_TIP_CHANCE_PERCENT)))
    return std::nullopt;
  // The tip names the currency the player can pay with. If both are sufficient, an even roll picks
  // one.
  if (!richInGold) return TIP_ELIXIR_GEMS;
  if (!richInGems) return TIP_ELIXIR_GOLD;
  return Probability::RollFifty() ? TIP_ELIXIR_GOLD : TIP_ELIXIR_GEMS;
}

std::string LoadSceneScript::GetSchemeEightTipKey(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                                  int floorIndex) const {
  // Touch tips and gamepad tips exclude each other: a pad turns off attack and turn, and r3 needs
  // a pad. The combat turn also depends on the quick turn being enabled.
  const bool pad = Gamepad();
  const bool attack = !pad && CustomConstants::SCHEME_EIGHT_TAP_ENEMY_ATTACKS;
  const bool turn = !pad && CustomConstants::SCHEME_EIGHT_TAP_QUICK_TURN;
  const bool turnCombat = turn && CustomConstants::SCHEME_EIGHT_GROUND_TAP_TURNS_TO_MARKED;
  const bool r3 = pad && CustomConstants::SCHEME_EIGHT_R3_QUICK_TURN && CustomConstants::SCHEME_EIGHT_R3_TURN_TO_ENEMY;
  const int f = static_cast<int>(floor);
  const bool cityNormal = location == CustomLocation::CITY && difficulty == Difficulty::NORMAL;
  if (!pad && floor == DungeonFloor::TUTORIAL && location == CustomLocation::DUNGEON && attack) return TIP_SCHEME8_ATTACK;
  // The first city floor introduces turning, by stick or by tap. If the matching control is
  // disabled, the floor is handled like the others below.
  if (cityNormal && f == 1) {
    if (pad && r3) return TIP_SCHEME8_R3;
    if (!pad && turn) return TIP_SCHEME8_TURN;
  }
  if (cityNormal && f == 2 && turnCombat) return TIP_SCHEME8_TURN_COMBAT;
  const auto& tips = randomTipTranslationKeys;
  const bool indexValid = floorIndex >= 0 && floorIndex < static_cast<int>(tips.size());
  // For a normal city floor, floorIndex is the floor's own tip as chosen by FloorTipIndex. If that
  // is the excluded tip, the choice falls to the random pool instead.
  if (cityNormal && f >= 1 && static_cast<int>(tips.size()) >= f && indexValid &&
      tips[static_cast<std::size_t>(floorIndex)] != FLOOR_TIP_EXCLUDED)
    return tips[static_cast<std::size_t>(floorIndex)];
  // The pool holds the listed tips without the excluded one, plus the control tips that apply now.
  // With 20 listed tips, one of them excluded, and only attack and turn enabled, there are 21
  // equally likely entries.
  std::vector<std::string> pool;
  for (const std::string& tip : tips)
    if (tip != FLOOR_TIP_EXCLUDED) pool.push_back(tip);
  for (const auto& [applies, tip] : {std::pair{attack, TIP_SCHEME8_ATTACK}, std::pair{turn, TIP_SCHEME8_TURN},
                                     std::pair{turnCombat, TIP_SCHEME8_TURN_COMBAT}, std::pair{r3, TIP_SCHEME8_R3}})
    if (applies) pool.emplace_back(tip);
  // Happens only if the list has nothing but excluded tips, or none at all, and no control tip
  // applies.
  if (pool.empty()) return indexValid ? tips[static_cast<std::size_t>(floorIndex)] : std::string();
  return pool[static_cast<std::size_t>(RandomIndex(static_cast<int>(pool.size())))];
}

std::optional<std::string> LoadSceneScript::GetRandomValidTipKey(const std::vector<std::string>& keys,
                                                                 const std::vector<int>& forbiddenNumbers) {
  // Points into keys and copies no strings, so keys must outlive the list; the chosen one is
  // copied on return.
  std::vector<const std::string*> valid;
  const std::string_view prefix = TIP_PREFIX;
  for (const std::string& key : keys) {
    if (!engine::Text::StartsWith(key, prefix)) continue;
    const std::string_view rest = std::string_view(key).substr(prefix.size());
    int number = 0;
    // The rest of the key must be one whole number: after the prefix, "7" passes while "7b" or
    // nothing is skipped. Comparing numbers and not text means that forbidding 1 does not also
    // forbid 10.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (rest.empty() || error != std::errc() || end != rest.data() + rest.size()) continue;
    if (std::find(forbiddenNumbers.begin(), forbiddenNumbers.end(), number) != forbiddenNumbers.end()) continue;
    valid.push_back(&key);
  }
  if (valid.empty()) {
    engine::Log::Warning("No valid tip keys found after filtering.");
    return std::nullopt;
  }
  // A generator of its own: the desktop's pick never moves the game's rolls.
  engine::RandomGenerator pick(engine::Random::Range(0, std::numeric_limits<int>::max()));
  return *valid[static_cast<std::size_t>(pick.Next(static_cast<int>(valid.size())))];
}

engine::SpritePtr LoadSceneScript::GetLocationSprite(DungeonFloor floor, CustomLocation location) const {
  if (location == CustomLocation::CITY) return LevelManager::IsAct2(floor) ? cityAct2 : city;
  const bool boss = location == CustomLocation::DUNGEON_BOSS;
  // Points at the sprite members, so building the table on each call copies no sprite handles.
  struct Area {
    const engine::SpritePtr* floors[3];
    const engine::SpritePtr* boss;
  };
  // Rows must stay in floor order because the row is computed from the floor number. The empty
  // third slot of the first row is never read, since only floors 1 and 2 use that row.
  const Area areas[] = {{{&mines1, &mines2, nullptr}, &minesBoss},     {{&halls1, &halls2, &halls3}, &hallsBoss},
                        {{&caves1, &caves2, &caves3}, &cavesBoss},     {{&crypts1, &crypts2, &crypts3}, &cryptsBoss},
                        {{&hell1, &hell2, &hell3}, &hellBoss},         {{&rockyHills1, &rockyHills2, &rockyHills3}, &rockyHillsBoss},
                        {{&swamps1, &swamps2, &swamps3}, &swampsBoss}, {{&temple1, &temple2, &temple3}, &templeBoss}};
  const int f = static_cast<int>(floor);
  if (f == 0) return tutorial;
  // The mines have two floors, every later area three.
  if (f == 1 || f == 2) return boss && f == 2 ? minesBoss : *areas[0].floors[f - 1];
  // An empty result is a valid answer: Start then uses the tip label without a picture.
  if (f < 3 || f > 23) return nullptr;
  // Floors 3 to 23 fill rows 1 to 7 in threes. Floor 13 gives row 1 + 10 / 3 = 4 and position 10 %
  // 3 = 1, so hell2; floor 23 gives row 7 and position 2, the last floor of the temple.
  const Area& area = areas[1 + (f - 3) / 3];
  const int within = (f - 3) % 3;
  // The boss picture is used only on an area's last floor. A boss location on another floor shows
  // that floor's ordinary picture.
  return boss && within == 2 ? *area.boss : *area.floors[within];
}

// ---- Booster and interstitial ----

void LoadSceneScript::DecideBoosterAndInterstitial(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                                   const AdFacts& facts) {
  const GameData* data = Data();
  // A pending review request rules out both the dialog and the ad, so the player is not met by
  // several prompts on one screen.
  if (data && data->showReviewDialog) {
    engine::Log::Info("BOOSTER Interstitial not called nor booster dialog because show review dialog was requested.");
    return;
  }
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  const bool boosterEnabled = remote ? remote->GetBoosterEnabled() : CustomConstants::DEFAULT_BOOSTER_ENABLED;
  if (!boosterEnabled || facts.noAdsOwned || !CustomConstants::ENABLE_ADS) {
    engine::Log::Info(std::string("BOOSTER Interstitial not called: ") +
                      (!boosterEnabled ? "Booster is not enabled" : facts.noAdsOwned ? "No ads package is owned" : ""));
    return;
  }
  const int dialogLevel = remote ? static_cast<int>(remote->GetLong("BOOSTER_DIALOG_LEVEL", RPGConst::DEFAULT_BOOSTER_DIALOG_LEVEL))
                                 : RPGConst::DEFAULT_BOOSTER_DIALOG_LEVEL;
  const bool offered = GamePrefs::LoadBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, false);
  const bool loadedEver = AdLoadedEver();
  // Above normal difficulty any floor is deep enough; on normal the floor must have reached
  // dialogLevel.
  const bool deepEnough = difficulty > Difficulty::NORMAL || static_cast<int>(floor) >= dialogLevel;
  if (!facts.forcedAds && !offered && loadedEver && location == CustomLocation::DUNGEON && deepEnough) {
    // Read again further down to hold back the interstitial, and later by the load and activation
    // routines to skip the review requests.
    boosterDialogShown = true;
    CustomUtils::Activate(boosterDialog.Get());
  } else {
    std::string reason;
    if (facts.forcedAds) reason = "Forced ads are enabled";
    else if (offered) reason = "Booster dialog already offered";
    else if (!loadedEver) reason = "No ad has been loaded at least once";
    else if (location != CustomLocation::DUNGEON) reason = "Location is not DUNGEON but " + ToString(location);
    else reason = engine::Format("Floor {0} or difficulty {1} not sufficient for booster dialog", ToString(floor),
                                 ToString(difficulty));
    engine::Log::Info("BOOSTER Dialog not shown: " + reason);
  }
  // Dialog and interstitial exclude each other on one loading screen, and forced ads rule out both
  // here.
  if (loadedEver && !boosterDialogShown && !facts.forcedAds) {
    ShowInterstitialAdIfAllowedTo();
    return;
  }
  engine::Log::Info(std::string("BOOSTER Interstitial not called: ") +
                    (boosterDialogShown ? "Booster dialog was shown"
                     : !loadedEver      ? "No ad has been loaded at least once"
                                        : "Forced ads are enabled"));
}

// Passes a series of gates, each of which logs why it stopped: location, activated booster,
// finished floors since the last ad, and finally permission, elapsed time and a loaded ad.
void LoadSceneScript::ShowInterstitialAdIfAllowedTo() {
  GameData* data = Data();
  const CustomLocation location = data ? data->loadLocation : CustomLocation::DUNGEON;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  const bool beforeBoss = remote ? remote->GetInterstitialAllowedBeforeBoss() : RPGConst::DEFAULT_INTERSTITIAL_ALLOWED_BEFORE_BOSS;
  // Ordinary dungeon floors pass, boss floors only if the configuration allows it, and other
  // locations never.
  if (location != CustomLocation::DUNGEON && !(location == CustomLocation::DUNGEON_BOSS && beforeBoss)) {
    engine::Log::Info("ShowInterstitialAdIfAllowedTo not called, not a dungeon location");
    return;
  }
  if (!GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false)) {
    engine::Log::Info("ShowInterstitialAdIfAllowedTo not called, booster not activated");
    if (InAppPurchaseManager* purchases = InAppPurchaseManager::InstanceIfSet())
      purchases->boosterRefreshCacheRequired = true;
    return;
  }
  MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  const int required = remote ? remote->GetInterstitialMinFinishedFloorsBetweenAds()
                              : RPGConst::DEFAULT_INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS;
  const int finished = data ? data->finishedFloorsBetweenInterstitialAds : 0;
  // The floor count matters only after some ad has been seen, so the first one need not wait for
  // it. With 3 required, 2 finished floors stop here and 3 go on.
  if (ads && ads->SeenAnyAd() && finished < required) {
    engine::Log::Info(engine::Format("ShowInterstitialAdIfAllowedTo not called, floorsBetweenFinished: {0}, required: {1}",
                                     finished, required));
    return;
  }
  const bool allowed = ads && ads->IsInterstitialAdRequestAllowed();
  const bool again = ads && menu_ads::CanWatchAdInterstitialAgain(ads->SeenAnyAd(), remote ? remote->GetInterstitialMinTimeBetweenAds() : 0);
  // The allowed flag can be true only if ads is set, so the pointer is valid in the rest of this
  // condition and in the branch.
  if (allowed && again && ads->IsLoadedInterstitialAd()) {
    // Starts the count again, so the next ad needs the full number of finished floors.
    if (data) data->finishedFloorsBetweenInterstitialAds = 0;
    ads->ShowInterstitialAd("load_scene");
    return;
  }
  engine::Log::Info(engine::Format("ShowInterstitialAdIfAllowedTo not called, interstitialAllowed: {0}, canWatchAgain: {1}",
                                   allowed ? "True" : "False", again ? "True" : "False"));
}

// ---- Background load and activation ----

engine::Routine LoadSceneScript::LoadSceneAssynchronously() {
  co_await engine::WaitForSecondsRealtime(0.01f);
  CustomUtils::Activate(loadingCircle.Get());
  CustomUtils::LogFormatImportantProgramPhase("Loading screen - load async: {0} inForeground: {1} mode: Single",
                                              loadGameScene, InForeground() ? "True" : "False");
  while (!InForeground()) co_await engine::NextFrame{};
  operation = engine::Runtime::Current().LoadSceneAsync(loadGameScene, engine::LoadSceneMode::Single);
  if (!operation) co_return;
  // Without this the new scene would replace the screen as soon as it was loaded, before Continue
  // could be offered.
  operation->allowSceneActivation = false;
  if (!boosterDialogShown && CustomUtils::RequestIOSReviewDialog()) {
    const auto busy = [] {
      const MultiAdManager* ads = MultiAdManager::InstanceIfSet();
      return !InForeground() || (ads && ads->IsShowAdInProgress());
    };
    while (busy()) co_await engine::NextFrame{};
  }
}

// Waits for the held load to reach 0.9 and then starts the Continue delay once. The flag covers
// the time in which the button is still hidden although its routine is already running.
void LoadSceneScript::LateUpdate() {
  if (showContinueCoroutineStarted || !operation || !continueButton || continueButton->sceneObject().activeSelf() ||
      operation->allowSceneActivation || operation->progress() < 0.9f)
    return;
  showContinueCoroutineStarted = true;
  StartRoutine(ShowContinueButton(CONTINUE_DELAY_SECONDS));
}

engine::Routine LoadSceneScript::ShowContinueButton(float waitBeforeShow) {
  co_await engine::WaitForSeconds(waitBeforeShow);
  engine::ui::Button* button = continueButton.Get();
  // Looked up and tested after the wait, since the button may have been removed or shown in the
  // meantime.
  if (!button || button->sceneObject().activeSelf()) co_return;
  button->sceneObject().SetActive(true);
  CustomUtils::Deactivate(loadingCircle.Get());
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) navigation->readyToInit = true;
}

void LoadSceneScript::ActivateScene() { StartRoutine(Activation()); }

engine::Routine LoadSceneScript::Activation() {
  // Awaited before the fade, so the loading screen stays in place until the request has finished.
  // It is skipped if the booster dialog was shown.
  if (!boosterDialogShown) co_await CustomUtils::RequestAndroidReviewDialog();
  engine::Log::Info("Activate");
  // If the load was never started there is nothing to release, and the screen stays as it is.
  if (!operation) co_return;
  CustomUtils::LogImportantProgramPhase("Loading screen - activate");
  // Hidden before the fade so that Continue cannot be pressed again while it runs.
  CustomUtils::Deactivate(continueButton ? &continueButton->sceneObject() : nullptr);
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) navigation->preventCursorVisible = true;
  CustomPlatformUtils::SetCursorVisible(false, true);
  CustomUtils::ScreenFadeOutToBlack(ACTIVATE_FADE_SECONDS);
  co_await engine::WaitForSecondsRealtime(ACTIVATE_FADE_SECONDS);
  // Done before the release because the ad manager is a shared instance, and a show still marked
  // as in progress could otherwise carry over into the next scene.
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet())
    ads->ForceResetAdShowInProgress("LoadSceneScript activating scene");
  operation->allowSceneActivation = true;
}

void LoadNamedSceneScript::LoadScene() { CustomSceneManager::LoadScene(newGameScene); }

}  // namespace game
