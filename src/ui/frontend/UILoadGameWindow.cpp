/*
 * Lists the characters saved on disk as selectable rows and carries out loading or deleting the
 * selected one. A refresh has three stages: a worker parses the save file names into headers, the
 * main thread finishes them, and pooled rows are then bound, placed and linked for navigation.
 * Rows and window share the selection through lastSelectedRow, which Load, the delete dialog and
 * the Delete key act on. Refreshes start on enable, after a delete and from a polling routine that
 * watches the cloud manager's flags; refreshRunning_ lets one run at a time. The busy circle
 * reaches the window through the cloud manager's refreshLoadedSaves flag.
 */
#include "ui/frontend/UILoadGameWindow.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Threads.h"
#include "engine/services/Files.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "player/InputManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/FrontEndSaves.h"

namespace game {

namespace {

// Can give null, so each caller tests the result and simply leaves out the navigation update
// without a manager.
UINavigationManager* Navigation() { return UINavigationManager::InstanceIfSet(); }

engine::SceneObject& Child(engine::Transform& parent, const char* name) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&parent, false);
  return o;
}

}  // namespace

// ---- Row ----

UILoadGameRow& UILoadGameRow::Create(engine::Transform& parent, UILoadGameWindow& window) {
  engine::SceneObject& object = Child(parent, "LoadGameRow");
  // The row stays inactive until BindRow has filled it and switches it on, so a half-wired row is
  // never shown.
  object.SetActive(false);
  UILoadGameRow& row = object.AddComponent<UILoadGameRow>();
  row.parentWindow = &window;
  // PlaceRow finds the parts by the names given here. A name changed on one side only leaves that
  // part unplaced, with no error to tell of it.
  row.classIcon = &Child(object.transform(), "ClassIcon").AddComponent<engine::ui::Image>();
  row.characterName = &Child(object.transform(), "Name").AddComponent<engine::ui::Text>();
  row.characterLevel = &Child(object.transform(), "Level").AddComponent<engine::ui::Text>();
  row.difficultyText = &Child(object.transform(), "Difficulty").AddComponent<engine::ui::Text>();
  row.floorNumberText = &Child(object.transform(), "Floor").AddComponent<engine::ui::Text>();
  // A press on the row's icon or labels selects the row.
  for (engine::SceneObject* part : {&row.classIcon->sceneObject(), &row.characterName->sceneObject(),
                                    &row.characterLevel->sceneObject(), &row.difficultyText->sceneObject(),
                                    &row.floorNumberText->sceneObject()})
    part->AddComponent<UILoadGameSelectable>().loadGamRow = &row;
  row.selectionBorder = &Child(object.transform(), "SelectionBorder");
  row.hardcoreIcon = &Child(object.transform(), "HardcoreIcon");
  engine::ui::Button& remove = Child(object.transform(), "DeleteButton").AddComponent<UINavigationButton>();
  // The click handlers hold a Ref and look the row up when clicked; a lookup that gives null makes
  // the click do nothing.
  const engine::Ref<UILoadGameRow> self(&row);
  remove.onClick.Add([self] {
    if (UILoadGameRow* r = self.Get()) r->DeleteRow();
  });
  row.deleteButton = &remove;
  row.onClick.Add([self] {
    if (UILoadGameRow* r = self.Get()) r->SelectRow();
  });
  return row;
}

// Moves the one selection to this row: the previous row loses its border, then the Delete key and
// the delete question are pointed here. Calling it on the row already selected is harmless, and
// BindRow relies on that to renew the question after the row got another hero.
void UILoadGameRow::SelectRow() {
  UILoadGameWindow* window = parentWindow.Get();
  if (!window) return;
  if (UILoadGameRow* previous = window->lastSelectedRow.Get(); previous && previous != this)
    CustomUtils::Deactivate(previous->selectionBorder.Get());
  CustomUtils::Activate(selectionBorder.Get());
  window->lastSelectedRow = this;
  if (ButtonClickOnInput* key = window->deleteKey.Get()) key->buttonToClick = deleteButton;
  // The question takes the hero's name from the label, so the label must be set before the row is
  // selected.
  if (TomeLocalizedTextArgs* question = window->deleteText.Get())
    question->SetArg(characterName ? characterName->text : std::string(), 0);
}

