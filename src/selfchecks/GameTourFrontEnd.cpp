// The tour's steps through the front end: the menu, its dialogs and the screens between it and
// the first floor.
#include <cstdio>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "session/GameData.h"
#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Display.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/MusicSingleton.h"
#include "foundation/RefreshAudioMixer.h"
#include "foundation/VolumeSlider.h"
#include "foundation/TomeLocalization.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/input/InputMapping.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/UINavigationWidgets.h"
#include "player/PlayerControls.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "session/GameManager.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UIWindowModeScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudReadouts.h"
#include "session/StartupWorkCoordinator.h"
#include "selfchecks/GameTourSteps.h"
#include "types/CustomScene.h"

namespace game::tour {

// True once three things hold in the same frame: the menu's scene is active, Play is shown and the
// startup work is done. Play alone is not enough, since the button can be on the screen while the
// startup work still runs. MainMenuFromThePauseMenu ends with this same wait.
TourOutcome MainMenu(TourDriver& d) {
  const bool up = d.Until([&d] {
    return d.Scene() == CustomScene::UI_MENU && d.Shown("PlayButton") && StartupWorkCoordinator::IsReady();
  });
  // RanOut gives a plain string, so it is wrapped as a TourOutcome: the conditional operator finds
  // no common type for nullopt and a string.
  return up ? std::nullopt : TourOutcome(d.RanOut("the settled main menu"));
}

namespace {

// The language chosen in the dialog, seen in the menu's own texts.
TourOutcome ChooseLanguage(TourDriver& d, const std::string& language, const std::string& buttonText) {
  // The press's result is not looked at: when the button is missing, the language stays what it
  // was and the next check tells of it.
  d.Press("LocalizationDialog/Language " + language);
  // The language is checked twice, first as the localization holds it, then as the menu shows it,
  // so a change that does not reach the labels fails too.
  if (TomeLocalization::CurrentLanguage() != language)
    return "choosing " + language + " left the language " + TomeLocalization::CurrentLanguage();
  const std::string shown = d.ShownText("LanguageButton/Text");
  // Read with no wait after the press, so the label has to be translated by the time Press
  // returns.
  if (shown != buttonText)
    return "in " + language + " the menu's language button reads \"" + shown + "\", not \"" + buttonText + "\"";
  return std::nullopt;
}

}  // namespace

// German first, then English: whatever language the menu came up in, the step ends in English.
TourOutcome LanguageDialog(TourDriver& d) {
  if (!d.Press("LanguageButton")) return "the main menu shows no language button";
  if (!d.Until([&d] { return d.Shown("LocalizationDialog/Language German"); }))
    return d.RanOut("the language dialog's German");
  // The dialog has to stay open over the first choice, as the second is pressed in it without
  // opening it again.
  if (TourOutcome failed = ChooseLanguage(d, "German", "Sprache")) return failed;
  if (TourOutcome failed = ChooseLanguage(d, "English", "Language")) return failed;
  d.Press("LocalizationDialog/CloseButton");
  // Shown is asked at once, so the dialog has to be gone within the frames the press itself took.
  if (d.Shown("LocalizationDialog")) return "Close left the language dialog open";
  return std::nullopt;
}

// Presses the analytics switch twice and wants a change from both presses. The second undoes the
// first, so the player's choice ends as it was found.
TourOutcome PrivacyDialog(TourDriver& d) {
  if (!d.Press("PrivacyButton")) return "the main menu shows no privacy button";
  if (!d.Until([&d] { return d.Shown("PrivacyPolicyDialog/AnalyticsConsentButton"); }))
    return d.RanOut("the privacy dialog's analytics switch");
  // With the analytics off at the start, the first round has to read on and the second off again.
  for (int i = 0; i < 2; ++i) {
    // Read anew in both rounds, since the second round starts from what the first one set.
    const bool before = AnalyticsPrivacySettings::IsAnalyticsEnabled();
    d.Press("PrivacyPolicyDialog/AnalyticsConsentButton");
    if (AnalyticsPrivacySettings::IsAnalyticsEnabled() == before)
      return std::string("the analytics switch left the analytics ") + (before ? "on" : "off");
  }
  d.Press("PrivacyPolicyDialog/CloseButton");
  if (d.Shown("PrivacyPolicyDialog")) return "Close left the privacy dialog open";
  return std::nullopt;
}

// Opens the dialog and closes it without sending anything. With no text typed, Send has to be
// shown but not interactable.
TourOutcome FeedbackDialog(TourDriver& d) {
  if (!d.Press("FeedbackButton")) return "the main menu shows no Feedback button";
  if (!d.Until([&d] { return d.Shown("FeedbackDialog/SendButton"); })) return d.RanOut("the feedback dialog");
  // The wait above has just seen this path shown, so Find's result is used without a null check.
  const auto* send = d.Find("FeedbackDialog/SendButton")->GetComponent<engine::ui::Selectable>();
  if (send && send->interactable) return "the feedback dialog's Send is on with nothing typed";
  d.Press("FeedbackDialog/CloseButton");
  if (d.Shown("FeedbackDialog")) return "Close left the feedback dialog open";
  return std::nullopt;
}

// A step that may have nothing to do: without a banner it counts as reached, so the tour goes on.
// With one, the list of games has to open from More and close again.
TourOutcome CrossPromotion(TourDriver& d) {
  if (!d.Shown("MainMenuCanvas/CrossPromoPanel/Banner")) return std::nullopt;  // no catalogue address
  if (!d.Press("MainMenuCanvas/CrossPromoPanel/Banner/MoreButton")) return "the cross-promotion banner shows no More";
  if (!d.Until([&d] { return d.Shown("CrossPromoDialog/CloseButton"); })) return d.RanOut("the list of games");
  d.Press("CrossPromoDialog/CloseButton");
  if (d.Shown("CrossPromoDialog")) return "Close left the list of games open";
  return std::nullopt;
}

// Opens the general page from the menu and leaves it open: MusicVolume, SoundVolumeByDrag and
// WindowModeAndResolution look for their controls on it without opening it. The screen shake stays
// as the one press left it.
TourOutcome GeneralSettings(TourDriver& d) {
  if (!d.Press("SettingsButton")) return "the main menu shows no settings button";
  if (!d.Until([&d] { return d.Shown("GeneralSettings/ScreenshakeToggle"); })) return d.RanOut("the general settings");
  // Both reads pass the same default, so a setting not stored yet compares correctly: it reads
  // true here and has to read false after the press.
  const bool before = GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true);
  d.Press("GeneralSettings/ScreenshakeToggle");
  if (GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true) == before)
    return std::string("the screen-shake switch left the setting ") + (before ? "on" : "off");
  return std::nullopt;
}

