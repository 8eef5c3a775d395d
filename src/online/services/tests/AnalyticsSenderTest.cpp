// The analytics sender as the game drives it: the events a floor visit sends with their exact
// names and parameter order, the floor measurements in both end events, purchases and their
// failures, the user properties, and a store pre-launch test device that sends nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"
#include "ui/framework/ControlSettingsService.h"
#include "types/GamePrefKey.h"

namespace {

using game::CustomAnalyticsSender;
using game::DungeonFloor;
using game::GamePrefs;
using platform::AnalyticsEvent;
using platform::AnalyticsParameter;
using Value = std::variant<std::string, std::int64_t, double>;

constexpr float kDelta = 1.0f / 64.0f;  // exact in binary: whole seconds add up exactly


// A floor of the dungeon: the play state, the level manager and the recording analytics service.
struct Floor : services_testing::FreshRuntime {
  // The base class is constructed before these members, so the runtime already exists when they
  // create their objects in it. The references stay valid as long as the runtime keeps those
  // objects.
  game::GameData& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  game::LevelManager& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  platform::AnalyticsServiceStandIn& sink = platform::AnalyticsService::StandIn();

  Floor() {
    // The floor is set in the play state and in the level manager alike, so the events name the
    // same floor whichever of the two is read. HALLS_2 is reported as level 4.
    data.loadFloorNumber = DungeonFloor::HALLS_2;
    data.loadDifficulty = game::Difficulty::NIGHTMARE;
    levels.currentFloor = DungeonFloor::HALLS_2;
    // The scheme is written to the preferences and also committed to the settings service, so the
    // stored and the active value agree and each event can be compared with one fixed name.
    GamePrefs::SaveInt(game::GamePrefKey::CONTROL_SCHEME, static_cast<int>(game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE));
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE));
  }
  // Frames of play, each fed to the per-frame analytics tick as the game's start-up component does.
  void Play(int frames, float delta = kDelta) {
    // The tick gets the same delta as the step. Floor time and frame count therefore follow from
    // the arguments alone: 128 frames of 1/64 second are two seconds.
    for (int i = 0; i < frames; ++i) {
      rt.Step(delta);
      CustomAnalyticsSender::Tick(delta);
    }
  }
  // At least one event must have been sent, since back() on an empty list is undefined.
  const AnalyticsEvent& Last() const { return sink.events.back(); }
};

// Builds the expected list in the order written. Equality compares element by element, so a
// parameter in the wrong place fails as surely as a wrong value. Integers are written as
// std::int64_t because a variant holding another type never compares equal, even for the same
// number.
std::vector<AnalyticsParameter> P(std::initializer_list<std::pair<const char*, Value>> list) {
  std::vector<AnalyticsParameter> out;
  for (const auto& [name, value] : list) out.push_back({name, value});
  return out;
}

TEST(AnalyticsSender, AFloorWithADeathThenCompletionCountsTheDeathInBothEndEvents) {
  Floor floor;
  CustomAnalyticsSender::SendLevelStart();
  floor.Play(128);  // two seconds at 64 frames per second
  // Without a character the class is still sent, as an empty string, so the parameter list keeps
  // its shape. The death adds to the floor's count but does not end the floor.
  CustomAnalyticsSender::SendLevelFailOnDeath(nullptr, "Skeleton");
  // These frames add to those before the death: 128 + 64 = 192 frames in three seconds, still 64
  // per second, with the one death carried into the completion event.
  floor.Play(64);
  CustomAnalyticsSender::SendLevelComplete();
  // The floor has ended, so these frames are counted for none. The game over event carries only
  // the level and the control scheme.
  floor.Play(10);
  CustomAnalyticsSender::SendGameOver();  // no floor any more: no floor parameters

  ASSERT_EQ(floor.sink.EventNames(), (std::vector<std::string>{"level_start", "level_end", "level_end", "game_over"}));
  const std::string scheme = "JOYSTICK_MOVEMENT_LEFT_FREE";
  EXPECT_EQ(floor.sink.events[0].parameters,
            P({{"level", std::int64_t{4}}, {"level_name", "HALLS_2"}, {"difficulty", "NIGHTMARE"}, {"control_scheme", scheme}}));
  // The failure event adds killed_by and character_class to what the completion event sends. Both
  // give floor_sec as whole seconds.
  EXPECT_EQ(floor.sink.events[1].parameters,
            P({{"level", std::int64_t{4}}, {"success", std::int64_t{0}}, {"level_name", "HALLS_2"},
               {"difficulty", "NIGHTMARE"}, {"killed_by", "Skeleton"}, {"character_class", ""},
               {"control_scheme", scheme}, {"floor_sec", std::int64_t{2}}, {"avg_fps", std::int64_t{64}},
               {"deaths_floor", std::int64_t{1}}}));
  EXPECT_EQ(floor.sink.events[2].parameters,
            P({{"level", std::int64_t{4}}, {"success", std::int64_t{1}}, {"level_name", "HALLS_2"},
               {"difficulty", "NIGHTMARE"}, {"control_scheme", scheme}, {"floor_sec", std::int64_t{3}},
               {"avg_fps", std::int64_t{64}}, {"deaths_floor", std::int64_t{1}}}));
  EXPECT_EQ(floor.sink.events[3].parameters, P({{"level", std::int64_t{4}}, {"control_scheme", scheme}}));
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "game_over");
}

