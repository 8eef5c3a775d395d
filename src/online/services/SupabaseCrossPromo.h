#pragma once
// The cross-promotion panel: a catalogue of other games read from a hosted REST table (cached on
// disk, refreshed at most every `catalogueRefreshHours`), a banner with one featured game picked by
// weight, a popup listing every game, thumbnails cached in memory and on disk, and its captions in
// the player's language. Several instances may exist, one per place; all share the cache files.
// Every instance is switched on by a remote-configuration bool; while it is off the instance shows
// and sends nothing. The backend's address and anonymous key are build settings; without the key
// the panel sends no request at all and says so once per run in the log.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "online/services/CrossPromoTypes.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class CanvasGroup;
class RawImage;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace platform {
class HttpOperation;
}

namespace game {

class CrossPromoEntryView;
class CrossPromoWorkerJob;
class RemoteConfigManager;

using CrossPromoGamePtr = std::shared_ptr<CrossPromoGame>;

class SupabaseCrossPromo : public engine::Component {
 public:
  enum class PopupLayout { ScrollsVertically_Rows = 0, ScrollsHorizontally_Cards = 1 };
  enum class PopupTitleVoice { IRecommend = 0, WeRecommend = 1, RecommendedGames = 2 };

  // Build settings of the backend (never logged).
  static constexpr const char* URL_SETTING = "cross_promo_url";
  static constexpr const char* ANON_KEY_SETTING = "cross_promo_anon_key";
  // The second legacy header default (the panel's former header), a build setting.
  static constexpr const char* LEGACY_HEADER_SETTING = "cross_promo_legacy_header";
  // The remote value that shows the main menu's panel.
  static constexpr const char* MAIN_MENU_GATE = "CROSS_PROMO_MAIN_MENU_ENABLED";
  static constexpr const char* CACHE_FILE = "cross_promo_cache.json";
  static constexpr const char* THUMB_FOLDER = "cross_promo_thumbs";
  // A thumbnail fills a small slot: a picture wider or taller than this is refused from its
  // header, before its pixels take memory.
  static constexpr int kMaxThumbnailSide = 2048;
  // The largest answers taken: a catalogue is a few kilobytes of rows, a thumbnail a small image.
  static constexpr std::size_t kMaxCatalogueBytes = 1024 * 1024;
  static constexpr std::size_t kMaxThumbnailBytes = 4 * 1024 * 1024;
  static constexpr const char* INSTALL_SEEN_KEY = "CrossPromo.InstallSeen";

  SupabaseCrossPromo();

  // ---- Catalogue settings ----
  std::string supabaseUrl;
  std::string supabaseAnonKey;
  std::string myAppId;
  std::string myIosAppId;
  bool includeOwnGameForTesting = false;
  std::string visibilityRemoteConfigVariable;
  CrossPromoAnalyticsDialogOrigin analyticsDialogOrigin = CrossPromoAnalyticsDialogOrigin::MainMenu;
  std::int32_t requestTimeoutSeconds = 10;
  float catalogueRefreshHours = 12.0f;
  float clickPingMaxWaitSeconds = 0.5f;
  bool verboseLogging = false;

  // ---- Presentation settings ----
  bool skipPanelOnFirstVisit = false;
  engine::Ref<engine::SceneObject> bannerContainer;
  bool skipFirstBannerShow = false;
  bool skipFirstBannerShowForNewPlayers = true;
  engine::Ref<engine::ui::Text> headerText;
  CrossPromoTextCase headerTextCase = CrossPromoTextCase::Normal;
  engine::Ref<engine::ui::Text> gameTitleText;
  CrossPromoTextCase gameTitleTextCase = CrossPromoTextCase::Normal;
  engine::Ref<engine::ui::Text> shortDescriptionText;
  CrossPromoTextCase shortDescriptionTextCase = CrossPromoTextCase::Normal;
  engine::Ref<engine::ui::RawImage> thumbnailImage;
  engine::Ref<engine::ui::Button> openPopupButton;
  engine::Ref<engine::SceneObject> popupRoot;
  engine::Ref<engine::ui::RectTransform> popupOverlayParent;
  engine::Ref<engine::ui::RectTransform> popupScrollContent;
  engine::Ref<CrossPromoEntryView> entryPrefab;
  engine::Ref<engine::ui::Button> closePopupButton;
  engine::Ref<engine::ui::Text> popupTitleText;
  CrossPromoTextCase popupTitleTextCase = CrossPromoTextCase::Normal;
  CrossPromoTextCase viewButtonTextCase = CrossPromoTextCase::Normal;
  PopupLayout popupLayout = PopupLayout::ScrollsHorizontally_Cards;
  engine::Ref<engine::SceneObject> popupScrollRootVertical;
  engine::Ref<engine::SceneObject> popupScrollRootHorizontal;
  engine::Ref<engine::ui::RectTransform> popupScrollContentHorizontal;
  engine::Ref<CrossPromoEntryView> entryPrefabHorizontal;
  // Lays the popup's entries out in their content once they are made (the scene's own layout;
  // none leaves them where the template lies).
  std::function<void(engine::ui::RectTransform& content, const std::vector<engine::Ref<CrossPromoEntryView>>& entries)>
      layoutEntries;

