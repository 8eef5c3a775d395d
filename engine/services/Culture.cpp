/*
 * Keeps a fixed table of culture formats and three process-wide settings: the current culture, the
 * current UI culture and the system language. Find searches the table by name and returns a copy.
 * Changing a current culture stores a copy in a container that only grows and then publishes its
 * address through an atomic pointer, so readers take no lock. The system language is a plain
 * string behind a mutex. The first use of any setting also registers a hook that returns all three
 * to their defaults when the runtime ends.
 */
#include "engine/services/Culture.h"

#include "engine/core/Runtime.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

constexpr const char* kNoBreakSpace = "\u00A0";
constexpr const char* kNarrowNoBreakSpace = "\u202F";

CultureData Make(std::string name, std::string decimal, std::string group, PercentPattern percent,
                 std::string percentSpace, std::string am, std::string pm, std::string shortDate,
                 std::string longTime) {
  CultureData d;
  d.name = std::move(name);
  d.decimalSeparator = std::move(decimal);
  d.groupSeparator = std::move(group);
  d.percentPattern = percent;
  d.percentSpace = std::move(percentSpace);
  d.amDesignator = std::move(am);
  d.pmDesignator = std::move(pm);
  // The date separator is the first character of the pattern that is not d, M or y: "dd.MM.yyyy"
  // gives "." and "yyyy-MM-dd" gives "-". It has to be read before the pattern is moved away
  // below.
  const std::size_t separator = shortDate.find_first_not_of("dMy");
  if (separator != std::string::npos) d.dateSeparator = shortDate.substr(separator, 1);
  d.shortDatePattern = std::move(shortDate);
  d.longTimePattern = std::move(longTime);
  return d;
}

// The cultures the game meets on its target devices and in its translations.
const std::deque<CultureData>& KnownCultures() {
  using P = PercentPattern;
  // Built once, on the first call, and constant afterwards, so threads can read it without a lock.
  // The order of the rows matters: a bare language takes its first row, so "en" means en-US, "pt"
  // means pt-BR and "zh" means zh-CN.
  static const std::deque<CultureData> cultures = [] {
    std::deque<CultureData> c;
    c.push_back(Make("en-US", ".", ",", P::NumberPercent, " ", "AM", "PM", "M/d/yyyy", "h:mm:ss tt"));
    c.push_back(Make("en-GB", ".", ",", P::NumberPercent, " ", "am", "pm", "dd/MM/yyyy", "HH:mm:ss"));
    c.push_back(Make("de-DE", ",", ".", P::NumberSpacePercent, kNoBreakSpace, "", "", "dd.MM.yyyy", "HH:mm:ss"));
    c.push_back(Make("fr-FR", ",", kNarrowNoBreakSpace, P::NumberSpacePercent, kNarrowNoBreakSpace, "", "",
                     "dd/MM/yyyy", "HH:mm:ss"));
    c.push_back(Make("es-ES", ",", ".", P::NumberSpacePercent, kNoBreakSpace, "", "", "dd/MM/yyyy", "H:mm:ss"));
    c.push_back(Make("it-IT", ",", ".", P::NumberPercent, " ", "", "", "dd/MM/yyyy", "HH:mm:ss"));
    c.push_back(Make("pt-BR", ",", ".", P::NumberPercent, " ", "", "", "dd/MM/yyyy", "HH:mm:ss"));
    c.push_back(Make("pt-PT", ",", kNoBreakSpace, P::NumberPercent, " ", "", "", "dd/MM/yyyy", "HH:mm:ss"));
    c.push_back(Make("nl-NL", ",", ".", P::NumberPercent, " ", "", "", "d-M-yyyy", "HH:mm:ss"));
    c.push_back(Make("pl-PL", ",", kNoBreakSpace, P::NumberPercent, " ", "", "", "dd.MM.yyyy", "HH:mm:ss"));
    c.push_back(Make("cs-CZ", ",", kNoBreakSpace, P::NumberSpacePercent, kNoBreakSpace, "", "", "dd.MM.yyyy",
                     "H:mm:ss"));
    c.push_back(Make("ru-RU", ",", kNoBreakSpace, P::NumberSpacePercent, kNoBreakSpace, "", "", "dd.MM.yyyy",
                     "H:mm:ss"));
    c.push_back(Make("uk-UA", ",", kNoBreakSpace, P::NumberPercent, " ", "", "", "dd.MM.yyyy", "H:mm:ss"));
    c.push_back(Make("sv-SE", ",", kNoBreakSpace, P::NumberSpacePercent, kNoBreakSpace, "", "", "yyyy-MM-dd",
                     "HH:mm:ss"));
    CultureData tr = Make("tr-TR", ",", ".", P::PercentNumber, " ", "ÖÖ", "ÖS", "d.MM.yyyy", "HH:mm:ss");
    // Make has no parameter for this flag, so it is set on the row before the row is copied into
    // the table.
    tr.turkicCasing = true;
    c.push_back(tr);
    CultureData az = Make("az-Latn-AZ", ",", ".", P::NumberPercent, " ", "AM", "PM", "dd.MM.yyyy", "HH:mm:ss");
    az.turkicCasing = true;
    c.push_back(az);
    c.push_back(Make("ja-JP", ".", ",", P::NumberPercent, " ", "午前", "午後", "yyyy/MM/dd", "H:mm:ss"));
    c.push_back(Make("zh-CN", ".", ",", P::NumberPercent, " ", "上午", "下午", "yyyy/M/d", "H:mm:ss"));
    c.push_back(Make("zh-TW", ".", ",", P::NumberPercent, " ", "上午", "下午", "yyyy/M/d", "tt hh:mm:ss"));
    c.push_back(Make("ko-KR", ".", ",", P::NumberPercent, " ", "오전", "오후", "yyyy-MM-dd", "tt h:mm:ss"));
    return c;
  }();
  return cultures;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares culture names ignoring ASCII case, with "_" standing for "-".
bool SameName(std::string_view a, std::string_view b) {
  // The match covers the whole name, so "EN_us" equals "en-US" but "en" does not.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '_' ? '-' : AsciiLower(a[i]);
    const char y = b[i] == '_' ? '-' : AsciiLower(b[i]);
    if (x != y) return false;
  }
  return true;
}

