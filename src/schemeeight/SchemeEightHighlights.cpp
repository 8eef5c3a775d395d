// Scheme eight's highlights: the offered interactable glows green and the destructible a press
// will hit is tinted red. Both override colours per renderer and material slot (shared materials
// stay untouched) and put the saved slot overrides back exactly; a non-player character glows
// through its name label instead. The snapshots live in the hero's scheme-eight state.
#include "schemeeight/SchemeEightHighlights.h"

#include <algorithm>
#include <cctype>

#include "characters/PlayerCharacter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightState.h"
#include "world/AbstractDestructable.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "schemeeight/SchemeEightTargetCandidates.h"

namespace game::s8highlights {

namespace {

// Gives null when there is no hero or the hero has no controller; the functions below that change
// highlights treat that as nothing to do.
SchemeEightState* StateOf(PlayerCharacter* hero) {
  PlayerController* controller = hero ? hero->Controller() : nullptr;
  return controller ? &controller->schemeEightState() : nullptr;
}

// The size test comes first because this form of std::equal reads as many characters from b as a
// has, so a shorter b would be read past its end. The casts to unsigned char are needed because
// tolower is undefined for negative char values, which names with non-ASCII bytes can hold.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Looks for the part anywhere in the text: "Old_Coffin_01" contains "coffin". An empty part is
// found in a non-empty text but not in an empty one, where the search's begin and end are the
// same.
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  auto it = std::search(text.begin(), text.end(), part.begin(), part.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
  return it != text.end();
}

// "_BaseColor" when the material has it, else "_Color", else none.
const char* ColorProperty(const engine::Material& material) {
  // The order decides which property is tinted when a material has both, so the colour must be
  // read and overridden under the one name returned here.
  if (material.HasProperty(CustomUtils::BASE_COLOR_PROPERTY)) return CustomUtils::BASE_COLOR_PROPERTY;
  if (material.HasProperty(CustomUtils::COLOR_PROPERTY)) return CustomUtils::COLOR_PROPERTY;
  return nullptr;
}

// Asks the parents rather than the renderer's own type, so ordinary meshes and sprites that hang
// under an effect or a canvas are left out as well.
bool UnderParticlesOrCanvas(const engine::Renderer& renderer) {
  return renderer.GetComponentInParent<engine::ParticleSystem>(true) ||
         renderer.GetComponentInParent<engine::ui::Canvas>(true);
}

// The destructible tint skips particle renderers and what hangs under particles or a canvas;
// trails and lines are tinted like any mesh.
bool IsDestructibleTintRenderer(const engine::Renderer* renderer) {
  // The renderer's enabled state is not asked here, so a disabled renderer under the model takes
  // the tint and its snapshot too. The interaction glow's filter is stricter.
  return renderer && renderer->IsAlive() && !dynamic_cast<const engine::ParticleSystemRenderer*>(renderer) &&
         !UnderParticlesOrCanvas(*renderer);
}

// The slot's colour as drawn now: its own override, else the renderer's, else the material's;
// moved toward the tint by `strength`, alpha kept.
engine::Color TintedColor(const engine::MaterialPropertyBlock& slot, const engine::MaterialPropertyBlock* whole,
                          const engine::Material& material, const char* property, engine::Color tint, float strength) {
  // The lookups run from the weakest source to the strongest, the slot's override winning over the
  // renderer-wide one. Reading only the material would make an object with an override jump to the
  // wrong base colour. With an old red of 0.2, a tint red of 1.0 and a strength of 0.5 the result
  // is 0.2 + 0.8 * 0.5 = 0.6; strength 0 keeps the old colour and 1 gives the tint's.
  engine::Color old = material.GetColor(property);
  if (slot.HasColor(property))
    old = slot.GetColor(property);
  else if (whole && whole->HasColor(property))
    old = whole->GetColor(property);
  return {old.r + (tint.r - old.r) * strength, old.g + (tint.g - old.g) * strength, old.b + (tint.b - old.b) * strength,
          old.a};
}

// Tints (or, with a texture, re-textures) every slot of the renderer that has a colour property;
// the slot's block as it was is saved first.
void HighlightRenderer(engine::Renderer& renderer, engine::Color tint, float strength,
                       const engine::Texture2DPtr& texture,
                       std::vector<CustomUtils::RendererPropertyBlockSnapshot>& snapshots) {
  // The renderer-wide block only supplies a colour to start from. It is neither changed nor saved,
  // because the writes below go to single slots.
  engine::MaterialPropertyBlock whole;
  const bool hasWhole = renderer.HasPropertyBlock();
  if (hasWhole) renderer.GetPropertyBlock(whole);
  for (std::size_t i = 0; i < renderer.sharedMaterials.size(); ++i) {
    const engine::Material* material = renderer.sharedMaterials[i].get();
    // An empty slot is skipped while i still counts on, so the saved index stays the material's
    // real slot number.
    if (!material) continue;
    const char* property = ColorProperty(*material);
    const bool swap = texture && material->HasProperty(CustomUtils::MAIN_TEXTURE_PROPERTY);
    // Without a texture, swap is false, so a slot that gets past this line has a colour property.
    // That is why the tint branch below can use property without a null check.
    if (!property && !swap) continue;
    const int index = static_cast<int>(i);
    engine::MaterialPropertyBlock slot;
    // Starting from the slot's present block keeps its other overrides in place when the changed
    // block is written back.
    renderer.GetPropertyBlock(slot, index);
    // The snapshot has to be taken before the block is changed, or the restore would write the
    // highlight back. Snapshots are appended, so one list can collect the slots of many renderers.
    snapshots.push_back({&renderer, index, slot});
    if (texture)
      slot.SetTexture(CustomUtils::MAIN_TEXTURE_PROPERTY, texture);
    else
      slot.SetColor(property, TintedColor(slot, hasWhole ? &whole : nullptr, *material, property, tint, strength));
    renderer.SetPropertyBlock(&slot, index);
  }
}

// Writes the blocks back in the order they were saved and skips renderers that are gone. Clearing
// the list afterwards makes a second call do nothing. If a slot were in the list twice, the later
// snapshot would win, so a slot must be saved once per highlight.
void RestoreSnapshots(std::vector<CustomUtils::RendererPropertyBlockSnapshot>& snapshots) {
  for (const CustomUtils::RendererPropertyBlockSnapshot& s : snapshots)
    if (engine::Renderer* r = s.renderer.Get())
      RestoreRendererPropertyBlock(r, s.materialIndex, &s.propertyBlock);
  snapshots.clear();
}

// Intact and still breakable, its object active.
bool IsIntactDestructible(const engine::Component* target) {
  // The cast gives null for a null target as well as for another type, so callers may pass an
  // empty candidate.
  const auto* d = dynamic_cast<const AbstractDestructable*>(target);
  return d && d->isActiveAndEnabled() && d->IsDestructable();
}

}  // namespace

// Compares the first characters of the name without regard to case: "doorinteractable2_left" has
// the prefix "DoorInteractable2". It also has the prefix "DoorInteractable", so a caller that
// treats both differently must ask for the longer one first. An empty prefix matches any name.
bool HasSchemeEightInteractableNamePrefix(const std::string& name, const std::string& prefix) {
  return name.size() >= prefix.size() && EqualsIgnoringCase(name.substr(0, prefix.size()), prefix);
}

// Stricter than the destructible tint's filter: the renderer must be active and enabled, and
// trails and lines are refused too. A null renderer gives false, so lists may hold empty entries.
bool IsSchemeEightHighlightRenderer(const engine::Renderer* renderer) {
  return renderer && renderer->IsAlive() && renderer->isActiveAndEnabled() &&
         !dynamic_cast<const engine::ParticleSystemRenderer*>(renderer) &&
         !dynamic_cast<const engine::TrailRenderer*>(renderer) &&
         !dynamic_cast<const engine::LineRenderer*>(renderer) && !UnderParticlesOrCanvas(*renderer);
}

bool HasTintableSchemeEightRenderer(const std::vector<engine::Renderer*>& renderers) {
  for (const engine::Renderer* r : renderers) {
    if (!IsSchemeEightHighlightRenderer(r)) continue;
    for (const engine::MaterialPtr& m : r->sharedMaterials)
      if (m && (m->HasProperty(CustomUtils::BASE_COLOR_PROPERTY) || m->HasProperty(CustomUtils::COLOR_PROPERTY)))
        return true;
  }
  return false;
}

// Both destructible and interaction restores end here, once per saved slot. A null block clears
// the slot just as an empty one does, and a renderer that is gone is left alone.
void RestoreRendererPropertyBlock(engine::Renderer* renderer, int materialIndex,
                                  const engine::MaterialPropertyBlock* propertyBlock) {
  if (!renderer || !renderer->IsAlive()) return;
  // An empty saved block means the slot had no override: clear it rather than write an empty one.
  renderer->SetPropertyBlock(propertyBlock && !propertyBlock->isEmpty() ? propertyBlock : nullptr, materialIndex);
}

// The flags combine so that melee reach is enough for a destructible that is not the hero's
// target, while range counts only for the selected one. A barrel far away with isSelectedTarget
// and isSelectedRangedTarget set is shown; the same barrel merely previewed is not. An active
// interaction glow suppresses the tint in both cases.
bool ShouldHighlightSchemeEightDestructable(bool isSchemeEight, bool playerAlive, bool interactionHighlightActive,
                                            bool isSelectedTarget, bool isValidDestructable, bool isInMeleeRange,
                                            bool isSelectedRangedTarget) {
  return isSchemeEight && playerAlive && !interactionHighlightActive && isValidDestructable &&
         (isInMeleeRange || (isSelectedTarget && isSelectedRangedTarget));
}

// Works out one destructible to tint, or none, and touches the renderers only when that differs
// from the one recorded in the state. The hero's current target comes first; without unified
// targeting the destructible a melee press would pick can stand in for it.
void RefreshSchemeEightDestructibleTargetHighlight(PlayerCharacter* hero) {
  SchemeEightState* state = StateOf(hero);
  if (!state) return;
  PlayerController* controller = hero->Controller();
  // The controls may be missing. Then ranged and s8 stay false, nothing is shown and an earlier
  // tint is taken off below.
  const PlayerControls* controls = controller->controls.Get();
  engine::Component* current = hero->targetCharacter.Get();
  const bool currentIsDestructible = dynamic_cast<const AbstractDestructable*>(current) != nullptr;
  const bool unified = CustomUtils::UsesSchemeEightUnifiedTargeting(hero);
  bool ranged = false;
  bool melee = currentIsDestructible && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, current);
  // The range question depends on the targeting mode: without unified targeting the controls
  // answer for the current target, with it the candidate query answers for the hero and is asked
  // only when the target is a destructible.
  if (current && controls) {
    if (!unified)
      ranged = controls->IsSchemeEightRangedTarget(current);
    else if (currentIsDestructible)
      ranged = s8candidates::CanTargetSchemeEightDestructibleAtRange(hero);
    else
      melee = false;
  }
  // While an interactable glows, no destructible is tinted, so the player sees one offer at a
  // time.
  const bool interactionActive = controller->schemeEightInteractionHighlightTarget.Get() != nullptr;
  const bool s8 = controls && controls->IsSchemeEight();
  // The preview need not be the hero's target. Under unified targeting it stays null, because
  // there the target itself already is the choice.
  engine::Component* preview = nullptr;
  if (!interactionActive && !unified && hero->isAlive && s8)
    preview = dynamic_cast<engine::Component*>(CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero));
  // A current target that is broken, or neither in melee reach nor in range, gives way to the
  // preview, which may be null.
  engine::Component* candidate = IsIntactDestructible(current) && (melee || ranged) ? current : preview;
  // Melee reach is measured again because the candidate may be the preview, while the value above
  // belongs to the current target. The ranged flag needs no second look: it counts only when the
  // candidate is the current target.
  const bool show = ShouldHighlightSchemeEightDestructable(
      s8, hero->isAlive, interactionActive, candidate && candidate == current, IsIntactDestructible(candidate),
      candidate && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, candidate), ranged);
  engine::Component* decided = show ? candidate : nullptr;
  // This runs every frame, so an unchanged decision must leave the tint alone; applying it again
  // would take snapshots of already tinted slots.
  if (decided == state->schemeEightHighlightedDestructable.Get()) return;
  // The old tint must go first, because applying replaces the snapshot list and the old slots
  // could then no longer be put back. The call also clears the recorded target.
  RestoreSchemeEightDestructibleHighlight(hero);
  if (decided) {
    ApplySchemeEightDestructibleHighlight(hero, decided);
    // Recorded even when the target had no renderer to tint, so the search through its children is
    // not repeated on the next refresh.
    state->schemeEightHighlightedDestructable = decided;
  }
}

