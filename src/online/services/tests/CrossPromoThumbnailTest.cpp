// Thumbnails of the cross-promotion panel: the stable file name, the cover crop, a download that
// fills both caches, a disk hit without a request, and an undecodable cache file replaced.
#include <gtest/gtest.h>

#include "engine/render/tests/ImageBytes.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/CrossPromoTestScene.h"

namespace {

using game::SupabaseCrossPromo;
using promotest::Backend;
using promotest::PromoRun;

// These tests follow a thumbnail from its address to the widget: a hash names the cache file,
// memory and disk are tried before the server, and a crop fits the picture to its slot. The first
// two call the static functions directly, the others run a panel against a loopback server and a
// scratch folder. Results are read after Settle, once requests and file work are done. The scene
// has to outlive the run, because the server's handler keeps a pointer to its backend.
TEST(CrossPromoThumbnails, FileNamesAreTheStableHashOfTheAddress) {
  // The values are pinned because cache files are named after them. A changed hash would look for
  // other names, so pictures already on disk would be missed and downloaded again.
  EXPECT_EQ(SupabaseCrossPromo::StableHash("abc"), "1a47e90b");
  EXPECT_EQ(SupabaseCrossPromo::StableHash(""), "811c9dc5");
  // Hashed over UTF-16 units: é is one unit, 0x00E9.
  EXPECT_EQ(SupabaseCrossPromo::StableHash("\xc3\xa9"), "6c0b6c44");
}

TEST(CrossPromoThumbnails, TheCoverCropCutsTheLongerSideEqually) {
  struct Case {
    engine::Vec2 slot;
    int width, height;
    engine::Rect uv;
  };
  // A 1600 by 900 picture has an aspect of 1.778. A square slot shows 1 / 1.778 = 0.5625 of its
  // width, and the remaining 0.4375 is halved into a left margin of 0.21875. A square picture in a
  // 2:1 slot keeps half its height, starting at 0.25. The 177.5 by 100 slot differs by only about
  // 0.003, so nothing is cut, and a slot of zero width also gets the whole picture.
  const std::vector<Case> cases = {
      {{200, 200}, 1600, 900, {0.21875f, 0, 0.5625f, 1}},
      {{400, 200}, 100, 100, {0, 0.25f, 1, 0.5f}},
      {{177.5f, 100}, 1600, 900, {0, 0, 1, 1}},  // aspects within 0.01
      {{0, 200}, 100, 100, {0, 0, 1, 1}},       // a slot not laid out yet
  };
  for (const Case& c : cases) {
    auto texture = engine::Texture2D::Create("t", c.width, c.height, engine::TextureFormat::RGBA32, false);
    const engine::Rect uv = SupabaseCrossPromo::CoverUv(texture.get(), c.slot);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-6);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-6);
    EXPECT_NEAR(uv.width, c.uv.width, 1e-6);
    EXPECT_NEAR(uv.height, c.uv.height, 1e-6);
  }
  EXPECT_EQ(SupabaseCrossPromo::CoverUv(nullptr, {200, 100}), (engine::Rect{0, 0, 1, 1}));
}

// Holds what must survive a run: the folder with the disk cache, the backend and the expected
// bytes. Declare it before the PromoRun so that it is destroyed after it. The address stays empty
// until a server has started, because it contains that server's base.
struct ThumbScene {
  engine::testing::ScratchFolder folder;
  Backend backend;
  std::string url;
  std::string png = imagetest::Png(1600, 900, {{10, 20, 30, 255}});

  ThumbScene() { backend.files["/thumb/a.png"] = nettest::Response{200, {}, png, false}; }
};

TEST(CrossPromoThumbnails, ADownloadFillsBothCachesAndTheNextRunReadsTheDiskWithoutARequest) {
  ThumbScene scene;
  {
    // The inner block ends the first run, and with it the panel's memory cache and the server.
    // Only the scratch folder carries over to the second run.
    PromoRun run(scene.folder.path(), &scene.backend);
    scene.url = run.server.base() + "/thumb/a.png";
    SupabaseCrossPromo& panel = run.CreatePanel();
    engine::ui::RawImage& image = *panel.thumbnailImage;
    // Switched off first, so that finding it active later shows that the finished load turned it
    // on.
    image.sceneObject().SetActive(false);
    panel.RequestThumbnail(scene.url, &image);
    run.Settle();
    ASSERT_TRUE(image.texture);
    EXPECT_EQ(image.texture->width(), 1600);
    EXPECT_TRUE(image.sceneObject().activeSelf());
    // The slot is the 200 by 200 one from CreatePanel, which gives the same margin as the first
    // crop case.
    EXPECT_NEAR(image.uvRect.x, 0.21875f, 1e-6);
    EXPECT_EQ(panel.textureCache.count(scene.url), 1u);
    const std::string file = panel.GetThumbCachePath(scene.url);
    EXPECT_EQ(engine::Paths::GetFileName(file), SupabaseCrossPromo::StableHash(scene.url) + ".img");
    const auto bytes = engine::Files::ReadAllBytes(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), scene.png);
    // The same address again on this panel: from memory, one frame later.
    image.texture = nullptr;
    panel.RequestThumbnail(scene.url, &image);
    run.rt().Step(promotest::kFrame);
    EXPECT_TRUE(image.texture);
    EXPECT_EQ(run.Requests("/thumb/").size(), 1u);
  }
  // The server of the next run serves other bytes at the same place: the disk answers first.
  Backend other;
  PromoRun run(scene.folder.path(), &other);
  SupabaseCrossPromo& panel = run.CreatePanel();
  panel.RequestThumbnail(scene.url, panel.thumbnailImage.Get());
  run.Settle();
  ASSERT_TRUE(panel.thumbnailImage->texture);
  // The second backend lists no picture and the first server is gone, so a texture 900 high can
  // only come from the file left on disk.
  EXPECT_EQ(panel.thumbnailImage->texture->height(), 900);
  EXPECT_EQ(run.server.requestCount(), run.CatalogueReads());
}