TEST(AnalyticsSender, AShortFloorHasNoFrameRateAndStallsDoNotCount) {
  Floor floor;
  CustomAnalyticsSender::SendLevelStart();
  // 30 / 64 is about 0.47 seconds, which is reported as 0 whole seconds and is too short for a
  // meaningful rate.
  floor.Play(30);
  // If the stalls counted, the floor would have lasted 0.47 + 1.5 = 1.97 seconds and floor_sec
  // would be 1.
  floor.Play(3, 0.5f);  // stalls of half a second are not play
  CustomAnalyticsSender::SendLevelComplete();
  const AnalyticsEvent& end = floor.Last();
  EXPECT_EQ(end.Find("floor_sec")->value, Value{std::int64_t{0}});
  // -1 tells a report that no rate was measured, which a 0 would leave open.
  EXPECT_EQ(end.Find("avg_fps")->value, Value{std::int64_t{-1}});
  EXPECT_FALSE(CustomAnalyticsSender::State().floorActive);
}

TEST(AnalyticsSender, ARepeatedLevelSendsNoSuccessButEndsTheFloor) {
  Floor floor;
  CustomAnalyticsSender::SendLevelStart();
  // Set after the start event, so only the completion is affected. The floor must still be closed
  // and the action recorded, or later frames would be added to a finished floor.
  floor.data.levelRepeated = true;
  CustomAnalyticsSender::SendLevelComplete();
  EXPECT_EQ(floor.sink.EventNames(), (std::vector<std::string>{"level_start"}));
  EXPECT_FALSE(CustomAnalyticsSender::State().floorActive);
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "level_complete");
}