// Tints the target and stores the snapshots, but does not restore an earlier tint or record the
// target; the caller does both around this call.
void ApplySchemeEightDestructibleHighlight(PlayerCharacter* hero, engine::Component* target) {
  SchemeEightState* state = StateOf(hero);
  if (!state || !target || !target->IsAlive()) return;
  const auto* destructible = dynamic_cast<const AbstractDestructable*>(target);
  // When the destructible names a model of its own, only the renderers under that model are
  // tinted; otherwise the search starts at the target's object.
  engine::SceneObject* root =
      destructible && destructible->modelToHide ? destructible->modelToHide.Get() : &target->sceneObject();
  const auto* web = dynamic_cast<const WebDestructable*>(target);
  // A web with a highlight texture is shown by swapping its texture instead of moving its colour.
  // A web without one has a null texture here and takes the normal tint.
  const engine::Texture2DPtr texture = web ? web->targetHighlightTexture : nullptr;
  std::vector<CustomUtils::RendererPropertyBlockSnapshot> snapshots;
  for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true))
    if (IsDestructibleTintRenderer(r))
      HighlightRenderer(*r, CustomUtils::SCHEME_EIGHT_DESTRUCTIBLE_TINT_COLOR,
                        CustomUtils::SCHEME_EIGHT_DESTRUCTIBLE_TINT_STRENGTH, texture, snapshots);
  // The list is replaced, not extended, so snapshots still waiting in the state would be lost.
  // When nothing was tinted the stored list stays as it was.
  if (!snapshots.empty()) state->schemeEightDestructibleHighlights = std::move(snapshots);
}

