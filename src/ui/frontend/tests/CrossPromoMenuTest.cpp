// The main menu's cross-promotion panel as the menu scene lays it out, reading its catalogue from
// a loopback backend the test starts: the banner shows a game of the table; a failing or oversized
// answer shows nothing and logs why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/tests/ImageBytes.h"
#include "engine/ui/RawImage.h"
#include "online/services/CrossPromoEntryView.h"
#include "platform/services/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/BuildSettings.h"
#include "online/services/CrossPromoWorker.h"
#include "online/services/SupabaseCrossPromo.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/net/HttpClient.h"
#include "platform/net/tests/LoopbackHttpServer.h"
#include "platform/services/RemoteConfigService.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/framework/ScreenRects.h"
#include "ui/frontend/tests/FrontEndFixture.h"
#include "ui/framework/tests/ScreenLayoutFaults.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

// Builds one catalogue row as JSON, with title, description and store address all derived from the
// id: "other" gives "Title other". The empty thumbnail address means no picture has to be served.
// The id is inserted without escaping, so it must not contain quotes or backslashes.
std::string Row(const std::string& id) {
  return "{\"id\":\"" + id + "\",\"title\":\"Title " + id + "\",\"short_description\":\"About " + id +
         "\",\"store_url_android\":\"https://store.example/" + id +
         "\",\"thumbnail_url\":\"\",\"weight\":1,\"is_active\":true}";
}

// The same row with a thumbnail address, likewise inserted unescaped.
std::string RowWithThumbnail(const std::string& id, const std::string& thumbnail) {
  return "{\"id\":\"" + id + "\",\"title\":\"Title " + id + "\",\"short_description\":\"About " + id +
         "\",\"store_url_android\":\"https://store.example/" + id + "\",\"thumbnail_url\":\"" + thumbnail +
         "\",\"weight\":1,\"is_active\":true}";
}

struct Answer {
  const char* name;
  int status;
  std::string body;
  const char* shownTitle;  // none: the banner stays hidden
  const char* warning;     // the start of the one warning logged, none for no warning
};

// Runs the front end against a local server. This first constructor gives the fixed answer for the
// catalogue and an empty 204 to every other request. The answer is captured by value because a
// caller may pass a temporary.
struct MenuWithBackend {
  explicit MenuWithBackend(const Answer& answer)
      : MenuWithBackend([answer](const nettest::Request& r) {
          if (r.target.rfind("/rest/v1/cross_promo_games", 0) == 0) return nettest::Response{answer.status, {}, answer.body, false};
          return nettest::Response{204, {}, "", false};
        }) {}
  explicit MenuWithBackend(nettest::LoopbackHttpServer::Handler handler)
      : server(std::move(handler)), f(platform::PlatformProfile::Android, false, DUNGEON_ASSETS) {
    // The server is already running here, so its address is known. Address, key and gate are all
    // set before Boot, so the menu finds them in place when it starts.
    BuildSettings::Override(SupabaseCrossPromo::URL_SETTING, server.base());
    BuildSettings::Override(SupabaseCrossPromo::ANON_KEY_SETTING, "menu-test-key");
    platform::RemoteConfig::StandIn().serverValues = {{SupabaseCrossPromo::MAIN_MENU_GATE, true}};
    f.Boot();
    f.SetOnline(true);
  }

  // Frames until the network and the panel's file work are done and a few quiet frames passed.
  void Settle() {
    int quiet = 0;
    for (int i = 0; i < 3000 && quiet < 8; ++i) {
      f.Frames(1);
      // Sampled before the waits below. They may finish work this frame started, and sampling
      // after them would miss it and count the frame as quiet.
      const bool busy = platform::Http::StandIn().InFlight() > 0 || CrossPromoWorkerJob::Pending() > 0 ||
                        !StartupWorkCoordinator::IsReady() || !RemoteConfigManager::Instance().GetBoolForKey(SupabaseCrossPromo::MAIN_MENU_GATE, false);
      platform::Http::StandIn().WaitIdle(20000);
      CrossPromoWorkerJob::WaitIdle(20000);
      quiet = busy ? 0 : quiet + 1;
    }
  }

