/*
 * Takes a new hero from scene start to scene change. Awake lists the save files into filePaths,
 * which the name check, the Back target and the controls question all read; Start then proposes a
 * name. Choosing a class ends in OnCharacterNameInput, which copies the field into characterName
 * and sets the Create button. CreateAction checks the name again and either opens the controls
 * window or calls FinishCreate, which fills GameData before the intro window or the
 * tutorial-skipping fade takes over.
 */
#include "ui/frontend/UINewCharacter.h"

#include <algorithm>

#include "engine/services/Files.h"
#include "engine/services/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "platform/input/InputMapping.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/services/CustomAnalyticsSender.h"
#include "player/InputManager.h"
#include "session/ApplicationManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/HeadlessSession.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/VirtualKeyboard.h"
#include "ui/frontend/FrontEndSaves.h"
#include "ui/frontend/UIChooseControlsWindow.h"
#include "ui/frontend/UISettingsScript.h"

namespace game {

// ---- Names ----

std::string RandomNameGenerator::GetNextRandomName() {
  // Seeding waits for the first draw, so a seed assigned after construction still counts. The same
  // seed and lists then give the same sequence of names.
  if (!seeded_) {
    random_.SetSeed(seed);
    seeded_ = true;
  }
  // An empty list has no element to index, so a fixed name stands in and every redraw returns it
  // again.
  if (firstParts.empty() || lastParts.empty()) return "Hero";
  // Two draws in a fixed order, first part and then last part; swapping them would change the
  // names a seed gives. The default lists of 20 and 20 make 400 pairs, such as Bran and wen for
  // Branwen.
  const std::string& first = firstParts[static_cast<std::size_t>(random_.Next(static_cast<int>(firstParts.size())))];
  const std::string& last = lastParts[static_cast<std::size_t>(random_.Next(static_cast<int>(lastParts.size())))];
  return first + last;
}

// ---- Scene start ----

void UINewCharacter::ShowClassPreview() {
  // The preference holds a slider step, not a mipmap limit, so the device default is converted
  // before it serves as the fallback. The clamp keeps a stored value in range: a stored 5 becomes
  // 2 and picks the high-end target.
  const int fallback = UISettingsScript::GetTextureResolutionSliderValue(UISettingsScript::GetDefaultMipmapLimit());
  const int level = std::clamp(GamePrefs::LoadInt(GamePrefKey::TEXTURE_RESOLUTION, fallback), 0, 2);
  const engine::RenderTexturePtr& target = level == 2 ? characterClassTextureHighEnd : characterClassTextureLowEnd;
  if (!target) {
    engine::Log::Error("Character class preview RenderTexture is not assigned for texture resolution " +
                       std::to_string(level));
    return;
  }
  engine::Camera* camera = characterClassCamera.Get();
  engine::ui::RawImage* image = characterClassTextureImage.Get();
  if (!camera || !image) {
    engine::Log::Error("Character class preview camera or RawImage is not assigned");
    return;
  }
  // The image shows what the camera draws only while both use the same target, which is why both
  // are checked before either is changed.
  camera->targetTexture = target;
  image->renderTexture = target;
}

void UINewCharacter::Awake() {
  ShowClassPreview();
  // Unscaled time keeps the previews moving even when the game's time scale is zero.
  for (const engine::Ref<engine::Animator>* animator :
       {&wardenAnimator, &rangerAnimator, &mageAnimator, &wolfAnimator, &iceHoundAnimator})
    if (engine::Animator* a = animator->Get()) a->updateMode = engine::Animator::UpdateMode::UnscaledTime;
  FrontEndSaves::EnsureFolders({CustomConstants::SAVE_FOLDER_PATH, CustomConstants::BACKUP_FOLDER_PATH,
                                CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH});
  try {
    filePaths = FrontEndSaves::SaveFiles();
  } catch (const std::exception& e) {
    // A failed listing counts as having no saves: the screen still opens, and Back leads to the
    // main menu.
    engine::Log::Warning(std::string("Save folder could not be listed: ") + e.what());
    filePaths.clear();
  }
  // Needs the list read above. With no saves there is nothing to load, so Back skips the load
  // screen.
  previousScene = filePaths.empty() ? mainMenuScene : loadGameScene;
  ScanSkipTutorialEligibility();
  RefreshSkipToggle();
  for (const engine::Ref<TomeLocalizedTextArgs>* text : {&hardcoreDescription, &hardcoreDescription2})
    if (TomeLocalizedTextArgs* t = text->Get()) t->SetArg(RPGConst::HARDCORE_BONUS_LEADERBOARD_PERCENTAGE_GAIN, 0);
  // Also needs filePaths. Once cleared here the field gets no proposed name, because
  // GenerateUniqueName leaves an empty field alone.
  if (characterNameObject && IsNameTaken(characterNameObject->text)) {
    engine::Log::Info("Clearing name");
    characterName.clear();
    characterNameObject->text.clear();
    if (ApplicationManager::State().isPreLaunchReportDevice) characterNameObject->SetEnabled(false);
    CustomUtils::Deactivate(nameTakenLabel.Get());
    CustomUtils::Deactivate(nameRequiredLabel.Get());
    CustomUtils::ScreenFadeInToTransparent(1.5f);
  }
}

void UINewCharacter::OnEnable() {
  CustomUtils::ScreenFadeInToTransparent(1.0f);
  HideNameKeyboard(characterNameObject.Get());
}

void HideNameKeyboard(UINavigationInputField* field) {
  if (!field) return;
  if (VirtualKeyboard* keyboard = VirtualKeyboard::For(*field)) keyboard->HideKeyboard();
}

void UINewCharacter::Start() {
  CustomAnalyticsSender::SendOnboardingStep("new_character");
  if (platform::InputSystem* system = platform::InputSystem::Find()) input = system->GetPlayer(0);
  InputManager::EnableUIControllerMap(false);
  GenerateUniqueName();
  CustomUtils::LogImportantProgramPhase("New character scene");
  // Comes after the name is generated, so that the labels and the Create button reflect the final
  // text. The button stays disabled until a class is chosen.
  OnCharacterNameInput();
}

void UINewCharacter::GenerateUniqueName() {
  UINavigationInputField* field = characterNameObject.Get();
  // Only a field that already has text gets a generated name in its place.
  if (!field || field->text.empty() || !nameGenerator) return;
  // This draw is not counted in the limit, so up to 51 names are tried. If the last one is refused
  // too it stays in the field, and ReloadNameTaken marks it as taken.
  field->text = nameGenerator->GetNextRandomName();
  // Taken as Create takes it: a name kept by a hero's backups alone is refused there too.
  for (int i = 0; i < UNIQUE_NAME_EXTRA_DRAWS && IsNameRefused(field->text); ++i)
    field->text = nameGenerator->GetNextRandomName();
  characterName = field->text;
}

// ---- Skipping the tutorial ----

void UINewCharacter::ScanSkipTutorialEligibility() {
  skipTutorialEligibleClasses.clear();
  try {
    std::vector<std::string> files = FrontEndSaves::SaveFiles();
    // Deleted saves count as well, so deleting a hero does not take the skip away from its class.
    for (std::string& deleted : FrontEndSaves::DeletedSaveFiles()) files.push_back(std::move(deleted));
    for (const std::string& file : files) {
      const std::string fileName = engine::Paths::GetFileName(file);
      // A deleted save carries a further suffix behind its normal file name. Dropping that last
      // extension gives back the form that TryParseFileName is given for a live save.
      const bool deleted = engine::Text::EndsWith(fileName, CustomConstants::DELETED_SAVE_SUFFIX, engine::StringComparison::OrdinalIgnoreCase);
      const std::string name = deleted ? engine::Paths::GetFileNameWithoutExtension(file) : fileName;
      std::optional<GameSave::SaveFilenameData> parsed;
      if (!GameSave::TryParseFileName(name, parsed) || !parsed) continue;
      // One sign of progress is enough. A level 1 hero on the tutorial floor outside the city does
      // not count, while level 2 on the same floor does.
      if (parsed->characterLevel > 1 || parsed->floorLevel != DungeonFloor::TUTORIAL ||
          parsed->location == CustomLocation::CITY)
        skipTutorialEligibleClasses.insert(parsed->characterClass);
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Skip tutorial eligibility scan failed: ") + e.what());
    // A failure part way also drops the classes already found, so the result never depends on how
    // far the scan got.
    skipTutorialEligibleClasses.clear();
  }
}

bool UINewCharacter::SkipAvailable() const {
  return skipTutorialToggle && skipTutorialEligibleClasses.contains(characterClass);
}

void UINewCharacter::RefreshSkipToggle() {
  engine::ui::Toggle* toggle = skipTutorialToggle.Get();
  if (!toggle) return;
  const bool available = SkipAvailable();
  // Set without notifying, because OnSkipTutorialToggle would write the value just read straight
  // back. A hidden toggle keeps its old state, so isOn alone does not say whether to skip.
  if (available) toggle->SetIsOnWithoutNotify(GamePrefs::LoadBool(GamePrefKey::NEW_CHARACTER_SKIP_TUTORIAL, false));
  toggle->sceneObject().SetActive(available);
}

void UINewCharacter::OnSkipTutorialToggle(bool on) {
  // A change made while the toggle is hidden must not overwrite the stored choice.
  if (skipTutorialToggle && skipTutorialToggle->sceneObject().activeSelf())
    GamePrefs::SaveBool(GamePrefKey::NEW_CHARACTER_SKIP_TUTORIAL, on);
}

// ---- Name ----

bool UINewCharacter::IsNameTaken(const std::string& name) const {
  // Both sides are upper-cased, so "bran" clashes with a saved "Bran".
  const std::string typed = engine::Text::ToUpperInvariant(name);
  for (const std::string& file : filePaths) {
    const std::optional<std::string> existing =
        GameSave::GetCharacterName(engine::Paths::GetFileNameWithoutExtension(file));
    if (existing && engine::Text::ToUpperInvariant(*existing) == typed) return true;
  }
  return false;
}

// Without a bound field the stored name stands in, so the checks below work either way.
std::string UINewCharacter::FieldText() const { return characterNameObject ? characterNameObject->text : characterName; }

// Also the names a save cannot hold and the characters found since the scene started.
bool UINewCharacter::IsNameRefused(const std::string& name) const {
  // A blank name is not passed to GameData here; ReloadNameTaken treats it apart, with its own
  // label.
  return IsNameTaken(name) ||
         (!engine::Text::IsNullOrWhiteSpace(name) && GameData::RefuseNewCharacterName(name).has_value());
}

void UINewCharacter::ReloadNameTaken() {
  const std::string text = FieldText();
  const bool taken = IsNameRefused(text);
  if (engine::SceneObject* label = nameTakenLabel.Get()) label->SetActive(taken);
  // Only the flag changes, not the button widget. CreateAction and FinishCreate call this method
  // first and then read the flag.
  createButtonInteractable = !taken;
  CustomUtils::Deactivate(nameRequiredLabel.Get());
  // Has to come last because it overrides the result above: a blank field ends with only the
  // name-required label showing and the flag false.
  if (characterNameObject && engine::Text::IsNullOrWhiteSpace(text)) {
    CustomUtils::Deactivate(nameTakenLabel.Get());
    CustomUtils::Activate(nameRequiredLabel.Get());
    createButtonInteractable = false;
  }
}

void UINewCharacter::OnCharacterNameInput() {
  engine::Log::Info("OnCharacterNameInput");
  ReloadNameTaken();
  characterName = FieldText();
  const bool playable = characterClass == CharacterClass::RANGER || characterClass == CharacterClass::WARDEN ||
                        characterClass == CharacterClass::MAGE;
  const bool interactable = !characterName.empty() && playable;
  // Replaces the flag that ReloadNameTaken has just set, using only the class and whether the name
  // is empty. A taken name therefore shows its label here, and is turned down when CreateAction
  // repeats the check.
  createButtonInteractable = interactable;
  if (createButton) createButton->interactable = interactable;
  engine::Log::Info(interactable ? "set interactible = true" : "set interactible = false");
}

// ---- Class ----

void UINewCharacter::SelectClass(CharacterClass cls) {
  // Everything is switched off first and then the chosen class alone is switched on, so the
  // previous choice need not be known.
  CustomUtils::Deactivate(hintDescription.Get());
  for (const engine::Ref<engine::SceneObject>* light : {&startLight, &rangerLight, &wardenLight, &mageLight})
    CustomUtils::Deactivate(light->Get());
  for (const engine::Ref<engine::Animator>* animator :
       {&wardenAnimator, &rangerAnimator, &mageAnimator, &wolfAnimator, &iceHoundAnimator})
    if (engine::Animator* a = animator->Get()) a->SetBool(SELECTED_ANIM, false);
  for (const engine::Ref<engine::ui::Text>* text : {&rangerButtonText, &wardenButtonText, &mageButtonText})
    if (engine::ui::Text* t = text->Get()) t->color = buttonNormalColor;
  const auto select = [](engine::Ref<engine::Animator>& a) {
    if (engine::Animator* animator = a.Get()) animator->SetBool(SELECTED_ANIM, true);
  };
  // Each branch below sets this pointer, and the colour change after them dereferences it without
  // a test. A new branch must set it too.
  engine::Ref<engine::ui::Text>* text = nullptr;
  if (cls == CharacterClass::RANGER) {
    select(rangerAnimator);
    select(wolfAnimator);
    CustomUtils::Activate(rangerLight.Get());
    text = &rangerButtonText;
    engine::Log::Info("Select Ranger Class");
  } else if (cls == CharacterClass::WARDEN) {
    select(wardenAnimator);
    CustomUtils::Activate(wardenLight.Get());
    text = &wardenButtonText;
  } else {
    // Any value other than ranger or warden ends up here.
    select(mageAnimator);
    select(iceHoundAnimator);
    CustomUtils::Activate(mageLight.Get());
    text = &mageButtonText;
  }
  // Must be stored before the two calls at the end, which read it for the Create button and for
  // the skip toggle.
  characterClass = cls;
  if (engine::ui::Text* t = text->Get()) t->color = buttonSelectedColor;
  OnCharacterNameInput();
  RefreshSkipToggle();
}

void UINewCharacter::SelectRangerClass() { SelectClass(CharacterClass::RANGER); }
void UINewCharacter::SelectWardenClass() { SelectClass(CharacterClass::WARDEN); }
void UINewCharacter::SelectMageClass() { SelectClass(CharacterClass::MAGE); }

// ---- Create ----

void UINewCharacter::CreateAction() {
  // Presses are ignored while the button is disabled, as FinishCreate leaves it, and while the
  // controls window is open.
  if ((createButton && !createButton->interactable) ||
      (chooseControlsWindow && chooseControlsWindow->IsShown()))
    return;
  engine::Log::Info("CreateAction clicked");
  ReloadNameTaken();
  if (engine::Text::IsNullOrWhiteSpace(FieldText())) {
    CustomUtils::Activate(nameRequiredLabel.Get());
    createButtonInteractable = false;
  } else {
    characterName = FieldText();
  }
  if (!createButtonInteractable) {
    engine::Log::Info("CreateAction not interactible");
    return;
  }
  // Creation stops here with GameData still untouched, and a later FinishCreate call completes it.
  // The argument tells the window whether saves were found when the scene started.
  if (UIChooseControlsWindow* controls = chooseControlsWindow.Get(); controls && controls->ShouldShowNow(!filePaths.empty())) {
    controls->Open();
    return;
  }
  FinishCreate();
}

bool UINewCharacter::FinishCreate() {
  // A repeated call during the fade reports success without filling GameData again or starting a
  // second fade.
  if (skippingTutorial_) return true;
  // Checked again because the controls window may have been open since CreateAction made its
  // check.
  ReloadNameTaken();
  if (!createButtonInteractable) {
    engine::Log::Info("CreateAction not interactible");
    return false;
  }
  if (createButton) createButton->interactable = false;
  // SkipAvailable must stay first: it also proves that the toggle is bound, which the two
  // dereferences after it rely on.
  const bool skip = SkipAvailable() && skipTutorialToggle->sceneObject().activeSelf() && skipTutorialToggle->isOn();
  engine::Log::Info("CreateAction load");
  GameData& data = GameData::Instance();
  // Filled before either way out begins, from the characterName that CreateAction or
  // OnCharacterNameInput copied out of the field.
  FillNewCharacterLoadFields(data, characterName, characterClass, hardcoreToggle && hardcoreToggle->isOn(), skip);
  StampCharacterPlayTimeStart();
  CustomAnalyticsSender::SendClassPicked(characterClass);
  if (skip) {
    // Set before the routine starts, so that any call during the fade meets the early return at
    // the top.
    skippingTutorial_ = true;
    StartRoutine(SkipFade());
  } else {
    CustomUtils::Activate(introLoadingWindow.Get());
    CustomUtils::Deactivate(newCharacterWindow.Get());
  }
  CustomUtils::LogFormatImportantProgramPhase("Character created: {0} name: {1} skipTutorial: {2}",
                                              ToString(characterClass), characterName, skip ? "True" : "False");
  return true;
}

engine::Routine UINewCharacter::SkipFade() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& cover = rt.CreateObject("SkipTutorialBlackCover");
  // Over everything: the canvas of the top sorting order.
  cover.AddComponent<engine::ui::Canvas>();
  engine::ui::CanvasGroup& group = cover.AddComponent<engine::ui::CanvasGroup>();
  // The cover starts invisible but blocks clicks at once, so nothing beneath it can be pressed
  // during the fade.
  group.alpha = 0.0f;
  group.blocksRaycasts = true;
  engine::SceneObject& black = rt.CreateObject("Black");
  black.transform().SetParent(&cover.transform(), false);
  black.AddComponent<engine::ui::Image>().color = engine::Color{0, 0, 0, 1};
  CustomUtils::ScreenFadeOutToBlack(SKIP_TUTORIAL_FADE_SECONDS);
  float elapsed = 0.0f;
  while (elapsed < SKIP_TUTORIAL_FADE_SECONDS) {
    co_await engine::NextFrame{};
    // Real time is counted, so a time scale of zero cannot stall the fade.
    elapsed += engine::Time::unscaledDeltaTime();
    // The factor 2 belongs to the half-second fade: 0.25 seconds gives 0.5, and 0.5 seconds gives
    // 1. Changing the duration means changing the factor as well.
    group.alpha = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
  }
  group.alpha = 1.0f;
  CustomSceneManager::LoadScene(CustomScene::UI_LOADING_SCREEN);
}

// ---- Other buttons ----

void UINewCharacter::OnHardcoreToggle(bool on) { CustomUtils::SetActive(hardcoreDialog.Get(), on); }

void UINewCharacter::ToggleDescription() {
  if (engine::SceneObject* description = characterDescription.Get()) description->SetActive(!description->activeSelf());
}

void UINewCharacter::BackButton() { CustomSceneManager::LoadScene(previousScene); }

void UINewCharacter::Update() {
  // With the description closed the test ends before the cancel input is read.
  if (characterDescription && characterDescription->activeSelf() && InputManager::WasCancelActionUp(input))
    characterDescription->SetActive(false);
}

}  // namespace game
