/*
 * Turns UTF-8 text into pixels through FreeType. Draw splits the text into lines, measures each to
 * align it, then blends the glyph masks into the raster. Measuring and drawing both go through
 * GlyphOf, so they agree on advances and share one cache keyed by size and code point. If FreeType
 * or the font fails to load, face_ stays null, problem_ says why, and Measure and Draw return 0.
 */
#include "engine/draw/Glyphs.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::draw {

namespace {

// One code point from UTF-8; a broken sequence gives U+FFFD and moves one byte.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
  // Needs i < s.size(), and moves i by at least one byte, so loops over a string end.
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? b : 0xFFFD;
  }
  // The mask keeps the payload bits of the lead byte: five, four or three for sequences of two,
  // three or four bytes. For C3 A9 that is 3, then 3 << 6 | 0x29 = 0xE9.
  std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::string StripRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      // Only a tag the rich-text reader knows is taken out: a lone '<' stays.
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        const std::string_view name = tag.substr(tag.starts_with('/') ? 1 : 0);
        // The name must end the tag or be followed by '=', so "<b>" and "<color=red>" go while
        // "<bold>" stays. The jump leaves both loops' work behind and skips the append below.
        for (std::string_view known : {"color", "size", "b", "i", "material", "quad"})
          if (name.starts_with(known) && (name.size() == known.size() || name[known.size()] == '=')) {
            i = close;
            goto next;
          }
      }
    }
    out += text[i];
  next:;
  }
  return out;
}

Glyphs::Glyphs(std::string fontFile) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    problem_ = "FreeType did not start";
    return;
  }
  // Stored before the face is opened, so the destructor releases the library even when the font
  // cannot be read.
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
    problem_ = "the font " + fontFile + " cannot be read";
    return;
  }
  face_ = face;
}

Glyphs::~Glyphs() {
  // The face goes first: FT_Done_FreeType also destroys the faces still open in the library, and
  // the face would otherwise be released twice.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Needs a loaded face, which Measure and Draw check beforehand. The entry is added before loading,
// so a character that fails stays cached as an empty glyph with no advance and is not tried again.
const Glyphs::Glyph& Glyphs::GlyphOf(std::uint32_t cp, int size) {
  const std::uint64_t key = static_cast<std::uint64_t>(size) << 32 | cp;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  Glyph& g = cache_[key];
  FT_Face face = static_cast<FT_Face>(face_);
  if (faceSize_ != size) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    faceSize_ = size;
  }
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  // FreeType gives advances in 1/64 pixel: 640 becomes 10.
  g.advance = static_cast<int>(face->glyph->advance.x >> 6);
  g.mask.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
  // Copied row by row because the bitmap's pitch can differ from its width, while the mask is
  // packed.
  for (int y = 0; y < g.height; ++y)
    std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, g.width,
                g.mask.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
  return g;
}

int Glyphs::Measure(std::string_view s, int size) {
  if (!face_ || size <= 0) return 0;
  int w = 0;
  for (std::size_t i = 0; i < s.size();) w += GlyphOf(NextCodepoint(s, i), size).advance;
  return w;
}

std::vector<std::string> Glyphs::Lines(std::string_view text, int size, int width, bool wrap) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <=, empty text gives one empty line and a trailing newline gives a last empty one.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view para = text.substr(start, end - start);
    if (!wrap || Measure(para, size) <= width) {
      lines.emplace_back(para);
    } else {
      std::string line;
      std::size_t p = 0;
      while (p < para.size()) {
        std::size_t q = para.find(' ', p);
        if (q == std::string_view::npos) q = para.size();
        const std::string word(para.substr(p, q - p));
        const std::string candidate = line.empty() ? word : line + " " + word;
        // Words are added while they fit: with 10 pixels per character and a width of 70, "one two
        // three" breaks into "one two" and "three". A single word wider than the box is kept whole
        // on its own line.
        if (!line.empty() && Measure(candidate, size) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        p = q + 1;
      }
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

int Glyphs::Draw(Raster& raster, std::string_view utf8, PixelRect box, int size, Rgba colour, TextPlacement place) {
  if (!face_ || size <= 0 || box.Empty() || utf8.empty()) return 0;
  const std::vector<std::string> lines = Lines(utf8, size, box.x1 - box.x0, place.wrap);
  const int lineHeight = std::max(1, static_cast<int>(static_cast<float>(size) * 1.2f * place.lineSpacing));
  const int blockHeight = lineHeight * static_cast<int>(lines.size());
  const int boxHeight = box.y1 - box.y0;
  // At size 20 and spacing 1 a line is 24 high, so two lines centred in a box of 100 start 26
  // down. A block taller than the box gets a negative offset and overflows evenly, cut by the
  // clip.
  int top = box.y0 + (place.vertical == 0 ? 0 : place.vertical == 1 ? (boxHeight - blockHeight) / 2 : boxHeight - blockHeight);
  const int ascent = static_cast<int>(static_cast<float>(size) * 0.95f);
  // Within the clip in force (a scroll view's viewport), put back afterwards.
  const PixelRect outer = raster.clip();
  raster.SetClip(box.Intersect(outer));
  int drawn = 0;
  for (const std::string& line : lines) {
    const int w = Measure(line, size);
    const int boxWidth = box.x1 - box.x0;
    int x = box.x0 + (place.horizontal == 0 ? 0 : place.horizontal == 1 ? (boxWidth - w) / 2 : boxWidth - w);
    const int baseline = top + ascent;
    for (std::size_t i = 0; i < line.size();) {
      const Glyph& g = GlyphOf(NextCodepoint(line, i), size);
      // Blank glyphs such as a space have no mask but still advance x. Rows grow downward, so the
      // glyph's height above the baseline is subtracted.
      if (!g.mask.empty()) raster.BlendMask(x + g.left, baseline - g.top, g.width, g.height, g.mask.data(), g.width, colour);
      x += g.advance;
    }
    top += lineHeight;
    ++drawn;
  }
  raster.SetClip(outer);
  return drawn;
}

}  // namespace engine::draw
