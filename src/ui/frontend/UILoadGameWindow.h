#pragma once
// The load-game window ("UI_LOAD_CHARACTER"): the characters whose saves lie in the save folder,
// newest first, read from the file names alone. The player loads one (the load fields of the game
// data are filled and the next scene loaded; the save itself is read when the game scene starts),
// deletes one (its save is set aside as ".deleted" and its cloud copy removed) or goes to
// character creation. The list is rebuilt when the window is shown, after a delete and whenever the
// cloud service reports that the saves changed; the newest character is selected after a rebuild
// that cleared the selection.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/CharacterClass.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

class UILoadGameWindow;
class TomeLocalizedTextArgs;

class UILoadGameRow : public UINavigationButton {
 public:
  engine::Ref<UILoadGameWindow> parentWindow;
  engine::Ref<engine::ui::Image> classIcon;
  engine::Ref<engine::ui::Text> characterName;
  CharacterClass characterClass = CharacterClass::NONE;
  Difficulty difficulty = kDifficultyNormal;
  int dataVersion = 0;
  engine::Ref<engine::ui::Text> characterLevel;
  engine::Ref<engine::ui::Text> difficultyText;
  DungeonFloor floorNumber = DungeonFloor::TUTORIAL;
  CustomLocation location = CustomLocation::DUNGEON;
  engine::Ref<engine::ui::Text> floorNumberText;
  std::string savePath;
  std::string saveName;
  engine::Ref<engine::SceneObject> selectionBorder;
  bool hardcore = false;
  engine::Ref<engine::SceneObject> hardcoreIcon;
  engine::Ref<engine::ui::Button> deleteButton;

  // A row with its labels, icons and delete button, inactive, under `parent` (the scene's row template).
  static UILoadGameRow& Create(engine::Transform& parent, UILoadGameWindow& window);

  void SelectRow();
  void DeleteRow();
  void OnSubmit() override { SelectRow(); }

 protected:
  void OnEnable() override;

 private:
  engine::Routine RelinkSoon();
};

// On a part of a row (its class icon, its labels): a pointer press on the part selects its row.
class UILoadGameSelectable : public engine::Component, public engine::ui::IPointerDownHandler {
 public:
  engine::Ref<UILoadGameRow> loadGamRow;
  void OnPointerDown(engine::ui::PointerEventData*) override {
    if (UILoadGameRow* row = loadGamRow.Get()) row->SelectRow();
  }
};

// Mirrors the cloud service's busy indicator and asks the window to rebuild when it changes.
class UILoadingCircle : public engine::Component {
 public:
  static constexpr float CHECK_SECONDS = 0.1f;
  engine::Ref<engine::SceneObject> loadingCircle;

 protected:
  void Start() override;

 private:
  engine::Routine Watch();
};

class UILoadGameWindow : public engine::Component {
 public:
  // One parsed save file name.
  struct SaveHeaderDTO {
    std::string fileName;  // without extension
    std::string fullPath;
    std::string heroName;
    CharacterClass characterClass = CharacterClass::NONE;
    std::string characterLevel;
    Difficulty difficulty = kDifficultyNormal;
    std::string difficultyText;
    DungeonFloor floorNumber = DungeonFloor::TUTORIAL;
    int dataVersion = 0;
    CustomLocation location = CustomLocation::DUNGEON;
    bool hardcore = false;
  };

  std::string nextScene;
  std::string newGameScene;
  engine::Ref<engine::SceneObject> listRoot;
  engine::SpritePtr rangerIcon, wardenIcon, mageIcon, unknownIcon;
  engine::Ref<UILoadGameRow> lastSelectedRow;
  engine::Ref<UINavigationButton> backButton, loadButton, createButton;
  engine::Ref<engine::SceneObject> loadingCyrcle;
  engine::Ref<TomeLocalizedTextArgs> deleteText;
  engine::Ref<engine::SceneObject> deleteDialog;
  // The Delete key asks to delete the selected row's hero: it clicks that row's delete button.
  engine::Ref<ButtonClickOnInput> deleteKey;
  engine::Ref<engine::SceneObject> loadingFailedDialog;
  float slowUpdateRate = 0.5f;
  engine::Ref<UILoadGameRow> firstRow, lastRow;
  std::string path;
  bool refreshNeeded = false;
  bool lastShowLoadingCircle = false;

  // Reads the folder: the parsed saves, newest first; foreign names are skipped.
  static std::vector<SaveHeaderDTO> ReadSaveHeaders(const std::string& folder);
  // The part of the read that may run on a worker: files and names only (no phrase is looked up
  // and nothing is logged there); the problems met, for the main thread to log.
  struct SaveHeaderRead {
    std::vector<SaveHeaderDTO> headers;  // difficultyText still empty
    std::vector<std::string> errors;
  };
  static SaveHeaderRead ReadSaveHeaderFiles(const std::string& folder);
  // The main thread's end of a read: the problems logged, the difficulty names filled in.
  static std::vector<SaveHeaderDTO> FinishSaveHeaders(SaveHeaderRead read);

  void Load();
  void Delete();
  void ConfirmDelete();
  void CancelDelete();
  void NewCharacter();
  void RefreshList();
  bool RefreshRunning() const { return refreshRunning_; }
  const std::vector<engine::Ref<UILoadGameRow>>& ActiveRows() const { return active_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine SlowUpdate();
  engine::Routine RefreshListAsync();
  engine::Routine RefreshNextFrame();
  void BindRows(const std::vector<SaveHeaderDTO>& headers);
  void PlaceRow(UILoadGameRow& row, std::size_t index, std::size_t count);
  void BindRow(UILoadGameRow& row, const SaveHeaderDTO& header);
  void LinkNavigation();
  void UpdateButtons();
  // No row selected: the Delete key then clicks nothing (not a pooled row's button).
  void ClearSelection();
  bool refreshRunning_ = false;
  std::vector<engine::Ref<UILoadGameRow>> pool_;
  std::vector<engine::Ref<UILoadGameRow>> active_;
};

}  // namespace game
