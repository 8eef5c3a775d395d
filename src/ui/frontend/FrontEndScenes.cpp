#include "ui/frontend/FrontEndScenes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/services/Files.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/ContentReader.h"
#include "foundation/TomeLocalizedAssets.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/monetization/UIBoosterDialog.h"
#include "online/services/CrossPromoEntryView.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/SendEmailScript.h"
#include "online/services/SupabaseCrossPromo.h"
#include "engine/ui/Text.h"
#include "platform/input/UIInputModule.h"
#include "platform/services/AssetDelivery.h"
#include "session/ApplicationManager.h"
#include "types/CustomScene.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/TextWidgets.h"
#include "ui/framework/UIPlatformScaler.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/VirtualKeyboardLayout.h"
#include "ui/frontend/ConsentDialogs.h"
#include "ui/frontend/ConsentFormView.h"
#include "ui/frontend/FrontEndLayout.h"
#include "ui/frontend/IntroSceneScript.h"
#include "ui/frontend/LocalizationDialog.h"
#include "ui/frontend/LoadSceneScript.h"
#include "ui/frontend/LoadVersionScript.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/MenuNoticeLayouts.h"
#include "ui/frontend/MenuNotices.h"
#include "ui/frontend/PrivacyDialogLayout.h"
#include "ui/frontend/SettingsWindowLayout.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UIChooseControlsWindow.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/frontend/UINewCharacter.h"
#include "ui/frontend/UIStartGame.h"

namespace game {

namespace {

engine::SceneObject& Child(engine::SceneObject& parent, const char* name, bool active = true) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.SetActive(active);
  return o;
}

using layout::Button;

engine::ui::Text& Label(engine::SceneObject& parent, const char* name) {
  return Child(parent, name).AddComponent<engine::ui::Text>();
}

// The scene's focus and submit, from the gamepad or from the virtual source when it is on. The
// navigation manager goes with its scene.
void AddEventSystem(engine::SceneObject* firstSelected) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& events = rt.CreateObject("EventSystem");
  engine::ui::EventSystem& system = events.AddComponent<engine::ui::EventSystem>();
  UINavigationManager::ReadThroughVirtualSource(events.AddComponent<platform::UIInputModule>());
  if (!UINavigationManager::IsInstanceSet()) {
    UINavigationManager& navigation = rt.CreateObject("UINavigationManager").AddComponent<UINavigationManager>();
    navigation.dontDestroyOnLoad = false;
  }
  if (firstSelected) system.SetSelectedGameObject(firstSelected);
}

// The three classes on a stage of their own (the Ranger with its wolf, the Mage with its ice
// hound), each animated with its "selected" flag, filmed by the stage's camera into the image
// the window shows. The Ranger's preview has a button that shows or hides its arrow.
void AddClassPreviews(engine::SceneObject& canvas, engine::SceneObject& window, UINewCharacter& screen) {
  engine::SceneObject& stage = Child(canvas, "ClassPreviewStage");
  screen.characterClassCamera = &Child(stage, "ClassPreviewCamera").AddComponent<engine::Camera>();
  screen.characterClassTextureImage = &Child(window, "ClassPreview").AddComponent<engine::ui::RawImage>();
  screen.characterClassTextureHighEnd = engine::RenderTexture::Create(1024, 576, engine::RenderTextureFormat::ARGB32,
                                                                      "ClassPreviewHighEnd");
  screen.characterClassTextureLowEnd = engine::RenderTexture::Create(512, 288, engine::RenderTextureFormat::ARGB32,
                                                                     "ClassPreviewLowEnd");
  const engine::AnimatorControllerPtr controller = engine::AnimatorController::Create("ClassPreview");
  controller->AddBool(UINewCharacter::SELECTED_ANIM);
  const std::pair<const char*, engine::Ref<engine::Animator> UINewCharacter::*> models[] = {
      {"RangerPreview", &UINewCharacter::rangerAnimator}, {"WolfPreview", &UINewCharacter::wolfAnimator},
      {"WardenPreview", &UINewCharacter::wardenAnimator}, {"MagePreview", &UINewCharacter::mageAnimator},
      {"IceHoundPreview", &UINewCharacter::iceHoundAnimator}};
  for (const auto& [name, field] : models) {
    engine::Animator& animator = Child(stage, name).AddComponent<engine::Animator>();
    animator.SetController(controller);
    screen.*field = &animator;
  }
  UINewRanger& ranger = screen.rangerAnimator->sceneObject().AddComponent<UINewRanger>();
  ranger.arrow = &Child(ranger.sceneObject(), "Arrow", false);
  Button(window, "RangerPreviewButton", ranger, &UINewRanger::ToggleArrow);
}


using layout::Box;
using layout::Centred;
using layout::kReferenceWidth;

// The buttons of a dialog's answer row, side by side under its text; a dialog lies over the
// whole screen.
constexpr float kAnswerTop = 700.0f, kAnswerWidth = 380.0f, kAnswerHeight = 100.0f;
constexpr Box kAnswerLeft{kReferenceWidth / 2 - 20 - kAnswerWidth, kAnswerTop, kAnswerWidth, kAnswerHeight};
constexpr Box kAnswerRight{kReferenceWidth / 2 + 20, kAnswerTop, kAnswerWidth, kAnswerHeight};
constexpr Box kAnswerAlone = Centred(kReferenceWidth, kAnswerTop, kAnswerWidth, kAnswerHeight);
// The corners of the bottom edge: Back at the left, the way on at the right.
constexpr Box kBottomLeft{40, 960, 300, 90};
constexpr Box kBottomRight{1580, 960, 300, 90};

