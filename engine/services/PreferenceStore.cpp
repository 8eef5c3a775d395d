/*
 * Turns a map of typed entries into a checksummed byte image and back, and keeps that map in step
 * with one file. The static functions at the end look up the current runtime's store, convert
 * UTF-8 where needed and forward to it. Store methods that touch the entries first make sure the
 * file has been read; changes then stay in memory until a save encodes the whole map. Loading runs
 * the other way: bounded read, decode, then either adopt the entries or start empty. Decoding
 * accepts only the exact layout that encoding writes, so the two must change together.
 */
#include "engine/services/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Crypto.h"
#include "engine/services/Files.h"
#include "engine/services/Utf.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'D', 'P', 'R', 'F'};
// Decode accepts this number alone, so raising it makes Load treat existing files as corrupt
// unless Decode also learns the older layout.
constexpr std::uint16_t kFormatVersion = 1;
constexpr std::size_t kDigestSize = 32;
// Magic, version and entry count. With the digest this makes 42 bytes, which is exactly the size
// of an encoded empty store.
constexpr std::size_t kHeaderSize = 4 + 2 + 4;
// These numbers are written to the file as they stand; renumbering them would make stored entries
// read back as another kind or be refused.
enum Kind : std::uint8_t { kText = 1, kInt = 2, kFloat = 3 };

class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  // Lowest byte first whatever the machine's own byte order: 0x01020304 goes out as 04 03 02 01.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Units(const std::u16string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) U16(static_cast<std::uint16_t>(c));
  }
  std::vector<std::uint8_t>& bytes() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

// Bounds-checked cursor over bytes it does not own, so the buffer must outlive it. The position
// never passes the size, which keeps the unsigned subtraction in each check from wrapping. After a
// failed read of a text the position may already be past its length field, so callers stop at the
// first failure.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool U8(std::uint8_t& v) {
    if (size_ - pos_ < 1) return false;
    v = data_[pos_++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (size_ - pos_ < 2) return false;
    v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (size_ - pos_ < 4) return false;
    v = 0;
    // The cast comes before the shift: a byte would otherwise promote to signed int, and a top
    // byte of 0x80 or more shifted by 24 would not fit in it.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Units(std::u16string& s) {
    std::uint32_t length = 0;
    // Compares the length with the units that are left rather than doubling it, which could
    // overflow a 32-bit size. A length of 0xFFFFFFFF with 10 bytes left fails as 5 < 0xFFFFFFFF,
    // before the resize can allocate anything.
    if (!U32(length) || (size_ - pos_) / 2 < length) return false;
    s.resize(length);
    for (std::uint32_t i = 0; i < length; ++i) {
      s[i] = static_cast<char16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
      pos_ += 2;
    }
    return true;
  }
  std::size_t position() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::optional<PreferenceStore::Entries> Refuse(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return std::nullopt;
}

}  // namespace

// ---- File form ---------------------------------------------------------------------------

std::vector<std::uint8_t> PreferenceStore::Encode(const Entries& entries) {
  Writer w;
  for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
  w.U16(kFormatVersion);
  w.U32(static_cast<std::uint32_t>(entries.size()));
  // The map iterates in ascending key order, the order Decode insists on. An int entry under a
  // two-unit key takes 1 + 4 + 4 + 4 = 13 bytes.
  for (auto& [key, value] : entries) {
    if (auto* text = std::get_if<std::u16string>(&value)) {
      w.U8(kText);
      w.Units(key);
      w.Units(*text);
    } else if (auto* i = std::get_if<std::int32_t>(&value)) {
      w.U8(kInt);
      w.Units(key);
      w.U32(static_cast<std::uint32_t>(*i));
    } else {
      w.U8(kFloat);
      w.Units(key);
      // Storing the bits instead of a number keeps negative zero and NaN payloads as they are.
      w.U32(std::bit_cast<std::uint32_t>(std::get<float>(value)));
    }
  }
  // Taken before the digest is appended, so it covers the same bytes, magic included, that Decode
  // hashes again.
  auto digest = Sha256::Digest(w.bytes());
  w.bytes().insert(w.bytes().end(), digest.begin(), digest.end());
  return std::move(w.bytes());
}