  std::vector<std::string> PromoWarnings() const {
    std::vector<std::string> out;
    for (const std::string& text : f.log.Texts(engine::LogLevel::Warning))
      if (text.rfind("[CrossPromo] ", 0) == 0) out.push_back(text.substr(13));
    return out;
  }

  // Declared before the front end, so it is built first and destroyed last: the menu has an
  // address to start with and is gone before its server is.
  nettest::LoopbackHttpServer server;
  FrontEnd f;
};

TEST(CrossPromoMenu, TheMenusPanelShowsTheTablesGameOrNothingWithTheReasonLogged) {
  // Spaces are legal between JSON values, so the padding leaves the catalogue well-formed and size
  // is the one reason to reject it. The padding alone equals the limit, and the row puts the total
  // over it. The expected warning spells the limit out, so changing the constant means changing
  // that text too.
  const std::string oversized = "[" + Row("big") + "," + std::string(SupabaseCrossPromo::kMaxCatalogueBytes, ' ') + "]";
  const Answer answers[] = {
      {"one game", 200, "[" + Row("other") + "]", "Title other", nullptr},
      {"server error", 500, "oops", nullptr, "Cross promo refresh failed: HTTP/1.1 500"},
      {"oversized", 200, oversized, nullptr, "Cross promo refresh failed: the answer is larger than 1048576 bytes"},
  };
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.name);
    MenuWithBackend run(a);
    run.Settle();
    engine::SceneObject* canvas = run.f.Find("MainMenuCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* banner = layout::FindPath(*canvas, "CrossPromoPanel/Banner");
    ASSERT_NE(banner, nullptr);
    // Without this check a hidden banner would also pass if the menu had never asked the backend
    // at all.
    EXPECT_GE(run.server.requests().size(), 1u);
    if (a.shownTitle) {
      EXPECT_TRUE(banner->activeInHierarchy());
      auto* title = layout::FindPath(*canvas, "CrossPromoPanel/Banner/Title")->GetComponent<engine::ui::Text>();
      ASSERT_NE(title, nullptr);
      EXPECT_EQ(title->text, a.shownTitle);
    } else {
      EXPECT_FALSE(banner->activeInHierarchy());
    }
    const std::vector<std::string> warnings = run.PromoWarnings();
    if (a.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      // Compared as a prefix, so whatever follows the expected start, such as the rest of a status
      // line, may vary.
      EXPECT_EQ(warnings[0].rfind(a.warning, 0), 0u) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    EXPECT_EQ(run.f.Count("Layout: no"), 0);
    EXPECT_EQ(layout_test::LayoutFaults(*canvas), "");
  }
}

// The banner's texts follow the language a player picks in the menu's language dialog: its header
// and its view button's label in German, then in English again.
TEST(CrossPromoMenu, TheBannersTextsFollowTheLanguageChosenInTheMenu) {
  MenuWithBackend run(Answer{"one game", 200, "[" + Row("other") + "]", "Title other", nullptr});
  run.Settle();
  engine::SceneObject* canvas = run.f.Find("MainMenuCanvas");
  ASSERT_NE(canvas, nullptr);
  engine::SceneObject* banner = layout::FindPath(*canvas, "CrossPromoPanel/Banner");
  ASSERT_TRUE(banner && banner->activeInHierarchy());
  // The same component is read after every language change, so the panel has to update this text
  // in place.
  const engine::ui::Text* header = layout::FindPath(*banner, "Header")->GetComponent<engine::ui::Text>();
  ASSERT_NE(header, nullptr);
  struct Step {
    const char* language;
    const char* header;
  };
  const Step steps[] = {{"English", "You might also like..."},
                        {"German", "Das k\u00f6nnte dir auch gefallen..."},
                        {"English", "You might also like..."}};
  EXPECT_EQ(header->text, steps[0].header);
  ASSERT_TRUE(run.f.Press("LanguageButton"));
  run.Settle();
  // The language button is pressed once, before the loop, so the dialog must stay open through all
  // three choices. The first step picks English while the header is already English and must leave
  // it unchanged.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.language);
    ASSERT_TRUE(run.f.Press(std::string("Language ") + step.language));
    run.Settle();
    EXPECT_EQ(header->text, step.header);
  }
}

