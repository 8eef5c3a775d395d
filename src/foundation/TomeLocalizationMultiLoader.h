#pragma once
// Fills a TomeLocalization from one phrase source that holds several languages, laid out as a
// table (the form a spreadsheet of translations is exported in):
//
//   key | English | German
//   general__class_name__ranger | Ranger | Waldläufer
//   // a comment line
//   main_menu__play | Play |
//
// The first line that holds the separator is the header: its first cell names the key column,
// every later cell a language. Each following line with the separator is a phrase: its name, then
// its text in the header's languages, in order. Cells are split at every separator and trimmed;
// an empty or missing cell leaves that language without a translation (the key shows). The
// line-break marker inside a text stands for a line break. A line whose first characters, blanks
// aside, are the comment marker without its blanks ("//") is a comment. Lines without the separator
// are skipped. With `Language` set only that language's column is read; a language the header does
// not name loads nothing.
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "foundation/TomeLocalization.h"

namespace game {

class TomeLocalizationMultiLoader : public engine::Component {
 public:
  engine::Ref<TomeLocalization> Target;
  std::optional<std::string> Source;  // the source text; none when no source is assigned
  std::string Language;               // the one language to load; empty: every language of the source
  std::string Separator = " | ";
  std::string NewLine = "\\n";
  std::string Comment = " // ";

  // Adds the languages read and their translations to the target (found or made as the
  // single-language loader does), and rebuilds the tables when the current language was read.
  void LoadFromSource();

 protected:
  void Start() override;
};

}  // namespace game
