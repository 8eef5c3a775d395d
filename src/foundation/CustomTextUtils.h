#pragma once
// Rich-text tags for the UI text widgets (colour and size), line-break trimming, and number parsing
// that tolerates texts written in any culture (the preference store reads its numbers through it).
// The tag helpers take any value and use its default text in the current culture.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/services/Text.h"

namespace game {

class CustomTextUtils {
 public:
  CustomTextUtils() = delete;

  static constexpr std::string_view REPLACEMENT = "??";
  static constexpr std::string_view TAG_COLOR_PREFIX = "<color=#?" "?>";  // split: "??>" would read as a trigraph
  static constexpr std::string_view TAG_COLOR_SUFFIX = "</color>";
  static constexpr std::string_view TAG_SIZE_PREFIX = "<size=?" "?>";
  static constexpr std::string_view TAG_SIZE_SUFFIX = "</size>";

  // Colours as the tag template needs them: RRGGBBAA or RRGGBB without "#" (the template adds it);
  // the hit and heal colours carry their own "#". Grey has no alpha digits, green is lower case.
  static constexpr std::string_view COLOR_TEXT_WHITE = "8E8E8EFF";
  static constexpr std::string_view COLOR_TEXT_COMMON = "8E8E8EFF";
  static constexpr std::string_view COLOR_TEXT_GREY = "666666";
  static constexpr std::string_view COLOR_TEXT_BASIC = "666666";
  static constexpr std::string_view COLOR_TEXT_RED = "AB4949FF";
  static constexpr std::string_view COLOR_TEXT_GREEN = "008000ff";
  static constexpr std::string_view COLOR_TEXT_BLUE = "5C75BEFF";
  static constexpr std::string_view COLOR_TEXT_UNCOMMON = "1DBB07FF";
  static constexpr std::string_view COLOR_TEXT_RARE = "0E6ECCFF";
  static constexpr std::string_view COLOR_TEXT_OUTSTANDING = "A582CFFF";
  static constexpr std::string_view COLOR_TEXT_EXCEPTIONAL = "4EB9B9FF";
  static constexpr std::string_view COLOR_TEXT_MASTER = "6A5FE2FF";
  static constexpr std::string_view COLOR_TEXT_ELITE = "B5D973FF";
  static constexpr std::string_view COLOR_TEXT_EPIC = "9B42D3FF";
  static constexpr std::string_view COLOR_TEXT_LEGENDARY = "BB7227FF";
  static constexpr std::string_view COLOR_TEXT_HEROIC = "CC5D29FF";
  static constexpr std::string_view COLOR_TEXT_DIVINE = "D4B943FF";
  static constexpr std::string_view COLOR_TEXT_DIVINE_2 = "8AF133FF";
  static constexpr std::string_view COLOR_TEXT_DIVINE_3 = "33B0F1FF";
  static constexpr std::string_view COLOR_TEXT_DIVINE_4 = "DE5AF8FF";
  static constexpr std::string_view COLOR_TEXT_DIVINE_5 = "BC493EFF";
  static constexpr std::string_view COLOR_TEXT_UNIQUE = "A63802FF";
  static constexpr std::string_view COLOR_TEXT_HIT_STRONG = "#E51410FF";
  static constexpr std::string_view COLOR_TEXT_CRIT_STRONG = "#E51410FF";
  static constexpr std::string_view COLOR_TEXT_HIT_WEAK = "#806060FF";
  static constexpr std::string_view COLOR_TEXT_CRIT_WEAK = "#806060FF";
  static constexpr std::string_view COLOR_TEXT_HEAL = "#11C011FF";

  static constexpr int SIZE_VERY_BIG = 50;
  static constexpr int SIZE_BIG = 40;
  static constexpr int SIZE_NORMAL = 30;
  static constexpr int SIZE_SMALL = 25;
  static constexpr int SIZE_VERY_SMALL = 20;

  // ---- Colour and size tags (a text that is blank after trimming stays untagged) ----
  // An amount of gold as every screen writes it: the whole number, no grouping, no sign of its own.
  static std::string GoldText(std::int64_t gold);
  static std::string Color(const engine::FormatArg& text, std::string_view hexaColor);
  static std::string Color(const engine::FormatArg& text, engine::Color color);
  // "RRGGBBAA", each channel clamped to 0..1 and rounded to 0..255.
  static std::string ColorToHexWithoutHash(engine::Color color);
  static std::string Red(const engine::FormatArg& text) { return Color(text, COLOR_TEXT_RED); }
  static std::string White(const engine::FormatArg& text) { return Color(text, COLOR_TEXT_WHITE); }
  static std::string Grey(const engine::FormatArg& text) { return Color(text, COLOR_TEXT_GREY); }
  static std::string Green(const engine::FormatArg& text) { return Color(text, COLOR_TEXT_GREEN); }
  static std::string Blue(const engine::FormatArg& text) { return Color(text, COLOR_TEXT_BLUE); }

  static std::string Size(const engine::FormatArg& text, int size);
  static std::string VeryBig(const engine::FormatArg& text) { return Size(text, SIZE_VERY_BIG); }
  static std::string Big(const engine::FormatArg& text) { return Size(text, SIZE_BIG); }
  static std::string Normal(const engine::FormatArg& text) { return Size(text, SIZE_NORMAL); }
  static std::string Small(const engine::FormatArg& text) { return Size(text, SIZE_SMALL); }
  static std::string VerySmall(const engine::FormatArg& text) { return Size(text, SIZE_VERY_SMALL); }

  // The size tag outside, the colour tag inside.
  static std::string NormalWhite(const engine::FormatArg& text) { return Size(White(text), SIZE_NORMAL); }
  static std::string NormalRed(const engine::FormatArg& text) { return Size(Red(text), SIZE_NORMAL); }
  static std::string NormalGreen(const engine::FormatArg& text) { return Size(Green(text), SIZE_NORMAL); }
  static std::string NormalGrey(const engine::FormatArg& text) { return Size(Grey(text), SIZE_NORMAL); }
  static std::string NormalBlue(const engine::FormatArg& text) { return Size(Blue(text), SIZE_NORMAL); }
  static std::string SmallGrey(const engine::FormatArg& text) { return Size(Grey(text), SIZE_SMALL); }

  static bool ContainsRed(std::string_view text);

  // ---- Line breaks ----
  static void AppendNewLineIfNeeded(std::string& sb);
  static std::string RemoveLeadingNewLine(std::string_view input);
  static std::string RemoveTrailingNewLine(std::string_view input);
  static std::string TrimNewLine(std::string_view input);

  // ---- Number parsing ----
  // Every failure raises engine::FormatException with a message naming the value as given.
  // Floats: only digits, ".", "," and "-" are kept; when both marks occur the last one is the
  // decimal mark, a lone "," is one too. Integers: only digits, white space and "-" are kept, so
  // decimal points and group separators vanish ("12.5" reads as 125). One leading or trailing
  // minus sign is allowed.
  static float ParseStringToFloat(std::string_view value);
  static std::int64_t ParseStringToLong(std::string_view value);
  static std::int32_t ParseStringToInt(std::string_view value);
};

}  // namespace game