// Delete and ConfirmDelete take no row but work on lastSelectedRow, so the selection has to move
// first. Without it, pressing the delete button of the third row while the first is selected would
// ask about the first hero.
void UILoadGameRow::DeleteRow() {
  SelectRow();
  if (UILoadGameWindow* window = parentWindow.Get()) window->Delete();
}

// A rebuild switches pooled rows off and on again, so this runs for reused rows as well as for new
// ones.
void UILoadGameRow::OnEnable() {
  UINavigationButton::OnEnable();
  StartRoutine(RelinkSoon());
}

// The short wait lets the rebuild that switched the row on finish: binding and linking follow each
// other without a pause, so the row has its links when this resumes. Real time is used, so a
// stopped game clock does not hold it up.
engine::Routine UILoadGameRow::RelinkSoon() {
  co_await engine::WaitForSecondsRealtime(0.01f);
  if (UINavigationManager* navigation = Navigation()) {
    navigation->UpdateNavigationAndVisibleElements(this, false);
    if (deleteButton) navigation->UpdateNavigationAndVisibleElements(deleteButton.Get(), false);
  }
}

// ---- Busy indicator ----

void UILoadingCircle::Start() {
  CustomUtils::Deactivate(loadingCircle.Get());
  StartRoutine(Watch());
}

// Reports changes, not the state itself: `seen` keeps the last value, so one busy spell raises
// refreshLoadedSaves twice, when it begins and when it ends. SlowUpdate takes the flag and lowers
// it. Without a cloud manager the service counts as idle and the circle is hidden.
engine::Routine UILoadingCircle::Watch() {
  bool seen = false;
  for (;;) {
    CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    const bool busy = cloud && cloud->showLoadingCircle;
    if (engine::SceneObject* circle = loadingCircle.Get()) circle->SetActive(busy);
    if (busy != seen && cloud) cloud->refreshLoadedSaves = true;
    seen = busy;
    co_await engine::WaitForSecondsRealtime(CHECK_SECONDS);
  }
}

// ---- Window ----

UILoadGameWindow::SaveHeaderRead UILoadGameWindow::ReadSaveHeaderFiles(const std::string& folder) {
  SaveHeaderRead read;
  // A folder that does not exist gives an empty list, not an error.
  if (!engine::Directories::Exists(folder)) return read;
  struct Found {
    std::string path;
    std::int64_t written;
  };
  // The write times are collected once before the sort, so the comparison works on fixed values. A
  // file whose time cannot be read costs its own entry and one error; the others are still listed.
  std::vector<Found> files;
  for (std::string& file : engine::Directories::GetFiles(folder, "*" + std::string(CustomConstants::SAVE_SUFFIX))) {
    try {
      const std::int64_t written = engine::Files::GetLastWriteTimeUtc(file);
      files.push_back({std::move(file), written});
    } catch (const std::exception& e) {
      read.errors.push_back("Save file could not be read: " + std::string(e.what()));
    }
  }
  // The latest write comes first, and files with equal times keep the order of the folder listing:
  // times 50, 90, 90 become 90, 90, 50 with the two 90s as listed. The order also decides the
  // selection, since the first row bound is selected when none is.
  std::stable_sort(files.begin(), files.end(), [](const Found& a, const Found& b) { return a.written > b.written; });
  for (const Found& file : files) {
    try {
      // A file can vanish between the listing and this point; it is then left out without an
      // error.
      if (!engine::Files::Exists(file.path)) continue;
      const std::string name = engine::Paths::GetFileNameWithoutExtension(file.path);
      std::optional<GameSave::SaveFilenameData> parsed;
      // Success and a value are both required; a name that does not parse is skipped silently, as
      // it need not be a save at all.
      if (!GameSave::TryParseFileName(name, parsed) || !parsed) continue;
      if (engine::Text::IsNullOrWhiteSpace(parsed->characterName)) continue;
      SaveHeaderDTO header;
      header.fileName = name;
      header.fullPath = file.path;
      header.heroName = parsed->characterName;
      header.characterClass = parsed->characterClass;
      header.characterLevel = std::to_string(parsed->characterLevel);
      header.difficulty = parsed->difficulty;
      header.floorNumber = parsed->floorLevel;
      header.dataVersion = parsed->dataVersion;
      header.location = parsed->location;
      header.hardcore = parsed->hardcore;
      read.headers.push_back(std::move(header));
    } catch (const std::exception& e) {
      read.errors.push_back("Save file could not be listed: " + std::string(e.what()));
    }
  }
  return read;
}

