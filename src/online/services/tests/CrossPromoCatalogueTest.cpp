// The cross-promotion catalogue against a loopback backend: the read request and its filter, the
// cache and its age rule, failures that change nothing, the pings' exact bodies, clicks that wait
// for their ping at most the set time, refused address schemes, and a build without its key.
#include <gtest/gtest.h>

#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/CrossPromoTestScene.h"

namespace {

using game::SupabaseCrossPromo;
using promotest::Backend;
using promotest::Game;
using promotest::PromoRun;
using Lines = std::vector<std::string>;

TEST(CrossPromoCatalogue, ReadsTheActiveRecordsFiltersThemWritesTheCacheAndPingsTheBanner) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  // Most records here break one rule: no is_active, an empty store address, an empty id, an empty
  // title, or the id of one particular app as id or ios_id. That id matches in another letter case
  // and with blanks around it. Alpha, beta and gamma remain; a zero or negative weight and an
  // unknown column do not remove a record.
  backend.catalogue =
      "[" + Game("com.other.alpha", 0) + "," + Game("com.other.beta", 5) + "," +
      "{\"id\":\"com.other.inactive\",\"title\":\"T\",\"store_url_android\":\"https://s\",\"weight\":9}," +  // no is_active
      Game("com.other.nostore", 9, ",\"store_url_android\":\"\"") + "," + Game("", 9) + "," +
      "{\"id\":\"com.other.untitled\",\"title\":\"\",\"store_url_android\":\"https://s\",\"is_active\":true}," +
      Game(" COM.QUILLFARROW.DUNGEON ", 9) + "," + Game("com.other.ios", 9, ",\"ios_id\":\"com.QuillFarrow.Dungeon\"") + "," +
      Game("com.other.gamma", -3, ",\"unknown_column\":[1,2]") + "]";
  PromoRun run(folder.path(), &backend);
  // With the new-player hold switched off, the first banner is shown in this first launch, and its
  // impression can be checked.
  SupabaseCrossPromo& panel = run.CreatePanel([](SupabaseCrossPromo& p) { p.skipFirstBannerShowForNewPlayers = false; });
  run.Settle();

  // The featured game (the only positive weight) moves to the front.
  EXPECT_EQ(promotest::Ids(panel), (Lines{"com.other.beta", "com.other.alpha", "com.other.gamma"}));
  ASSERT_TRUE(panel.featuredGame);
  EXPECT_EQ(panel.featuredGame->id, "com.other.beta");
  EXPECT_TRUE(panel.bannerContainer->activeSelf());
  EXPECT_EQ(panel.gameTitleText->text, "Title com.other.beta");
  EXPECT_EQ(panel.headerText->text, "You might also like...");

  const auto reads = run.Requests("/rest/v1/cross_promo_games");
  // An ASSERT, because the lines below index the first request.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].method, "GET");
  EXPECT_EQ(reads[0].target, "/rest/v1/cross_promo_games?is_active=eq.true&select=*");  // the base's "//" dropped
  EXPECT_EQ(reads[0].headers.at("apikey"), promotest::kKey);
  EXPECT_EQ(reads[0].headers.at("authorization"), std::string("Bearer ") + promotest::kKey);
  EXPECT_EQ(reads[0].headers.at("accept"), "application/json");
  // The cache keeps the raw answer, including the records that were filtered out, so the filter
  // has to be applied again whenever the cache is read.
  EXPECT_EQ(engine::Files::ReadAllText(run.CachePath()), backend.catalogue);  // as received

  EXPECT_EQ(run.Pings(), (Lines{promotest::PingBody("com.other.beta", "impression")}));
  const auto pings = run.Requests("/rest/v1/rpc/log_promo_ping");
  EXPECT_EQ(pings[0].method, "POST");
  EXPECT_EQ(pings[0].headers.at("content-type"), "application/json");
  EXPECT_EQ(pings[0].headers.at("authorization"), std::string("Bearer ") + promotest::kKey);
  EXPECT_EQ(run.PromoLines(engine::LogLevel::Info), (Lines{"Ping ok: impression -> com.other.beta"}));
}

