/*
 * Builds the language controls of a menu in code and carries their presses to
 * LocalizationSettings, which does the actual switching. The dialog starts hidden and without
 * items; opening it activates it, and OnEnable then creates the items from the store's language
 * list. The items and the dialog hold references to each other, so a chosen item can clear the
 * other borders through its dialog before it shows its own. Button handlers capture a Ref and test
 * it on each press, since the object may be gone by then.
 */
#include "ui/frontend/LocalizationDialog.h"

#include <map>

#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizedAssets.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "engine/ui/Image.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/LocalizationSettings.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

using layout::Child;

// Sets the border once, when the item starts; later changes come from SelectLanguage and
// DeselectLanguage.
void LocalizationItem::Start() {
  if (engine::SceneObject* border = selectionBorder.Get()) border->SetActive(language == TomeLocalization::CurrentLanguage());
}

void LocalizationItem::SelectLanguage() {
  // IsInstanceSet is tested first because Instance() is used without a null check. A refused
  // switch returns here, before any border is touched.
  if (!LocalizationSettings::IsInstanceSet() || !LocalizationSettings::Instance().TrySetLanguage(language)) return;
  LocalizationDialog* dialog = parent.Get();
  // Clearing comes before showing: the dialog's loop also covers this item, so the reverse order
  // would hide the border just chosen.
  if (dialog) dialog->DeselectAllLanguages();
  if (engine::SceneObject* border = selectionBorder.Get()) border->SetActive(true);
  if (dialog)
    if (platform::RemappingScreen* mapper = dialog->controlMapper.Get()) mapper->Reset();
}

void LocalizationItem::DeselectLanguage() {
  if (engine::SceneObject* border = selectionBorder.Get()) border->SetActive(false);
}

void AddLanguageItems(LocalizationDialog& dialog);

void LocalizationDialog::OnEnable() {
  // Items are built only while the list is empty, so reopening the dialog does not duplicate them.
  // If the store had no languages yet, the list stays empty and the next showing tries again.
  if (localizations.empty()) AddLanguageItems(*this);
}

void LocalizationDialog::DeselectAllLanguages() {
  for (const engine::Ref<LocalizationItem>& item : localizations)
    if (LocalizationItem* i = item.Get()) i->DeselectLanguage();
}

void LocalizationButtonChangeScript::NextLanguage() {
  if (LocalizationSettings::IsInstanceSet()) LocalizationSettings::Instance().NextLanguage();
}

std::string LanguageDisplayName(const std::string& language) {
  static const std::map<std::string, std::string> ownNames{
      {"English", "English"}, {"German", "Deutsch"},     {"French", "Français"}, {"Spanish", "Español"},
      {"Italian", "Italiano"}, {"Portuguese", "Português"}, {"Polish", "Polski"},  {"Czech", "Čeština"}};
  const auto it = ownNames.find(language);
  // "German" gives "Deutsch"; a name missing from the map, say "Dutch", comes back unchanged. The
  // match is exact, including case.
  return it == ownNames.end() ? language : it->second;
}

namespace {

// A text that follows the current language.
engine::SceneObject& LocalizedLabel(engine::SceneObject& parent, const char* name, const char* phrase,
                                    const char* fallback) {
  // Created inactive so that the phrase and the fallback are in place before the localized
  // component becomes active.
  engine::SceneObject& o = Child(parent, name, false);
  engine::ui::Text& text = o.AddComponent<engine::ui::Text>();
  text.text = fallback;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;  // a button's label, in its middle
  TomeLocalizedText& localized = o.AddComponent<TomeLocalizedText>();
  localized.FallbackText = fallback;
  localized.phraseName = phrase;
  o.SetActive(true);
  return o;
}

}  // namespace

