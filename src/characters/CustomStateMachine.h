#pragma once
// Which animator state each character is in: behaviours sit on the states of its animator
// controller and report entries to the character's state machine, which tells the previous
// state it was left and the new one it was entered. The subclasses make the character idle
// when an action animation ends, start and end blocking and switch the weapon trail.
#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
struct AnimatorStateInfo;
}  // namespace engine

namespace game {

class CustomCharacter;
class PlayerCharacter;

class CustomStateBehavior : public engine::StateMachineBehaviour {
 public:
  static constexpr const char* IDLE_STATE = "Idle";
  // The hero standing in the idle animation with inconsistent flags longer than this is repaired.
  static constexpr float IDLE_WATCHDOG_SECONDS = 3.0f;

  std::string animationStateName;
  engine::Ref<CustomCharacter> character;
  // The next custom exit of this state does not make the character idle.
  bool skipIdleSetOnExit = false;
  float elapsedTimeInIdle = 0.0f;

  CustomStateBehavior() = default;
  CustomStateBehavior(const CustomStateBehavior&) = default;
  CustomStateBehavior& operator=(const CustomStateBehavior&) = default;
  // An animator that rebinds destroys its behaviours: the character forgets them.
  ~CustomStateBehavior() override;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
  // Feeds the hero diagnostics and runs the idle watchdog.
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;

  virtual void OnCustomStateEnter();
  virtual void OnCustomStateExit(CustomStateBehavior* nextState);
  bool IsIdleState() const { return animationStateName == IDLE_STATE; }

 protected:
  PlayerCharacter* Hero() const;

 private:
  void RunIdleWatchdog(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex,
                       PlayerCharacter& hero);
  // Whether this idle state is the one really playing on its layer.
  bool IsReallyPlaying(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex,
                       PlayerCharacter& hero) const;
};

// The end of the action animation makes the character idle again, unless it was told to skip.
class CustomStateIdleOnExitBehavior : public CustomStateBehavior {
 public:
  void OnCustomStateExit(CustomStateBehavior* nextState) override;
};

// Blocking lasts while the block state or its break plays.
class CustomStateBlockEndBehavior : public CustomStateIdleOnExitBehavior {
 public:
  void OnCustomStateEnter() override;
  void OnCustomStateExit(CustomStateBehavior* nextState) override;
};

class CustomStateBlockBreakEndBehavior : public CustomStateIdleOnExitBehavior {
 public:
  void OnCustomStateExit(CustomStateBehavior* nextState) override;
};

class WeaponTrailEndOnExitBehavior : public CustomStateIdleOnExitBehavior {
 public:
  void OnCustomStateExit(CustomStateBehavior* nextState) override;
};

// The whirlwind's end is the weapon trail's end.
class CustomStateWhirlwindEndBehavior : public WeaponTrailEndOnExitBehavior {};

class WeaponTrailStartOnEnterBehavior : public CustomStateBehavior {
 public:
  void OnCustomStateEnter() override;
};

// Sits on states of interactable objects; leaving the state does nothing.
class DeactivateInteractableOnExitBehavior : public engine::StateMachineBehaviour {};

// One per character, owned by it.
class CustomStateMachine {
 public:
  explicit CustomStateMachine(CustomCharacter* owner) : character(owner) {}

  CustomCharacter* character;
  // Marks the next entered state as one whose end does not set idle.
  bool nextAnimationStateNoIdle = false;
  CustomStateBehavior* currentState = nullptr;
  engine::Event<CustomStateBehavior*> OnAnimationStateEntered;

  void AnimationStateEntered(CustomStateBehavior* newState);
  // The current state's name, empty without one.
  std::string Name() const { return currentState ? currentState->animationStateName : std::string(); }
  bool IsIdleState() const { return Name() == CustomStateBehavior::IDLE_STATE; }
};

// The character's own state machine. Characters are copied when a template is instantiated: the
// copy gets a fresh machine, which learns its owner when its first state is entered.
class CustomStateMachinePtr {
 public:
  explicit CustomStateMachinePtr(CustomCharacter* owner) : machine_(std::make_unique<CustomStateMachine>(owner)) {}
  CustomStateMachinePtr(const CustomStateMachinePtr&) : machine_(std::make_unique<CustomStateMachine>(nullptr)) {}
  CustomStateMachinePtr& operator=(const CustomStateMachinePtr&) {
    machine_ = std::make_unique<CustomStateMachine>(nullptr);
    return *this;
  }
  CustomStateMachine* operator->() const { return machine_.get(); }
  CustomStateMachine& operator*() const { return *machine_; }
  CustomStateMachine* get() const { return machine_.get(); }
  explicit operator bool() const { return machine_ != nullptr; }

 private:
  std::unique_ptr<CustomStateMachine> machine_;
};

}  // namespace game
