#pragma once
// Static helpers every subsystem calls. One class whose members are grouped by topic; each group
// keeps its definitions in its own source file (CustomUtils.cpp for the general helpers).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/DateTime.h"
#include "engine/services/Text.h"
#include "platform/services/NetworkReachability.h"

namespace game {

class CustomUtils {
 public:
  CustomUtils() = delete;

  // ---- Activation and destruction ----
  // Sets the object's own active flag only when it exists and the flag differs (so no callbacks
  // run for a flag that already matches).
  static void SetActive(engine::SceneObject* object, bool active);
  static void Activate(engine::SceneObject* object);
  static void Deactivate(engine::SceneObject* object);
  // Destroys a component that exists: at the end of the frame while the game runs, at once
  // otherwise. None of these clears the caller's reference.
  static void DestroyAndNullObject(engine::Component* component);
  // A delay of exactly 0 destroys at once as above; any other delay waits that many seconds of
  // game time on the routine scheduler, then destroys what still exists.
  static void DestroyAndNullObject(engine::Component* component, float delay);
  static void DestroyAndNullObject(engine::SceneObject* object);
  static void DestroyAndNullObject(engine::SceneObject* object, float delay);

  // ---- Program-phase logging ----
  // "PHASE: " + message at information level, even while the engine log is switched off, and the
  // message itself to the crash reporter's breadcrumbs.
  static void LogImportantProgramPhase(const std::string& message);
  // The message built from a composite format ({0}-style placeholders) in the shared builder.
  template <class... Args>
  static void LogFormatImportantProgramPhase(std::string_view format, const Args&... args) {
    sb.clear();
    sb += engine::Format(format, args...);
    LogImportantProgramPhase(std::string(sb));
  }

  // ---- Content checks of save and cloud payloads ----
  // Plausible save or cloud text: not blank, not all zero bytes at the start, and no run of 100
  // equal non-whitespace UTF-16 units ("REPEATED characters found in the byte content.").
  static bool IsByteContentValid(const std::string& text);
  static bool IsByteContentCorrupted(const std::string& text);
  // Plausible bytes: within the first 5000, no run of 100 equal bytes and not all zero.
  static bool IsByteContentValid(const std::vector<std::uint8_t>& bytes);
  // The trimmed text starts with '{' and ends with '}'; nothing inside is examined.
  static bool IsValidJsonStructure(const std::string& text);

  // ---- Text helpers ----
  // Both build in the shared builder `sb` (not reentrant: an argument must not itself be built
  // by one of them).
  static std::string Concat(const std::vector<std::string>& texts);
  static std::string Concat(const std::string& text, int number);
  static std::string GetListString(const std::vector<std::string>& list);
  // Appends every addition the target lacks, in order, each once; nothing for a missing list.
  static void MergeStringList(std::vector<std::string>* target, const std::vector<std::string>* additions);
  // Raises engine::Base64Error for text that is not Base64.
  static std::string DecodeFromBase64(const std::string& base64);
  // "new byte[] { 1, 2, 3 }", for logs.
  static std::string PrintBytes(const std::vector<std::uint8_t>& bytes);
  // Deletes the folder with its contents when it exists, then creates it empty; file-system
  // errors reach the caller.
  static void ClearDirectory(const std::string& path);

  static inline std::string sb;

  // ---- Date stamps (UTC, "dd_MM_yyyy_HH_mm_ss") ----
  // Written and read with the invariant culture. A date marked UTC is written as it is; a local
  // or unmarked one is converted from the device's local time first.
  static std::string DateTimeToUTCString(engine::DateTime date);
  // The ticks as an unmarked date (so the device's offset applies); for log texts only.
  static std::string DateTimeToUTCString(std::int64_t ticks);
  static std::string DateTimeCurrentToUTCString();
  // The date the stamp names, marked UTC; raises engine::FormatException for text not in the form.
  static engine::DateTime DateTimeFromUTCString(const std::string& stamp);
  // The year and month of `date`, the given day and time of day, and the same kind.
  static engine::DateTime ChangeTimeInDate(engine::DateTime date, int day, int hours, int minutes, int seconds,
                                           int milliseconds);
  static engine::DateTime ChangeTimeInDate(engine::DateTime date, int hours, int minutes, int seconds,
                                           int milliseconds);

  // ---- Rounding ----
  enum class ROUNDING { UP = 0, DOWN = 1, CLOSEST = 2 };

  // The value divided by the step, its quotient rounded (UP: ceiling, DOWN: floor, otherwise the
  // nearest with halves to even) and multiplied back, in single precision.
  static float ToNearestMultiple(float value, float step, ROUNDING rounding);
  static int ToNearestMultiple(int value, int step, ROUNDING rounding);
  // Halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  static float Round(float value);
  static float Round(float value, int digits);
  // Conversion truncates toward zero; values beyond the int range saturate, NaN gives 0.
  static int RoundToInt(float value);
  static bool IsOdd(int value);  // false for negative odd numbers (their remainder is -1)
  static bool IsEven(int value);

  // ---- Online state, clocks and screen fades ----
  // The network reachability verifier reports a verified connection; a status change is logged
  // ("Online Status Changed:" + name). Without a verifier: a warning and false.
  static bool IsOnline();
  static bool isOfflineOnly();
  // The device clock's current UTC time; no network request is made.
  static engine::DateTime DateTimeUTCCurrentFromNetwork();

  // Black, no delay, no jump to the start alpha, no callbacks.
  static void ScreenFadeInToTransparent(float duration = 1.5f);
  static void ScreenFadeInFromBlackToTransparent(float duration);
  static void ScreenFadeOutToBlack(float duration = 1.5f);

  static inline platform::NetworkStatus lastOnlineState = platform::NetworkStatus::Mismatch;

  // ---- Hit zones and facing ----

  // ---- Layer masks, colliders, scene objects, triggers and distances ----

  // ---- Free-movement queries ----
};

}  // namespace game