TEST(CrossPromoThumbnails, AnUndecodableCacheFileIsReplacedByTheDownload) {
  ThumbScene scene;
  PromoRun run(scene.folder.path(), &scene.backend);
  scene.url = run.server.base() + "/thumb/a.png";
  SupabaseCrossPromo& panel = run.CreatePanel();
  const std::string file = panel.GetThumbCachePath(scene.url);
  engine::Directories::Create(panel.thumbCacheDir);
  // The file exists under the right name but holds no picture, so finding it must not count as a
  // hit.
  engine::Files::WriteAllText(file, "<html>gateway error</html>");
  panel.RequestThumbnail(scene.url, panel.thumbnailImage.Get());
  run.Settle();
  ASSERT_TRUE(panel.thumbnailImage->texture);
  EXPECT_EQ(run.Requests("/thumb/").size(), 1u);
  // The bad file must be overwritten, not just skipped, or each later start would stumble over it
  // and download again.
  const auto bytes = engine::Files::ReadAllBytes(file);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), scene.png);
}

TEST(CrossPromoThumbnails, APictureBeyondTheThumbnailBoundIsRefusedFromDiskAndDownload) {
  const int side = SupabaseCrossPromo::kMaxThumbnailSide;
  // The bound is inclusive and holds for each side: a side equal to it is shown, one pixel more in
  // width or height is refused. The other side is 2 to keep the pictures small.
  struct Case {
    int width, height;
    bool shown;
  } cases[] = {{side, 2, true}, {side + 1, 2, false}, {2, side + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ThumbScene scene;
    scene.png = imagetest::Png(c.width, c.height, {{10, 20, 30, 255}});
    // The scene's constructor registered the default picture, so the entry is set again with the
    // new bytes.
    scene.backend.files["/thumb/a.png"] = nettest::Response{200, {}, scene.png, false};
    PromoRun run(scene.folder.path(), &scene.backend);
    scene.url = run.server.base() + "/thumb/a.png";
    SupabaseCrossPromo& panel = run.CreatePanel();
    // The same picture already cached on disk, then downloaded again once the cache is refused.
    engine::Directories::Create(panel.thumbCacheDir);
    engine::Files::WriteAllText(panel.GetThumbCachePath(scene.url), scene.png);
    engine::ui::RawImage& image = *panel.thumbnailImage;
    image.sceneObject().SetActive(true);
    panel.RequestThumbnail(scene.url, &image);
    run.Settle();
    EXPECT_EQ(image.sceneObject().activeSelf(), c.shown);
    EXPECT_EQ(static_cast<bool>(image.texture), c.shown);
    // An accepted picture comes from the planted file without a request. A refused one costs one
    // download, and as the server sends the same oversized picture, the widget ends up off.
    EXPECT_EQ(run.Requests("/thumb/").size(), c.shown ? 0u : 1u);
  }
}

TEST(CrossPromoThumbnails, NoAddressOrAFailedDownloadLeavesTheWidgetOff) {
  ThumbScene scene;
  PromoRun run(scene.folder.path(), &scene.backend);
  SupabaseCrossPromo& panel = run.CreatePanel();
  engine::ui::RawImage& image = *panel.thumbnailImage;
  // The empty address ends without a request, and the second gets a 404 because the backend has no
  // such path. That is why one request is counted after both rounds.
  for (const std::string& url : {std::string(), run.server.base() + "/thumb/missing.png"}) {
    // Turned on before each round, so that the request itself has to switch it off.
    image.sceneObject().SetActive(true);
    panel.RequestThumbnail(url, &image);
    run.Settle();
    EXPECT_FALSE(image.sceneObject().activeSelf()) << url;
    EXPECT_FALSE(image.texture) << url;
  }
  EXPECT_EQ(run.Requests("/thumb/").size(), 1u);
  const auto warnings = run.PromoLines(engine::LogLevel::Warning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back(), "Thumbnail download failed (" + run.server.base() + "/thumb/missing.png): HTTP/1.1 404");
  // The 404 has a body too, which must not be stored as if it were the picture.
  EXPECT_FALSE(engine::Files::Exists(panel.GetThumbCachePath(run.server.base() + "/thumb/missing.png")));
}

}  // namespace
