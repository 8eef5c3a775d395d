#include "session/GameScenes.h"

#include <functional>
#include <memory>
#include <type_traits>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "combat/ClassControllers.h"
#include "combat/HeroSkillTrees.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ArrowKinds.h"
#include "combat/ArrowProjectile.h"
#include "combat/ExplosionTrigger.h"
#include "combat/ShootBowAction.h"
#include "combat/ShootWandAction.h"
#include "combat/WandProjectile.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenController.h"
#include "combat/WardenSkills.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "dungeon/LevelScene.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/EnumUtils.h"
#include "items/ItemLookContent.h"
#include "items/ItemManager.h"
#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "items/PlayerEquipment.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/GameServicesScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "online/services/CohortManager.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/FirebaseManager.h"
#include "platform/input/UIInputModule.h"
#include "platform/services/NetworkReachability.h"
#include "player/ButtonController.h"
#include "player/InputManager.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "session/ApplicationManager.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameSceneHud.h"
#include "session/GameManager.h"
#include "stats/PlayerStats.h"
#include "types/Difficulty.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/FrontEndScenes.h"
#include "ui/frontend/LocalizationSettings.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/DeathGreyOutScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/GuiManagerLayout.h"
#include "ui/screens/UIButtonAction.h"
#include "ui/screens/UICompleteLevelDialog.h"
#include "world/QuestContent.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

constexpr const char* CITY_ACT_1 = "CITY_STONEFORGE";
constexpr const char* CITY_ACT_2 = "CITY_HIGHCASTLE";
constexpr const char* TEST_LEVEL = "TEST_LEVEL";
constexpr const char* TEST_LEVEL_OUTSIDE = "TEST_LEVEL_OUTSIDE";

std::string FloorSceneName(DungeonFloor floor) { return "DUNGEON_" + ToString(floor); }
std::string BossRoomSceneName(DungeonFloor floor) { return "BOSS_" + ToString(floor); }

template <class T>
T& AddManager(const char* name) {
  return engine::Runtime::Current().CreateObject(name).AddComponent<T>();
}

// A manager of one floor visit: it goes with its scene. (Its registration waits until the scene
// is built, so the flag set here is the one it registers with.)
template <class T>
T& AddLevelManager(const char* name) {
  T& manager = AddManager<T>(name);
  manager.dontDestroyOnLoad = false;
  return manager;
}

// Persistent managers come with the first scene that has them.
template <class T>
T* AddManagerOnce(const char* name) {
  if (T::IsInstanceSet()) return nullptr;
  return &AddManager<T>(name);
}

void AddSceneManager() {
  if (CustomSceneManager* manager = AddManagerOnce<CustomSceneManager>("CustomSceneManager"))
    ConfigureSceneTable(*manager);
}

// The store's wallet and the cloud copies, with whichever scene the game starts from (the shared
// record the cloud restores carries the wallet's ledger). Loot rolls ask the wallet whether a
// booster runs; no store answers in this build, so it knows from the start that none does.
void AddWalletAndCloud() {
  if (InAppPurchaseManager* purchases = AddManagerOnce<InAppPurchaseManager>("InAppPurchaseManager")) {
    purchases->boosterRefreshCacheRequired = false;
    purchases->boosterActiveCached = false;
    InAppPurchaseManager::InstallAsScreenStore();
  }
  if (AddManagerOnce<CloudSaveManager>("CloudSaveManager")) CloudSaveManager::InstallAsSettingsUploadRequester();
}

// Analytics and the test cohort, with whichever scene the game starts from.
void AddAnalyticsManagers() {
  AddManagerOnce<CohortManager>("CohortManager");
  AddManagerOnce<FirebaseManager>("FirebaseManager");
}

// The in-game log viewer and the bug-report sender, on one object that lives for the run.
void AddBugReports() {
  if (CustomEmailSender::IsInstanceSet()) return;
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("CustomEmailSender");
  object.AddComponent<LogViewer>();
  object.AddComponent<CustomEmailSender>();
}

