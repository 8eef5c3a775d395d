// The presentation side of the cross-promotion panel: its life cycle and gate, the banner with its
// weighted pick and the held-back first showing, and the popup with its two layouts.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/services/CrossPromoEntryView.h"
#include "online/services/RemoteConfigManager.h"
#include "online/services/SupabaseCrossPromo.h"
#include "types/CustomConstants.h"
#include "ui/framework/UINavigationManager.h"

namespace game {

namespace {

// Shared by every panel of one launch (a runtime is one launch).
struct LaunchState {
  bool firstBannerChancePassed = false;
  int newInstallState = -1;  // -1 not known yet, 0 not a new install, 1 new install
};

// One object per runtime, returned by reference, so what one panel writes here the others see.
LaunchState& Launch() { return engine::Runtime::Current().Service<LaunchState>(); }

// A negative weight counts as 0, so the running sum in the weighted pick never goes down. The
// 64-bit result leaves room to add up many large weights.
std::int64_t WeightOf(const CrossPromoGame& game) { return game.weight < 0 ? 0 : game.weight; }

}  // namespace

// Resets memory only. The stored install key stays, so IsBrandNewInstall answers false after a
// reset once an earlier call has written that key.
void SupabaseCrossPromo::ResetPerLaunchState() { Launch() = LaunchState{}; }

// The first call of a launch reads the stored key, and writes it if it was absent. Later calls
// must answer from the launch state: the key exists by then, and reading it again would turn a new
// install into an old one halfway through its first launch.
bool SupabaseCrossPromo::IsBrandNewInstall() {
  LaunchState& state = Launch();
  if (state.newInstallState == -1) {
    const bool seen = engine::Prefs::HasKey(INSTALL_SEEN_KEY);
    state.newInstallState = seen ? 0 : 1;
    if (!seen) {
      engine::Prefs::SetInt(INSTALL_SEEN_KEY, 1);
      // Saved at once, so the next launch finds the key even if this one ends abruptly.
      engine::Prefs::Save();
    }
  }
  return state.newInstallState == 1;
}

// Accepts null. It compares the object's own flag, not its state in the hierarchy, and skips a
// call that would change nothing.
void SupabaseCrossPromo::SetActiveSafe(engine::SceneObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void SupabaseCrossPromo::HideBannerContainer() { SetActiveSafe(bannerContainer.Get(), false); }

// ---- life cycle ----

void SupabaseCrossPromo::Awake() {
  // The popup's home is recorded before anything can move it under the overlay.
  if (popupRoot) CapturePopupParent();
  if (myAppId.empty()) myAppId = std::string(CustomConstants::APP_BUNDLE_ID);
  // Called for its side effect: the install key is written when the first panel wakes, even if no
  // banner is rendered in this launch.
  IsBrandNewInstall();
  const std::string persistent = engine::Application::persistentDataPath();
  cachePath = engine::Paths::Combine(persistent, CACHE_FILE);
  thumbCacheDir = engine::Paths::Combine(persistent, THUMB_FOLDER);
  SetLanguageInternal(GetCurrentLanguageCode());
  // Banner and popup start hidden whatever the scene has saved. RenderBanner and OpenPopup turn
  // them on.
  HideBannerContainer();
  SetActiveSafe(popupRoot.Get(), false);
  if (engine::SceneObject* container = bannerContainer.Get()) {
    CrossPromoBannerWatcher* watcher = container->GetComponent<CrossPromoBannerWatcher>();
    // A watcher already on the container is reused, so the container reports each enabling once.
    if (!watcher) watcher = &container->AddComponent<CrossPromoBannerWatcher>();
    watcher->owner = this;
  }
  if (engine::ui::Button* open = openPopupButton.Get()) {
    // Dropping the previous token first keeps a single listener per button if this code runs
    // again.
    open->onClick.Remove(openClickToken_);
    openClickToken_ = open->onClick.Add([this] { OpenPopup(); });
  }
  if (engine::ui::Button* close = closePopupButton.Get()) {
    close->onClick.Remove(closeClickToken_);
    closeClickToken_ = close->onClick.Add([this] { ClosePopup(); });
  }
}

void SupabaseCrossPromo::Start() {
  // Subscribing comes first: a configuration that is already loaded is picked up by the direct
  // ApplyGate call, a later one by the event.
  Subscribe();
  ApplyGate();
}

void SupabaseCrossPromo::OnEnable() {
  // The first enabling comes before Start, which applies the gate itself.
  if (!HasStarted()) return;
  // OnDisable dropped the subscription, and the remote value may have changed while the panel was
  // off, so both steps are repeated.
  Subscribe();
  ApplyGate();
}

void SupabaseCrossPromo::OnDisable() {
  Unsubscribe();
  // When the whole object is being deactivated, ClosePopup finds the panel inactive and takes its
  // deferred route for moving the popup home.
  ClosePopup();
}

void SupabaseCrossPromo::OnDestroy() {
  // Must be set before ClosePopup, which then neither moves the popup back directly nor leaves it
  // under the overlay when no deferred restore could be scheduled.
  isBeingDestroyed_ = true;
  Unsubscribe();
  ClosePopup();
  if (engine::ui::Button* open = openPopupButton.Get()) open->onClick.Remove(openClickToken_);
  if (engine::ui::Button* close = closePopupButton.Get()) close->onClick.Remove(closeClickToken_);
}

// Runs each frame while the popup is visible, so the overlay follows a resized or rotated screen.
void SupabaseCrossPromo::LateUpdate() {
  if (popupOverlayParent && popupRoot && popupRoot->activeInHierarchy()) FitOverlayParent();
}

// Can be called repeatedly: the old token is removed before a new one is added. Without a
// configuration manager it does nothing, and the next enabling tries again.
void SupabaseCrossPromo::Subscribe() {
  if (!visibilityRemoteConfigManager_) {
    if (!RemoteConfigManager::IsInstanceSet()) return;
    visibilityRemoteConfigManager_ = &RemoteConfigManager::Instance();
  }
  visibilityRemoteConfigManager_->ConfigurationLoaded.Remove(configurationLoadedToken_);
  configurationLoadedToken_ = visibilityRemoteConfigManager_->ConfigurationLoaded.Add([this] { ApplyGate(); });
}

void SupabaseCrossPromo::Unsubscribe() {
  if (RemoteConfigManager* manager = visibilityRemoteConfigManager_.Get()) manager->ConfigurationLoaded.Remove(configurationLoadedToken_);
  // Forgetting the manager makes the next Subscribe look up the current instance.
  visibilityRemoteConfigManager_ = nullptr;
  configurationLoadedToken_ = 0;
}

// Runs at start, on later enablings and on each configuration load, so it has to tolerate repeats.
// Switching off hides everything but keeps validGames, so switching on again can show the banner
// without waiting for a load.
void SupabaseCrossPromo::ApplyGate() {
  if (IsVisibilityRemoteConfigEnabled()) {
    // A banner that is already active is left alone; showing it again would send another
    // impression.
    if (!validGames.empty() && bannerContainer && !bannerContainer->activeSelf()) ShowBanner(true);
    TryStartCatalogueLoad();
  } else {
    ClosePopup();
    HideBannerContainer();
  }
}

// ---- banner ----

CrossPromoGamePtr SupabaseCrossPromo::PickWeightedRandom(const std::vector<CrossPromoGamePtr>& games,
                                                         const CrossPromoGamePtr& exclude) {
  if (games.empty()) return nullptr;
  std::vector<CrossPromoGamePtr> candidates;
  // The exclusion applies only when there is a choice, so a lone game can be picked again. Games
  // are compared by pointer, not by id.
  if (exclude && games.size() > 1) {
    for (const CrossPromoGamePtr& game : games)
      if (game != exclude) candidates.push_back(game);
  } else {
    candidates = games;
  }
  if (candidates.empty()) return nullptr;
  std::int64_t total = 0;
  for (const CrossPromoGamePtr& game : candidates) total += WeightOf(*game);
  // With no positive weight the draw ignores weights and picks among all candidates by index.
  if (total < 1) return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  const float roll = engine::Random::value() * static_cast<float>(total);
  double running = 0.0;
  // The first game whose running sum exceeds the roll wins. With weights 5, 0 and 3 the total is
  // 8: a roll of 4.9 gives the first game, a roll of 5.0 passes 5 and 5 and stops at 8, the third.
  // The strict comparison keeps a zero-weight game from winning inside this loop, even on a roll
  // of 0.
  for (const CrossPromoGamePtr& game : candidates) {
    running += static_cast<double>(WeightOf(*game));
    if (running > roll) return game;
  }
  // Reached only if the roll is not below the total, for example when it equals it.
  return candidates.back();
}

// Keeps the order of the others: moving C in A, B, C gives C, A, B. A game that is absent or
// already first changes nothing. The game argument must not refer to an element of the list
// itself, because erase shifts the elements before insert reads it.
void SupabaseCrossPromo::MoveToFront(std::vector<CrossPromoGamePtr>& list, const CrossPromoGamePtr& game) {
  if (!game) return;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (list[i] == game) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      list.insert(list.begin(), game);
      return;
    }
  }
}

