#pragma once
// The intro window of the new-character scene: tells the story while the next scene loads behind
// it, shows Continue about 2 s after the load is ready and, on Continue, fades to black and lets
// the loaded scene take over. Back returns to the creation window. The story is typed out letter
// by letter; the intro's variant puts the chosen class into the story phrase.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"

namespace game {

class IntroSceneScript : public engine::Component {
 public:
  static constexpr float CONTINUE_DELAY_SECONDS = 2.0f;
  static constexpr float ACTIVATE_FADE_SECONDS = 0.25f;

  std::string loadGameScene = "Main";
  engine::Ref<engine::ui::Button> continueButton;
  engine::Ref<engine::SceneObject> loadingCircle;
  std::shared_ptr<engine::AsyncOperation> operation;
  engine::Ref<engine::SceneObject> newCharacterWindow, introLoadingWindow;
  engine::Ref<engine::SceneObject> backButton;
  bool backButtonCalled = false;
  bool showContinueStarted = false;

  void ActivateScene();
  void BackFromStory();

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Routine StartLoadSoon();
  engine::Routine LoadInBackground();
  engine::Routine ShowContinue();
  engine::Routine Activate();
  bool started_ = false;
};

class TextTyping : public engine::Component {
 public:
  float letterPause = 0.03f;
  std::string localizationKey;
  std::string typingSound;
  engine::Color backgroundColor{0, 0, 0, 0};
  engine::Ref<engine::ui::Text> textObject;
  std::string message;
  std::string falbackText;
  std::string textColorHex;
  std::string backgroundColorHex;

  virtual TextArgs LocalizationArguments() const { return {}; }
  // The text to type.
  void CreateMessage();
  // "RRGGBBAA".
  static std::string ToHexRGBA(engine::Color color);
  // The text shown after `typed` characters (code points) of the message.
  std::string TypedText(std::size_t typed) const;

 protected:
  void Start() override;

 private:
  engine::Routine Type();
};

class IntroTextTyping : public TextTyping {
 public:
  TextArgs LocalizationArguments() const override;
};

}  // namespace game