// The banner's More opens the list of every game: one row a game, laid one below the other in
// the list, each with its own thumbnail from the backend; a row opens its game's store page and
// Close hides the list again.
TEST(CrossPromoMenu, MoreListsEveryGameInRowsWithTheirThumbnailsAndARowOpensItsStorePage) {
  // The two pictures differ in width, 320 against 180, so a texture's width tells which game it
  // belongs to.
  const std::string pngA = imagetest::Png(320, 180, {{200, 10, 10, 255}});
  const std::string pngB = imagetest::Png(180, 180, {{10, 200, 10, 255}});
  std::string catalogue;
  // The catalogue is captured by reference because its thumbnail addresses need the server's
  // address, which is known only once run exists. It is declared before run, so it outlives the
  // server that reads it.
  MenuWithBackend run([&catalogue, pngA, pngB](const nettest::Request& r) {
    if (r.target.rfind("/rest/v1/cross_promo_games", 0) == 0) return nettest::Response{200, {}, catalogue, false};
    if (r.target == "/thumb/a.png") return nettest::Response{200, {}, pngA, false};
    if (r.target == "/thumb/b.png") return nettest::Response{200, {}, pngB, false};
    return nettest::Response{204, {}, "", false};
  });
  catalogue = "[" + RowWithThumbnail("a", run.server.base() + "/thumb/a.png") + "," +
              RowWithThumbnail("b", run.server.base() + "/thumb/b.png") + "]";
  run.Settle();
  engine::SceneObject* canvas = run.f.Find("MainMenuCanvas");
  ASSERT_NE(canvas, nullptr);
  engine::SceneObject* popup = layout::FindPath(*canvas, "CrossPromoDialog");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());
  ASSERT_TRUE(run.f.Press("MoreButton"));
  run.Settle();
  ASSERT_TRUE(popup->activeSelf());
  auto* panel = run.f.rt.FindFirst<SupabaseCrossPromo>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->spawnedEntries.size(), 2u);
  std::vector<std::string> titles;
  std::vector<engine::Rect> rows;
  for (const auto& entry : panel->spawnedEntries) {
    ASSERT_TRUE(entry);
    titles.push_back(entry->titleText->text);
    rows.push_back(engine::ui::RectTransformUtility::CanvasRect(*entry->sceneObject().GetComponent<engine::ui::RectTransform>()));
    ASSERT_TRUE(entry->thumbnail->texture) << entry->titleText->text;
    EXPECT_TRUE(entry->thumbnail->sceneObject().activeSelf());
  }
  // Either game may be listed first, so the titles are sorted before they are compared.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"Title a", "Title b"}));
  // The expected width follows from the title actually found in the first row: 320 for "Title a",
  // otherwise 180. Swapped thumbnails would fail here even though both textures had loaded.
  const int widthA = panel->spawnedEntries[0]->titleText->text == "Title a" ? 320 : 180;
  EXPECT_EQ(panel->spawnedEntries[0]->thumbnail->texture->width(), widthA);
  // One below the other, the same width, none over another.
  EXPECT_FLOAT_EQ(rows[0].x, rows[1].x);
  EXPECT_FLOAT_EQ(rows[0].width, rows[1].width);
  // The distance may run either way, hence fabs. Rows 100 high and 90 apart would overlap by 10
  // and fail.
  EXPECT_GE(std::fabs(rows[1].y - rows[0].y), rows[0].height);
  EXPECT_EQ(layout_test::LayoutFaults(*canvas), "");
  EXPECT_EQ(run.f.Count("Layout: no"), 0);

  // Presses a control as a keyboard or pad would: select it, hold submit for one frame, then
  // release it. Settle then runs the frames in which the release is seen and any work it started
  // is finished.
  const auto submit = [&run](engine::SceneObject& target) {
    engine::ui::EventSystem::current()->SetSelectedGameObject(&target);
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
    run.f.Frames(1);
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, false);
    run.Settle();
  };
  platform::UrlOpener::StandIn().opened.clear();
  // Copied before the press, so the expected address does not depend on the row still being there
  // afterwards.
  const std::string secondId = panel->spawnedEntries[1]->boundGame->id;
  submit(panel->spawnedEntries[1]->sceneObject());
  EXPECT_EQ(platform::UrlOpener::StandIn().opened, (std::vector<std::string>{"https://store.example/" + secondId}));

  submit(panel->closePopupButton->sceneObject());
  EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
}  // namespace game
