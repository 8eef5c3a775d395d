// Character creation on its screen: the name rules, Create filling the game data (the tutorial
// floor, or the city's first floor when the tutorial is skipped), the control choice and the intro
// that types its story and loads the loading screen behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/services/Utf.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/VirtualKeyboard.h"
#include "ui/frontend/IntroSceneScript.h"
#include "ui/frontend/UIChooseControlsWindow.h"
#include "ui/frontend/UINewCharacter.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;
using frontend_test::kDelta;

// Building the struct does not open the screen, so a test can first write saves and prefs that the
// screen must find when it opens; `screen` stays null until Open(). Most steps then go through the
// scene's own buttons, and Shown() and UntilScene() tell where they led.
struct Creation : FrontEnd {
  UINewCharacter* screen = nullptr;
  void Open() {
    screen = OpenScene<UINewCharacter>(CustomScene::UI_NEW_CHARACTER);
    ASSERT_NE(screen, nullptr);
  }
  // Setting the text alone tells the screen nothing, so the input handler is called by hand after
  // it. That call re-checks the name and with it the state of Create.
  void Type(const std::string& name) {
    screen->characterNameObject->text = name;
    screen->OnCharacterNameInput();
  }
};

TEST(NewCharacterScreen, CreateStaysDisabledUntilAClassIsPicked) {
  Creation c;
  c.Open();
  c.Type("Brannoc");
  // A usable name is not enough: without a class the button stays off, and picking the class alone
  // turns it on, with no further typing.
  EXPECT_FALSE(c.screen->createButton->interactable);
  ASSERT_TRUE(c.Press("MageButton"));
  EXPECT_TRUE(c.screen->createButton->interactable);
  EXPECT_EQ(c.screen->characterClass, CharacterClass::MAGE);
}

TEST(NewCharacterScreen, ANameOfAnExistingCharacterInAnyCaseIsRefusedAndABlankOneIsRequired) {
  Creation c;
  c.WriteSave("Alda_3_5_1_3_24_2_0.save");
  c.Open();
  // One save on disk makes the load window the screen to go back to; without saves it is the menu,
  // as the Back test shows.
  EXPECT_EQ(c.screen->previousScene, CustomScene::UI_LOAD_CHARACTER);
  ASSERT_TRUE(c.Press("WardenButton"));
  struct Case {
    const char* name;
    bool taken;
    bool required;
  };
  // Only the part of the save's file name before the first underscore counts as the name, compared
  // whole and without regard to case. "aLDA" therefore meets "Alda", while "Aldis" is free
  // although it begins with the same three letters. Three spaces count as no name.
  const Case cases[] = {{"Alda", true, false}, {"aLDA", true, false}, {"   ", false, true}, {"Aldis", false, false}};
  // The accepted name has to stay last: it leads on to the intro, while the refused ones leave the
  // screen ready for the next try.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.Type(k.name);
    // Called directly and not through the button, so the refusal is checked whatever state the
    // button is in.
    c.screen->CreateAction();
    EXPECT_EQ(c.screen->nameTakenLabel->activeSelf(), k.taken);
    EXPECT_EQ(c.screen->nameRequiredLabel->activeSelf(), k.required);
    EXPECT_EQ(c.Shown("IntroLoadingWindow"), !k.taken && !k.required);
  }
}

// A hero whose save is set aside (a hardcore death, a delete in the load window) keeps its name
// through its backups, and Create refuses it: the suggested name passes over it.
TEST(NewCharacterScreen, TheSuggestedNamePassesOverANameKeptByBackupsAlone) {
  std::string first;
  {
    // The first screen exists only to learn which name is suggested, so the test does not depend
    // on a fixed name. It is gone at the end of the block, before the second fixture writes its
    // files.
    Creation c;
    c.Open();
    first = c.screen->characterNameObject->text;
  }
  ASSERT_FALSE(first.empty());
  Creation c;
  const std::string save = first + "_3_1_1_0_24_2_1";
  // No live save is written. The name survives only in this set-aside file and in the backup
  // folder that carries it.
  c.WriteSave(save + ".deleted");
  const std::string backups = c.scratch.persistent.path() + "/backup_saves/" + first;
  // The folders must exist before the next line, since an ofstream creates a file but no missing
  // directories. The stream there is a temporary, so the file is written and closed before the
  // screen opens.
  std::filesystem::create_directories(backups);
  std::ofstream(backups + "/" + save + ".save__1798805738") << "x";
  c.Open();
  const std::string suggested = c.screen->characterNameObject->text;
  EXPECT_NE(suggested, first);
  EXPECT_FALSE(suggested.empty());
  ASSERT_TRUE(c.Press("WardenButton"));
  EXPECT_FALSE(c.screen->nameTakenLabel->activeSelf());
  c.screen->CreateAction();
  EXPECT_TRUE(c.Shown("IntroLoadingWindow"));
  EXPECT_EQ(GameData::Instance().loadedCharacterName, suggested);
}

