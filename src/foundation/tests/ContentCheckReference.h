#pragma once
// The text content test as written, for checking the fast scan against: the UTF-16 form built
// one code point at a time, then walked unit by unit.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/services/Text.h"
#include "engine/services/Utf.h"

namespace content_check {

inline bool ValidUnitByUnit(const std::string& text) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(text))) return false;
  std::u16string units;
  std::string bytes;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = engine::DecodeUtf8(text, pos);
    engine::AppendUtf16(units, cp);
    engine::AppendUtf8(bytes, cp);
  }
  const std::size_t head = std::min<std::size_t>(bytes.size(), 1001);
  if (std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head), [](char b) { return b == 0; }))
    return false;
  int run = 1;
  for (std::size_t i = 1; i < units.size(); ++i) {
    if (units[i] == units[i - 1] && !engine::Text::IsWhiteSpace(units[i])) {
      if (++run >= 100) return false;
    } else {
      run = 1;
    }
  }
  return true;
}

}  // namespace content_check
