/*
 * Builds the scene parts that the interface owner needs and stores them in its fields: the HUD
 * canvas with its scaler, the sleeping hit effects, the template of the key markers and the icon
 * sprites. The effect families are appended to, the canvas and marker fields are overwritten, and
 * icons are filled in only where empty. It should run once for an owner, and before the owner's
 * start-up work, which builds its pickers from the families and hangs the hit indicator under the
 * scaler.
 */
#include "ui/screens/GuiManagerLayout.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/GizmoObject.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/screens/GuiManager.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

namespace {

// Each family holds a few variants, so that hits in a row look different.
constexpr int kEffectsPerFamily = 3;
// A hit effect's burst: one shot, gone with its last particles.
constexpr float kHitEffectSeconds = 0.5f;

// The sprite carries only a name, with no texture and an empty rectangle. That is enough for
// look-ups to return something that can be told apart by name.
engine::SpritePtr Icon(const std::string& name) { return std::make_shared<engine::Sprite>(name, nullptr, engine::Rect{}); }

// The family's templates, asleep under `holder`: the hit copies one where it lands.
void AddFamily(engine::SceneObject& holder, const std::string& name, GuiManager::EffectList& family) {
  // Counting from 1 gives names such as SlashHitEffect1 to SlashHitEffect3. Entries are appended,
  // so a second run on the same family would leave six.
  for (int i = 1; i <= kEffectsPerFamily; ++i) {
    engine::SceneObject& effect = layout::Child(holder, name + "HitEffect" + std::to_string(i));
    engine::ParticleSystem& burst = effect.AddComponent<engine::ParticleSystem>();
    burst.main.loop = false;
    burst.main.duration = kHitEffectSeconds;
    burst.main.startLifetime = kHitEffectSeconds;
    // Put to sleep only after the burst is set up; the template itself is not meant to play, and a
    // copy has to be woken by whoever makes it.
    effect.SetActive(false);
    family.emplace_back(&effect);
  }
}

}  // namespace

engine::SceneObject& AddInterfaceOwnerParts(GuiManager& gui) {
  engine::SceneObject& canvas = layout::Child(gui.sceneObject(), "HudCanvas");
  canvas.AddComponent<engine::ui::Canvas>();
  AddStretchedRect(canvas);
  gui.hudCanvasScaler = &canvas.AddComponent<engine::ui::CanvasScaler>();
  gui.guiCanvas = &canvas;

  engine::SceneObject& effects = layout::Child(gui.sceneObject(), "HitEffects");
  // Each name is paired with the address of the owner's list, so AddFamily fills the owner's field
  // and not a copy.
  const std::pair<const char*, GuiManager::EffectList*> families[] = {
      {"Slash", &gui.slashEffects}, {"Blue", &gui.blueEffects},   {"Red", &gui.redEffects},
      {"Green", &gui.greenEffects}, {"White", &gui.whiteEffects}, {"Yellow", &gui.yellowEffects},
      {"Scratch", &gui.scratchEffects}};
  for (const auto& [name, family] : families) AddFamily(effects, name, *family);

  // The template of the key markers: awake under a sleeping holder, so that its copies, moved under
  // their owners, show.
  engine::SceneObject& templates = layout::Child(gui.sceneObject(), "Templates");
  // Only the holder is switched off. The marker below keeps its own active flag, and that is the
  // flag its copies take with them.
  templates.SetActive(false);
  engine::SceneObject& gizmo = layout::Child(templates, "GizmoObject");
  engine::SceneObject& model = layout::Child(gizmo, "Model");
  auto& renderer = model.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(engine::Material::Create("GizmoMarker"));
  // The marker component sits on the parent while the renderer is on the child model, so the link
  // has to be set by hand.
  gizmo.AddComponent<GizmoObject>().renderer = &renderer;
  gui.gizmoObject = &gizmo;

  const std::pair<const char*, engine::SpritePtr*> icons[] = {
      {"PhysicalDamage", &gui.physicalDamage}, {"BleedingDamage", &gui.bleedingDamage},
      {"FireDamage", &gui.fireDamage},         {"LightningDamage", &gui.lightningDamage},
      {"WaterDamage", &gui.waterDamage},       {"ArcaneDamage", &gui.arcaneDamage},
      {"HealDamage", &gui.healDamage},         {"PoisonDamage", &gui.poisonDamage},
      {"Infinity", &gui.infinityIcon},         {"ConfusionDebuff", &gui.confusionDebuff},
      {"StunDebuff", &gui.stunDebuff},         {"RootDebuff", &gui.rootDebuff},
      {"FrozenDebuff", &gui.frozenDebuff},     {"ArmorBuff", &gui.armorBuff},
      {"EnergyRegenerationBuff", &gui.energyRegenerationBuff}, {"DamageBuff", &gui.damageBuff},
      {"CriticalChanceBuff", &gui.criticalChanceBuff},         {"AttackSpeedBuff", &gui.attackSpeedBuff},
      {"HealthBuff", &gui.healthBuff},         {"EnergyBuff", &gui.energyBuff}};
  for (const auto& [name, sprite] : icons)
    if (!*sprite) *sprite = Icon(name);
  // The canvas is handed back so that the caller can hang further HUD parts under it.
  return canvas;
}

}  // namespace game