// Keeps the current featured game if there is one, so showing the banner again does not change the
// pick. Every case that renders nothing ends by hiding the container.
void SupabaseCrossPromo::ShowBanner(bool logImpression) {
  if (IsVisibilityRemoteConfigEnabled() && !validGames.empty()) {
    if (featuredGame) {
      RenderBanner(logImpression);
      return;
    }
    featuredGame = PickWeightedRandom(validGames, nullptr);
    if (featuredGame) {
      RenderBanner(logImpression);
      return;
    }
  }
  HideBannerContainer();
}

void SupabaseCrossPromo::RenderBanner(bool logImpression) {
  // The gate is checked again because RerollBanner comes here without passing through ShowBanner.
  if (!IsVisibilityRemoteConfigEnabled()) {
    HideBannerContainer();
    return;
  }
  if (!featuredGame) return;
  // Puts the featured game at the head of the list the popup is built from.
  MoveToFront(validGames, featuredGame);
  if (engine::ui::Text* header = headerText.Get())
    header->text = Cased(GetLocalizedWithBuiltIns(headerTranslations, BuiltInHeader(), "You might also like..."), headerTextCase);
  if (engine::ui::Text* title = popupTitleText.Get()) title->text = Cased(PopupTitle(), popupTitleTextCase);
  if (engine::ui::Text* title = gameTitleText.Get()) title->text = Cased(featuredGame->title, gameTitleTextCase);
  if (engine::ui::Text* description = shortDescriptionText.Get())
    description->text = Cased(GetLocalized(featuredGame->short_descriptions, ""), shortDescriptionTextCase);
  if (engine::ui::RawImage* image = thumbnailImage.Get()) {
    // Hidden before loading, so the previous game's picture does not stand beside the new title.
    SetActiveSafe(&image->sceneObject(), false);
    StartRoutine(LoadThumbnailRoutine(featuredGame->thumbnail_url, thumbnailImage));
  }
  bool hold = false;
  LaunchState& launch = Launch();
  // The first render by any panel uses up the launch's one chance, whether or not it is held back.
  // With the default settings it is held on a new install and shown otherwise.
  if (!launch.firstBannerChancePassed) {
    launch.firstBannerChancePassed = true;
    hold = skipFirstBannerShow || (skipFirstBannerShowForNewPlayers && IsBrandNewInstall());
  }
  // Applied before the container is activated, so a held banner is already transparent when it
  // turns on. Passing false also releases an earlier hold.
  SetBannerHeldBack(hold);
  // Activating the container can fire its watcher, which would reroll and re-enter this method.
  // The flag blocks that for the activation made here.
  suppressBannerReroll = true;
  SetActiveSafe(bannerContainer.Get(), true);
  bannerRendered = true;
  suppressBannerReroll = false;
  // A held banner was not seen, so its impression waits until it is released.
  if (!hold && logImpression) StartRoutine(SendPingRoutine(featuredGame->id, "impression", nullptr));
}