TEST(CrossPromoCatalogue, AnObjectWithItemsReadsLikeABareArrayAndUnreadableTextGivesNone) {
  const auto bare = SupabaseCrossPromo::ParseGames("[" + Game("a", 1) + "]");
  // White space around the text is allowed, and the wrapper object makes no difference to the
  // games that come out.
  const auto wrapped = SupabaseCrossPromo::ParseGames("  {\"items\":[" + Game("a", 1) + "]}\n");
  ASSERT_TRUE(bare && wrapped);
  EXPECT_EQ(bare->at(0).id, "a");
  EXPECT_EQ(wrapped->at(0).store_url_android, "https://store.example/a");
  std::string error;
  // Text that breaks off yields no list and fills the error text. That is different from a valid
  // empty array, which is not an error.
  EXPECT_FALSE(SupabaseCrossPromo::ParseGames("[{\"id\":", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SupabaseCrossPromo::ParseGames(std::string("  ")));
  EXPECT_FALSE(SupabaseCrossPromo::ParseGames(std::nullopt));
  // Valid JSON is not enough: an object without "items" gives no list either.
  EXPECT_FALSE(SupabaseCrossPromo::ParseGames("{\"other\":1}"));
}

TEST(CrossPromoCatalogue, ACacheYoungerThanTheRefreshAgeSendsNoReadAndAnOlderOneDoes) {
  struct Case {
    double ageHours;
    float refreshHours;
    std::size_t reads;
  };
  // The limit itself counts as too old: 11 hours of 12 sends no read, exactly 12 sends one. A
  // refresh age of 0 asks the backend even when the cache is an hour old.
  for (const Case c : {Case{11, 12, 0}, Case{12, 12, 1}, Case{1, 0, 1}}) {
    engine::testing::ScratchFolder folder;
    Backend backend;
    backend.catalogue = "[" + Game("fresh", 1) + "]";
    PromoRun run(folder.path(), &backend);
    // The cache must be written and aged before the panel is created, because the panel looks at
    // it when it starts.
    SupabaseCrossPromo::WriteCacheAt(folder.path(), "[" + Game("cached", 1) + "]");
    run.AgeFile(run.CachePath(), c.ageHours);
    SupabaseCrossPromo& panel = run.CreatePanel([&](SupabaseCrossPromo& p) { p.catalogueRefreshHours = c.refreshHours; });
    run.Settle();
    EXPECT_EQ(run.CatalogueReads(), c.reads) << c.ageHours << " h old, refresh after " << c.refreshHours;
    // A banner that was shown keeps its game; a game no longer in the new list is featured no more.
    EXPECT_EQ(panel.gameTitleText->text, "Title cached");
    EXPECT_EQ(panel.featuredGame != nullptr, c.reads == 0);
    // The cached list is shown first in all three cases. Where a read follows, its answer replaces
    // the list while the title already on the banner stays.
    EXPECT_EQ(promotest::Ids(panel), c.reads ? Lines{"fresh"} : Lines{"cached"});
  }
}

TEST(CrossPromoCatalogue, FailedEmptyOrUnusableAnswersChangeNothingAndWriteNoCache) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool hold;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"server error", 500, "oops", false, "Cross promo refresh failed: HTTP/1.1 500"},
      {"empty array", 200, "[]", false, ""},
      {"all filtered", 200, "[" + Game("", 1) + "]", false, ""},
      {"unreadable", 200, "[{", false, "Cross promo JSON parse failed: "},
      {"never answers", 200, "", true, "Cross promo refresh failed: "},
  };
  for (const Case& c : cases) {
    engine::testing::ScratchFolder folder;
    Backend backend;
    backend.catalogueStatus = c.status;
    backend.catalogue = c.body;
    backend.holdCatalogue = c.hold;
    PromoRun run(folder.path(), &backend);
    // The short timeout ends the case whose answer never comes; without it that request would
    // still be in flight when the checks run.
    SupabaseCrossPromo& panel = run.CreatePanel([](SupabaseCrossPromo& p) { p.requestTimeoutSeconds = 1; });
    panel.OpenPopup();  // asked for while the list is empty: waits for the catalogue
    EXPECT_TRUE(panel.openPopupWhenCatalogueReady) << c.name;
    run.Settle();
    EXPECT_TRUE(panel.validGames.empty()) << c.name;
    EXPECT_FALSE(panel.bannerContainer->activeSelf()) << c.name;
    EXPECT_FALSE(engine::Files::Exists(run.CachePath())) << c.name;
    // If the wish to open outlived the failure, the popup could appear much later, when the player
    // no longer expects it.
    EXPECT_FALSE(panel.openPopupWhenCatalogueReady) << c.name;  // the pending opening is cancelled
    EXPECT_FALSE(panel.catalogueRefreshInFlight) << c.name;
    // One read per launch, also after a failure: the panel does not try again by itself.
    EXPECT_EQ(run.CatalogueReads(), 1u) << c.name;
    const Lines warnings = run.PromoLines(engine::LogLevel::Warning);
    // An empty or fully filtered answer is a valid one, so it changes nothing and logs no warning.
    if (c.warning.empty()) {
      EXPECT_TRUE(warnings.empty()) << c.name;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      // Only the start is compared, because the rest of some messages comes from the parser or the
      // connection.
      EXPECT_EQ(warnings[0].rfind(c.warning, 0), 0u) << c.name << ": " << warnings[0];
    }
  }
}