// The cross-promotion popup's rows.
constexpr float kPromoRowWidth = 1200.0f, kPromoRowHeight = 160.0f, kPromoRowGap = 20.0f;

// On a screen wider than the 1920-unit design area (a desktop's ultra-wide one) the main menu's
// corner buttons stand by the screen's sides, pulled back to the design area's edges less a small
// step outwards; Play and Settings stay in the middle. Phones keep the buttons by the sides.
constexpr float kWidescreenPadding = 40.0f;

void PinCornerButtons(engine::SceneObject& canvas) {
  engine::SceneObject& area = Child(canvas, "DesignArea");
  layout::Place(area, {0, 0, kReferenceWidth, layout::kReferenceHeight});
  area.transform().SetSiblingIndex(0);
  auto& adjuster = canvas.AddComponent<WidescreenCanvasAdjuster>();
  adjuster.backgroundRect = &layout::RectOf(area);
  adjuster.innerPadding = kWidescreenPadding;
  const struct {
    const char* names[3];
    std::vector<engine::Ref<engine::ui::RectTransform>> WidescreenCanvasAdjuster::*list;
  } sides[] = {
      {{"LanguageButton", "NextLanguageButton", "AdMediationTestButton"},
       &WidescreenCanvasAdjuster::leftSideWidescreenObjects},
      {{"PrivacyButton", "FeedbackButton", "CloudSaveGoogleButton"}, &WidescreenCanvasAdjuster::rightSideWidescreenObjects},
  };
  for (int side = 0; side < 2; ++side)
    for (const char* name : sides[side].names)
      if (engine::SceneObject* o = layout::FindPath(canvas, name))
        (adjuster.*sides[side].list).emplace_back(&layout::PinToSide(*o, side));
}

// The main menu: Play and Settings in the middle, the language and privacy choices in the lower
// corners, the cloud save and the ad-test buttons in the upper ones; each dialog's answers in a
// row under its text.
void PlaceMainMenu(engine::SceneObject& canvas) {
  layout::ScreenCanvas(canvas);
  // What opens over the menu comes after its buttons, so that it lies over them.
  std::vector<engine::SceneObject*> over;
  for (const auto& child : canvas.childObjects()) {
    const std::string& name = child->GetName();
    if (name.find("Dialog") != std::string::npos || name.find("Window") != std::string::npos ||
        name.find("Form") != std::string::npos)
      over.push_back(child.get());
  }
  for (engine::SceneObject* o : over) o->transform().SetSiblingIndex(static_cast<int>(canvas.childObjects().size()) - 1);
  layout::PlaceAll(canvas, {
      {"PlayButton", Centred(kReferenceWidth, 560, 440, 110)},
      {"SettingsButton", Centred(kReferenceWidth, 700, 440, 90)},
      {"LanguageButton", {40, 960, 300, 80}},
      {"NextLanguageButton", {360, 960, 300, 80}},
      {"PrivacyButton", {1580, 960, 300, 80}},
      {"AdMediationTestButton", {40, 40, 300, 80}},
      {"CloudSaveGoogleButton", {1580, 40, 300, 80}},
      {"EuConsentDialog/NoButtonAndroid", kAnswerLeft},
      {"EuConsentDialog/NoButtonIOS", kAnswerLeft},
      {"EuConsentDialog/YesButton", kAnswerRight},
      {"ConsentForm/DoNotConsentButton", kAnswerLeft},
      {"ConsentForm/ConsentButton", kAnswerRight},
      {"CloudSaveRecoverDialog/CancelButton", kAnswerAlone},
      {"ExitDialog/YesButton", kAnswerAlone},
      {"ObbNotLoadedDialog/AllowButton", kAnswerAlone},
      {"ObbNotLoadedRestartDialog/AllowButton", kAnswerAlone},
      {"LocalizationDialog/CloseButton", {1500, 120, 90, 90}},
      {"FeedbackButton", {1260, 960, 300, 80}},
      {"FeedbackDialog/CloseButton", kAnswerLeft},
      {"LogOpener", Centred(kReferenceWidth, 0, 600, 140)},
      {"CrossPromoPanel", Centred(kReferenceWidth, 800, 760, 140)},
      {"CrossPromoPanel/Banner", {0, 0, 760, 140}},
      {"CrossPromoPanel/Banner/Thumbnail", {10, 10, 120, 120}},
      {"CrossPromoPanel/Banner/Header", {150, 6, 600, 34}},
      {"CrossPromoPanel/Banner/Title", {150, 42, 600, 44}},
      {"CrossPromoPanel/Banner/Description", {150, 88, 400, 46}},
      {"CrossPromoPanel/Banner/MoreButton", {570, 88, 180, 46}},
      {"CrossPromoDialog/Title", Centred(kReferenceWidth, 60, 1200, 80)},
      {"CrossPromoDialog/List", Centred(kReferenceWidth, 160, kPromoRowWidth, 700)},
      {"CrossPromoDialog/List/Content/Row", {0, 0, kPromoRowWidth, kPromoRowHeight}},
      {"CrossPromoDialog/List/Content/Row/Thumbnail", {10, 10, 140, 140}},
      {"CrossPromoDialog/List/Content/Row/Title", {170, 10, 800, 50}},
      {"CrossPromoDialog/List/Content/Row/Description", {170, 66, 800, 84}},
      {"CrossPromoDialog/List/Content/Row/ViewButton", {1000, 40, 180, 80}},
      {"CrossPromoDialog/CloseButton", Centred(kReferenceWidth, 900, kAnswerWidth, kAnswerHeight)},
  });
  layout::RectOf(*layout::FindPath(canvas, "EuConsentDialog/NoButtonAndroid/NoButton"));
  PinCornerButtons(canvas);
}