TEST(AnalyticsSender, GemsAndAdsAndPurchasesCarryTheirParametersInOrder) {
  Floor floor;
  auto& wallet = floor.rt.CreateObject("Store").AddComponent<game::InAppPurchaseManager>();
  // The wallet sends the currency events itself, so this test also covers the way from a gem
  // change to its event. The purpose becomes a parameter, and spending repeats it as item_name.
  wallet.AddGems(30, true, game::GemPurpose::WATCH_AD);
  wallet.RemoveGems(12, true, game::GemPurpose::UNLOCK_BAG);
  // An empty placement is sent as "unknown", so the event never carries a blank name.
  CustomAnalyticsSender::SendAdOffer("");
  CustomAnalyticsSender::SendAdSkip("shop_refresh");
  CustomAnalyticsSender::InAppProductPurchaseFailed("com.quillfarrow.gems300",
                                                    "Purchase failed: BillingResponseCode = 7, item already owned");
  // Reported in whole minutes: 125 seconds become 2.
  GamePrefs::SaveLong(game::GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 125);
  const CustomAnalyticsSender::StoreProduct product{"com.quillfarrow.gems500"};
  const CustomAnalyticsSender::ProductMetadata price{4.99, "EUR"};
  // The last two arguments are the restore flag and the first-purchase flag. This call is a
  // purchase by the player and the first one, so it gives origin "user" and is_first_purchase 1.
  CustomAnalyticsSender::InAppProductBought(&product, &price, false, true);
  // Without price data the event is still sent, with a price of -1.0. A restored product is not a
  // first purchase and must not set the payer property a second time.
  CustomAnalyticsSender::InAppProductBought(&product, nullptr, true, false);  // a restore

  // Taken after the last send, so the indexes below match the list of names checked next.
  const auto& e = floor.sink.events;
  ASSERT_EQ(floor.sink.EventNames(),
            (std::vector<std::string>{"earn_virtual_currency", "spend_virtual_currency", "qf_ad_offer", "qf_ad_skip",
                                      "purchase_failed", "qf_iap_context", "qf_iap_context"}));
  EXPECT_EQ(e[0].parameters, P({{"virtual_currency_name", "GEM"}, {"gem_purpose", "WATCH_AD"}, {"value", std::int64_t{30}}}));
  EXPECT_EQ(e[1].parameters, P({{"virtual_currency_name", "GEM"}, {"gem_purpose", "UNLOCK_BAG"},
                                {"item_name", "UNLOCK_BAG"}, {"value", std::int64_t{12}}}));
  EXPECT_EQ(e[2].parameters, P({{"ad_placement", "unknown"}}));
  EXPECT_EQ(e[3].parameters, P({{"ad_placement", "shop_refresh"}}));
  // The product name stays whole, while the reason is cut down to its heading and the billing
  // code, so equal failures group together whatever their wording.
  EXPECT_EQ(e[4].parameters, P({{"product_name", "com.quillfarrow.gems300"}, {"failure_reason", "Purchase failed/7"}}));
  const std::string scheme = "JOYSTICK_MOVEMENT_LEFT_FREE";
  // The names are compared as one list, which fixes their order; the values that matter are looked
  // up by name below.
  EXPECT_EQ(e[5].ParameterNames(),
            (std::vector<std::string>{"product_id", "price", "currency", "control_scheme",
                                      "TOTAL_TIME_PLAYED_IN_MINUTES", "TOTAL_WATCH_ADS", "is_first_purchase",
                                      "purchase_origin", "level"}));
  EXPECT_EQ(e[5].Find("price")->value, Value{4.99});
  EXPECT_EQ(e[5].Find("currency")->value, Value{std::string("EUR")});
  EXPECT_EQ(e[5].Find("is_first_purchase")->value, Value{std::int64_t{1}});
  EXPECT_EQ(e[5].Find("purchase_origin")->value, Value{std::string("user")});
  EXPECT_EQ(e[5].Find("TOTAL_TIME_PLAYED_IN_MINUTES")->value, Value{std::int64_t{2}});
  EXPECT_EQ(e[6].Find("price")->value, Value{-1.0});
  EXPECT_EQ(e[6].Find("is_first_purchase")->value, Value{std::int64_t{0}});
  EXPECT_EQ(e[6].Find("purchase_origin")->value, Value{std::string("restore_or_redelivery")});
  // The first purchase made the player a payer, once.
  EXPECT_EQ(floor.sink.UserPropertySets("payer"), 1);
  EXPECT_EQ(floor.sink.userProperties.at("payer"), "yes");
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "purchase");
}

TEST(AnalyticsSender, PurchaseFailureReasonsAreShortAndStable) {
  engine::Runtime rt;
  const std::string longReason(150, 'x');
  // The text is trimmed and cut at the first colon, and a billing code found anywhere in it is
  // added after a slash. With nothing before the colon only "/3" remains, and a marker without
  // digits leaves the text as it was. Blank input becomes "unknown", and 150 characters are cut to
  // 100.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "unknown"},
      {"  no colon here  ", "no colon here"},
      {longReason, longReason.substr(0, 100)},
      {"Purchase failed: BillingResponseCode = 7, item already owned", "Purchase failed/7"},
      {"BillingResponseCode =;", "BillingResponseCode =;"},  // no code after the marker
      {": BillingResponseCode = 3\n", "/3"},
      {"UserCancelled: the player closed the dialog", "UserCancelled"},
  };
  for (const auto& [reason, normalized] : cases)
    EXPECT_EQ(CustomAnalyticsSender::NormalizePurchaseFailureReason(reason), normalized) << reason;
}