// The snapshots and the recorded target are cleared together; a target left recorded without its
// tint would make the next refresh believe there is nothing to do.
void RestoreSchemeEightDestructibleHighlight(PlayerCharacter* hero) {
  SchemeEightState* state = StateOf(hero);
  if (!state) return;
  RestoreSnapshots(state->schemeEightDestructibleHighlights);
  state->schemeEightHighlightedDestructable = nullptr;
}

// Takes the old glow off on each call and builds it again, even for the same target, so the tint
// starts from the restored colours and does not add up. A null target therefore just ends the glow
// and lets the enemy outline show again. A disabled interactable gets no glow but still hides the
// outline, which depends only on the pointer.
void RefreshSchemeEightInteractionHighlight(PlayerCharacter* hero, engine::Component* interactionTarget) {
  if (!StateOf(hero)) return;
  RestoreSchemeEightInteractionHighlight(hero);
  auto* interactable = dynamic_cast<AbstractInteractable*>(interactionTarget);
  if (interactable && interactable->IsAlive() && interactable->isActiveAndEnabled())
    ApplySchemeEightInteractionHighlight(hero, interactable);
  // The enemy target's outline shows only while nothing is offered.
  CustomUtils::SetEnemyTargetOutlineVisible(hero, hero->targetCharacter.Get(), interactionTarget == nullptr);
}