// ---- The general page's display, the key bindings ----

namespace {

// A level for the messages, -6.5 as "-6.50 dB". The checks compare the unrounded floats, so two
// levels that look alike in a message can still differ.
std::string Decibels(float db) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f dB", static_cast<double>(db));
  return text;
}

// The display in words, read at the moment of the call. Callers keep the string when they need the
// earlier state after a change; the checks themselves compare the screen's fields, not this text.
std::string DisplayState() {
  const engine::Screen& screen = engine::Screen::Current();
  const char* mode = screen.fullScreenMode == engine::FullScreenMode::ExclusiveFullScreen ? "exclusive full screen"
                     : screen.fullScreenMode == engine::FullScreenMode::FullScreenWindow  ? "a full-screen window"
                     : screen.fullScreenMode == engine::FullScreenMode::MaximizedWindow   ? "a maximised window"
                                                                                           : "a window";
  return std::string(mode) + " of " + std::to_string(screen.width) + " x " + std::to_string(screen.height);
}

// Back on the general page applies its display choices as the settings close; the menu's settings
// button opens the page again.
TourOutcome OutOfTheSettingsAndIn(TourDriver& d) {
  // Expects the general page to be the one on top, and ends with it open again. Objects of the
  // page found before the call should be looked up anew after it.
  if (!d.Press("GeneralSettings/BackButton")) return "the general settings show no Back";
  // Both conditions are needed: the settings gone, and the menu's button shown, because that
  // button is pressed next.
  if (!d.Until([&d] { return !d.Shown("SettingsWindows") && d.Shown("SettingsButton"); }))
    return d.RanOut("the main menu after the general settings");
  d.Press("SettingsButton");
  if (!d.Until([&d] { return d.Shown("GeneralSettings/ControlsButton"); })) return d.RanOut("the general settings again");
  return std::nullopt;
}

// KeyRebound builds the row's path and its messages from this name. ReboundKeyOnTheFloor closes
// the map with the same action.
const std::string kReboundAction = PlayerControls::ACTION_OPEN_MAP;
// Lower-case characters, as PressKey takes them, while the binding's label is searched for a
// capital N. KeyRebound presses the new key to bind it; ReboundKeyOnTheFloor then tries both, so
// the two steps have to agree on them.
constexpr int kOldMapKey = 'm', kNewMapKey = 'n';

}  // namespace

// Moves the music slider one step down with a stick and compares the mixer's level with the one
// the new setting should give. Before that it makes sure that this mixer is the one the menu's
// music plays through.
TourOutcome MusicVolume(TourDriver& d) {
  const std::string path = "GeneralSettings/MusicVolumeSlider";
  engine::SceneObject* object = d.Find(path);
  const engine::ui::Slider* slider = object ? object->GetComponent<engine::ui::Slider>() : nullptr;
  const VolumeSlider* volume = object ? object->GetComponent<VolumeSlider>() : nullptr;
  if (!slider || !volume) return std::string("the general settings show no music volume");
  // The slider drives the mixer the menu's music plays through.
  const engine::AudioMixerPtr mixer = volume->mixer;
  const MusicSingleton* player = engine::Runtime::Current().FindFirst<MusicSingleton>();
  const engine::AudioSource* music = player ? player->musicSource.Get() : nullptr;
  // Compares the mixers themselves, not their names: if the music ran through another mixer, the
  // level read below could change without the player hearing it.
  if (!mixer || !music || !music->outputAudioMixerGroup || music->outputAudioMixerGroup->audioMixer() != mixer)
    return std::string("the music volume drives no mixer the menu's music plays through");
  // Asks the mixer anew at every call, so the same lambda gives the level before and after the
  // step.
  const auto level = [&mixer] {
    float db = 0.0f;
    mixer->GetFloat(RefreshAudioMixer::PARAM_MUSIC_VOLUME, db);
    return db;
  };
  const float before = level();
  // The slider counts in tens of the setting: at value 7 the setting is 70.
  const int settingBefore = static_cast<int>(slider->value()) * 10;
  // A step down with a gamepad's stick, as a player turns the music lower; the pad unplugged after.
  platform::InputSystem& input = platform::InputSystem::Get();
  // The id is kept so that exactly this pad can be unplugged after the step.
  const int pad = input.ConnectJoystick("Tour gamepad").id();
  // A frame with the pad connected, so the game has run with it before the stick moves.
  d.Frame();
  // The outcome is held back instead of returned at once, so the pad is unplugged on a failure as
  // well and later steps do not start with it connected.
  TourOutcome stepped = StepSlider(d, path, -1, "the music volume slider");
  input.DisconnectJoystick(pad);
  d.Frame();
  if (stepped) return stepped;
  const int setting = static_cast<int>(slider->value()) * 10;
  const float after = level();
  // An exact comparison of floats: the mixer has to hold the very value CalculateVolumeInDb
  // returns for this setting, with no tolerance for a conversion on the way.
  if (after != VolumeSlider::CalculateVolumeInDb(setting))
    return "the music volume at " + std::to_string(setting) + " left the mixer's level at " + Decibels(after) +
           ", not " + Decibels(VolumeSlider::CalculateVolumeInDb(setting));
  CustomUtils::LogImportantProgramPhase("Tour: the music volume went from " + std::to_string(settingBefore) + " to " +
                                        std::to_string(setting) + ": the menu music's mixer level " +
                                        RefreshAudioMixer::PARAM_MUSIC_VOLUME + " from " + Decibels(before) + " to " +
                                        Decibels(after));
  return std::nullopt;
}