// The burst around the hero when it gains a level: one shot of a second, its last particles
// gone half a second later.
engine::ParticleSystem& AddLevelUpEffect(engine::SceneObject& hero) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("LevelUpEffect");
  object.transform().SetParent(&hero.transform(), false);
  engine::ParticleSystem& effect = object.AddComponent<engine::ParticleSystem>();
  effect.main.loop = false;
  effect.main.playOnAwake = false;
  effect.main.duration = 1.0f;
  effect.main.startLifetime = 0.5f;
  return effect;
}

// One projectile held in the hand, which the release copies: a solid shaft and a trigger tip that
// finds what it strikes. In the hand both volumes and the projectile sleep, or the hero's own hit
// box and the walls beside it would end the shot there; the release wakes them on the copy.
template <class Projectile>
engine::Ref<engine::SceneObject> AddProjectileInHand(engine::SceneObject& object, const char* name) {
  engine::SceneObject& inHand = engine::Runtime::Current().CreateObject(name);
  inHand.transform().SetParent(&object.transform(), false);
  inHand.transform().SetLocalPosition({0.0f, 1.0f, 0.6f});
  inHand.AddComponent<engine::BoxCollider>(engine::Vec3{0.1f, 0.1f, 0.8f}).SetEnabled(false);
  auto& tip = inHand.AddComponent<engine::BoxCollider>(engine::Vec3{0.2f, 0.2f, 0.2f}, engine::Vec3{0.0f, 0.0f, 0.4f});
  tip.SetIsTrigger(true);
  tip.SetEnabled(false);
  inHand.template AddComponent<Projectile>().SetEnabled(false);
  inHand.SetActive(false);
  return engine::Ref<engine::SceneObject>(&inHand);
}

// The class's ranged weapon: the shot action its clips call, the plain projectile it copies from
// the hand at the release, and the basic ranged attack the shot carries. The clip set plays the
// weapon's own draw from `startTrigger`.
template <class Action, class Projectile>
Action& AddRangedWeapon(engine::SceneObject& object, PlayerCharacter& hero, const char* startTrigger) {
  Action& action = object.template AddComponent<Action>();
  action.player = engine::Ref<PlayerCharacter>(&hero);
  action.basicArrow = AddProjectileInHand<Projectile>(object, "ProjectileInHand");
  PlayerController* controller = hero.Controller();
  controller->hasRangedAttack = true;
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::BASIC_ATTACK;
  attack->name = "Basic Ranged Attack";
  attack->attackType = AttackType::RANGED_PROJECTILE;
  attack->canCrit = true;
  controller->basicRangedAttack = attack;
  if (CharacterModel* model = hero.model.Get()) model->A__RANGED_ATTACK_START = startTrigger;
  return action;
}

// A part of an arrow that sleeps until the arrow strikes: the fire arrow's blast, the lightning
// arrow's beam.
engine::SceneObject& AddArrowPart(engine::SceneObject& arrow, const char* name) {
  engine::SceneObject& part = engine::Runtime::Current().CreateObject(name);
  part.transform().SetParent(&arrow.transform(), false);
  part.SetActive(false);
  return part;
}

// The fire arrow's blast reaches the cells around the one it strikes.
constexpr float kFireExplosionRadius = 2.5f;