void SupabaseCrossPromo::SetBannerHeldBack(bool hold) {
  engine::SceneObject* container = bannerContainer.Get();
  // A repeated hold must stop here: it would save the already zeroed values as the ones to
  // restore.
  if (!container || hold == bannerHeldBack) return;
  if (hold) {
    engine::ui::CanvasGroup* group = container->GetComponent<engine::ui::CanvasGroup>();
    // Remembers whether the group was added here, so that release removes only a group this panel
    // created.
    holdAddedGroup_ = group == nullptr;
    if (!group) group = &container->AddComponent<engine::ui::CanvasGroup>();
    holdGroup_ = group;
    holdAlpha_ = group->alpha;
    holdInteractable_ = group->interactable;
    holdBlocksRaycasts_ = group->blocksRaycasts;
    // The container stays active but invisible and untouchable, so its next enabling can still
    // release the hold.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
  } else if (engine::ui::CanvasGroup* group = holdGroup_.Get()) {
    group->alpha = holdAlpha_;
    group->interactable = holdInteractable_;
    group->blocksRaycasts = holdBlocksRaycasts_;
    if (holdAddedGroup_) engine::DestroyImmediate(group);
    holdGroup_ = nullptr;
    holdAddedGroup_ = false;
  }
  bannerHeldBack = hold;
}

