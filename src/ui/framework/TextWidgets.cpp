/*
 * Prepares text labels once, in routines that first let a frame pass. The scaler visits the labels
 * below its object, measures each one, enlarges its font, shrinks its transform to match and
 * leaves a marker that makes later passes skip it. The shadow component remembers its source
 * label, waits until the text holds still, then finds or creates a sibling, copies geometry and
 * text settings onto it and moves it in front of the source in sibling order. It then destroys or
 * disables itself, so later changes to the source are not followed.
 */
#include "ui/framework/TextWidgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// The tolerance is a millionth of the larger magnitude: near 1 it is about 0.000001, while against
// 0 it is practically exact. The tiny floor is needed because two zeros would otherwise fail the
// strict comparison 0 < 0.
bool Approximately(float a, float b) {
  return std::fabs(a - b) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

engine::ui::LayoutElement& LayoutElementOf(engine::SceneObject& object) {
  if (auto* element = object.GetComponent<engine::ui::LayoutElement>()) return *element;
  return object.AddComponent<engine::ui::LayoutElement>();
}

}  // namespace

// ---- TextAutoScaler ----

bool TextAutoScaler::IsFullyStretched(const engine::ui::RectTransform& rect) {
  return Approximately(rect.anchorMin.x, 0) && Approximately(rect.anchorMin.y, 0) && Approximately(rect.anchorMax.x, 1) &&
         Approximately(rect.anchorMax.y, 1);
}

// Each enable starts a new pass. Marked labels are skipped, so it reaches only those added since
// or left unmarked because they had no size.
void TextAutoScaler::OnEnable() { StartRoutine(ScaleAfterLayout()); }

engine::Routine TextAutoScaler::ScaleAfterLayout() {
  co_await engine::NextFrame();
  for (engine::ui::Text* label : GetComponentsInChildren<engine::ui::Text>(true)) ScaleLabel(*label);
}

bool TextAutoScaler::ScaleLabel(engine::ui::Text& label) {
  engine::SceneObject& object = label.sceneObject();
  auto* rect = object.GetComponent<engine::ui::RectTransform>();
  if (object.GetComponent<TextScalerMarker>() || !rect) return false;
  // Scale 1 and a rebuilt parent layout come before the measurement, so that the size read next
  // belongs to the current layout.
  object.transform().SetLocalScale({1, 1, 1});
  if (engine::Transform* parent = object.transform().parent())
    if (auto* parentRect = parent->sceneObject().GetComponent<engine::ui::RectTransform>())
      engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*parentRect);
  const engine::Vec2 size = rect->rectSize();
  // No marker is left here, so a later enable tries this label again.
  if (size.x <= 0 || size.y <= 0) return false;

  // Scaled about its middle; the rectangle stays where it is (the offsets hold it).
  rect->pivot.y = 0.5f;
  // With anchors on the parent's corners, zero offsets make the rectangle fill the parent exactly.
  if (IsFullyStretched(*rect)) rect->offsetMin = rect->offsetMax = {0, 0};
  object.transform().SetLocalScale({parentScaleCompensation, parentScaleCompensation, 1});
  // With the defaults a 15-point font becomes 30 at half scale, so it looks as large as before.
  // Halves go to the even number: 15 times 1.5 is 22.5 and gives 22.
  const float scaled = engine::Mathf::RoundHalfEven(fontScaleFactor * static_cast<float>(label.fontSize));
  label.fontSize = std::max(static_cast<int>(scaled), minFontSize);

  engine::ui::LayoutElement& element = LayoutElementOf(object);
  // Dividing by the compensation cancels the smaller scale: a 200 by 40 label asks for 400 by 80,
  // which at 0.5 covers 200 by 40 again. Minimum equals preferred, so a layout group has no range
  // to squeeze it in.
  element.preferredWidth = element.minWidth = size.x / parentScaleCompensation;
  element.preferredHeight = element.minHeight = size.y / parentScaleCompensation;
  element.flexibleHeight = 0;
  element.ignoreLayout = false;

  // Best fit would choose a font size of its own over the one just set. Overflow lets the text run
  // past the rectangle instead of being wrapped or cut.
  label.resizeTextForBestFit = false;
  label.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  label.verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
  // Set last, after every step is done. Without it the next enable would enlarge the font again,
  // 15 to 30 to 60.
  object.AddComponent<TextScalerMarker>();
  return true;
}

// ---- CheapTextShadow ----

void CheapTextShadow::OnEnable() {
  _src = sceneObject().GetComponent<engine::ui::Text>();
  _srcRT = sceneObject().GetComponent<engine::ui::RectTransform>();
  StartRoutine(MakeShadow());
}

