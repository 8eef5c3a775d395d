// A camera's drawn frame: callbacks, image effects, pooled targets and the copies they record.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"

namespace {

// One component fills all three roles, so a single list shows the order of the calls across them.
// The callbacks write through calls without a check, so a test must set it before the first
// render.
struct Probe : engine::Component, engine::ICameraRenderCallbacks, engine::IImageEffect {
  std::vector<std::string>* calls = nullptr;
  engine::MaterialPtr material = engine::Material::Create("fx");
  void OnPreRender() override { calls->push_back("pre"); }
  void OnPostRender() override { calls->push_back("post"); }
  // A null destination stands for the screen, which is how the recorded text tells the two cases
  // apart. The effect copies the source down to a half-size target and from there to the
  // destination. BLUR is on for the first copy only, so the recorded copies must each keep the
  // keywords of their own moment, not those the material ends with.
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override {
    calls->push_back("image " + std::to_string(source->width) + (destination ? " to target" : " to screen"));
    auto half = engine::RenderTexture::GetTemporary(source->width / 2, source->height / 2);
    material->EnableKeyword("BLUR");
    engine::Graphics::Blit(source, half.get(), material.get(), 0);
    material->DisableKeyword("BLUR");
    engine::Graphics::Blit(half.get(), destination, material.get(), 1);
    // Handing the target back here is what lets the test find no temporaries in use after the
    // frame.
    engine::RenderTexture::ReleaseTemporary(half);
  }
};

TEST(CameraRender, AFrameRunsPreRenderTheImageEffectAndPostRenderAndRecordsEachCopy) {
  engine::Runtime rt;
  engine::SceneObject& o = rt.CreateObject("camera");
  auto& camera = o.AddComponent<engine::Camera>();
  std::vector<std::string> calls;
  o.AddComponent<Probe>().calls = &calls;
  camera.Render();
  EXPECT_EQ(calls, (std::vector<std::string>{"pre", "image 1920 to screen", "post"}));
  const auto& blits = engine::Graphics::Blits();
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0].pass, 0);
  EXPECT_TRUE(blits[0].keywords.count("BLUR"));
  // Half of the 1920 pixel screen width.
  EXPECT_EQ(blits[0].destinationSize.x, 960.0f);
  EXPECT_TRUE(blits[1].toScreen);
  EXPECT_FALSE(blits[1].keywords.count("BLUR"));
  EXPECT_EQ(engine::RenderTexture::TemporariesInUse(), 0);

  calls.clear();
  camera.targetTexture = engine::RenderTexture::Create(256, 256);
  camera.Render();
  // The list was cleared, so entry 1 is the image call of the second frame, now with the target's
  // width of 256 instead of the screen's.
  EXPECT_EQ(calls[1], "image 256 to target");
  camera.SetEnabled(false);
  camera.Render();
  // One frame went to the screen and one to the texture; the call on the disabled camera adds
  // nothing.
  EXPECT_EQ(camera.renderedFrames, 2);
}

TEST(CameraRender, APropertyBlockOverridesOnlyDeclaredColoursOfSharedMaterials) {
  engine::Runtime rt;
  auto& renderer = rt.CreateObject("r").AddComponent<engine::MeshRenderer>();
  auto shared = engine::Material::Create("floor");
  renderer.sharedMaterials = {shared};
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", engine::Color::red());
  block.SetColor("_BaseColor", engine::Color::green());
  renderer.SetPropertyBlock(&block);
  EXPECT_EQ(renderer.GetDrawnColor(0, "_Color"), engine::Color::red());
  EXPECT_EQ(renderer.GetDrawnColor(0, "_BaseColor"), engine::Color::black());  // not declared
  EXPECT_EQ(shared->color(), engine::Color::white());
  // Null takes the block away, and the material's own white shows again.
  renderer.SetPropertyBlock(nullptr);
  EXPECT_FALSE(renderer.HasPropertyBlock());
  EXPECT_EQ(renderer.GetDrawnColor(0, "_Color"), engine::Color::white());
}

}  // namespace

namespace {

TEST(CameraProjection, AScreenPointsRayPassesThroughTheWorldPointsThatLandThere) {
  engine::Runtime rt;
  engine::SceneObject& o = rt.CreateObject("camera");
  auto& camera = o.AddComponent<engine::Camera>();
  o.transform().SetPosition({1, 4, -6});
  o.transform().SetRotation(engine::Quat::Euler(30, 20, 0));
  const engine::Vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-2, 0.5f, 5}};
  for (const engine::Vec3& p : points) {
    const engine::Vec3 s = camera.WorldToScreenPoint(p);
    // A positive z means that the point lies in front of the camera; the round trip below is only
    // meaningful there.
    ASSERT_GT(s.z, 0.0f);
    const engine::Ray ray = camera.ScreenPointToRay({s.x, s.y});
    // Length along the ray to the spot nearest to p, which holds for a direction of length 1. If
    // the ray really passes through p, that spot and p coincide.
    const float along = engine::Vec3::Dot(p - ray.origin, ray.direction);
    EXPECT_LT((ray.GetPoint(along) - p).Magnitude(), 1e-3f);
    // Rays start near the near plane, not at the camera itself. Off the centre that distance is a
    // little more than nearClipPlane, hence the wide tolerance.
    EXPECT_NEAR((ray.origin - o.transform().position()).Magnitude(), camera.nearClipPlane, 0.1f);
  }
  // The centre of the screen looks along the camera's forward.
  const engine::Ray centre = camera.ScreenPointToRay({960, 540});
  EXPECT_LT((centre.direction - o.transform().forward()).Magnitude(), 1e-4f);
  // Into a target texture the pixels are the texture's.
  camera.targetTexture = engine::RenderTexture::GetTemporary(200, 100);
  // A point straight ahead lands in the middle: half of the texture's 200 pixels is 100.
  EXPECT_NEAR(camera.WorldToScreenPoint(o.transform().position() + o.transform().forward() * 5).x, 100.0f, 1e-3f);
}

}  // namespace