// Takes one of two ways: a non-player character has its label text recoloured, anything else has
// renderers tinted under the chosen roots. An earlier glow must have been restored already, since
// the new snapshots replace the stored ones.
void ApplySchemeEightInteractionHighlight(PlayerCharacter* hero, AbstractInteractable* interactable) {
  SchemeEightState* state = StateOf(hero);
  if (!state || !interactable) return;
  if (auto* npc = dynamic_cast<NPCInteractable*>(interactable)) {
    std::vector<CustomUtils::InteractionTextColorSnapshot> labels;
    for (engine::ui::Text* text : npc->GetComponentsInChildren<engine::ui::Text>(true)) {
      // The parent test keeps out a label that belongs to another character nested under this one.
      if (text->sceneObject().GetName() != "NameText" || text->GetComponentInParent<NPCInteractable>(true) != npc)
        continue;
      // The old colour is saved before it is overwritten. The label takes the glow colour in full
      // instead of being blended toward it, and keeps its own alpha, so a faded label stays faded.
      labels.push_back({text, text->color});
      const engine::Color glow = SchemeEightNameLabelHighlightColor;
      text->color = {glow.r, glow.g, glow.b, text->color.a};
    }
    if (!labels.empty()) state->schemeEightInteractionTextHighlights = std::move(labels);
    // Returns even when no label was found, so a character's body is not tinted.
    return;
  }
  std::vector<engine::Transform*> roots;
  // True with an empty list is a valid answer: no roots are added, no renderer is collected and
  // the object shows no glow. Only false leads to the fallback.
  const bool named = TryGetSchemeEightInteractionHighlightModels(interactable, roots);
  engine::Transform* own = &interactable->transform();
  engine::Transform* fallback = nullptr;
  if (!named) {
    fallback = interactable->interactableTransform ? interactable->interactableTransform.Get() : own;
    roots.push_back(fallback);
  }
  std::vector<engine::Renderer*> renderers;
  // A renderer can lie under two roots when one root is inside another. Tinting it twice would
  // save the tinted block as a second snapshot, and since snapshots are written back in order, the
  // restore would leave the object tinted.
  auto collect = [&](const engine::Transform* root) {
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true))
      if (std::find(renderers.begin(), renderers.end(), r) == renderers.end()) renderers.push_back(r);
  };
  for (const engine::Transform* root : roots) collect(root);
  // A stand-in point with nothing tintable under it: the object's own model glows instead.
  if (!named && fallback != own && !HasTintableSchemeEightRenderer(renderers)) {
    renderers.clear();
    collect(own);
  }
  // The filter runs here, after collecting, so an object whose renderers are all unsuitable ends
  // with no snapshots and leaves the stored list unchanged.
  std::vector<CustomUtils::RendererPropertyBlockSnapshot> snapshots;
  for (engine::Renderer* r : renderers)
    if (IsSchemeEightHighlightRenderer(r))
      HighlightRenderer(*r, CustomUtils::SCHEME_EIGHT_INTERACTION_HIGHLIGHT_COLOR,
                        CustomUtils::SCHEME_EIGHT_INTERACTION_TINT_STRENGTH, nullptr, snapshots);
  if (!snapshots.empty()) state->schemeEightInteractionHighlights = std::move(snapshots);
}