  // ---- Text settings ----
  std::vector<CrossPromoLocalizedText> headerTranslations;
  PopupTitleVoice popupTitleVoice = PopupTitleVoice::RecommendedGames;
  std::vector<CrossPromoLocalizedText> popupTitleTranslations;
  std::vector<CrossPromoLocalizedText> viewButtonTranslations;

  // ---- Catalogue state ----
  std::vector<CrossPromoGamePtr> validGames;
  CrossPromoGamePtr featuredGame;
  std::string cachePath;
  bool catalogueStartupStarted = false;
  bool catalogueRefreshInFlight = false;
  bool openPopupWhenCatalogueReady = false;

  // ---- Presentation state ----
  std::vector<engine::Ref<CrossPromoEntryView>> spawnedEntries;
  bool bannerRendered = false;
  bool suppressBannerReroll = false;
  bool bannerHeldBack = false;

  // ---- Thumbnail state ----
  std::map<std::string, engine::Texture2DPtr> textureCache;
  std::string thumbCacheDir;

  // ---- Language state ----
  std::string languageCode = "en";
  std::string languageBase = "en";

  // ---- Catalogue (requests, cache, filter, pings, clicks) ----
  bool IsVisibilityRemoteConfigEnabled();
  bool IsConfigured() const;
  void TryStartCatalogueLoad();
  engine::Routine StartupCatalogueRoutine(bool waitForHigherPriorityWork);
  engine::Routine RefreshCatalogueRoutine(bool force);
  bool ApplyCatalogueJson(const std::optional<std::string>& rawJson);
  // Null for no usable list; also the reader the fuzz target drives.
  static std::optional<std::vector<CrossPromoGame>> ParseGames(const std::optional<std::string>& rawJson,
                                                               std::string* error = nullptr);
  bool IsThisGame(const CrossPromoGame& game) const;
  bool MatchesOurId(const std::string& candidate) const;
  static bool SameId(const std::string& a, const std::string& b);
  bool IsOwnGameTestModeEnabled() const;
  engine::Routine SendPingRoutine(std::string targetAppId, std::string eventType, std::function<void()> onComplete);
  static std::string EscapeJson(const std::string& value);
  static std::string GetPlatformName();
  void OnGameEntryClicked(const CrossPromoGamePtr& game);
  std::string GetAnalyticsDialogOrigin() const;
  engine::Routine ClickAndRedirectRoutine(CrossPromoGamePtr game, std::string storeUrl);
  static void OpenStoreUrl(const std::string& url);
  static std::optional<std::string> GetStoreUrl(const CrossPromoGame* game);
  void ForceRefresh();
  void ClearLocalCache();
  static void ClearCacheAt(const std::string& persistentPath);
  static void WriteCacheAt(const std::string& persistentPath, const std::string& json);
  // The request address for a base address: every trailing "/" removed, then the path.
  static std::string Endpoint(const std::string& baseUrl, const std::string& path);

  // ---- Banner and popup ----
  const std::string& VisibilityRemoteConfigVariable() const { return visibilityRemoteConfigVariable; }
  bool SkipPanelOnFirstVisit() const { return skipPanelOnFirstVisit; }
  void ShowBanner(bool logImpression);
  void RenderBanner(bool logImpression);
  void RerollBanner();
  static CrossPromoGamePtr PickWeightedRandom(const std::vector<CrossPromoGamePtr>& games, const CrossPromoGamePtr& exclude);
  static void MoveToFront(std::vector<CrossPromoGamePtr>& list, const CrossPromoGamePtr& game);
  void SetBannerHeldBack(bool hold);
  void OnBannerContainerEnabled();
  void OpenPopup();
  void ClosePopup();
  static bool IsBrandNewInstall();
  static void SetActiveSafe(engine::SceneObject* object, bool active);
  // The strip of cards fits its viewport (and is centred instead of scrolling).
  static bool StripFits(float contentWidth, float viewportWidth) { return contentWidth <= viewportWidth + 0.5f; }
  // Back to the state of a fresh launch (also what a new runtime starts with).
  static void ResetPerLaunchState();