// Drives the slider by mouse alone: press, drag, release. Then it closes and reopens the page and
// reads the stored setting, so both the slider's response and the saving are covered.
TourOutcome SoundVolumeByDrag(TourDriver& d) {
  const std::string path = "GeneralSettings/SoundVolumeSlider";
  engine::SceneObject* object = d.Find(path);
  const engine::ui::Slider* slider = object ? object->GetComponent<engine::ui::Slider>() : nullptr;
  const auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!slider || !rect) return std::string("the general settings show no sound volume");
  const int settingBefore = static_cast<int>(slider->value()) * 10;
  // Where the slider is drawn, a fraction of its length from its left end.
  const auto along = [rect](float t) {
    using engine::ui::RectTransformUtility;
    // The rectangle is read at every call, so the point follows the slider if its layout changes.
    // With x 100 and width 400, t = 0.2 gives canvas x 180, at half the height; this is then
    // turned into a screen point, which the pointer needs.
    const engine::Rect r = RectTransformUtility::CanvasRect(*rect);
    return RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width * t, r.y + r.height * 0.5f});
  };
  // The mouse comes to rest on the slider, presses a fifth along and drags to 0.6 of its length.
  constexpr float kFrom = 0.2f, kTo = 0.6f;
  // The pointer gets a frame of its own on the slider before the button goes down, so that the
  // press begins there and not where the pointer was before.
  AutoTestVirtualActions::SetPointerPosition(along(kFrom));
  d.Frame();
  AutoTestVirtualActions::SetPointerButton(0, true);
  d.Frame();
  // Read between the press and the first move: a press alone has to bring the slider to the
  // pointer, a fifth along, which is value 2 and setting 20.
  const int pressed = static_cast<int>(slider->value()) * 10;
  // Four equal moves of a tenth of the length, to 0.3, 0.4, 0.5 and 0.6, with a frame after each,
  // so the slider sees a drag and not one jump.
  for (int i = 1; i <= 4; ++i) {
    AutoTestVirtualActions::SetPointerPosition(along(kFrom + (kTo - kFrom) * static_cast<float>(i) / 4));
    d.Frame();
  }
  AutoTestVirtualActions::SetPointerButton(0, false);
  d.Frame();
  // Read after the release, so letting go must not change the value either.
  const int dragged = static_cast<int>(slider->value()) * 10;
  if (pressed != 20 || dragged != 60)
    return "the sound volume slider pressed at a fifth read " + std::to_string(pressed) + " and dragged to 0.6 " +
           std::to_string(dragged) + ", not 20 and 60";
  // The level is stored as the page hides.
  if (TourOutcome out = OutOfTheSettingsAndIn(d)) return out;
  // The default of -1 is no value the slider can give here, so a setting that was not stored
  // cannot pass for the dragged 60.
  const int stored = GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, -1);
  if (stored != dragged) return "the sound volume dragged to " + std::to_string(dragged) + " was stored as " + std::to_string(stored);
  CustomUtils::LogImportantProgramPhase("Tour: the mouse dragged the sound volume from " + std::to_string(settingBefore) +
                                        " to " + std::to_string(pressed) + " where it pressed and on to " +
                                        std::to_string(dragged) + ", stored as " + std::to_string(stored));
  return std::nullopt;
}

// Changes the window mode and the resolution, leaves the page to apply them, and compares the
// screen with the choices. Afterwards it goes back to the first mode, because the rest of the tour
// runs on this display.
TourOutcome WindowModeAndResolution(TourDriver& d) {
  // Off the desktop the step is reached when neither picker is shown; there is nothing to change.
  if (!CustomPlatformUtils::IsPCVersion()) {
    if (d.Shown("GeneralSettings/WindowMode") || d.Shown("GeneralSettings/Resolution"))
      return std::string("the general settings show the desktop's display pickers on a phone");
    CustomUtils::LogImportantProgramPhase("Tour: no window mode or resolution to pick on this platform");
    return std::nullopt;
  }
  // A reference, read again after the settings close, while the mode and the size below are copies
  // that keep the state to return to.
  const engine::Screen& screen = engine::Screen::Current();
  const engine::FullScreenMode modeBefore = screen.fullScreenMode;
  const engine::Resolution sizeBefore = screen.CurrentResolution();
  const std::string before = DisplayState();
  // The mode one to the right (Maximized to Windowed frees the resolution), a size one smaller.
  // Leaving the page applies them.
  const std::string modeWas = d.ShownText("GeneralSettings/WindowMode/Value");
  if (!d.Press("GeneralSettings/WindowMode/ArrowRight")) return "the general settings show no window mode";
  // The picker's text has to change with the press itself, before anything is applied; the screen
  // is compared further down.
  if (d.ShownText("GeneralSettings/WindowMode/Value") == modeWas) return "the window mode still reads " + modeWas;
  // Pressed after the mode, since the resolution can be picked once the mode allows it.
  if (!d.Press("GeneralSettings/Resolution/ArrowLeft")) return "the general settings show no resolution";
  // What was picked is noted before the page closes, because leaving the page is what applies it
  // and the comparison needs the choice as it stood then.
  const UIWindowModeScript::WindowMode mode = d.Find("GeneralSettings/WindowMode")->GetComponent<UIWindowModeScript>()->SelectedMode();
  const engine::Resolution size = UIResolutionScript::GetSelectedResolution();
  if (TourOutcome failed = OutOfTheSettingsAndIn(d)) return failed;
  // The mode and both sides of the size have to match the choice. A screen that took the mode but
  // kept its old size fails here.
  if (UIWindowModeScript::FromCurrentScreenMode() != mode || screen.width != size.width || screen.height != size.height)
    return "the display is " + DisplayState() + " after " + d.ShownText("GeneralSettings/WindowMode/Value") + " and " +
           std::to_string(size.width) + " x " + std::to_string(size.height) + " were picked";
  // Kept as text now, since the display is changed back before the log line is written.
  const std::string picked = DisplayState();
  // The mode back to the left: the display as it was for the floors to come.
  d.Press("GeneralSettings/WindowMode/ArrowLeft");
  if (TourOutcome failed = OutOfTheSettingsAndIn(d)) return failed;
  // Just the mode is stepped back, not the resolution: the old size is expected to return together
  // with the old mode, and this check fails when it does not.
  if (screen.fullScreenMode != modeBefore || screen.CurrentResolution() != sizeBefore)
    return "the display is " + DisplayState() + ", not " + before + " again";
  CustomUtils::LogImportantProgramPhase("Tour: the display went from " + before + " to " + picked + ", and back");
  return std::nullopt;
}

