#include "foundation/CustomUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/services/Base64.h"
#include "engine/services/Files.h"
#include "engine/services/Utf.h"
#include "types/CustomConstants.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/CrashReportBreadcrumbs.h"
#include "session/ScreenFade.h"

namespace game {

namespace {

// Every white-space character lies in the basic plane, so a UTF-16 unit can be tested alone.
bool IsWhiteSpace(char16_t unit) { return engine::Text::IsWhiteSpace(unit); }

// The UTF-16 units of a code point above U+FFFF.
char16_t HighSurrogate(char32_t cp) { return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)); }
char16_t LowSurrogate(char32_t cp) { return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

// Destroys what still exists: at the end of the frame while the game runs, at once otherwise.
void DestroyNow(engine::Object* object) {
  if (!engine::IsAlive(object)) return;
  if (engine::Application::isPlaying()) {
    engine::Destroy(object);
  } else {
    engine::DestroyImmediate(object);
  }
}

engine::Routine DestroyAfter(engine::Ref<engine::Object> target, float delay) {
  co_await platform::Scheduler::WaitForSeconds(delay);
  DestroyNow(target.Get());
}

void DestroyLater(engine::Object* object, float delay) {
  if (!engine::IsAlive(object)) return;
  if (delay == 0.0f) {
    DestroyNow(object);
    return;
  }
  // Not bound to the object: when other code destroys it first, the routine finds nothing.
  platform::Scheduler::Run(DestroyAfter(engine::Ref<engine::Object>(object), delay));
}

// The white space of the ASCII range, as engine::Text::IsWhiteSpace has it.
bool IsAsciiWhiteSpace(char32_t c) { return c == U' ' || (c >= U'\t' && c <= U'\r'); }

// For a text of ASCII bytes, whether it holds a run of `limit` (63 or more) equal bytes other than
// white space. For a text with other bytes: true when such a run comes before the first of them,
// else no answer (the caller walks the text unit by unit). Such a run fills at least
// (limit - 31) / 32 consecutive 32-byte blocks (at multiples of 32 from the start) with its byte,
// so the blocks are tested in a few instructions each and a run is measured byte by byte only
// where that many uniform blocks of one byte meet. Save texts hold runs of some tens of zeros,
// which this measures where they are.
std::optional<bool> AsciiLongRun(std::string_view text, int limit) {
#if defined(__SSE2__)
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t blocks = text.size() / 32 * 32;
  const auto need = static_cast<std::size_t>((limit - 31) / 32);
  std::size_t uniformBlocks = 0;  // uniform blocks of one byte ending at the current one
  for (std::size_t pos = 0; pos < blocks; pos += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos + 16));
    if (_mm_movemask_epi8(_mm_or_si128(low, high)) != 0) return std::nullopt;
    const unsigned char byte = bytes[pos];
    const __m128i first = _mm_set1_epi8(static_cast<char>(byte));
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(low, first), _mm_cmpeq_epi8(high, first));
    if (_mm_movemask_epi8(same) != 0xFFFF || IsAsciiWhiteSpace(byte)) {
      uniformBlocks = 0;
      continue;
    }
    uniformBlocks = uniformBlocks > 0 && bytes[pos - 1] == byte ? uniformBlocks + 1 : 1;
    if (uniformBlocks < need) continue;
    std::size_t begin = pos + 32 - uniformBlocks * 32, end = pos + 32;
    while (begin > 0 && bytes[begin - 1] == byte) --begin;
    while (end < text.size() && bytes[end] == byte) ++end;
    // Every byte up to the run's end is ASCII, so the run is one of units whatever follows.
    if (end - begin >= static_cast<std::size_t>(limit)) return true;
  }
  for (std::size_t pos = blocks; pos < text.size(); ++pos)
    if (bytes[pos] >= 0x80) return std::nullopt;
  return false;
#else
  (void)text;
  (void)limit;
  return std::nullopt;
#endif
}