// The label may be destroyed during any wait, so `_src` is tested again after each one before its
// text is read.
engine::Routine CheapTextShadow::MakeShadow() {
  co_await engine::NextFrame();
  // After this limit the routine goes on even with an empty text.
  for (int waited = 0; waited < kMaxEmptyTextFrames && _src && _src->text.empty(); ++waited)
    co_await engine::NextFrame();
  if (!_src) co_return;
  // The text must stay the same for `settleFrames` frames in a row; a change starts over.
  std::string seen = _src->text;
  // With settleFrames at 1, a text that changes in the first frame and holds in the second ends
  // the wait after two frames.
  for (int stable = 0; stable < settleFrames && _src;) {
    co_await engine::NextFrame();
    if (!_src) co_return;
    if (_src->text == seen) {
      ++stable;
    } else {
      seen = _src->text;
      stable = 0;
    }
  }
  engine::ui::Text* shadow = CreateOrGetShadowSibling();
  if (!shadow) co_return;
  if (auto* shadowRect = shadow->sceneObject().GetComponent<engine::ui::RectTransform>(); shadowRect && _srcRT) {
    // Anchors and pivot go first, because size and anchored position are interpreted relative to
    // them.
    shadowRect->anchorMin = _srcRT->anchorMin;
    shadowRect->anchorMax = _srcRT->anchorMax;
    shadowRect->pivot = _srcRT->pivot;
    shadowRect->SetSize(_srcRT->size());
    shadowRect->SetAnchoredPosition(_srcRT->anchoredPosition() + pixelOffset);
    engine::Transform& from = _srcRT->sceneObject().transform();
    engine::Transform& to = shadow->sceneObject().transform();
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
  }
  SyncAll(*shadow);
  PlaceBehind(*shadow);
  // A component that is only disabled can be enabled again; OnEnable then repeats the pass and
  // refreshes the sibling found by name.
  if (destroyComponentAfterSync)
    engine::Runtime::Current().Destroy(this);
  else
    SetEnabled(false);
}

// For a label object named Title it looks for a sibling Title__Shadow that carries a Text, and
// creates one only when there is none. That keeps repeated passes from stacking shadows.
engine::ui::Text* CheapTextShadow::CreateOrGetShadowSibling() {
  engine::ui::Text* source = _src.Get();
  if (!source) return nullptr;
  engine::SceneObject& object = source->sceneObject();
  const std::string name = object.GetName() + shadowNameSuffix;
  engine::Transform* parent = object.transform().parent();
  if (parent)
    for (int i = 0; i < parent->childCount(); ++i)
      if (engine::Transform* child = parent->GetChild(i); child && child->sceneObject().GetName() == name)
        if (auto* label = child->sceneObject().GetComponent<engine::ui::Text>()) return label;

  engine::SceneObject& shadowObject = engine::Runtime::Current().CreateObject(name);
  shadowObject.SetLayer(object.layer());
  shadowObject.transform().SetParent(parent, false);
  shadowObject.AddComponent<engine::ui::RectTransform>();
  // Keeps a layout group on the parent from giving the shadow a slot and shifting the real
  // elements.
  shadowObject.AddComponent<engine::ui::LayoutElement>().ignoreLayout = true;
  engine::ui::Text& label = shadowObject.AddComponent<engine::ui::Text>();
  label.raycastTarget = false;
  label.maskable = source->maskable;
  return &label;
}

void CheapTextShadow::SyncAll(engine::ui::Text& shadow) {
  const engine::ui::Text* source = _src.Get();
  if (!source) return;
  shadow.font = source->font;
  shadow.fontSize = source->fontSize;
  shadow.fontStyle = source->fontStyle;
  shadow.alignment = source->alignment;
  shadow.horizontalOverflow = source->horizontalOverflow;
  shadow.verticalOverflow = source->verticalOverflow;
  shadow.supportRichText = source->supportRichText;
  shadow.resizeTextForBestFit = source->resizeTextForBestFit;
  shadow.resizeTextMinSize = source->resizeTextMinSize;
  shadow.resizeTextMaxSize = source->resizeTextMaxSize;
  shadow.lineSpacing = source->lineSpacing;
  shadow.text = source->text;
  engine::Color colour = shadowColor;
  // A source at half opacity turns the default shadow alpha of 0.6 into 0.3, so a faded label has
  // a faded shadow.
  if (multiplyAlphaWithSource) colour.a *= source->color.a;
  shadow.color = colour;
  if (copyMaterialFromSource) shadow.material = source->material;
}

void CheapTextShadow::PlaceBehind(engine::ui::Text& shadow) {
  const engine::ui::Text* source = _src.Get();
  if (!source) return;
  engine::Transform& from = source->sceneObject().transform();
  engine::Transform& to = shadow.sceneObject().transform();
  // Sibling indices are comparable only under the same parent.
  if (to.parent() != from.parent()) return;
  // Lower siblings are drawn first. For a source at index 0 the clamp turns -1 into 0, and the
  // shadow takes the first place.
  to.SetSiblingIndex(std::max(from.GetSiblingIndex() - 1, 0));
}

}  // namespace game