// Goes one page deeper, from the general settings to the controls, and stays there for
// LayoutEditor. The automatic turn is pressed once and keeps its new value.
TourOutcome ControlsSettings(TourDriver& d) {
  if (!d.Press("GeneralSettings/ControlsButton")) return "the general settings show no Controls";
  if (!d.Until([&d] { return d.Shown("ControlsSettings/AutoRotateInCombatToggle"); }))
    return d.RanOut("the controls settings");
  const bool before = CameraAutoRotateToggle::IsInCombatAutoRotateEnabled();
  d.Press("ControlsSettings/AutoRotateInCombatToggle");
  if (CameraAutoRotateToggle::IsInCombatAutoRotateEnabled() == before)
    return std::string("the automatic turn in combat stayed ") + (before ? "on" : "off");
  return std::nullopt;
}

// Opens the editor, compares it with the catalogue and closes it with nothing moved, so this step
// makes no change to the layout.
TourOutcome LayoutEditor(TourDriver& d) {
  if (!d.Press("ControlsSettings/CustomizeLayoutButton")) return "the controls settings show no layout button";
  if (!d.Until([&d] { return d.Shown("CustomizeLayout/HudSpace/Items"); })) return d.RanOut("the layout editor");
  const CustomizeLayoutWindow* editor = d.Find("CustomizeLayout")->GetComponent<CustomizeLayoutWindow>();
  // The scheme is looked up by the number the editor itself reports, so the comparison holds for
  // whichever scheme is being edited.
  const CatalogScheme* scheme = ControlLayoutContent::ForRuntime().FindScheme(editor->Scheme());
  // Compares counts, not the controls themselves: a scheme with 12 items needs 12 entries in the
  // editor.
  if (!scheme || editor->Entries().size() != scheme->items.size())
    return "the layout editor shows " + std::to_string(editor->Entries().size()) + " controls of scheme " +
           std::to_string(editor->Scheme());
  d.Press("CustomizeLayout/CloseButton");
  // Waits for the button that ActionMappingSettings presses next, which also shows that Close led
  // back to the controls page.
  if (!d.Until([&d] { return d.Shown("ControlsSettings/ActionMappingButton"); }))
    return d.RanOut("the controls settings after the layout editor");
  return std::nullopt;
}

// Leaves the action mapping open, since KeyRebound works on its rows.
TourOutcome ActionMappingSettings(TourDriver& d) {
  if (!d.Press("ControlsSettings/ActionMappingButton")) return "the controls settings show no action mapping";
  if (!d.Until([&d] { return d.Shown("ActionMappingSettings/ControlMapper"); })) return d.RanOut("the action mapping");
  return std::nullopt;
}

// Rebinds the map key with the mouse as a player would: wheel the list down to the row, click its
// keyboard binding, press the new key. The new binding is left in place, because
// ReboundKeyOnTheFloor tries it in play.
TourOutcome KeyRebound(TourDriver& d) {
  if (!CustomPlatformUtils::IsPCVersion()) {
    CustomUtils::LogImportantProgramPhase("Tour: no keyboard bindings to change on this platform");
    return std::nullopt;
  }
  const std::string key = "ActionMappingSettings/Rows/Viewport/Content/Row " + kReboundAction + "/Keyboard";
  // The old label is needed at the end, to tell a changed binding from one that merely contains
  // the right letter.
  const std::string was = d.ShownText(key);
  // The objects found here are used over all the frames that follow, so the list must keep its
  // rows while it scrolls.
  engine::SceneObject* binding = d.Find(key);
  engine::SceneObject* list = d.Find("ActionMappingSettings/Rows");
  const auto* rect = binding ? binding->GetComponent<engine::ui::RectTransform>() : nullptr;
  const auto* view = list ? list->GetComponent<engine::ui::ScrollRect>() : nullptr;
  // Tests everything the lambdas below dereference, the viewport included.
  if (!rect || !view || !view->viewport) return "the action mapping shows no keyboard binding of " + kReboundAction;
  using engine::ui::RectTransformUtility;
  // True when the row's full height lies within the viewport; touching an edge counts as inside,
  // and the horizontal position is ignored. With a view from 100 to 400, a row from 380 to 420 is
  // still out, and one from 360 to 400 is in.
  const auto inView = [rect, view] {
    const engine::Rect r = RectTransformUtility::CanvasRect(*rect), port = RectTransformUtility::CanvasRect(*view->viewport);
    return r.y >= port.y && r.y + r.height <= port.y + port.height;
  };
  // Layout is measured in canvas units but the pointer moves in screen points, hence the
  // conversion.
  const auto middle = [](const engine::ui::RectTransform& of) {
    const engine::Rect r = RectTransformUtility::CanvasRect(of);
    return RectTransformUtility::ScreenPointOf(of, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  };
  // A row in view from the start would make the wheel's part prove nothing, so this counts as a
  // failure and not as a shortcut.
  if (inView()) return kReboundAction + "'s row shows before the list is scrolled";
  // The mouse rests on the list and its wheel turns down until the row lies in the list's view.
  AutoTestVirtualActions::SetPointerPosition(middle(*view->viewport));
  // The pointer rests a frame over the list before the wheel turns, so that the scroll has this
  // list under it.
  d.Frame();
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, 1.0f);
  const bool scrolled = d.Until(inView);
  // Set back before the result is looked at, so the wheel does not keep turning after a failed
  // wait.
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_SCROLL, 0.0f);
  if (!scrolled) return d.RanOut(kReboundAction + "'s row scrolled into view");
  // One frame with the wheel at rest before the row's position is taken for the click; a row still
  // moving would be missed.
  d.Frame();
  // The mouse clicks the row's keyboard binding, which waits for a key; the new key takes its place.
  AutoTestVirtualActions::SetPointerPosition(middle(*rect));
  // The pointer arrives first and the button goes down a frame later, as with the slider's drag.
  d.Frame();
  AutoTestVirtualActions::SetPointerButton(0, true);
  d.Frame();
  AutoTestVirtualActions::SetPointerButton(0, false);
  // The label reads "..." while the binding waits for a key. A key pressed before that would act
  // as an ordinary key and bind nothing.
  if (!d.Until([&d, &key] { return d.ShownText(key) == "..."; })) return d.RanOut("the wait for a new key");
  CustomUtils::LogImportantProgramPhase("Tour: the wheel scrolled the key bindings down to " + kReboundAction +
                                        "'s row, out of view before, and the mouse clicked its keyboard binding");
  d.PressKey(kNewMapKey);
  const std::string now = d.ShownText(key);
  // The label must contain N and differ from the old one. From "M" to "N" passes; "M" unchanged
  // fails, and so does a label that read "N" before the step.
  if (now.find('N') == std::string::npos || now == was)
    return kReboundAction + " reads \"" + now + "\" after N was pressed";
  CustomUtils::LogImportantProgramPhase("Tour: " + kReboundAction + "'s keys went from \"" + was + "\" to \"" + now + "\"");
  return std::nullopt;
}