// Whether the text holds a run of `limit` equal UTF-16 units that are not white space, found
// without building the UTF-16 form: ASCII goes sixteen or eight bytes at a time, other code points are
// decoded one by one (an ill-formed subpart as U+FFFD, one above U+FFFF as its two surrogates).
bool HasLongRepeat(std::string_view text, int limit) {
  if (limit >= 63)
    if (const std::optional<bool> found = AsciiLongRun(text, limit)) return *found;
  constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
  char32_t previous = 0xFFFFFFFF;  // no unit yet: equals none
  int run = 1;
  // False once the run reaches the limit.
  auto unit = [&](char32_t u) {
    if (u == previous && !IsWhiteSpace(static_cast<char16_t>(u))) {
      if (++run >= limit) return false;
    } else {
      run = 1;
    }
    previous = u;
    return true;
  };
  // A block of ASCII bytes: the leading bytes that repeat the previous unit extend its run (all
  // of them when nothing changes: `unchanged`); a run begun inside the block ends in it or runs
  // on from its last byte as `1 + repeatsOfLast`, and a block never reaches the limit on its own.
  auto asciiBlock = [&](int repeatsOfPrevious, int repeatsOfLast, bool unchanged, char32_t last) {
    const int extended = run + repeatsOfPrevious;
    if (extended >= limit && repeatsOfPrevious > 0 && !IsAsciiWhiteSpace(previous)) return false;
    run = IsAsciiWhiteSpace(last) ? 1 : unchanged ? extended : 1 + repeatsOfLast;
    previous = last;
    return true;
  };
  // Eight ASCII bytes, the first in the low byte of `word`.
  auto asciiWord = [&](std::uint64_t word) {
    // 0x80 stands for a previous unit that is not ASCII: it equals no ASCII byte.
    const std::uint64_t previousByte = previous < 0x80 ? previous : 0x80;
    // Byte i of `changes` is zero exactly when byte i equals the unit before it.
    const std::uint64_t changes = word ^ ((word << 8) | previousByte);
    return asciiBlock(std::countr_zero(changes) / 8, std::countl_zero(changes) / 8, changes == 0,
                      static_cast<char32_t>(word >> 56));
  };
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t pos = 0; pos < text.size();) {
#if defined(__SSE2__)
    // Sixteen ASCII bytes a step. The byte before them is the previous unit when that is ASCII,
    // and otherwise a byte above ASCII, which equals none of them.
    if (limit > 16 && pos >= 1 && pos + 16 <= text.size()) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos));
      if (_mm_movemask_epi8(block) == 0) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos - 1));
        // Bit i is set where byte i differs from the one before it; bit 16 stops the counts.
        const auto changes =
            static_cast<std::uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(block, before)) & 0xFFFF) | 0x10000u;
        if (!asciiBlock(std::countr_zero(changes), std::countl_zero(static_cast<std::uint16_t>(changes)),
                        changes == 0x10000u, bytes[pos + 15]))
          return true;
        pos += 16;
        continue;
      }
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t word = 0;
      if (pos + 8 <= text.size() && (std::memcpy(&word, text.data() + pos, 8), (word & kTopBits) == 0)) {
        if (!asciiWord(word)) return true;
        pos += 8;
        continue;
      }
    }
    const char32_t cp = engine::DecodeUtf8(text, pos);
    if (cp < 0x10000) {
      if (!unit(cp)) return true;
    } else if (!unit(HighSurrogate(cp)) || !unit(LowSurrogate(cp))) {
      return true;
    }
  }
  return false;
}

std::string Hex4(char16_t unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(unit));
  return buffer;
}

}  // namespace

// ---- Activation and destruction ----

void CustomUtils::SetActive(engine::SceneObject* object, bool active) {
  if (engine::IsAlive(object) && object->activeSelf() != active) object->SetActive(active);
}

void CustomUtils::Activate(engine::SceneObject* object) { SetActive(object, true); }

void CustomUtils::Deactivate(engine::SceneObject* object) { SetActive(object, false); }

void CustomUtils::DestroyAndNullObject(engine::Component* component) { DestroyNow(component); }

void CustomUtils::DestroyAndNullObject(engine::Component* component, float delay) { DestroyLater(component, delay); }

void CustomUtils::DestroyAndNullObject(engine::SceneObject* object) { DestroyNow(object); }

void CustomUtils::DestroyAndNullObject(engine::SceneObject* object, float delay) { DestroyLater(object, delay); }

// ---- Program-phase logging ----

