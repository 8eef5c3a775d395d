#include "engine/services/Json.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/services/NumberFormat.h"
#include "engine/services/Utf.h"

namespace engine {

namespace json_detail {

namespace {

constexpr int kIndent = 4;

bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// The escaped form of one byte that needs it.
void AppendEscape(TextBuffer& out, char c) {
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: {
      static const char* kHex = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kHex[(c >> 4) & 0xF]);
      out.push_back(kHex[c & 0xF]);
      break;
    }
  }
}

// The text without quotes; runs of bytes that need no escape go in with one append each.
void AppendEscaped(TextBuffer& out, std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!NeedsEscape(text[i])) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    AppendEscape(out, text[i]);
  }
  out.append(text.data() + run, text.size() - run);
}

// Flags the bytes of an eight-byte word that need an escape or are not ASCII: the lowest flag
// is exact, flags above it may be false (a borrow runs on), none is missed.
std::uint64_t SpecialBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHigh; };
  return zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\')) | ((word - kOnes * 0x20) & ~word & kHigh) |
         (word & kHigh);
}

// The index of the first byte from `i` on that needs an escape or is not ASCII; `size` when none.
std::size_t NextSpecial(const char* data, std::size_t i, std::size_t size) {
#ifdef __SSE2__
  // Sixteen bytes at a time: a signed byte below 0x20 is a control character or above ASCII.
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                         _mm_cmplt_epi8(bytes, space));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special)))
      return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);  // first byte lowest
    if (const std::uint64_t special = SpecialBytes(word))
      return i + static_cast<std::size_t>(std::countr_zero(special)) / 8;
  }
  while (i < size && !NeedsEscape(data[i]) && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

// Ill-formed UTF-8 is written as U+FFFD so that the output stays valid JSON. ASCII is scanned
// many bytes at a time; from the first byte above ASCII on the rest is checked as UTF-8 (ASCII
// bytes before it are whole characters, so the check of the rest alone decides the same).
void AppendText(TextBuffer& out, std::string_view text) {
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t run = 0, i = NextSpecial(data, 0, size);
  if (i == size) {  // the usual plain text
    char* to = out.Room(size + 2);
    *to++ = '"';
    if (size > 0) std::memcpy(to, data, size);
    to[size] = '"';
    out.Commit(to + size + 1);
    return;
  }
  out.push_back('"');
  while (true) {
    i = NextSpecial(data, i, size);
    if (i >= size) break;
    out.append(data + run, i - run);
    if (static_cast<unsigned char>(data[i]) >= 0x80) {
      const std::string_view rest = text.substr(i);
      if (IsValidUtf8(rest)) {
        AppendEscaped(out, rest);
      } else {
        AppendEscaped(out, SanitizeUtf8(rest));
      }
      out.push_back('"');
      return;
    }
    AppendEscape(out, data[i]);
    run = ++i;
  }
  out.append(data + run, size - run);
  out.push_back('"');
}

// The reader turns a number into a double and then into a float. For a few floats (such as
// 7.038531e-26f) the shortest text lands on a midpoint between two floats on the way and
// rounds to the wrong one; those get the fewest extra digits that read back exactly.
bool ReadsBackAs(const std::string& text, float value) {
  double d = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return static_cast<float>(d) == value;
}

std::string FloatText(float value) {
  std::string text = ToString(value, "R", Culture::Invariant());
  for (int digits = 2; digits <= 9 && !ReadsBackAs(text, value); ++digits) {
    text = ToString(value, "G" + std::to_string(digits), Culture::Invariant());
  }
  return text;
}

// A comma, a line break and the indentation of the usual depths: the separator before an
// indented element is a slice of it.
constexpr std::size_t kSlicedDepths = 16;
struct BreakText {
  char text[2 + kSlicedDepths * kIndent];
};
constexpr BreakText MakeBreakText() {
  BreakText b{};
  b.text[0] = ',';
  b.text[1] = '\n';
  for (std::size_t i = 2; i < sizeof b.text; ++i) b.text[i] = ' ';
  return b;
}
constexpr BreakText kBreak = MakeBreakText();

void AppendBreak(TextBuffer& out, bool comma, std::size_t depth) {
  if (depth <= kSlicedDepths) {
    // A copy of fixed length (plain stores), of which the slice's length counts.
    char* to = out.Room(sizeof kBreak.text);
    std::memcpy(to, kBreak.text + (comma ? 0 : 1), sizeof kBreak.text - 1);
    out.Commit(to + (comma ? 2 : 1) + depth * kIndent);
    return;
  }
  if (comma) out.push_back(',');
  out.push_back('\n');
  out.append(depth * kIndent, ' ');
}

}  // namespace

void Writer::NewLine(std::size_t depth) { AppendBreak(out_, false, depth); }

void Writer::BeforeElement() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  const bool comma = counts_.back()++ > 0;
  if (pretty_)
    AppendBreak(out_, comma, counts_.size());
  else if (comma)
    out_.push_back(',');
}

void Writer::Open(char bracket) {
  BeforeElement();
  out_.push_back(bracket);
  counts_.push_back(0);
}

