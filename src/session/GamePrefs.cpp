/*
 * Keeps preference values in the engine's store with both key and value scrambled. A write turns
 * the value into text and stores it under the key's current form; a read tries the current form,
 * then the older ciphered one, then the plain key. Each runtime has one Flusher, which holds the
 * key forms, the errors already reported and the pending save request. While the game runs,
 * changes only raise that request, and the store is saved at the end of the frame, on pause, loss
 * of focus, quitting or destruction.
 */
#include "session/GamePrefs.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Utf.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/WrappingSum.h"
#include "foundation/CustomUtils.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefsObjects.h"
#include "types/GamePrefKey.h"

namespace game {

using Flusher = GamePrefs::GamePrefsFlusher;

namespace {

// Needs a current runtime; Flusher::instance() is the way to ask when there may be none.
Flusher& F() { return engine::Runtime::Current().Service<Flusher>(); }

// The stored form of a list of strings: {"stringList":[...]}.
struct StringList {
  // The member's name is part of the stored JSON, so renaming it would make lists already saved
  // unreadable.
  std::vector<std::string> stringList;
  JSON_FIELDS(StringList, stringList)
};

// How an entry was found in the engine store.
enum class Form { Current, Older, Plain };
enum class Lookup {
  Missing,  // no form exists
  Empty,    // the stored or unscrambled text is empty
  Value,    // `text` holds the value text
  Broken,   // it cannot be deciphered (logged once)
};
// The text counts only with Lookup::Value, and the form means nothing while the lookup is Missing.
struct Entry {
  Lookup lookup = Lookup::Missing;
  Form form = Form::Current;
  std::string text;
};

// The text of an entry; an entry of another kind reads as empty text.
std::optional<std::u16string> StoredText(engine::PreferenceStore& store, const std::u16string& key) {
  // An entry that exists but holds no string comes back as empty text, not as missing, so a typed
  // read replaces it with the default instead of looking at the other forms.
  if (auto text = store.FindString(key)) return text;
  if (store.HasKey(key)) return std::u16string();
  return std::nullopt;
}

// The Caesar cipher works on UTF-16 text, so the conversion comes after it here and before it in
// Scramble.
std::string Unscramble(const std::u16string& stored) {
  return engine::Utf16ToUtf8(*GamePrefs::encryptionUtils().CaesarDecrypt(stored));
}

std::u16string Scramble(const std::string& text) {
  return *GamePrefs::encryptionUtils().CaesarEncrypt(engine::Utf8ToUtf16(text));
}

// The older form: the save cipher's digit text. None (logged once) when it cannot be deciphered.
std::optional<std::string> Decipher(Flusher& f, const std::string& key, const std::u16string& stored,
                                    std::string_view defaultText) {
  try {
    // Text that is not valid cipher output raises an exception; it is turned into an empty result
    // so that a damaged entry costs the caller a default and not a crash.
    return GamePrefs::encryptionUtils().DecryptString(engine::Utf16ToUtf8(stored));
  } catch (const std::exception& e) {
    f.ReportOnce(key, stored,
                 "Cannot decipher the stored value of " + key + ": " + e.what() +
                     " using defaultValue instead: " + std::string(defaultText));
    return std::nullopt;
  }
}

// Every typed write ends here. Entries under the older or plain key are left alone; reads no
// longer reach them because the current form is tried first.
void StoreCurrent(const std::string& key, const std::string& text) {
  Flusher& f = F();
  const std::u16string& stored = f.FormsOf(key).current;
  std::u16string scrambled = Scramble(text);
  // Noted before the comparison below, because the key exists whether or not the store has to be
  // changed.
  f.savedKeys.insert(key);
  // The value the key holds already leaves the file as it is: every record save stores the
  // played time's mark, mostly the same second, and each write is a durable one at the frame's end.
  if (f.store_.FindString(stored) == scrambled) return;
  f.store_.SetString(stored, std::move(scrambled));
  GamePrefs::RequestSave();
}

std::string BoolText(bool value) { return engine::ToString(value); }

}  // namespace

// ---- Flusher and per-runtime state ----

Flusher::GamePrefsFlusher(engine::Runtime& runtime)
    : store_(runtime.Service<engine::PreferenceStore>()), runtime_(runtime) {
  // Made before this service, the store outlives it: the last flush below can still reach it.
  hookId_ = runtime_.AddPhaseHook(engine::FramePhase::EndOfFrame, [this] { FlushPending(); });
  runtime_.applicationPaused.Add(
      [this](bool paused) {
        // A paused application may be ended by the system without another frame, so the request
        // cannot wait for the end of the frame.
        if (paused) FlushPending();
      },
      this);
  runtime_.applicationFocused.Add(
      [this](bool focused) {
        if (!focused) FlushPending();
      },
      this);
  runtime_.applicationQuitting.Add(
      [this] {
        // Set before the flush: from here on RequestSave writes at once, since no further end of
        // frame can be counted on.
        applicationQuitting = true;
        FlushPending();
      },
      this);
}

// The hook and handlers capture this object, so they are removed before it goes; the final flush
// then writes what is still pending.
Flusher::~GamePrefsFlusher() {
  runtime_.RemovePhaseHook(hookId_);
  runtime_.applicationPaused.RemoveOwner(this);
  runtime_.applicationFocused.RemoveOwner(this);
  runtime_.applicationQuitting.RemoveOwner(this);
  FlushPending();
}

// Any number of changes in a frame cost one Save. The flag is cleared before the write, so a
// request raised during it stays for the next flush.
void Flusher::FlushPending() {
  if (!saveRequested) return;
  saveRequested = false;
  store_.Save();
}

// Looks the service up without demanding a runtime, so code running at shutdown can test the
// result for null.
Flusher* Flusher::instance() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<Flusher>() : nullptr;
}