void CustomUtils::LogImportantProgramPhase(const std::string& message) {
  const bool wasEnabled = engine::Log::IsEnabled();
  if (!wasEnabled) engine::Log::SetEnabled(true);
  if (engine::Runtime::HasCurrent()) platform::CrashReportBreadcrumbs::Get().Log(message);
  engine::Log::Info("PHASE: " + message);
  if (!wasEnabled) engine::Log::SetEnabled(false);
}

// ---- Content checks ----

bool CustomUtils::IsByteContentValid(const std::string& text) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(text))) return false;
  // The UTF-8 form keeps every zero byte where it is and turns ill-formed bytes into U+FFFD, never
  // into zeros, so the text's own first bytes tell whether that form starts with 1001 zeros.
  const std::size_t head = std::min<std::size_t>(text.size(), 1001);
  if (std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(head), [](char b) { return b == 0; }))
    return false;
  if (HasLongRepeat(text, 100)) {
    engine::Log::Warning("REPEATED characters found in the byte content.");
    return false;
  }
  return true;
}

bool CustomUtils::IsByteContentCorrupted(const std::string& text) { return !IsByteContentValid(text); }

bool CustomUtils::IsByteContentValid(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return false;
  const std::size_t n = std::min<std::size_t>(bytes.size(), 5000);
  int run = 1;
  bool anyNonZero = bytes[0] != 0;
  for (std::size_t i = 1; i < n; ++i) {
    anyNonZero |= bytes[i] != 0;
    if (bytes[i] == bytes[i - 1]) {
      if (++run >= 100) {
        engine::Log::Warning("REPEATED bytes found in the byte content.");
        return false;
      }
    } else {
      run = 1;
    }
  }
  return anyNonZero;
}

bool CustomUtils::IsValidJsonStructure(const std::string& text) {
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(text))) return false;
  const std::string trimmed = engine::Text::Trim(text);
  const std::size_t length = engine::Utf16Length(trimmed);
  if (length <= 1) return false;
  // The first and last UTF-16 units, without the UTF-16 form unless the text ends in a byte
  // above ASCII (a final ASCII byte is its own last unit, however the bytes before it decode).
  std::size_t pos = 0;
  const char32_t first = engine::DecodeUtf8(trimmed, pos);
  const char16_t front = first < 0x10000 ? static_cast<char16_t>(first) : HighSurrogate(first);
  const auto lastByte = static_cast<unsigned char>(trimmed.back());
  const char16_t back = lastByte < 0x80 ? lastByte : engine::Utf8ToUtf16(trimmed).back();
  if (front == u'{' && back == u'}') return true;
  engine::Log::Warning("IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+" +
                       Hex4(front) + " Last char: U+" + Hex4(back) + " Length: " + std::to_string(length));
  return false;
}

// ---- Text helpers ----

std::string CustomUtils::Concat(const std::vector<std::string>& texts) {
  std::string sb;
  for (const std::string& t : texts) sb += t;
  return sb;
}

std::string CustomUtils::Concat(const std::string& text, int number) {
  std::string sb = text;
  sb += std::to_string(number);
  return sb;
}

std::string CustomUtils::GetListString(const std::vector<std::string>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += list[i];
  }
  return out;
}

void CustomUtils::MergeStringList(std::vector<std::string>* target, const std::vector<std::string>* additions) {
  if (!target || !additions) return;
  for (const std::string& addition : *additions)
    if (std::find(target->begin(), target->end(), addition) == target->end()) target->push_back(addition);
}

std::string CustomUtils::DecodeFromBase64(const std::string& base64) {
  return engine::SanitizeUtf8(engine::Base64::DecodeToString(base64));
}

std::string CustomUtils::PrintBytes(const std::vector<std::uint8_t>& bytes) {
  std::string out = "new byte[] { ";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(bytes[i]);
  }
  out += " }";
  return out;
}

void CustomUtils::ClearDirectory(const std::string& path) {
  if (engine::Directories::Exists(path)) engine::Directories::Delete(path);
  engine::Directories::Create(path);
}

// ---- Date stamps ----

std::string CustomUtils::DateTimeToUTCString(engine::DateTime date) {
  return date.ToUniversalTime().ToString(CustomConstants::DATETIME_UTC_FORMAT, engine::Culture::Invariant());
}

