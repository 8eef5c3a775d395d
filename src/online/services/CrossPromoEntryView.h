/*
 * Joins the panel's parts through callbacks and references: an entry gets its game and callback
 * from Bind, and the row's button and the View area's pointer handler both lead to its
 * HandleClick. The watcher and the language component each keep a reference to the panel they
 * serve.
 */
#pragma once
// The small components of the cross-promotion panel: one popup entry, the click handler that lets
// a View area inside a navigable row take pointer clicks, the watcher that tells the panel when its
// banner container is shown again, and the component that keeps every panel on the game's language.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "online/services/CrossPromoTypes.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

namespace game {

class SupabaseCrossPromo;
struct CrossPromoGame;

class CrossPromoPointerClickHandler : public engine::Component,
                                      public engine::ui::IPointerDownHandler,
                                      public engine::ui::IPointerUpHandler,
                                      public engine::ui::IPointerClickHandler {
 public:
  // Set by the entry, whose pointer it captures, and emptied again when the entry is destroyed;
  // while empty, clicks do nothing.
  std::function<void()> clickHandler;
  void SetClickHandler(std::function<void()> handler) { clickHandler = std::move(handler); }
  void OnPointerDown(engine::ui::PointerEventData*) override {}
  void OnPointerUp(engine::ui::PointerEventData*) override {}
  void OnPointerClick(engine::ui::PointerEventData* event) override {
    // Only the left button counts, and a missing event is ignored.
    if (event && event->button == engine::ui::PointerButton::Left && clickHandler) clickHandler();
  }
};

class CrossPromoBannerWatcher : public engine::Component {
 public:
  engine::Ref<SupabaseCrossPromo> owner;

 protected:
  void OnEnable() override;
};

// Any widget reference may be unset, and the part it would show is then skipped. Bind can be
// called again to show another game in the same entry.
class CrossPromoEntryView : public engine::Component {
 public:
  engine::Ref<engine::ui::RawImage> thumbnail;
  engine::Ref<engine::ui::Text> titleText;
  CrossPromoTextCase titleTextCase = CrossPromoTextCase::Normal;
  engine::Ref<engine::ui::Text> descriptionText;
  CrossPromoTextCase descriptionTextCase = CrossPromoTextCase::Normal;
  // The button that carries the action. ResolveActionButton sets it to the row whenever the row
  // has a usable button, even if a View button was assigned here.
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> buttonLabel;
  CrossPromoTextCase buttonLabelCase = CrossPromoTextCase::Normal;

  // Shared ownership keeps the record alive for a later click, even if the list it came from has
  // been replaced.
  std::shared_ptr<CrossPromoGame> boundGame;
  std::string languageCode;
  std::function<void(const std::shared_ptr<CrossPromoGame>&)> clickCallback;
  engine::Ref<CrossPromoPointerClickHandler> pointerClickHandler;

  void Bind(std::shared_ptr<CrossPromoGame> game, const std::string& localizedDescription,
            std::function<void(const std::shared_ptr<CrossPromoGame>&)> onClick, const std::string& playerLanguageCode);
  void SetButtonLabel(const std::string& text);
  void HandleClick();
  void ResolveActionButton();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void BindClick();
  void UnbindClick();
  void RetargetWidgets();
  // The button that holds the click listener, which can differ from the button field until the
  // next BindClick.
  engine::Ref<engine::ui::Button> boundButton_;
  // Belongs to boundButton_ and is reset to 0 together with it.
  engine::EventToken clickToken_ = 0;
};

class CrossPromoLocalizationSync : public engine::Component {
 public:
  void SynchronizeLanguage();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  engine::Ref<SupabaseCrossPromo> promo_;
  engine::EventToken changedToken_ = 0;
};

}  // namespace game
