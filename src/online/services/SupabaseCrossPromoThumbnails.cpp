// Thumbnails of the cross-promotion panel: a memory cache per panel, a disk cache shared by all
// (file names are stable hashes of the addresses), else a download that fills both.
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageConversion.h"
#include "engine/services/Files.h"
#include "engine/services/Utf.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "online/services/CrossPromoWorker.h"
#include "online/services/SupabaseCrossPromo.h"
#include "platform/net/HttpClient.h"

namespace game {

// An FNV-1a hash over whole UTF-16 units instead of bytes, wrapping at 32 bits. Its result names
// files that outlive the run, so any change to it makes existing cache files unreachable. An empty
// text gives "811c9dc5".
std::string SupabaseCrossPromo::StableHash(const std::string& value) {
  std::uint32_t hash = 0x811C9DC5u;
  for (const char16_t unit : engine::Utf8ToUtf16(value)) {
    hash ^= static_cast<std::uint32_t>(unit);
    hash *= 16777619u;
  }
  // Eight hex digits, padded with zeros, and the terminator.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

std::string SupabaseCrossPromo::GetThumbCachePath(const std::string& url) const {
  return engine::Paths::Combine(thumbCacheDir, StableHash(url) + ".img");
}

// Picks the centred part of the image that fills the slot without distortion. A square image in a
// 200 by 100 slot has ratios 1 and 2, so half its height shows: {0, 0.25, 1, 0.5}. A 200 by 100
// image in a square slot keeps half its width: {0.25, 0, 0.5, 1}.
engine::Rect SupabaseCrossPromo::CoverUv(const engine::Texture2D* texture, engine::Vec2 rectSize) {
  const engine::Rect full{0, 0, 1, 1};
  // A slot without a usable size, or a missing texture, gets the full image, which also avoids
  // dividing by zero.
  if (rectSize.x <= 1.0f || rectSize.y <= 1.0f || !texture || texture->width() < 1 || texture->height() < 1) return full;
  const float slot = rectSize.x / rectSize.y;
  const float image = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
  if (std::fabs(slot - image) < 0.01f) return full;
  if (slot < image) {
    const float width = slot / image;
    return {(1.0f - width) * 0.5f, 0.0f, width, 1.0f};
  }
  const float height = image / slot;
  return {0.0f, (1.0f - height) * 0.5f, 1.0f, height};
}

namespace {

engine::Vec2 SlotSize(const engine::ui::RawImage& target) {
  const auto* rect = target.sceneObject().GetComponent<engine::ui::RectTransform>();
  return rect ? rect->rectSize() : engine::Vec2{0, 0};
}

}  // namespace

void SupabaseCrossPromo::AssignTexture(engine::ui::RawImage* target, const engine::Texture2DPtr& texture) {
  if (!target) return;
  target->texture = texture;
  target->uvRect = CoverUv(texture.get(), SlotSize(*target));
  SetActiveSafe(&target->sceneObject(), true);
  // The slot's size may not be final yet, so the crop is computed again a frame later, when the
  // panel can run routines.
  if (isActiveAndEnabled()) StartRoutine(ReapplyCoverNextFrame(target, texture));
}

engine::Routine SupabaseCrossPromo::ReapplyCoverNextFrame(engine::Ref<engine::ui::RawImage> target, engine::Texture2DPtr texture) {
  co_await engine::NextFrame{};
  engine::ui::RawImage* image = target.Get();
  // The slot may be gone or show another thumbnail by now; the crop of this texture must not be
  // put on that one.
  if (!image || image->texture != texture) co_return;
  image->uvRect = CoverUv(texture.get(), SlotSize(*image));
}

void SupabaseCrossPromo::RequestThumbnail(const std::string& url, engine::ui::RawImage* target) {
  StartRoutine(LoadThumbnailRoutine(url, target));
}

engine::Routine SupabaseCrossPromo::ObserveThumbnailCacheWrite(std::shared_ptr<CrossPromoWorkerJob> task) {
  // The routine's own shared pointer keeps the job alive while the condition polls it through the
  // plain one.
  CrossPromoWorkerJob* job = task.get();
  auto written = [job] { return job->isDone(); };
  co_await engine::WaitUntil(written);
  if (task->result().failed) LogWarning("Thumbnail cache write failed: " + task->result().error);
}

// Takes the address by value because the routine outlives the call. The target can vanish during
// any wait, so it is tested again before each use.
engine::Routine SupabaseCrossPromo::LoadThumbnailRoutine(std::string url, engine::Ref<engine::ui::RawImage> target) {
  co_await engine::NextFrame{};
  if (!target) co_return;
  if (url.empty()) {
    SetActiveSafe(&target->sceneObject(), false);
    co_return;
  }
  if (auto cached = textureCache.find(url); cached != textureCache.end() && cached->second) {
    AssignTexture(target.Get(), cached->second);
    co_return;
  }
  const std::string path = GetThumbCachePath(url);
  auto read = CrossPromoWorkerJob::Run([path](CrossPromoWorkerJob::Result& r) {
    // A missing file leaves the data empty, which is read below as a cache miss and not as a
    // failure.
    if (!engine::Files::Exists(path)) return;
    const std::vector<std::uint8_t> bytes = engine::Files::ReadAllBytes(path);
    r.data.assign(bytes.begin(), bytes.end());
  });
  CrossPromoWorkerJob* job = read.get();
  auto readDone = [job] { return job->isDone(); };
  co_await engine::WaitUntil(readDone);
  if (read->result().failed) {
    // A failed read is only logged; the download still follows.
    LogWarning("Thumbnail cache read failed: " + read->result().error);
  } else if (!read->result().data.empty()) {
    // Copied out because the job that owns the data is released before decoding.
    const std::string bytes = read->result().data;
    read.reset();
    co_await engine::NextFrame{};
    // An undecodable file stays until a download replaces it.
    if (engine::Texture2DPtr texture = engine::ImageConversion::LoadImage("thumbnail", bytes, kMaxThumbnailSide)) {
      // Stored even if the target is gone, so the next request for this address is served from
      // memory.
      textureCache[url] = texture;
      if (target) AssignTexture(target.Get(), texture);
      co_return;
    }
  }
  read.reset();

  platform::HttpRequest request;
  request.url = url;
  request.timeoutSeconds = requestTimeoutSeconds;
  request.maxBodyBytes = kMaxThumbnailBytes;
  std::shared_ptr<platform::HttpOperation> operation = platform::Http::Get().Send(std::move(request));
  platform::HttpOperation* op = operation.get();
  auto answered = [op] { return op->isDone(); };
  co_await engine::WaitUntil(answered);
  co_await engine::NextFrame{};
  if (!operation->succeeded()) {
    LogWarning("Thumbnail download failed (" + url + "): " + operation->error());
    // Without a picture the slot is hidden; AssignTexture shows it again when a later request
    // succeeds.
    if (target) SetActiveSafe(&target->sceneObject(), false);
    co_return;
  }
  const std::string bytes = operation->body();
  operation.reset();
  engine::Texture2DPtr texture = engine::ImageConversion::LoadImage("thumbnail", bytes, kMaxThumbnailSide);
  // Returning here keeps bytes that do not decode out of both caches.
  if (!texture) {
    if (target) SetActiveSafe(&target->sceneObject(), false);
    co_return;
  }
  textureCache[url] = texture;
  if (target) AssignTexture(target.Get(), texture);
  // The job gets copies of the folder, path and bytes, so it needs nothing from the panel while it
  // runs.
  const std::string folder = thumbCacheDir;
  auto write = CrossPromoWorkerJob::Run([folder, path, bytes](CrossPromoWorkerJob::Result&) {
    engine::Directories::Create(folder);
    engine::Files::WriteAllBytes(path, bytes.data(), bytes.size());
  });
  // Hands the job over to a routine that waits for it; the thumbnail is already assigned, so a
  // failed write costs only the disk copy.
  StartRoutine(ObserveThumbnailCacheWrite(std::move(write)));
}

}  // namespace game