// The new character: the three classes across the top over the class's preview and text, the
// name with the hardcore and tutorial switches below, the on-screen keyboard under the name,
// Back and Create in the lower corners. The intro and the control choice lie over it.
void PlaceNewCharacter(engine::SceneObject& canvas) {
  layout::ScreenCanvas(canvas);
  constexpr Box ranger{360, 40, 380, 100}, warden{770, 40, 380, 100}, mage{1180, 40, 380, 100};
  layout::PlaceAll(canvas, {
      {"NewCharacterWindow/RangerButton", ranger},
      {"NewCharacterWindow/WardenButton", warden},
      {"NewCharacterWindow/MageButton", mage},
      {"NewCharacterWindow/RangerLight", ranger},
      {"NewCharacterWindow/WardenLight", warden},
      {"NewCharacterWindow/MageLight", mage},
      {"NewCharacterWindow/ClassPreview", Centred(kReferenceWidth, 165, 720, 405)},
      {"NewCharacterWindow/RangerPreviewButton", {1340, 490, 180, 80}},
      {"NewCharacterWindow/Hint", {360, 585, 1200, 50}},
      {"NewCharacterWindow/ClassDescription", {360, 585, 1200, 50}},
      {"NewCharacterWindow/CharacterName", {560, 650, 560, 80}},
      {"NewCharacterWindow/NameTaken", {560, 734, 560, 36}},
      {"NewCharacterWindow/NameRequired", {560, 734, 560, 36}},
      {"NewCharacterWindow/HardcoreToggle", {1140, 650, 300, 80}},
      {"NewCharacterWindow/SkipTutorialToggle", {1460, 650, 300, 80}},
      {"NewCharacterWindow/VirtualKeyboard",
       Centred(kReferenceWidth, 778, kVirtualKeyboardWidth, kVirtualKeyboardHeight)},
      {"NewCharacterWindow/BackButton", kBottomLeft},
      {"NewCharacterWindow/CreateButton", kBottomRight},
      {"NewCharacterWindow/StartLight", kBottomRight},
      {"IntroLoadingWindow/StoryText", {360, 200, 1200, 500}},
      {"IntroLoadingWindow/LoadingCircle", Centred(kReferenceWidth, 760, 120, 120)},
      {"IntroLoadingWindow/BackButton", kBottomLeft},
      {"IntroLoadingWindow/ContinueButton", kBottomRight},
      {"ChooseControls/ChooseControlsWindow/ModernToggle", {360, 200, 560, 500}},
      {"ChooseControls/ChooseControlsWindow/ModernBorder", {360, 200, 560, 500}},
      {"ChooseControls/ChooseControlsWindow/OldSchoolToggle", {1000, 200, 560, 500}},
      {"ChooseControls/ChooseControlsWindow/OldSchoolBorder", {1000, 200, 560, 500}},
      {"ChooseControls/ChooseControlsWindow/ModernButton", {360, 720, 560, 90}},
      {"ChooseControls/ChooseControlsWindow/OldSchoolButton", {1000, 720, 560, 90}},
      {"ChooseControls/ChooseControlsWindow/ConfirmButton", Centred(kReferenceWidth, 900, 400, 100)},
  });
}

// The load window: the version at the top left, the cloud recovery at the top right, the saved
// heroes' list in the middle (its rows placed as they are bound), Back, New and Load along the
// bottom; the delete question's answers under its text.
void PlaceLoadWindow(engine::SceneObject& canvas) {
  layout::ScreenCanvas(canvas);
  layout::PlaceAll(canvas, {
      {"LoadGameWindow/VersionText", {40, 30, 360, 50}},
      {"LoadGameWindow/CloudRecoveryButton", {1520, 30, 360, 70}},
      {"LoadGameWindow/List", {360, 130, 1200, 780}},
      {"LoadGameWindow/LoadingCircle", Centred(kReferenceWidth, 460, 120, 120)},
      {"LoadGameWindow/BackButton", kBottomLeft},
      {"LoadGameWindow/CreateButton", Centred(kReferenceWidth, 960, 300, 90)},
      {"LoadGameWindow/LoadButton", kBottomRight},
      {"LoadGameWindow/DeleteDialog/Question", Centred(kReferenceWidth, 420, 1000, 160)},
      {"LoadGameWindow/DeleteDialog/YesButton", kAnswerLeft},
      {"LoadGameWindow/DeleteDialog/NoButton", kAnswerRight},
  });
}