// Depends on KeyRebound's binding: the new key has to open the map in play and the old one must
// not. On platforms where nothing was rebound it has nothing to try.
TourOutcome ReboundKeyOnTheFloor(TourDriver& d) {
  if (!CustomPlatformUtils::IsPCVersion()) return std::nullopt;
  const std::string map = "CharacterSheet/MapTabContent";
  // The new key opens the map (pressed again while the floor still starts up)...
  for (int tries = 0; tries < 60 && !d.Shown(map); ++tries) {
    d.PressKey(kNewMapKey);
    // Waits for the map or for the eleventh time the condition is asked, whichever comes first.
    // Both end the wait with true, so the result is ignored and the loop's own test of the map
    // decides whether N is pressed again.
    d.Until([&d, &map, n = 0]() mutable { return d.Shown(map) || ++n > 10; });
  }
  if (!d.Shown(map)) return d.RanOut("the map opened by N");
  // The map has to be closed again before the old key is tried, or the check below would find it
  // open from N.
  if (TourOutcome failed = CloseSheet(d, PlayerControls::ACTION_OPEN_MAP, "the map opened by N")) return failed;
  // ... and the old one no longer does.
  for (int i = 0; i < 5; ++i) {
    d.PressKey(kOldMapKey);
    // The same short wait after each press of the old key, which gives a map that opens a few
    // frames late the time to show.
    if (!d.Until([&d, &map, n = 0]() mutable { return d.Shown(map) || ++n > 10; })) break;
    // The wait also ends when its count runs out, so the map is asked for once more to tell the
    // two apart.
    if (d.Shown(map)) return std::string("M still opens the map after its binding went to N");
  }
  CustomUtils::LogImportantProgramPhase("Tour: on the floor N opened the map and M did nothing");
  return std::nullopt;
}

// Cancel goes up a page at a time, and the action mapping lies three deep: mapping, controls,
// general. The loop stops as soon as the settings are gone, so no further cancel reaches the menu.
TourOutcome BackToTheMenu(TourDriver& d) {
  for (int i = 0; i < 3 && d.Shown("SettingsWindows"); ++i) d.PressAction(PlayerControls::ACTION_UI_CANCEL);
  if (d.Shown("SettingsWindows")) return "cancel three times left the settings open";
  if (!d.Shown("PlayButton")) return "the main menu is not shown after the settings";
  return std::nullopt;
}

TourOutcome AdsConsent(TourDriver& d) {
  // The remote values choose the consent service's form or the menu's own dialog.
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  // Without a remote configuration the menu's own dialog is expected, the same as when the value
  // is off.
  const bool form = remote && remote->GetUMPGDPRRequestEnabled();
  const std::string yes = form ? "ConsentForm/ConsentButton" : "EuConsentDialog/YesButton";
  if (!d.Press("PlayButton")) return "the main menu shows no Play";
  // The message names the dialog that was expected, which tells a reader of the log which way the
  // remote value pointed.
  if (!d.Until([&d, &yes] { return d.Shown(yes); })) return d.RanOut(form ? "the consent form" : "the consent dialog");
  // The answer leads on to another scene; NewCharacter, which starts there, does the waiting for
  // it.
  d.Press(yes);
  return std::nullopt;
}

namespace {

// Shared by the three steps that create a hero. The scene and the button are asked together, as
// the scene can be active before its window is shown.
TourOutcome NewCharacterScreen(TourDriver& d) {
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_NEW_CHARACTER && d.Shown("NewCharacterWindow/CreateButton"); }))
    return d.RanOut("the new-character screen");
  return std::nullopt;
}

}  // namespace

TourOutcome NewCharacter(TourDriver& d) {
  // A folder that holds saves leads to the load window first, where Create leads on.
  const auto listed = [&d] { return d.Scene() == CustomScene::UI_LOAD_CHARACTER && d.Shown("LoadGameWindow/CreateButton"); };
  // Ends on either of the two screens, so the step works the same with an empty save folder and
  // with one that holds heroes.
  if (!d.Until([&d, &listed] { return listed() || d.Scene() == CustomScene::UI_NEW_CHARACTER; }))
    return d.RanOut("the new-character screen or the load window");
  // Asked again to learn which of the two ended the wait; on the new-character screen there is
  // nothing to press.
  if (listed()) d.Press("LoadGameWindow/CreateButton");
  return NewCharacterScreen(d);
}

// Clears the generated name and types "Alrik" key by key. LoadWindow, FloorFromTheLoadWindow and
// kFirstHero look for exactly this name, so a change here has to be made there too.
TourOutcome OnScreenKeyboard(TourDriver& d) {
  d.Frame();  // the screen's start: its generated name
  // The pad is connected, and a frame passes, before the name field is pressed. This step does not
  // unplug it.
  platform::InputSystem::Get().ConnectJoystick("Tour gamepad");
  d.Frame();
  if (!d.Press("NewCharacterWindow/CharacterName")) return "the new-character screen shows no name field";
  if (!d.Until([&d] { return d.Shown("VirtualKeyboard/Keys/Key Delete"); })) return d.RanOut("the on-screen keyboard");
  engine::SceneObject* fieldObject = d.Find("NewCharacterWindow/CharacterName");
  UINavigationInputField* field = fieldObject ? fieldObject->GetComponent<UINavigationInputField>() : nullptr;
  if (!field) return "the name field is gone";
  // Deletes one character a press until the field is empty. The limit of 40 ends the loop when the
  // key does nothing; leftover letters then fail the comparison below.
  for (int i = 0; i < 40 && !field->text.empty(); ++i) d.Press("VirtualKeyboard/Keys/Key Delete");
  // The keys are named in capitals, yet the text must come out as "Alrik": the keyboard has to
  // give a capital first and small letters after it.
  for (const char* key : {"A", "L", "R", "I", "K"}) d.Press(std::string("VirtualKeyboard/Keys/Key ") + key);
  if (field->text != "Alrik") return "the keys typed \"" + field->text + "\", not \"Alrik\"";
  // Cancel is meant to close the keyboard alone, since Intro presses its buttons on the same
  // new-character screen.
  d.PressAction(PlayerControls::ACTION_UI_CANCEL);
  if (!d.Until([&d] { return !d.Shown("VirtualKeyboard/Keys"); })) return d.RanOut("the keyboard closed by cancel");
  return std::nullopt;
}