// The bow also holds the arrow of each of the Ranger's arrow skills.
void AddSkillArrows(ShootBowAction& bow) {
  engine::SceneObject& object = bow.sceneObject();
  bow.comboArrow = AddProjectileInHand<ComboArrowProjectile>(object, "ComboArrowInHand");
  bow.fireArrow = AddProjectileInHand<FireArrowProjectile>(object, "FireArrowInHand");
  engine::SceneObject& blast = AddArrowPart(*bow.fireArrow, "FireExplosion");
  blast.AddComponent<engine::SphereCollider>(kFireExplosionRadius).SetIsTrigger(true);
  blast.AddComponent<ExplosionTrigger>();
  bow.fireArrow->GetComponent<FireArrowProjectile>()->fireExplosion = &blast;
  bow.lightningArrow = AddProjectileInHand<LightningArrowProjectile>(object, "LightningArrowInHand");
  bow.lightningArrow->GetComponent<LightningArrowProjectile>()->lightingEffect =
      &AddArrowPart(*bow.lightningArrow, "LightningBeam");
  bow.frostArrow = AddProjectileInHand<FrostArrowProjectile>(object, "FrostArrowInHand");
  bow.confusionArrow = AddProjectileInHand<ConfusionArrowProjectile>(object, "ConfusionArrowInHand");
}

// The Ranger's werewolf form, off until the transformation: its controller beside the human one on
// the hero (the form's buff switches the two), its model with its own animator on a child, whose
// clip events reach the wolf's model alone.
void AddWerewolfForm(RangerCharacter& ranger) {
  engine::SceneObject& object = ranger.sceneObject();
  ranger.humanModel = ranger.model;
  ranger.humanController = engine::Ref<PlayerController>(ranger.Controller());
  WerewolfController& controller = object.AddComponent<WerewolfController>();
  controller.SetEnabled(false);
  controller.character = &ranger;
  controller.controls = ranger.Controller()->controls;
  CharacterBodyParts::Link(controller);
  controller.basicAttack = CharacterBodyParts::MeleeBasicAttack();
  ranger.werewolfController = engine::Ref<PlayerController>(&controller);
  engine::SceneObject& wolf = engine::Runtime::Current().CreateObject("WerewolfModel");
  wolf.transform().SetParent(&object.transform(), false);
  try {
    wolf.AddComponent<engine::Animator>(CharacterAnimations::ForRuntime().controller(CharacterAnimations::HERO_ONE_HANDED));
  } catch (const engine::AnimatorContentError& e) {
    engine::Log::Error(e.what());
  }
  ranger.werewolfModel = engine::Ref<CharacterModel>(&wolf.AddComponent<WerewolfModel>());
  wolf.SetActive(false);
}

template <class Hero, class Skills, class Controller>
PlayerCharacter& AddHero(engine::SceneObject& object, CharacterClass cls) {
  Hero& hero = object.AddComponent<Hero>();
  // The class's controller: its block, its ranged weapon and the handlers its clips call.
  hero.controller = engine::Ref<CustomController>(&object.AddComponent<Controller>());
  hero.Controller()->controls = engine::Ref<PlayerControls>(&object.AddComponent<PlayerControls>());
  hero.equipment = engine::Ref<PlayerEquipment>(&object.AddComponent<PlayerEquipment>());
  Skills& skills = object.AddComponent<Skills>();
  hero.skills = engine::Ref<PlayerSkills>(&skills);
  // The class's skill objects; the saved record says which are learned and slotted.
  HeroSkillTrees::ForRuntime().Build(hero, skills, cls);
  CharacterBodyParts::Add(object);
  CharacterBodyParts::Link(*hero.Controller());
  hero.Controller()->basicAttack = CharacterBodyParts::MeleeBasicAttack();
  // The model's animation ends every step, attack and skill: without it the hero stays busy.
  try {
    object.AddComponent<engine::Animator>(
        CharacterAnimations::ForRuntime().controller(CharacterAnimations::HERO_ONE_HANDED));
  } catch (const engine::AnimatorContentError& e) {
    engine::Log::Error(e.what());
  }
  hero.model = engine::Ref<CharacterModel>(&object.AddComponent<PlayerModel>());
  PlayerStats& stats = object.AddComponent<PlayerStats>();
  hero.stats = engine::Ref<CharacterStats>(&stats);
  stats.levelUpEffect = &AddLevelUpEffect(object);
  if constexpr (std::is_same_v<Controller, MageController>)
    AddRangedWeapon<ShootWandAction, WandProjectile>(object, hero, "WandAttack1");
  else if constexpr (std::is_same_v<Controller, RangerController>) {
    AddSkillArrows(AddRangedWeapon<ShootBowAction, ArrowProjectile>(object, hero, "RangedAttack1"));
    AddWerewolfForm(hero);
  }
  return hero;
}

