#include "foundation/TomeLocalizationLoader.h"

#include "engine/services/Files.h"
#include "engine/services/Text.h"

namespace game {

void TomeLocalizationLoader::Start() {
  if (!engine::Application::isPlaying() || LoadOnStart) LoadFromSource();
}

void TomeLocalizationLoader::LoadFromSource() {
  if (!Source || SourceLanguage.empty()) return;
  TomeLocalization& target = ResolveTarget(Target);
  for (std::string_view line : SplitLines(*Source)) {
    std::size_t at = line.find(Separator);
    if (at == std::string_view::npos) continue;
    std::string name = engine::Text::Trim(line.substr(0, at));
    std::string value = engine::Text::Trim(line.substr(at + Separator.size()));
    target.AddTranslation(SourceLanguage, name).Text = WithLineBreaks(value, NewLine);
  }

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

std::vector<std::string_view> TomeLocalizationLoader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string TomeLocalizationLoader::WithLineBreaks(const std::string& text, const std::string& newLine) {
  return newLine.empty() ? text : engine::Text::Replace(text, newLine, "\n");
}

std::string TomeLocalizationLoader::SourceFileFor(const std::string& language) {
  return engine::Paths::Combine(kPhraseFolder, language + ".txt");
}

std::optional<std::string> TomeLocalizationLoader::ReadSource(const std::string& relativePath) {
  std::string path = engine::Paths::Combine(engine::Paths::DataPath(), relativePath);
  if (!engine::Files::Exists(path)) return std::nullopt;
  try {
    return engine::Files::ReadAllText(path);
  } catch (const engine::FileError& e) {
    engine::Log::Warning("Cannot read the phrase source " + path + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace game
