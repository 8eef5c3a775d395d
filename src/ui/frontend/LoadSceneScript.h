#pragma once
// The loading screen ("UI_LOADING_SCREEN") before every level: the destination's name, one tip
// and the destination's picture; it may open the booster offer or show an interstitial ad, loads
// the gameplay scene behind it once the application is in the foreground, shows Continue 2 s after
// the load is ready and, on Continue, lets a pending review prompt run, fades to black and
// activates the gameplay scene. Every "not shown" outcome of the ads decisions is only logged.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Texture.h"
#include "engine/services/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/CustomLocation.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"

namespace game {

class LoadSceneScript : public engine::Component {
 public:
  static constexpr const char* TIP_PREFIX = "loading_screen__text__tip_";
  static constexpr const char* DEATH_TIP = "loading_screen__text__tip_21";
  static constexpr const char* FLOOR_TIP_EXCLUDED = "loading_screen__text__tip_5";
  static constexpr const char* TIP_SCHEME8_ATTACK = "loading_screen__text__tip_scheme8_attack";
  static constexpr const char* TIP_SCHEME8_TURN = "loading_screen__text__tip_scheme8_turn";
  static constexpr const char* TIP_SCHEME8_TURN_COMBAT = "loading_screen__text__tip_scheme8_turn_combat";
  static constexpr const char* TIP_SCHEME8_R3 = "loading_screen__text__tip_scheme8_r3";
  static constexpr const char* TIP_ELIXIR_GEMS = "loading_screen__text__tip_elixir_gems";
  static constexpr const char* TIP_ELIXIR_GOLD = "loading_screen__text__tip_elixir_gold";
  static constexpr const char* TIP_FORCED_ADS_BOOSTER = "loading_screen__text__tip_forced_ads_booster";
  static constexpr const char* PLAIN_START_TAG = "<color=#80776c>";
  static constexpr const char* TIP_END_TAG = "</color>";
  static constexpr float CONTINUE_DELAY_SECONDS = 2.0f;
  static constexpr float ACTIVATE_FADE_SECONDS = 0.25f;

  // Raised by the death screen before a restart after a death; the next loading screen clears it.
  static bool& showDifficultyTipAfterDeath();

  std::string loadGameScene = "Main";
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Text> randomTipPicture, randomTipNoPic;
  std::string reviewTranslationKey;
  std::vector<std::string> randomTipTranslationKeys;
  engine::Ref<engine::ui::Text> header1;
  engine::SpritePtr city, cityAct2, tutorial, mines1, mines2, minesBoss, halls1, halls2, halls3, hallsBoss, caves1,
      caves2, caves3, cavesBoss, crypts1, crypts2, crypts3, cryptsBoss, hell1, hell2, hell3, hellBoss, rockyHills1,
      rockyHills2, rockyHills3, rockyHillsBoss, swamps1, swamps2, swamps3, swampsBoss, temple1, temple2, temple3,
      templeBoss;
  engine::Ref<engine::ui::Image> tipPicture;
  engine::Ref<engine::SceneObject> tipPictureParent;
  float lastFillAmount = 0.0f;
  engine::Ref<engine::SceneObject> loadingCircle;
  engine::Ref<engine::ui::Button> continueButton;
  bool showContinueCoroutineStarted = false;
  engine::Ref<engine::SceneObject> boosterDialog;
  bool boosterDialogShown = false;
  std::shared_ptr<engine::AsyncOperation> operation;
  std::string tipStartTag;
  std::string tipEndTag = TIP_END_TAG;
  // The tip text shown (visible for tests).
  std::string shownTip;

  std::optional<std::string> GetElixirTipKeyOrNull() const;
  std::string GetSchemeEightTipKey(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                   int floorIndex) const;
  static std::optional<std::string> GetRandomValidTipKey(const std::vector<std::string>& keys,
                                                         const std::vector<int>& forbiddenNumbers);
  engine::SpritePtr GetLocationSprite(DungeonFloor floor, CustomLocation location) const;
  // The index of the floor's own tip (city, normal difficulty), else a random one.
  int FloorTipIndex(CustomLocation location, DungeonFloor floor, Difficulty difficulty) const;
  void ShowInterstitialAdIfAllowedTo();
  void ActivateScene();
  void LateStart();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  struct AdFacts {
    bool forcedAds = false;
    bool noAdsOwned = false;
    bool nothingBought = true;
  };
  void BuildTipStartTag();
  std::string ChooseTip(CustomLocation location, DungeonFloor floor, Difficulty difficulty, int floorIndex,
                        bool deathTip, const AdFacts& facts);
  std::optional<std::string> ForcedAdsBoosterTip(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                                 const AdFacts& facts);
  void DecideBoosterAndInterstitial(CustomLocation location, DungeonFloor floor, Difficulty difficulty,
                                    const AdFacts& facts);
  engine::Routine LateStartSoon();
  engine::Routine LoadSceneAssynchronously();
  engine::Routine ShowContinueButton(float waitBeforeShow);
  engine::Routine Activation();
  int RandomIndex(int count) const;
  // The tips' own stream, seeded by the character's id: a tip never moves the game's rolls.
  mutable engine::RandomGenerator tipRandom_{0};
};

// A button that loads a named scene.
class LoadNamedSceneScript : public engine::Component {
 public:
  std::string newGameScene = "Menu";
  void LoadScene();
};

}  // namespace game