// The hero's camera rig: a pivot on the hero holding the view camera behind and above it. Scheme
// eight moves the hero relative to the view and keeps the pivot's heading while the hero turns
// under it, and offers interactions by what the view centres on; the grid schemes turn with the
// hero.
void AddCameraRig(PlayerCharacter& hero) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& rig = rt.CreateObject("CameraBack");
  rig.transform().SetParent(&hero.transform(), false);
  engine::SceneObject& view = rt.CreateObject("PlayerCamera");
  view.SetTag("MainCamera");
  view.transform().SetParent(&rig.transform(), false);
  view.transform().SetLocalPosition({0.0f, 4.0f, -4.0f});
  view.transform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
  view.AddComponent<engine::Camera>();
  hero.cameraBack = engine::Ref<engine::SceneObject>(&rig);
}

// The HUD's action-button area: every button the button controller shows and hides, as objects of
// the HUD, and the hero's wrapper reading the attack buttons it shows. Without them a hero who wears
// a weapon could not attack and nothing faced could be used.
void AddActionButtons(PlayerCharacter& hero, GuiManager& gui) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& hud = rt.CreateObject("HudActionButtons");
  ButtonController& buttons = hud.AddComponent<ButtonController>();
  auto button = [&](const char* name) {
    engine::SceneObject& object = rt.CreateObject(name);
    object.transform().SetParent(&hud.transform(), false);
    object.SetActive(false);
    return engine::Ref<engine::SceneObject>(&object);
  };
  buttons.meleeButton = button("MeleeButton");
  buttons.rangedButton = button("RangedButton");
  buttons.emptyHandButton = button("EmptyHandButton");
  buttons.defenseButton = button("DefenseButton");
  buttons.parryBackground = button("ParryBackground");
  buttons.healingButton = button("HealingButton");
  buttons.shopButton = button("ShopButton");
  buttons.shopGemButton = button("ShopGemButton");
  buttons.talkButton = button("TalkButton");
  buttons.openChestButton = button("OpenChestButton");
  buttons.openDoorButton = button("OpenDoorButton");
  buttons.backToCityButton = button("BackToCityButton");
  buttons.bloodPortalButton = button("BloodPortalButton");
  buttons.unlockButton = button("UnlockButton");
  buttons.lockedButton = button("LockedButton");
  buttons.switchLeverButton = button("SwitchLeverButton");
  buttons.ladderButton = button("LadderButton");
  buttons.fireOrbButton = button("FireOrbButton");
  buttons.shrineBuffButton = button("ShrineBuffButton");
  buttons.dwarvenChronicleButton = button("DwarvenChronicleButton");
  buttons.cupOfBloodButton = button("CupOfBloodButton");
  buttons.interactionBox = button("InteractionBox");
  buttons.interactionBoxHorizontal = button("InteractionBoxHorizontal");
  buttons.player = engine::Ref<PlayerCharacter>(&hero);
  PlayerController* controller = hero.Controller();
  buttons.controller = engine::Ref<PlayerController>(controller);
  // The hero controller takes the HUD's buttons from the interface owner when it starts.
  gui.buttonController = engine::Ref<ButtonController>(&buttons);
  PlayerControls* controls = controller->controls.Get();
  if (controls) {
    controls->meleeButton = buttons.meleeButton;
    controls->rangedButton = buttons.rangedButton;
    controls->defendButton = buttons.defenseButton;
  }
  // The five skill slots' buttons, each showing the skill placed in its slot. Their holders stay
  // active so that a hidden button still counts its skill's cooldown down.
  for (int n = 1; n <= 6; ++n) {
    // The healing button performs the tree's potion skill (slot 6); the button controller shows
    // it while a potion is worn.
    engine::SceneObject& widget =
        n == 6 ? *buttons.healingButton : *button(("SkillSlot" + std::to_string(n) + "Button").c_str());
    UIButtonAction& action = AddSkillButton(hud, n, widget);
    if (n == 6) buttons.healingActionButton = &action;
    if (!controls) continue;
    engine::Ref<UIButtonAction>* const wrapperSlots[] = {&controls->slot1Button, &controls->slot2Button,
                                                          &controls->slot3Button, &controls->slot4Button,
                                                          &controls->slot5Button, &controls->healingButton};
    *wrapperSlots[n - 1] = &action;
  }
}