// Cultures handed out by Current() live as long as the process, so a reference taken before a
// change stays valid (a background thread may be formatting with it).
class CultureStore {
 public:
  // Stores a new copy on each call, even of a culture stored before, and returns its address. A
  // deque does not move its elements when it grows at the end, so addresses handed out earlier
  // stay valid; a vector would break them.
  const Culture* Intern(const Culture& culture) {
    std::lock_guard lock(mutex_);
    return &kept_.emplace_back(culture);
  }

 private:
  std::mutex mutex_;
  std::deque<Culture> kept_;
};

CultureStore& Store() {
  static CultureStore store;
  return store;
}

const Culture& DefaultCulture() {
  // Dereferenced without a check, so the "en-US" row must stay in the table.
  static const Culture culture = *Culture::Find("en-US");
  return culture;
}

// The device settings a runtime (or its test) changed go back to the defaults when it ends.
void ResetWithRuntime() {
  // The static's initializer runs once, so the three settings share a single hook. The reset
  // reaches this function again through the slots, and by then it does nothing.
  static const bool registered = [] {
    Runtime::AddEndHook([] { Culture::ResetDeviceSettings(); });
    return true;
  }();
  (void)registered;
}

std::atomic<const Culture*>& CurrentSlot() {
  // Starts at the default culture and is only ever given addresses of existing cultures, so
  // readers can dereference it without a null test.
  static std::atomic<const Culture*> slot{&DefaultCulture()};
  ResetWithRuntime();
  return slot;
}

std::atomic<const Culture*>& CurrentUISlot() {
  static std::atomic<const Culture*> slot{&DefaultCulture()};
  ResetWithRuntime();
  return slot;
}

// A string cannot be swapped atomically like the culture pointers, so each access holds the mutex.
struct SystemLanguageSlot {
  std::mutex mutex;
  std::string name = "English";
};

SystemLanguageSlot& LanguageSlot() {
  static SystemLanguageSlot slot;
  ResetWithRuntime();
  return slot;
}

}  // namespace

const Culture& Culture::Invariant() {
  static const Culture invariant{CultureData{}};
  return invariant;
}

std::optional<Culture> Culture::Find(std::string_view name) {
  // The empty name stands for the invariant culture and is not an error.
  if (name.empty()) return Invariant();
  for (const CultureData& data : KnownCultures()) {
    if (SameName(data.name, name)) return Culture(data);
  }
  // A bare language takes the first region listed for it.
  if (name.find_first_of("-_") == std::string_view::npos) {
    // Reached only by names without a region; an unlisted region such as "en-AU" does not fall
    // back to its language. The language is the part before the first '-', so "az" finds
    // "az-Latn-AZ". The copy is renamed, so "de" yields the de-DE formats under the name "de".
    for (const CultureData& data : KnownCultures()) {
      const std::string_view language = std::string_view(data.name).substr(0, data.name.find('-'));
      if (SameName(language, name)) {
        CultureData copy = data;
        copy.name = std::string(language);
        return Culture(std::move(copy));
      }
    }
  }
  return std::nullopt;
}

Culture Culture::Get(std::string_view name) {
  // For callers that cannot go on without the culture: an unknown name throws here, where Find
  // returns an empty optional.
  if (auto culture = Find(name)) return *culture;
  throw std::invalid_argument("Unknown culture name: " + std::string(name));
}

// The acquire load pairs with the release store in SetCurrent, so a thread that sees the new
// pointer also sees the finished culture behind it.
const Culture& Culture::Current() { return *CurrentSlot().load(std::memory_order_acquire); }

void Culture::SetCurrent(const Culture& culture) {
  // The copy is complete before its address is published, and the caller's object may go away
  // afterwards.
  CurrentSlot().store(Store().Intern(culture), std::memory_order_release);
}

const Culture& Culture::CurrentUI() { return *CurrentUISlot().load(std::memory_order_acquire); }

void Culture::SetCurrentUI(const Culture& culture) {
  CurrentUISlot().store(Store().Intern(culture), std::memory_order_release);
}

// Returns a copy made under the lock, since a reference could be read while another thread
// replaces the string.
std::string Culture::SystemLanguage() {
  auto& slot = LanguageSlot();
  std::lock_guard lock(slot.mutex);
  return slot.name;
}

void Culture::SetSystemLanguage(std::string name) {
  auto& slot = LanguageSlot();
  std::lock_guard lock(slot.mutex);
  slot.name = std::move(name);
}

// The three settings change one after another, so another thread may briefly see a mix of old and
// default values. Stored cultures are not freed, which keeps references taken before the reset
// valid.
void Culture::ResetDeviceSettings() {
  CurrentSlot().store(&DefaultCulture(), std::memory_order_release);
  CurrentUISlot().store(&DefaultCulture(), std::memory_order_release);
  SetSystemLanguage("English");
}

}  // namespace engine
