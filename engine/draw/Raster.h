#pragma once
// Flat-coloured shapes into an RGBA image (rows top down, x right, y down, pixel centres at
// half units). Colours blend over what is there by their alpha; every shape is clipped to the
// image and to the clip rectangle. Integer blending: the same calls give the same pixels.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::draw {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

Rgba ToRgba(Color c);

struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0, y0 inclusive; x1, y1 exclusive
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  PixelRect Intersect(const PixelRect& o) const;
};

class Raster {
 public:
  Raster(int width, int height, std::vector<std::uint8_t>& pixels);
  int width() const { return width_; }
  int height() const { return height_; }
  void SetClip(const PixelRect& clip);
  void ResetClip() { clip_ = {0, 0, width_, height_}; }
  // What shapes are clipped to now: a caller narrowing it for a while puts this back after.
  const PixelRect& clip() const { return clip_; }

  void Clear(Rgba c);
  void FillRect(PixelRect r, Rgba c);
  void StrokeRect(PixelRect r, int thickness, Rgba c);
  // A convex polygon of up to eight corners in either winding.
  void FillConvex(const Vec2* corners, int count, Rgba c);
  void FillDisc(Vec2 centre, float radius, Rgba c);
  // The ring between the radii over the angles (radians, counter-clockwise from +x, y up).
  void FillArc(Vec2 centre, float inner, float outer, float fromAngle, float toAngle, Rgba c);
  void Line(Vec2 a, Vec2 b, float thickness, Rgba c);
  // A coverage mask (one byte per pixel, `pitch` bytes a row) at (x, y) in colour c.
  void BlendMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch, Rgba c);
  void Blend(int x, int y, Rgba c);

 private:
  void Span(int y, int x0, int x1, Rgba c);
  int width_, height_;
  std::uint8_t* px_;
  PixelRect clip_;
};

}  // namespace engine::draw
