#include "ui/frontend/FrontEndScenes.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "platform/input/UIInputModule.h"
#include "types/CustomScene.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/TextWidgets.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/VirtualKeyboardLayout.h"
#include "ui/frontend/ConsentDialogs.h"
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

}  // namespace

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
  Button(remove, "YesButton", window, &UILoadGameWindow::ConfirmDelete);
  UINavigationButton& keep = Button(remove, "NoButton", window, &UILoadGameWindow::CancelDelete);
  keep.sceneObject().AddComponent<ButtonEscapeKeybind>();
  // The question takes the gamepad's focus to No, and holds it until answered.
  remove.AddComponent<UINavigationDialogParent>().initialSelection = &keep;
  window.deleteDialog = &remove;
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
  next.sceneObject().SetActive(false);
  screen.continueButton = &next;
  screen.boosterDialog = &Child(canvas, "BoosterDialog", false);
  screenObject.SetActive(true);
  AddEventSystem(nullptr);
  return screen;
}

}  // namespace game
