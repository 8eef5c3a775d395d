#pragma once
// Fills a TomeLocalization from a phrase source of one language: one phrase per line, the name,
// the separator and the text ("main_menu__play = Play"). A line without the separator is skipped;
// "\n" (backslash, n) inside a text stands for a line break. There is no comment syntax: a line
// that starts with the comment marker but holds the separator is an ordinary phrase.
//
// The game's phrase sources are text files under the application's data folder, one per language:
// kPhraseFolder + "/" + language + ".txt" (the English one is "localization/English.txt").
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"

namespace game {

class TomeLocalizationLoader : public engine::Component {
 public:
  static constexpr const char* kPhraseFolder = "localization";

  engine::Ref<TomeLocalization> Target;
  std::optional<std::string> Source;  // the source text; none when no source is assigned
  std::string SourceLanguage;
  std::string Separator = " = ";
  std::string NewLine = "\\n";
  std::string Comment = " // ";
  bool LoadOnStart = true;

  void LoadFromSource();

  // The relative path of a language's phrase source under the data folder.
  static std::string SourceFileFor(const std::string& language);
  // The text of a source file under the data folder (a byte-order mark skipped); none when the
  // file is missing or cannot be read.
  static std::optional<std::string> ReadSource(const std::string& relativePath);

 protected:
  void Start() override;
};

}  // namespace game