namespace {

// A key's stored forms depend on the key and the cipher alone, and every runtime asks for the
// same few hundred keys (each a Caesar text and an AES encryption): they are made once a process
// for the cipher in use, and made anew when a runtime's cipher differs. Nothing else is kept, so
// no runtime sees what another did.
class KeyFormMemo {
 public:
  // Returns a copy, because once the lock is released another thread may clear the map and a
  // reference into it would dangle.
  Flusher::KeyForms FormsOf(const EncryptionUtils& cipher, const std::string& key) {
    // The memo is shared by the whole process, so runtimes on different threads can arrive here
    // together.
    const std::lock_guard<std::mutex> lock(mutex_);
    // Forms made with another cipher would name entries that do not exist in this runtime's store,
    // so all of them go when the cipher changes.
    if (!cipher_ || !cipher_->SameCipherAs(cipher)) {
      // The memo keeps its own copy because the cipher passed in belongs to a runtime that may end
      // first.
      cipher_.emplace(cipher.Copy());
      forms_.clear();
    }
    auto it = forms_.find(key);
    if (it != forms_.end()) return it->second;
    // At 4096 keys the whole map is dropped before the next one is added; this costs only making
    // the forms again.
    if (forms_.size() >= kMostKeys) forms_.clear();  // keys made of data (a character's name) stay few
    // Both scrambled names of the key are made together. Encryption has to give the same text for
    // the same key each time, or stored entries could not be found again.
    Flusher::KeyForms forms{*cipher_->CaesarEncrypt(engine::Utf8ToUtf16(key)),
                            engine::Utf8ToUtf16(cipher_->EncryptToString(key))};
    return forms_.emplace(key, std::move(forms)).first->second;
  }

 private:
  static constexpr std::size_t kMostKeys = 4096;
  std::mutex mutex_;
  std::optional<EncryptionUtils> cipher_;
  std::unordered_map<std::string, Flusher::KeyForms> forms_;
};

KeyFormMemo& Memo() {
  // Built on first use, which C++ makes safe against concurrent calls, and kept until the process
  // ends.
  static KeyFormMemo memo;
  return memo;
}

}  // namespace

// The runtime's own map is asked first, so the shared memo and its lock are needed just once for
// each key in a runtime. The reference lets OlderKey fill in a form.
Flusher::KeyForms& Flusher::FormsOf(const std::string& key) {
  auto it = forms_.find(key);
  if (it != forms_.end()) return it->second;
  return forms_.emplace(key, Memo().FormsOf(GamePrefs::encryptionUtils(), key)).first->second;
}

void Flusher::ReportOnce(const std::string& key, const std::u16string& stored, const std::string& message) {
  // The pair of key and stored text is the identity: repeated reads of the same bad entry log
  // once, while a different bad text under that key is logged again.
  if (reported_.emplace(key, stored).second) engine::Log::Error(message);
}

namespace {

const std::u16string& OlderKey(Flusher::KeyForms& forms, const std::string& key) {
  // Made only when absent and then kept in the runtime's forms, so later calls skip the
  // encryption.
  if (!forms.older) forms.older = engine::Utf8ToUtf16(GamePrefs::encryptionUtils().EncryptToString(key));
  return *forms.older;
}

}  // namespace

