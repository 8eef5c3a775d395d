#pragma once
// Cultures: how numbers and dates are written for a language and region, plus the device's
// language and culture names.
//
// The invariant culture is fixed and used for every text that is stored or compared (save
// names, date stamps, canonical keys). The current culture (default "en-US") is what default
// number texts use; the UI culture and the device language name are only reported. All three
// are process-wide device settings, put back to the defaults when a runtime ends, so each
// runtime starts with the device as a fresh process finds it.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where the number goes relative to the percent symbol.
enum class PercentPattern {
  NumberSpacePercent = 0,  // "50 %"
  NumberPercent = 1,       // "50%"
  PercentNumber = 2,       // "%50"
  PercentSpaceNumber = 3,  // "% 50"
};

struct CultureData {
  std::string name;                  // "" for the invariant culture, else like "en-US"
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";  // every three integer digits
  std::string negativeSign = "-";
  std::string positiveSign = "+";
  std::string percentSymbol = "%";
  PercentPattern percentPattern = PercentPattern::NumberSpacePercent;
  std::string percentSpace = " ";    // the space of the spaced percent patterns
  std::string amDesignator = "AM";   // empty for a 24-hour culture
  std::string pmDesignator = "PM";
  std::string dateSeparator = "/";   // what '/' stands for in date patterns
  std::string shortDatePattern = "MM/dd/yyyy";
  std::string longTimePattern = "HH:mm:ss";
  bool turkicCasing = false;         // i <-> U+0130 and U+0131 <-> I when casing by this culture
};

class Culture {
 public:
  explicit Culture(CultureData data) : data_(std::move(data)) {}

  const std::string& Name() const { return data_.name; }
  const CultureData& Data() const { return data_; }
  const std::string& DecimalSeparator() const { return data_.decimalSeparator; }
  const std::string& GroupSeparator() const { return data_.groupSeparator; }
  const std::string& NegativeSign() const { return data_.negativeSign; }
  bool IsInvariant() const { return data_.name.empty(); }

  static const Culture& Invariant();
  // A known culture by name ("en-US", "de-DE", "fr-FR", "tr-TR", ... compared ignoring case,
  // "_" accepted for "-"); none for an unknown name. A bare language ("de") gives its main region.
  static std::optional<Culture> Find(std::string_view name);
  // As Find, raising std::invalid_argument for an unknown name.
  static Culture Get(std::string_view name);

  // Current culture of the process (default en-US). The returned reference stays valid for the
  // life of the process even after the current culture changes.
  static const Culture& Current();
  static void SetCurrent(const Culture& culture);
  static const Culture& CurrentUI();
  static void SetCurrentUI(const Culture& culture);

  // The device's language as an English name ("English", "German", ...).
  static std::string SystemLanguage();
  static void SetSystemLanguage(std::string name);

  // Back to en-US, en-US and "English" (what the end of a runtime does).
  static void ResetDeviceSettings();

 private:
  CultureData data_;
};

}  // namespace engine
