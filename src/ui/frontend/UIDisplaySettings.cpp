/*
 * Chooses, stores and applies the desktop display setup: a window mode and a resolution from one
 * cached list. Both pickers keep their shared state in runtime services. The mode picker raises a
 * preview event, and the resolution picker answers by locking its arrows and moving to the
 * desktop's size when the mode is Maximized. Arrow presses only move the shared index; the screen
 * changes in ApplyModeAtomic, which works out size, rate and engine mode together. Saving is a
 * separate step, and outside the PC version the screen is left alone.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/PreferenceStore.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/TomeLocalization.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace game {

namespace {

using WindowMode = UIWindowModeScript::WindowMode;

// A height of zero gives 0, which AspectWithin rejects as a reference instead of dividing by it.
double Aspect(int w, int h) { return h > 0 ? static_cast<double>(w) / h : 0.0; }

bool AspectWithin(int w, int h, double reference, double tolerance) {
  return reference > 0 && std::abs(Aspect(w, h) - reference) / reference <= tolerance;
}

bool SameSize(const engine::Resolution& a, int w, int h) { return a.width == w && a.height == h; }

// The display's highest refresh rate at a size, 0 when it lists the size at no rate.
int HighestListedRate(const std::vector<engine::Resolution>& listed, int w, int h) {
  int best = 0;
  for (const engine::Resolution& r : listed)
    if (SameSize(r, w, h)) best = std::max(best, r.refreshRate);
  return best;
}

// A size the display does not list gets the screen's current rate.
engine::Resolution HighestRateOrCurrent(int w, int h) {
  const engine::Screen& screen = engine::Screen::Current();
  const int rate = HighestListedRate(screen.resolutions, w, h);
  return {w, h, rate > 0 ? rate : screen.refreshRate};
}

// Exclusive full screen shows only what the display offers: the given size when listed, else the
// largest listed size of the screen's shape that fits inside it, else the nearest in area.
engine::Resolution FullscreenTarget(const engine::Resolution& wanted) {
  const engine::Screen& screen = engine::Screen::Current();
  // Only the size is compared, so the wanted rate is returned unchecked; ApplyModeAtomic works out
  // the rate separately.
  for (const engine::Resolution& r : screen.resolutions)
    if (SameSize(r, wanted.width, wanted.height)) return wanted;
  const double aspect = Aspect(screen.width, screen.height);
  // Holds one entry per size, with the highest rate listed for it.
  std::vector<engine::Resolution> sameShape;
  for (const engine::Resolution& r : screen.resolutions) {
    if (!AspectWithin(r.width, r.height, aspect, 0.05)) continue;
    auto it = std::find_if(sameShape.begin(), sameShape.end(),
                           [&r](const engine::Resolution& s) { return SameSize(s, r.width, r.height); });
    if (it == sameShape.end()) {
      sameShape.push_back(r);
    } else if (r.refreshRate > it->refreshRate) {
      *it = r;
    }
  }
  // Without any listed size of the screen's shape, the current resolution stands in; this also
  // keeps front() below off an empty list.
  if (sameShape.empty()) return screen.CurrentResolution();
  // Widened before multiplying, so the area is not limited to the range of int.
  auto area = [](const engine::Resolution& r) { return static_cast<long long>(r.width) * r.height; };
  const engine::Resolution* fit = nullptr;
  // Both sides must fit. If 1600 x 900 is wanted and only 1280 x 720 and 1920 x 1080 are listed,
  // 1280 x 720 wins.
  for (const engine::Resolution& r : sameShape)
    if (r.width <= wanted.width && r.height <= wanted.height && (!fit || area(r) > area(*fit))) fit = &r;
  if (fit) return *fit;
  // Reached when every candidate is too wide or too high: for a wanted 1024 x 576 and the same two
  // sizes, 1280 x 720 is nearer in area. On a tie the earlier entry stays.
  const long long wantedArea = area(wanted);
  const engine::Resolution* nearest = &sameShape.front();
  for (const engine::Resolution& r : sameShape)
    if (std::llabs(area(r) - wantedArea) < std::llabs(area(*nearest) - wantedArea)) nearest = &r;
  return *nearest;
}

// Exclusive full screen keeps the desktop's rate when the display offers it at the target size,
// else the highest offered rate not above it, else the lowest offered.
int FullscreenRefreshRate(int w, int h, int desktopRate) {
  std::vector<int> rates;
  for (const engine::Resolution& r : engine::Screen::Current().resolutions)
    if (SameSize(r, w, h)) rates.push_back(r.refreshRate);
  // An unlisted size keeps the desktop's rate, which also means min_element below never sees an
  // empty list.
  if (rates.empty() || std::find(rates.begin(), rates.end(), desktopRate) != rates.end()) return desktopRate;
  // With 60 and 120 offered, a desktop rate of 144 gives 120. With 60 and 75 offered, a desktop
  // rate of 50 leaves this at 0 and the lowest, 60, is taken.
  int below = 0;
  for (int rate : rates)
    if (rate <= desktopRate) below = std::max(below, rate);
  return below > 0 ? below : *std::min_element(rates.begin(), rates.end());
}

void SetLabel(engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// ---- window mode ----------------------------------------------------------------------------

UIWindowModeScript::RuntimeState& UIWindowModeScript::State() {
  // One state per runtime, not per component, so the static apply path can reach any picker that
  // is listening.
  return engine::Runtime::Current().Service<RuntimeState>();
}

UIWindowModeScript::WindowMode UIWindowModeScript::GetSavedMode() {
  const std::int32_t stored = engine::Prefs::GetInt(PREF_KEY, static_cast<std::int32_t>(WindowMode::Maximized));
  // A value outside the three modes is neither full screen nor maximised: a window.
  return stored >= 0 && stored <= 2 ? static_cast<WindowMode>(stored) : WindowMode::Windowed;
}

void UIWindowModeScript::SaveMode(WindowMode mode) {
  engine::Prefs::SetInt(PREF_KEY, static_cast<std::int32_t>(mode));
  engine::Prefs::Save();
}

UIWindowModeScript::WindowMode UIWindowModeScript::FromCurrentScreenMode() {
  switch (engine::Screen::Current().fullScreenMode) {
    case engine::FullScreenMode::ExclusiveFullScreen: return WindowMode::Fullscreen;
    case engine::FullScreenMode::FullScreenWindow: return WindowMode::Maximized;
    default: return WindowMode::Windowed;
  }
}

UIWindowModeScript::WindowMode UIWindowModeScript::Prev(WindowMode mode) {
  // Adds 2 instead of subtracting 1, because the remainder of a negative number is negative in
  // C++: 0 goes to 2, and 1 goes to 0.
  return static_cast<WindowMode>((static_cast<int>(mode) + 2) % 3);
}

UIWindowModeScript::WindowMode UIWindowModeScript::Next(WindowMode mode) {
  return static_cast<WindowMode>((static_cast<int>(mode) + 1) % 3);
}

const char* UIWindowModeScript::PhraseKey(WindowMode mode) {
  switch (mode) {
    case WindowMode::Fullscreen: return KEY_FULLSCREEN;
    case WindowMode::Maximized: return KEY_MAXIMIZED;
    default: return KEY_WINDOWED;
  }
}

void UIWindowModeScript::ApplyModeAtomic(WindowMode mode, const engine::Resolution& resolution) {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  engine::Screen& screen = engine::Screen::Current();
  // Read before SetResolution, which may change the screen's rate.
  const int desktopRate = screen.refreshRate;
  engine::Resolution target;
  engine::FullScreenMode engineMode = engine::FullScreenMode::Windowed;
  int rate = desktopRate;
  if (mode == WindowMode::Maximized) {
    // The size passed in is ignored here; a maximized window takes the desktop's size.
    target = UIResolutionScript::GetDesktopLikeResolution();
    engineMode = engine::FullScreenMode::FullScreenWindow;
  } else if (mode == WindowMode::Fullscreen) {
    target = FullscreenTarget(resolution);
    engineMode = engine::FullScreenMode::ExclusiveFullScreen;
    rate = FullscreenRefreshRate(target.width, target.height, desktopRate);
  } else {
    target = resolution;
  }
  screen.SetResolution(target.width, target.height, engineMode, rate);
  // Two events for two listeners: the first updates the mode picker's label, the second makes the
  // resolution picker lock or unlock its arrows.
  State().OnWindowModeChanged.Raise(mode);
  State().OnWindowModePreviewChanged.Raise(mode);
}

void UIWindowModeScript::ApplySavedDisplay() {
  const WindowMode mode = GetSavedMode();
  ApplyModeAtomic(mode, mode == WindowMode::Maximized ? engine::Screen::Current().CurrentResolution()
                                                      : UIResolutionScript::GetSavedResolution());
}

// Changes the label and informs the resolution picker; neither the screen nor the stored mode is
// touched.
void UIWindowModeScript::SetPreviewMode(WindowMode mode) {
  _mode = mode;
  UpdateLabel();
  State().OnWindowModePreviewChanged.Raise(mode);
}

void UIWindowModeScript::UpdateLabel() {
  const std::string key = PhraseKey(_mode);
  const std::string text = TomeLocalization::GetTranslationText(key);
  // An untranslated phrase shows its key rather than an empty label.
  SetLabel(valueText, text.empty() ? key : text);
}

// Raises no preview event of its own, since ApplyModeAtomic raises one straight after this.
void UIWindowModeScript::HandleAppliedModeChanged(WindowMode mode) {
  _mode = mode;
  UpdateLabel();
}

void UIWindowModeScript::OnEnable() {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  // Guards against registering twice, which would leave one handler without a stored token to
  // remove it by.
  if (!listening_) {
    appliedToken_ = State().OnWindowModeChanged.Add([this](WindowMode mode) { HandleAppliedModeChanged(mode); });
    listening_ = true;
  }
  // If the resolution picker is already listening it follows this event; if it is enabled later,
  // its own Reload reads the saved mode. Either order works.
  SetPreviewMode(GetSavedMode());
}

void UIWindowModeScript::OnDisable() {
  if (!listening_) return;
  State().OnWindowModeChanged.Remove(appliedToken_);
  listening_ = false;
}

void UIWindowModeScript::Update() {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  const engine::FullScreenMode current = engine::Screen::Current().fullScreenMode;
  // Compares with the last mode seen on the screen, not with _mode. A preview that is not applied
  // yet therefore survives until the screen's mode really changes.
  if (current == _lastObservedFsMode) return;
  _lastObservedFsMode = current;
  SetPreviewMode(FromCurrentScreenMode());
}

// ---- resolution -----------------------------------------------------------------------------

UIResolutionScript::RuntimeState& UIResolutionScript::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

// The order here has no effect on the picker, because CacheResolutions sorts what it keeps.
const std::vector<std::pair<int, int>>& UIResolutionScript::Whitelist() {
  static const std::vector<std::pair<int, int>> sizes = {
      {1280, 720},  {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160}, {1280, 800},
      {1440, 900},  {1680, 1050}, {1920, 1200}, {2560, 1080}, {3440, 1440}, {3840, 1600},
      {5120, 2160}, {5120, 1440}, {854, 480},   {1366, 768}};
  return sizes;
}

// Filled on first use and reused while it is not empty. The result has at least one entry, which
// the index arithmetic below relies on, and saved indexes are positions in this list.
const std::vector<engine::Resolution>& UIResolutionScript::CacheResolutions() {
  std::vector<engine::Resolution>& list = State().resolutions;
  if (!list.empty()) return list;
  const engine::Screen& screen = engine::Screen::Current();
  const engine::Resolution native = screen.CurrentResolution();
  if (!CustomPlatformUtils::IsPCVersion()) {
    list.push_back(native);
    return list;
  }
  const double nativeAspect = Aspect(native.width, native.height);
  // The display may list a size once per refresh rate; here each size is kept once.
  std::vector<std::pair<int, int>> supported;
  for (const engine::Resolution& r : screen.resolutions)
    if (std::find(supported.begin(), supported.end(), std::pair{r.width, r.height}) == supported.end())
      supported.emplace_back(r.width, r.height);
  auto isSupported = [&supported](const std::pair<int, int>& size) {
    return std::find(supported.begin(), supported.end(), size) != supported.end();
  };

  std::vector<std::pair<int, int>> sizes;
  for (const auto& size : Whitelist())
    if (isSupported(size) && AspectWithin(size.first, size.second, nativeAspect, 0.05)) sizes.push_back(size);
  // With at most one usable whitelist size, start over from everything the display lists and
  // accept a looser match of shape.
  if (sizes.size() <= 1) {
    sizes.clear();
    for (const auto& size : supported)
      if (AspectWithin(size.first, size.second, nativeAspect, 0.08)) sizes.push_back(size);
  }
  auto contains = [&sizes](const std::pair<int, int>& size) {
    return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
  };
  // The current size is offered even when neither pass found it.
  if (!contains({native.width, native.height})) sizes.emplace_back(native.width, native.height);
  // Still too few sizes, so scaled ones are added, rounded down to multiples of 8 and held to a
  // minimum. From 1920 x 1080, 0.75 gives 1440 x 808, within the one percent tolerance, and 0.5 is
  // raised to 1024 x 576. From 1280 x 800, 0.5 also becomes 1024 x 576, but that no longer matches
  // the shape and is dropped.
  if (sizes.size() <= 2) {
    for (double factor : {0.85, 0.75, 0.6667, 0.5}) {
      const int w = std::max(1024, static_cast<int>(native.width * factor) / 8 * 8);
      const int h = std::max(576, static_cast<int>(native.height * factor) / 8 * 8);
      if (AspectWithin(w, h, nativeAspect, 0.01) && !contains({w, h})) sizes.emplace_back(w, h);
    }
  }
  // Ordered by width, then height, so the arrows step through growing sizes and the last entry is
  // the widest.
  std::sort(sizes.begin(), sizes.end());
  for (const auto& [w, h] : sizes) {
    // Scaled sizes the display does not list take the current rate.
    const int rate = HighestListedRate(screen.resolutions, w, h);
    list.push_back({w, h, rate > 0 ? rate : native.refreshRate});
  }
  if (list.empty()) list.push_back(native);
  return list;
}

static int ClampIndex(int index) {
  const int count = static_cast<int>(UIResolutionScript::CacheResolutions().size());
  // std::clamp needs an upper bound not below the lower one, so this depends on the cached list
  // never being empty.
  return std::clamp(index, 0, count - 1);
}

int UIResolutionScript::GetSavedResolutionIndex() {
  const std::vector<engine::Resolution>& list = CacheResolutions();
  const engine::Screen& screen = engine::Screen::Current();
  // With nothing stored, the entry matching the screen's present size is used, else the last one.
  int fallback = static_cast<int>(list.size()) - 1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (SameSize(list[i], screen.width, screen.height)) {
      fallback = static_cast<int>(i);
      break;
    }
  // The list can be shorter than when the index was saved: a stored 7 with four entries becomes 3.
  return ClampIndex(engine::Prefs::GetInt(PREF_KEY, fallback));
}

void UIResolutionScript::SaveResolutionIndex(int index) {
  engine::Prefs::SetInt(PREF_KEY, ClampIndex(index));
  engine::Prefs::Save();
}

engine::Resolution UIResolutionScript::GetSavedResolution() { return CacheResolutions()[static_cast<std::size_t>(GetSavedResolutionIndex())]; }

// The selection the arrows move, which may differ from the saved one until it is stored.
engine::Resolution UIResolutionScript::GetSelectedResolution() {
  return CacheResolutions()[static_cast<std::size_t>(ClampIndex(State().currentIndex))];
}

// Only moves the shared selection to the stored index; the screen is not changed here.
void UIResolutionScript::LoadAndApplySavedResolution() { State().currentIndex = GetSavedResolutionIndex(); }

namespace {
// Prefers the display's own size, because the screen's size may be that of a smaller window.
std::pair<int, int> DesktopSize() {
  const engine::Display& display = engine::Display::Main();
  if (display.present && display.systemWidth > 0 && display.systemHeight > 0)
    return {display.systemWidth, display.systemHeight};
  const engine::Screen& screen = engine::Screen::Current();
  return {screen.width, screen.height};
}
}  // namespace

int UIResolutionScript::GetDesktopLikeIndex() {
  const auto [w, h] = DesktopSize();
  const std::vector<engine::Resolution>& list = CacheResolutions();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (SameSize(list[i], w, h)) return static_cast<int>(i);
  // The desktop's size need not be in the list; then the saved entry is shown.
  return GetSavedResolutionIndex();
}

engine::Resolution UIResolutionScript::GetDesktopLikeResolution() {
  const auto [w, h] = DesktopSize();
  return HighestRateOrCurrent(w, h);
}

void UIResolutionScript::ArrowLeft() {
  const int count = static_cast<int>(CacheResolutions().size());
  // Adding count before subtracting keeps the value from going negative: with four entries, index
  // 0 gives 3. ArrowRight wraps from 3 to 0 in the same way.
  State().currentIndex = (ClampIndex(State().currentIndex) + count - 1) % count;
  UpdateLabel();
}

void UIResolutionScript::ArrowRight() {
  const int count = static_cast<int>(CacheResolutions().size());
  State().currentIndex = (ClampIndex(State().currentIndex) + 1) % count;
  UpdateLabel();
}

void UIResolutionScript::SetPreviewIndex(int index) {
  State().currentIndex = ClampIndex(index);
  UpdateLabel();
}

void UIResolutionScript::Reload() {
  // Loaded before the mode is applied to the controls, because Maximized replaces this index with
  // the desktop's.
  State().currentIndex = GetSavedResolutionIndex();
  _previewMode = UIWindowModeScript::GetSavedMode();
  UpdateUIStateForMode(_previewMode);
}

void UIResolutionScript::UpdateLabel() {
  const engine::Resolution r = GetSelectedResolution();
  SetLabel(valueText, std::to_string(r.width) + " x " + std::to_string(r.height));
}

void UIResolutionScript::UpdateUIStateForMode(UIWindowModeScript::WindowMode mode) {
  const bool maximized = mode == UIWindowModeScript::WindowMode::Maximized;
  if (arrowLeftButton) arrowLeftButton->interactable = !maximized;
  if (arrowRightButton) arrowRightButton->interactable = !maximized;
  // Overwrites the shared selection. Leaving Maximized unlocks the arrows but does not bring the
  // earlier choice back; they go on from the desktop's entry.
  if (maximized) State().currentIndex = GetDesktopLikeIndex();
  UpdateLabel();
}

void UIResolutionScript::HandleWindowModePreviewChanged(UIWindowModeScript::WindowMode mode) {
  _previewMode = mode;
  UpdateUIStateForMode(mode);
}

void UIResolutionScript::OnEnable() {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  if (!listening_) {
    previewToken_ = UIWindowModeScript::State().OnWindowModePreviewChanged.Add(
        [this](UIWindowModeScript::WindowMode mode) { HandleWindowModePreviewChanged(mode); });
    listening_ = true;
  }
  Reload();
}

void UIResolutionScript::OnDisable() {
  // Outside the PC version OnEnable never registers, so there is no token to remove.
  if (!listening_) return;
  UIWindowModeScript::State().OnWindowModePreviewChanged.Remove(previewToken_);
  listening_ = false;
}

// ---- start-up -------------------------------------------------------------------------------

// Maximized ignores the size it is given, so the saved display is the same call.
void UISettingsScript::ApplySavedDisplayNow() {
  // ApplyModeAtomic makes the same check, but testing here also spares other platforms reading the
  // saved mode and building the resolution list.
  if (CustomPlatformUtils::IsPCVersion()) UIWindowModeScript::ApplySavedDisplay();
}

}  // namespace game
