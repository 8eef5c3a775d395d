#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/render/Display.h"

namespace engine {

RawImage ScreenCapture::ReadPixels(int x, int y, int width, int height) {
  ++reads;
  if (readFailure) throw std::runtime_error(*readFailure);
  const Screen& screen = Screen::Current();
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > screen.width || y + height > screen.height)
    throw std::runtime_error("Trying to read pixel out of bounds");
  RawImage image{width, height, {}};
  image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
    image.rgb[i] = clearRed;
    image.rgb[i + 1] = clearGreen;
    image.rgb[i + 2] = clearBlue;
  }
  return image;
}

namespace {

constexpr std::array<int, 64> kZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
constexpr std::array<int, 64> kLumaQuant = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChromaQuant = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Huffman tables of the standard's annex K: code counts per length 1..16, then the symbols.
constexpr std::array<std::uint8_t, 16> kDcLumaBits = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 12> kDcLumaVals = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<std::uint8_t, 16> kDcChromaBits = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::array<std::uint8_t, 12> kDcChromaVals = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr std::array<std::uint8_t, 16> kAcLumaBits = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::array<std::uint8_t, 162> kAcLumaVals = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr std::array<std::uint8_t, 16> kAcChromaBits = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr std::array<std::uint8_t, 162> kAcChromaVals = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

struct Code {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

template <std::size_t N>
std::array<Code, 256> BuildCodes(const std::array<std::uint8_t, 16>& counts, const std::array<std::uint8_t, N>& symbols) {
  std::array<Code, 256> codes{};
  std::uint16_t code = 0;
  std::size_t k = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < counts[static_cast<std::size_t>(length - 1)]; ++i)
      codes[symbols[k++]] = {code++, static_cast<std::uint8_t>(length)};
    code = static_cast<std::uint16_t>(code << 1);
  }
  return codes;
}

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(std::uint32_t bits, int length) {
    buffer_ = (buffer_ << length) | (bits & ((1u << length) - 1));
    count_ += length;
    while (count_ >= 8) {
      const auto byte = static_cast<std::uint8_t>(buffer_ >> (count_ - 8));
      out_.push_back(byte);
      if (byte == 0xFF) out_.push_back(0);  // byte stuffing
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) Put(0x7F, 8 - count_);  // pad with ones
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

void PutMarker(std::vector<std::uint8_t>& out, std::uint8_t marker, const std::vector<std::uint8_t>& payload) {
  out.push_back(0xFF);
  out.push_back(marker);
  const std::size_t length = payload.size() + 2;
  out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.push_back(static_cast<std::uint8_t>(length & 0xFF));
  out.insert(out.end(), payload.begin(), payload.end());
}

std::array<int, 64> ScaledTable(const std::array<int, 64>& base, int quality) {
  const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::array<int, 64> table{};
  for (std::size_t i = 0; i < 64; ++i) table[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
  return table;
}

// The magnitude category and the bits of a coefficient.
void Category(int value, int& size, std::uint32_t& bits) {
  int magnitude = value < 0 ? -value : value;
  size = 0;
  while (magnitude) {
    ++size;
    magnitude >>= 1;
  }
  bits = static_cast<std::uint32_t>(value < 0 ? value + (1 << size) - 1 : value);
}

int EncodeBlock(BitWriter& writer, const float (&block)[64], const std::array<int, 64>& quant, int previousDc,
                const std::array<Code, 256>& dc, const std::array<Code, 256>& ac) {
  static const auto cosines = [] {
    std::array<std::array<double, 8>, 8> c{};
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) c[u][x] = std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0);
    return c;
  }();
  double rows[64];
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      double sum = 0;
      for (int x = 0; x < 8; ++x) sum += block[y * 8 + x] * cosines[u][x];
      rows[y * 8 + u] = sum * (u == 0 ? std::sqrt(0.125) : 0.5);
    }
  int coefficients[64];
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      double sum = 0;
      for (int y = 0; y < 8; ++y) sum += rows[y * 8 + u] * cosines[v][y];
      sum *= v == 0 ? std::sqrt(0.125) : 0.5;
      coefficients[v * 8 + u] = static_cast<int>(std::lround(sum / quant[static_cast<std::size_t>(v * 8 + u)]));
    }
  int zz[64];
  for (std::size_t i = 0; i < 64; ++i) zz[i] = coefficients[kZigZag[i]];
  int size;
  std::uint32_t bits;
  Category(zz[0] - previousDc, size, bits);
  writer.Put(dc[static_cast<std::size_t>(size)].bits, dc[static_cast<std::size_t>(size)].length);
  if (size) writer.Put(bits, size);
  int run = 0;
  for (int i = 1; i < 64; ++i) {
    if (zz[i] == 0) {
      ++run;
      continue;
    }
    while (run > 15) {
      writer.Put(ac[0xF0].bits, ac[0xF0].length);
      run -= 16;
    }
    Category(zz[i], size, bits);
    const std::size_t symbol = static_cast<std::size_t>((run << 4) | size);
    writer.Put(ac[symbol].bits, ac[symbol].length);
    writer.Put(bits, size);
    run = 0;
  }
  if (run > 0) writer.Put(ac[0].bits, ac[0].length);
  return zz[0];
}

}  // namespace

