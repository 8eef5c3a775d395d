#pragma once
// What every scheme-eight collaborator of the hero's controller shares: the controller it works
// for, bound on every access (the state that holds the collaborator is created before its owner
// knows it, and a copied controller gets fresh state).

namespace game {

class PlayerController;

template <typename Collaborator>
class SchemeEightHeroBound {
 public:
  Collaborator& For(PlayerController& hero) {
    hero_ = &hero;
    return static_cast<Collaborator&>(*this);
  }

 protected:
  PlayerController* hero_ = nullptr;
};

}  // namespace game