void BuildMenu() {
  // First, so that its phrase table is loaded before the other start-ups of the first frame.
  if (!LocalizationSettings::IsInstanceSet()) LocalizationSettings::CreateForPhraseTables(engine::Runtime::Current());
  AddManagerOnce<GameData>("GameData");
  AddWalletAndCloud();
  if (!platform::HasNetworkReachability()) {
    engine::SceneObject& verifier = engine::Runtime::Current().CreateObject("NetworkReachabilityVerifier");
    verifier.AddComponent<platform::NetworkReachabilityVerifier>();
    engine::Runtime::Current().KeepAliveAcrossLoads(verifier);
  }
  AddSceneManager();
  AddManager<ApplicationManager>("ApplicationManager");
  AddAnalyticsManagers();
  AddBugReports();
  BuildMainMenu();
  if (GameServicesScene::Enabled()) {
    GameServicesScene::AddStartUp();
    GameServicesScene::AddLeaderboard(engine::Runtime::Current().CreateObject("LeaderboardCanvas"));
  }
}

// A front-end screen: the persistent managers it reads when the game starts from it, then its own
// objects.
std::function<void()> FrontEndScreen(void (*build)()) {
  return [build] {
    AddManagerOnce<GameData>("GameData");
    AddWalletAndCloud();
    AddSceneManager();
    build();
  };
}

// The gameplay base scene: the managers of one floor visit and the hero of the selected class.
void BuildGameMain() {
  engine::Runtime& rt = engine::Runtime::Current();
  AddManagerOnce<GameData>("GameData");
  AddWalletAndCloud();
  AddSceneManager();
  AddAnalyticsManagers();
  AddBugReports();
  AddLevelManager<GameManager>("GameManager");
  LevelManager& levels = AddLevelManager<LevelManager>("LevelManager");
  for (int d = static_cast<int>(Difficulty::NORMAL); d <= static_cast<int>(Difficulty::HELL_10); ++d)
    levels.difficultySettings.push_back({static_cast<Difficulty>(d), 1.0f, 1.0f, 1.0f});
  levels.Reload();
  AddLevelManager<CharacterManager>("CharacterManager");
  InputManager& input = AddLevelManager<InputManager>("InputManager");
  QuestManager& quests = AddLevelManager<QuestManager>("QuestManager");
  TipManager& tips = AddLevelManager<TipManager>("TipManager");
  QuestContent::Fill(&quests, &tips);
  AddLevelManager<UINavigationManager>("UINavigationManager");
  // The screens' focus and the gamepad's (or the virtual source's) moves and submits.
  engine::SceneObject& events = rt.CreateObject("EventSystem");
  events.AddComponent<engine::ui::EventSystem>();
  events.AddComponent<platform::UIInputModule>();
  AssembleItemManager(AddLevelManager<ItemManager>("ItemManager"));
  GuiManager& gui = AddLevelManager<GuiManager>("GuiManager");
  AddInterfaceOwnerParts(gui);
  // The message lines: ordinary, important, quests and tips, and the menu's panel.
  const auto line = [&rt, &gui](const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&gui.transform(), false);
    auto& panel = o.AddComponent<InfoPanelScript>();
    panel.textPanel = engine::Ref<engine::ui::Text>(&o.AddComponent<engine::ui::Text>());
    return engine::Ref<InfoPanelScript>(&panel);
  };
  gui.infoPanel = line("InfoPanel");
  gui.importantInfoPanel = line("ImportantInfoPanel");
  quests.questPanel = line("QuestInfoPanel");
  tips.infoPanel = line("TipInfoPanel");
  engine::SceneObject& menuPanel = rt.CreateObject("MenuInfoPanel");
  menuPanel.transform().SetParent(&gui.transform(), false);
  auto& menu = menuPanel.AddComponent<UIMenuInfoPanel>();
  menu.textLabel = engine::Ref<engine::ui::Text>(&menuPanel.AddComponent<engine::ui::Text>());
  gui.menuInfoPanel = engine::Ref<UIMenuInfoPanel>(&menu);

  engine::SceneObject& heroObject = rt.CreateObject("Player");
  heroObject.SetTag("Player");
  const CharacterClass cls = GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
  PlayerCharacter& hero = cls == CharacterClass::RANGER ? AddHero<RangerCharacter, RangerSkills, RangerController>(heroObject, cls)
                          : cls == CharacterClass::MAGE ? AddHero<MageCharacter, MageSkills, MageController>(heroObject, cls)
                                                        : AddHero<WardenCharacter, WardenSkills, WardenController>(heroObject, CharacterClass::WARDEN);
  AddCameraRig(hero);
  // The input manager copies the active scheme onto the hero's wrapper once both are up.
  input.controls = hero.Controller()->controls;
  AddActionButtons(hero, gui);
  AddDeathScreen(hero, AddHudPanels(gui, hero));
}