TEST(AnalyticsSender, TheControlsPropertyIsSetOnChangeOrWhenForced) {
  Floor floor;
  using game::ControlScheme;
  // Four calls make three records: the first sends, the second is dropped as unchanged, the third
  // is forced, and the fourth brings a new scheme.
  CustomAnalyticsSender::SetControlsUserProperty(ControlScheme::BUTTONS_STRAFING_LEFT);
  CustomAnalyticsSender::SetControlsUserProperty(ControlScheme::BUTTONS_STRAFING_LEFT);
  CustomAnalyticsSender::SetControlsUserProperty(ControlScheme::BUTTONS_STRAFING_LEFT, true);
  CustomAnalyticsSender::SetControlsUserProperty(ControlScheme::JOYSTICK_STRAFING_RIGHT);
  EXPECT_EQ(floor.sink.userPropertyCalls,
            (std::vector<std::pair<std::string, std::string>>{{"controls", "BUTTONS_STRAFING_LEFT"},
                                                              {"controls", "BUTTONS_STRAFING_LEFT"},
                                                              {"controls", "JOYSTICK_STRAFING_RIGHT"}}));
  // A failing service is logged and the scheme is not remembered as sent.
  engine::LogCapture log;
  // The failure must not escape to the caller. Because the last scheme sent stays the old one, a
  // later call with the same new scheme still counts as a change and is tried again.
  floor.sink.userPropertiesFail = true;
  CustomAnalyticsSender::SetControlsUserProperty(ControlScheme::BUTTONS_STRAFING_TOP);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Failed to set controls user property: analytics service failed"));
  EXPECT_EQ(CustomAnalyticsSender::State().lastSentControlScheme, ControlScheme::JOYSTICK_STRAFING_RIGHT);
}

TEST(AnalyticsSender, StartUpPropertiesNameTheActiveSchemeAndAPayer) {
  Floor floor;
  // One permanent purchase on record is enough to be reported as a payer at start-up.
  GamePrefs::SaveInt(game::GamePrefKey::TOTAL_PERMANENT_BUYS, 1);
  // Without remote configuration there is no forced-ads state to report.
  CustomAnalyticsSender::SetStartupUserProperties();
  EXPECT_EQ(floor.sink.userProperties.at("controls"), "JOYSTICK_MOVEMENT_LEFT_FREE");
  EXPECT_EQ(floor.sink.userProperties.at("payer"), "yes");
  EXPECT_EQ(floor.sink.userProperties.count("forced_ads"), 0u);
  // From here a configuration exists, so the forced-ads properties appear. The expected values are
  // asked of the component itself, which keeps the test independent of its defaults.
  auto& remote = floor.rt.CreateObject("RemoteConfig").AddComponent<game::RemoteConfigManager>();
  CustomAnalyticsSender::SetStartupUserProperties();
  EXPECT_EQ(floor.sink.userProperties.at("forced_ads"), remote.GetInterstitialForced() ? "on" : "off");
  EXPECT_EQ(floor.sink.userProperties.at("exp_forced_ads"), remote.GetForcedAdsTestLabel());
}

TEST(AnalyticsSender, APreLaunchTestDeviceSendsNothingButKeepsActionsAndCounters) {
  Floor floor;
  // Set before the first send, so not even the start event gets out. The check guards only what
  // reaches the service; the bookkeeping around it goes on.
  game::ApplicationManager::State().isPreLaunchReportDevice = true;
  CustomAnalyticsSender::SendLevelStart();
  floor.Play(90);
  CustomAnalyticsSender::SendLevelFailOnDeath(nullptr, "Bat");
  CustomAnalyticsSender::SendAdOffer("skills_reset");
  CustomAnalyticsSender::SetControlsUserProperty(game::ControlScheme::BUTTONS_STRAFING_LEFT);
  CustomAnalyticsSender::SetPayerUserProperty(true);
  EXPECT_TRUE(floor.sink.events.empty());
  EXPECT_TRUE(floor.sink.userPropertyCalls.empty());
  // The death leaves the floor open and counted, and all 90 frames are there. The last action is
  // the ad offer, as setting user properties is not recorded as an action.
  const CustomAnalyticsSender::RuntimeState& s = CustomAnalyticsSender::State();
  EXPECT_EQ(s.lastAction, "ad_offer");
  EXPECT_TRUE(s.floorActive);
  EXPECT_EQ(s.floorDeaths, 1);
  EXPECT_EQ(s.floorFrames, 90);
}