TEST(NewCharacterScreen, CreateFillsTheGameDataForTheTutorialFloorAndTheIntroTakesOver) {
  Creation c;
  c.Open();
  ASSERT_TRUE(c.Press("RangerButton"));
  c.Type("Fenwyn");
  ASSERT_TRUE(c.Press("CreateButton"));
  const GameData& data = GameData::Instance();
  EXPECT_EQ(data.loadedCharacterName, "Fenwyn");
  EXPECT_EQ(data.loadCharacterClass, CharacterClass::RANGER);
  EXPECT_EQ(data.loadLocation, CustomLocation::DUNGEON);
  EXPECT_EQ(data.loadFloorNumber, DungeonFloor::TUTORIAL);
  // A new hero on the tutorial floor has completed nothing yet; skipping the tutorial stores
  // TUTORIAL here instead.
  EXPECT_EQ(data.lastLevelCompleteFloor, DungeonFloor::NONE);
  EXPECT_FALSE(data.skipTutorialPending);
  EXPECT_FALSE(data.playerDataLoadingNeeded);
  ASSERT_TRUE(data.loadPlayerId.has_value());
  EXPECT_EQ(data.loadPlayerId->size(), 36u);
  EXPECT_TRUE(c.Shown("IntroLoadingWindow"));
  EXPECT_FALSE(c.Shown("NewCharacterWindow"));
  // The intro loads the loading screen behind the story and offers Continue once it is ready.
  const int frames = c.UntilShown("ContinueButton");
  // A negative count means that the button never showed. It has to be ruled out first, or the time
  // worked out from it would mean nothing.
  ASSERT_GE(frames, 0);
  // The factor leaves a tenth of slack for counting in whole frames: Continue may show after about
  // 91 percent of the delay (1 / 1.1), but not sooner.
  EXPECT_GE(frames * kDelta * 1.1f, IntroSceneScript::CONTINUE_DELAY_SECONDS);
  ASSERT_TRUE(c.Press("ContinueButton"));
  EXPECT_GE(c.UntilScene(CustomScene::UI_LOADING_SCREEN, 60), 0);
}

TEST(NewCharacterScreen, TheIntroStartsItsLoadOnlyInTheForeground) {
  Creation c;
  c.Open();
  ASSERT_TRUE(c.Press("MageButton"));
  c.Type("Ithel");
  // Cleared before Create is pressed, because that press starts the intro, which would otherwise
  // begin its load at once.
  GameData::Instance().isInForeground = false;
  ASSERT_TRUE(c.Press("CreateButton"));
  c.Frames(120);
  IntroSceneScript& intro = *c.rt.FindFirst<IntroSceneScript>();
  EXPECT_EQ(intro.operation, nullptr);
  // The 120 frames in the background leave a single message, so waiting is not reported frame by
  // frame. The text has to match exactly, including the two spaces after "mode:".
  EXPECT_EQ(c.Count("PHASE: Intro screen - load async: UI_LOADING_SCREEN inForeground: False mode:  Single"), 1);
  GameData::Instance().isInForeground = true;
  c.Frames(2);
  ASSERT_NE(intro.operation, nullptr);
  // The loaded scene is held back from activation, or the loading screen could replace the story
  // before the player presses Continue.
  EXPECT_FALSE(intro.operation->allowSceneActivation);
  EXPECT_GE(c.UntilShown("ContinueButton"), 0);
}

