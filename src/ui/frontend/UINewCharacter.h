#pragma once
// The new-character screen ("UI_NEW_CHARACTER"): the player picks a class, types or keeps a
// generated name, may tick hardcore and - for a class already played past the start - may skip
// the tutorial. Create checks the name, may first ask for the control scheme, fills the game
// data's load fields for a brand-new hero and leaves through the intro window, or, skipping the
// tutorial, through a half-second fade straight to the loading screen.
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/services/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/CharacterClass.h"
#include "types/CustomScene.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

class UIChooseControlsWindow;
class TomeLocalizedTextArgs;

// Names for a new hero from two word lists, on a stream of its own so that a suggestion never
// moves the game's rolls.
class RandomNameGenerator : public engine::Component {
 public:
  std::vector<std::string> firstParts{"Al", "Bran", "Cor", "Dun", "El", "Fen", "Gar", "Hal", "Ith", "Kor",
                                      "Lor", "Mor", "Nor", "Ost", "Ran", "Tor", "Ul", "Vor", "Wyn", "Yl"};
  std::vector<std::string> lastParts{"ric", "dan", "wen", "mar", "vin", "dor", "mir", "gar", "wyn", "thas",
                                     "bert", "lin", "mund", "ven", "rik", "das", "ion", "wald", "rath", "sel"};
  int seed = 0;
  std::string GetNextRandomName();

 private:
  engine::RandomGenerator random_{0};
  bool seeded_ = false;
};

class UINewCharacter : public engine::Component {
 public:
  static constexpr const char* SELECTED_ANIM = "selected";
  static constexpr float SKIP_TUTORIAL_FADE_SECONDS = 0.5f;
  static constexpr int UNIQUE_NAME_EXTRA_DRAWS = 50;

  std::string nextScene = "LoadingScreen";  // not used
  std::string mainMenuScene = CustomScene::UI_MENU;
  std::string loadGameScene = CustomScene::UI_LOAD_CHARACTER;
  std::string previousScene;
  engine::Ref<engine::SceneObject> newCharacterWindow, introLoadingWindow;
  engine::Ref<UIChooseControlsWindow> chooseControlsWindow;
  engine::Ref<UINavigationButton> rangerButton, wardenButton, mageButton;
  engine::Ref<RandomNameGenerator> nameGenerator;
  engine::Ref<UINavigationInputField> characterNameObject;
  engine::Ref<engine::SceneObject> nameTakenLabel, nameRequiredLabel;
  std::string characterName;
  CharacterClass characterClass = CharacterClass::NONE;
  engine::Ref<engine::SceneObject> startLight, hintDescription, characterDescription;
  engine::Ref<engine::SceneObject> rangerLight, wardenLight, mageLight;
  engine::Ref<engine::Animator> rangerAnimator, wolfAnimator, wardenAnimator, mageAnimator, iceHoundAnimator;
  engine::Ref<engine::ui::Text> rangerButtonText, wardenButtonText, mageButtonText;
  engine::Ref<engine::ui::Toggle> hardcoreToggle;
  engine::Ref<TomeLocalizedTextArgs> hardcoreDescription, hardcoreDescription2;
  engine::Ref<engine::SceneObject> hardcoreDialog;
  // The back-key binding (the gamepad glue's component); switched off while controls are chosen.
  engine::Ref<engine::Component> backEscapeKeybind;
  platform::InputPlayer* input = nullptr;
  engine::Ref<UINavigationButton> createButton;
  bool createButtonInteractable = false;
  engine::Color buttonSelectedColor{1.0f, 0.8f, 0.4f, 1.0f};
  engine::Color buttonNormalColor = engine::Color::white();
  std::vector<std::string> filePaths;
  engine::Ref<engine::ui::Toggle> skipTutorialToggle;
  std::set<CharacterClass> skipTutorialEligibleClasses;
  // The class previews: a camera of their own drawing into one of two targets (the full-size one
  // at full texture resolution, the small one below it), shown by the image.
  engine::Ref<engine::Camera> characterClassCamera;
  engine::Ref<engine::ui::RawImage> characterClassTextureImage;
  engine::RenderTexturePtr characterClassTextureHighEnd, characterClassTextureLowEnd;

  void SelectRangerClass();
  void SelectWardenClass();
  void SelectMageClass();
  void OnCharacterNameInput();
  void CreateAction();
  bool FinishCreate();
  void OnHardcoreToggle(bool on);
  void OnSkipTutorialToggle(bool on);
  void ToggleDescription();
  void BackButton();
  bool IsSkippingTutorial() const { return skippingTutorial_; }
  void ReloadNameTaken();
  bool IsNameTaken(const std::string& name) const;
  // Taken, or refused by Create's check (a save cannot hold it, a character kept by its backups).
  bool IsNameRefused(const std::string& name) const;
  bool SkipAvailable() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void ShowClassPreview();
  void ScanSkipTutorialEligibility();
  void RefreshSkipToggle();
  void SelectClass(CharacterClass cls);
  void GenerateUniqueName();
  std::string FieldText() const;
  engine::Routine SkipFade();
  bool skippingTutorial_ = false;
};

// Closes the on-screen keyboard that writes into `field`, if there is one and it is open.
void HideNameKeyboard(UINavigationInputField* field);

// The Ranger's preview: its button shows or hides the arrow drawn on the bow.
class UINewRanger : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> arrow;  // may be unset
  void ToggleArrow() {
    if (engine::SceneObject* a = arrow.Get()) a->SetActive(!a->activeSelf());
  }
};

}  // namespace game