// The loading screen: the header at the top, a tip's picture with its text under it (or the
// text alone in the middle), the progress and Continue at the bottom.
void PlaceLoadingScreen(engine::SceneObject& canvas) {
  layout::ScreenCanvas(canvas);
  layout::PlaceAll(canvas, {
      {"Header", Centred(kReferenceWidth, 60, 1400, 100)},
      {"TipPicture", Centred(kReferenceWidth, 200, 800, 450)},
      {"TipWithPicture", Centred(kReferenceWidth, 670, 1200, 120)},
      {"TipWithoutPicture", Centred(kReferenceWidth, 400, 1200, 200)},
      {"Progress", Centred(kReferenceWidth, 830, 600, 50)},
      {"LoadingCircle", {1740, 930, 120, 120}},
      {"ContinueButton", Centred(kReferenceWidth, 930, 440, 100)},
      {"BoosterDialog/Note", Centred(kReferenceWidth, 420, 1200, 120)},
      {"BoosterDialog/DeactivateButton", kAnswerLeft},
      {"BoosterDialog/ActivateButton", kAnswerRight},
  });
}

// The start screen: the delivery's progress in the lower middle, the failure's notice over the
// middle of the screen.
void PlaceStartScreen(engine::SceneObject& canvas) {
  layout::ScreenCanvas(canvas);
  layout::PlaceAll(canvas, {
      {"Progress", Centred(kReferenceWidth, 830, 600, 50)},
      {"DeliveryFailedDialog/Message", Centred(kReferenceWidth, 420, 1200, 200)},
  });
}

}  // namespace

// The popup's rows, one below the other from the list's top in their order (the hidden row they
// are made from comes last), and the list's content as tall as the shown ones.
static void PlaceCrossPromoRows(engine::ui::RectTransform& content, const std::vector<engine::Ref<CrossPromoEntryView>>&) {
  float top = 0.0f, shownBottom = 0.0f;
  for (const auto& child : content.sceneObject().childObjects()) {
    layout::Place(*child, {0, top, kPromoRowWidth, kPromoRowHeight});
    top += kPromoRowHeight + kPromoRowGap;
    if (child->activeSelf()) shownBottom = top - kPromoRowGap;
  }
  layout::Place(content.sceneObject(), {0, 0, kPromoRowWidth, shownBottom});
}

// The popup of every game of the catalogue over the menu: its title, the games' rows in a list
// that scrolls up and down (each row the game's picture, title and text with a View button; the
// row opens the game's store page), Close under the list. More on the banner opens it.
static void AddCrossPromoPopup(engine::SceneObject& canvas, SupabaseCrossPromo& panel, engine::SceneObject& banner,
                        MainMenuScript& menu) {
  engine::SceneObject& popup = Child(canvas, "CrossPromoDialog", false);
  panel.popupRoot = &popup;
  panel.popupTitleText = &Child(popup, "Title").AddComponent<engine::ui::Text>();
  engine::SceneObject& list = Child(popup, "List");
  auto& scroll = list.AddComponent<engine::ui::ScrollRect>();
  engine::SceneObject& content = Child(list, "Content");
  scroll.content = &layout::RectOf(content);
  panel.popupScrollRootVertical = &list;
  panel.popupScrollContent = scroll.content;
  panel.popupLayout = SupabaseCrossPromo::PopupLayout::ScrollsVertically_Rows;
  // The row every game's row is made from, itself never shown.
  engine::SceneObject& row = Child(content, "Row", false);
  row.AddComponent<UINavigationButton>();
  CrossPromoEntryView& view = row.AddComponent<CrossPromoEntryView>();
  view.thumbnail = &Child(row, "Thumbnail").AddComponent<engine::ui::RawImage>();
  view.titleText = &Child(row, "Title").AddComponent<engine::ui::Text>();
  view.descriptionText = &Child(row, "Description").AddComponent<engine::ui::Text>();
  engine::SceneObject& viewButton = Child(row, "ViewButton");
  view.button = &viewButton.AddComponent<engine::ui::Button>();
  view.buttonLabel = &Child(viewButton, "Label").AddComponent<engine::ui::Text>();
  panel.entryPrefab = &view;
  panel.layoutEntries = PlaceCrossPromoRows;
  panel.closePopupButton = &Child(popup, "CloseButton").AddComponent<UINavigationButton>();
  panel.openPopupButton = &Child(banner, "MoreButton").AddComponent<UINavigationButton>();
  menu.crossPromoDialog = &popup;
}