void Writer::Close(char bracket) {
  const int count = counts_.back();
  counts_.pop_back();
  if (pretty_ && count > 0) NewLine(counts_.size());
  out_.push_back(bracket);
}

void Writer::Key(std::string_view name) {
  BeforeElement();
  // A plain name (every field name) goes in quoted and with its colon at once.
  if (NextSpecial(name.data(), 0, name.size()) == name.size()) {
    char* to = out_.Room(name.size() + 4);
    *to++ = '"';
    if (!name.empty()) std::memcpy(to, name.data(), name.size());
    to += name.size();
    *to++ = '"';
    *to++ = ':';
    if (pretty_) *to++ = ' ';
    out_.Commit(to);
  } else {
    AppendText(out_, name);
    out_ += pretty_ ? ": " : ":";
  }
  afterKey_ = true;
}

void Writer::Int(std::int64_t value) {
  BeforeElement();
  constexpr std::size_t kDigits = 24;
  char* to = out_.Room(kDigits);
  out_.Commit(std::to_chars(to, to + kDigits, value).ptr);
}

void Writer::UInt(std::uint64_t value) {
  BeforeElement();
  constexpr std::size_t kDigits = 24;
  char* to = out_.Room(kDigits);
  out_.Commit(std::to_chars(to, to + kDigits, value).ptr);
}

void Writer::Float(float value) {
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  BeforeElement();
  if (value == 0.0f && std::signbit(value)) {
    out_ += "-0.0";  // "-0" would read back as the integer 0 and lose the sign
    return;
  }
  out_ += FloatText(value);
}

void Writer::Double(double value) {
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  BeforeElement();
  out_ += value == 0.0 && std::signbit(value) ? "-0.0" : ToString(value, "R", Culture::Invariant());
}

void Writer::Bool(bool value) {
  BeforeElement();
  out_ += value ? "true" : "false";
}

void Writer::String(std::string_view value) {
  BeforeElement();
  AppendText(out_, value);
}

void Writer::Null() {
  BeforeElement();
  out_ += "null";
}

void Writer::Value(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::value_t::object:
      BeginObject();
      for (const auto& [name, member] : value.items()) {
        Key(name);
        Value(member);
      }
      EndObject();
      break;
    case JsonValue::value_t::array:
      BeginArray();
      for (const JsonValue& element : value) Value(element);
      EndArray();
      break;
    case JsonValue::value_t::string: String(value.get_ref<const std::string&>()); break;
    case JsonValue::value_t::boolean: Bool(value.get<bool>()); break;
    case JsonValue::value_t::number_integer: Int(value.get<std::int64_t>()); break;
    case JsonValue::value_t::number_unsigned: UInt(value.get<std::uint64_t>()); break;
    case JsonValue::value_t::number_float: Double(value.get<double>()); break;
    default: Null(); break;  // null, discarded, binary
  }
}

const JsonValue* MemberFinder::Find(std::string_view name) {
  // The ordered map is a vector of pairs underneath; index it as one.
  const auto& members = static_cast<const JsonValue::object_t::Container&>(members_);
  const std::size_t n = members.size();
  if (cursor_ < n && members[cursor_].first == name) return &members[cursor_++].second;
  for (std::size_t i = 0; i < n; ++i) {
    if (members[i].first == name) {
      cursor_ = i + 1;
      return &members[i].second;
    }
  }
  return nullptr;
}

}  // namespace json_detail

namespace {

constexpr int kMaxDepth = 512;

// Deep nesting would exhaust the stack of the recursive parser and destructor, so it is
// refused before parsing.
void CheckDepth(std::string_view json) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) throw JsonException("JSON parse error: nesting deeper than 512 levels");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

// The reader's own wording of a bad escape differs; the game looks for "Invalid escape
// character", so such errors are reworded.
std::string Reword(const std::string& what) {
  std::string detail = what;
  const std::size_t bracket = detail.find("] ");
  if (detail.rfind("[json.exception.", 0) == 0 && bracket != std::string::npos) detail.erase(0, bracket + 2);
  const bool badEscape = detail.find("forbidden character after backslash") != std::string::npos ||
                         detail.find("must be followed by 4 hex digits") != std::string::npos;
  if (!badEscape) return "JSON parse error: " + detail;
  std::string where;
  const std::size_t at = detail.find("at line ");
  if (at != std::string::npos) {
    const std::size_t end = detail.find(':', at);
    where = " " + detail.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return "JSON parse error: Invalid escape character in string" + where;
}

}  // namespace

JsonValue JsonRecords::Parse(std::string_view json) {
  CheckDepth(json);
  try {
    return JsonValue::parse(json.begin(), json.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonException(Reword(e.what()));
  }
}

JsonValue JsonRecords::ParseObject(std::string_view json) {
  JsonValue value = Parse(json);
  if (!value.is_object()) throw JsonException("JSON text does not hold an object");
  return value;
}

std::string JsonRecords::Dump(const JsonValue& value, bool prettyPrint) {
  json_detail::Writer writer(prettyPrint);
  writer.Value(value);
  return writer.Take();
}

}  // namespace engine
