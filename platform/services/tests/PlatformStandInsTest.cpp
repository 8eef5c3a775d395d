// The stand-ins of the runtime permissions, the asset-pack delivery and the application's version:
// scripted answers in order, then a standing one; a pack folder delivered over frames with its
// progress, its failures and its wait for Wi-Fi; and the build's own version text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/AssetDelivery.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/RuntimePermissions.h"

namespace {

using namespace platform;

constexpr const char* kStorage = "android.permission.READ_EXTERNAL_STORAGE";

TEST(RuntimePermissions, AnswersComeFromTheScriptThenTheStandingAnswer) {
  using A = PermissionAnswer;
  struct Case {
    const char* line;            // the run's setting; none: nothing scripted
    std::vector<A> answers;      // of four requests in a row
    bool grantedAfter;
  };
  // Answers are used up in order and the last one then stands: "ask,denied" gives ShouldAsk,
  // Denied, Denied, Denied. A grant ends the script early, so the "denied" after "granted" is
  // never reached. Spaces around the line, the equals sign and the commas do not matter.
  const Case cases[] = {
      {nullptr, {A::ShouldAsk, A::ShouldAsk, A::ShouldAsk, A::ShouldAsk}, false},  // never answered
      {"permission android.permission.READ_EXTERNAL_STORAGE = granted", {A::Granted, A::Granted, A::Granted, A::Granted}, true},
      {"permission android.permission.READ_EXTERNAL_STORAGE = denied", {A::Denied, A::Denied, A::Denied, A::Denied}, false},
      // Dismissed once, refused, then allowed: once granted it stays granted.
      {"permission android.permission.READ_EXTERNAL_STORAGE = ask, denied, granted, denied",
       {A::ShouldAsk, A::Denied, A::Granted, A::Granted}, true},
      {"  permission android.permission.READ_EXTERNAL_STORAGE=ask,denied  ", {A::ShouldAsk, A::Denied, A::Denied, A::Denied}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "(none)");
    engine::Runtime rt;
    RuntimePermissionsStandIn& stand = RuntimePermissions::StandIn();
    if (c.line) {
      ASSERT_EQ(stand.Configure(c.line), std::nullopt);
    }
    std::vector<A> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(RuntimePermissions::Get().RequestPermission(kStorage));
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(stand.HasPermission(kStorage), c.grantedAfter);
    // Every request is recorded, including those made after the permission was granted.
    EXPECT_EQ(stand.requests, std::vector<std::string>(4, kStorage));
    EXPECT_FALSE(stand.HasPermission("android.permission.CAMERA"));
  }
}

TEST(RuntimePermissions, RefusedSettingsNameTheirFault) {
  struct Case {
    const char* line;
    const char* named;
  };
  // Each fragment must appear in the refusal. The trailing comma in the last case makes a second,
  // empty answer, which is named as a pair of quotes with nothing between them.
  for (const Case c : {Case{"permission x = maybe", "\"maybe\""}, Case{"permission = granted", "needs a name"},
                       Case{"permissions x = granted", "not \"permission"}, Case{"permission x granted", "not \"permission"},
                       Case{"permission x = granted,", "\"\""}}) {
    SCOPED_TRACE(c.line);
    engine::Runtime rt;
    const std::optional<std::string> refused = RuntimePermissions::StandIn().Configure(c.line);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(c.named), std::string::npos) << *refused;
    EXPECT_EQ(RuntimePermissions::Get().RequestPermission("x"), PermissionAnswer::ShouldAsk);  // nothing taken
  }
}

struct PackFolder {
  engine::testing::ScratchFolder folder;
  void Pack(const std::string& name, const std::string& scenes) {
    std::filesystem::create_directories(folder.path() + "/" + name);
    std::ofstream(folder.path() + "/" + name + "/scenes.txt") << scenes;
  }
};

TEST(AssetDelivery, APackFromTheFolderIsDeliveredOverItsFramesWithItsProgress) {
  PackFolder packs;
  // The blank line and the spaces around the second path are there to be dropped: exactly two
  // clean paths must come back.
  packs.Pack("menu", "Scenes/UI_MENU\n\n  Scenes/UI_INTRO  \n");
  engine::Runtime rt;
  AssetDeliveryStandIn& stand = AssetDelivery::StandIn();
  ASSERT_EQ(stand.Configure("asset-packs folder = " + packs.folder.path()), std::nullopt);
  ASSERT_EQ(stand.Configure("asset-packs frames = 4"), std::nullopt);
  const std::shared_ptr<AssetPackRequest> request = AssetDelivery::Get().RetrieveAssetPack("menu");
  std::vector<float> progress;
  std::vector<AssetPackStatus> statuses;
  // Each pass samples before it steps, so pass n sees n of 4 frames: 0, 0.25, 0.5, 0.75, then 1.
  // The sixth pass shows that a finished request stays at 1 and Completed.
  for (int frame = 0; frame <= 5; ++frame) {
    progress.push_back(request->Progress());
    statuses.push_back(request->Status());
    // Scene paths may show only once the request is done; a caller cannot read them during the
    // download.
    EXPECT_TRUE(request->AllScenePaths().empty() || request->IsDone());
    rt.Step(0.02f);
  }
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  using S = AssetPackStatus;
  EXPECT_EQ(statuses, (std::vector<S>{S::Pending, S::Downloading, S::Downloading, S::Downloading, S::Completed, S::Completed}));
  EXPECT_EQ(request->AllScenePaths(), (std::vector<std::string>{"Scenes/UI_MENU", "Scenes/UI_INTRO"}));
  EXPECT_EQ(request->Error(), std::nullopt);
  EXPECT_EQ(stand.requested, std::vector<std::string>{"menu"});
}

