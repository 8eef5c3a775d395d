#pragma once
// The engine's JSON utility: plain records to JSON text and back, by field name, in the order
// the fields are declared.
//
// A record declares its fields once, inside the struct:
//     struct GemOperation {
//       std::string dateUTCKey;
//       std::int64_t value = 0;
//       JSON_FIELDS(GemOperation, dateUTCKey, value)
//     };
// A record that extends another lists only its own fields; the base's come first:
//     struct RecordV2 : RecordV1 { ... JSON_FIELDS_DERIVED(RecordV2, RecordV1, newField, ...) };
// (the base declares JSON_FIELDS, possibly with no fields). JSON_FIELDS_EXTERNAL does the same
// beside a struct, in its namespace, for types whose definition cannot carry the macro. The macros
// are in engine/services/JsonFields.h, which a header declaring records includes in place of this
// one: the JSON parser is then compiled only where records are written or read.
//
// Field types: bool, integers (enumerations as their integer value), float, double,
// std::string, nested records, std::vector of any of these, std::optional / std::unique_ptr /
// std::shared_ptr of any of these (absent is written as null), and JsonValue (kept as it is).
//
// Output: compact ({"stringList":["a","b"]}) or indented (4 spaces, one member or element per
// line, ": " between name and value, empty containers as [] and {}). Integers are written
// without a decimal point; float and double in the shortest text that reads back as the same
// value (0.1f -> 0.1, 1.0f -> 1, 1e-7f -> 1E-07, negative zero -> -0.0); a non-finite float is
// written as null.
// Strings are UTF-8; ill-formed bytes are written as U+FFFD.
//
// Reading: the text must hold one object. Members are matched to fields by name; unknown
// members are ignored, missing ones leave the field as it was (the record's defaults for
// FromJson), null makes an optional or pointer field absent and leaves other fields alone, and
// a member whose JSON type does not fit the field (a text for a number, an integer out of the
// field's range) is skipped the same way. A list is replaced as a whole. Syntax errors raise
// JsonException; a bad escape inside a string gives a message containing
// "Invalid escape character". Nesting deeper than 512 levels is refused.
#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/JsonFields.h"

namespace engine {

using JsonValue = nlohmann::ordered_json;

class JsonException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_detail {

// A text written at its end through a pointer: the string is kept as long as its room and
// `used` counts the bytes written, so a short piece costs one room check and plain stores.
class TextBuffer {
 public:
  explicit TextBuffer(std::size_t room) { text_.resize(room); }
  // Room for `n` more bytes at the end; Commit says how many were written there.
  char* Room(std::size_t n) {
    if (text_.size() - used_ < n) Grow(n);
    return text_.data() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - text_.data()); }
  void push_back(char c) {
    *Room(1) = c;
    ++used_;
  }
  void append(const char* data, std::size_t n) {
    if (n == 0) return;
    std::memcpy(Room(n), data, n);
    used_ += n;
  }
  void append(std::size_t n, char c) {
    std::memset(Room(n), c, n);
    used_ += n;
  }
  TextBuffer& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }
  std::string Take() {
    text_.resize(used_);
    used_ = 0;
    return std::move(text_);
  }

 private:
  void Grow(std::size_t n) { text_.resize(std::max(used_ + n, text_.size() * 2)); }
  std::string text_;
  std::size_t used_ = 0;
};

class Writer {
 public:
  // `expectedLength`: room made for the text at once.
  explicit Writer(bool pretty, std::size_t expectedLength = 0) : out_(expectedLength), pretty_(pretty) {}
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void Key(std::string_view name);
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  void Float(float value);
  void Double(double value);
  void Bool(bool value);
  void String(std::string_view value);
  void Null();
  void Value(const JsonValue& value);
  std::string Take() { return out_.Take(); }

 private:
  void BeforeElement();
  void NewLine(std::size_t depth);
  void Open(char bracket);
  void Close(char bracket);

  TextBuffer out_;
  bool pretty_;
  bool afterKey_ = false;
  std::vector<int> counts_;  // elements written in each open container
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsPointer : std::false_type {};
template <class T> struct IsPointer<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsPointer<std::shared_ptr<T>> : std::true_type {};

struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};

template <class T>
concept Record = requires(FieldProbe& probe, T& record) { EngineJsonFields(probe, record); };

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
void WriteValue(Writer& w, const T& value);

struct WriteVisitor {
  Writer& w;
  template <class F>
  void operator()(const char* name, const F& field) {
    w.Key(name);
    WriteValue(w, field);
  }
};

template <class T>
void WriteValue(Writer& w, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(value);
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(w, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int(value);
  } else if constexpr (std::is_integral_v<T>) {
    w.UInt(value);
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(value);
  } else if constexpr (std::is_same_v<T, double>) {
    w.Double(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(value);
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    w.Value(value);
  } else if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
    if (value) {
      WriteValue(w, *value);
    } else {
      w.Null();
    }
  } else if constexpr (IsVector<T>::value) {
    w.BeginArray();
    for (const auto& element : value) WriteValue(w, static_cast<const typename T::value_type&>(element));
    w.EndArray();
  } else if constexpr (Record<T>) {
    w.BeginObject();
    WriteVisitor visitor{w};
    EngineJsonFields(visitor, value);
    w.EndObject();
  } else {
    static_assert(kAlwaysFalse<T>, "this type cannot be written as JSON: declare its fields with JSON_FIELDS");
  }
}