// One item a language of the store's list, each a button that switches to its language.
void AddLanguageItems(LocalizationDialog& dialog) {
  // A copy of the store's list. It stays empty when there are no settings, no store or no list,
  // and then no item is made.
  std::vector<std::string> languages;
  if (LocalizationSettings* settings = LocalizationSettings::InstanceIfSet())
    if (TomeLocalization* store = settings->localization.Get(); store && store->Languages) languages = *store->Languages;
  const engine::Ref<LocalizationDialog> dialogRef(&dialog);
  for (const std::string& language : languages) {
    engine::SceneObject& itemObject = Child(dialog.sceneObject(), "Language " + language, false);
    LocalizationItem& item = itemObject.AddComponent<LocalizationItem>();
    item.language = language;
    item.parent = dialogRef;
    item.selectionBorder = &Child(itemObject, "SelectionBorder", false);
    Child(itemObject, "Name").AddComponent<engine::ui::Text>().text = LanguageDisplayName(language);
    const engine::Ref<LocalizationItem> itemRef(&item);
    itemObject.AddComponent<UINavigationButton>().onClick.Add([itemRef] {
      if (LocalizationItem* i = itemRef.Get()) i->SelectLanguage();
    });
    dialog.localizations.push_back(itemRef);
    // The languages one under the other in the middle of the dialog, in the store's order.
    layout::RectOf(dialog.sceneObject());
    const float width = layout::SizeOf(dialog.sceneObject()).x;
    // The item has already been added to `localizations`, hence the minus one: the first gets 220,
    // the second 220 + 110 = 330, the third 440. Moving the push_back below this line would make
    // size() - 1 wrap around for the first item.
    const float top = 220.0f + 110.0f * static_cast<float>(dialog.localizations.size() - 1);
    layout::Place(itemObject, layout::Centred(width, top, 600, 90));
    itemObject.SetActive(true);
  }
}

LocalizationDialog& AddLocalizationDialog(engine::SceneObject& parent) {
  // Left inactive on return, unlike the labels: the first activation is what triggers OnEnable and
  // fills in the languages.
  engine::SceneObject& root = Child(parent, "LocalizationDialog", false);
  LocalizationDialog& dialog = root.AddComponent<LocalizationDialog>();
  LocalizedLabel(root, "Title", "main_menu__language__title", "Language");
  engine::SceneObject& close = Child(root, "CloseButton");
  LocalizedLabel(close, "Text", "general__close", "Close");
  const engine::Ref<engine::SceneObject> rootRef(&root);
  close.AddComponent<UINavigationButton>().onClick.Add([rootRef] { CustomUtils::Deactivate(rootRef.Get()); });
  close.AddComponent<ButtonEscapeKeybind>();  // the back key and Escape close it too
  return dialog;
}

LocalizationDialog& AddLanguageChoice(engine::SceneObject& parent) {
  LocalizationDialog& dialog = AddLocalizationDialog(parent);
  engine::SceneObject& open = Child(parent, "LanguageButton");
  engine::SceneObject& label = LocalizedLabel(open, "Text", "main_menu__language", "Language");
  // The current language's flag beside the label, the label in the language's own lettering.
  engine::SceneObject& flag = Child(open, "Flag", false);
  flag.AddComponent<engine::ui::Image>();
  flag.AddComponent<TomeLocalizedImage>().phraseName = LANGUAGE_FLAG_ASSET;
  flag.SetActive(true);
  label.AddComponent<TomeLocalizedTextFont>().phraseName = LANGUAGE_FONT_ASSET;
  // The button needs only the dialog's object: activating it is enough, as the dialog fills itself
  // when enabled.
  const engine::Ref<engine::SceneObject> dialogRef(&dialog.sceneObject());
  open.AddComponent<UINavigationButton>().onClick.Add([dialogRef] { CustomUtils::Activate(dialogRef.Get()); });
  engine::SceneObject& next = Child(parent, "NextLanguageButton");
  LocalizationButtonChangeScript& cycle = next.AddComponent<LocalizationButtonChangeScript>();
  const engine::Ref<LocalizationButtonChangeScript> cycleRef(&cycle);
  next.AddComponent<UINavigationButton>().onClick.Add([cycleRef] {
    if (LocalizationButtonChangeScript* c = cycleRef.Get()) c->NextLanguage();
  });
  return dialog;
}

}  // namespace game