TEST(CrossPromoCatalogue, PingValuesAreEscapedByTheJsonRules) {
  EXPECT_EQ(SupabaseCrossPromo::EscapeJson(""), "");
  EXPECT_EQ(SupabaseCrossPromo::EscapeJson("a\"b\\c"), "a\\\"b\\\\c");
  // These five control characters have short escapes in JSON.
  EXPECT_EQ(SupabaseCrossPromo::EscapeJson("\b\t\n\f\r"), "\\b\\t\\n\\f\\r");
  EXPECT_EQ(SupabaseCrossPromo::EscapeJson(std::string("x\x1f\x01y")), "x\\u001f\\u0001y");
  // Letters outside ASCII and the slash pass unchanged, as JSON does not require them to be
  // escaped.
  EXPECT_EQ(SupabaseCrossPromo::EscapeJson("é ü /"), "é ü /");
}

TEST(CrossPromoCatalogue, AClickWaitsForItsPingAtMostTheSetTimeThenOpensTheStorePage) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("com.other.alpha", 1) + "]";
  backend.holdPings = true;  // the ping never comes back
  PromoRun run(folder.path(), &backend);
  SupabaseCrossPromo& panel = run.CreatePanel([](SupabaseCrossPromo& p) { p.analyticsDialogOrigin = game::CrossPromoAnalyticsDialogOrigin::InGameExit; });
  run.Settle();  // a new install's first banner is held back: no impression ping yet
  ASSERT_EQ(panel.validGames.size(), 1u);
  auto& opener = platform::UrlOpener::StandIn();
  panel.OnGameEntryClicked(panel.validGames[0]);
  // After 0.4 seconds the page must still be waiting, and after 0.55 in all it must be open, so
  // the limit lies between the two. A player is not kept waiting by a backend that does not
  // answer.
  run.StepSeconds(0.4f);
  EXPECT_TRUE(opener.opened.empty());
  run.StepSeconds(0.15f);
  EXPECT_EQ(opener.opened, (Lines{"https://store.example/com.other.alpha"}));
  EXPECT_EQ(panel.GetAnalyticsDialogOrigin(), "ingame_exit");

  // Without a backend nothing is sent and the page opens in the same frame.
  panel.supabaseAnonKey.clear();
  panel.OnGameEntryClicked(panel.validGames[0]);
  // No frame is stepped after the second click, so the page was opened within the call itself.
  EXPECT_EQ(opener.opened.size(), 2u);
}

TEST(CrossPromoCatalogue, OnlyTheWebAndStoreSchemesAreOpened) {
  engine::Runtime rt;
  engine::LogCapture log;
  auto& opener = platform::UrlOpener::StandIn();
  // The scheme is compared without regard to letter case, but the address is handed on exactly as
  // it was given.
  for (const char* url : {"HTTPS://store.example/a", "http://a", "market://details?id=a", "ITMS-APPS://a"})
    SupabaseCrossPromo::OpenStoreUrl(url);
  EXPECT_EQ(opener.opened, (Lines{"HTTPS://store.example/a", "http://a", "market://details?id=a", "ITMS-APPS://a"}));
  // The last address begins with a blank. It is not trimmed, so its scheme does not match and it
  // is refused like the others.
  for (const char* url : {"intent://a#Intent;end", "javascript:alert(1)", "file:///etc/passwd", " https://a"})
    SupabaseCrossPromo::OpenStoreUrl(url);
  // An empty address opens nothing and logs nothing, which is why the list of warnings below has
  // no line for it.
  SupabaseCrossPromo::OpenStoreUrl("");
  EXPECT_EQ(opener.opened.size(), 4u);
  // A failure of the opener ends as a warning and does not reach the caller.
  opener.failWith = "no activity";
  SupabaseCrossPromo::OpenStoreUrl("https://a");
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            (Lines{"[CrossPromo] Refusing to open unsupported URL scheme: intent://a#Intent;end",
                   "[CrossPromo] Refusing to open unsupported URL scheme: javascript:alert(1)",
                   "[CrossPromo] Refusing to open unsupported URL scheme: file:///etc/passwd",
                   "[CrossPromo] Refusing to open unsupported URL scheme:  https://a", "[CrossPromo] OpenURL failed: no activity"}));
}