TEST(NewCharacterScreen, SkippingTheTutorialStartsInTheCityOnFloorOneThroughTheFade) {
  Creation c;
  // A Warden played past the start before (a deleted save counts too).
  c.WriteSave("Old_3_4_1_2_24_2_0.deleted");
  c.Open();
  ASSERT_TRUE(c.Press("MageButton"));
  EXPECT_FALSE(c.Shown("SkipTutorialToggle"));  // never played
  // The toggle belongs to the chosen class, not to the player: the save is a Warden's, so the Mage
  // before did not show it.
  ASSERT_TRUE(c.Press("WardenButton"));
  ASSERT_TRUE(c.Shown("SkipTutorialToggle"));
  c.screen->skipTutorialToggle->SetIsOn(true);
  c.Type("Torwald");
  ASSERT_TRUE(c.Press("CreateButton"));
  const GameData& data = GameData::Instance();
  EXPECT_EQ(data.loadLocation, CustomLocation::CITY);
  EXPECT_EQ(data.loadFloorNumber, DungeonFloor::MINES_1);
  // The skipped tutorial counts as completed, so the hero stands where one who had played it
  // would: on the first mine floor, with the city as location.
  EXPECT_EQ(data.lastLevelCompleteFloor, DungeonFloor::TUTORIAL);
  EXPECT_TRUE(data.skipTutorialPending);
  EXPECT_TRUE(c.screen->IsSkippingTutorial());
  EXPECT_TRUE(c.screen->FinishCreate());  // a second Create during the fade does nothing
  // Read with the opposite default, so a choice that was never stored fails the check.
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::NEW_CHARACTER_SKIP_TUTORIAL, false));
  EXPECT_GE(c.UntilScene(CustomScene::UI_LOADING_SCREEN, 60), 0);
}

TEST(NewCharacterScreen, BackLeadsToTheMenuWithoutSaves) {
  Creation c;
  c.Open();
  ASSERT_TRUE(c.Press("BackButton"));
  EXPECT_GE(c.UntilScene(CustomScene::UI_MENU, 60), 0);
}

// ---- Control choice ----

TEST(ChooseControls, TheSchemeRulesKeepAGridSchemeAndFallBackToTheDefaultGridScheme) {
  struct Case {
    bool modern;
    int current;
    int chosen;
  };
  // Without the modern choice, 1 and 5 are kept, while 7 and 8 fall back to 2. With it the result
  // is 8, whether the scheme was 5 or 8 already.
  const Case cases[] = {{false, 5, 5}, {false, 7, 2}, {false, 8, 2}, {false, 1, 1}, {true, 5, 8}, {true, 8, 8}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(UIChooseControlsWindow::ResolveScheme(c.modern, static_cast<ControlScheme>(c.current))),
              c.chosen)
        << c.modern << " " << c.current;
}

TEST(ChooseControls, AFirstCreationAsksOnceAndConfirmStoresTheChoice) {
  Creation c;
  c.Open();
  ASSERT_TRUE(c.Press("WardenButton"));
  c.Type("Ulrik");
  AutoTestVirtualActions::Disable();  // the window stays away from automated play
  c.screen->CreateAction();
  ASSERT_TRUE(c.Shown("ChooseControlsWindow"));
  EXPECT_FALSE(c.Shown("NewCharacterWindow"));
  // With the virtual source off, the window's methods are called directly in place of button
  // presses.
  c.rt.FindFirst<UIChooseControlsWindow>()->SelectOldSchool();
  c.rt.FindFirst<UIChooseControlsWindow>()->Confirm();
  // 2 is the same scheme that the rules above fall back to when the modern one is not chosen.
  EXPECT_EQ(static_cast<int>(ControlSchemeRuntime::ResolvePreferred()), 2);
  EXPECT_TRUE(ControlSettingsService::Instance().HasRecord("scheme"));
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::CHOOSE_CONTROLS_WINDOW_SHOWN, false));
  EXPECT_FALSE(c.Shown("ChooseControlsWindow"));
  EXPECT_TRUE(c.Shown("IntroLoadingWindow"));
  // Nothing but the finished choice holds the window back here: the virtual source is off and the
  // argument is the one that gives true in the next test.
  EXPECT_FALSE(c.rt.FindFirst<UIChooseControlsWindow>()->ShouldShowNow(false));
}

TEST(ChooseControls, AutomatedPlayAndPlayersWithSavesNeverSeeIt) {
  Creation c;
  c.Open();
  UIChooseControlsWindow& window = *c.rt.FindFirst<UIChooseControlsWindow>();
  // The checks change one condition at a time: first automated play alone blocks the window, then
  // nothing does, then the argument for a player with saves does.
  EXPECT_FALSE(window.ShouldShowNow(false));  // the virtual source is on
  AutoTestVirtualActions::Disable();
  EXPECT_TRUE(window.ShouldShowNow(false));
  EXPECT_FALSE(window.ShouldShowNow(true));
}

// ---- Typed text ----

// A label typing `message` in the given colour at a letter pause of 0.03 s; Type() steps 0.4 s in
// frames of 0.01 s and keeps each distinct text the label showed.
struct TypedMessage {
  FrontEnd f;
  engine::ui::Text* text = nullptr;
  TextTyping* typing = nullptr;
  std::vector<std::string> shown;