std::vector<UILoadGameWindow::SaveHeaderDTO> UILoadGameWindow::FinishSaveHeaders(SaveHeaderRead read) {
  for (const std::string& error : read.errors) engine::Log::Error(error);
  for (SaveHeaderDTO& header : read.headers) header.difficultyText = EnumUtils::GetDifficulty(header.difficulty);
  // The explicit move is needed: a member of a parameter is not moved on return by itself, and the
  // headers would be copied.
  return std::move(read.headers);
}

// Does both halves on the calling thread, whereas the window's refresh runs the first on a worker.
// The second half logs and looks up names, so this belongs on the main thread.
std::vector<UILoadGameWindow::SaveHeaderDTO> UILoadGameWindow::ReadSaveHeaders(const std::string& folder) {
  return FinishSaveHeaders(ReadSaveHeaderFiles(folder));
}

// The path must be set before a refresh starts, because RefreshListAsync hands a copy of it to the
// worker.
void UILoadGameWindow::Awake() {
  path = CustomConstants::SAVE_FOLDER_PATH;
  FrontEndSaves::EnsureFolders({path, CustomConstants::BACKUP_FOLDER_PATH});
  StartRoutine(SlowUpdate());
}

void UILoadGameWindow::Start() { InputManager::EnableUIControllerMap(false); }

void UILoadGameWindow::OnEnable() {
  CustomAnalyticsSender::SendOnboardingStep("load_character");
  CustomUtils::ScreenFadeInToTransparent(1.0f);
  CustomUtils::LogImportantProgramPhase("Load game scene");
  const CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
  // With the flag already raised, the rebuild is left to SlowUpdate's next pass.
  if (cloud && !cloud->refreshLoadedSaves) {
    CustomUtils::LogImportantProgramPhase("Refreshing saved games");
    StartRoutine(RefreshNextFrame());
  }
  if (UINavigationManager* navigation = Navigation()) navigation->preventCursorVisible = false;
}

engine::Routine UILoadGameWindow::RefreshNextFrame() {
  co_await engine::NextFrame{};
  RefreshList();
}

engine::Routine UILoadGameWindow::SlowUpdate() {
  co_await engine::WaitForSecondsRealtime(0.5f);
  for (;;) {
    CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet();
    const bool busy = cloud && cloud->showLoadingCircle;
    // The cloud's flag leads to a rebuild even while the service is busy; the window's own
    // refreshNeeded waits until it is idle.
    if ((cloud && cloud->refreshLoadedSaves) || (refreshNeeded && !busy)) {
      // Must precede the refresh: with no row selected, BindRow selects the first one bound, which
      // is the newest save.
      ClearSelection();
      refreshNeeded = false;
      RefreshList();
      if (cloud) cloud->refreshLoadedSaves = false;
    }
    if (busy && busy != lastShowLoadingCircle) {
      lastShowLoadingCircle = !lastShowLoadingCircle;
      refreshNeeded = true;
    }
    co_await engine::WaitForSecondsRealtime(slowUpdateRate);
  }
}

// A call during a running rebuild is dropped, not queued, since two at once would bind the same
// pooled rows. The rows are not yet renewed when this returns; that happens a frame later.
void UILoadGameWindow::RefreshList() {
  if (refreshRunning_) return;
  StartRoutine(RefreshListAsync());
}