// Finds members by name, trying the member after the last one found first: text written by
// this utility has its members in field order, so reading a record is linear.
class MemberFinder {
 public:
  explicit MemberFinder(const JsonValue& object) : members_(object.get_ref<const JsonValue::object_t&>()) {}
  const JsonValue* Find(std::string_view name);

 private:
  const JsonValue::object_t& members_;
  std::size_t cursor_ = 0;
};

template <class T>
bool ReadValue(const JsonValue& j, T& out);

struct ReadVisitor {
  MemberFinder finder;
  template <class F>
  void operator()(const char* name, F& field) {
    if (const JsonValue* member = finder.Find(name)) ReadValue(*member, field);
  }
};

template <class T>
bool ReadInteger(const JsonValue& j, T& out) {
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Limits::max())) return false;
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())) return false;
    } else {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max())) return false;
    }
    out = static_cast<T>(v);
    return true;
  }
  if (j.is_number_float()) {
    // A float text in an integer field truncates toward zero, like every float-to-int step.
    const double v = j.get<double>();
    if (!(v > static_cast<double>(Limits::min()) - 1.0 && v < static_cast<double>(Limits::max()) + 1.0)) return false;
    out = static_cast<T>(v);
    return true;
  }
  return false;
}

template <class T>
bool ReadValue(const JsonValue& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!ReadInteger(j, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(j, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number_unsigned()) {
      out = static_cast<T>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
      out = static_cast<T>(j.get<std::int64_t>());
    } else if (j.is_number_float()) {
      out = static_cast<T>(j.get<double>());
    } else {
      return false;
    }
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    out = j.get_ref<const std::string&>();
    return true;
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    out = j;
    return true;
  } else if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
    using Inner = std::remove_cvref_t<decltype(*out)>;
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (out) return ReadValue(j, *out);  // an existing record is overwritten member by member
    Inner fresh{};
    if (!ReadValue(j, fresh)) return false;
    if constexpr (IsOptional<T>::value) {
      out = std::move(fresh);
    } else if constexpr (std::is_same_v<T, std::unique_ptr<Inner>>) {
      out = std::make_unique<Inner>(std::move(fresh));
    } else {
      out = std::make_shared<Inner>(std::move(fresh));
    }
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return false;
    T list;
    list.reserve(j.size());
    for (const JsonValue& element : j) {
      typename T::value_type item{};
      ReadValue(element, item);  // an element of the wrong type stays at its default
      list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
  } else if constexpr (Record<T>) {
    if (!j.is_object()) return false;
    ReadVisitor visitor{MemberFinder(j)};
    EngineJsonFields(visitor, out);
    return true;
  } else {
    static_assert(kAlwaysFalse<T>, "this type cannot be read from JSON: declare its fields with JSON_FIELDS");
  }
}

}  // namespace json_detail

struct JsonRecords {
  template <json_detail::Record T>
  static std::string ToJson(const T& record, bool prettyPrint = false) {
    // The length of the type's last text, in each form: the next text's buffer is sized once from
    // it instead of doubling through every size up to it.
    static std::atomic<std::size_t> lastLength[2]{};
    std::atomic<std::size_t>& last = lastLength[prettyPrint ? 1 : 0];
    json_detail::Writer writer(prettyPrint, last.load(std::memory_order_relaxed) / 16 * 17);
    json_detail::WriteValue(writer, record);
    std::string text = writer.Take();
    last.store(text.size(), std::memory_order_relaxed);
    return text;
  }

  // A new record with its defaults, then the text's members.
  template <json_detail::Record T>
    requires std::default_initializable<T>
  static T FromJson(std::string_view json) {
    T record{};
    FromJsonOverwrite(json, record);
    return record;
  }

  // The text's members written into an existing record; fields without a member keep their values.
  template <json_detail::Record T>
  static void FromJsonOverwrite(std::string_view json, T& record) {
    ReadInto(ParseObject(json), record);
  }

  // Reads an already parsed object into a record (for documents that carry several parts).
  template <json_detail::Record T>
  static void ReadInto(const JsonValue& object, T& record) {
    if (!object.is_object()) throw JsonException("JSON value is not an object");
    json_detail::ReadValue(object, record);
  }

  // The parsed document; raises JsonException as described above.
  static JsonValue Parse(std::string_view json);
  // As Parse, also raising when the document is not an object.
  static JsonValue ParseObject(std::string_view json);
  // A parsed document written in this utility's layout and number forms.
  static std::string Dump(const JsonValue& value, bool prettyPrint = false);
};

}  // namespace engine