// The level-complete screen: the reward panel with its buttons and labels, the location choice,
// the act-end pictures and the statistics, as the scene would lay them out.
void BuildLevelComplete() {
  engine::Runtime& rt = engine::Runtime::Current();
  AddManagerOnce<GameData>("GameData");
  AddSceneManager();
  engine::SceneObject& root = rt.CreateObject("CompleteLevelCanvas");
  const auto child = [&rt](engine::SceneObject& parent, const char* name, bool active = true) -> engine::SceneObject& {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.SetActive(active);
    return o;
  };
  const auto label = [&](engine::SceneObject& parent, const char* name) {
    return engine::Ref<engine::ui::Text>(&child(parent, name).AddComponent<engine::ui::Text>());
  };
  // The dialog's own object comes up last, once its references are set.
  engine::SceneObject& dialogObject = child(root, "CompleteLevelDialogScript", false);
  UICompleteLevelDialog& dialog = dialogObject.AddComponent<UICompleteLevelDialog>();
  engine::SceneObject& panel = child(root, "CompleteLevelDialog");
  dialog.completeLevelDialog = &panel;
  dialog.chooseDescription = &child(panel, "ChooseDescription");
  dialog.rewardDescription = &child(panel, "RewardDescription");
  struct ButtonFields {
    const char* name;
    engine::Ref<engine::ui::Button>* button;
    engine::Ref<engine::ui::Text>* gold;
    engine::Ref<engine::ui::Text>* gems;
    void (UICompleteLevelDialog::*press)();
  };
  const ButtonFields buttons[] = {
      {"BonusMoneyButton", &dialog.bonusMoneyButton, &dialog.bonusMoneyButtonText, &dialog.bonusGemButtonText,
       &UICompleteLevelDialog::GetBonusMoney},
      {"WatchAdMoneyButton", &dialog.watchAddMoneyButton, &dialog.watchAddMoneyButtonText,
       &dialog.watchAddGemButtonText, &UICompleteLevelDialog::ShowAdClicked},
      {"SingleBonusMoneyButton", &dialog.singleBonusMoneyButton, &dialog.singleBonusMoneyButtonText,
       &dialog.singleBonusGemButtonText, &UICompleteLevelDialog::GetBonusMoney},
      {"SingleDoubleBonusMoneyButton", &dialog.singleDoubleBonusMoneyButton, &dialog.singleDoubleBonusMoneyButtonText,
       &dialog.singleDoubleBonusGemButtonText, nullptr}};
  const engine::Ref<UICompleteLevelDialog> target(&dialog);
  // The ad connection: the double reward with an ad, or at once for an owner of "No Ads".
  engine::SceneObject& connectionObject = child(root, "AdConnectionDialog", false);
  UIAdConnectionCompleteLevel& connection = connectionObject.AddComponent<UIAdConnectionCompleteLevel>();
  const engine::Ref<UIAdConnectionCompleteLevel> connectionRef(&connection);
  for (const ButtonFields& b : buttons) {
    engine::SceneObject& object = child(panel, b.name);
    engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
    if (b.press) {
      button.onClick.Add([target, press = b.press] {
        if (UICompleteLevelDialog* d = target.Get()) (d->*press)();
      });
    } else {
      button.onClick.Add([connectionRef] {
        if (UIAdConnectionCompleteLevel* c = connectionRef.Get()) c->ShowSuccessWithoutAd();
      });
    }
    *b.button = &button;
    *b.gold = label(object, "Money");
    *b.gems = label(object, "Gems");
  }
  dialog.money = label(panel, "Money");
  dialog.gems = label(panel, "Gems");
  dialog.adConnectionDialog = &connectionObject;
  connection.completeLevel = target;
  connection.connectionText = label(connectionObject, "ConnectionText");
  connection.dotsText = label(connectionObject, "DotsText");
  connection.failureText = label(connectionObject, "FailureText");
  connection.successText = &child(connectionObject, "SuccessText", false);
  connection.rewardMoneyText = label(*connection.successText, "Money");
  connection.rewardGemsText = label(*connection.successText, "Gems");
  const auto connectionButton = [&](const char* name, std::function<void()> press) {
    engine::ui::Button& button = child(connectionObject, name, false).AddComponent<engine::ui::Button>();
    button.onClick.Add(std::move(press));
    return engine::Ref<engine::ui::Button>(&button);
  };
  // Cancel gives up on the ad and returns to the reward panel, as a skipped ad does.
  connection.cancelButton = connectionButton("CancelButton", [target] {
    if (UICompleteLevelDialog* d = target.Get()) {
      d->HideWatchAdDialog();
      d->ShowCompleteLevelDialog();
    }
  });
  connection.consentButton = connectionButton("ConsentButton", [connectionRef] {
    if (UIAdConnectionCompleteLevel* c = connectionRef.Get()) c->ShowConsentOptionsMenu();
  });
  dialog.endDialogAct1 = &child(root, "EndDialogAct1", false);
  dialog.endDialogAct2 = &child(root, "EndDialogAct2", false);
  // Each act-end picture leads on by its one button.
  for (engine::SceneObject* picture : {dialog.endDialogAct1.Get(), dialog.endDialogAct2.Get()})
    child(*picture, "EndDialogContinueButton").AddComponent<engine::ui::Button>().onClick.Add([target] {
      if (UICompleteLevelDialog* d = target.Get()) d->ShowStatisticsOrToCity();
    });
  engine::SceneObject& choose = child(root, "ChooseLocationDialog", false);
  UIChooseLocation& location = choose.AddComponent<UIChooseLocation>();
  location.money = label(choose, "Money");
  location.gems = label(choose, "Gems");
  location.availableQuestsIcon = &child(choose, "AvailableQuests", false);
  location.finishedQuestsIcon = &child(choose, "FinishedQuests", false);
  dialog.chooseLocationDialog = &location;
  UIStatisticsDialog& statistics = AddStatisticsDialog(root, false);
  dialog.statisticsDialog = &statistics;
  // The panel and the own row are up with the reward panel, and go with it.
  if (GameServicesScene::Enabled()) {
    const GameServicesScene::Leaderboard leaderboard = GameServicesScene::AddLeaderboard(root);
    dialog.bestPlayersLeaderboard = leaderboard.panel;
    dialog.currentPlayerPlace = leaderboard.ownRow;
  }
  // Its buttons take focus and the gamepad's (or the virtual source's) submit, like every screen.
  engine::SceneObject& events = rt.CreateObject("EventSystem");
  events.AddComponent<engine::ui::EventSystem>();
  UINavigationManager::ReadThroughVirtualSource(events.AddComponent<platform::UIInputModule>());
  dialogObject.SetActive(true);
}