std::optional<PreferenceStore::Entries> PreferenceStore::Decode(const std::vector<std::uint8_t>& bytes,
                                                                std::string* reason) {
  // Both later subtractions, of the digest and of the magic, rely on this check to stay above
  // zero.
  if (bytes.size() < kHeaderSize + kDigestSize) return Refuse(reason, "too short");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return Refuse(reason, "not a preference store");
  const std::size_t bodySize = bytes.size() - kDigestSize;
  auto digest = Sha256::Digest(bytes.data(), bodySize);
  if (std::memcmp(digest.data(), bytes.data() + bodySize, kDigestSize) != 0) return Refuse(reason, "checksum mismatch");

  // The reader's range ends where the digest starts, so a wrong length inside an entry cannot make
  // it consume digest bytes as data.
  Reader r(bytes.data() + sizeof kMagic, bodySize - sizeof kMagic);
  std::uint16_t version = 0;
  std::uint32_t count = 0;
  if (!r.U16(version) || version != kFormatVersion) return Refuse(reason, "unknown format version");
  if (!r.U32(count)) return Refuse(reason, "truncated");
  Entries entries;
  const std::u16string* previous = nullptr;
  for (std::uint32_t n = 0; n < count; ++n) {
    std::uint8_t kind = 0;
    std::u16string key;
    if (!r.U8(kind) || !r.Units(key)) return Refuse(reason, "truncated entry");
    // Strictly ascending, so a duplicate key is refused as well as a misplaced one. Each set of
    // entries therefore has a single accepted order.
    if (previous && !(*previous < key)) return Refuse(reason, "keys out of order");
    Value value;
    std::uint32_t bits = 0;
    switch (kind) {
      case kText: {
        std::u16string text;
        if (!r.Units(text)) return Refuse(reason, "truncated entry");
        value = std::move(text);
        break;
      }
      case kInt:
        if (!r.U32(bits)) return Refuse(reason, "truncated entry");
        value = static_cast<std::int32_t>(bits);
        break;
      case kFloat:
        if (!r.U32(bits)) return Refuse(reason, "truncated entry");
        value = std::bit_cast<float>(bits);
        break;
      default:
        return Refuse(reason, "unknown entry kind");
    }
    // The order check guarantees that the key is new and belongs at the end, so the hint is right
    // and the insert takes place. Map nodes do not move, so the pointer to the stored key stays
    // valid while later entries are added.
    previous = &entries.emplace_hint(entries.end(), std::move(key), std::move(value))->first;
  }
  // Positions count from after the magic, hence the subtraction. For an empty store the body is 10
  // bytes and the reader must stop at 6.
  if (r.position() != bodySize - sizeof kMagic) return Refuse(reason, "trailing bytes");
  return entries;
}

// ---- Store -------------------------------------------------------------------------------

PreferenceStore::PreferenceStore(Runtime& runtime) : runtime_(runtime) {}

// Worked out at each call, so the default location follows the runtime's data folder.
std::string PreferenceStore::FilePath() const {
  return path_.empty() ? Paths::Combine(runtime_.persistentDataPath(), kFileName) : path_;
}

// Nothing is saved first, and the save count carries on across the change. An empty path selects
// the default file again.
void PreferenceStore::SetFilePath(std::string path) {
  path_ = std::move(path);
  entries_.clear();
  loaded_ = false;
}

void PreferenceStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before loading, so a failed load counts as done. A retry at the next call would clear
  // whatever had been set in memory since.
  loaded_ = true;
  Load();
}

void PreferenceStore::Load() {
  entries_.clear();
  const std::string path = FilePath();
  // No file is the normal first run: the store is empty and nothing is logged.
  if (!Files::Exists(path)) return;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string reason;
  try {
    // An empty result, unlike an exception, falls through to the set-aside step below with the
    // reason filled in for the log.
    bytes = Files::ReadBoundedBytes(path, kMaxFileBytes, &reason);
  } catch (const FileError& e) {
    Log::Error(std::string("Could not read the preference store, starting empty: ") + e.what());
    return;
  }
  if (bytes) {
    if (auto decoded = Decode(*bytes, &reason)) {
      entries_ = std::move(*decoded);
      return;
    }
  }
  // Keep the bad file for inspection; the next save writes a fresh store in its place.
  const std::string kept = path + kCorruptSuffix;
  try {
    Files::Rename(path, kept);
    Log::Error("Preference store " + path + " is corrupt (" + reason + "); starting empty, the file is kept as " +
               kept);
  } catch (const FileError& e) {
    Log::Error("Preference store " + path + " is corrupt (" + reason +
               "); starting empty, could not keep it: " + e.what());
  }
}

// A missing key and an entry of another kind give the same empty result. After SetFloat(k, 2),
// FindInt(k) is empty although HasKey(k) is true; no number is converted.
template <class T>
std::optional<T> PreferenceStore::Find(const std::u16string& key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  if (auto* value = std::get_if<T>(&it->second)) return *value;
  return std::nullopt;
}

std::optional<std::u16string> PreferenceStore::FindString(const std::u16string& key) {
  return Find<std::u16string>(key);
}
std::optional<std::int32_t> PreferenceStore::FindInt(const std::u16string& key) { return Find<std::int32_t>(key); }
std::optional<float> PreferenceStore::FindFloat(const std::u16string& key) { return Find<float>(key); }

void PreferenceStore::SetString(const std::u16string& key, std::u16string value) {
  EnsureLoaded();
  entries_[key] = std::move(value);
}

void PreferenceStore::SetInt(const std::u16string& key, std::int32_t value) {
  EnsureLoaded();
  // The static type of the value picks the variant alternative, which in turn decides the kind
  // byte that Encode writes.
  entries_[key] = value;
}

