/*
 * Keeps widgets in step with the current language. An enabled behaviour listens for the change
 * event, looks its phrase up again and hands the result, or null, to the UpdateTranslation of its
 * class. TomeSliderToArg feeds a slider's value into a text's arguments, which refreshes that text
 * by the same path.
 */
#include "foundation/TomeLocalizedBehaviour.h"

#include <exception>

namespace game {

void TomeLocalizedBehaviour::PhraseName(const std::string& value) {
  // An unchanged name causes no new lookup and leaves the widget untouched.
  if (value == phraseName) return;
  phraseName = value;
  UpdateLocalization();
}

void TomeLocalizedBehaviour::UpdateLocalization() { UpdateTranslation(TomeLocalization::GetTranslation(phraseName)); }

void TomeLocalizedBehaviour::OnEnable() {
  subscription_ = TomeLocalization::OnLocalizationChanged().Add([this] { UpdateLocalization(); }, this);
  // Changes made while the component was disabled went unheard, so the phrase is looked up once
  // right away.
  UpdateLocalization();
}

void TomeLocalizedBehaviour::OnDisable() {
  TomeLocalization::OnLocalizationChanged().Remove(subscription_);
  subscription_ = 0;
}

// ---- TomeLocalizedText ----------------------------------------------------------------------

void TomeLocalizedText::Awake() {
  if (!FallbackText.empty()) return;
  if (auto* widget = GetComponent<engine::ui::Text>()) FallbackText = widget->text;
}

void TomeLocalizedText::UpdateTranslation(const TomeTranslation* translation) {
  // Without a translation the widget keeps its present text, whereas TomeLocalizedTextArgs puts
  // its fallback there.
  if (!translation) return;
  auto* widget = GetComponent<engine::ui::Text>();
  if (!widget) return;
  try {
    widget->text = translation->Text;
  } catch (const std::exception& e) {
    engine::Log::Error("TomeLocalizedText UpdateTranslation error: " + translation->Text, this);
    engine::Log::Error(e.what(), this);
  }
}

// ---- TomeLocalizedTextArgs ------------------------------------------------------------------

void TomeLocalizedTextArgs::Awake() {
  if (!FallbackText.empty()) return;
  if (auto* widget = GetComponent<engine::ui::Text>()) FallbackText = widget->text;
}

void TomeLocalizedTextArgs::UpdateTranslation(const TomeTranslation* translation) {
  auto* widget = GetComponent<engine::ui::Text>();
  if (!widget) return;
  // The fallback goes through the same formatting, so it may hold placeholders too.
  std::string text = translation ? translation->Text : FallbackText;
  // Unset arguments skip formatting, and the text is shown with its braces as written.
  if (Args) {
    // A text that does not fit its arguments leaves the widget as it was.
    try {
      text = engine::FormatList(engine::Culture::Current(), text, *Args);
    } catch (const engine::FormatException& e) {
      engine::Log::Error(std::string("TomeLocalizedTextArgs: ") + e.what() + " in '" + text + "'", this);
      return;
    }
  }
  widget->text = std::move(text);
}

void TomeLocalizedTextArgs::SetArg(const engine::FormatArg& arg, int index) {
  // A negative index would become a huge size in the casts below.
  if (index < 0) return;
  if (!Args) Args.emplace();
  // Slots skipped over are filled with empty strings: index 2 on an empty list makes three slots,
  // and "{0}" and "{1}" print as nothing until they are set.
  if (Args->size() < static_cast<std::size_t>(index) + 1) Args->resize(static_cast<std::size_t>(index) + 1, std::string());
  (*Args)[static_cast<std::size_t>(index)] = arg;
  UpdateLocalization();
}

// ---- TomeSliderToArg ------------------------------------------------------------------------

void TomeSliderToArg::Awake() {
  engine::ui::Slider* slider = Slider.Get();
  if (!slider) return;
  // The value-changed binding an editor would make.
  subscription_ = slider->onValueChanged.Add([this](float value) { OnValueChanged(value); }, this);
  // Remembers which slider was subscribed to, so that OnDestroy removes the binding from that one
  // even if Slider has been pointed elsewhere since.
  listened_ = slider;
  // Passes the starting value on, as the event reports only later changes.
  if (LocalizedTextArgs) LocalizedTextArgs->SetArg(slider->value(), 0);
}

void TomeSliderToArg::OnDestroy() {
  // The slider may be gone before this component, in which case there is nothing to remove.
  if (engine::ui::Slider* slider = listened_.Get()) slider->onValueChanged.Remove(subscription_);
}

void TomeSliderToArg::OnValueChanged(float value) {
  if (LocalizedTextArgs) LocalizedTextArgs->SetArg(value, 0);
}

}  // namespace game
