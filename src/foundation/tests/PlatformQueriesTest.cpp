// Platform and device queries: the best-effort country, the handheld-PC and desktop variants, the
// cursor rules, graphics vendors and the developer-account test.
#include <gtest/gtest.h>

#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "platform/services/PlatformBridge.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "TextsTestWorld.h"
#include "ui/framework/UINavigationManager.h"

namespace {

using game::CustomPlatformUtils;
using platform::PlatformBridgeStandIn;
using texts_test::World;
using Answer = PlatformBridgeStandIn::Answer;

// The sources are tried in a fixed order: network, SIM, locale, runtime region, culture name. A
// code counts only if it is two letters once trimmed and upper-cased, and ZZ means that no country
// was found. With "usa" from the network and " ca\t" from the SIM, the first is discarded and the
// second gives CA.
TEST(CountryDetection, SourcesInOrderWithTheLogLine) {
  struct Case {
    const char* name;
    // An unset answer, an empty value and a failure are different inputs. With DE as the runtime
    // region, an empty country from the configuration locale ends in ZZ, while a failed locale
    // query goes on to DE.
    Answer network;
    Answer sim;
    Answer locales;
    Answer configurationLocale;
    // Consulted only when the locale sources give no answer at all. A locale answer of "419" is
    // still an answer: it fails the two-letter test and the result is ZZ, although the culture
    // name en-US could have supplied US.
    const char* runtimeRegion;
    const char* culture;
    const char* bestEffort;
    // Covers network and SIM alone, and is nullopt when neither yields a code, even where the best
    // effort still finds a country through the locale. It does not use ZZ.
    std::optional<std::string> telephony;
    const char* logLine;  // nullptr: not checked
  };
  const Case cases[] = {
      {"network with a blank, then SIM", PlatformBridgeStandIn::Value("us "), PlatformBridgeStandIn::Value("gb"), {}, {}, "", "en-US",
       "US", "US", "[CountryDetect] [Recompute] netIso=US simIso=GB locIso=US -> bestEffort=US"},
      {"SIM only", {}, PlatformBridgeStandIn::Value("de"), {}, {}, "", "en-US", "DE", "DE", nullptr},
      {"locale region only", {}, {}, PlatformBridgeStandIn::Value("FR"), {}, "", "en-US", "FR", std::nullopt,
       "[CountryDetect] [Recompute] netIso=null simIso=null locIso=FR -> bestEffort=FR"},
      {"empty first locale falls back to the configuration locale", {}, {}, PlatformBridgeStandIn::Value(""),
       PlatformBridgeStandIn::Value("it"), "", "en-US", "IT", std::nullopt, nullptr},
      {"an empty configuration country is a result: no runtime region", PlatformBridgeStandIn::Fails(), PlatformBridgeStandIn::Fails(),
       {}, PlatformBridgeStandIn::Value(""), "DE", "en-US", "ZZ", std::nullopt,
       "[CountryDetect] [Recompute] netIso=null simIso=null locIso=null -> bestEffort=ZZ"},
      {"the locale road fails: runtime region", {}, {}, PlatformBridgeStandIn::Fails(), {}, "DE", "en-US", "DE", std::nullopt, nullptr},
      {"no locales at all: runtime region", {}, {}, {}, {}, "NL", "en-US", "NL", std::nullopt, nullptr},
      {"runtime region empty: the culture name", {}, {}, {}, {}, "", "en-GB", "GB", std::nullopt, nullptr},
      {"a three-letter network code is discarded", PlatformBridgeStandIn::Value("usa"), PlatformBridgeStandIn::Value(" ca\t"), {}, {}, "",
       "en-US", "CA", "CA", nullptr},
      {"a numeric region is not two letters", {}, {}, PlatformBridgeStandIn::Value("419"), {}, "", "en-US", "ZZ", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    engine::Culture::SetCurrent(engine::Culture::Get(c.culture));
    auto& bridge = platform::PlatformBridge::StandIn();
    bridge.networkCountry = c.network;
    bridge.simCountry = c.sim;
    bridge.localesCountry = c.locales;
    bridge.configurationLocaleCountry = c.configurationLocale;
    bridge.runtimeRegion = c.runtimeRegion;
    // The country is worked out once per run: start each case as a new run.
    CustomPlatformUtils::ResetStaticState();
    // The capture has to start before the first query, because that query does the working out and
    // writes the log line.
    engine::LogCapture log;
    EXPECT_EQ(CustomPlatformUtils::GetBestEffortIso2(), c.bestEffort);
    EXPECT_EQ(CustomPlatformUtils::GetTelephonyIso2(), c.telephony);
    if (c.logLine) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logLine));
    }
    // Two queries were made, yet one info line is expected: asking for the telephony country must
    // not log a second time.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
  }
}