engine::Routine UILoadGameWindow::RefreshListAsync() {
  // Set before the first wait and cleared on the routine's last line, which failed reads and binds
  // also reach because their exceptions are caught. An early return added in between would leave
  // it set and block every later refresh.
  refreshRunning_ = true;
  // The folder is read on a worker while the frame goes on; its result is taken in the next
  // frame whatever the worker's speed (waiting for it there), so every run binds the rows in the
  // same frame.
  struct Outcome {
    SaveHeaderRead read;
    // Set when the whole read broke off; problems with single files are in read.errors and do not
    // stop the list.
    std::optional<std::string> failure;
  };
  // A save still queued (the hero just left for the menu) must be on disk before the folder is
  // read, or its hero would be missing from the list.
  if (SaveIoWorker::HasPendingWork()) SaveIoWorker::Flush(SaveIoWorker::kExitDrainTimeoutMs);
  // Routine and worker both hold the outcome, so it lives as long as either needs it. The worker
  // gets a copy of the path and does not touch the window.
  const std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
  engine::BackgroundThread worker("LoadGameList", [outcome, folder = path] {
    try {
      outcome->read = ReadSaveHeaderFiles(folder);
    } catch (const std::exception& e) {
      outcome->failure = e.what();
    }
  });
  co_await engine::NextFrame{};
  // Nothing may look at the outcome before this: the worker writes it without a lock.
  worker.Join();
  const bool read = !outcome->failure;
  if (!read) engine::Log::Error("Load game list could not be rebuilt: " + *outcome->failure);
  const std::vector<SaveHeaderDTO> headers = read ? FinishSaveHeaders(std::move(outcome->read)) : std::vector<SaveHeaderDTO>{};
  // After a failed read the old rows stay as they are instead of the list being emptied. A window
  // hidden or disabled during the wait is not bound either.
  if (read && sceneObject().activeInHierarchy() && enabled()) {
    try {
      // The order matters: BindRows sets the active, first and last rows that LinkNavigation
      // connects, and makes the selection that UpdateButtons reads.
      BindRows(headers);
      LinkNavigation();
      UpdateButtons();
      if (UINavigationManager* navigation = Navigation()) {
        navigation->readyToInit = true;
        navigation->ScheduleUpdateAllNavigationNextFrame();
      }
    } catch (const std::exception& e) {
      engine::Log::Error("Load game list could not be rebuilt: " + std::string(e.what()));
    }
  }
  refreshRunning_ = false;
}

void UILoadGameWindow::BindRows(const std::vector<SaveHeaderDTO>& headers) {
  // Rows are reused, not destroyed. Going from five saves to three switches all five off, binds
  // rows 0 to 2 again and leaves 3 and 4 inactive in the pool.
  for (const engine::Ref<UILoadGameRow>& row : active_)
    if (UILoadGameRow* r = row.Get()) r->sceneObject().SetActive(false);
  active_.clear();
  // Both stay null for an empty list, which tells LinkNavigation to give the outer buttons no row
  // to lead to.
  firstRow = nullptr;
  lastRow = nullptr;
  engine::Transform& parent = listRoot ? listRoot->transform() : transform();
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // The index rises by one per pass and the pool grows by one when short, so pool_[i] is in
    // range below.
    if (i >= pool_.size()) pool_.emplace_back(&UILoadGameRow::Create(parent, *this));
    UILoadGameRow* row = pool_[i].Get();
    if (!row) continue;
    BindRow(*row, headers[i]);
    PlaceRow(*row, i, headers.size());
    active_.emplace_back(row);
    if (!firstRow) firstRow = row;
    lastRow = row;
  }
}