void PreferenceStore::SetFloat(const std::u16string& key, float value) {
  EnsureLoaded();
  entries_[key] = value;
}

bool PreferenceStore::HasKey(const std::u16string& key) {
  EnsureLoaded();
  return entries_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::u16string& key) {
  EnsureLoaded();
  entries_.erase(key);
}

void PreferenceStore::DeleteAll() {
  // Needed even though everything is dropped: otherwise the next use would load the file and bring
  // the old entries back.
  EnsureLoaded();
  entries_.clear();
}

// Returns a copy, so later changes to the store do not reach it.
PreferenceStore::Entries PreferenceStore::Snapshot() {
  EnsureLoaded();
  return entries_;
}

void PreferenceStore::Restore(Entries entries) {
  // Marks the store as loaded before the swap; a load happening afterwards would replace the
  // restored entries with the file's.
  EnsureLoaded();
  entries_ = std::move(entries);
}

std::vector<std::u16string> PreferenceStore::Keys() {
  EnsureLoaded();
  std::vector<std::u16string> keys;
  keys.reserve(entries_.size());
  for (auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

bool PreferenceStore::Save() {
  // Without this, a save before any other use would write an empty store over the existing file.
  EnsureLoaded();
  const std::string path = FilePath();
  try {
    std::string dir = Paths::GetDirectoryName(path);
    // A bare file name has no folder part, so there is nothing to create.
    if (!dir.empty()) Directories::Create(dir);
    Files::WriteAtomic(path, Encode(entries_));
  } catch (const FileError& e) {
    Log::Error(std::string("Could not save the preference store: ") + e.what());
    return false;
  }
  // Reached only when the write did not throw, so failed saves are not counted.
  ++saveCount_;
  return true;
}

// ---- Static access -----------------------------------------------------------------------

namespace {
// Three states: forced true, forced false, or empty to follow the runtime. It belongs to the
// process, so a forced value outlasts the runtime it was set under until it is reset.
std::optional<bool> g_gameRunning;
}

// Looked up at every call, so the static functions follow a change of runtime. One must be
// current, unlike for IsGameRunning, which checks first.
PreferenceStore& Prefs::Store() { return Runtime::Current().Service<PreferenceStore>(); }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto found = Store().FindString(Utf8ToUtf16(key));
  // The default goes back untouched; only a stored text passes through the conversion.
  return found ? Utf16ToUtf8(*found) : defaultValue;
}
std::u16string Prefs::GetString(const std::u16string& key, const std::u16string& defaultValue) {
  return Store().FindString(key).value_or(defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(Utf8ToUtf16(key), Utf8ToUtf16(value));
}
void Prefs::SetString(const std::u16string& key, const std::u16string& value) { Store().SetString(key, value); }

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return GetInt(Utf8ToUtf16(key), defaultValue);
}
std::int32_t Prefs::GetInt(const std::u16string& key, std::int32_t defaultValue) {
  return Store().FindInt(key).value_or(defaultValue);
}
void Prefs::SetInt(const std::string& key, std::int32_t value) { Store().SetInt(Utf8ToUtf16(key), value); }
void Prefs::SetInt(const std::u16string& key, std::int32_t value) { Store().SetInt(key, value); }

float Prefs::GetFloat(const std::string& key, float defaultValue) { return GetFloat(Utf8ToUtf16(key), defaultValue); }
float Prefs::GetFloat(const std::u16string& key, float defaultValue) {
  return Store().FindFloat(key).value_or(defaultValue);
}
void Prefs::SetFloat(const std::string& key, float value) { Store().SetFloat(Utf8ToUtf16(key), value); }
void Prefs::SetFloat(const std::u16string& key, float value) { Store().SetFloat(key, value); }

bool Prefs::HasKey(const std::string& key) { return Store().HasKey(Utf8ToUtf16(key)); }
bool Prefs::HasKey(const std::u16string& key) { return Store().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Store().DeleteKey(Utf8ToUtf16(key)); }
void Prefs::DeleteKey(const std::u16string& key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
bool Prefs::Save() { return Store().Save(); }
std::vector<std::u16string> Prefs::Keys() { return Store().Keys(); }
std::string Prefs::FilePath() { return Store().FilePath(); }
void Prefs::SetFilePath(std::string path) { Store().SetFilePath(std::move(path)); }
int Prefs::SaveCount() { return Store().SaveCount(); }

bool Prefs::IsGameRunning() {
  if (g_gameRunning) return *g_gameRunning;
  // The check for a current runtime comes first, so with none and no forced value the answer is
  // false.
  return Runtime::HasCurrent() && Runtime::Current().isPlaying();
}
void Prefs::SetGameRunning(bool running) { g_gameRunning = running; }
void Prefs::ResetGameRunning() { g_gameRunning.reset(); }

}  // namespace engine