// The cross-promotion panel of the main menu: a banner (header, featured game's title, its text
// and thumbnail) in the lower middle of the menu. The panel reads its backend's address and key
// from the build settings and shows only while the remote value switches it on.
static SupabaseCrossPromo& AddCrossPromoPanel(engine::SceneObject& canvas, MainMenuScript& menu) {
  engine::SceneObject& panelObject = Child(canvas, "CrossPromoPanel", false);
  SupabaseCrossPromo& panel = panelObject.AddComponent<SupabaseCrossPromo>();
  panelObject.AddComponent<CrossPromoLocalizationSync>();
  panel.visibilityRemoteConfigVariable = SupabaseCrossPromo::MAIN_MENU_GATE;
  panel.analyticsDialogOrigin = CrossPromoAnalyticsDialogOrigin::MainMenu;
  engine::SceneObject& banner = Child(panelObject, "Banner");
  panel.bannerContainer = &banner;
  panel.headerText = &Child(banner, "Header").AddComponent<engine::ui::Text>();
  panel.gameTitleText = &Child(banner, "Title").AddComponent<engine::ui::Text>();
  panel.shortDescriptionText = &Child(banner, "Description").AddComponent<engine::ui::Text>();
  panel.thumbnailImage = &Child(banner, "Thumbnail").AddComponent<engine::ui::RawImage>();
  AddCrossPromoPopup(canvas, panel, banner, menu);
  menu.crossPromoPanel = &panelObject;
  return panel;
}

// The feedback dialog over the menu, closed at the left of its answer row; the menu's Feedback
// button opens it and counts the opening in analytics. A store's pre-launch test device sends no
// mail: it has no Feedback button.
static SendEmailScript& AddFeedbackDialog(engine::SceneObject& canvas) {
  engine::SceneObject& dialog = Child(canvas, "FeedbackDialog", false);
  SendEmailScript& script = AddFeedbackForm(dialog);
  Button(dialog, "CloseButton", script, &SendEmailScript::Close);
  UINavigationButton& open = Button(canvas, "FeedbackButton", script, &SendEmailScript::Open);
  CustomAnalyticsSender& opened = open.sceneObject().AddComponent<CustomAnalyticsSender>();
  opened.customEventName = FEEDBACK_OPENED_EVENT;
  opened.paramFirstName = "dialog_origin";
  opened.paramFirstValue = "main_menu";
  opened.button = &open;
  open.sceneObject().AddComponent<PreLaunchDeviceDisableObject>();
  return script;
}

MainMenuScript& AddMainMenu() {
  engine::SceneObject& canvas = engine::Runtime::Current().CreateObject("MainMenuCanvas");
  // The component comes up last, once its references are set.
  engine::SceneObject& menuObject = Child(canvas, "MainMenu", false);
  MainMenuScript& menu = menuObject.AddComponent<MainMenuScript>();
  UINavigationButton& play = Button(canvas, "PlayButton", menu, static_cast<void (MainMenuScript::*)()>(&MainMenuScript::Play));
  engine::SceneObject& consent = Child(canvas, "EuConsentDialog", false);
  EuConsentScript& consentScript = consent.AddComponent<EuConsentScript>();
  consentScript.noButtonAndroid = &Child(consent, "NoButtonAndroid");
  consentScript.noButtonIOS = &Child(consent, "NoButtonIOS", false);
  Button(consent, "YesButton", menu, &MainMenuScript::ConsentConfirmed);
  Button(*consentScript.noButtonAndroid, "NoButton", menu, &MainMenuScript::ConsentDenied);
  menu.euConsentScript = &consentScript;
  menu.euConsentDialog = &consent;
  // The consent service's form, which the remote values may choose instead of the dialog above.
  ConsentFormView& form = Child(canvas, "ConsentFormView").AddComponent<ConsentFormView>();
  engine::SceneObject& formWindow = Child(canvas, "ConsentForm", false);
  Button(formWindow, "ConsentButton", form, &ConsentFormView::Consent);
  Button(formWindow, "DoNotConsentButton", form, &ConsentFormView::DoNotConsent);
  form.window = &formWindow;
  engine::SceneObject& cloud = Child(canvas, "CloudSaveRecoverDialog", false);
  Button(cloud, "CancelButton", menu, &MainMenuScript::CancelCloudDialog);
  menu.cloudSaveRecoverDialog = &cloud;
  menu.waitingForCloudCheckDialog = &Child(canvas, "WaitingForCloudCheckDialog", false);
  engine::SceneObject& exit = Child(canvas, "ExitDialog", false);
  Button(exit, "YesButton", menu, &MainMenuScript::ExitGame);
  menu.exitDialog = &exit;
  menu.settingsWindowFlow = &AddSettingsWindows(canvas);
  menu.settingsDialog = &menu.settingsWindowFlow->sceneObject();
  Button(canvas, "SettingsButton", *menu.settingsWindowFlow, &SettingsWindowFlow::OpenSettingsFromMainMenu);
  menu.season2FirstVisitDialog = &Child(canvas, "Season2FirstVisitDialog", false);
  menu.cloudSaveGoogleButton = &Child(canvas, "CloudSaveGoogleButton");
  menu.adMediationTestButton = &Child(canvas, "AdMediationTestButton");
  menu.privacyPolicyDialog = &AddPrivacyPolicyDialog(canvas, menu).sceneObject();
  menu.localizationDialog = &AddLanguageChoice(canvas).sceneObject();
  // The expansion-file dialogs: their button asks for the storage permission.
  for (auto [name, dialog] : {std::pair{"ObbNotLoadedDialog", &menu.obbNotLoadedDialog},
                              std::pair{"ObbNotLoadedRestartDialog", &menu.obbNotLoadedRestartDialog}}) {
    engine::SceneObject& root = Child(canvas, name, false);
    Button(root, "AllowButton", menu, &MainMenuScript::RequestExternalStoragePermission);
    *dialog = &root;
  }
  AddCrossPromoPanel(canvas, menu);
  AddFeedbackDialog(canvas);
  // The title art behind the menu, drawn for the current language.
  engine::SceneObject& titleArt = engine::Runtime::Current().CreateObject("TitleArt");
  titleArt.SetActive(false);
  titleArt.AddComponent<engine::SpriteRenderer>();
  titleArt.AddComponent<TomeLocalizedSpriteRenderer>().phraseName = TITLE_ART_ASSET;
  titleArt.SetActive(true);
  // A long press at the top of the menu opens the log viewer where the remote switch allows it.
  AddLogOpener(Child(canvas, "LogOpener"), canvas);
  PlaceMainMenu(canvas);
  menuObject.SetActive(true);
  AddEventSystem(&play.sceneObject());
  return menu;
}