  TypedMessage(const std::string& message, engine::Color color) {
    engine::SceneObject& object = f.rt.CreateObject("Story");
    text = &object.AddComponent<engine::ui::Text>();
    text->color = color;
    typing = &object.AddComponent<TextTyping>();
    typing->localizationKey = "intro__text__none";
    // The key has no phrase in this fixture, so the fallback is what gets typed; the first typing
    // test confirms it through `message`.
    typing->falbackText = message;
    typing->letterPause = 0.03f;
    // The time scale is global, and at a scale of 0 the letter pause would never run out.
    engine::Time::SetTimeScale(1.0f);
    // One frame of zero length lets the component start with the fields set above, without using
    // up any of the letter pause.
    f.rt.StepFrames(1, 0.0f);
  }
  void Type() {
    // Forty frames make 0.4 s, and ten letters at 0.03 s need about 0.3 s, so the message
    // finishes. A frame is a third of the pause, so no two letters fall into one frame and no step
    // goes unseen.
    for (int i = 0; i < 40; ++i) {
      f.rt.StepFrames(1, 0.01f);
      // The empty text from before the typing is left out, and a text that stands for several
      // frames is kept once.
      if (!text->text.empty() && (shown.empty() || shown.back() != text->text)) shown.push_back(text->text);
    }
  }
};

TEST(TextTyping, ATenCharacterMessageTypesInElevenStepsOfTheLetterPause) {
  TypedMessage m("0123456789", engine::Color{1, 0, 0, 1});
  EXPECT_EQ(m.typing->message, "0123456789");
  EXPECT_EQ(m.typing->textColorHex, "FF0000FF");
  m.Type();
  const std::vector<std::string>& shown = m.shown;
  // Ten letters give eleven texts, because the one with nothing typed yet counts too.
  ASSERT_EQ(shown.size(), 11u);
  // The untyped rest is in the label from the start, with an alpha of 00, so the lines are laid
  // out for the whole message and do not shift while it types.
  EXPECT_EQ(shown.front(), "<color=#FF0000FF></color><color=#00000000>0123456789</color>");
  EXPECT_EQ(shown.back(), "<color=#FF0000FF>0123456789</color><color=#00000000></color>");
}