namespace {

// Built once per runtime from the build settings it reads (those of its data folder).
struct RuntimeCiphers {
  EncryptionUtils utils;
};

}  // namespace

EncryptionUtils& GamePrefs::encryptionUtils() { return engine::Runtime::Current().Service<RuntimeCiphers>().utils; }

// ---- Typed read ----

namespace {

// The first form that exists decides, even when it is empty or broken: an empty current entry
// hides a good older one, and an undeciphered older entry keeps the plain one from being tried.
Entry ReadEntry(Flusher& f, engine::PreferenceStore& store, Flusher::KeyForms& forms, const std::string& key,
                std::string_view defaultText) {
  Entry e;
  if (auto stored = StoredText(store, forms.current)) {
    e.form = Form::Current;
    if (stored->empty()) return {Lookup::Empty, e.form, {}};
    e.text = Unscramble(*stored);
    e.lookup = e.text.empty() ? Lookup::Empty : Lookup::Value;
    return e;
  }
  if (auto stored = StoredText(store, OlderKey(forms, key))) {
    e.form = Form::Older;
    if (stored->empty()) return {Lookup::Empty, e.form, {}};
    auto text = Decipher(f, key, *stored, defaultText);
    if (!text) return {Lookup::Broken, e.form, {}};
    e.text = std::move(*text);
    e.lookup = e.text.empty() ? Lookup::Empty : Lookup::Value;
    return e;
  }
  if (auto stored = StoredText(store, engine::Utf8ToUtf16(key))) {
    e.form = Form::Plain;
    e.text = engine::Utf16ToUtf8(*stored);
    e.lookup = e.text.empty() ? Lookup::Empty : Lookup::Value;
    return e;
  }
  return e;
}

// Reads can write: LoadInt on a missing key with default 5 stores "5" and returns 5, so HasKey is
// true afterwards. The parse function must throw on bad text, as that is how failure is
// recognised.
template <class T, class Parse, class ToText>
T TypedRead(const std::string& key, T defaultValue, const char* typeWord, Parse parse, ToText toText) {
  Flusher& f = F();
  const std::string defaultText = toText(defaultValue);
  Entry e = ReadEntry(f, f.store_, f.FormsOf(key), key, defaultText);
  switch (e.lookup) {
    case Lookup::Missing:
    case Lookup::Empty:
      // Empty is treated like missing. After SaveString(key, ""), LoadString(key, "a") returns "a"
      // and stores it.
      StoreCurrent(key, defaultText);
      return defaultValue;
    case Lookup::Broken:
      // The default is returned but not stored, so the undeciphered entry is left as it was.
      return defaultValue;
    case Lookup::Value:
      break;
  }
  T value;
  try {
    value = parse(e.text);
  } catch (const std::exception&) {
    // The readable text, not the scrambled one, identifies the error here; the entry itself stays
    // in the store.
    std::u16string stored = engine::Utf8ToUtf16(e.text);
    f.ReportOnce(key, stored,
                 std::string("Cannot parse value to ") + typeWord + ": " + e.text +
                     " using defaultValue instead: " + defaultText);
    return defaultValue;
  }
  // Moves a value from the older form to the current one, and only after it has parsed. A plain
  // entry is not moved and is read from its plain key each time.
  if (e.form == Form::Older) StoreCurrent(key, toText(value));
  return value;
}

// These name one overload of engine::ToString each, because an overloaded function cannot be
// passed to the TypedRead template by its bare name.
std::string IntText(std::int32_t v) { return engine::ToString(v); }
std::string LongText(std::int64_t v) { return engine::ToString(v); }
std::string FloatText(float v) { return engine::ToString(v); }

}  // namespace

// ---- Writes ----

void GamePrefs::SaveString(const std::string& key, const std::string& value) { StoreCurrent(key, value); }
void GamePrefs::SaveInt(const std::string& key, std::int32_t value) { StoreCurrent(key, IntText(value)); }
void GamePrefs::SaveLong(const std::string& key, std::int64_t value) { StoreCurrent(key, LongText(value)); }
void GamePrefs::SaveFloat(const std::string& key, float value) { StoreCurrent(key, FloatText(value)); }
void GamePrefs::SaveBool(const std::string& key, bool value) { StoreCurrent(key, BoolText(value)); }

void GamePrefs::SaveStringList(const std::string& key, const std::vector<std::string>& stringListToSave) {
  SaveObject(key, StringList{stringListToSave});
}

