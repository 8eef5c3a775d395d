#pragma once
// UTF-8 <-> UTF-16 conversion. Text is UTF-8 at rest; code that counts or shifts 16-bit code
// units converts to std::u16string first.
//
// Invalid input never raises:
// - an ill-formed UTF-8 sequence becomes one U+FFFD per maximal ill-formed subpart (an
//   unexpected continuation byte, a truncated sequence, an overlong form, an encoded surrogate
//   or a code point above U+10FFFF);
// - a lone surrogate in UTF-16 input becomes U+FFFD when converted to UTF-8, since UTF-8 cannot
//   hold it. UTF-16 -> UTF-16 work (the preference store's shifted texts) keeps every unit as it
//   is; only the step to UTF-8 loses lone surrogates.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at pos and advances pos past it. An ill-formed subpart
// decodes to U+FFFD and advances past that subpart (at least one byte). pos must be < size.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point; surrogates and values above U+10FFFF append U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
// Appends the UTF-16 form of a code point (a pair above U+FFFF); invalid values append U+FFFD.
void AppendUtf16(std::u16string& out, char32_t codePoint);

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Number of UTF-16 code units the text takes (after replacement of ill-formed input).
std::size_t Utf16Length(std::string_view utf8);

bool IsValidUtf8(std::string_view text);
// The text with every ill-formed subpart replaced by U+FFFD (unchanged when valid).
std::string SanitizeUtf8(std::string_view text);
// SanitizeUtf8 in place: a valid text is neither copied nor changed.
void MakeValidUtf8(std::string& text);

// Bytes before the first one at or above 0x80 (the whole size when there is none).
std::size_t AsciiPrefixLength(std::string_view text);
// Bytes before the first ill-formed subpart (the whole size for a valid text); the prefix ends
// between two code points.
std::size_t ValidUtf8PrefixLength(std::string_view text);

// Number of code points (after replacement of ill-formed input).
std::size_t CodePointCount(std::string_view utf8);

// Outside text (a line of a content file) as a message may show it on a terminal or in a log:
// every control character (C0, DEL, C1 and the invisible format controls: bidirectional marks and
// overrides, zero-width characters, line and paragraph separators, the byte-order mark) as an
// escape ("\x1B", "\u0085", "\u202E"), each byte of an ill-formed sequence as "\xFF", and the
// backslash itself as "\\", so nothing shown can be taken for something else. The text is cut
// after `maxCharacters` characters (an escape or an ill-formed sequence counting as one), an
// ellipsis "\u2026" marking the cut.
inline constexpr std::size_t kShownTextCharacters = 80;
std::string ShownText(std::string_view text, std::size_t maxCharacters = kShownTextCharacters);
// A message that quotes words of outside text: every character shown as ShownText shows it, each
// run of characters between spaces cut after `maxWord` characters and the whole after
// `maxCharacters`, an ellipsis marking each cut. The message's own words are short and plain, so
// only what it quotes changes.
inline constexpr std::size_t kShownMessageCharacters = 240;
std::string ShownMessage(std::string_view message, std::size_t maxWord = kShownTextCharacters,
                         std::size_t maxCharacters = kShownMessageCharacters);

}  // namespace engine
