/*
 * Pools temporary render targets and logs copies instead of drawing them. All state sits in one
 * record object per runtime, so a new runtime starts with an empty pool and log. Without a current
 * runtime, queries give zero, null or an empty list, and changes are dropped.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

struct RenderRecords {
  explicit RenderRecords(Runtime&) {}
  std::vector<BlitRecord> blits;
  std::map<std::string, std::shared_ptr<Object>> globals;
  // A pooled texture moves between these two lists and is never in both.
  std::vector<RenderTexturePtr> inUse;
  std::vector<RenderTexturePtr> free;
  int taken = 0;
};

RenderRecords* Records() { return Runtime::HasCurrent() ? &Runtime::Current().Service<RenderRecords>() : nullptr; }

}  // namespace

// Reuses the first free texture of equal size and format, whatever depth was asked for. Without a
// runtime the caller gets a fresh texture that is not tracked.
RenderTexturePtr RenderTexture::GetTemporary(int width, int height, int /*depthBuffer*/, RenderTextureFormat format) {
  RenderRecords* records = Records();
  RenderTexturePtr texture;
  if (records) {
    auto it = std::find_if(records->free.begin(), records->free.end(), [&](const RenderTexturePtr& t) {
      return t->width == width && t->height == height && t->format == format;
    });
    if (it != records->free.end()) {
      texture = *it;
      records->free.erase(it);
    }
  }
  if (!texture) texture = Create(width, height, format, "TempBuffer");
  if (records) {
    records->inUse.push_back(texture);
    // Counts requests, not textures: taking, releasing and taking the same one again gives 2.
    ++records->taken;
  }
  return texture;
}

void RenderTexture::ReleaseTemporary(const RenderTexturePtr& texture) {
  RenderRecords* records = Records();
  if (!records || !texture) return;
  auto it = std::find(records->inUse.begin(), records->inUse.end(), texture);
  // A texture that is not out is ignored, so a second release cannot put it in the free list
  // twice, where two callers could then get it.
  if (it == records->inUse.end()) return;
  records->inUse.erase(it);
  records->free.push_back(texture);
}

int RenderTexture::TemporariesInUse() {
  RenderRecords* records = Records();
  return records ? static_cast<int>(records->inUse.size()) : 0;
}

int RenderTexture::TemporariesTaken() {
  RenderRecords* records = Records();
  return records ? records->taken : 0;
}

void Graphics::Blit(const RenderTexture* source, const RenderTexture* destination, const Material* material,
                    int pass) {
  RenderRecords* records = Records();
  if (!records) return;
  BlitRecord r;
  r.frame = Runtime::Current().frameCount();
  if (source) {
    r.source = source->GetName();
    r.sourceSize = {static_cast<float>(source->width), static_cast<float>(source->height)};
  }
  r.toScreen = destination == nullptr;
  if (destination)
    r.destinationSize = {static_cast<float>(destination->width), static_cast<float>(destination->height)};
  // The values are copied because the material may be changed before the next pass. Textures are
  // kept as shared pointers, and only under the three names listed here.
  if (material) {
    r.withMaterial = true;
    r.pass = pass;
    r.keywords = material->shaderKeywords();
    r.floats = material->floats();
    r.colors = material->colors();
    r.vectors = material->vectors();
    for (const char* name : {"_BlurTex", "_LutTex", "_MainTex"})
      if (auto t = material->GetTexture(name)) r.textures[name] = t;
  }
  records->blits.push_back(std::move(r));
}

const std::vector<BlitRecord>& Graphics::Blits() {
  // The function returns a reference, so the empty result has to outlive the call.
  static const std::vector<BlitRecord> none;
  RenderRecords* records = Records();
  return records ? records->blits : none;
}

void Graphics::ClearBlits() {
  if (RenderRecords* records = Records()) records->blits.clear();
}

void Graphics::SetGlobalTexture(const std::string& property, std::shared_ptr<Object> texture) {
  if (RenderRecords* records = Records()) records->globals[property] = std::move(texture);
}

std::shared_ptr<Object> Graphics::GetGlobalTexture(const std::string& property) {
  RenderRecords* records = Records();
  if (!records) return nullptr;
  auto it = records->globals.find(property);
  return it == records->globals.end() ? nullptr : it->second;
}

}  // namespace engine