// Picks the class and creates the hero under the name now in the field. ThrowawayHeroFloor uses it
// too, there with the generated name.
TourOutcome Intro(TourDriver& d) {
  if (!d.Press("NewCharacterWindow/WardenButton")) return "the new-character screen shows no Warden";
  if (!d.Press("NewCharacterWindow/CreateButton")) return "the new-character screen shows no Create";
  if (!d.Until([&d] { return d.Shown("IntroLoadingWindow/ContinueButton"); })) return d.RanOut("the intro's Continue");
  return std::nullopt;
}

TourOutcome LoadingScreen(TourDriver& d) {
  d.Press("IntroLoadingWindow/ContinueButton");
  // The scene is part of the condition because the intro's button is called ContinueButton as
  // well: by the name alone the wait could end on the button just pressed.
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Shown("ContinueButton"); }))
    return d.RanOut("the loading screen's Continue");
  return std::nullopt;
}

// Reached when the level is loaded, not when the scene changes, since the steps that follow need a
// floor in play.
TourOutcome Floor(TourDriver& d) {
  d.Press("ContinueButton");
  // IsInstanceSet comes first, so the manager is not read in the frames before it exists.
  if (!d.Until([] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }))
    return d.RanOut("the first floor's start");
  return std::nullopt;
}

namespace {

// Without a game manager this reads as not paused.
bool Paused() { return GameManager::IsInstanceSet() && GameManager::IsGamePaused(); }

// The pause menu by its key, its own page up.
TourOutcome OpenPauseMenu(TourDriver& d) {
  d.PressAction(PlayerControls::ACTION_OPEN_MENU);
  // The pause and the page are both awaited; the callers press a button of that page next.
  if (!d.Until([&d] { return Paused() && d.Shown("PauseMenu/Menu/ResumeButton"); })) return d.RanOut("the pause menu");
  return std::nullopt;
}

}  // namespace

// Flips the frame-rate switch inside the pause menu, resumes, and then checks the HUD, so the
// setting has to be stored and also to act on the running game.
TourOutcome PauseMenuSettings(TourDriver& d) {
  if (TourOutcome failed = OpenPauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/SettingsButton")) return "the pause menu shows no settings button";
  if (!d.Until([&d] { return d.Shown("PauseMenu/GeneralSettings/ShowFpsToggle"); }))
    return d.RanOut("the pause menu's general settings");
  const bool before = GamePrefs::LoadBool(GamePrefKey::SHOW_FPS, false);
  d.Press("PauseMenu/GeneralSettings/ShowFpsToggle");
  if (GamePrefs::LoadBool(GamePrefKey::SHOW_FPS, false) == before)
    return std::string("the frame-rate switch left the setting ") + (before ? "on" : "off");
  // Stops at the menu's own page, where a further cancel would no longer be a step back through
  // the settings.
  for (int i = 0; i < 3 && !d.Shown("PauseMenu/Menu/ResumeButton"); ++i) d.PressAction(PlayerControls::ACTION_UI_CANCEL);
  if (!d.Press("PauseMenu/Menu/ResumeButton")) return "cancel did not lead back to the pause menu's page";
  // Play goes on, and the HUD's frame-rate read-out follows the switch.
  const bool shown = d.Until([before] {
    // Looked up in each frame, and a missing manager or counter just keeps the wait going until
    // the frames run out.
    const GuiManager* gui = GuiManager::InstanceIfSet();
    const HUDFPS* counter = gui ? gui->fpsCounter.Get() : nullptr;
    // The setting was the opposite before the press: with the read-out off before, the wait ends
    // when showFps is true and play goes on.
    return !Paused() && counter && counter->showFps != before;
  });
  return shown ? std::nullopt : TourOutcome(d.RanOut("the HUD's frame-rate read-out following the switch"));
}

// Leaves the floor by way of the question and ends with MainMenu's own wait, so the next step
// starts from a settled menu.
TourOutcome MainMenuFromThePauseMenu(TourDriver& d) {
  if (TourOutcome failed = OpenPauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/MainMenuButton")) return "the pause menu shows no main-menu button";
  if (!d.Until([&d] { return d.Shown("MainMenuDialog/ConfirmButton"); })) return d.RanOut("the main-menu question");
  d.Press("MainMenuDialog/ConfirmButton");
  return MainMenu(d);
}

// The load window once it has at least one row, or null when the frames ran out. The pointer is
// not owned by the caller and should not be kept past a change of scene.
const UILoadGameWindow* ListedLoadWindow(TourDriver& d) {
  const UILoadGameWindow* window = nullptr;
  const bool listed = d.Until([&d, &window] {
    // The scene and its button come first; the window is looked for after that, as its rows may be
    // filled some frames later.
    if (d.Scene() != CustomScene::UI_LOAD_CHARACTER || !d.Shown("LoadGameWindow/LoadButton")) return false;
    window = engine::Runtime::Current().FindFirst<UILoadGameWindow>();
    return window && !window->ActiveRows().empty();
  });
  return listed ? window : nullptr;
}

// The window has to come up with the hero from this tour already selected, because
// FloorFromTheLoadWindow presses Load without choosing a row.
TourOutcome LoadWindow(TourDriver& d) {
  if (!d.Press("PlayButton")) return "the main menu shows no Play";
  const UILoadGameWindow* window = ListedLoadWindow(d);
  if (!window) return d.RanOut("the load window listing the hero");
  const UILoadGameRow* selected = window->lastSelectedRow.Get();
  // A missing selection or label becomes "(none)", which fails the comparison and reads clearly in
  // the message.
  const std::string name = selected && selected->characterName ? selected->characterName->text : "(none)";
  if (name != "Alrik") return "the load window selects \"" + name + "\", not the hero made on this tour";
  return std::nullopt;
}

TourOutcome FloorFromTheLoadWindow(TourDriver& d) {
  if (!d.Press("LoadGameWindow/LoadButton")) return "the load window shows no Load";
  // The scene is checked with the button, as in LoadingScreen, before Continue is pressed.
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOADING_SCREEN && d.Shown("ContinueButton"); }))
    return d.RanOut("the loading screen's Continue after Load");
  d.Press("ContinueButton");
  if (!d.Until([] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }))
    return d.RanOut("the loaded hero's floor");
  // A floor that loaded is not enough: the name shows that it was loaded for the selected hero and
  // not for another save.
  const std::string loaded = GameData::Instance().loadedCharacterName;
  if (loaded != "Alrik") return "the floor holds \"" + loaded + "\", not the hero loaded";
  if (!CharacterManager::IsInstanceSet() || !CharacterManager::GetPlayerCharacter()) return "the floor holds no hero";
  return std::nullopt;
}

