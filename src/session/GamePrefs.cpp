#include "session/GamePrefs.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/PreferenceStore.h"
#include "foundation/CustomTextUtils.h"

namespace game {

namespace {

void Store(const std::string& key, const std::string& text) {
  engine::Prefs::SetString(key, text);
  GamePrefs::RequestSave();
}

// The typed read: a present, non-empty text is parsed; anything else yields the default, which is
// written back. A text that does not parse is logged and left as it is.
template <class T>
T TypedRead(const std::string& key, T defaultValue, const char* typeWord, const std::function<T(const std::string&)>& parse,
            const std::function<std::string(T)>& text) {
  if (!engine::Prefs::HasKey(key)) {
    Store(key, text(defaultValue));
    return defaultValue;
  }
  std::string stored = engine::Prefs::GetString(key);
  if (stored.empty()) {
    Store(key, text(defaultValue));
    return defaultValue;
  }
  try {
    return parse(stored);
  } catch (const std::exception&) {
    engine::Log::Error(std::string("Cannot parse value to ") + typeWord + ": " + stored +
                       " using defaultValue instead: " + text(defaultValue));
    return defaultValue;
  }
}

std::string BoolText(bool value) { return engine::ToString(value); }

}  // namespace

void GamePrefs::SaveString(const std::string& key, const std::string& value) { Store(key, value); }
void GamePrefs::SaveInt(const std::string& key, std::int32_t value) { Store(key, engine::ToString(value)); }
void GamePrefs::SaveLong(const std::string& key, std::int64_t value) { Store(key, engine::ToString(value)); }
void GamePrefs::SaveFloat(const std::string& key, float value) { Store(key, engine::ToString(value)); }
void GamePrefs::SaveBool(const std::string& key, bool value) { Store(key, BoolText(value)); }

std::string GamePrefs::LoadString(const std::string& key, const std::string& defaultValue) {
  if (!engine::Prefs::HasKey(key)) {
    Store(key, defaultValue);
    return defaultValue;
  }
  std::string stored = engine::Prefs::GetString(key);
  if (stored.empty()) {
    Store(key, defaultValue);
    return defaultValue;
  }
  return stored;
}

std::int32_t GamePrefs::LoadInt(const std::string& key, std::int32_t defaultValue) {
  return TypedRead<std::int32_t>(
      key, defaultValue, "int", [](const std::string& s) { return CustomTextUtils::ParseStringToInt(s); },
      [](std::int32_t v) { return engine::ToString(v); });
}

std::int64_t GamePrefs::LoadLong(const std::string& key, std::int64_t defaultValue) {
  return TypedRead<std::int64_t>(
      key, defaultValue, "long", [](const std::string& s) { return CustomTextUtils::ParseStringToLong(s); },
      [](std::int64_t v) { return engine::ToString(v); });
}

float GamePrefs::LoadFloat(const std::string& key, float defaultValue) {
  return TypedRead<float>(
      key, defaultValue, "float", [](const std::string& s) { return CustomTextUtils::ParseStringToFloat(s); },
      [](float v) { return engine::ToString(v); });
}

bool GamePrefs::LoadBool(const std::string& key, bool defaultValue) {
  return TypedRead<bool>(
      key, defaultValue, "bool",
      [](const std::string& s) {
        bool out = false;
        if (!engine::TryParseBool(s, out)) throw engine::FormatException("not a bool text");
        return out;
      },
      BoolText);
}

bool GamePrefs::HasKey(const std::string& key) { return engine::Prefs::HasKey(key); }

void GamePrefs::DeleteKey(const std::string& key) {
  if (!engine::Prefs::HasKey(key)) return;
  engine::Prefs::DeleteKey(key);
  RequestSave();
}

void GamePrefs::RequestSave() { engine::Prefs::Save(); }

}  // namespace game