// A level scene: its level definition and the level builder, from the level content.
void BuildLevel(const std::string& name) { BuildLevelScene(name); }

void Register(const std::string& name, std::function<void()> builder) {
  if (!engine::SceneRegistry::Has(name)) engine::SceneRegistry::Register(name, std::move(builder));
}

}  // namespace

void ConfigureSceneTable(CustomSceneManager& manager) {
  manager.cityScene = {DungeonFloor::NONE, CustomLocation::CITY, std::string(CITY_ACT_1)};
  manager.cityAct2Scene = {DungeonFloor::NONE, CustomLocation::CITY, std::string(CITY_ACT_2)};
  manager.testScene = {DungeonFloor::NONE, CustomLocation::DUNGEON, std::string(TEST_LEVEL)};
  manager.testOutsideScene = {DungeonFloor::NONE, CustomLocation::DUNGEON, std::string(TEST_LEVEL_OUTSIDE)};
  manager.levelScenes.clear();
  manager.levelScenesAct2.clear();
  manager.bossRoomScenes.clear();
  manager.bossRoomScenesAct2.clear();
  for (int f = static_cast<int>(DungeonFloor::TUTORIAL); f <= static_cast<int>(LevelManager::ALL_ACTS_LAST_FLOOR); ++f) {
    const auto floor = static_cast<DungeonFloor>(f);
    const bool act2 = LevelManager::IsAct2(floor);
    (act2 ? manager.levelScenesAct2 : manager.levelScenes)
        .push_back({DungeonFloor::NONE, CustomLocation::DUNGEON, FloorSceneName(floor)});
    if (EnumUtils::HasBossLevel(floor))
      (act2 ? manager.bossRoomScenesAct2 : manager.bossRoomScenes)
          .push_back({floor, CustomLocation::DUNGEON_BOSS, BossRoomSceneName(floor)});
  }
}

