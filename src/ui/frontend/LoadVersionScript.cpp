/*
 * Fills argument 0 of a localized version text and builds the label that shows it. The text, the
 * script and the button sit on one object; each press flips a single flag and rewrites the same
 * argument, so the phrase around the value is left alone.
 */
#include "ui/frontend/LoadVersionScript.h"

#include <string>

#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "ui/framework/TextWidgets.h"
#include "platform/services/ApplicationInfo.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

void LoadVersionScript::RefreshVersionNumber() {
  TomeLocalizedTextArgs* text = versionLocalizedTextArgs.Get();
  if (!text) return;
  const std::string shown = showBuildNumber ? std::to_string(CustomPlatformUtils::GetGameBuildNumberVersion())
                                            : platform::ApplicationInfo::Get().Version();
  text->SetArg(engine::FormatArg(shown), 0);
}

void LoadVersionScript::ToggleShowVersionOrBuildNumber() {
  showBuildNumber = !showBuildNumber;
  RefreshVersionNumber();
}

LoadVersionScript& AddLoadVersionLabel(engine::SceneObject& parent) {
  engine::SceneObject& label = engine::Runtime::Current().CreateObject("VersionText");
  label.transform().SetParent(&parent.transform(), false);
  // Inactive while it is put together: the script's Start refreshes the argument, so
  // `versionLocalizedTextArgs` has to be set before the label is activated. With the reference
  // still empty the refresh returns early and leaves {0} unfilled.
  label.SetActive(false);
  label.AddComponent<engine::ui::Text>();
  label.AddComponent<CheapTextShadow>();  // once the version text has settled
  TomeLocalizedTextArgs& args = label.AddComponent<TomeLocalizedTextArgs>();
  args.phraseName = LoadVersionScript::VERSION_PHRASE;
  args.FallbackText = "Version {0}";
  LoadVersionScript& script = label.AddComponent<LoadVersionScript>();
  script.versionLocalizedTextArgs = &args;
  const engine::Ref<LoadVersionScript> ref(&script);
  label.AddComponent<UINavigationButton>().onClick.Add([ref] {
    if (LoadVersionScript* s = ref.Get()) s->ToggleShowVersionOrBuildNumber();
  });
  label.SetActive(true);
  return script;
}

}  // namespace game
