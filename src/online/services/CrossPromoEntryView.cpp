/*
 * Fills one entry with a game and makes sure that a single button carries its action. Bind first
 * points the widget fields at this entry's own children, then sets the texts, lets
 * ResolveActionButton pick the button and hooks the click last. Clicks from the button and from
 * the pointer handler meet in HandleClick, which hands the bound game to the callback. Awake and
 * OnEnable repeat the button choice, so it has to give the same result when run again.
 */
#include "online/services/CrossPromoEntryView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/services/SupabaseCrossPromo.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

namespace {

// Climbs from the label itself to the nearest button, which may turn out to be the row;
// ResolveActionButton sorts that case out.
engine::ui::Button* InnerButtonFrom(engine::ui::Text* label) {
  if (!label) return nullptr;
  for (engine::Transform* at = &label->transform(); at; at = at->parent())
    if (auto* found = at->sceneObject().GetComponent<engine::ui::Button>()) return found;
  return nullptr;
}

// A node counts as being under itself.
bool IsUnder(const engine::Transform& node, const engine::Transform& root) {
  for (const engine::Transform* at = &node; at; at = at->parent())
    if (at == &root) return true;
  return false;
}

// A copy of an entry template still names the template's widgets: take the copy's own widget of
// the same object name instead.
template <class T>
void Retarget(engine::Ref<T>& field, const engine::Component& owner) {
  T* current = field.Get();
  // An unset field stays unset, and a widget already inside this entry is kept, which makes
  // repeated calls harmless.
  if (!current || IsUnder(current->transform(), owner.transform())) return;
  const std::string& name = current->sceneObject().GetName();
  for (T* candidate : owner.GetComponentsInChildren<T>(true)) {
    // The first match wins, so widgets of one type need different object names within an entry;
    // without a match the field keeps its old target.
    if (candidate->sceneObject().GetName() == name) {
      field = candidate;
      return;
    }
  }
}

}  // namespace

void CrossPromoEntryView::RetargetWidgets() {
  Retarget(thumbnail, *this);
  Retarget(titleText, *this);
  Retarget(descriptionText, *this);
  Retarget(button, *this);
  Retarget(buttonLabel, *this);
}

void CrossPromoEntryView::Awake() {
  RetargetWidgets();
  ResolveActionButton();
}

void CrossPromoEntryView::OnEnable() { ResolveActionButton(); }

void CrossPromoEntryView::OnDestroy() {
  // Both callbacks capture this entry, and the button and handler may sit on other objects, so
  // they are cut off before the entry goes.
  UnbindClick();
  if (CrossPromoPointerClickHandler* handler = pointerClickHandler.Get()) handler->clickHandler = nullptr;
}

void CrossPromoEntryView::BindClick() {
  // Removing the old listener first keeps a second Bind from making one click count twice.
  UnbindClick();
  if (engine::ui::Button* target = button.Get()) {
    clickToken_ = target->onClick.Add([this] { HandleClick(); });
    boundButton_ = target;
  }
}

void CrossPromoEntryView::UnbindClick() {
  // Goes by the button that was hooked, not by the current field, which ResolveActionButton may
  // have changed since.
  if (engine::ui::Button* bound = boundButton_.Get()) bound->onClick.Remove(clickToken_);
  boundButton_ = nullptr;
  clickToken_ = 0;
}

// A navigable row with a View button inside: pointer clicks count only on the View area (through
// the click handler), a controller moves between rows and submits on the row.
void CrossPromoEntryView::ResolveActionButton() {
  engine::ui::Button* row = sceneObject().GetComponent<engine::ui::Button>();
  // Without a usable row button the assigned button stays in charge, and the row is only a
  // fallback for an empty field.
  if (!row || !row->enabled() || !row->interactable) {
    if (!button) button = row;
    return;
  }
  engine::ui::Button* inner = InnerButtonFrom(buttonLabel.Get());
  // A label placed directly in the row finds the row itself, which means there is no separate View
  // button.
  if (inner == row) inner = nullptr;
  if (!inner && button && button.Get() != row) inner = button.Get();
  auto* rowNavigation = dynamic_cast<UINavigationButton*>(row);
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  // Read before the inner button is disabled, so that a selection resting on it can be passed to
  // the row below.
  const bool innerSelected = inner && events && events->currentSelectedGameObject() == &inner->sceneObject();
  if (inner) {
    if (boundButton_.Get() == inner) UnbindClick();
    inner->interactable = false;
    inner->SetEnabled(false);
    if (rowNavigation) {
      CrossPromoPointerClickHandler* handler = pointerClickHandler.Get();
      // A remembered handler on another object, as a copied entry may have, is not used; the inner
      // button's own is looked up before one is added.
      if (!handler || &handler->sceneObject() != &inner->sceneObject()) handler = inner->sceneObject().GetComponent<CrossPromoPointerClickHandler>();
      if (!handler) handler = &inner->sceneObject().AddComponent<CrossPromoPointerClickHandler>();
      pointerClickHandler = handler;
      handler->SetClickHandler([this] { HandleClick(); });
    }
  }
  button = row;
  // With a View area the row leaves pointer clicks to it; without one the row must take them
  // itself.
  if (rowNavigation) rowNavigation->ignorePointerClick = inner != nullptr;
  if (innerSelected) {
    if (UINavigationManager::IsInstanceSet() && UINavigationManager::IsMenuNavigationPossible())
      UINavigationManager::Instance().SetCurrentSelection(row, false);
    else
      events->SetSelectedGameObject(&row->sceneObject());
  }
}

void CrossPromoEntryView::Bind(std::shared_ptr<CrossPromoGame> game, const std::string& localizedDescription,
                               std::function<void(const std::shared_ptr<CrossPromoGame>&)> onClick,
                               const std::string& playerLanguageCode) {
  // A copy made in this frame may not have woken yet.
  RetargetWidgets();
  boundGame = std::move(game);
  clickCallback = std::move(onClick);
  // Set before the texts below are cased, and kept for later calls of SetButtonLabel.
  languageCode = playerLanguageCode;
  if (engine::ui::Text* title = titleText.Get())
    title->text = CrossPromoTextCaseUtil::Apply(boundGame ? boundGame->title : "", titleTextCase, languageCode);
  if (engine::ui::Text* description = descriptionText.Get()) {
    description->text = CrossPromoTextCaseUtil::Apply(localizedDescription, descriptionTextCase, languageCode);
    SupabaseCrossPromo::SetActiveSafe(&description->sceneObject(), !localizedDescription.empty());
  }
  // Hidden on each bind, so a reused entry does not go on showing the former game's picture.
  if (engine::ui::RawImage* image = thumbnail.Get()) SupabaseCrossPromo::SetActiveSafe(&image->sceneObject(), false);
  ResolveActionButton();
  if (!button) button = sceneObject().GetComponent<engine::ui::Button>();
  // Comes after the button has been chosen, since the listener goes on whatever the field names
  // now.
  BindClick();
}

// Cases the text by the language from the last Bind, so Bind should come first; an empty text
// leaves the label as it is.
void CrossPromoEntryView::SetButtonLabel(const std::string& text) {
  if (engine::ui::Text* label = buttonLabel.Get(); label && !text.empty())
    label->text = CrossPromoTextCaseUtil::Apply(text, buttonLabelCase, languageCode);
}

void CrossPromoEntryView::HandleClick() {
  if (clickCallback && boundGame) clickCallback(boundGame);
}

}  // namespace game
