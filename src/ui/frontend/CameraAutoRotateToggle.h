#pragma once
// The two automatic camera turning toggles of scheme eight (in combat, when idle) and the cached
// values the turning code reads every frame. Stored as the control-settings records "autoRotate"
// and "autoRotateIdle"; without them the remote defaults hold, so a new remote default reaches
// only players who never chose.
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Selectable.h"
#include "types/CustomConstants.h"

namespace game {

class CameraAutoRotateToggle : public engine::Component {
 public:
  enum class Kind : int { InCombat = 0, WhenIdle = 1 };

  engine::Ref<engine::ui::Toggle> toggle;  // its own component when unset
  Kind kind = Kind::InCombat;

  static bool IsInCombatAutoRotateEnabled() { return IsEnabled(Kind::InCombat); }
  static bool IsWhenIdleAutoRotateEnabled() { return IsEnabled(Kind::WhenIdle); }
  // Always on while the setting itself is switched off.
  static bool IsEnabled(Kind kind);
  static void EnsureLoaded(Kind kind);
  static bool Read(Kind kind);
  static void RefreshFromSettings(Kind kind);
  // Each kind the player made no choice on takes the stored or remote default again.
  static void RefreshDefaultsFromRemoteConfig();
  static void ListenForRestores();
  static void ResetStatics();

  // The toggle's change listener.
  void SetAutoRotate(bool enabled);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Setting {
    explicit Setting(engine::Runtime&) {}
    bool enabledByKind[2] = {true, true};
    bool loadedByKind[2] = {false, false};
    engine::Ref<CameraAutoRotateToggle> openByKind[2];
    bool listeningForRestores = false;
  };
  static Setting& State() { return engine::Runtime::Current().Service<Setting>(); }
  engine::EventToken listenerToken_ = 0;
  bool listening_ = false;
};

}  // namespace game