// The argument is normalised before the comparison, so " zz " becomes ZZ and matches the unknown
// country. An empty or three-letter argument normalises to nothing and matches no country, not
// even the unknown one.
TEST(CountryDetection, WorkedOutOncePerRunAndComparedNormalised) {
  World w;
  engine::Culture::SetCurrent(engine::Culture::Invariant());  // no region in the culture name either
  auto& bridge = platform::PlatformBridge::StandIn();
  EXPECT_TRUE(CustomPlatformUtils::IsBestEffortCountry(" zz "));
  EXPECT_FALSE(CustomPlatformUtils::IsBestEffortCountry(""));
  EXPECT_FALSE(CustomPlatformUtils::IsBestEffortCountry("ZZZ"));
  // The answer has been worked out by now. Giving the network a valid country afterwards must
  // change neither the result nor the number of bridge queries, which shows that the kept answer
  // is used and the sources are not asked again.
  int asked = bridge.queryCount;
  bridge.networkCountry = PlatformBridgeStandIn::Value("us");
  EXPECT_EQ(CustomPlatformUtils::GetBestEffortIso2(), "ZZ");
  EXPECT_EQ(bridge.queryCount, asked);
}

TEST(CountryDetection, TheLogLineNeedsTheEngineLogSwitchedOn) {
  World w;
  engine::Culture::SetCurrent(engine::Culture::Invariant());
  engine::LogCapture log;
  // The switch silences the line without stopping the detection, so ZZ is still returned. It is
  // static state and is turned on again before the check, so that it does not stay off for later
  // tests.
  engine::Log::SetEnabled(false);
  EXPECT_EQ(CustomPlatformUtils::GetBestEffortIso2(), "ZZ");
  engine::Log::SetEnabled(true);
  EXPECT_TRUE(log.Entries().empty());
}

// NormalizeIso2OrNull treats a missing, an empty and a one-letter text alike: all give nullopt.
// SafeMcc writes -1 as the text null, the same word the country log line prints for a source
// without a code.
TEST(CountryDetection, SmallHelpers) {
  EXPECT_EQ(CustomPlatformUtils::NormalizeIso2OrNull(std::nullopt), std::nullopt);
  EXPECT_EQ(CustomPlatformUtils::NormalizeIso2OrNull(""), std::nullopt);
  EXPECT_EQ(CustomPlatformUtils::NormalizeIso2OrNull("  de\n"), "DE");
  EXPECT_EQ(CustomPlatformUtils::NormalizeIso2OrNull("d"), std::nullopt);
  EXPECT_EQ(CustomPlatformUtils::SafeMcc(-1), "null");
  EXPECT_EQ(CustomPlatformUtils::SafeMcc(262), "262");
}

TEST(BuildVariant, HandheldPcDesktopAndCursor) {
  World w;
  auto& facts = platform::DeviceFacts::StandIn();
  facts.deviceName = "Handheld SteamDeck OLED";
  // The desktop flag is on from the start, so the false answers below come from the device name:
  // being recognised as the handheld overrides the desktop variant and takes the cursor away with
  // it.
  w.Data().pcTest = true;
  EXPECT_TRUE(CustomPlatformUtils::IsSteamDeck());
  EXPECT_FALSE(CustomPlatformUtils::IsPCVersion());
  EXPECT_FALSE(CustomPlatformUtils::IsCursorVisible());
  EXPECT_FALSE(CustomPlatformUtils::IsCursorSupportedOnThisPlatform());

  // The answer stays cached until the cache is emptied.
  facts.deviceName = "Desktop";
  EXPECT_TRUE(CustomPlatformUtils::IsSteamDeck());
  // Needed after each change to the inputs of IsSteamDeck. Without it the true answer from the
  // first device name would persist and the desktop checks below would fail.
  CustomPlatformUtils::ResetIsSteamDeckCache();
  EXPECT_FALSE(CustomPlatformUtils::IsSteamDeck());
  EXPECT_TRUE(CustomPlatformUtils::IsPCVersion());
  EXPECT_TRUE(CustomPlatformUtils::IsKeybordEnabled());
  EXPECT_TRUE(CustomPlatformUtils::IsCursorVisible());

  // The device is still named "Desktop" here, so the test flag alone is enough to make the answer
  // true. The false answer just cached has to be dropped first.
  w.Data().steamdeckTest = true;
  CustomPlatformUtils::ResetIsSteamDeckCache();
  EXPECT_TRUE(CustomPlatformUtils::IsSteamDeck());
}