void GamePrefs::SaveDateTimeUTC(const std::string& key, engine::DateTime dateTime) {
  SaveString(key, CustomUtils::DateTimeToUTCString(dateTime));
}

void GamePrefs::SaveCurrentDateTimeUTC(const std::string& key) {
  SaveString(key, CustomUtils::DateTimeCurrentToUTCString());
}

// ---- Reads ----

std::string GamePrefs::LoadString(const std::string& key, const std::string& defaultValue) {
  // Text needs no parsing, so this read can fall back to the default only for a missing, empty or
  // undeciphered entry.
  return TypedRead<std::string>(
      key, defaultValue, "string", [](const std::string& s) { return s; }, [](const std::string& s) { return s; });
}

std::int32_t GamePrefs::LoadInt(const std::string& key, std::int32_t defaultValue) {
  return TypedRead<std::int32_t>(
      key, defaultValue, "int", [](const std::string& s) { return CustomTextUtils::ParseStringToInt(s); }, IntText);
}

std::int64_t GamePrefs::LoadLong(const std::string& key, std::int64_t defaultValue) {
  return TypedRead<std::int64_t>(
      key, defaultValue, "long", [](const std::string& s) { return CustomTextUtils::ParseStringToLong(s); },
      LongText);
}

float GamePrefs::LoadFloat(const std::string& key, float defaultValue) {
  return TypedRead<float>(
      key, defaultValue, "float", [](const std::string& s) { return CustomTextUtils::ParseStringToFloat(s); },
      FloatText);
}

bool GamePrefs::LoadBool(const std::string& key, bool defaultValue) {
  return TypedRead<bool>(
      key, defaultValue, "bool",
      [](const std::string& s) {
        bool out = false;
        // TryParseBool reports failure by its result; the throw turns that into the exception
        // TypedRead catches, so bad text is logged and the default returned.
        if (!engine::TryParseBool(s, out)) throw engine::FormatException("not a bool text");
        return out;
      },
      BoolText);
}

// Unlike TypedRead it stores nothing: with a missing, empty or undeciphered entry, parse is not
// called and the store stays as it is.
void GamePrefs::ReadObject(const std::string& key, const std::function<void(std::string_view)>& parse) {
  Flusher& f = F();
  engine::PreferenceStore& store = f.store_;
  Flusher::KeyForms& forms = f.FormsOf(key);
  std::optional<std::u16string> stored;
  std::string text;
  // A current entry that exists but is empty still skips the older form, so the plain key is the
  // only one tried after it.
  if ((stored = StoredText(store, forms.current))) {
    if (!stored->empty()) text = Unscramble(*stored);
  } else if ((stored = StoredText(store, OlderKey(forms, key)))) {
    if (!stored->empty()) {
      auto deciphered = Decipher(f, key, *stored, "none");
      // Stops without trying the plain key; Decipher has already reported the error.
      if (!deciphered) return;
      text = std::move(*deciphered);
    }
  }
  if (text.empty()) {
    // An empty current or older entry falls through to the plain one, as it always has.
    stored = StoredText(store, engine::Utf8ToUtf16(key));
    if (!stored || stored->empty()) return;
    text = engine::Utf16ToUtf8(*stored);
  }
  try {
    // An exception from parse ends here, so the caller learns of failure only from what its
    // function did not deliver.
    parse(text);
  } catch (const std::exception& e) {
    // The pointer is valid at this point: non-empty text can only have come from the entry last
    // assigned to it.
    f.ReportOnce(key, *stored,
                 "Cannot parse value to object: " + key + ": " + e.what() + " using defaultValue instead: none");
  }
}

std::vector<std::string> GamePrefs::LoadStringList(const std::string& key) {
  auto record = LoadObject<StringList>(key);
  // When LoadObject yields nothing the caller gets an empty list and no sign of why.
  return record ? std::move(record->stringList) : std::vector<std::string>();
}

engine::DateTime GamePrefs::LoadDateTimeUTC(const std::string& key, engine::DateTime defaultDateTime) {
  std::string text = LoadString(key);
  // The default date is returned but not stored, unlike the defaults of the numeric and bool
  // reads.
  if (text.empty()) return defaultDateTime;
  try {
    return CustomUtils::DateTimeFromUTCString(text);
  } catch (const std::exception&) {
    F().ReportOnce(key, engine::Utf8ToUtf16(text),
                   "Cannot parse value to date: " + text + " using defaultValue instead: " +
                       CustomUtils::DateTimeToUTCString(defaultDateTime));
    return defaultDateTime;
  }
}

// ---- Queries and changes ----