// The rows fill the list from the top, each as high as the list allows them all, at most a
// comfortable row's height; a row's delete button stands at its right end.
void UILoadGameWindow::PlaceRow(UILoadGameRow& row, std::size_t index, std::size_t count) {
  engine::SceneObject* list = row.sceneObject().parentObject();
  if (!list) return;
  const engine::Vec2 size = layout::SizeOf(*list);
  constexpr float kGap = 10.0f, kMostHeight = 110.0f;
  // In a list 900 high, 6 rows give 900 / 6 - 10 = 140, cut to 110; 10 rows give 80, placed every
  // 90, the last ending at 890. The lower bound of 1 on the count prevents a division by zero.
  // With 90 rows nothing is left for the height, and the row is not placed.
  const float height = std::min(kMostHeight, size.y / static_cast<float>(std::max<std::size_t>(count, 1)) - kGap);
  if (height <= 0.0f) return;
  layout::Place(row.sceneObject(), {0, static_cast<float>(index) * (height + kGap), size.x, height});
  // The icon is a square of the row's height, so the columns shift with it: at height 80 it ends
  // at 90, the name starts at 110 and the level at 550. The delete button is measured from the
  // right edge instead, and its 0.1 and 0.8 centre it vertically.
  const layout::Spot parts[] = {{"ClassIcon", {10, 0, height, height}},
                                {"Name", {height + 30, 0, 420, height}},
                                {"Level", {height + 470, 0, 160, height}},
                                {"Difficulty", {height + 650, 0, 200, height}},
                                {"Floor", {height + 870, 0, 120, height}},
                                {"DeleteButton", {size.x - 110, height * 0.1f, 100, height * 0.8f}}};
  for (const layout::Spot& part : parts)
    if (engine::SceneObject* o = layout::FindPath(row.sceneObject(), part.path)) layout::Place(*o, part.box);
}

void UILoadGameWindow::BindRow(UILoadGameRow& row, const SaveHeaderDTO& header) {
  if (row.characterName) row.characterName->text = header.heroName;
  if (row.characterLevel) row.characterLevel->text = header.characterLevel;
  if (row.difficultyText) row.difficultyText->text = header.difficultyText;
  row.characterClass = header.characterClass;
  row.difficulty = header.difficulty;
  row.dataVersion = header.dataVersion;
  row.floorNumber = header.floorNumber;
  row.location = header.location;
  row.saveName = header.fileName;
  row.savePath = header.fullPath;
  // A boss location on a floor without a boss level becomes a plain dungeon one. Only the row
  // changes, not the header or the file name; Load passes on the corrected value.
  if (row.location == CustomLocation::DUNGEON_BOSS && !EnumUtils::HasBossLevel(row.floorNumber)) {
    engine::Log::Warning("BOSS LEVEL not detected for floor number: " + ToString(row.floorNumber));
    row.location = CustomLocation::DUNGEON;
  }
  if (row.floorNumberText)
    row.floorNumberText->text = TomeLocalization::GetTranslationText(
        row.location == CustomLocation::CITY ? "load_game__text__city_floor" : "load_game__text__floor",
        TextArgs{static_cast<int>(row.floorNumber)});
  if (row.classIcon)
    row.classIcon->sprite = header.characterClass == CharacterClass::RANGER   ? rangerIcon
                            : header.characterClass == CharacterClass::WARDEN ? wardenIcon
                            : header.characterClass == CharacterClass::MAGE   ? mageIcon
                                                                              : unknownIcon;
  row.hardcore = header.hardcore;
  if (engine::SceneObject* icon = row.hardcoreIcon.Get()) icon->SetActive(header.hardcore);
  row.sceneObject().SetActive(true);
  // The selection belongs to the pooled row, not to a save, so a selected row is selected again to
  // bring the delete question up to date. Any other row drops a border left from its earlier use.
  if (!lastSelectedRow || lastSelectedRow.Get() == &row)
    row.SelectRow();
  else
    CustomUtils::Deactivate(row.selectionBorder.Get());
}

