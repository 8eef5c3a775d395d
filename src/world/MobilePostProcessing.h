#pragma once
// The gameplay camera's full-screen effect for phones: an optional blur and bloom chain at
// reduced resolution, then one combined pass with a colour look-up table, colour grading and
// sharpening, chromatic aberration with an optional glitch, lens distortion and a vignette. All
// parts share one material whose shader variants are chosen by keywords; render targets the
// device cannot hold skip the frame with one warning per run of invalid frames.
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "foundation/CustomPlatformUtils.h"

namespace game {

class MobilePostProcessing : public engine::Component, public engine::IImageEffect {
 public:
  static constexpr int LUT_SIZE = 16;
  static constexpr int PASS_BLUR = 0;
  static constexpr int PASS_FINAL = 1;

  bool Blur = false;
  float BlurAmount = 1.0f;
  engine::Texture2DPtr BlurMask;
  bool Bloom = false;
  engine::Color BloomColor{1, 1, 1, 1};
  float BloomAmount = 1.0f;
  float BloomDiffuse = 1.0f;
  float BloomThreshold = 0.0f;
  float BloomSoftness = 0.0f;
  bool LUT = false;
  float LutAmount = 0.0f;
  engine::Texture2DPtr SourceLut;
  bool ImageFiltering = false;
  engine::Color Color{1, 1, 1, 1};
  float Contrast = 0.0f, Brightness = 0.0f, Saturation = 0.0f, Exposure = 0.0f, Gamma = 0.0f, Sharpness = 0.0f;
  bool ChromaticAberration = false;
  float Offset = 0.0f, FishEyeDistortion = 0.0f, GlitchAmount = 0.0f;
  bool Distortion = false;
  float LensDistortion = 0.0f;
  bool Vignette = false;
  engine::Color VignetteColor{0, 0, 0, 1};
  float VignetteAmount = 0.0f;
  float VignetteSoftness = 0.0001f;

  engine::MaterialPtr material;
  engine::Texture2DPtr previous;
  engine::Texture3DPtr converted3D;
  float t = 0.0f, a = 0.0f;
  float knee = 0.0f;
  int numberOfPasses = 3;
  bool hasLoggedInvalidRenderTargetState = false;
  bool hasLoggedInvalidFrameRenderTargetState = false;
  // Visible for testing: the build's platform.
  bool mobilePlatform = CustomPlatformUtils::IsMobile();

  // A material of the effect's shader with every property it reads declared.
  static engine::MaterialPtr CreateEffectMaterial();
  // The 256 x 16 strip of 16 tiles as a 16 x 16 x 16 volume.
  static engine::Texture3DPtr ConvertLut(const engine::Texture2D& strip);

  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override { converted3D.reset(); }

 private:
  static bool IsValidTarget(const engine::RenderTexture* target);
  void BlurAndBloom(engine::RenderTexture* source);
  void RunDownsampleChain(engine::RenderTexture* source);
  void ApplyFinalSettings();
};

}  // namespace game