TEST(AnalyticsSender, BossStatisticsAreNamedByTheBossAndTheDifficulty) {
  Floor floor;
  auto& hero = floor.rt.CreateObject("Hero").AddComponent<game::PlayerCharacter>();
  hero.characterClass = game::CharacterClass::MAGE;
  hero.charGemsBought = 300;
  hero.charWatchAds = 4;
  // Permanent and consumable purchases are added up in the event: 1 + 2 gives INAPPS_PURCHASED 3.
  hero.charPermanentBuys = 1;
  hero.charConsumableBuys = 2;
  using game::CustomLocation;
  // Of the four calls only the first two send. HALLS_3 counts as the second boss and CAVES_3 as
  // the third. HALLS_2 has no boss statistics, and the last call is at DUNGEON instead of
  // DUNGEON_BOSS.
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::HALLS_3, CustomLocation::DUNGEON_BOSS,
                                                          game::Difficulty::NORMAL);
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::CAVES_3, CustomLocation::DUNGEON_BOSS,
                                                          game::Difficulty::HELL_2);
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::HALLS_2, CustomLocation::DUNGEON_BOSS,
                                                          game::Difficulty::NORMAL);
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(DungeonFloor::HALLS_3, CustomLocation::DUNGEON,
                                                          game::Difficulty::NORMAL);
  ASSERT_EQ(floor.sink.EventNames(),
            (std::vector<std::string>{"stats_after_second_boss_NORMAL", "stats_after_third_boss_HELL_2"}));
  // The hero without controls has no scheme of its own.
  EXPECT_EQ(floor.sink.events[0].parameters,
            P({{"TIME_PLAYED_IN_MINUTES", std::int64_t{0}}, {"character_class", "MAGE"}, {"GEMS_BOUGHT", std::int64_t{300}},
               {"WATCH_ADS", std::int64_t{4}}, {"INAPPS_PURCHASED", std::int64_t{3}}, {"control_scheme", ""}}));
}

TEST(AnalyticsSender, TheComponentSendsItsEventOnItsTriggerOnly) {
  Floor floor;
  engine::SceneObject& object = floor.rt.CreateObject("Shop button");
  auto& button = object.AddComponent<engine::ui::Button>();
  // Switched off before the component is added, so its event name and trigger are set before it is
  // first enabled and can attach to the button.
  object.SetActive(false);
  auto& clicked = object.AddComponent<CustomAnalyticsSender>();
  clicked.customEventName = "shop_opened";
  clicked.triggerBy = game::CustomEventType::BUTTON_CLICK;
  clicked.paramFirstName = "origin";
  clicked.paramFirstValue = "city";
  // This object is active from the start, yet its fields can still be filled in here because the
  // START trigger fires during the next step and not when the component is added.
  auto& created = floor.rt.CreateObject("Menu").AddComponent<CustomAnalyticsSender>();
  created.customEventName = "menu_seen";
  created.triggerBy = game::CustomEventType::START;
  engine::LogCapture log;
  object.SetActive(true);
  // The start event is sent within this step, before the click, which gives the order checked
  // below.
  floor.rt.Step(kDelta);
  button.Click();
  object.SetActive(false);
  button.Click();  // disabled: no handler any more

  ASSERT_EQ(floor.sink.EventNames(), (std::vector<std::string>{"menu_seen", "shop_opened"}));
  // No parameter name was set on this component, so the event goes out without parameters.
  EXPECT_TRUE(floor.sink.events[0].parameters.empty());
  EXPECT_EQ(floor.sink.events[1].parameters, P({{"origin", "city"}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Sending custom event: shop_opened called by BUTTON_CLICK"));
}

TEST(AnalyticsSender, TheSinkWritesWhatWouldBeSentAsJsonLines) {
  Floor floor;
  const std::string path = floor.scratch.path() + "/analytics.jsonl";
  // Must be called before the sends, as the lines hold what is sent from then on.
  floor.sink.WriteJsonLinesTo(path);
  CustomAnalyticsSender::SendPostScore(1200);
  CustomAnalyticsSender::SetPayerUserProperty(true);
  // The file is read while the sink is still alive, so each line has to be on disk as soon as its
  // event is sent, not when the sink closes.
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // One object per line, with events and user properties told apart by their first key. Numbers
  // are written bare, without quotes.
  EXPECT_EQ(first, R"({"event":"post_score","parameters":[{"name":"score","value":1200}]})");
  EXPECT_EQ(second, R"({"userProperty":"payer","value":"yes"})");
}

}  // namespace
