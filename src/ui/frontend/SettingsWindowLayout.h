#pragma once
// The settings windows as a scene holds them: the general page (its switches, the texture
// slider and, on desktop, the window-mode and resolution pickers), the controls page (the control
// schemes, the camera's sensitivity and its two automatic turns) and the action-mapping page with
// the input package's remapping screen, under one holder with the flow that shows them one at a
// time. Every page's Back button also answers the cancel action and the Escape key.
#include "engine/Engine.h"

namespace game {

class SettingsWindowFlow;

// The windows under `parent`: the holder "SettingsWindows" (hidden) with the pages
// "GeneralSettings", "ControlsSettings" and "ActionMappingSettings", and the flow on the holder.
// `gameMenuPage` is the pause menu's page Back returns to (the holder then stays shown, its pages
// hidden until opened); none in the main menu, where the holder hides again once the flow closes.
SettingsWindowFlow& AddSettingsWindows(engine::SceneObject& parent, engine::SceneObject* gameMenuPage = nullptr);

}  // namespace game
