// Animator controllers come from the game's content files (characters.txt under the data folder,
// which a player can edit): the reader must take any text and either refuse it with an error naming
// file and line, or give controllers that an animator binds and plays for a few frames.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/services/tests/FuzzSupport.h"

namespace {

const engine::StateBehaviourTypes& Types() {
  static const engine::StateBehaviourTypes types = {
      {"Named", [](const std::string&, const engine::StateBehaviourSettings&) {
         return std::make_unique<engine::StateMachineBehaviour>();
       }}};
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Runtime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Runtime& rt = fuzz_support::Runtime();
  try {
    const engine::AnimatorContent content = engine::AnimatorContent::Parse(text, "characters.txt", Types());
    for (const engine::AnimatorControllerPtr& controller : content.controllers()) {
      engine::SceneObject& object = rt.CreateObject("Model");
      engine::Animator& animator = object.AddComponent<engine::Animator>();
      animator.SetController(controller);
      for (const auto& parameter : controller->parameters()) {
        if (parameter.type == engine::AnimatorControllerParameterType::Trigger) animator.SetTrigger(parameter.name);
      }
      rt.StepFrames(3, 0.25f);
      rt.DestroyImmediate(&object);
    }
  } catch (const engine::AnimatorContentError& e) {
    if (std::string(e.what()).rfind("characters.txt:", 0) != 0) std::abort();  // errors name the file
  }
  return 0;
}
