#pragma once
// The load window's version label: argument 0 of its localized text is the application's
// version, or the game's build number while `showBuildNumber` is on (a press on the label flips
// between the two).
#include "engine/Engine.h"

namespace game {

class TomeLocalizedTextArgs;

class LoadVersionScript : public engine::Component {
 public:
  static constexpr const char* VERSION_PHRASE = "load_game__version";
  engine::Ref<TomeLocalizedTextArgs> versionLocalizedTextArgs;
  bool showBuildNumber = false;

  void RefreshVersionNumber();
  void ToggleShowVersionOrBuildNumber();

 protected:
  void Start() override { RefreshVersionNumber(); }
};

// The label under `parent` ("VersionText": a text, its localized form and a button that toggles
// it); answers its script.
LoadVersionScript& AddLoadVersionLabel(engine::SceneObject& parent);

}  // namespace game
