#pragma once
// The game's typed preference store: settings, counters, flags, time stamps and small records
// outside the save files, each kept as a text entry of the engine's preference store. Key and
// value texts are scrambled with the shift cipher. Entries of earlier releases are still found:
// the older enciphered form (digit-text key and value) is read and its value rewritten in the
// current form, the old entry staying; plain entries are read as they are and not rewritten.
//
// A missing or empty entry reads as the default, which is then written. An entry that cannot be
// deciphered or parsed reads as the default and is logged once per run; it stays as it is.
//
// Writes change the engine's store in memory and ask for a deferred save: the flusher saves the
// store once at the end of the frame, and at once when the application pauses, loses focus or
// quits. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/services/DateTime.h"

namespace engine {
class Runtime;
class PreferenceStore;
}  // namespace engine

namespace game {

class EncryptionUtils;

class GamePrefs {
 public:
  GamePrefs() = delete;

  // The runtime's one cipher instance, made from the build settings on first use; save files and
  // the cloud layer use it too. Raises std::logic_error while no runtime is current.
  static EncryptionUtils& encryptionUtils();

  // ---- Writes: the current form, a deferred save, and the key noted as present ----
  static void SaveString(const std::string& key, const std::string& value);
  static void SaveInt(const std::string& key, std::int32_t value);
  static void SaveLong(const std::string& key, std::int64_t value);
  static void SaveFloat(const std::string& key, float value);
  static void SaveBool(const std::string& key, bool value);
  // The record templates (SaveObject, LoadObject, ToJson, FromJson) are defined in
  // session/GamePrefsObjects.h, which brings in the JSON records: include it where one is used.
  template <class T>
  static void SaveObject(const std::string& key, const T& serializableObject);
  static void SaveStringList(const std::string& key, const std::vector<std::string>& stringListToSave);
  static void SaveDateTimeUTC(const std::string& key, engine::DateTime dateTime);
  static void SaveCurrentDateTimeUTC(const std::string& key);

  // ---- Reads ----
  static std::string LoadString(const std::string& key, const std::string& defaultValue = {});
  static std::int32_t LoadInt(const std::string& key, std::int32_t defaultValue = 0);
  static std::int64_t LoadLong(const std::string& key, std::int64_t defaultValue = 0);
  static float LoadFloat(const std::string& key, float defaultValue = 0.0f);
  static bool LoadBool(const std::string& key, bool defaultValue = false);
  // None when nothing usable is stored; nothing is written back.
  template <class T>
  static std::optional<T> LoadObject(const std::string& key);
  // Empty when the record or its list is absent.
  static std::vector<std::string> LoadStringList(const std::string& key);
  static engine::DateTime LoadDateTimeUTC(const std::string& key, engine::DateTime defaultDateTime);

  template <class T>
  static std::string ToJson(const T& serializableObject);
  template <class T>
  static T FromJson(std::string_view json);

  // ---- Queries and changes ----
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static std::int32_t IncrementInt(const std::string& key) { return IncrementIntBy(key, 1, 0); }
  static std::int32_t IncrementInt(const std::string& key, std::int32_t defaultValue) {
    return IncrementIntBy(key, 1, defaultValue);
  }
  static std::int32_t IncrementIntBy(const std::string& key, std::int32_t increment) {
    return IncrementIntBy(key, increment, 0);
  }
  static std::int32_t IncrementIntBy(const std::string& key, std::int32_t increment, std::int32_t defaultValue);
  static std::int64_t IncrementLong(const std::string& key) { return IncrementLongBy(key, 1, 0); }
  static std::int64_t IncrementLong(const std::string& key, std::int64_t defaultValue) {
    return IncrementLongBy(key, 1, defaultValue);
  }
  static std::int64_t IncrementLongBy(const std::string& key, std::int64_t increment) {
    return IncrementLongBy(key, increment, 0);
  }
  static std::int64_t IncrementLongBy(const std::string& key, std::int64_t increment, std::int64_t defaultValue);
  // Saves the value only when the key exists; answers whether it does.
  static bool ResetInt(const std::string& key, std::int32_t defaultValue = 0);
  static bool ResetLong(const std::string& key, std::int64_t defaultValue = 0);
  static bool ResetBool(const std::string& key, bool defaultValue = false);

  // ---- Deferred save ----
  static void RequestSave();
  static void FlushPendingSave();
  static void ResetStaticState();
  // Adds the real time since the last refresh to the account's total play time.
  static void RefreshTotalPlayedTime();

  // The store's state for one runtime, and the flusher that saves the engine store after the
  // frame's updates (end of frame), on pause, on focus loss, on quit and when the runtime ends.
  class GamePrefsFlusher {
   public:
    explicit GamePrefsFlusher(engine::Runtime& runtime);
    ~GamePrefsFlusher();
    GamePrefsFlusher(const GamePrefsFlusher&) = delete;
    GamePrefsFlusher& operator=(const GamePrefsFlusher&) = delete;

    // The current runtime's flusher, or none.
    static GamePrefsFlusher* instance();

    // ---- The store's state in this runtime (kept by GamePrefs) ----
    struct KeyForms {
      std::u16string current;
      std::optional<std::u16string> older;  // made when first needed: it costs one encryption
    };

    KeyForms& FormsOf(const std::string& key);
    void FlushPending();
    // Logs the error the first time this entry text fails for this key in this run.
    void ReportOnce(const std::string& key, const std::u16string& stored, const std::string& message);

    engine::PreferenceStore& store_;
    std::unordered_set<std::string> savedKeys;  // plain keys known to exist in this run; never stored
    bool saveRequested = false;
    bool applicationQuitting = false;  // from then on every write saves at once

   private:
    engine::Runtime& runtime_;
    int hookId_ = 0;
    std::unordered_map<std::string, KeyForms> forms_;
    std::set<std::pair<std::string, std::u16string>> reported_;
  };

 private:
  // Finds the object's JSON text by the object read and hands it to `parse`; a deciphering or
  // parse failure is logged once and leaves the result absent.
  static void ReadObject(const std::string& key, const std::function<void(std::string_view)>& parse);
};

}  // namespace game