  // ---- Thumbnails ----
  engine::Routine LoadThumbnailRoutine(std::string url, engine::Ref<engine::ui::RawImage> target);
  void RequestThumbnail(const std::string& url, engine::ui::RawImage* target);
  std::string GetThumbCachePath(const std::string& url) const;
  static std::string StableHash(const std::string& value);
  void AssignTexture(engine::ui::RawImage* target, const engine::Texture2DPtr& texture);
  static engine::Rect CoverUv(const engine::Texture2D* texture, engine::Vec2 rectSize);
  engine::Routine ReapplyCoverNextFrame(engine::Ref<engine::ui::RawImage> target, engine::Texture2DPtr texture);
  engine::Routine ObserveThumbnailCacheWrite(std::shared_ptr<CrossPromoWorkerJob> task);

  // ---- Texts and language ----
  // The game's current language as a name or code, or none; set by the language follower and kept
  // for the run.
  static std::function<std::optional<std::string>()>& LanguageProvider();
  static const std::vector<CrossPromoLocalizedText>& BuiltInHeader();
  static const std::vector<CrossPromoLocalizedText>& BuiltInViewButton();
  static const std::vector<CrossPromoLocalizedText>& BuiltInPopupTitleNeutral();
  static const std::vector<CrossPromoLocalizedText>& BuiltInPopupTitleI();
  static const std::vector<CrossPromoLocalizedText>& BuiltInPopupTitleWe();
  static std::vector<std::string> LegacyDefaults();
  void SetLanguage(const std::string& languageCodeOrCulture);
  static void SetLanguageForAll(const std::string& languageCodeOrCulture);
  void RefreshLanguageFromSystem();
  std::string GetCurrentLanguageCode();
  std::string NormalizeLanguageInput(const std::string& value);
  void SetLanguageInternal(const std::string& code);
  // Device language (an English name of the engine's list) to code; "en" for every other.
  static std::string CodeFor(const std::string& language);
  static bool TryParseSystemLanguage(const std::string& name, std::string& language);
  void RefreshLocalizedText();
  std::string GetLocalized(const std::vector<CrossPromoLocalizedText>& entries, const std::string& fallback) const;
  std::optional<std::string> MatchPlayerLanguage(const std::vector<CrossPromoLocalizedText>& entries) const;
  std::string GetLocalizedWithBuiltIns(const std::vector<CrossPromoLocalizedText>& own,
                                       const std::vector<CrossPromoLocalizedText>& builtIn, const std::string& fallback) const;
  static std::vector<CrossPromoLocalizedText> WithoutLegacyDefaults(const std::vector<CrossPromoLocalizedText>& entries);
  std::string PopupTitle() const;
  std::string Cased(const std::string& text, CrossPromoTextCase mode) const {
    return CrossPromoTextCaseUtil::Apply(text, mode, languageCode);
  }

  // Log lines written only with `verboseLogging`, prefixed "[CrossPromo] ".
  void Log(const std::string& message) const;
  // A catalogue that could not be read or used: always logged, whatever the verbosity.
  void LogFailure(const std::string& message) const;
  void LogWarning(const std::string& message) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void ApplyGate();
  void BuildList(engine::ui::RectTransform& content, CrossPromoEntryView& entryTemplate);
  void CenterStrip(engine::ui::RectTransform& content);
  void CapturePopupParent();
  void MovePopupToOverlay();
  void FitOverlayParent();
  bool IsPopupAtOriginalParent() const;
  void RestorePopupParent();
  bool UnderOverlayParent() const;
  void DestroyPopupRoot();
  void HideBannerContainer();
  void LogUnconfiguredOnce() const;

  engine::RoutineHandle startupRoutine_;
  int refreshGeneration_ = 0;
  engine::Ref<RemoteConfigManager> visibilityRemoteConfigManager_;
  engine::EventToken configurationLoadedToken_ = 0;
  engine::EventToken openClickToken_ = 0;
  engine::EventToken closeClickToken_ = 0;
  // The banner's visibility group while held back.
  engine::Ref<engine::ui::CanvasGroup> holdGroup_;
  bool holdAddedGroup_ = false;
  float holdAlpha_ = 1.0f;
  bool holdInteractable_ = true;
  bool holdBlocksRaycasts_ = true;
  // Where the popup root lived before it was first moved under the overlay parent.
  engine::Ref<engine::Transform> popupOriginalParent_;
  int popupOriginalSiblingIndex_ = -1;
  bool popupOriginalParentCaptured_ = false;
  bool popupOriginalParentWasRoot_ = false;
  bool popupParentRestorePending_ = false;
  bool isBeingDestroyed_ = false;
};

}  // namespace game
