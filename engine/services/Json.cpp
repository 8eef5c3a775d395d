#include "engine/services/Json.h"

#include <charconv>
#include <cmath>

#include "engine/services/NumberFormat.h"
#include "engine/services/Utf.h"

namespace engine {

namespace json_detail {

namespace {

constexpr int kIndent = 4;

bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

void AppendEscaped(std::string& out, std::string_view text) {
  out.push_back('"');
  // Runs of bytes that need no escape go in with one append each.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!NeedsEscape(c)) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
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
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

// Ill-formed UTF-8 is written as U+FFFD so that the output stays valid JSON.
void AppendText(std::string& out, std::string_view text) {
  if (IsValidUtf8(text)) {
    AppendEscaped(out, text);
  } else {
    AppendEscaped(out, SanitizeUtf8(text));
  }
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

}  // namespace

void Writer::NewLine(std::size_t depth) {
  out_.push_back('\n');
  out_.append(depth * kIndent, ' ');
}

void Writer::BeforeElement() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (counts_.empty()) return;
  if (counts_.back()++ > 0) out_.push_back(',');
  if (pretty_) NewLine(counts_.size());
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
  AppendText(out_, name);
  out_ += pretty_ ? ": " : ":";
  afterKey_ = true;
}

void Writer::Int(std::int64_t value) {
  BeforeElement();
  out_ += std::to_string(value);
}

void Writer::UInt(std::uint64_t value) {
  BeforeElement();
  out_ += std::to_string(value);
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
