#include "foundation/TomeLocalizationLoader.h"

#include "engine/services/Files.h"
#include "engine/services/Text.h"

namespace game {

void TomeLocalizationLoader::Start() {
  if (!engine::Application::isPlaying() || LoadOnStart) LoadFromSource();
}

void TomeLocalizationLoader::LoadFromSource() {
  if (!Source || SourceLanguage.empty()) return;
  if (Target == nullptr) {
    auto all = TomeLocalization::AllLocalizations();
    if (!all.empty()) {
      Target = all.front();
    } else {
      Target = &engine::Runtime::Current().CreateObject("TomeLocalization").AddComponent<TomeLocalization>();
    }
  }
  TomeLocalization& target = *Target;

  std::size_t start = 0;
  const std::string& text = *Source;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::size_t at = line.find(Separator);
    if (at == std::string_view::npos) continue;
    std::string name = engine::Text::Trim(line.substr(0, at));
    std::string value = engine::Text::Trim(line.substr(at + Separator.size()));
    if (!NewLine.empty()) value = engine::Text::Replace(value, NewLine, "\n");
    target.AddTranslation(SourceLanguage, name).Text = std::move(value);
  }

  if (SourceLanguage == TomeLocalization::CurrentLanguage()) TomeLocalization::UpdateTranslations();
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
