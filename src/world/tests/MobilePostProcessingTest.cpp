// The post-processing pass of the gameplay camera: pass counts, shader values, invalid targets.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "world/MobilePostProcessing.h"

namespace game {
namespace {

// Renders the camera into an off-screen 800x400 image and checks the copies that each frame
// records. SetUp puts a camera and the effect on one object and steps once, so the effect has
// started before a test changes it. A test then sets fields on fx, calls Draw and reads the
// returned records: pass, target size, keywords and shader values. The start-up test at the end
// builds its own runtime, because its inputs must be in place before that first step.
class PostProcessing : public testing::Test {
 protected:
  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  MobilePostProcessing* fx = nullptr;
  engine::RenderTexturePtr source = engine::RenderTexture::Create(800, 400);

  void SetUp() override {
    engine::SceneObject& o = rt.CreateObject("Main Camera");
    camera = &o.AddComponent<engine::Camera>();
    fx = &o.AddComponent<MobilePostProcessing>();
    fx->material = MobilePostProcessing::CreateEffectMaterial();
    rt.Step(1.0f / 60.0f);
  }
  // One drawn frame; the copies it made.
  std::vector<engine::BlitRecord> Draw(engine::RenderTexture* image) {
    // The blit log carries over between frames, so it is emptied first. Returning the records by
    // value keeps them readable after a later Draw clears the log again.
    engine::Graphics::ClearBlits();
    camera->Render(image);
    return engine::Graphics::Blits();
  }
  static int BlurPasses(const std::vector<engine::BlitRecord>& blits) {
    int n = 0;
    for (const auto& b : blits) n += b.pass == MobilePostProcessing::PASS_BLUR;
    return n;
  }
};

TEST_F(PostProcessing, TheBlurAmountChoosesTheDownsampleChain) {
  fx->Blur = true;
  // The expected pass counts agree with the amount times four, rounded up: 0.25 gives 1, 0.6 gives
  // 2.4 and so 3, 1.0 gives 4. firstWidth is the target width of the frame's first copy, a half or
  // a quarter of the source's 800.
  struct Case {
    float amount;
    int passes;
    int copies;
    float shaderAmount;
    float firstWidth;
  } cases[] = {{0.25f, 1, 1, 1.0f, 400}, {0.6f, 3, 3, 0.7f, 200}, {1.0f, 4, 5, 1.0f, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    fx->BlurAmount = c.amount;
    const auto blits = Draw(source.get());
    EXPECT_EQ(fx->numberOfPasses, c.passes);
    EXPECT_EQ(BlurPasses(blits), c.copies);
    EXPECT_EQ(blits.front().destinationSize.x, c.firstWidth);
    const engine::BlitRecord& final = blits.back();
    EXPECT_EQ(final.pass, MobilePostProcessing::PASS_FINAL);
    EXPECT_TRUE(final.keywords.count("BLUR"));
    EXPECT_NEAR(final.floats.at("_BlurAmount"), c.shaderAmount, 1e-5f);
    EXPECT_NE(final.textures.at("_BlurTex").get(), source.get());
  }
  // A chain target that was not given back after its frame would still be counted here.
  EXPECT_EQ(engine::RenderTexture::TemporariesInUse(), 0);
  fx->BlurAmount = 1.5f;  // more than four passes: no chain, the image itself is blurred
  const auto blits = Draw(source.get());
  EXPECT_EQ(BlurPasses(blits), 0);
  EXPECT_EQ(blits.back().textures.at("_BlurTex").get(), source.get());
}

TEST_F(PostProcessing, WithBloomAndBlurThePassCountFollowsTheBlur) {
  fx->Bloom = true;
  fx->BloomDiffuse = 1.0f;  // four passes alone
  fx->Blur = true;
  fx->BlurAmount = 0.25f;
  fx->BloomThreshold = 0.5f;
  fx->BloomSoftness = 0.5f;
  const auto blits = Draw(source.get());
  EXPECT_EQ(fx->numberOfPasses, 1);
  const engine::BlitRecord& final = blits.back();
  EXPECT_TRUE(final.keywords.count("BLOOM"));
  EXPECT_EQ(final.vectors.at("_BloomData"), (engine::Vec4{0.5f, 0.25f, 0.5f, 1.0f / (1.0f + 0.00001f)}));
}

TEST_F(PostProcessing, ATooLargeSourceSkipsTheFrameWithOneWarningPerRunOfInvalidFrames) {
  engine::LogCapture log;
  engine::DeviceInfo::Current().maxTextureSize = 512;
  auto warnings = [&] {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == engine::LogLevel::Warning;
    return n;
  };
  EXPECT_TRUE(Draw(source.get()).empty());
  EXPECT_TRUE(Draw(source.get()).empty());
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(log.Entries().back().text,
            "MobilePostProcessing skipped frame because render target size is invalid. source: 800x400, "
            "destination: backbuffer, screen: 1920x1080, display: 1920x1080, maxTextureSize: 512, device: Headless");
  // 256x256 fits the limit of 512, so this frame is drawn and ends the run; the next oversized
  // frame warns again.
  auto small = engine::RenderTexture::Create(256, 256);
  EXPECT_FALSE(Draw(small.get()).empty());
  Draw(source.get());
  EXPECT_EQ(warnings(), 2);
}

TEST_F(PostProcessing, TheFinalPassReceivesTheVignetteAndGradingValues) {
  // Each call draws a new frame and so sees the fields as they are at that moment. The lambda
  // returns a copy of the record, since the vector it came from is gone after the call.
  auto final = [&] { return Draw(source.get()).back(); };
  EXPECT_FLOAT_EQ(final().floats.at("_VignetteAmount"), 1.0f);
  EXPECT_FLOAT_EQ(final().floats.at("_VignetteSoftness"), 0.999f);
  fx->Vignette = true;
  fx->VignetteAmount = 0.3f;
  fx->VignetteSoftness = 0.2f;
  fx->ImageFiltering = true;
  fx->Contrast = 0.5f;
  fx->Saturation = -1.0f;
  fx->Sharpness = 0.5f;
  const engine::BlitRecord f = final();
  // The shader gets converted values: vignette amount 0.3 arrives as 0.7, softness 0.2 as 0.5, and
  // contrast and saturation are shifted by one (0.5 to 1.5, -1 to 0).
  EXPECT_FLOAT_EQ(f.floats.at("_VignetteAmount"), 0.7f);
  EXPECT_FLOAT_EQ(f.floats.at("_VignetteSoftness"), 0.5f);
  EXPECT_FLOAT_EQ(f.floats.at("_Contrast"), 1.5f);
  EXPECT_FLOAT_EQ(f.floats.at("_Saturation"), 0.0f);
  EXPECT_FLOAT_EQ(f.floats.at("_CentralFactor"), 2.6f);
  EXPECT_TRUE(f.keywords.count("FILTER"));
  EXPECT_TRUE(f.keywords.count("SHARPEN"));
  EXPECT_FALSE(f.keywords.count("CHROMA"));
}

TEST_F(PostProcessing, AMaterialWithoutAUsableShaderCopiesTheImage) {
  fx->material->shader->isSupported = false;
  const auto blits = Draw(source.get());
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_FALSE(blits[0].withMaterial);
}

TEST(PostProcessingStart, OnDesktopBloomIsOnAndTheLookUpStripBecomesAVolume) {
  engine::Runtime rt;
  auto& fx = rt.CreateObject("camera").AddComponent<MobilePostProcessing>();
  fx.mobilePlatform = false;
  auto strip = engine::Texture2D::Create("lut", 256, 16);
  // The strip is 16 slices of 16x16 side by side. Blue picks the slice and red the column, x = 16
  // * 3 + 5 = 53; green counts from the opposite edge, y = 15 - 7 = 8. In the volume the same
  // colour lies at 5 + 112 + 768 = 885.
  strip->SetPixels(16 * 3 + 5, 15 - 7, 1, 1, {engine::Color{0.25f, 0.5f, 0.75f, 1}});  // r 5, g 7, b 3
  fx.SourceLut = strip;
  rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(fx.Bloom);
  ASSERT_TRUE(fx.converted3D);
  EXPECT_EQ(fx.converted3D->wrapMode, engine::TextureWrapMode::Clamp);
  EXPECT_EQ(fx.converted3D->GetPixels()[5 + 16 * 7 + 256 * 3], (engine::Color{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(engine::Graphics::GetGlobalTexture("_MaskTex"));
}

}  // namespace
}  // namespace game