// Asking for a flag before any GameData exists must give false and not fail. The queries differ
// afterwards: IsSteamVersion reads GameData on each call and picks up the later change, while
// IsSteamDeck has already stored its answer.
TEST(BuildVariant, WithoutGameDataEveryFlagIsOff) {
  World w;
  EXPECT_FALSE(CustomPlatformUtils::IsPCVersion());
  EXPECT_FALSE(CustomPlatformUtils::IsSteamVersion());
  EXPECT_FALSE(CustomPlatformUtils::IsPlayTestVersion());
  EXPECT_FALSE(CustomPlatformUtils::IsSteamDeck());  // a cached answer that ignores a later GameData
  w.Data().steamdeckTest = true;
  w.Data().steamVersion = true;
  EXPECT_FALSE(CustomPlatformUtils::IsSteamDeck());
  EXPECT_TRUE(CustomPlatformUtils::IsSteamVersion());
  EXPECT_TRUE(CustomPlatformUtils::IsHandheld());
  EXPECT_FALSE(CustomPlatformUtils::IsKeybordEnabled());
  // The keyboard rule depends on the device type as well as on the desktop variant. The handheld
  // type just checked has the keyboard off; an unknown type turns it on, although pcTest was never
  // set.
  platform::DeviceFacts::StandIn().deviceType = platform::DeviceType::Unknown;
  EXPECT_TRUE(CustomPlatformUtils::IsUnknownDeviceType());
  EXPECT_TRUE(CustomPlatformUtils::IsKeybordEnabled());
}

// Vendor and name are both optional, and either may be missing without an error. NVIDIA is
// recognised here with no device name and Adreno with no vendor. The "ATI Technologies" row fixes
// a limit: a Radeon card whose texts do not mention AMD does not count as AMD.
TEST(BuildVariant, GraphicsVendors) {
  struct Case {
    std::optional<std::string> vendor;
    std::optional<std::string> name;
    bool amd;
    bool nvidia;
    bool adreno;
  };
  const Case cases[] = {
      {"Advanced Micro Devices", "AMD Radeon RX 7600", true, false, false},
      {"NVIDIA Corporation", std::nullopt, false, true, false},
      {std::nullopt, "Qualcomm Adreno (TM) 740", false, false, true},
      {"ATI Technologies", "Radeon", false, false, false},
      {std::nullopt, std::nullopt, false, false, false},
  };
  for (const Case& c : cases) {
    World w;
    auto& facts = platform::DeviceFacts::StandIn();
    facts.graphicsVendor = c.vendor;
    facts.graphicsName = c.name;
    EXPECT_EQ(CustomPlatformUtils::IsAMDGPUUsed(), c.amd);
    EXPECT_EQ(CustomPlatformUtils::IsNvidiaGPUUsed(), c.nvidia);
    EXPECT_EQ(CustomPlatformUtils::IsAdrenoGraphicsDevice(), c.adreno);
  }
}

TEST(Cursor, HidingLocksUnlessTransparentAndShowingAlwaysUnlocks) {
  World w;
  auto& facts = platform::DeviceFacts::StandIn();
  CustomPlatformUtils::SetCursorVisible(false);
  EXPECT_FALSE(facts.cursorVisible);
  EXPECT_EQ(facts.cursorLock, platform::CursorLockMode::Locked);

  // The second argument asks for a transparent cursor, which is hidden but free to move. The lock
  // left by the previous call therefore has to be released, not merely left unset.
  CustomPlatformUtils::SetCursorVisible(false, true);
  EXPECT_EQ(facts.cursorLock, platform::CursorLockMode::None);

  // Confined is neither of the modes the calls above produced, so the check shows that showing the
  // cursor resets whatever lock it finds.
  facts.cursorLock = platform::CursorLockMode::Confined;
  CustomPlatformUtils::SetCursorVisible(true);
  EXPECT_TRUE(facts.cursorVisible);
  EXPECT_EQ(facts.cursorLock, platform::CursorLockMode::None);

  // Equal states are not written again.
  int visibleSets = facts.cursorVisibleSets;
  int lockSets = facts.cursorLockSets;
  CustomPlatformUtils::SetCursorVisible(true);
  EXPECT_EQ(facts.cursorVisibleSets, visibleSets);
  EXPECT_EQ(facts.cursorLockSets, lockSets);
}