std::string CustomUtils::DateTimeToUTCString(std::int64_t ticks) { return DateTimeToUTCString(engine::DateTime(ticks)); }

std::string CustomUtils::DateTimeCurrentToUTCString() { return DateTimeToUTCString(engine::DateTime::UtcNow()); }

engine::DateTime CustomUtils::DateTimeFromUTCString(const std::string& stamp) {
  // The engine's calendar is the Gregorian one already, so no second attempt with another can help.
  const engine::DateTime parsed =
      engine::DateTime::ParseExact(stamp, CustomConstants::DATETIME_UTC_FORMAT, engine::Culture::Invariant());
  return engine::DateTime::SpecifyKind(parsed, engine::DateTimeKind::Utc);
}

engine::DateTime CustomUtils::ChangeTimeInDate(engine::DateTime date, int day, int hours, int minutes, int seconds,
                                               int milliseconds) {
  return engine::DateTime(date.Year(), date.Month(), day, hours, minutes, seconds, milliseconds, date.Kind());
}

engine::DateTime CustomUtils::ChangeTimeInDate(engine::DateTime date, int hours, int minutes, int seconds,
                                               int milliseconds) {
  return ChangeTimeInDate(date, date.Day(), hours, minutes, seconds, milliseconds);
}

// ---- Rounding ----

float CustomUtils::ToNearestMultiple(float value, float step, ROUNDING rounding) {
  const float quotient = value / step;
  float rounded;
  switch (rounding) {
    case ROUNDING::UP: rounded = std::ceil(quotient); break;
    case ROUNDING::DOWN: rounded = std::floor(quotient); break;
    default: rounded = engine::Mathf::RoundHalfEven(quotient); break;
  }
  return rounded * step;
}

int CustomUtils::ToNearestMultiple(int value, int step, ROUNDING rounding) {
  return engine::Mathf::TruncToInt(
      ToNearestMultiple(static_cast<float>(value), static_cast<float>(step), rounding));
}

float CustomUtils::ClosestDivisibleByTwo(float value) {
  const float r = Round(value);
  if (std::fmod(r, 2.0f) == 0.0f) return r;
  return std::fabs(r - 1.0f - value) < std::fabs(r + 1.0f - value) ? r - 1.0f : r + 1.0f;
}

float CustomUtils::Round(float value, int digits) {
  const float factor = static_cast<float>(std::pow(10.0, digits));
  return engine::Mathf::RoundHalfEven(value * factor) / factor;
}

bool CustomUtils::IsOdd(int value) { return value % 2 == 1; }

bool CustomUtils::IsEven(int value) { return (value & 1) == 0; }

// ---- Per-runtime state ----

CustomUtils::RuntimeState& CustomUtils::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

// ---- Online state and screen fades ----

bool CustomUtils::IsOnline() {
  platform::NetworkStatus status;
  try {
    status = platform::FindNetworkReachability().status();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    return false;
  }
  platform::NetworkStatus& last = State().lastOnlineState;
  if (status != last) {
    engine::Log::Info("Online Status Changed:" + platform::NetworkStatusName(status));
    last = status;
  }
  return status == platform::NetworkStatus::Verified;
}

bool CustomUtils::isOfflineOnly() {
  try {
    return platform::FindNetworkReachability().status() == platform::NetworkStatus::Offline;
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
    return false;
  }
}

engine::DateTime CustomUtils::DateTimeUTCCurrentFromNetwork() { return engine::DateTime::UtcNow(); }

void CustomUtils::ScreenFadeInToTransparent(float duration) {
  ScreenFade::Fade(engine::Color::black(), ScreenFade::CurrentAlpha(), 0.0f, duration, 0.0f, false, {}, {}, {});
}

void CustomUtils::ScreenFadeInFromBlackToTransparent(float duration) {
  ScreenFade::Fade(engine::Color::black(), 1.0f, 0.0f, duration, 0.0f, false, {}, {}, {});
}

void CustomUtils::ScreenFadeOutToBlack(float duration) {
  ScreenFade::Fade(engine::Color::black(), ScreenFade::CurrentAlpha(), 1.0f, duration, 0.0f, false, {}, {}, {});
}

}  // namespace game
