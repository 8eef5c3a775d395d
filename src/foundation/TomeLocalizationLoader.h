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
#include <string_view>
#include <vector>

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

  // What keeps a source text (a byte-order mark skipped) from being a phrase table: a line that is
  // not UTF-8 text or holds a control character (other than a tab), a phrase without a name, or
  // no phrase at all. The problem names `path` and the line (quoted as engine::ShownMessage
  // shows it); none for a sound table. The game checks every table before it starts.
  static std::optional<std::string> SourceProblem(std::string_view text, const std::string& path,
                                                  std::string_view separator = " = ");

  // ---- Shared by the loaders of this family ----
  // The target; when none, the first enabled store; when there is none either, a new store on a
  // new scene object "TomeLocalization". The reference is set to what was found or made.
  static TomeLocalization& ResolveTarget(engine::Ref<TomeLocalization>& target);
  // The lines of a source: split at carriage returns and line feeds, empty pieces dropped.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // Every occurrence of the line-break marker becomes a line break (nothing for an empty marker).
  static std::string WithLineBreaks(const std::string& text, const std::string& newLine);

 protected:
  void Start() override;
};

}  // namespace game