std::vector<std::string> LevelSceneNames() {
  std::vector<std::string> names{CITY_ACT_1, CITY_ACT_2};
  for (int f = static_cast<int>(DungeonFloor::TUTORIAL); f <= static_cast<int>(LevelManager::ALL_ACTS_LAST_FLOOR); ++f) {
    const auto floor = static_cast<DungeonFloor>(f);
    names.push_back(FloorSceneName(floor));
    if (EnumUtils::HasBossLevel(floor)) names.push_back(BossRoomSceneName(floor));
  }
  names.push_back(TEST_LEVEL);
  names.push_back(TEST_LEVEL_OUTSIDE);
  return names;
}

void RegisterGameScenes() {
  Register(CustomScene::UI_MENU, BuildMenu);
  Register(CustomScene::GAME_MAIN, BuildGameMain);
  Register(CustomScene::UI_LEVEL_COMPLETE, BuildLevelComplete);
  Register(CustomScene::UI_NEW_CHARACTER, FrontEndScreen(BuildNewCharacterScene));
  Register(CustomScene::UI_LOAD_CHARACTER, FrontEndScreen(BuildLoadCharacterScene));
  Register(CustomScene::UI_LOADING_SCREEN, FrontEndScreen(BuildLoadingScreen));
  for (const std::string& name : LevelSceneNames()) Register(name, [name] { BuildLevel(name); });
}

}  // namespace game
