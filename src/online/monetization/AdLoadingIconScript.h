#pragma once
// Three status icons of the rewarded ad: online, requested and loaded, coloured every frame.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class MultiAdManager;

class AdLoadingIconScript : public engine::Component {
 public:
  MultiAdManager* adManager = nullptr;
  engine::Ref<engine::ui::Image> onlineIcon, requestedIcon, loadedIcon;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
