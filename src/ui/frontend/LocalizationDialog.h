#pragma once
// The player's ways to switch the game's language: the language dialog, one item a language the
// game ships (its button switches to it, its border shows the current one), and a button that
// cycles to the next language. A switch re-texts every shown text at once and is kept in the
// preferences, so the next launch starts in the chosen language.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/input/RemappingScreen.h"

namespace game {

class LocalizationDialog;

class LocalizationItem : public engine::Component {
 public:
  std::string language;
  engine::Ref<LocalizationDialog> parent;
  engine::Ref<engine::SceneObject> selectionBorder;  // shown while this language is current

  // Switches to this item's language; on success the border moves here and the dialog's
  // remapping screen rebuilds its texts. A refused switch changes nothing.
  void SelectLanguage();
  void DeselectLanguage();

 protected:
  void Start() override;
};

class LocalizationDialog : public engine::Component {
 public:
  std::vector<engine::Ref<LocalizationItem>> localizations;
  engine::Ref<platform::RemappingScreen> controlMapper;  // none: no remapping screen to rebuild

  void DeselectAllLanguages();

 protected:
  // The first showing lists the phrase store's languages (known once the store has started).
  void OnEnable() override;
};

// A button that switches to the language after the current one (wrapping to the first).
class LocalizationButtonChangeScript : public engine::Component {
 public:
  void NextLanguage();
};

// The name a language is shown under in the dialog: its own name for itself ("Deutsch"), the
// catalogue's name for a language the game has no such name of.
std::string LanguageDisplayName(const std::string& language);

// The dialog under `parent` ("LocalizationDialog", hidden): a title, "CloseButton", which hides
// it again, and from its first showing one item a language of the phrase store's list
// ("Language <name>", a button with the language's name and a "SelectionBorder").
LocalizationDialog& AddLocalizationDialog(engine::SceneObject& parent);

// The menu's language choice under `parent`: the dialog, "LanguageButton" that opens it and
// "NextLanguageButton" that cycles the language. Answers the dialog.
LocalizationDialog& AddLanguageChoice(engine::SceneObject& parent);

// The per-language assets of the menu and the intro (assets/localized/assets.txt).
inline constexpr const char* LANGUAGE_FLAG_ASSET = "main_menu__asset__language_flag";
inline constexpr const char* LANGUAGE_FONT_ASSET = "main_menu__asset__language_font";
inline constexpr const char* TITLE_ART_ASSET = "main_menu__asset__title_art";
inline constexpr const char* STORY_VOICE_ASSET = "intro__asset__story_voice";

}  // namespace game