// Goes through the load window's Create to the new-character screen and turns the hardcore switch
// on. No hero is created, and the step ends with the explanation still open.
TourOutcome NewHardcoreCharacter(TourDriver& d) {
  if (!d.Press("PlayButton")) return "the main menu shows no Play";
  if (!d.Until([&d] { return d.Scene() == CustomScene::UI_LOAD_CHARACTER && d.Shown("LoadGameWindow/CreateButton"); }))
    return d.RanOut("the load window's Create");
  d.Press("LoadGameWindow/CreateButton");
  if (TourOutcome failed = NewCharacterScreen(d)) return failed;
  d.Frame();  // the screen's start: its generated name
  if (!d.Press("NewCharacterWindow/HardcoreToggle")) return "the new-character screen shows no hardcore switch";
  // Asked without a wait: the explanation has to be up by the end of the press.
  if (!d.Shown("NewCharacterWindow/HardcoreDialog")) return "the hardcore switch shows no word on what it means";
  return std::nullopt;
}

// ---- Deleting in the load window ----

namespace {

// Must stay the name OnScreenKeyboard types. ThrowawayRow takes any other name for the throwaway
// hero.
constexpr const char* kFirstHero = "Alrik";
const std::string kDeleteDialog = "LoadGameWindow/DeleteDialog";

// The throwaway hero's row: the listed one that is not the tour's first hero.
const UILoadGameRow* ThrowawayRow(const UILoadGameWindow& window) {
  // Gives the first row with another name and skips rows without a label. It singles out the right
  // hero only while the list holds just the two, which LoadWindowWithTheThrowawayHero checks
  // before anything is deleted.
  for (const auto& ref : window.ActiveRows())
    if (const UILoadGameRow* row = ref.Get(); row && row->characterName && row->characterName->text != kFirstHero)
      return row;
  return nullptr;
}

std::string RowName(const UILoadGameRow* row) {
  return row && row->characterName ? row->characterName->text : std::string("(none)");
}

// The load window shown with its throwaway hero's row, and that row's delete button pressed (or,
// `byKey`, the Delete key pressed with the row selected): the question up. The row, none when not.
const UILoadGameRow* AskToDelete(TourDriver& d, TourOutcome& failed, bool byKey = false) {
  // The caller passes failed in empty: the return at the end gives null whenever it holds a text,
  // even if the question came up.
  const UILoadGameWindow* window = ListedLoadWindow(d);
  const UILoadGameRow* row = window ? ThrowawayRow(*window) : nullptr;
  if (!row) {
    failed = window ? "the load window lists no throwaway hero" : d.RanOut("the load window");
    return nullptr;
  }
  if (byKey) {
    // The Delete key acts on the selected row, so with another row selected the question would be
    // about the wrong hero. The button's way needs no such check, as it belongs to its row.
    if (window->lastSelectedRow.Get() != row) {
      failed = "the load window selects \"" + RowName(window->lastSelectedRow.Get()) + "\", not \"" + RowName(row) + "\"";
      return nullptr;
    }
    // Held for one frame and released for the next, before the question is waited for.
    AutoTestVirtualActions::SetKey(platform::KeyCode::Delete, true);
    d.Frame();
    AutoTestVirtualActions::SetKey(platform::KeyCode::Delete, false);
    d.Frame();
    if (!d.Until([&d] { return d.Shown(kDeleteDialog + "/YesButton"); })) failed = d.RanOut("the Delete key's question");
  } else if (!row->deleteButton || !d.Press(row->deleteButton->sceneObject()))
    failed = "the row of \"" + RowName(row) + "\" shows no delete button";
  else if (!d.Until([&d] { return d.Shown(kDeleteDialog + "/YesButton"); }))
    failed = d.RanOut("the delete question");
  return failed ? nullptr : row;
}

// The files in the hero's backup folder.
std::size_t Backups(const std::string& hero) {
  // No valid path or no folder counts as 0 backups, so a hero without any compares equal before
  // and after the delete.
  const std::optional<std::string> folder = GameSave::SafeChildPath(CustomConstants::BACKUP_FOLDER_PATH, hero);
  return folder && engine::Directories::Exists(*folder) ? engine::Directories::GetFiles(*folder).size() : 0;
}

}  // namespace

// Starts in the load window and runs the first hero's steps again, from Create to the loaded
// floor, to get a second save that can be deleted.
TourOutcome ThrowawayHeroFloor(TourDriver& d) {
  if (!d.Press("LoadGameWindow/CreateButton")) return "the load window shows no Create";
  if (TourOutcome failed = NewCharacterScreen(d)) return failed;
  d.Frame();  // the screen's start: its generated name
  if (TourOutcome failed = Intro(d)) return failed;
  if (TourOutcome failed = LoadingScreen(d)) return failed;
  if (TourOutcome failed = Floor(d)) return failed;
  const std::string name = GameData::Instance().loadedCharacterName;
  // The rows are told apart by name alone, so two heroes called Alrik would leave no throwaway to
  // find.
  if (name == kFirstHero) return "the throwaway hero took the name of the tour's first, \"" + name + "\"";
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero) return std::string("the throwaway hero's floor holds no hero");
  if (hero->hardcore) return "the throwaway hero \"" + name + "\" is hardcore";
  return std::nullopt;
}

