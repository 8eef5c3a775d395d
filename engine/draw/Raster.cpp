/*
 * Turns float shapes and coverage masks into blended RGBA pixels in a buffer that the caller owns.
 * Rectangles, polygons, discs and lines end up as horizontal runs in Span, while arcs go pixel by
 * pixel through Blend and masks write their own rows. The clip rectangle is the shared state: it
 * stays inside the image, and the drawing paths rely on it as their only bounds check. Clear alone
 * ignores it.
 */
#include "engine/draw/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::draw {

namespace {

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

inline void BlendInto(std::uint8_t* p, Rgba c, unsigned coverage) {
  // Adding 127 rounds to nearest: alpha 128 at coverage 128 gives 16511 / 255 = 64.
  const unsigned a = (c.a * coverage + 127) / 255;
  if (a == 0) return;
  if (a == 255) {
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    return;
  }
  const unsigned k = 255 - a;
  p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * k + 127) / 255);
  p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * k + 127) / 255);
  p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * k + 127) / 255);
  // Alpha accumulates instead of mixing towards c.a, so an opaque pixel stays at 255 and the sum
  // cannot pass it.
  p[3] = static_cast<std::uint8_t>(a + (p[3] * k + 127) / 255);
}

}  // namespace

Rgba ToRgba(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Disjoint rectangles give x1 below x0 or y1 below y0; callers need no check, since their loops
// then run zero times.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Keeps a raw pointer into `pixels`, so the vector must outlive the raster and not reallocate
// meanwhile. Bytes already there survive the resize.
Raster::Raster(int width, int height, std::vector<std::uint8_t>& pixels) : width_(width), height_(height) {
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  px_ = pixels.data();
  clip_ = {0, 0, width, height};
}

// Replaces the previous clip instead of narrowing it. Cutting it to the image is what keeps later
// writes inside the buffer.
void Raster::SetClip(const PixelRect& clip) { clip_ = clip.Intersect({0, 0, width_, height_}); }

void Raster::Clear(Rgba c) {
  const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (n == 0) return;
  std::uint8_t* p = px_;
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  // Doubling copies: the whole image in log2(n) memcpy calls.
  std::size_t done = 1;
  while (done < n) {
    // A step never exceeds what is already filled, so source and target don't overlap: for n = 10
    // the steps are 1, 2, 4, 2.
    const std::size_t step = std::min(done, n - done);
    std::memcpy(p + done * 4, p, step * 4);
    done += step;
  }
}

void Raster::Span(int y, int x0, int x1, Rgba c) {
  if (y < clip_.y0 || y >= clip_.y1) return;
  x0 = std::max(x0, clip_.x0);
  x1 = std::min(x1, clip_.x1);
  if (x1 <= x0) return;
  std::uint8_t* p = px_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * 4;
  if (c.a == 255) {
    const std::uint8_t pixel[4] = {c.r, c.g, c.b, 255};
    for (int x = x0; x < x1; ++x, p += 4) std::memcpy(p, pixel, 4);
    return;
  }
  for (int x = x0; x < x1; ++x, p += 4) BlendInto(p, c, 255);
}

void Raster::Blend(int x, int y, Rgba c) {
  if (!clip_.Contains(x, y)) return;
  BlendInto(px_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4, c, 255);
}

void Raster::FillRect(PixelRect r, Rgba c) {
  r = r.Intersect(clip_);
  for (int y = r.y0; y < r.y1; ++y) Span(y, r.x0, r.x1, c);
}

// The side bands leave out the top and bottom ones, so a translucent colour is not blended twice
// at the corners, provided 2t fits in the height and width.
void Raster::StrokeRect(PixelRect r, int t, Rgba c) {
  FillRect({r.x0, r.y0, r.x1, r.y0 + t}, c);
  FillRect({r.x0, r.y1 - t, r.x1, r.y1}, c);
  FillRect({r.x0, r.y0 + t, r.x0 + t, r.y1 - t}, c);
  FillRect({r.x1 - t, r.y0 + t, r.x1, r.y1 - t}, c);
}

void Raster::FillConvex(const Vec2* v, int count, Rgba c) {
  if (count < 3) return;
  float minY = v[0].y, maxY = v[0].y;
  for (int i = 1; i < count; ++i) minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
  const int y0 = std::max(clip_.y0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    const float sy = static_cast<float>(y) + 0.5f;
    float left = 1e30f, right = -1e30f;
    for (int i = 0; i < count; ++i) {
      const Vec2 a = v[i], b = v[(i + 1) % count];
      // The half-open test counts a corner lying exactly on sy once where the outline passes
      // through it, and skips horizontal edges, which would divide by zero below.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        const float x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (left > right) continue;
    // Fills pixels whose centres lie in [left, right): 1.2 to 4.0 gives pixels 1, 2 and 3.
    // Polygons sharing an edge thus neither overlap nor leave a gap.
    Span(y, static_cast<int>(std::ceil(left - 0.5f)), static_cast<int>(std::ceil(right - 0.5f)), c);
  }
}

void Raster::FillDisc(Vec2 centre, float radius, Rgba c) {
  if (radius <= 0) return;
  const int y0 = static_cast<int>(std::ceil(centre.y - radius - 0.5f));
  const int y1 = static_cast<int>(std::ceil(centre.y + radius - 0.5f));
  for (int y = y0; y < y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - centre.y;
    const float h = radius * radius - dy * dy;
    if (h < 0) continue;
    // Half the chord at this row: radius 2 with dy 1.5 gives sqrt(1.75), about 1.32.
    const float w = std::sqrt(h);
    Span(y, static_cast<int>(std::ceil(centre.x - w - 0.5f)), static_cast<int>(std::ceil(centre.x + w - 0.5f)), c);
  }
}

void Raster::FillArc(Vec2 centre, float inner, float outer, float from, float to, Rgba c) {
  if (outer <= 0 || to <= from) return;
  const float span = to - from;
  const int y0 = std::max(clip_.y0, static_cast<int>(std::floor(centre.y - outer)));
  const int y1 = std::min(clip_.y1, static_cast<int>(std::ceil(centre.y + outer)));
  const int x0 = std::max(clip_.x0, static_cast<int>(std::floor(centre.x - outer)));
  const int x1 = std::min(clip_.x1, static_cast<int>(std::ceil(centre.x + outer)));
  constexpr float kTwoPi = 6.28318530718f;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = centre.y - (static_cast<float>(y) + 0.5f);
      const float d2 = dx * dx + dy * dy;
      if (d2 > outer * outer || d2 < inner * inner) continue;
      // Measures the angle onwards from `from`, wrapped into one turn, so arcs may cross the atan2
      // seam at pi: from 3.0, a pixel at -3.0 becomes about 0.28.
      float a = std::atan2(dy, dx) - from;
      while (a < 0) a += kTwoPi;
      while (a >= kTwoPi) a -= kTwoPi;
      if (a <= span) Blend(x, y, c);
    }
}

void Raster::Line(Vec2 a, Vec2 b, float thickness, Rgba c) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  // Half the thickness along the normal, to each side; the ends are cut square at a and b. Zero
  // length has no normal, hence the return above.
  const float nx = -dy / len * thickness * 0.5f, ny = dx / len * thickness * 0.5f;
  const Vec2 quad[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  FillConvex(quad, 4, c);
}

void Raster::BlendMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch, Rgba c) {
  const PixelRect r = PixelRect{x, y, x + w, y + h}.Intersect(clip_);
  for (int py = r.y0; py < r.y1; ++py) {
    // Skips the mask rows and columns the clip cut off: with x = -3 and the clip at 0, reading
    // starts at mask column 3.
    const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(py - y) * pitch + (r.x0 - x);
    std::uint8_t* p = px_ + (static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(r.x0)) * 4;
    for (int px = r.x0; px < r.x1; ++px, ++m, p += 4)
      if (*m) BlendInto(p, c, *m);
  }
}

}  // namespace engine::draw