// Puts back both kinds of glow without asking which one was applied, since the unused list is
// simply empty. Labels that are gone are skipped.
void RestoreSchemeEightInteractionHighlight(PlayerCharacter* hero) {
  SchemeEightState* state = StateOf(hero);
  if (!state) return;
  for (const CustomUtils::InteractionTextColorSnapshot& s : state->schemeEightInteractionTextHighlights)
    if (engine::ui::Text* text = s.text.Get()) text->color = s.color;
  state->schemeEightInteractionTextHighlights.clear();
  RestoreSnapshots(state->schemeEightInteractionHighlights);
}

// Compares whole names, so "Lever" does not match "Lever_Base". A root that is already in the list
// is not added again, which lets several calls share one list.
void AddNamedSchemeEightHighlightModel(const std::vector<engine::Transform*>& descendants,
                                       std::vector<engine::Transform*>& modelRoots, const std::string& modelName) {
  for (engine::Transform* t : descendants)
    if (t && EqualsIgnoringCase(t->sceneObject().GetName(), modelName) &&
        std::find(modelRoots.begin(), modelRoots.end(), t) == modelRoots.end())
      modelRoots.push_back(t);
}

// Tries the most specific source first: objects the interactable refers to, then its type, then
// its name, then common part names. Roots are appended to what the caller passed in. False means
// that nothing was appended and the caller should pick a root itself.
bool TryGetSchemeEightInteractionHighlightModels(AbstractInteractable* interactable,
                                                 std::vector<engine::Transform*>& modelRoots) {
  if (!interactable) return false;
  auto objectRoot = [&](engine::SceneObject* o) {
    if (!o) return false;
    modelRoots.push_back(&o->transform());
    return true;
  };
  if (auto* chronicle = dynamic_cast<DwarvenChronicleInteractable*>(interactable);
      chronicle && chronicle->dwarvenChronicle)
    return objectRoot(chronicle->dwarvenChronicle.Get());
  if (auto* altar = dynamic_cast<CupOfBloodAltarInteractable*>(interactable); altar && altar->cupOfBlood)
    return objectRoot(altar->cupOfBlood.Get());
  // The orb's parent is used when there is one, so what sits beside the orb under the same parent
  // glows with it.
  if (auto* fire = dynamic_cast<FireShrineInteractable*>(interactable); fire && fire->fireOrbObject) {
    engine::Transform* orb = &fire->fireOrbObject->transform();
    modelRoots.push_back(orb->parent() ? orb->parent() : orb);
    return true;
  }
  // Success is measured against the size on entry, so roots the caller already had in the list do
  // not count as found.
  const std::size_t before = modelRoots.size();
  auto added = [&] { return modelRoots.size() > before; };
  // The descendants are gathered once and then searched for each name; all the names that match
  // are added, not just the first.
  auto addUnder = [&](engine::Transform* root, std::initializer_list<const char*> names) {
    const std::vector<engine::Transform*> descendants = root->GetComponentsInChildren<engine::Transform>(true);
    for (const char* name : names) AddNamedSchemeEightHighlightModel(descendants, modelRoots, name);
  };
  engine::Transform* own = &interactable->transform();
  // For shrines and activators the answer is final: if the parts are missing, false goes back at
  // once and the common part names below are not tried.
  if (dynamic_cast<ShrineInteractable*>(interactable)) {
    addUnder(own, {"Statues_Moak_Body_Mesh", "Statues_Moak_Bowl_Mesh"});
    return added();
  }
  if (dynamic_cast<ActivatorInteractable*>(interactable)) {
    addUnder(own, {"Body", "Lever"});
    return added();
  }
  if (dynamic_cast<DoorInteractable*>(interactable)) {
    // Walks from the interactable up through its parents, and the first one with a known door name
    // decides. The parts are then searched under that parent, so a door leaf beside the
    // interactable is found too.
    for (engine::Transform* t = own; t; t = t->parent()) {
      const std::string& name = t->sceneObject().GetName();
      // These doors have no part that reads well tinted.
      if (HasSchemeEightInteractableNamePrefix(name, "DoorInteractable4")) return true;
      // The numbered kinds must be tested before the plain "DoorInteractable", which is a prefix
      // of them all. For "DoorInteractable3_Left" this line picks "Arch_Gate"; the later test
      // would have looked for "Door_A".
      if (HasSchemeEightInteractableNamePrefix(name, "DoorInteractable3")) {
        addUnder(t, {"Arch_Gate"});
        return added();
      }
      if (HasSchemeEightInteractableNamePrefix(name, "DoorInteractable2") ||
          HasSchemeEightInteractableNamePrefix(name, "DoorInteractable") ||
          HasSchemeEightInteractableNamePrefix(name, "DoorCryptInteractable")) {
        addUnder(t, {"Door_A"});
        return added();
      }
    }
    // No parent has a known door name, so the caller falls back to its own choice of root.
    return false;
  }
  const std::string& name = interactable->sceneObject().GetName();
  struct NamedParts {
    const char* prefix;
    std::initializer_list<const char*> parts;
  };
  static const NamedParts byName[] = {
      {"StoneCoffinInteractable",
       {"fi_vil_combs_props_sarcophagus_lid_big_01", "fi_vil_combs_props_sarcophagus_big_02a (1)"}},
      {"Temple_Prop_Doorway_02_Interactable", {"Door_T1_01"}},
      {"Temple_Prop_Doorway_05_Interactable", {"Door_02"}},
      {"Temple_Prop_Doorway_06_Interactable", {"Cell_01_02"}},
  };
  // The first matching prefix settles the result, even when none of its parts exist under the
  // object; then false is returned and the steps below are not tried.
  for (const NamedParts& entry : byName)
    if (HasSchemeEightInteractableNamePrefix(name, entry.prefix)) {
      addUnder(own, entry.parts);
      return added();
    }
  // From here on a missing part does not end the search, so a portal without its arch can still
  // match one of the later names.
  if (dynamic_cast<BloodPortalInteractable*>(interactable)) {
    addUnder(own, {"StoneArchDEP_ST"});
    if (added()) return true;
  }
  if (dynamic_cast<LadderInteractable*>(interactable)) {
    addUnder(own, {"Ladder"});
    if (added()) return true;
  }
  addUnder(own, {"Arch_Gate"});
  if (added()) return true;
  // Chests are matched by their two exact part names. Other objects are searched for parts that
  // merely contain "sarcophagus" or "coffin", in any case.
  if (dynamic_cast<ChestInteractable*>(interactable)) {
    addUnder(own, {"chest lowerpart", "chest upperpart"});
    if (added()) return true;
  } else {
    for (engine::Transform* t : own->GetComponentsInChildren<engine::Transform>(true)) {
      const std::string& part = t->sceneObject().GetName();
      // The interactable itself is left out, so its own name, which may well contain one of these
      // words, does not make the whole object a named part.
      if (t != own && (ContainsIgnoringCase(part, "sarcophagus") || ContainsIgnoringCase(part, "coffin")) &&
          std::find(modelRoots.begin(), modelRoots.end(), t) == modelRoots.end())
        modelRoots.push_back(t);
    }
    if (added()) return true;
  }
  addUnder(own, {"Lever"});
  return added();
}

}  // namespace game::s8highlights

namespace game {

// ---- CustomUtils's forwards ----

void CustomUtils::RefreshSchemeEightDestructibleTargetHighlight(PlayerCharacter* hero) {
  // The namespace must be written out in these forwards: inside the member the bare name would
  // find the member itself and call it without end.
  s8highlights::RefreshSchemeEightDestructibleTargetHighlight(hero);
}
void CustomUtils::ApplySchemeEightDestructibleHighlight(PlayerCharacter* hero, engine::Component* target) {
  s8highlights::ApplySchemeEightDestructibleHighlight(hero, target);
}
void CustomUtils::RestoreSchemeEightDestructibleHighlight(PlayerCharacter* hero) {
  s8highlights::RestoreSchemeEightDestructibleHighlight(hero);
}
bool CustomUtils::TryGetSchemeEightInteractionHighlightModels(AbstractInteractable* interactable,
                                                              std::vector<engine::Transform*>& modelRoots) {
  return s8highlights::TryGetSchemeEightInteractionHighlightModels(interactable, modelRoots);
}
bool CustomUtils::HasSchemeEightInteractableNamePrefix(const std::string& name, const std::string& prefix) {
  return s8highlights::HasSchemeEightInteractableNamePrefix(name, prefix);
}

}  // namespace game