// Both the count and the order are checked: exactly two rows, the newest hero on top and selected.
// The delete steps build on this.
TourOutcome LoadWindowWithTheThrowawayHero(TourDriver& d) {
  if (!d.Press("PlayButton")) return "the main menu shows no Play";
  const UILoadGameWindow* window = ListedLoadWindow(d);
  if (!window) return d.RanOut("the load window");
  std::vector<std::string> names;
  for (const auto& ref : window->ActiveRows()) names.push_back(RowName(ref.Get()));
  // The name comes from the game's data, which still holds the hero last played, since the
  // generated name is not known beforehand.
  const std::string throwaway = GameData::Instance().loadedCharacterName;
  if (names != std::vector<std::string>{throwaway, kFirstHero})
    return "the load window lists " + std::to_string(names.size()) + " heroes, not \"" + throwaway + "\" above \"" +
           kFirstHero + "\"";
  if (RowName(window->lastSelectedRow.Get()) != throwaway)
    return "the load window selects \"" + RowName(window->lastSelectedRow.Get()) + "\", not the newest hero";
  return std::nullopt;
}

// Raises the question by the Delete key and leaves it open, unanswered, for
// DeleteQuestionCancelled.
TourOutcome DeleteQuestion(TourDriver& d) {
  TourOutcome failed;
  const UILoadGameRow* row = AskToDelete(d, failed, true);
  if (!row) return failed;
  const std::string question = d.ShownText(kDeleteDialog + "/Question");
  // The rest of the wording is left open; the hero's name has to appear in it, so the player sees
  // who would be deleted.
  if (question.find(RowName(row)) == std::string::npos)
    return "the delete question reads \"" + question + "\", naming no \"" + RowName(row) + "\"";
  CustomUtils::LogImportantProgramPhase("Tour: the Delete key asked \"" + question + "\"");
  return std::nullopt;
}

TourOutcome DeleteQuestionCancelled(TourDriver& d) {
  const UILoadGameWindow* window = engine::Runtime::Current().FindFirst<UILoadGameWindow>();
  const UILoadGameRow* row = window ? ThrowawayRow(*window) : nullptr;
  if (!row) return std::string("the throwaway hero's row is gone before any answer");
  // Copied before the answer: if cancelling did remove the row, the messages below could no longer
  // read it.
  const std::string name = RowName(row), save = row->savePath;
  d.PressAction(PlayerControls::ACTION_UI_CANCEL);
  if (!d.Until([&d] { return !d.Shown(kDeleteDialog); })) return d.RanOut("the delete question closed by the back key");
  // One frame more after the dialog closes, so a deletion or a change of the list that follows the
  // closing would show in the checks below.
  d.Frame();
  if (!engine::Files::Exists(save)) return "cancelling deleted the save of \"" + name + "\"";
  if (!ThrowawayRow(*window)) return "cancelling took the row of \"" + name + "\" away";
  CustomUtils::LogImportantProgramPhase("Tour: the delete question cancelled, \"" + name + "\" stays");
  return std::nullopt;
}

// Asks again, this time with the row's own button, answers Yes and checks everything that should
// follow: the row gone, the save renamed, the backups untouched and the first hero selected.
TourOutcome ThrowawayHeroDeleted(TourDriver& d) {
  TourOutcome failed;
  const UILoadGameRow* row = AskToDelete(d, failed);
  if (!row) return failed;
  // The row disappears with the delete, so its name and path are copied while it still exists.
  const std::string name = RowName(row), save = row->savePath;
  // Swaps the save's suffix for the deleted one and keeps the folder and the file's stem. This
  // needs a path that ends in SAVE_SUFFIX.
  const std::string setAside = save.substr(0, save.size() - CustomConstants::SAVE_SUFFIX.size()) +
                               std::string(CustomConstants::DELETED_SAVE_SUFFIX);
  // The hero's saves settled first (as seconds do for a player): a write still queued adds a backup.
  if (!d.Until([] { return SaveIoWorker::IsIdle(); })) return d.RanOut("the saves of \"" + name + "\" settled");
  // Counted after the writer is idle, so that a difference later on can be put down to the delete.
  const std::size_t backups = Backups(name);
  // As a gamepad player answers: the question's focus is on No, the stick moves it left to Yes.
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  // Gives the name of the focused object at the moment of the call, or "nothing" without an event
  // system or a focus, so it can be compared and put in a message alike.
  const auto focused = [events] {
    const engine::SceneObject* o = events ? events->currentSelectedGameObject() : nullptr;
    return o ? o->GetName() : std::string("nothing");
  };
  // With the focus on No, a submit pressed too early keeps the hero.
  if (focused() != "NoButton") return "the delete question's focus is on " + focused() + ", not on No";
  // One frame of stick and one of rest, enough for a single move of the focus.
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_HORIZONTAL, -1.0f);
  d.Frame();
  AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_UI_HORIZONTAL, 0.0f);
  d.Frame();
  if (focused() != "YesButton") return "the stick left from No moved the focus to " + focused() + ", not to Yes";
  // Submit goes to whatever has the focus, which is why the focus is checked just before.
  d.PressAction(PlayerControls::ACTION_UI_SUBMIT);
  const UILoadGameWindow* window = engine::Runtime::Current().FindFirst<UILoadGameWindow>();
  if (!window) return std::string("the load window is gone after Yes");
  // Waits for three things together: the dialog closed, the refresh finished and the row gone. A
  // list still being refreshed could lack the row for a moment without the delete being done.
  if (!d.Until([&d, window] { return !d.Shown(kDeleteDialog) && !window->RefreshRunning() && !ThrowawayRow(*window); }))
    return d.RanOut("the list without \"" + name + "\"");
  if (engine::Files::Exists(save)) return "the save of \"" + name + "\" is still there";
  // Deleting renames the save and does not erase it, so both are checked: the old path is gone and
  // the one with the other suffix exists.
  if (!engine::Files::Exists(setAside)) return "the save of \"" + name + "\" was not set aside as " + setAside;
  if (Backups(name) != backups)
    return "the delete changed the backups of \"" + name + "\" (" + std::to_string(backups) + " before, " +
           std::to_string(Backups(name)) + " after)";
  // The selection must move to the hero that is left, or the window would hold a selection for a
  // row that no longer exists.
  if (RowName(window->lastSelectedRow.Get()) != kFirstHero)
    return "after the delete the load window selects \"" + RowName(window->lastSelectedRow.Get()) + "\"";
  CustomUtils::LogImportantProgramPhase("Tour: \"" + name + "\" deleted, its save set aside and its " +
                                        std::to_string(backups) + " backups kept");
  return std::nullopt;
}

}  // namespace game::tour