// Beside the back and bottom buttons' links, the list is a column of rows with each row's delete
// button to its right, its end leading down to Load: the links keep that order however the
// scrolled rows lie (automatic navigation goes by where they are drawn, past the list's clip).
void UILoadGameWindow::LinkNavigation() {
  for (std::size_t i = 0; i < active_.size(); ++i) {
    UILoadGameRow* row = active_[i].Get();
    if (!row) continue;
    UILoadGameRow* above = i > 0 ? active_[i - 1].Get() : nullptr;
    UILoadGameRow* below = i + 1 < active_.size() ? active_[i + 1].Get() : nullptr;
    // The row holds its delete button as a plain Button, but only the navigation type takes links;
    // Create adds that type.
    auto* remove = dynamic_cast<UINavigationButton*>(row->deleteButton.Get());
    // Reused rows still carry the links to their former neighbours, which must go before new ones
    // are added.
    row->Clear();
    if (above) row->AddUpSelectable(above, false);
    if (below) row->AddDownSelectable(below, false);
    else if (UINavigationButton* load = loadButton.Get()) row->AddDownSelectable(load, false);
    if (remove) {
      row->AddRightSelectable(remove, false);
      remove->Clear();
      remove->AddLeftSelectable(row, false);
      if (above && above->deleteButton) remove->AddUpSelectable(above->deleteButton.Get(), false);
      if (below && below->deleteButton) remove->AddDownSelectable(below->deleteButton.Get(), false);
      else if (UINavigationButton* load = loadButton.Get()) remove->AddDownSelectable(load, false);
    }
  }
  // Only the directions that lead into the list are cleared; the button's other links stay. With
  // no rows they remain empty, so navigation does not lead to a pooled row that is switched off.
  if (UINavigationButton* back = backButton.Get()) {
    back->ClearDownSelectables();
    back->ClearLeftSelectables();
    if (firstRow) {
      back->AddDownSelectable(firstRow.Get(), true);
      back->AddLeftSelectable(firstRow.Get(), true);
    }
  }
  for (const engine::Ref<UINavigationButton>* button : {&loadButton, &createButton})
    if (UINavigationButton* b = button->Get()) {
      b->ClearUpSelectables();
      if (lastRow) b->AddUpSelectable(lastRow.Get(), true);
    }
}

void UILoadGameWindow::UpdateButtons() {
  // Read from the circle object itself, at the end of a rebuild; the buttons do not follow the
  // circle between rebuilds.
  const bool busy = loadingCyrcle && loadingCyrcle->activeSelf();
  if (UINavigationButton* load = loadButton.Get()) load->interactable = lastSelectedRow && !busy;
  if (UINavigationButton* create = createButton.Get()) create->interactable = !busy;
}

void UILoadGameWindow::Load() {
  UILoadGameRow* row = lastSelectedRow.Get();
  UINavigationButton* load = loadButton.Get();
  // The row is checked besides the button, because ClearSelection does not disable Load: until the
  // rebuild reaches UpdateButtons, it can be pressed with nothing selected.
  if (!row || (load && !load->interactable)) return;
  CustomUtils::LogImportantProgramPhase("Load character clicked: " + (row->characterName ? row->characterName->text : "") +
                                        " version: " + std::to_string(row->dataVersion));
  // Off while the game data are filled, so a Load arriving meanwhile returns at the check above.
  if (load) load->interactable = false;
  GameData& data = GameData::Instance();
  data.loadedCharacterName = row->characterName ? row->characterName->text : std::string();
  data.loadCharacterClass = row->characterClass;
  data.loadDifficulty = row->difficulty;
  data.loadFloorNumber = row->floorNumber;
  data.loadPlayerDataVersion = row->dataVersion;
  data.loadLocation = row->location;
  data.loadHardcore = row->hardcore;
  data.playerDataLoadingNeeded = true;
  data.skipTutorialPending = false;
  data.levelRepeated = true;
  data.loadEnemyPowerLevelIndex = -1;
  ClearDeveloperPlaySwitches(data);
  data.interstitialRequestLoadingSetCalled = false;
  data.ClearPlayerData();
  // The floor before the loaded one counts as the last completed: floor value 5 gives 4. The
  // tutorial on normal difficulty has none before it and gives NONE; on another difficulty it goes
  // through the subtraction like other floors.
  data.lastLevelCompleteFloor = row->floorNumber == DungeonFloor::TUTORIAL && row->difficulty == Difficulty::NORMAL
                                    ? DungeonFloor::NONE
                                    : static_cast<DungeonFloor>(static_cast<int>(row->floorNumber) - 1);
  StampCharacterPlayTimeStart();
  CustomUtils::ScreenFadeOutToBlack(1.5f);
  // The load fields above must be complete before the scene is asked for.
  engine::Runtime::Current().LoadScene(nextScene);
  if (load) load->interactable = true;
}