// A message types by characters: "Grüße" takes five steps, and no step shows half a character.
TEST(TextTyping, AMessageTypesByCharactersNotBytes) {
  TypedMessage m("Gr\u00fc\u00dfe", engine::Color{1, 1, 1, 1});
  m.Type();
  const std::vector<std::string>& shown = m.shown;
  TextTyping& typing = *m.typing;
  // The index is the number of characters typed, which is also what TypedText() takes.
  const std::vector<std::string> typed = {"", "G", "Gr", "Gr\u00fc", "Gr\u00fc\u00df", "Gr\u00fc\u00dfe"};
  ASSERT_EQ(shown.size(), typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(shown[i], typing.TypedText(i));
    // "Grüße" has five characters but seven bytes in UTF-8. A cut after three bytes would split
    // the "ü" and leave invalid text.
    EXPECT_TRUE(engine::IsValidUtf8(shown[i])) << i;
    // substr() counts bytes, and so does size() of the typed part: at index 3 "Grü" is four bytes
    // long, so the rest starts cleanly at "ß".
    EXPECT_EQ(shown[i], "<color=#FFFFFFFF>" + typed[i] + "</color><color=#00000000>" +
                            std::string("Gr\u00fc\u00dfe").substr(typed[i].size()) + "</color>")
        << i;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The name field's on-screen keyboard: typing on it re-checks the name as typing does, and it is
// closed when the screen shows again and when the control choice opens over it.
TEST(NewCharacterScreen, TheOnScreenKeyboardTypesTheNameAndClosesWithTheScreen) {
  frontend_test::FrontEnd f;
  UINewCharacter* screen = f.OpenScene<UINewCharacter>(CustomScene::UI_NEW_CHARACTER);
  ASSERT_NE(screen, nullptr);
  VirtualKeyboard* keyboard = f.rt.FindFirst<VirtualKeyboard>();
  ASSERT_NE(keyboard, nullptr);
  // The keyboard writes into the screen's own name field, not into a copy that would have to be
  // carried over.
  EXPECT_EQ(keyboard->inputField.Get(), screen->characterNameObject.Get());
  ASSERT_TRUE(f.Press("WardenButton"));
  keyboard->ShowKeyboard();
  ASSERT_TRUE(keyboard->IsKeyboardVisible());
  while (!screen->characterNameObject->text.empty()) keyboard->DeleteLetter();
  EXPECT_FALSE(screen->createButton->interactable);  // an empty name: Create is off at once
  for (const char* key : {"Key B", "Key R", "Key A", "Key N"}) ASSERT_TRUE(f.Press(key)) << key;
  // The keys are named with capitals, yet only the first letter into the empty field arrives as
  // one.
  EXPECT_EQ(screen->characterNameObject->text, "Bran");
  // The screen's own copy of the name has followed although the test never calls
  // OnCharacterNameInput(), so the keys themselves set off the check.
  EXPECT_EQ(screen->characterName, "Bran");
  EXPECT_TRUE(screen->createButton->interactable);

  screen->sceneObject().SetActive(false);
  screen->sceneObject().SetActive(true);
  EXPECT_FALSE(keyboard->IsKeyboardVisible());

  // Opened again because the step before closed it; otherwise the last check would hold without
  // the control choice doing anything.
  keyboard->ShowKeyboard();
  ASSERT_NE(screen->chooseControlsWindow.Get(), nullptr);
  screen->chooseControlsWindow->Open();
  EXPECT_FALSE(keyboard->IsKeyboardVisible());
}

TEST(NewCharacterScreen, TheClassPreviewsAreFilmedAtTheTextureResolutionAndFollowTheChosenClass) {
  struct Case {
    int stored;  // the texture-resolution setting; below 0 counts as 0, above 2 as 2
    bool highEnd;
  };
  // Both sides of the clamp are covered: -4 counts as 0 and gets the low-end texture, 9 counts as
  // 2 and gets the high-end one.
  for (const Case k : {Case{0, false}, Case{1, false}, Case{2, true}, Case{-4, false}, Case{9, true}}) {
    SCOPED_TRACE(k.stored);
    Creation c;
    // Stored before the screen opens, with a new fixture for each case, so that the screen picks
    // its texture from this value.
    GamePrefs::SaveInt(GamePrefKey::TEXTURE_RESOLUTION, k.stored);
    c.Open();
    const engine::RenderTexturePtr& expected =
        k.highEnd ? c.screen->characterClassTextureHighEnd : c.screen->characterClassTextureLowEnd;
    ASSERT_TRUE(expected);
    // Camera and image must share one texture: the camera draws into it and the image shows it, so
    // a mismatch would leave the preview without its picture.
    EXPECT_EQ(c.screen->characterClassCamera->targetTexture, expected);
    EXPECT_EQ(c.screen->characterClassTextureImage->renderTexture, expected);
  }
  // The chosen class's preview (with its companion) is the selected one.
  Creation c;
  c.Open();
  struct Choice {
    const char* button;
    // Pointers to members name the fields without needing a screen, so the same lists can be
    // searched by field and applied to the open screen.
    std::vector<engine::Ref<engine::Animator> UINewCharacter::*> selected;
  };
  const Choice choices[] = {
      {"RangerButton", {&UINewCharacter::rangerAnimator, &UINewCharacter::wolfAnimator}},
      {"WardenButton", {&UINewCharacter::wardenAnimator}},
      {"MageButton", {&UINewCharacter::mageAnimator, &UINewCharacter::iceHoundAnimator}},
  };
  const std::vector<engine::Ref<engine::Animator> UINewCharacter::*> all = {
      &UINewCharacter::rangerAnimator, &UINewCharacter::wolfAnimator, &UINewCharacter::wardenAnimator,
      &UINewCharacter::mageAnimator, &UINewCharacter::iceHoundAnimator};
  // All choices are made on the same screen, so each one must also clear the one before: after
  // Ranger, pressing Warden has to turn off both the ranger and the wolf.
  for (const Choice& choice : choices) {
    SCOPED_TRACE(choice.button);
    ASSERT_TRUE(c.Press(choice.button));
    for (auto field : all) {
      // The parentheses are needed because a call binds tighter than `->*`.
      engine::Animator* animator = (c.screen->*field).Get();
      ASSERT_TRUE(animator);
      EXPECT_EQ(animator->GetBool(UINewCharacter::SELECTED_ANIM),
                std::find(choice.selected.begin(), choice.selected.end(), field) != choice.selected.end())
          << animator->sceneObject().GetName();
    }
  }
  // The Ranger preview's button shows its arrow and hides it again.
  engine::SceneObject* arrow = c.screen->rangerAnimator->GetComponent<UINewRanger>()->arrow.Get();
  ASSERT_TRUE(arrow);
  // The Mage is the chosen class at this point, so the button works the arrow without the Ranger
  // being selected.
  for (const bool shown : {true, false}) {
    ASSERT_TRUE(c.Press("RangerPreviewButton"));
    EXPECT_EQ(arrow->activeSelf(), shown);
  }
}

}  // namespace
}  // namespace game
