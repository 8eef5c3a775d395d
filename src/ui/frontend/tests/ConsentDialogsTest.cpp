// The privacy dialog adds its analytics switch to its own layout once, and the switch flips the
// stored analytics choice; without the ads opt-out row it gets none.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/ConsentDialogs.h"
#include "ui/frontend/tests/ScratchRuntime.h"

namespace game {
namespace {

// The runtime comes first because the root object and the dialog are made in it, and the log
// capture is in place before the dialog exists, so its warnings are caught. The panel stays null
// until Layout has run.
struct PrivacyDialog {
  frontend_test::ScratchRuntime scratch;
  engine::LogCapture log;
  engine::SceneObject& root = scratch.rt.CreateObject("PrivacyPolicyDialog");
  LegalRequirementsScript& dialog = root.AddComponent<LegalRequirementsScript>();
  engine::ui::RectTransform* panel = nullptr;

  engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
    engine::SceneObject& o = scratch.rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  // The layout of the scene: the ads opt-out row under "Panel/Content/Dialog".
  void Layout(bool withButton) {
    engine::SceneObject& dialogPanel = Child(Child(Child(root, "Panel"), "Content"), "Dialog");
    panel = &dialogPanel.AddComponent<engine::ui::RectTransform>();
    // The height is the base for the sizes checked later: 300 grows to 375 once the analytics row
    // is added.
    panel->SetSize({600, 300});
    engine::SceneObject& text = Child(dialogPanel, "AdmobOptOutText");
    text.AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({-100, 0});
    text.AddComponent<engine::ui::Text>();
    // Stops with the text in place but no button, which leaves the row incomplete.
    if (!withButton) return;
    engine::SceneObject& button = Child(dialogPanel, "AdmobOptOutButton");
    button.AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({150, 0});
    button.AddComponent<engine::ui::Image>();
    button.AddComponent<engine::ui::Button>();
    Child(button, "Text").AddComponent<engine::ui::Text>();
  }
  // Searches anew at each call and gives null while the row has not been built, so check the
  // result before reading its text.
  engine::ui::Text* StatusText() const {
    engine::SceneObject* status = scratch.rt.FindByName("AnalyticsStatusText");
    return status ? status->GetComponent<engine::ui::Text>() : nullptr;
  }
};

TEST(PrivacyDialog, TheAnalyticsRowIsBuiltOnceAndItsSwitchFlipsTheChoice) {
  PrivacyDialog d;
  d.Layout(true);
  d.dialog.ShowDialog();
  d.dialog.HideDialog();
  // Showing the dialog a second time must find the row already there; building it again would
  // leave four localized texts and a taller panel.
  d.dialog.ShowDialog();
  EXPECT_EQ(d.scratch.rt.FindAll<TomeLocalizedText>().size(), 2u);  // one label, one switch text
  EXPECT_FLOAT_EQ(d.panel->size().y, 375.0f);
  // The panel grows by 75 and moves down by half of that, so with a centred pivot its top edge
  // stays at 150: -37.5 + 375 / 2. The new row sits 75 below the ads row, which is at 0.
  EXPECT_FLOAT_EQ(d.panel->anchoredPosition().y, -37.5f);
  auto* row = d.scratch.rt.FindByName("AnalyticsConsentButton");
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y, -75.0f);
  ASSERT_NE(d.StatusText(), nullptr);
  EXPECT_TRUE(AnalyticsPrivacySettings::IsAnalyticsEnabled());
  EXPECT_EQ(d.StatusText()->text, "ON");
  d.dialog.analyticsToggleButton->Click();
  EXPECT_FALSE(AnalyticsPrivacySettings::IsAnalyticsEnabled());
  EXPECT_EQ(d.StatusText()->text, "OFF");
  d.dialog.analyticsToggleButton->Click();
  EXPECT_TRUE(AnalyticsPrivacySettings::IsAnalyticsEnabled());
  EXPECT_EQ(d.StatusText()->text, "ON");
  d.dialog.ConsentDenied();
  // The fallback passed is true, so a false result can only come from a stored choice.
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, true));
  EXPECT_FALSE(d.root.activeSelf());
}

// Without the button there is no row to model the new one on, so the dialog logs a warning and
// leaves its toggle reference empty. Consent must still work.
TEST(PrivacyDialog, AnIncompleteLayoutGetsNoSwitchAndTheRestWorks) {
  PrivacyDialog d;
  d.Layout(false);
  d.dialog.ShowDialog();
  EXPECT_FALSE(d.dialog.analyticsToggleButton);
  EXPECT_TRUE(d.log.Contains(engine::LogLevel::Warning,
                             "Could not create analytics privacy control because the privacy dialog layout was not found."));
  d.dialog.ConsentConfirmed();
  // The fallback is false this time, so true proves that confirming stored the choice.
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::PERSONALIZED_ADS, false));
}

}  // namespace
}  // namespace game
