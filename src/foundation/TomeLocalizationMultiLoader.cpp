/*
 * Reads a table of several languages in one pass: the header line fixes which column belongs to
 * which language, and each later line adds one phrase under those languages. Target lookup, line
 * splitting and line breaks come from TomeLocalizationLoader. The shared tables are rebuilt at
 * most once, after the last line.
 */
#include "foundation/TomeLocalizationMultiLoader.h"

#include <vector>

#include "engine/services/Text.h"
#include "foundation/TomeLocalizationLoader.h"

namespace game {

namespace {

// A line with n separators gives n + 1 cells, empty ones included, so a cell's index is its
// column. The separator must not be empty, or the search would never advance.
std::vector<std::string> Cells(std::string_view line, const std::string& separator) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = line.find(separator, start);
    cells.push_back(engine::Text::Trim(line.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                                          : at - start)));
    if (at == std::string_view::npos) return cells;
    start = at + separator.size();
  }
}

}  // namespace

void TomeLocalizationMultiLoader::Start() { LoadFromSource(); }

void TomeLocalizationMultiLoader::LoadFromSource() {
  if (!Source || Separator.empty()) return;
  TomeLocalization& target = TomeLocalizationLoader::ResolveTarget(Target);
  // Trimmed because the lines are trimmed before the comparison: " // " is matched as "//".
  const std::string commentMarker = engine::Text::Trim(Comment);
  std::optional<std::vector<std::string>> languages;  // by column; empty: a column not read
  bool currentRead = false;
  for (std::string_view line : TomeLocalizationLoader::SplitLines(*Source)) {
    // Tested before the header is looked for, so comments may stand above it.
    if (!commentMarker.empty() && engine::Text::Trim(line).starts_with(commentMarker)) continue;
    if (line.find(Separator) == std::string_view::npos) continue;
    std::vector<std::string> cells = Cells(line, Separator);
    if (!languages) {
      languages.emplace();
      for (std::size_t column = 1; column < cells.size(); ++column) {
        const std::string& language = cells[column];
        const bool read = !language.empty() && (Language.empty() || language == Language);
        // A column that is not read still takes a place, which keeps the indexes aligned: with
        // Language "German", the header "key | English | German" gives {"", "German"}.
        languages->push_back(read ? language : std::string());
        if (!read) continue;
        target.AddLanguage(language, nullptr);
        currentRead = currentRead || language == TomeLocalization::CurrentLanguage();
      }
      continue;
    }
    if (cells[0].empty()) continue;
    // Bounded by both the row and the header: a short row leaves its last languages out, and cells
    // beyond the header are ignored. The list has no entry for the key column, hence column - 1.
    for (std::size_t column = 1; column < cells.size() && column <= languages->size(); ++column) {
      const std::string& language = (*languages)[column - 1];
      if (language.empty() || cells[column].empty()) continue;
      target.AddTranslation(language, cells[0]).Text = TomeLocalizationLoader::WithLineBreaks(cells[column], NewLine);
    }
  }
  if (currentRead) TomeLocalization::UpdateTranslations();
}

}  // namespace game
