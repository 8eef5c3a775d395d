/*
 * Loads the animator content on first request, keeps one copy for each runtime and supplies the
 * table that turns behaviour type names into objects. ForRuntime passes that table and the default
 * path to the loader. Most makers in the table come from one template, which also tells the new
 * behaviour which animation state it belongs to.
 */
#include "characters/CharacterAnimations.h"

#include <memory>
#include <optional>

#include "characters/CustomStateMachine.h"
#include "engine/Engine.h"
#include "foundation/ContentReader.h"

namespace game {
namespace {

template <class T>
engine::StateBehaviourMaker MakeCustom() {
  // A "name" setting wins over the state's own name: state "SwingA" with name "Swing" yields
  // "Swing", and without the setting it yields "SwingA".
  return [](const std::string& stateName, const engine::StateBehaviourSettings& settings) {
    auto behaviour = std::make_unique<T>();
    auto name = settings.find("name");
    behaviour->animationStateName = name == settings.end() ? stateName : name->second;
    return std::unique_ptr<engine::StateMachineBehaviour>(std::move(behaviour));
  };
}

struct Holder {
  std::optional<engine::AnimatorContent> content;
};

}  // namespace

const engine::StateBehaviourTypes& CharacterAnimations::BehaviourTypes() {
  static const engine::StateBehaviourTypes types = {
      {"CustomStateBehavior", MakeCustom<CustomStateBehavior>()},
      {"CustomStateIdleOnExitBehavior", MakeCustom<CustomStateIdleOnExitBehavior>()},
      {"CustomStateBlockEndBehavior", MakeCustom<CustomStateBlockEndBehavior>()},
      {"CustomStateBlockBreakEndBehavior", MakeCustom<CustomStateBlockBreakEndBehavior>()},
      {"CustomStateWhirlwindEndBehavior", MakeCustom<CustomStateWhirlwindEndBehavior>()},
      {"WeaponTrailEndOnExitBehavior", MakeCustom<WeaponTrailEndOnExitBehavior>()},
      {"WeaponTrailStartOnEnterBehavior", MakeCustom<WeaponTrailStartOnEnterBehavior>()},
      {"DeactivateInteractableOnExitBehavior",
       [](const std::string&, const engine::StateBehaviourSettings&) {
         return std::unique_ptr<engine::StateMachineBehaviour>(std::make_unique<DeactivateInteractableOnExitBehavior>());
       }},
  };
  return types;
}

std::string CharacterAnimations::DefaultPath() { return AssetsFolder() + "/" + FILE_NAME; }

const engine::AnimatorContent& CharacterAnimations::ForRuntime() {
  Holder& holder = engine::Runtime::Current().Service<Holder>();
  // The holder is filled only after Load returns, so a load that throws leaves it empty and the
  // next call reads the file again.
  if (!holder.content) holder.content = engine::AnimatorContent::Load(DefaultPath(), BehaviourTypes());
  return *holder.content;
}

}  // namespace game