// Leaves the old row's border as it is; the next BindRow on that row either removes it or selects
// the row anew.
void UILoadGameWindow::ClearSelection() {
  lastSelectedRow = nullptr;
  if (ButtonClickOnInput* key = deleteKey.Get()) key->buttonToClick = nullptr;
}

// Only opens the dialog; the files stay untouched until ConfirmDelete.
void UILoadGameWindow::Delete() {
  if (lastSelectedRow) CustomUtils::Activate(deleteDialog.Get());
}

void UILoadGameWindow::CancelDelete() { CustomUtils::Deactivate(deleteDialog.Get()); }

void UILoadGameWindow::ConfirmDelete() {
  if (UILoadGameRow* row = lastSelectedRow.Get(); row && !row->savePath.empty()) {
    const std::string from = row->savePath;
    // The deleted suffix replaces the extension and the folder stays the same, so setting a save
    // aside is a plain rename.
    const std::string to = engine::Paths::Combine(engine::Paths::GetDirectoryName(from),
                                                  engine::Paths::GetFileNameWithoutExtension(from) +
                                                      std::string(CustomConstants::DELETED_SAVE_SUFFIX));
    // The hero's queued saves land first: one committing after the move would bring the save
    // back beside the set-aside one, and a move in the middle of a commit fails its check.
    if (!SaveIoWorker::Flush(SaveIoWorker::kExitDrainTimeoutMs))
      engine::Log::Error("Delete: queued saves still pending after " +
                         std::to_string(SaveIoWorker::kExitDrainTimeoutMs) + " ms");
    engine::Log::Info("DELETE SAVE (rename): " + from + " to: " + to);
    bool setAside = false;
    try {
      // Only the latest set-aside save of a name is kept: an earlier one is removed to free the
      // name for the move.
      if (engine::Files::Exists(to)) {
        engine::Log::Info("Deleted save already exists, removing before rename: " + to);
        engine::Files::Delete(to);
      }
      engine::Files::Move(from, to);
      // Reached only if neither the removal nor the move threw.
      setAside = true;
    } catch (const std::exception& e) {
      engine::Log::Error("Save could not be set aside: " + std::string(e.what()));
    }
    // The cloud copy goes only with the local save: otherwise the character would be lost twice.
    CloudSaveManager* cloud = setAside ? CloudSaveManager::InstanceIfSet() : nullptr;
    if (cloud)
      cloud->DeleteSave(row->characterName ? std::optional<std::string>(row->characterName->text) : std::nullopt);
    // Comes after the last use of the row's data, and also after a failed move. The following
    // rebuild then selects the newest save.
    ClearSelection();
  }
  // Runs even when no row was selected or the move failed; in the latter case the save is still in
  // the folder and is listed again.
  RefreshList();
  CustomUtils::Deactivate(deleteDialog.Get());
  CustomUtils::LogImportantProgramPhase("Character deleted");
  // Requested here as well because the rebuild's own request comes only after its read, and not at
  // all if that fails.
  if (UINavigationManager* navigation = Navigation()) navigation->ScheduleUpdateAllNavigationNextFrame();
}

// Needs no selected row; the current player data are cleared before the new scene is requested.
void UILoadGameWindow::NewCharacter() {
  CustomUtils::ScreenFadeOutToBlack(1.5f);
  GameData::Instance().ClearPlayerData();
  CustomSceneManager::LoadScene(newGameScene);
}

}  // namespace game