std::vector<std::uint8_t> EncodeToJPG(const RawImage& image, int quality) {
  if (image.width <= 0 || image.height <= 0 || image.width > 65535 || image.height > 65535 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    throw std::invalid_argument("EncodeToJPG: the image is empty or its pixels do not match its size");
  quality = std::clamp(quality, 1, 100);
  const std::array<int, 64> luma = ScaledTable(kLumaQuant, quality);
  const std::array<int, 64> chroma = ScaledTable(kChromaQuant, quality);
  std::vector<std::uint8_t> out = {0xFF, 0xD8};
  PutMarker(out, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  for (int t = 0; t < 2; ++t) {
    std::vector<std::uint8_t> dqt = {static_cast<std::uint8_t>(t)};
    for (std::size_t i = 0; i < 64; ++i) dqt.push_back(static_cast<std::uint8_t>((t ? chroma : luma)[kZigZag[i]]));
    PutMarker(out, 0xDB, dqt);
  }
  const auto w = static_cast<std::uint16_t>(image.width), h = static_cast<std::uint16_t>(image.height);
  PutMarker(out, 0xC0, {8, static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h & 0xFF),
                        static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 0xFF), 3, 1, 0x11, 0, 2,
                        0x11, 1, 3, 0x11, 1});
  auto dht = [&](std::uint8_t id, const auto& counts, const auto& symbols) {
    std::vector<std::uint8_t> payload = {id};
    payload.insert(payload.end(), counts.begin(), counts.end());
    payload.insert(payload.end(), symbols.begin(), symbols.end());
    PutMarker(out, 0xC4, payload);
  };
  dht(0x00, kDcLumaBits, kDcLumaVals);
  dht(0x10, kAcLumaBits, kAcLumaVals);
  dht(0x01, kDcChromaBits, kDcChromaVals);
  dht(0x11, kAcChromaBits, kAcChromaVals);
  PutMarker(out, 0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

  const auto dcLuma = BuildCodes(kDcLumaBits, kDcLumaVals), acLuma = BuildCodes(kAcLumaBits, kAcLumaVals);
  const auto dcChroma = BuildCodes(kDcChromaBits, kDcChromaVals), acChroma = BuildCodes(kAcChromaBits, kAcChromaVals);
  BitWriter writer(out);
  int previous[3] = {0, 0, 0};
  float blocks[3][64];
  for (int by = 0; by < image.height; by += 8)
    for (int bx = 0; bx < image.width; bx += 8) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Rows are stored bottom up; the JPEG's first row is the top one. Edges repeat.
          const int px = std::min(bx + x, image.width - 1);
          const int py = image.height - 1 - std::min(by + y, image.height - 1);
          const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(image.width) +
                                  static_cast<std::size_t>(px)) * 3;
          const float r = image.rgb[at], g = image.rgb[at + 1], b = image.rgb[at + 2];
          blocks[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
          blocks[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
          blocks[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
        }
      previous[0] = EncodeBlock(writer, blocks[0], luma, previous[0], dcLuma, acLuma);
      previous[1] = EncodeBlock(writer, blocks[1], chroma, previous[1], dcChroma, acChroma);
      previous[2] = EncodeBlock(writer, blocks[2], chroma, previous[2], dcChroma, acChroma);
    }
  writer.Flush();
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

}  // namespace engine
