#pragma once
// Text through FreeType with the Debian font: glyph bitmaps rendered once per size and kept, lines
// laid out by words into a rectangle with the UI text's alignment. Without the font file nothing
// is drawn and `problem` says why.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/Raster.h"

namespace engine::draw {

// Where a text's block sits in its rectangle: 0 left/top, 1 centre, 2 right/bottom.
struct TextPlacement {
  int horizontal = 0;
  int vertical = 0;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

// The text a rich-text string shows: its tags ("<color=#..>", "<b>", ...) taken out.
std::string StripRichText(std::string_view text);

class Glyphs {
 public:
  explicit Glyphs(std::string fontFile);
  ~Glyphs();
  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;

  bool ready() const { return face_ != nullptr; }
  const std::string& problem() const { return problem_; }
  // The advance of the text in pixels at `pixelSize` (one line).
  int Measure(std::string_view utf8, int pixelSize);
  // Draws the text into `box` (clipped to it), returns the number of lines drawn.
  int Draw(Raster& raster, std::string_view utf8, PixelRect box, int pixelSize, Rgba colour, TextPlacement placement);

 private:
  struct Glyph {
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    std::vector<std::uint8_t> mask;
  };
  const Glyph& GlyphOf(std::uint32_t codepoint, int pixelSize);
  std::vector<std::string> Lines(std::string_view text, int pixelSize, int width, bool wrap);

  void* library_ = nullptr;
  void* face_ = nullptr;
  std::string problem_;
  int faceSize_ = 0;
  std::map<std::uint64_t, Glyph> cache_;
};

}  // namespace engine::draw
