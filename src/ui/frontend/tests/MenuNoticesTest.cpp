// The menu's notices: the developers' message with its remote escapes (a malformed one is shown as
// it came), the new-version offer, the online-only link and the surviving object.
#include <gtest/gtest.h>

#include "online/services/RemoteConfigManager.h"
#include "online/services/tests/RemoteConfigTestScene.h"
#include "foundation/CustomPlatformUtils.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/MenuNoticeLayouts.h"
#include "ui/frontend/MenuNotices.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"

namespace game {
namespace {

// Each text goes in with its backslashes still literal, and comes back either wholly resolved or
// as nullopt. One bad escape refuses the whole text, so a half-resolved string never comes out.
TEST(RemoteTextEscapes, ResolveOrRefuse) {
  struct Case {
    const char* text;
    std::optional<std::string> resolved;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"two\\nlines", "two\nlines"},
      {"tab\\tand \\\\ and \\\"", "tab\tand \\ and \""},
      {"\\x41\\u00e9", "A\xc3\xa9"},
      {"\\101", "A"},
      {"dash \\- dot \\.", "dash - dot ."},
      {"ends in \\", std::nullopt},
      {"\\q", std::nullopt},
      {"\\x4", std::nullopt},
      {"\\u12G4", std::nullopt},
      {"\\8", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UnescapeRemoteText(c.text), c.resolved) << c.text;
  engine::Runtime rt;
  engine::LogCapture log;
  // The keeping variant hands back the complete input, backslash included, and leaves a warning as
  // the trace.
  EXPECT_EQ(UnescapeRemoteTextOrKeep("bad \\q escape"), "bad \\q escape");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "malformed escape"));
}

// Member order matters: run refers into scene, and rc is initialised by calling run.Load(), so
// scene must be declared first.
struct Notices {
  rctest::Scene scene;
  rctest::GameRun& run = scene.run;
  RemoteConfigManager& rc = run.Load();
  void Build(std::int64_t remoteBuild, const std::string& message) {
    run.service().Apply({{"SETTINGS__APP_BUNDLE_VERSION_CODE", remoteBuild},
                         {"SETTINGS__DEVELOPER_INFO", message},
                         {"SETTINGS__DOWNLOAD_LINK", "https://example.org/game"}});
  }
};

TEST(DeveloperInfoDialog, ShowsTheUnescapedMessageAndABlankOneHidesIt) {
  struct Case {
    const char* message;
    bool shown;
    const char* text;
  };
  // Three spaces count as blank: the dialog hides and its text is empty. A malformed escape still
  // shows, unchanged.
  const Case cases[] = {{"Hello\\nworld", true, "Hello\nworld"}, {"   ", false, ""}, {"odd \\q", true, "odd \\q"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Notices n;
    n.Build(CustomPlatformUtils::GetGameBuildNumberVersion(), c.message);
    DeveloperInfoDialog& dialog = AddDeveloperInfoDialog(n.run.rt.CreateObject("MenuCanvas"));
    engine::SceneObject& object = dialog.sceneObject();
    dialog.ShowDialogIfRequired();
    EXPECT_EQ(object.activeSelf(), c.shown);
    EXPECT_EQ(dialog.description->text, c.text);
  }
}

TEST(NewUpdateAvailableDialog, ShowsOnlyForANewerBuildAndOpensItsLinkOnce) {
  // An equal build number (0) must not offer an update; one higher (1) must.
  for (const int ahead : {0, 1}) {
    SCOPED_TRACE(ahead);
    Notices n;
    n.Build(CustomPlatformUtils::GetGameBuildNumberVersion() + ahead, "x");
    NewUpdateAvailableDialog& dialog = AddNewUpdateAvailableDialog(n.run.rt.CreateObject("MenuCanvas"));
    engine::SceneObject& object = dialog.sceneObject();
    OpenBrowserScript& browser = *dialog.openBrowserScript;
    n.run.Advance(0.1f);
    EXPECT_FALSE(object.activeSelf());  // no link yet
    dialog.ShowDialogIfRequired();
    EXPECT_EQ(object.activeSelf(), ahead == 1);
    // Without an offer there is no download button to press, so the link checks apply to the newer
    // build alone.
    if (ahead == 0) continue;
    n.run.Advance(0.1f);
    dialog.button->Click();  // the download button, twice
    dialog.button->Click();
    EXPECT_EQ(browser.openedUrls, (std::vector<std::string>{"https://example.org/game"}));
  }
}

TEST(OpenBrowserScript, OfflineTheNoticeShowsOnceForThreeSeconds) {
  Notices n;
  n.run.net->SetStatus(platform::NetworkStatus::Offline);
  OpenBrowserScript& browser = n.run.rt.CreateObject("Link").AddComponent<OpenBrowserScript>();
  engine::SceneObject& notice = n.run.rt.CreateObject("InternetRequired");
  notice.SetActive(false);
  browser.internetRequiredDialog = &notice;
  browser.url = "https://example.org";
  EXPECT_FALSE(browser.OpenUrlIfOnline());
  EXPECT_TRUE(notice.activeSelf());
  n.run.Advance(1.0f);
  EXPECT_FALSE(browser.OpenUrlIfOnline());  // shown already: no second timer
  // 1.0 s and 2.5 s make 3.5 s since the first call, past the three seconds. Had the second call
  // restarted the timer, only 2.5 s would have run and the notice would still show.
  n.run.Advance(2.5f);
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_TRUE(browser.openedUrls.empty());
  n.run.net->SetStatus(platform::NetworkStatus::Verified);
  EXPECT_TRUE(browser.OpenUrlIfOnline());
  EXPECT_EQ(browser.openedUrls.size(), 1u);
}

TEST(SingletonScript, OneInstanceSurvivesLoadsUntilAListedScene) {
  engine::Runtime rt;
  // The scenes are registered with empty builders, so the only SingletonScript objects are the
  // ones created below.
  for (const char* name : {"SurvivorA", "SurvivorB", "SurvivorC"}) engine::SceneRegistry::Register(name, [] {});
  rt.LoadScene("SurvivorA");
  rt.Step(0.02f);
  SingletonScript& first = rt.CreateObject("Survivor").AddComponent<SingletonScript>();
  first.destroyScriptInScenes = {"SurvivorC"};
  rt.Step(0.02f);
  rt.CreateObject("Copy").AddComponent<SingletonScript>();
  rt.Step(0.02f);
  EXPECT_EQ(rt.FindAll<SingletonScript>().size(), 1u);
  rt.LoadScene("SurvivorB");
  rt.StepFrames(2, 0.02f);
  // Comparing addresses proves that the first object itself survived, not the copy or a
  // replacement.
  EXPECT_EQ(SingletonScript::Instance(), &first);
  rt.LoadScene("SurvivorC");
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(SingletonScript::Instance(), nullptr);
}

}  // namespace
}  // namespace game
