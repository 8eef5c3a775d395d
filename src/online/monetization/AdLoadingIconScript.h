#pragma once
// Three status icons of the rewarded ad: online, requested and loaded, coloured every frame.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class MultiAdManager;

class AdLoadingIconScript : public engine::Component {
 public:
  engine::Ref<MultiAdManager> adManager;  // taken when it starts, or once the facade is there
  engine::Ref<engine::ui::Image> onlineIcon, requestedIcon, loadedIcon;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