// Called by the watcher when something else, such as a reopened menu, enables the container. It
// does nothing before the first render or during the panel's own activation.
void SupabaseCrossPromo::OnBannerContainerEnabled() {
  if (suppressBannerReroll || !bannerRendered) return;
  // With fewer than two games there is nothing to swap to. A held banner is revealed now and its
  // delayed impression sent; one already shown sends no second impression.
  if (validGames.size() < 2) {
    if (bannerHeldBack && featuredGame) {
      SetBannerHeldBack(false);
      StartRoutine(SendPingRoutine(featuredGame->id, "impression", nullptr));
    }
    return;
  }
  RerollBanner();
}

void SupabaseCrossPromo::RerollBanner() {
  if (validGames.empty()) return;
  // Passing the current game as the exclusion makes a different entry come up when there are at
  // least two.
  featuredGame = PickWeightedRandom(validGames, featuredGame);
  if (featuredGame) RenderBanner(true);
}

void CrossPromoBannerWatcher::OnEnable() {
  if (SupabaseCrossPromo* panel = owner.Get()) panel->OnBannerContainerEnabled();
}

// ---- popup ----

void SupabaseCrossPromo::OpenPopup() {
  if (!IsVisibilityRemoteConfigEnabled()) return;
  if (validGames.empty()) {
    // Remembers the request, since there is nothing to list yet; the catalogue has to arrive
    // first.
    openPopupWhenCatalogueReady = true;
    catalogueStartupStarted = true;
    if (catalogueRefreshInFlight) return;
    // A startup routine still running is replaced by one told not to wait for higher-priority
    // work, because the player has now asked for the list.
    if (startupRoutine_.IsRunning()) StopRoutine(startupRoutine_);
    startupRoutine_ = StartRoutine(StartupCatalogueRoutine(false));
    return;
  }
  // The card layout needs both its own content and its own template; if either is missing, the
  // popup falls back to rows.
  const bool horizontal = popupLayout == PopupLayout::ScrollsHorizontally_Cards && popupScrollContentHorizontal &&
                          entryPrefabHorizontal;
  engine::ui::RectTransform* content = horizontal ? popupScrollContentHorizontal.Get() : popupScrollContent.Get();
  CrossPromoEntryView* entryTemplate = horizontal ? entryPrefabHorizontal.Get() : entryPrefab.Get();
  if (!popupRoot || !content || !entryTemplate) {
    LogWarning("Popup references are not wired up.");
    return;
  }
  SetActiveSafe(popupScrollRootVertical.Get(), !horizontal);
  SetActiveSafe(popupScrollRootHorizontal.Get(), horizontal);
  if (engine::SceneObject* root = horizontal ? popupScrollRootHorizontal.Get() : popupScrollRootVertical.Get()) {
    engine::ui::ScrollRect* scroll = root->GetComponent<engine::ui::ScrollRect>();
    if (!scroll) scroll = root->GetComponentInChildren<engine::ui::ScrollRect>(true);
    if (scroll) {
      // Both axes are set at each opening because CenterStrip may have switched horizontal
      // scrolling off the time before.
      scroll->horizontal = horizontal;
      scroll->vertical = !horizontal;
      // Each opening starts at the list's start: its top, or a strip's left end.
      scroll->normalizedPosition = {0.0f, 1.0f};
    }
  }
  MovePopupToOverlay();
  BuildList(*content, *entryTemplate);
  SetActiveSafe(popupRoot.Get(), true);
  if (UINavigationManager::IsInstanceSet()) {
    UINavigationManager& navigation = UINavigationManager::Instance();
    for (const engine::Ref<CrossPromoEntryView>& entry : spawnedEntries) {
      if (!entry || !entry->button) continue;
      // This has to follow the popup's activation: buttons under an inactive root do not count as
      // active and would be passed over.
      if (entry->button->isActiveAndEnabled()) navigation.UpdateNavigationAndVisibleElements(entry->button.Get(), true);
    }
    navigation.ScheduleUpdateAllNavigationNextFrame();
  }
  // Comes last because it measures the entries just made and overrides the horizontal scrolling
  // set above.
  if (horizontal) CenterStrip(*content);
}

