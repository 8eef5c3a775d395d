/*
 * Reads the phrase lines of one language into a TomeLocalization and rebuilds the shared tables if
 * that language is the current one. The splitting, line-break and target helpers are static so
 * that other loaders can share them. SourceProblem checks a text separately and changes nothing;
 * loading does not call it and skips lines it cannot split.
 */
#include "foundation/TomeLocalizationLoader.h"

#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "engine/services/Utf.h"

namespace game {

void TomeLocalizationLoader::Start() {
  // LoadOnStart counts only while playing; otherwise the source is loaded regardless of it.
  if (!engine::Application::isPlaying() || LoadOnStart) LoadFromSource();
}

void TomeLocalizationLoader::LoadFromSource() {
  if (!Source || SourceLanguage.empty()) return;
  TomeLocalization& target = ResolveTarget(Target);
  for (std::string_view line : SplitLines(*Source)) {
    // The first separator divides the line, so later ones belong to the text: "a = b = c" gives
    // the name "a" and the text "b = c".
    std::size_t at = line.find(Separator);
    if (at == std::string_view::npos) continue;
    std::string name = engine::Text::Trim(line.substr(0, at));
    std::string value = engine::Text::Trim(line.substr(at + Separator.size()));
    // A name that occurs twice keeps its last text, because AddTranslation returns the existing
    // entry and the text is overwritten.
    target.AddTranslation(SourceLanguage, name).Text = WithLineBreaks(value, NewLine);
  }

  // One rebuild after all lines. For another language none is needed, since switching to it
  // rebuilds the tables anyway.
  if (SourceLanguage == TomeLocalization::CurrentLanguage()) TomeLocalization::UpdateTranslations();
}

TomeLocalization& TomeLocalizationLoader::ResolveTarget(engine::Ref<TomeLocalization>& target) {
  if (target == nullptr) {
    auto all = TomeLocalization::AllLocalizations();
    if (!all.empty()) {
      target = all.front();
    } else {
      target = &engine::Runtime::Current().CreateObject("TomeLocalization").AddComponent<TomeLocalization>();
    }
  }
  return *target;
}

// The pieces are views into the given text, which must outlive them and stay unchanged.
std::vector<std::string_view> TomeLocalizationLoader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // The gap between the two characters of a CRLF is an empty piece, so "a\r\n\r\nb" gives just
    // "a" and "b".
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> TomeLocalizationLoader::SourceProblem(std::string_view text, const std::string& path,
                                                                 std::string_view separator) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 0;
  int phrases = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // Blank lines are counted too, unlike in SplitLines, so that the reported number is the line's
    // place in the file.
    ++number;
    pos = end + 1;
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;  // CRLF is one end
    const auto refuse = [&](const std::string& what) {
      return path + ":" + std::to_string(number) + ": " + engine::ShownMessage(what + ": \"" + std::string(line) + "\"");
    };
    if (!engine::IsValidUtf8(line)) return refuse("is not UTF-8 text");
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
    // negative there and be taken for control characters.
    for (const char c : line)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return refuse("holds a control character");
    const std::size_t at = line.find(separator);
    if (at == std::string_view::npos) continue;
    // With the default separator, the line " = Play" has it at position 0 and so an empty name.
    if (engine::Text::Trim(line.substr(0, at)).empty()) return refuse("a phrase without a name");
    ++phrases;
  }
  if (phrases == 0) return path + ": holds no phrase";
  return std::nullopt;
}

std::string TomeLocalizationLoader::WithLineBreaks(const std::string& text, const std::string& newLine) {
  // An empty marker has nothing to search for, so the text is returned unchanged.
  return newLine.empty() ? text : engine::Text::Replace(text, newLine, "\n");
}

std::string TomeLocalizationLoader::SourceFileFor(const std::string& language) {
  return engine::Paths::Combine(kPhraseFolder, language + ".txt");
}

std::optional<std::string> TomeLocalizationLoader::ReadSource(const std::string& relativePath) {
  std::string path = engine::Paths::Combine(engine::Paths::DataPath(), relativePath);
  // A missing file gives none silently; one that exists but fails to read also logs a warning.
  if (!engine::Files::Exists(path)) return std::nullopt;
  try {
    return engine::Files::ReadAllText(path);
  } catch (const engine::FileError& e) {
    engine::Log::Warning("Cannot read the phrase source " + path + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace game
