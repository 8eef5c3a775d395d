#pragma once
// The main menu's privacy-policy dialog as the scene holds it, with the button that opens it.
#include "engine/Engine.h"

namespace game {

class LegalRequirementsScript;
class MainMenuScript;

// Under `parent`: "PrivacyPolicyDialog" (hidden) with its panel "Panel/Content/Dialog" holding the
// ads opt-out row (its button opens the consent options of `menu`), the Yes and No answers and
// "CloseButton"; beside it "PrivacyButton", which opens it. The dialog builds its analytics row
// below the ads row the first time it shows. Answers the dialog's script.
LegalRequirementsScript& AddPrivacyPolicyDialog(engine::SceneObject& parent, MainMenuScript& menu);

}  // namespace game