void SupabaseCrossPromo::BuildList(engine::ui::RectTransform& content, CrossPromoEntryView& entryTemplate) {
  for (const engine::Ref<CrossPromoEntryView>& entry : spawnedEntries) {
    if (CrossPromoEntryView* view = entry.Get()) {
      // Deactivated first because Destroy takes effect later; the old entries would otherwise show
      // beside the new ones.
      view->sceneObject().SetActive(false);
      engine::Destroy(&view->sceneObject());
    }
  }
  spawnedEntries.clear();
  if (featuredGame) MoveToFront(validGames, featuredGame);
  const std::string caption =
      Cased(GetLocalizedWithBuiltIns(viewButtonTranslations, BuiltInViewButton(), "View"), viewButtonTextCase);
  for (std::size_t i = 0; i < validGames.size(); ++i) {
    const CrossPromoGamePtr& game = validGames[i];
    engine::SceneObject& made = engine::Instantiate(entryTemplate.sceneObject(), &content.transform());
    made.SetActive(true);
    // New entries take the leading places in list order, ahead of other children still under the
    // content, such as old entries awaiting destruction.
    made.transform().SetSiblingIndex(static_cast<int>(i));
    CrossPromoEntryView* view = made.GetComponent<CrossPromoEntryView>();
    if (!view) continue;
    view->Bind(game, GetLocalized(game->short_descriptions, ""), [this](const CrossPromoGamePtr& clicked) { OnGameEntryClicked(clicked); },
               languageCode);
    view->SetButtonLabel(caption);
    if (view->thumbnail) StartRoutine(LoadThumbnailRoutine(game->thumbnail_url, view->thumbnail));
    spawnedEntries.emplace_back(view);
  }
  if (layoutEntries) layoutEntries(content, spawnedEntries);
}

