/*
 * Draws the camera image through one material that keeps its state between frames, so each stage
 * switches unwanted keywords off as well as wanted ones on. OnRenderImage checks both targets,
 * lets BlurAndBloom prepare a smaller blurred copy, has ApplyFinalSettings write the remaining
 * values, and then blits the final pass. BlurAndBloom leaves the pass count in numberOfPasses for
 * RunDownsampleChain. Update works apart from this and turns a changed look-up strip into the
 * volume that ApplyFinalSettings binds.
 */
#include "world/MobilePostProcessing.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Display.h"
#include "engine/services/Text.h"

namespace game {

namespace {

std::string SizeText(const engine::RenderTexture* t, const char* none) {
  return t ? std::to_string(t->width) + "x" + std::to_string(t->height) : none;
}

// The pass count and the shader's amount from d = 4 x the setting.
float PassesAndAmount(float setting, int& passes) {
  const float d = 4.0f * setting;
  const int ceiling = static_cast<int>(std::ceil(d));
  passes = std::max(1, ceiling);
  // A setting of 0.6 gives d = 2.4: three passes and an amount of 0.4 * 0.5 + 0.5 = 0.7. The 0.001
  // keeps a whole d at the top of its step: d = 4 gives floor(3.999) = 3 and so 1, where a plain
  // floor would give 0.5. Up to d = 1 there is one pass and d itself is the amount.
  return ceiling < 2 ? d : (d - std::floor(d - 0.001f)) * 0.5f + 0.5f;
}

// The camera's own image, bound without taking a share of it.
std::shared_ptr<engine::Object> Unowned(engine::RenderTexture* texture) {
  // Aliasing an empty pointer leaves no control block, so dropping the result never deletes the
  // texture, and the result is valid only while the texture lives.
  return std::shared_ptr<engine::Object>(std::shared_ptr<engine::Object>{}, texture);
}

engine::Color Scaled(engine::Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

}  // namespace

engine::MaterialPtr MobilePostProcessing::CreateEffectMaterial() {
  auto m = engine::Material::Create("MobilePostProcessing", false);
  m->shader = std::make_shared<engine::Shader>(engine::Shader{"MobilePostProcessing", true});
  for (const char* f : {"_BlurAmount", "_BloomDiffuse", "_LutAmount", "_Contrast", "_Brightness", "_Saturation",
                        "_CentralFactor", "_SideFactor", "_Offset", "_FishEye", "_LensDistortion", "_VignetteAmount",
                        "_VignetteSoftness"})
    m->DeclareFloat(f);
  for (const char* c : {"_BloomColor", "_Color", "_VignetteColor"}) m->DeclareColor(c);
  return m;
}

void MobilePostProcessing::Start() {
  if (!mobilePlatform) Bloom = true;
  if (BlurMask) {
    engine::Graphics::SetGlobalTexture("_MaskTex", BlurMask);
  } else {
    // The global mask must hold something even without BlurMask; the 16 colours fill the 4 x 4
    // texels.
    auto white = engine::Texture2D::Create("white", 4, 4);
    white->SetPixels(std::vector<engine::Color>(16, engine::Color::white()));
    white->Apply();
    engine::Graphics::SetGlobalTexture("_MaskTex", white);
  }
}

void MobilePostProcessing::Update() {
  // Compares pointers, so repainting the same strip in place does not trigger a new conversion.
  if (SourceLut == previous) return;
  previous = SourceLut;
  converted3D.reset();
  if (SourceLut) converted3D = ConvertLut(*SourceLut);
}

// Blue picks the tile, red the column in it and green the row, counted from the far end. For r =
// 3, g = 0, b = 2 the texel index is 3 + 0 + 512 = 515, read from strip pixel (35, 15).
engine::Texture3DPtr MobilePostProcessing::ConvertLut(const engine::Texture2D& strip) {
  auto volume = std::make_shared<engine::Texture3D>(LUT_SIZE, LUT_SIZE, LUT_SIZE, engine::TextureFormat::ARGB32, false);
  // Without clamping, filtering at the ends of an axis could mix in colours from the opposite end.
  volume->wrapMode = engine::TextureWrapMode::Clamp;
  std::vector<engine::Color> texels(static_cast<std::size_t>(LUT_SIZE * LUT_SIZE * LUT_SIZE));
  for (int b = 0; b < LUT_SIZE; ++b)
    for (int g = 0; g < LUT_SIZE; ++g)
      for (int r = 0; r < LUT_SIZE; ++r)
        texels[static_cast<std::size_t>(r + LUT_SIZE * g + LUT_SIZE * LUT_SIZE * b)] =
            strip.GetPixel(LUT_SIZE * b + r, LUT_SIZE - 1 - g);
  volume->SetPixels(std::move(texels));
  volume->Apply();
  return volume;
}

bool MobilePostProcessing::IsValidTarget(const engine::RenderTexture* target) {
  const int maxSize = std::max(engine::DeviceInfo::Current().maxTextureSize, 1);
  return target && target->width >= 1 && target->height >= 1 && target->width <= maxSize && target->height <= maxSize;
}

void MobilePostProcessing::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  // A null destination is the back buffer and passes; a null source does not. A skipped frame
  // draws nothing, not even a plain copy.
  if (!IsValidTarget(source) || (destination && !IsValidTarget(destination))) {
    if (!hasLoggedInvalidFrameRenderTargetState) {
      const engine::Screen& screen = engine::Screen::Current();
      const engine::Display& display = engine::Display::Main();
      const engine::DeviceInfo& device = engine::DeviceInfo::Current();
      engine::Log::Warning(engine::Format(
          "MobilePostProcessing skipped frame because render target size is invalid. source: {0}, destination: {1}, "
          "screen: {2}x{3}, display: {4}x{5}, maxTextureSize: {6}, device: {7}",
          SizeText(source, "null"), SizeText(destination, "backbuffer"), screen.width, screen.height,
          display.present ? display.systemWidth : 0, display.present ? display.systemHeight : 0, device.maxTextureSize,
          device.deviceModel));
      hasLoggedInvalidFrameRenderTargetState = true;
    }
    return;
  }
  hasLoggedInvalidFrameRenderTargetState = false;
  if (!material || !material->shader || !material->shader->isSupported) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  if (Blur || Bloom) {
    BlurAndBloom(source);
  } else {
    material->DisableKeyword("BLUR");
    material->DisableKeyword("BLOOM");
  }
  ApplyFinalSettings();
  engine::Graphics::Blit(source, destination, material.get(), PASS_FINAL);
}

void MobilePostProcessing::BlurAndBloom(engine::RenderTexture* source) {
  const bool valid = IsValidTarget(source);
  if (!valid) {
    if (!hasLoggedInvalidRenderTargetState) {
      engine::Log::Warning(engine::Format(
          "MobilePostProcessing skipped blur/bloom because the source render target size is invalid: {0}x{1} "
          "(maxTextureSize: {2}, device: {3})",
          source ? source->width : 0, source ? source->height : 0, engine::DeviceInfo::Current().maxTextureSize,
          engine::DeviceInfo::Current().deviceModel));
      hasLoggedInvalidRenderTargetState = true;
    }
  } else {
    hasLoggedInvalidRenderTargetState = false;
  }
  material->DisableKeyword("BLUR");
  material->DisableKeyword("BLOOM");
  if (!valid) {
    material->SetTexture("_BlurTex", Unowned(source));
    return;
  }
  if (Bloom) {
    material->EnableKeyword("BLOOM");
    material->SetColor("_BloomColor", Scaled(BloomColor, BloomAmount));
    material->SetFloat("_BloomDiffuse", PassesAndAmount(BloomDiffuse, numberOfPasses));
    // A threshold of 0.8 and a softness of 0.5 give a knee of 0.4 and the vector (0.8, 0.4, 0.8,
    // about 0.625). The small constant avoids a division by zero when the knee is 0, as it is with
    // the default settings.
    knee = BloomThreshold * BloomSoftness;
    material->SetVector("_BloomData",
                        {BloomThreshold, BloomThreshold - knee, 2.0f * knee, 1.0f / (4.0f * knee + 0.00001f)});
  }
  if (Blur) {
    material->EnableKeyword("BLUR");
    // With both effects on, this overwrites the pass count taken from BloomDiffuse, while
    // _BloomDiffuse keeps the amount worked out for bloom.
    material->SetFloat("_BlurAmount", PassesAndAmount(BlurAmount, numberOfPasses));
  }
  // Bloom alone needs the chain whatever BlurAmount is; with Blur on, an amount of 0 skips it for
  // both effects.
  if (BlurAmount > 0.0f || !Blur)
    RunDownsampleChain(source);
  else
    material->SetTexture("_BlurTex", Unowned(source));
}

void MobilePostProcessing::RunDownsampleChain(engine::RenderTexture* source) {
  auto temporary = [&](int factor) {
    // A side shorter than the factor would divide to 0, for example 10 / 16, so it is held at 1.
    return engine::RenderTexture::GetTemporary(std::max(1, source->width / factor), std::max(1, source->height / factor),
                                               0, source->format);
  };
  auto blit = [&](const engine::RenderTexture* from, const engine::RenderTexture* to) {
    engine::Graphics::Blit(from, to, material.get(), PASS_BLUR);
  };
  engine::RenderTexturePtr a;
  // Each case shrinks the image, enlarges it again and leaves the result in a; the others are
  // released here.
  switch (numberOfPasses) {
    case 1:
      a = temporary(2);
      blit(source, a.get());
      break;
    case 2: {
      a = temporary(2);
      auto b = temporary(4);
      blit(source, b.get());
      blit(b.get(), a.get());
      engine::RenderTexture::ReleaseTemporary(b);
      break;
    }
    case 3: {
      a = temporary(4);
      auto b = temporary(8);
      blit(source, a.get());
      blit(a.get(), b.get());
      blit(b.get(), a.get());
      engine::RenderTexture::ReleaseTemporary(b);
      break;
    }
    case 4: {
      a = temporary(4);
      auto b = temporary(8);
      auto c = temporary(16);
      blit(source, a.get());
      blit(a.get(), b.get());
      blit(b.get(), c.get());
      blit(c.get(), b.get());
      blit(b.get(), a.get());
      engine::RenderTexture::ReleaseTemporary(b);
      engine::RenderTexture::ReleaseTemporary(c);
      break;
    }
    default:
      // A setting above 1 asks for five or more passes, which lands here and binds the source
      // unblurred.
      break;
  }
  if (a) {
    material->SetTexture("_BlurTex", a);
    engine::RenderTexture::ReleaseTemporary(a);
  } else {
    material->SetTexture("_BlurTex", Unowned(source));
  }
}

void MobilePostProcessing::ApplyFinalSettings() {
  engine::Material& m = *material;
  if (LUT) {
    m.EnableKeyword("LUT");
    m.SetFloat("_LutAmount", LutAmount);
    m.SetTexture("_LutTex", converted3D);
  } else {
    m.DisableKeyword("LUT");
  }
  if (ImageFiltering) {
    m.EnableKeyword("FILTER");
    // Exposure counts in doublings: 1 with a Gamma of 0.2 scales by 2 - 0.2 = 1.8, and 0 with 0
    // leaves the colour as it is.
    m.SetColor("_Color", Scaled(Color, std::pow(2.0f, Exposure) - Gamma));
    m.SetFloat("_Contrast", Contrast + 1.0f);
    m.SetFloat("_Brightness", Brightness * 0.5f - Contrast);
    m.SetFloat("_Saturation", Saturation + 1.0f);
    if (Sharpness > 0.0f) {
      m.EnableKeyword("SHARPEN");
      // 3.2 is four times 0.8, so the centre less four sides stays 1: a Sharpness of 0.5 gives 2.6
      // - 4 * 0.4.
      m.SetFloat("_CentralFactor", Sharpness * 3.2f + 1.0f);
      m.SetFloat("_SideFactor", Sharpness * 0.8f);
    } else {
      m.DisableKeyword("SHARPEN");
    }
  } else {
    m.DisableKeyword("FILTER");
    m.DisableKeyword("SHARPEN");
  }
  if (ChromaticAberration) {
    m.EnableKeyword("CHROMA");
    if (GlitchAmount > 0.0f) {
      t = static_cast<float>(engine::Runtime::Current().realtimeSinceStartup());
      // The first factor runs from 0 to 2 and the others from 0.25 to 0.75, so the product stays
      // below 0.85. Cubing it below flattens the small values, leaving short bursts between quiet
      // spells.
      a = (std::sin(t * 6.0f) + 1.0f) * (0.25f * std::sin(t * 16.0f) + 0.5f) * (0.25f * std::sin(t * 19.0f) + 0.5f) *
          (0.25f * std::sin(t * 27.0f) + 0.5f);
      m.SetFloat("_Offset", Offset * 10.0f + GlitchAmount * a * a * a * 200.0f);
    } else {
      m.SetFloat("_Offset", Offset * 10.0f);
    }
    m.SetFloat("_FishEye", FishEyeDistortion * 0.1f);
  } else {
    m.DisableKeyword("CHROMA");
  }
  if (Distortion) {
    m.SetFloat("_LensDistortion", -LensDistortion);
    m.EnableKeyword("DISTORTION");
  } else {
    m.DisableKeyword("DISTORTION");
  }
  if (Vignette) {
    m.SetColor("_VignetteColor", VignetteColor);
    m.SetFloat("_VignetteAmount", 1.0f - VignetteAmount);
    m.SetFloat("_VignetteSoftness", 1.0f - VignetteSoftness - VignetteAmount);
  } else {
    // The vignette has no keyword, so switching it off means writing neutral values over those of
    // an earlier frame.
    m.SetFloat("_VignetteAmount", 1.0f);
    m.SetFloat("_VignetteSoftness", 0.999f);
  }
}

}  // namespace game