TEST(CrossPromoCatalogue, WithoutItsKeyThePanelSendsNothingRunsOnTheCacheAndSaysSoOnce) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("fresh", 1) + "]";
  PromoRun run(folder.path(), &backend);
  SupabaseCrossPromo::WriteCacheAt(folder.path(), "[" + Game("cached", 1) + "]");
  // Three panels run without a key, and only the last one logs verbosely. The notice about the key
  // must still appear once in all, not once per panel.
  for (int i = 0; i < 2; ++i) run.CreatePanel([](SupabaseCrossPromo& p) { p.supabaseAnonKey = ""; p.verboseLogging = false; });
  SupabaseCrossPromo& last = run.CreatePanel([](SupabaseCrossPromo& p) { p.supabaseAnonKey = ""; });
  run.Settle();
  // Neither a catalogue read nor a ping may go out without a key, although the backend is up and
  // has a catalogue to give.
  EXPECT_EQ(run.server.requestCount(), 0u);
  EXPECT_EQ(promotest::Ids(last), (Lines{"cached"}));
  int said = 0;
  // rfind with position 0 tests whether the line starts with the text, and each match adds 1 to
  // the count.
  for (const std::string& line : run.PromoLines(engine::LogLevel::Info)) said += line.rfind("No backend key is set", 0) == 0;
  EXPECT_EQ(said, 1);
  EXPECT_EQ(run.PromoLines(engine::LogLevel::Warning), (Lines{"Supabase URL / anon key not configured - running on cache only."}));
  for (const std::string& text : run.run.log.Texts(engine::LogLevel::Info)) EXPECT_EQ(text.find(promotest::kKey), std::string::npos);
}

TEST(CrossPromoCatalogue, TheGateOffShowsAndSendsNothing) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("a", 1) + "]";
  PromoRun run(folder.path(), &backend);
  // A variable that has no remote value counts as switched off.
  SupabaseCrossPromo& panel = run.CreatePanel([](SupabaseCrossPromo& p) { p.visibilityRemoteConfigVariable = "NOT_SET_REMOTELY"; });
  // That nothing is sent can only be shown by letting the run go on and then counting the
  // requests.
  run.Settle(200);
  EXPECT_EQ(run.server.requestCount(), 0u);
  EXPECT_FALSE(panel.bannerContainer->activeSelf());
  EXPECT_FALSE(panel.catalogueStartupStarted);
}

}  // namespace

namespace {

TEST(CrossPromoCatalogue, AForcedRefreshReadsDespiteAFreshCacheAndClearingRemovesEveryCache) {
  engine::testing::ScratchFolder folder;
  Backend backend;
  backend.catalogue = "[" + Game("first", 1) + "]";
  PromoRun run(folder.path(), &backend);
  SupabaseCrossPromo& panel = run.CreatePanel();
  run.Settle();
  ASSERT_EQ(run.CatalogueReads(), 1u);
  {
    // The backend's data is shared with the thread that answers the requests, so it is changed
    // under the lock while the server is running.
    std::lock_guard<std::mutex> guard(backend.lock);
    backend.catalogue = "[" + Game("second", 1) + "]";
  }
  // The cache was written moments ago and would normally prevent a read; a forced refresh skips
  // the age rule.
  panel.ForceRefresh();
  run.Settle();
  EXPECT_EQ(run.CatalogueReads(), 2u);
  ASSERT_TRUE(panel.featuredGame);
  // Unlike an ordinary refresh, which leaves the shown title alone, the forced one also replaces
  // the featured game and the banner's title.
  EXPECT_EQ(panel.featuredGame->id, "second");
  EXPECT_EQ(panel.gameTitleText->text, "Title second");
  EXPECT_TRUE(run.Pings().empty());  // a forced refresh shows its banner without an impression
  EXPECT_FALSE(panel.catalogueRefreshInFlight);
  EXPECT_EQ(engine::Files::ReadAllText(run.CachePath()), backend.catalogue);

  // No thumbnail was loaded in this run, so the folder and a file are made by hand to give the
  // clearing something to remove.
  engine::Directories::Create(panel.thumbCacheDir);
  engine::Files::WriteAllText(panel.GetThumbCachePath("x"), "bytes");
  panel.ClearLocalCache();
  EXPECT_FALSE(engine::Files::Exists(run.CachePath()));
  EXPECT_FALSE(engine::Directories::Exists(panel.thumbCacheDir));
  // Clearing covers the stored install mark as well as the files, so nothing from the earlier
  // launch remains to be read back.
  EXPECT_FALSE(engine::Prefs::HasKey(SupabaseCrossPromo::INSTALL_SEEN_KEY));
  EXPECT_EQ(run.PromoLines(engine::LogLevel::Info).back(), "Local cache cleared.");
}

}  // namespace