UINewCharacter& AddNewCharacterScreen() {
  engine::SceneObject& canvas = engine::Runtime::Current().CreateObject("NewCharacterCanvas");
  engine::SceneObject& screenObject = Child(canvas, "NewCharacter", false);
  UINewCharacter& screen = screenObject.AddComponent<UINewCharacter>();
  engine::SceneObject& window = Child(canvas, "NewCharacterWindow");
  screen.newCharacterWindow = &window;
  screen.nameGenerator = &screenObject.AddComponent<RandomNameGenerator>();
  UINavigationInputField& name = Child(window, "CharacterName").AddComponent<UINavigationInputField>();
  name.text = "Hero";
  screen.characterNameObject = &name;
  AddVirtualKeyboard(window, name);
  const engine::Ref<UINewCharacter> typed(&screen);
  name.onValueChanged.Add([typed](const std::string&) {
    if (UINewCharacter* s = typed.Get()) s->OnCharacterNameInput();
  });
  screen.nameTakenLabel = &Child(window, "NameTaken", false);
  screen.nameRequiredLabel = &Child(window, "NameRequired", false);
  screen.rangerButton = &Button(window, "RangerButton", screen, &UINewCharacter::SelectRangerClass);
  screen.wardenButton = &Button(window, "WardenButton", screen, &UINewCharacter::SelectWardenClass);
  screen.mageButton = &Button(window, "MageButton", screen, &UINewCharacter::SelectMageClass);
  screen.rangerButtonText = &Label(screen.rangerButton->sceneObject(), "Text");
  screen.wardenButtonText = &Label(screen.wardenButton->sceneObject(), "Text");
  screen.mageButtonText = &Label(screen.mageButton->sceneObject(), "Text");
  AddClassPreviews(canvas, window, screen);
  screen.rangerLight = &Child(window, "RangerLight", false);
  screen.wardenLight = &Child(window, "WardenLight", false);
  screen.mageLight = &Child(window, "MageLight", false);
  screen.startLight = &Child(window, "StartLight");
  screen.hintDescription = &Child(window, "Hint");
  screen.characterDescription = &Child(window, "ClassDescription", false);
  engine::ui::Toggle& hardcore = Child(window, "HardcoreToggle").AddComponent<engine::ui::Toggle>();
  screen.hardcoreToggle = &hardcore;
  screen.hardcoreDialog = &Child(window, "HardcoreDialog", false);
  engine::ui::Toggle& skip = Child(window, "SkipTutorialToggle", false).AddComponent<engine::ui::Toggle>();
  screen.skipTutorialToggle = &skip;
  const engine::Ref<UINewCharacter> ref(&screen);
  hardcore.onValueChanged.Add([ref](bool on) {
    if (UINewCharacter* s = ref.Get()) s->OnHardcoreToggle(on);
  });
  skip.onValueChanged.Add([ref](bool on) {
    if (UINewCharacter* s = ref.Get()) s->OnSkipTutorialToggle(on);
  });
  screen.createButton = &Button(window, "CreateButton", screen, &UINewCharacter::CreateAction);
  // The back key and Escape press Back too (the control choice turns that off while it shows).
  screen.backEscapeKeybind =
      &Button(window, "BackButton", screen, &UINewCharacter::BackButton).sceneObject().AddComponent<ButtonEscapeKeybind>();

  engine::SceneObject& intro = Child(canvas, "IntroLoadingWindow", false);
  screen.introLoadingWindow = &intro;
  IntroSceneScript& story = intro.AddComponent<IntroSceneScript>();
  story.loadGameScene = CustomScene::UI_LOADING_SCREEN;
  story.newCharacterWindow = &window;
  story.introLoadingWindow = &intro;
  story.loadingCircle = &Child(intro, "LoadingCircle", false);
  story.continueButton = &Button(intro, "ContinueButton", story, &IntroSceneScript::ActivateScene);
  story.continueButton->sceneObject().AddComponent<ButtonClickKeybind>().primaryKey = platform::KeyCode::Space;
  story.continueButton->sceneObject().SetActive(false);
  story.backButton = &Button(intro, "BackButton", story, &IntroSceneScript::BackFromStory).sceneObject();
  story.backButton->AddComponent<ButtonEscapeKeybind>();
  // The story read aloud in the current language each time the intro shows (the clip is set as
  // the object comes up, before the source starts it).
  engine::SceneObject& voice = Child(intro, "StoryVoice", false);
  voice.AddComponent<TomeLocalizedAudioSource>().phraseName = STORY_VOICE_ASSET;
  voice.AddComponent<engine::AudioSource>().playOnAwake = true;
  voice.SetActive(true);
  engine::SceneObject& storyText = Child(intro, "StoryText");
  storyText.AddComponent<engine::ui::Text>();
  IntroTextTyping& typing = storyText.AddComponent<IntroTextTyping>();
  typing.localizationKey = "intro__text__story";
  typing.falbackText = "The old keep has fallen silent. Take up your arms, {0}, and go down.";

  engine::SceneObject& controlsObject = Child(canvas, "ChooseControls");
  UIChooseControlsWindow& controls = controlsObject.AddComponent<UIChooseControlsWindow>();
  engine::SceneObject& controlsRoot = Child(controlsObject, "ChooseControlsWindow", false);
  controls.windowRoot = &controlsRoot;
  controls.newCharacter = &screen;
  controls.modernToggle = &Child(controlsRoot, "ModernToggle").AddComponent<engine::ui::Toggle>();
  controls.oldSchoolToggle = &Child(controlsRoot, "OldSchoolToggle").AddComponent<engine::ui::Toggle>();
  controls.modernBorder = &Child(controlsRoot, "ModernBorder").AddComponent<engine::ui::Image>();
  controls.oldSchoolBorder = &Child(controlsRoot, "OldSchoolBorder").AddComponent<engine::ui::Image>();
  const engine::Ref<UIChooseControlsWindow> controlsRef(&controls);
  for (engine::ui::Toggle* toggle : {controls.modernToggle.Get(), controls.oldSchoolToggle.Get()})
    toggle->onValueChanged.Add([controlsRef](bool) {
      if (UIChooseControlsWindow* c = controlsRef.Get()) c->OnSelectionChanged();
    });
  Button(controlsRoot, "ModernButton", controls, &UIChooseControlsWindow::SelectModern);
  Button(controlsRoot, "OldSchoolButton", controls, &UIChooseControlsWindow::SelectOldSchool);
  Button(controlsRoot, "ConfirmButton", controls, &UIChooseControlsWindow::Confirm);
  screen.chooseControlsWindow = &controls;
  PlaceNewCharacter(canvas);
  screenObject.SetActive(true);
  AddEventSystem(&screen.wardenButton->sceneObject());
  return screen;
}