void SupabaseCrossPromo::CenterStrip(engine::ui::RectTransform& content) {
  engine::ui::ScrollRect* scroll = content.GetComponentInParent<engine::ui::ScrollRect>(true);
  if (!scroll) return;
  engine::ui::RectTransform* viewport = scroll->sceneObject().GetComponent<engine::ui::RectTransform>();
  if (!viewport) return;
  // The strip's preferred width: its cards side by side.
  float width = 0.0f;
  for (const engine::Ref<CrossPromoEntryView>& entry : spawnedEntries) {
    if (!entry) continue;
    if (auto* rect = entry->sceneObject().GetComponent<engine::ui::RectTransform>()) width += rect->size().x;
  }
  // Three cards 200 wide in a viewport of 800 need 600, so they are centred and scrolling is off.
  // Five need 1000, so the strip is anchored left and scrolls.
  const bool fits = StripFits(width, viewport->rectSize().x);
  const float anchor = fits ? 0.5f : 0.0f;
  const engine::Vec2 size = content.size();
  const float y = content.anchoredPosition().y;
  // Equal minimum and maximum anchors keep the strip from stretching with its parent, so its size
  // is the plain width set below.
  content.anchorMin.x = anchor;
  content.anchorMax.x = anchor;
  content.SetSize({width, size.y});
  content.SetAnchoredPosition({0.0f, y});
  scroll->horizontal = !fits;
  scroll->normalizedPosition = {0.0f, scroll->normalizedPosition.y};
}

void SupabaseCrossPromo::CapturePopupParent() {
  // Captures once only; a second capture after the move would record the overlay as the popup's
  // home.
  if (!popupRoot || popupOriginalParentCaptured_) return;
  engine::Transform* parent = popupRoot->transform().parent();
  popupOriginalParent_ = parent;
  popupOriginalSiblingIndex_ = popupRoot->transform().GetSiblingIndex();
  // Separates a popup that never had a parent from one whose parent has since been destroyed; the
  // reference is empty in both cases.
  popupOriginalParentWasRoot_ = parent == nullptr;
  popupOriginalParentCaptured_ = true;
}

void SupabaseCrossPromo::MovePopupToOverlay() {
  engine::ui::RectTransform* overlay = popupOverlayParent.Get();
  if (!overlay || !popupRoot) return;
  FitOverlayParent();
  engine::Transform& root = popupRoot->transform();
  if (root.parent() != &overlay->transform()) {
    // Covers a popup root that was assigned after Awake and so has no recorded home yet.
    CapturePopupParent();
    root.SetParent(&overlay->transform(), false);
  }
  // The last sibling is drawn over the overlay's other children.
  root.SetSiblingIndex(overlay->transform().childCount() - 1);
}

// Centres the overlay on its parent and sizes it in its own units, so that it covers the parent
// after scaling. A parent of 1920 by 1080 and a scale of 0.5 give 3840 by 2160, with offsets from
// -1920, -1080 to 1920, 1080.
void SupabaseCrossPromo::FitOverlayParent() {
  engine::ui::RectTransform* overlay = popupOverlayParent.Get();
  if (!overlay) return;
  engine::Transform* parentTransform = overlay->transform().parent();
  engine::ui::RectTransform* parent = parentTransform ? parentTransform->sceneObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!parent) return;
  const engine::Vec3 scale = overlay->transform().localScale();
  constexpr float tiny = std::numeric_limits<float>::denorm_min();
  // A scale of zero would make the divisions below infinite.
  if (std::fabs(scale.x) <= tiny || std::fabs(scale.y) <= tiny) return;
  const engine::Vec2 parentSize = parent->rectSize();
  const engine::Vec2 target{parentSize.x / std::fabs(scale.x), parentSize.y / std::fabs(scale.y)};
  auto same = [](engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Compares squared distance, so the tolerance is about 0.00001 units.
    return dx * dx + dy * dy < 1e-10f;
  };
  const engine::Vec2 centre{0.5f, 0.5f};
  // LateUpdate comes here every frame; leaving early avoids rewriting an unchanged layout.
  if (same(overlay->anchorMin, centre) && same(overlay->anchorMax, centre) && same(overlay->anchoredPosition(), {0, 0}) &&
      same(overlay->size(), target))
    return;
  overlay->anchorMin = centre;
  overlay->anchorMax = centre;
  overlay->offsetMin = target * -0.5f;
  overlay->offsetMax = target * 0.5f;
}