// SetCursorVisible remembers what was asked for, and RefreshCursorVisibility applies it again
// after other code has changed the real cursor. That memory counts only in the desktop version;
// elsewhere a refresh hides the cursor even if showing it was the last request.
TEST(Cursor, RefreshReappliesTheMemoryOrLetsTheNavigationControllerDecide) {
  World w;
  auto& facts = platform::DeviceFacts::StandIn();
  w.Data().pcTest = true;
  CustomPlatformUtils::SetCursorVisible(false);  // locked
  facts.cursorVisible = true;                    // something else showed it
  CustomPlatformUtils::RefreshCursorVisibility();
  EXPECT_FALSE(facts.cursorVisible);
  EXPECT_EQ(facts.cursorLock, platform::CursorLockMode::Locked);

  w.Data().pcTest = false;  // outside the desktop version the cursor is always hidden
  CustomPlatformUtils::SetCursorVisible(true);
  CustomPlatformUtils::RefreshCursorVisibility();
  EXPECT_FALSE(facts.cursorVisible);
  EXPECT_EQ(facts.cursorLock, platform::CursorLockMode::None);  // an unlocked cursor stays unlocked

  // The cursor is hidden at this point, so the visible result at the end has to come from the
  // refresh, which now runs with the desktop flag on again and a controller attached to the
  // navigation manager.
  auto& navigation = w.rt.CreateObject("Navigation").AddComponent<game::UINavigationManager>();
  auto& controller = navigation.sceneObject().AddComponent<game::CursorAutoHideController>();
  controller.onlyTransparent = true;
  navigation.cursorAutoHideController = &controller;
  w.Data().pcTest = true;
  CustomPlatformUtils::RefreshCursorVisibility();
  EXPECT_TRUE(facts.cursorVisible);
}

// The setting is a comma-separated list whose entries are trimmed, so "g-9, g-1" contains g-1. The
// player has to be signed in and the id has to match an entry.
TEST(DeveloperAccount, OnlyASignedInPlayerWhoseIdIsListed) {
  struct Case {
    const char* name;
    bool signedIn;
    const char* playerId;
    // The value "," holds nothing but empty entries. Paired with an empty player id, it checks
    // that two empty texts are not taken for a match.
    const char* allowed;  // the build setting; nullptr: unset
    bool expected;
  };
  const Case cases[] = {
      {"nobody is listed by default", true, "g-1", nullptr, false},
      {"listed and signed in", true, "g-1", "g-9, g-1", true},
      {"a different id", true, "g-2", "g-1", false},
      {"the display name does not count", true, "g-2", "3Tyrel", false},
      {"not signed in", false, "g-1", "g-1", false},
      {"an empty id never matches", true, "", ",", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    auto& services = platform::MobileServices::StandIn();
    // Each signed-in player gets the same display name, so the row that lists this name shows that
    // only the id is compared.
    if (c.signedIn) services.SignIn(c.playerId, "3Tyrel");
    if (c.allowed) game::BuildSettings::Override(CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, c.allowed);
    EXPECT_EQ(CustomPlatformUtils::IsCurrentUserMyAccount(), c.expected);
    // The wider query gives the same answers because the tests do not run as a development build;
    // otherwise it would be true in the rows that expect false.
    EXPECT_EQ(CustomPlatformUtils::IsDevelopmentOrMyAccount(), c.expected);
  }
}

// The id is listed, so the refusal can only come from the exception. It has to be caught inside
// the query and turned into false; if it escaped, the test would fail.
TEST(DeveloperAccount, AFailingGameServiceIsNoDeveloper) {
  class Failing : public platform::MobileServicesStandIn {
   public:
    bool IsSignedIn() const override { throw std::runtime_error("services down"); }
  };
  World w;
  platform::MobileServices::Install(std::make_unique<Failing>());
  game::BuildSettings::Override(CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, "g-1");
  EXPECT_FALSE(CustomPlatformUtils::IsCurrentUserMyAccount());
}

// The preference is off until saved and is read anew on each call, so the saved value takes effect
// without any reset.
TEST(BuildVariant, DebugLoggingPreference) {
  World w;
  EXPECT_FALSE(CustomPlatformUtils::IsDebugLoggingEnabled());
  game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
  EXPECT_TRUE(CustomPlatformUtils::IsDebugLoggingEnabled());
  EXPECT_TRUE(CustomPlatformUtils::IsAndroid() && CustomPlatformUtils::IsMobile() && !CustomPlatformUtils::IsIOS());
  // Pins the build number: raising it in the code means changing it here too.
  EXPECT_EQ(CustomPlatformUtils::GetGameBuildNumberVersion(), 100663);
}

// The platform profile is the device stand-in's setting: Android unless a test or the start-up
// chooses another.
TEST(BuildVariant, ThePlatformProfileDecidesTheTarget) {
  World w;
  struct Row {
    platform::PlatformProfile profile;
    bool android, ios, mobile;
  };
  const Row rows[] = {
      {platform::PlatformProfile::Android, true, false, true},
      {platform::PlatformProfile::IOS, false, true, true},
      {platform::PlatformProfile::Desktop, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.profile));
    // The profile changes three times within one World and no cache is reset, so the target
    // queries have to read it on each call.
    platform::DeviceFacts::StandIn().profile = row.profile;
    EXPECT_EQ(CustomPlatformUtils::IsAndroid(), row.android);
    EXPECT_EQ(CustomPlatformUtils::IsIOS(), row.ios);
    EXPECT_EQ(CustomPlatformUtils::IsMobile(), row.mobile);
  }
}

}  // namespace