TEST(AssetDelivery, MissingEmptyAndFailingPacksEndFailedNamingThePack) {
  PackFolder packs;
  packs.Pack("empty", "\n\n");
  packs.Pack("broken", "Scenes/UI_MENU\n");
  struct Case {
    const char* pack;
    const char* error;
  };
  // An absent pack, one with only blank lines and one scripted to fail each get their own message.
  // A name with "../" is reported like an absent pack.
  for (const Case c : {Case{"absent", "the asset pack absent is not in the pack folder"},
                       Case{"empty", "the asset pack empty lists no scene"},
                       Case{"broken", "the delivery of the asset pack broken failed"},
                       Case{"../empty", "the asset pack ../empty is not in the pack folder"}}) {
    SCOPED_TRACE(c.pack);
    engine::Runtime rt;
    AssetDeliveryStandIn& stand = AssetDelivery::StandIn();
    stand.packFolder = packs.folder.path();
    // Matches the two frames stepped below: the request has no error when it is made, and has
    // failed once both have passed.
    stand.deliveryFrames = 2;
    ASSERT_EQ(stand.Configure("asset-packs fail = broken"), std::nullopt);
    const std::shared_ptr<AssetPackRequest> request = AssetDelivery::Get().RetrieveAssetPack(c.pack);
    EXPECT_EQ(request->Error(), std::nullopt);  // not before the delivery ends
    rt.StepFrames(2, 0.02f);
    EXPECT_EQ(request->Status(), AssetPackStatus::Failed);
    EXPECT_EQ(request->Error(), c.error);
    EXPECT_TRUE(request->AllScenePaths().empty());
  }
}

TEST(AssetDelivery, APackWaitingForWifiGoesOnOnceTheCellularQuestionIsAnswered) {
  PackFolder packs;
  packs.Pack("menu", "Scenes/UI_MENU\n");
  engine::Runtime rt;
  AssetDeliveryStandIn& stand = AssetDelivery::StandIn();
  for (const std::string& line : {"asset-packs folder = " + packs.folder.path(), std::string("asset-packs frames = 1"),
                                 std::string("asset-packs wifi = menu")})
    ASSERT_EQ(stand.Configure(line), std::nullopt);
  const std::shared_ptr<AssetPackRequest> request = AssetDelivery::Get().RetrieveAssetPack("menu");
  // Ten frames are far more than the one the delivery needs, so it is the Wi-Fi wait that holds
  // the request at 0.
  rt.StepFrames(10, 0.02f);
  EXPECT_EQ(request->Status(), AssetPackStatus::WaitingForWifi);
  EXPECT_EQ(request->Progress(), 0.0f);
  std::optional<bool> accepted;
  // The callback runs inside this call and the pack is complete right after it, without another
  // frame.
  AssetDelivery::Get().ShowCellularDataConfirmation([&](bool yes, std::optional<std::string>) { accepted = yes; });
  EXPECT_EQ(accepted, true);
  EXPECT_EQ(request->Status(), AssetPackStatus::Completed);
  EXPECT_EQ(stand.confirmationsShown, 1);
}

TEST(AssetDelivery, RefusedSettingsNameTheirFault) {
  engine::Runtime rt;
  for (const char* line : {"asset-packs frames = -1", "asset-packs frames = many", "asset-packs folder =",
                           "asset-packs colour = red", "assets folder = x"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(AssetDelivery::StandIn().Configure(line));
  }
  EXPECT_EQ(AssetDelivery::StandIn().deliveryFrames, AssetDeliveryStandIn{}.deliveryFrames);
}

// The platform the game runs as is a run's setting; a refused one leaves the phone's Android.
TEST(DeviceFacts, ARunsSettingChoosesThePlatform) {
  struct Case {
    const char* line;
    bool taken;
    PlatformProfile platform;
  };
  // The accepted android row ends on the same platform as the refused rows, so only taken tells
  // them apart. Refusals cover an unknown platform, an unknown key and a missing equals sign.
  for (const Case c : {Case{"device platform = ios", true, PlatformProfile::IOS},
                       Case{"device platform = desktop", true, PlatformProfile::Desktop},
                       Case{"device platform = android", true, PlatformProfile::Android},
                       Case{"device platform = windows", false, PlatformProfile::Android},
                       Case{"device os = ios", false, PlatformProfile::Android},
                       Case{"device platform ios", false, PlatformProfile::Android}}) {
    SCOPED_TRACE(c.line);
    engine::Runtime rt;
    EXPECT_EQ(DeviceFacts::StandIn().Configure(c.line) == std::nullopt, c.taken);
    EXPECT_EQ(DeviceFacts::Get().Profile(), c.platform);
  }
}

TEST(ApplicationInfo, TheVersionIsTheBuildsOwn) {
  engine::Runtime rt;
  // regex_match must cover the whole text, so "2.0.1" fits while "2.0" or a version with a suffix
  // does not.
  EXPECT_TRUE(std::regex_match(BuildVersionText(), std::regex(R"(\d+\.\d+\.\d+)"))) << BuildVersionText();
  EXPECT_EQ(ApplicationInfo::Get().Version(), BuildVersionText());
  ApplicationInfo::StandIn().version = "2.0.1";
  EXPECT_EQ(ApplicationInfo::Get().Version(), "2.0.1");
}

}  // namespace