// No popup counts as being at home, so nothing is left to restore. If the original parent has been
// destroyed the answer is false. Meaningful only after CapturePopupParent has run.
bool SupabaseCrossPromo::IsPopupAtOriginalParent() const {
  if (!popupRoot) return true;
  engine::Transform* parent = popupRoot->transform().parent();
  if (popupOriginalParentWasRoot_) return parent == nullptr;
  return popupOriginalParent_ && parent == popupOriginalParent_.Get();
}

bool SupabaseCrossPromo::UnderOverlayParent() const {
  return popupRoot && popupOverlayParent && popupRoot->transform().parent() == &popupOverlayParent->transform();
}

void SupabaseCrossPromo::DestroyPopupRoot() {
  if (!popupRoot || !engine::Application::isPlaying()) return;
  engine::Destroy(popupRoot.Get());
  // Cleared at once, as the destruction itself is deferred and later checks must already see no
  // popup.
  popupRoot = nullptr;
}

void SupabaseCrossPromo::RestorePopupParent() {
  if (!popupRoot || !popupOriginalParentCaptured_) return;
  // The original parent is gone, so there is nowhere to return to. The popup is destroyed only if
  // it still sits under the overlay.
  if (!popupOriginalParentWasRoot_ && !popupOriginalParent_) {
    if (UnderOverlayParent()) DestroyPopupRoot();
    return;
  }
  engine::Transform& root = popupRoot->transform();
  engine::Transform* original = popupOriginalParentWasRoot_ ? nullptr : popupOriginalParent_.Get();
  if (root.parent() != original) {
    root.SetParent(original, false);
    if (original) {
      // The count already includes the popup. If the saved index is 5 and only three children
      // remain, the last index is 2 and the popup goes there.
      const int last = original->childCount() - 1;
      root.SetSiblingIndex(std::max(0, std::min(popupOriginalSiblingIndex_, last)));
    }
  }
}

// Hides the popup first, then takes it home: directly if the panel is active, through a routine
// one frame later if it is not, and as a last resort by destroying it.
void SupabaseCrossPromo::ClosePopup() {
  SetActiveSafe(popupRoot.Get(), false);
  if (!popupRoot || !popupOriginalParentCaptured_ || IsPopupAtOriginalParent()) return;
  if (sceneObject().activeInHierarchy() && !isBeingDestroyed_) {
    RestorePopupParent();
    return;
  }
  // A restore already pending counts as scheduled, so closing from OnDisable and again from
  // OnDestroy starts one routine, not two.
  bool scheduled = popupParentRestorePending_;
  if (!scheduled && engine::Application::isPlaying() && UINavigationManager::IsInstanceSet() &&
      UINavigationManager::Instance().isActiveAndEnabled()) {
    popupParentRestorePending_ = true;
    engine::Ref<SupabaseCrossPromo> self(this);
    // The panel is passed as a parameter, not captured: a coroutine copies its parameters into its
    // own frame, while captures die with the lambda object when this block ends.
    auto restoreLater = [](engine::Ref<SupabaseCrossPromo> panel) -> engine::Routine {
      co_await engine::NextFrame{};
      SupabaseCrossPromo* p = panel.Get();
      if (!p) co_return;
      p->popupParentRestorePending_ = false;
      // A popup opened again during the waiting frame is left where it is.
      if (!p->popupRoot || p->popupRoot->activeSelf() || !p->popupOriginalParentCaptured_) co_return;
      if (p->popupOriginalParentWasRoot_ || p->popupOriginalParent_) {
        p->RestorePopupParent();
      } else if (p->UnderOverlayParent()) {
        p->DestroyPopupRoot();
      }
    };
    // Hosted by the navigation manager because this panel is inactive or being destroyed and
    // cannot be relied on to run a routine.
    UINavigationManager::Instance().StartRoutine(restoreLater(self));
    scheduled = true;
  }
  // Without a deferred restore, the popup is destroyed only if its home is gone or the panel is
  // going away. Otherwise it stays hidden under the overlay.
  if (!scheduled && ((!popupOriginalParentWasRoot_ && !popupOriginalParent_) || isBeingDestroyed_) && UnderOverlayParent())
    DestroyPopupRoot();
}

}  // namespace game