UILoadGameWindow& AddLoadGameWindow() {
  engine::SceneObject& canvas = engine::Runtime::Current().CreateObject("LoadCharacterCanvas");
  engine::SceneObject& windowObject = Child(canvas, "LoadGameWindow", false);
  UILoadGameWindow& window = windowObject.AddComponent<UILoadGameWindow>();
  window.nextScene = CustomScene::UI_LOADING_SCREEN;
  window.newGameScene = CustomScene::UI_NEW_CHARACTER;
  window.listRoot = &Child(windowObject, "List");
  window.backButton = &Button(windowObject, "BackButton", window, &UILoadGameWindow::NewCharacter);
  window.loadButton = &Button(windowObject, "LoadButton", window, &UILoadGameWindow::Load);
  window.createButton = &Button(windowObject, "CreateButton", window, &UILoadGameWindow::NewCharacter);
  engine::SceneObject& remove = Child(windowObject, "DeleteDialog", false);
  UINavigationButton& yes = Button(remove, "YesButton", window, &UILoadGameWindow::ConfirmDelete);
  UINavigationButton& keep = Button(remove, "NoButton", window, &UILoadGameWindow::CancelDelete);
  keep.sceneObject().AddComponent<ButtonEscapeKeybind>();
  yes.AddRightSelectable(&keep, false);
  keep.AddLeftSelectable(&yes, false);
  // The question takes the gamepad's focus to No, and holds it until answered; left and right
  // move between its answers.
  remove.AddComponent<UINavigationDialogParent>().initialSelection = &keep;
  window.deleteDialog = &remove;
  // The Delete key asks about the selected hero (its row's delete button; no other key path).
  ButtonClickOnInput& deleteKey = windowObject.AddComponent<ButtonClickOnInput>();
  deleteKey.keyCode = platform::KeyCode::Delete;
  window.deleteKey = &deleteKey;
  engine::SceneObject& question = Child(remove, "Question");
  question.AddComponent<engine::ui::Text>();
  TomeLocalizedTextArgs& args = question.AddComponent<TomeLocalizedTextArgs>();
  args.FallbackText = "Delete {0}?";
  window.deleteText = &args;
  engine::SceneObject& circle = Child(windowObject, "LoadingCircle", false);
  window.loadingCyrcle = &circle;
  Child(windowObject, "CloudBusy").AddComponent<UILoadingCircle>().loadingCircle = &circle;
  UILoadSaveFailedDialog& failed = Child(windowObject, "LoadSaveFailed").AddComponent<UILoadSaveFailedDialog>();
  failed.loadingFailedDialog = &Child(windowObject, "LoadingFailedDialog", false);
  failed.loadingFailedHardcoreCharacterDialog = &Child(windowObject, "LoadingFailedHardcoreDialog", false);
  AddLoadVersionLabel(windowObject);
  AddCloudRecoveryButton(windowObject);
  PlaceLoadWindow(canvas);
  // The window keeps clear of a notch: it lies over the screen's safe area (stretched over the
  // canvas, the safe area's edges become its anchors), its corner buttons hold to its sides and
  // step back out a little on the side a notch cuts into (once placed: they take their place as
  // the one to step from).
  engine::ui::RectTransform& panel = layout::RectOf(windowObject);
  panel.anchorMin = {0, 0};
  panel.anchorMax = {1, 1};
  panel.offsetMin = panel.offsetMax = {0, 0};
  layout::PinToSide(window.backButton->sceneObject(), 0);
  layout::PinToSide(window.loadButton->sceneObject(), 1);
  window.backButton->sceneObject().AddComponent<SafeAreaComponent>().applySafeAreaLocation = SafeAreaLocation::LEFT;
  window.loadButton->sceneObject().AddComponent<SafeAreaComponent>().applySafeAreaLocation = SafeAreaLocation::RIGHT;
  windowObject.AddComponent<SafeArea>();
  windowObject.SetActive(true);
  AddEventSystem(&window.loadButton->sceneObject());
  return window;
}