bool GamePrefs::HasKey(const std::string& key) {
  Flusher& f = F();
  // Only positive answers are remembered, so a key not found is looked up in the store again next
  // time. StoreCurrent adds to this set and DeleteKey removes from it.
  if (f.savedKeys.count(key)) return true;
  Flusher::KeyForms& forms = f.FormsOf(key);
  if (f.store_.HasKey(forms.current) || f.store_.HasKey(OlderKey(forms, key)) ||
      f.store_.HasKey(engine::Utf8ToUtf16(key))) {
    f.savedKeys.insert(key);
    return true;
  }
  return false;
}

void GamePrefs::DeleteKey(const std::string& key) {
  Flusher& f = F();
  Flusher::KeyForms& forms = f.FormsOf(key);
  if (f.store_.HasKey(forms.current)) {
    f.store_.DeleteKey(forms.current);
    RequestSave();
  } else {
    if (f.store_.HasKey(OlderKey(forms, key))) {
      // The older form is filled in by the OlderKey call in the condition, so it can be
      // dereferenced here.
      f.store_.DeleteKey(*forms.older);
      RequestSave();
    }
    std::u16string plain = engine::Utf8ToUtf16(key);
    if (f.store_.HasKey(plain)) {
      f.store_.DeleteKey(plain);
      RequestSave();
    }
  }
  // Without this, HasKey would go on answering true from its remembered keys.
  f.savedKeys.erase(key);
}

std::int32_t GamePrefs::IncrementIntBy(const std::string& key, std::int32_t increment, std::int32_t defaultValue) {
  // With a missing key, default 10 and increment 5, the read stores 10 and the save then replaces
  // it with 15, which is returned. WrappingSum stands in for a plain addition, whose signed
  // overflow is undefined in C++.
  const std::int32_t value = WrappingSum(LoadInt(key, defaultValue), increment);
  SaveInt(key, value);
  return value;
}

std::int64_t GamePrefs::IncrementLongBy(const std::string& key, std::int64_t increment, std::int64_t defaultValue) {
  const std::int64_t value = WrappingSum(LoadLong(key, defaultValue), increment);
  SaveLong(key, value);
  return value;
}

bool GamePrefs::ResetInt(const std::string& key, std::int32_t defaultValue) {
  // An absent key is not created: the result is false and the store stays untouched. True means
  // the default was written over an existing entry.
  bool exists = HasKey(key);
  if (exists) SaveInt(key, defaultValue);
  return exists;
}

bool GamePrefs::ResetLong(const std::string& key, std::int64_t defaultValue) {
  bool exists = HasKey(key);
  if (exists) SaveLong(key, defaultValue);
  return exists;
}

bool GamePrefs::ResetBool(const std::string& key, bool defaultValue) {
  bool exists = HasKey(key);
  if (exists) SaveBool(key, defaultValue);
  return exists;
}

// ---- Deferred save ----

void GamePrefs::RequestSave() {
  Flusher& f = F();
  // Deferring relies on a coming end of frame; outside a running game or while quitting there may
  // be none, so the store is saved at once.
  if (engine::Prefs::IsGameRunning() && !f.applicationQuitting) {
    f.saveRequested = true;
  } else {
    f.store_.Save();
  }
}

void GamePrefs::FlushPendingSave() { F().FlushPending(); }

// Drops a pending request without writing it; changes already made stay in the store object until
// a later Save.
void GamePrefs::ResetStaticState() {
  Flusher& f = F();
  f.saveRequested = false;
  f.applicationQuitting = false;
}

// Adds the time since the last call to the total: with mark 100, total 1000 and the clock at 160,
// the total becomes 1060 and the mark 160. The mark must come from the current run, because the
// clock counts from startup: a mark of 160 with the clock at 5 would give a change of -155.
void GamePrefs::RefreshTotalPlayedTime() {
  std::int64_t saved = LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, 0);
  std::int64_t total = LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0);
  // Cutting to whole seconds loses nothing over several calls, as the mark is cut the same way:
  // 10.9 counts as 10, and 11.1 then adds 1.
  auto now = static_cast<std::int64_t>(std::trunc(engine::Time::realtimeSinceStartupAsDouble()));
  std::int64_t change = now - saved;
  std::int64_t newTotal = total + change;
  engine::Log::Info("RefreshTotalPlayedTime: " + LongText(newTotal) + "s CHANGE: +" + LongText(change) + "s");
  // The mark and the total must be saved together, or the next call would count the same seconds
  // twice or miss them.
  SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, now);
  SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, newTotal);
}

}  // namespace game
