#pragma once
// Scheme eight's highlights: the offered interactable glows, the destructible a press will hit is
// tinted, and both are restored from their snapshots.
// Free functions; CustomUtils forwards the names other folders call.
#include <functional>
#include <string>
#include <vector>

#include "foundation/CustomUtils.h"

namespace game::s8highlights {

// The colour of an offered interactable's name label.
inline constexpr engine::Color SchemeEightNameLabelHighlightColor{0.55f, 1.0f, 0.55f, 1.0f};

// Re-decides the hero's tinted destructible (every frame and after every target change).
void RefreshSchemeEightDestructibleTargetHighlight(PlayerCharacter* hero);
bool ShouldHighlightSchemeEightDestructable(bool isSchemeEight, bool playerAlive, bool interactionHighlightActive,
                                            bool isSelectedTarget, bool isValidDestructable, bool isInMeleeRange,
                                            bool isSelectedRangedTarget);
// The snapshots live in the hero's scheme-eight state (one hero, one tint, one glow).
void ApplySchemeEightDestructibleHighlight(PlayerCharacter* hero, engine::Component* target);
void RestoreSchemeEightDestructibleHighlight(PlayerCharacter* hero);
void RefreshSchemeEightInteractionHighlight(PlayerCharacter* hero, engine::Component* interactionTarget);
void ApplySchemeEightInteractionHighlight(PlayerCharacter* hero, AbstractInteractable* interactable);
void RestoreSchemeEightInteractionHighlight(PlayerCharacter* hero);
// The named parts of the object that glow; true with no roots means "shows no glow".
bool TryGetSchemeEightInteractionHighlightModels(AbstractInteractable* interactable,
                                                 std::vector<engine::Transform*>& modelRoots);
// Adds every descendant named `modelName` (ignoring case) that is not in the list yet.
void AddNamedSchemeEightHighlightModel(const std::vector<engine::Transform*>& descendants,
                                       std::vector<engine::Transform*>& modelRoots, const std::string& modelName);
bool HasSchemeEightInteractableNamePrefix(const std::string& name, const std::string& prefix);
bool HasTintableSchemeEightRenderer(const std::vector<engine::Renderer*>& renderers);
bool IsSchemeEightHighlightRenderer(const engine::Renderer* renderer);
// Puts the saved block back on the slot, or clears the slot's override when it was empty.
void RestoreRendererPropertyBlock(engine::Renderer* renderer, int materialIndex,
                                  const engine::MaterialPropertyBlock* propertyBlock);

}  // namespace game::s8highlights