LoadSceneScript& AddLoadingScreen() {
  engine::SceneObject& canvas = engine::Runtime::Current().CreateObject("LoadingScreenCanvas");
  engine::SceneObject& screenObject = Child(canvas, "LoadingScreen", false);
  LoadSceneScript& screen = screenObject.AddComponent<LoadSceneScript>();
  screen.loadGameScene = CustomScene::GAME_MAIN;
  screen.progressText = &Label(canvas, "Progress");
  screen.randomTipPicture = &Label(canvas, "TipWithPicture");
  screen.randomTipNoPic = &Label(canvas, "TipWithoutPicture");
  screen.header1 = &Label(canvas, "Header");
  screen.header1->sceneObject().AddComponent<CheapTextShadow>();
  screen.reviewTranslationKey = "loading_screen__text__review";
  for (int i = 1; i <= LOADING_SCREEN_TIP_COUNT; ++i)
    screen.randomTipTranslationKeys.push_back(std::string(LoadSceneScript::TIP_PREFIX) + std::to_string(i));
  engine::SceneObject& pictureParent = Child(canvas, "TipPicture", false);
  screen.tipPictureParent = &pictureParent;
  screen.tipPicture = &pictureParent.AddComponent<engine::ui::Image>();
  screen.loadingCircle = &Child(canvas, "LoadingCircle", false);
  UINavigationButton& next = Button(canvas, "ContinueButton", screen, &LoadSceneScript::ActivateScene);
  next.sceneObject().AddComponent<ButtonClickKeybind>().primaryKey = platform::KeyCode::Space;
  // Without a gamepad's focus cursor the confirm action (Return) presses Continue too.
  next.sceneObject().AddComponent<ButtonConfirmKeybind>();
  next.sceneObject().SetActive(false);
  screen.continueButton = &next;
  // The booster switch between floors: offered once, it may show its interstitial at once.
  engine::SceneObject& booster = Child(canvas, "BoosterDialog", false);
  UIBoosterDialog& boosterDialog = booster.AddComponent<UIBoosterDialog>();
  boosterDialog.canShowAdDirectly = true;
  boosterDialog.note = &Label(booster, "Note");
  boosterDialog.buttonActivate = &Button(booster, "ActivateButton", boosterDialog, &UIBoosterDialog::Confirm);
  boosterDialog.buttonDeactivate = &Button(booster, "DeactivateButton", boosterDialog, &UIBoosterDialog::Cancel);
  screen.boosterDialog = &booster;
  PlaceLoadingScreen(canvas);
  screenObject.SetActive(true);
  AddEventSystem(nullptr);
  return screen;
}

UIStartGame& AddStartScreen() {
  // The stand-in delivery serves the packs of the game's assets unless a run's settings name
  // another folder.
  platform::AssetDeliveryStandIn& delivery = platform::AssetDelivery::StandIn();
  if (delivery.packFolder.empty()) delivery.packFolder = engine::Paths::Combine(AssetsFolder(), ASSET_PACK_FOLDER);
  engine::SceneObject& canvas = engine::Runtime::Current().CreateObject("StartCanvas");
  engine::SceneObject& loaderObject = Child(canvas, "StartGame", false);
  UIStartGame& loader = loaderObject.AddComponent<UIStartGame>();
  loader.assetBundleToLoad = FRONT_END_ASSET_PACK;
  loader.progressText = &Label(canvas, "Progress");
  loader.progressText->alignment = engine::ui::TextAnchor::MiddleCenter;
  engine::SceneObject& failed = Child(canvas, "DeliveryFailedDialog", false);
  loader.failedNotice = &failed;
  loader.failedText = &Label(failed, "Message");
  loader.failedText->alignment = engine::ui::TextAnchor::MiddleCenter;
  PlaceStartScreen(canvas);
  loaderObject.SetActive(true);
  return loader;
}

}  // namespace game
