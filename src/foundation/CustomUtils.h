#pragma once
// Static helpers every subsystem calls. One class whose members are grouped by topic; each group
// keeps its definitions in its own source file (CustomUtils.cpp for the general helpers). The
// scheme-eight queries are free functions in the topic headers of src/schemeeight/ (SchemeEight*.h);
// the ones declared here forward to them for the callers in other folders.
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "types/CharacterClass.h"
#include "types/AttackResult.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/services/DateTime.h"
#include "engine/services/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/services/NetworkReachability.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class AbstractInteractable;
class AbstractDestructable;
class Cell;
class CollisionMemoryScript;
class ContainerDestructable;
class CustomAttack;
class CustomAttackTrigger;
class CustomCharacter;
class CustomDestructable;
class CustomTrigger;
class CustomProjectile;
class CustomProjectileSpell;
class DataModel;
class EnemyCharacter;
class PlayerCharacter;
struct SchemeEightTargetCandidate;
struct SchemeEightTargetContext;
struct BowTargetCandidate;
class WebDestructable;

// A callable that gives an aim point for a launch point, and whether it found one.
using ProjectileAimPointProvider = std::function<bool(engine::Vec3 from, engine::Vec3& point)>;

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
  // The message built from a composite format ({0}-style placeholders).
  template <class... Args>
  static void LogFormatImportantProgramPhase(std::string_view format, const Args&... args) {
    LogImportantProgramPhase(engine::Format(format, args...));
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
  // Halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Inline: the grid
  // rounds every cell's position with these.
  static float Round(float value) {
    // A whole number is returned as it is: `trunc` tells that as `fmod(value, 1) == 0` does, at
    // a fraction of its cost.
    if (value == std::trunc(value)) return value;
    return engine::Mathf::RoundHalfEven(value);
  }
  static float Round(float value, int digits);
  // Conversion truncates toward zero; values beyond the int range saturate, NaN gives 0.
  static int RoundToInt(float value) { return engine::Mathf::TruncToInt(Round(value)); }
  // The value rounded; an odd result becomes the nearer even neighbour (the upper one on a tie).
  static float ClosestDivisibleByTwo(float value);
  static bool IsOdd(int value);  // false for negative odd numbers (their remainder is -1)
  static bool IsEven(int value);

  // ---- Distances (squared, so no square root is taken) ----
  static float DistanceMagnitude(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude(); }
  // The value a squared distance is compared with.
  static float DistanceComparisonValue(float distance) { return distance * distance; }

  // ---- Online state, clocks and screen fades ----
  // The network reachability verifier reports a verified connection; a change from the status
  // last seen in this runtime is logged ("Online Status Changed:" + name). Without a verifier: a
  // warning and false.
  static bool IsOnline();
  static bool isOfflineOnly();
  // The device clock's current UTC time; no network request is made.
  static engine::DateTime DateTimeUTCCurrentFromNetwork();

  // Black, no delay, no jump to the start alpha, no callbacks.
  static void ScreenFadeInToTransparent(float duration = 1.5f);
  static void ScreenFadeInFromBlackToTransparent(float duration);
  static void ScreenFadeOutToBlack(float duration = 1.5f);

  // ---- Duration and percent texts ----
  // Days, hours of the day, minutes and seconds with unit words: "1d 1h 1m 01s", "1m 05s", "5s",
  // "1h 1m " (no seconds word); "??" when nothing was written. Seconds are truncated, never
  // rounded. This form looks the words up in the current language; with hideSeconds there is no
  // seconds part.
  static std::string GetFormattedDateTimeFromSeconds(float totalSeconds, bool hideSeconds);
  static std::string GetFormattedDateTimeFromSeconds(float totalSeconds, const std::string& daysWord,
                                                     const std::string& hoursWord, const std::string& minutesWord,
                                                     const std::optional<std::string>& secondsWord);
  static int GetDayCountFromSeconds(float totalSeconds);
  // Whole minutes rounded down to a multiple of 10 (always 10: the interval is not used).
  static int GetMinuteIntervals(std::int64_t seconds, int interval);
  static std::string GetFormattedNonLocalizedDateTimeFromSecondsIntoIntervals(std::int64_t seconds, int interval);
  // The number's default text in the current culture with the sign after it, or before it in a
  // language that writes the percent sign first; no sign text gives the number alone.
  static std::string PercentageString(int number, std::string_view percentSign = {});
  static std::string PercentageString(float number, std::string_view percentSign = {});
  static std::string PercentageString(std::int64_t number, std::string_view percentSign = {});

  // ---- Local notifications ----
  static constexpr const char* DEFAULT_SMALL_NOTIFICATION_ICON = "ic_stat_dwarf_face";
  // Schedules a notification after the delay; a title or body containing "_" is taken as a phrase
  // key and translated. Returns the platform's id, or none when notifications are not ready.
  // Empty icon names mean the defaults.
  static std::optional<std::string> ScheduleLocalDelayedNotification(const std::string& title,
                                                                     const std::string& body, std::int64_t delayMs,
                                                                     const std::string& smallIcon,
                                                                     const std::string& largeIcon);
  static std::optional<std::string> ScheduleLocalDelayedNotification(const std::string& title,
                                                                     const std::string& body, std::int64_t delayMs);
  // Cancels the notification whose id is stored under the key (errors swallowed; the id stays).
  static void CancelScheduledNotification(const std::string& idKey);
  // Replaces the notification stored under the key by a new one and stores its id (unless blank).
  static void ScheduleAndCancelPreviouslyScheduledNotification(const std::string& title, const std::string& body,
                                                               std::int64_t delayMs, const std::string& smallIcon,
                                                               const std::string& largeIcon,
                                                               const std::string& idKey);
  // The "you have not played" reminder for a hero, with the class's notification icon.
  static void ScheduleDidntPlayLocalNotification(const std::string& heroName, CharacterClass heroClass,
                                                 std::int64_t delayMs, const std::string& idKey);

  // ---- Review prompt ----
  // Shows the store's in-app review flow when a review is due and the device is online.
  static engine::Routine RequestAndroidReviewDialog();
  static bool RequestIOSReviewDialog() { return false; }

  // ---- Device and application ----
  // A store pre-launch test device ("firebase.test.lab" is "true" in the system settings).
  static bool IsTestLab();
  // The advertising id; a 32-character id without hyphens is regrouped 8-4-4-4-12. None on error.
  static std::optional<std::string> GetAdveritisingID();
  static std::string GetAndroidExternalFilesDir();
  // The display diagonal in inches, rounded up to a tenth (an implausible dpi counts as 150).
  static float GetDisplaySizeInch();
  // Sends the application to the background; the process keeps running.
  static void QuitProgram();
  static void RemoveBottomEdgeDelayOnIOS(bool /*remove*/) {}

  // ---- Build variant and ad booster ----
  // An odd build number is the variant with in-app purchases, an even one the variant without.
  static bool VersionWithInapps();
  static bool VersionWithoutInapps();
  // This build is at most 2 (with in-app purchases) or 1 (without) below the build announced by
  // remote configuration; false while it announces none.
  static bool IsLatestVersion();
  // The ad booster: on for "No Ads" owners, else online, enabled remotely, activated and past the
  // deactivation timeout (or under forced interstitials). The answer is cached by the purchase
  // manager until a refresh is requested; the debug form logs why.
  static bool IsBoosterActive();
  static bool IsBoosterActive(bool debug);

  // ---- Clock stamps and the clock-consistency check ----
  // Stores a network and a local time stamp read at the same moment; offline (or when the network
  // time cannot be read) the stored pair is kept (keepWhenOffline) or cleared to -1.
  static void SaveCurrentNetworkAndLocalTime(bool keepWhenOffline);
  static bool IsNetworkAndLocalTimeSet();
  // Both stamps set and more than 70 minutes apart.
  static bool DetectNetworkLocalTimeDiffManipulation();

  // ---- Hit zones and facing ----
  // The collision memory on a trigger collider's object; without one the error "MEMORY SCRIPT IS
  // NOT ATTACHED to collider: ..." and none. The wrappers below answer false or none without
  // collider or memory.
  static CollisionMemoryScript* CollisionScript(const engine::Collider* collider);
  static bool HasCollisionWithOtherDungeonOrChars(const engine::Collider* collider);
  static bool HasCollisionWithOtherChars(const engine::Collider* collider);
  // The hero's melee-button range under the grid schemes: a hostile character or a destructible.
  static bool EnemyInRange(const engine::Collider* collider);
  static CustomCharacter* GetCharacterInHitzone(const engine::Collider* collider,
                                                const std::vector<CustomCharacter*>* excluded = nullptr);
  static void GetCharactersInHitzone(const engine::Collider* collider, const std::vector<CustomCharacter*>* excluded,
                                     std::vector<CustomCharacter*>& result);
  // The target is alive and is the character the forward collider's memory reports.
  static bool InMeleeRange(const CustomCharacter* target, const engine::Collider* forwardCollider);
  // Logs "TestCollision: " + the forward collider's name; whether its memory holds that name.
  static bool IsFacingCollider(const CustomCharacter* character, const std::string& colliderName);
  static engine::SceneObject* GetFacingColliderObject(const CustomCharacter* character,
                                                      const std::string& colliderName);
  static bool IsAtExitLevel(const PlayerCharacter* hero);
  static bool IsFacingInteractable(const PlayerCharacter* hero, const std::string& colliderName);

  // Facing of a source's cardinal heading (yaw rounded by VectorUtils::getOrientation; other
  // yaws give CENTER and match nothing) against the target's orientation.
  static bool IsFacingTargetsFront(const engine::Transform* source, const CustomCharacter* target);
  static bool IsFacingTargetsLeft(const engine::Transform* source, const CustomCharacter* target);
  static bool IsFacingTargetsRight(const engine::Transform* source, const CustomCharacter* target);
  static bool IsFacingTargetsBack(const engine::Transform* source, const CustomCharacter* target);
  // Under scheme eight: the source stands within 67.5 degrees of the target's forward direction
  // on the ground plane; otherwise (or for degenerate geometry) IsFacingTargetsFront.
  static bool IsFacingTargetsFrontForBlock(const engine::Transform* source, const CustomCharacter* target);
  static bool IsSchemeEightControlSchemeActive();
  static bool IsFreeMovement(const PlayerCharacter* hero);

  // The container the hero may kick now, or none.
  static ContainerDestructable* GetKickableDestructible(PlayerCharacter* hero);
  static ContainerDestructable* GetKickableDestructible(PlayerCharacter* hero, CustomDestructable* precomputed,
                                                        bool known);
  // The destructible on the grid cell in front of the hero while it can still be destroyed.
  static CustomDestructable* GetGridFacingDestructible(PlayerCharacter* hero);
  // One of the eight cells around holds another intact container.
  static bool HasAdjacentBreakableContainer(const AbstractDestructable* container);
  // The class's multi-target basic attack is learned (Cleave, Pierce, Bounce).
  static bool HasMultiTargetBasicAttackSkill(const PlayerCharacter* hero);

  // Collider to character and destructible (scheme-eight shared helpers the hit zones use).
  // The nearest character on the collider's object or its parents.
  static CustomCharacter* GetCharacter(const engine::Collider* collider);
  // The destructible on the collider's own object.
  static CustomDestructable* GetDestructable(const engine::Collider* collider);
  // Under scheme eight: the current enemy target is in melee range, or (unless it is the far-aim
  // enemy of a ranged hero) some enemy is.
  static bool HasSchemeEightMeleeEnemyInRange(const PlayerCharacter* hero);
  // The breakable the free-moving hero's melee goes to, with no movement direction.
  static CustomDestructable* GetSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero);

  // ---- Layer masks, colliders, scene objects, triggers and distances ----
  // Level geometry: "Dungeon", "Dungeon Wall", "Dungeon Light", "Dungeon Wall Light"; character
  // hit boxes: "Hitbox". With SCHEME_EIGHT_CACHED_LAYER_MASKS the masks are computed once per
  // runtime (RuntimeState); without a runtime they are looked up each time.
  static void EnsureLayerMasks();
  static void ResetCachedLayerMasks();
  static int GetDungeonMask();
  static int GetCharacterMask();
  static int GetDungeonOrCharacterMask();
  static bool IsColliderInMask(const engine::Collider* collider, int mask);
  static bool IsColliderOnLayer(const engine::Collider* collider, const std::vector<std::string>& layerNames);
  static bool IsColliderWithDungeon(const engine::Collider* collider);
  static bool IsColliderWithCharacters(const engine::Collider* collider);
  static bool IsColliderWithDungeonOrCharacters(const engine::Collider* collider);
  // False only when both exist under different roots.
  static bool HasSameParent(const engine::Collider* a, const engine::Collider* b);
  // Inside the collider's axis-aligned world box.
  static bool PointInsideCollider(engine::Vec3 point, const engine::Collider* collider);
  // Removes missing, disabled and trigger colliders in place, keeping order.
  static void KeepSolidColliders(std::vector<engine::Collider*>& colliders);
  static bool IsFriendlyPair(const CustomCharacter* source, const CustomCharacter* target);
  // A friendly shooter's projectile stops colliding with the other living friendly characters.
  static void IgnoreFriendlyCollisions(engine::SceneObject* projectile, const CustomCharacter* shooter);
  // The character owning a hit-box collider when it is not the source; none for other layers.
  static CustomCharacter* GetTargetHitCharacter(const CustomCharacter* source, const engine::Collider* collider);
  static bool HitDestructableContainer(const engine::Collider* collider);

  // The transform itself when its object has the name, else the first match depth first in
  // child order; none when nothing matches.
  static engine::Transform* FindTransform(engine::Transform* transform, const std::string& name);
  // A copy of a template keeps the template's references. One that still points at a part of a
  // template (an object outside every scene) is taken to the copy's own part of that name, found
  // from `own` down (FindTransform); a reference elsewhere, or one the copy has no part for (a
  // template of its own, as a container's fragments), is kept.
  template <class T>
  static void TakeOwnPart(engine::SceneObject& own, engine::Ref<T>& ref) {
    T* target = ref.Get();
    if (!target || !own.IsInScene()) return;
    engine::SceneObject* object;
    if constexpr (std::is_same_v<T, engine::SceneObject>) object = target;
    else object = &target->sceneObject();
    if (object->IsInScene()) return;
    engine::Transform* mine = FindTransform(&own.transform(), object->GetName());
    if (!mine) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>) ref = &mine->sceneObject();
    else if (T* part = mine->sceneObject().template GetComponent<T>()) ref = part;
  }
  // The same by tag; untagged objects never match.
  static engine::Transform* FindTransformByTag(engine::Transform* transform, const std::string& tag);
  // The root object above an active object with the tag.
  static engine::SceneObject* GetSceneObjectByTag(const std::string& tag);
  // Every component of the type in the loaded scenes, inactive objects included, scene by scene,
  // root by root, depth first.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeAll() {
    return engine::Runtime::Current().FindAll<T>(true);
  }
  static int CountActiveImmediateChildObjects(const engine::SceneObject* object);
  // A flat floor marker: a cube without collider at (x, 0.01, z) scaled (size, 0.1, size).
  static engine::SceneObject& CreateCube(float x, float z, float size, engine::Color color);
  // The rotation turned by Euler angles in its own frame.
  static engine::Quat RotateQuaternion(engine::Quat rotation, float x, float y, float z);

  // Each present trigger in order: Init with the hit, then Trigger. Absent arrays do nothing.
  static void ExecuteTrigger(const std::vector<engine::Ref<CustomAttackTrigger>>* triggers,
                             CustomCharacter* source, CustomCharacter* target, const CustomAttack* attack,
                             AttackResult result);
  static void ExecuteTrigger(CustomAttackTrigger* trigger, CustomCharacter* source, CustomCharacter* target,
                             const CustomAttack* attack, AttackResult result);
  static void ExecuteTrigger(const std::vector<engine::Ref<CustomTrigger>>* triggers);
  static void ExecuteTrigger(CustomTrigger* trigger);

  // Squared distance at most the squared limit (the boundary counts).
  static bool InDistance(engine::Vec3 a, engine::Vec3 b, float distance) {
    return DistanceMagnitude(a, b) <= DistanceComparisonValue(distance);
  }
  // Between the two characters' grid cells; 9999 when either is missing, dead or without cell
  // (a missing cell is logged).
  static float Distance(CustomCharacter* source, CustomCharacter* target);

  static bool IsEquipmentSlot(const engine::Object* slot);
  static bool IsBagSlot(const engine::Object* slot);
  static bool IsInventorySlot(const engine::Object* slot);
  // Removes the values that satisfy the predicate; the number removed (0 without list or test).
  template <class T, class Pred>
  static int RemoveAll(std::list<T>* list, Pred predicate) {
    if (!list) return 0;
    int removed = 0;
    for (auto it = list->begin(); it != list->end();) {
      auto next = std::next(it);
      if (predicate(*it)) {
        list->erase(it);
        ++removed;
      }
      it = next;
    }
    return removed;
  }

  // ---- Pooled physics query buffers ----
  static constexpr int PooledPhysicsBufferSize = 64;
  using ColliderBuffer = std::vector<engine::Collider*>;
  using RaycastHitBuffer = std::vector<engine::RaycastHit>;
  // A free buffer from the pool, or a new one of PooledPhysicsBufferSize slots.
  static ColliderBuffer RentColliders();
  // Cleared over its whole length and pooled.
  static void ReturnColliders(ColliderBuffer buffer);
  static RaycastHitBuffer RentRaycastHits();
  // Pooled as it is (not cleared).
  static void ReturnRaycastHits(RaycastHitBuffer buffer);
  // Fill the caller's buffer (doubled and the query repeated while it comes back full) and
  // return the count written.
  static int OverlapBoxBuffered(engine::Vec3 center, engine::Vec3 halfExtents, engine::Quat rotation, int layerMask,
                                ColliderBuffer& buffer, engine::QueryTriggerInteraction triggers);
  static int OverlapSphereBuffered(engine::Vec3 center, float radius, int layerMask, ColliderBuffer& buffer,
                                   engine::QueryTriggerInteraction triggers);
  static int SphereCastBuffered(engine::Vec3 origin, float radius, engine::Vec3 direction, float distance,
                                int layerMask, RaycastHitBuffer& buffer, engine::QueryTriggerInteraction triggers);
  // Hits nearest first; a hit moves before another only when strictly nearer.
  static int RaycastSorted(engine::Vec3 origin, engine::Vec3 direction, float distance, int layerMask,
                           RaycastHitBuffer& buffer, engine::QueryTriggerInteraction triggers);
  // Whether a summoned or resurrected creature's body (the template's) fits at the pose without
  // touching the hero, a friendly or an enemy body; the ignored character never counts.
  static bool IsSchemeEightSpawnFootprintClear(const engine::SceneObject* templateRoot, engine::Vec3 position,
                                               engine::Quat rotation, const CustomCharacter* ignoredCharacter);
  // The nearest living hostile enemy other than the target on the sight line from the hero to its
  // target, walls or not (within 40 m).
  static EnemyCharacter* TryGetSchemeEightBlockingEnemy(const PlayerCharacter* hero, const EnemyCharacter* target);
  // World rotation of the character's object (kept for callers outside the game's own code).
  static engine::Quat GetCharacterRotation(const CustomCharacter* character);
  static void SetCharacterRotation(CustomCharacter* character, engine::Quat rotation);
  // Scheme eight's unified targeting is in force for the hero.
  static bool UsesSchemeEightUnifiedTargeting(const PlayerCharacter* hero);
  // The enemy a homing projectile of the free-moving hero flies at: its current enemy when that
  // is eligible (always, under unified targeting); none makes the projectile fly straight.
  static constexpr float SchemeEightReliableHomingRange = 16.0f;
  static constexpr float SchemeEightProjectileHomingTurnRate = 60.0f;
  static EnemyCharacter* GetSchemeEightHomingTarget(PlayerCharacter* hero, float reliableRange);
  // The living character other than the source that owns a collider on the character layer.
  static CustomCharacter* GetTargetCharacter(const CustomCharacter* source, const engine::Collider* collider);

  // ---- Textures and interface rectangles ----
  // The sprite's texture when the sprite is as wide as it; otherwise a new applied texture of the
  // sprite's whole-pixel size holding the pixels of the sprite's rectangle.
  static engine::Texture2DPtr TextureFromSprite(const engine::Sprite& sprite);
  // The format when the device can render into it, else the device's default (HDR) format.
  static engine::RenderTextureFormat SupportedHdrFormat(engine::RenderTextureFormat format);
  static engine::RenderTextureFormat SupportedFormat(engine::RenderTextureFormat format);
  // One inset of a stretched rectangle; the other coordinate of the same offset is kept.
  static void SetLeft(engine::ui::RectTransform& rect, float left);
  static void SetRight(engine::ui::RectTransform& rect, float right);
  static void SetTop(engine::ui::RectTransform& rect, float top);
  static void SetBottom(engine::ui::RectTransform& rect, float bottom);

  // ---- Free-movement queries ----
  // Under free movement, with both alive and the aggressor hostile, may make the aggressor the
  // hero's current target; no effect under the grid schemes.
  static void TrySelectSchemeEightAggroTarget(PlayerCharacter* player, CustomCharacter* aggressor);
  // Forgets the free-movement bow target of the hero.
  static void ClearCameraCenteredBowTarget(PlayerCharacter* hero);
  // The centre of the enemy's active body's box, else its position plus 1 up.
  static engine::Vec3 GetSchemeEightEnemyCenter(const CustomCharacter* enemy);

  // ---- Target candidates (one per enemy and destructible near the hero, for target choice) ----
  // Clears and fills the list; also records whether the hero is in combat and who fights it.
  static void BuildSchemeEightTargetCandidates(PlayerCharacter* hero, std::vector<SchemeEightTargetCandidate>& output);
  // Viewport position of the point (off screen with offset 1 behind the camera) and the flat
  // angle in degrees between the aim and the direction from the hero to the point.
  static void GetSchemeEightTargetAngles(const PlayerCharacter* hero, const engine::Camera* camera,
                                         engine::Vec3 aimDirection, engine::Vec3 point, bool& onScreen,
                                         float& screenOffset, float& aimYaw);

  // ---- Melee target choice (the nearest enemy in melee reach along the run, or the most centred
  // one while standing; breakable containers only when no enemy is in reach) ----
  using SchemeEightEnemyFilter = std::function<bool(const EnemyCharacter*)>;
  // Through the frame cache: the same hero and camera pose in one frame gives the same answer.
  static EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero);
  static EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero, engine::Vec3 preferredMovementDirection,
                                                       const SchemeEightEnemyFilter& isEligible);
  static EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero, const SchemeEightEnemyFilter& isEligible);
  static CustomDestructable* GetSchemeEightMeleeDestructibleTarget(PlayerCharacter* hero,
                                                                   engine::Vec3 preferredMovementDirection);
  static void UpdateSchemeEightMovementMeleePreview(PlayerCharacter* hero, engine::Vec3 movementDirection,
                                                    bool acquireDestructible, bool unarmedMeleeSkill);
  static void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero);
  static void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero, engine::Vec3 preferredMovementDirection,
                                               bool unarmedMeleeSkill);
  // A melee press swings at the barrel in reach rather than run at the far attacker the intent
  // targeting marked.
  static bool TrySwingAtBarrelInsteadOfFarAttacker(PlayerCharacter* hero);
  static void ClearCameraCenteredTargetIfMatches(PlayerCharacter* hero, const engine::Component* target);

  // ---- Intent target update (the unified target choice under scheme eight) ----
  // At most every 0.05 s unless forced; the losing of the target during a ranged attack forces it.
  static void UpdateSchemeEightIntentTarget(PlayerCharacter* hero, bool acquireFar, bool force, bool attackPress,
                                            bool unarmedMeleeSkill);
  static engine::Component* ResolveSchemeEightChargeDestructible(PlayerCharacter* hero, bool force);
  static bool AreSchemeEightLastFightersDead(const PlayerCharacter* hero);

  // ---- Camera-centred bow target (the hero's target under free movement) ----
  // The per-frame upkeep, the re-pick now, and the re-pick that also turns the hero at once.
  static void UpdateCameraCenteredBowTarget(PlayerCharacter* hero);
  static void RefreshCameraCenteredBowTarget(PlayerCharacter* hero, bool preferAimedDestructibles);
  static void AutoTargetEnemyInCameraCenter(PlayerCharacter* hero, bool meleeFallback);
  // The only writer of the hero's target under scheme eight; switches the health-bar outlines.
  static void SetCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target);
  // Makes a pointed-at enemy or breakable object the hero's target when it is eligible.
  static bool SetCameraCenteredTargetFromPointer(PlayerCharacter* hero, engine::Component* target);
  // The hero-to-enemy distance while the enemy's shown health bar lies inside the view.
  static bool TryGetSchemeEightVisibleBarDistance(PlayerCharacter* hero, const EnemyCharacter* enemy, float& distance);
  static void SetEnemyTargetOutlineVisible(PlayerCharacter* hero, engine::Component* target, bool visible);
  static std::vector<BowTargetCandidate> GetCameraCenteredBowTargetCandidates(PlayerCharacter* hero, float range,
                                                                              bool includeDestructiblesWithEnemies);
  static bool TryGetCameraCenteredBowTargetMetrics(PlayerCharacter* hero, engine::Component* target,
                                                   float& cameraCenterDistance, float& targetDistance);
  // A destructible standing between the hero and the enemy, nearer than any wall, to shoot first.
  static engine::Component* TryGetSchemeEightBlockingDestructible(PlayerCharacter* hero, engine::Component* blocked);

  // ---- Melee reach (the reach from the attacker's forward hit zone, the distance to the nearest
  // point of the target's body); every query answers for the grid schemes as well ----
  // Both exist, the target lives, and they are not both friendly.
  static bool IsCharacterAttackable(const CustomCharacter* source, const CustomCharacter* target);
  // A character's active body collider; else the target's own collider or its first child's.
  static engine::Collider* GetSchemeEightMeleeBody(const engine::Component* target);
  static bool TryGetSchemeEightMeleeDistances(const CustomCharacter* attacker, const engine::Component* target,
                                              engine::Vec3 position, float& distance, float& reach);
  static bool TryGetSchemeEightMeleeForwardReach(const CustomCharacter* attacker, float& reach);
  // Within the reach less the margin, each within the other's reach, and a clear lane.
  static bool IsWithinBasicMeleeReach(const CustomCharacter* attacker, const engine::Component* target, float margin);
  static bool IsWithinBasicMeleeReachAtPose(const CustomCharacter* attacker, const engine::Component* target,
                                            engine::Vec3 position, engine::Quat rotation);
  // The attacker's own reach only, with the sight line that destructibles allow (melee attacks
  // other than the basic one, and destructibles).
  static bool IsWithinSchemeEightMeleeReach(const CustomCharacter* attacker, const engine::Component* target,
                                            float margin);
  // Free movement only: a character by basic or reciprocal enemy reach, anything else by reach.
  static bool IsSchemeEightMeleeTargetInRange(const PlayerCharacter* hero, const engine::Component* target);
  static bool IsSchemeEightMeleeTargetInRange(const CustomCharacter* hero, const engine::Component* target);
  // An enemy fighting the free-moving hero whose own basic melee reaches the hero.
  static bool IsWithinSchemeEightReciprocalEnemyMeleeReach(const PlayerCharacter* hero, const CustomCharacter* target);
  // The hero's summoned pet against a hostile enemy, while pets use the enemy melee rules.
  static bool IsSchemeEightPetMeleePair(const CustomCharacter* attacker, const CustomCharacter* target);
  // An enemy's basic melee on the hero (or a pet's on an enemy) from a pose: by reach, or from a
  // neighbouring cell within about 3.16 m, but not across a blocked diagonal corner unless
  // allowed.
  static bool IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(const CustomCharacter* attacker,
                                                               const CustomCharacter* target, engine::Vec3 position,
                                                               engine::Quat rotation, std::optional<bool> allowCorner);
  static bool IsWithinSchemeEightEnemyBasicMeleeReachAtPose(const CustomCharacter* attacker,
                                                            const CustomCharacter* target, engine::Vec3 position,
                                                            engine::Quat rotation, std::optional<bool> allowCorner);
  static bool IsWithinSchemeEightEnemyBasicMeleeReach(const CustomCharacter* attacker, const CustomCharacter* target);
  static bool AreSchemeEightCellsDiagonal(const Cell* from, const Cell* to);
  // Diagonal neighbours whose two flank cells are not both walkable and unblocked.
  static bool IsSchemeEightCornerBlockedDiagonal(const DataModel* grid, const Cell* from, const Cell* to);
  static bool IsSchemeEightCornerBlockedDiagonal(const Cell* sideA, const Cell* sideB);
  // No living character other than the two (pets aside for the hero) in the lane at chest height.
  static bool HasBasicMeleeLineOfSight(const CustomCharacter* attacker, const engine::Component* target,
                                       engine::Vec3 position);
  // Neither level geometry nor an intact destructible between; a destructible may also be seen
  // through its nearest point.
  static bool HasSchemeEightMeleeLineOfSight(engine::Vec3 position, const engine::Component* target);
  // Whom a spinning attacker strikes: bodies at overlapping heights, reciprocal reach (or the
  // enemy's own reach back), and the melee sight line.
  static bool IsWithinSchemeEightWhirlwindReach(const CustomCharacter* attacker, const CustomCharacter* target);
  // A cheap test on boxes that rules out pairs far apart before the costly reach tests.
  static bool CanSchemeEightMeleePairBeInReach(const PlayerCharacter* hero, const EnemyCharacter* enemy,
                                               float playerMeleeRange);
  // Scheme-eight combat for target choice: lingers after the last fight, ends at once when the
  // last fighters are all dead.
  static bool IsSchemeEightInCombat(PlayerCharacter* hero);

  // ---- Melee volumes ----
  // How far ahead of the pose, along its flat facing, the attacker's forward hit zone extends.
  static bool TryGetSchemeEightMeleeForwardReachAtPose(const CustomCharacter* attacker, engine::Vec3 position,
                                                       engine::Quat rotation, float& reach);
  // A capsule standing along world up: its world centre and horizontal radius.
  static bool TryGetSchemeEightUprightMeleeCapsule(const engine::Collider* collider, engine::Vec3& center,
                                                   float& radius);
  // How far from the target's position an attacker may stand and still hit it.
  static bool TryGetSchemeEightMeleeSearchRadius(const CustomCharacter* attacker, const CustomCharacter* target,
                                                 float& radius);
  static engine::Vec3 AbsScale(engine::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
  // The two colliders, at their poses, overlap by more than touching.
  static bool SchemeEightAttackVolumesOverlap(const engine::Collider* attackCollider,
                                              const engine::Collider* targetCollider);

  // ---- Melee hit zones ----
  // The first intact destructible touching the hit zone, by the zone's collision memory.
  static CustomDestructable* GetDestructableInHitzone(const engine::Collider* collider);
  // Free movement only, for a living source with an active body: the attackable character, other
  // than the source and `excluded`, whose active body lies in the box at the centre (horizontal
  // half extents, the source's body height) nearest the centre; ties go to the smaller instance id.
  static CustomCharacter* GetSchemeEightCharacterInFootprint(const CustomCharacter* source, engine::Vec3 center,
                                                             engine::Quat rotation, engine::Vec2 halfExtents,
                                                             const CustomCharacter* excluded);
  static bool IsCharacterBodyOverlappingAttackCollider(const engine::Collider* attackCollider,
                                                       const CustomCharacter* target);
  static bool IsCharacterBodyOverlappingAttackColliderAtPose(const engine::Collider* attackCollider,
                                                             engine::Vec3 attackPosition, engine::Quat attackRotation,
                                                             const CustomCharacter* target);
  // The attacker's hit zone as it would stand with the attacker at the pose.
  static bool IsCharacterBodyOverlappingAttackColliderAtPose(const CustomCharacter* attacker,
                                                             engine::Vec3 attackerPosition,
                                                             engine::Quat attackerRotation,
                                                             const CustomCharacter* target);

  // ---- Projectile aim ----
  using ColliderFilter = std::function<bool(const engine::Collider*)>;
  // Thin-wall flight: a free-moving hero's projectiles find walls, characters and destructibles
  // by sweeping each frame's path instead of through their trigger volumes.
  static bool UsesSchemeEightThinProjectileWalls(const CustomCharacter* shooter);
  // Eye to eye within the range: the combat sight line in free movement, else one ray against
  // level geometry.
  static bool CanSeeEnemy(const PlayerCharacter* player, const CustomCharacter* enemy, float range);
  // No level collider and no intact destructible on the line between the two points (the
  // target's own colliders aside); characters never block.
  static bool HasSchemeEightCombatLineOfSight(engine::Vec3 source, engine::Vec3 destination,
                                              const engine::Transform* target);
  // A clear aim point on a living hostile enemy: at the launch height (`level`, clamped into the
  // body with `clampToBody`) or anywhere visible, else to either side of the body.
  static bool TryGetSchemeEightEnemyAimPoint(const CustomCharacter* target, engine::Vec3 launchPoint,
                                             engine::Vec3& point, bool level, bool clampToBody);
  static bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Component* target,
                                               engine::Vec3 launchPoint, engine::Vec3& point, bool level,
                                               bool clampToBody);
  static bool TryGetSchemeEightVisibleAimPoint(const PlayerCharacter* player, engine::Vec3 launchPoint,
                                               engine::Vec3& point);
  // Toward the hero's current target from the origin, never against the fallback.
  static engine::Vec3 GetSchemeEightProjectileAimDirection(const PlayerCharacter* player, engine::Vec3 origin,
                                                           engine::Vec3 fallbackDirection);
  static engine::Vec3 GetSchemeEightLaunchPointAimDirection(const PlayerCharacter* player, engine::Vec3 launchPoint,
                                                            engine::Vec3 firingForward, engine::Vec3 centreAim);
  // A bow or wand shot's direction, with the basic shot's spread beyond the reliable range.
  static engine::Vec3 GetSchemeEightRangedAttackDirection(const PlayerCharacter* player, const CustomAttack* attack,
                                                          const engine::Transform* firingTransform,
                                                          bool longRangeSpreadEnabled, float reliableRange,
                                                          float maximumSpreadAngle,
                                                          std::optional<engine::Vec3> projectileOrigin,
                                                          std::optional<engine::Vec3> launchPoint);

  // ---- Visibility and aim points ----
  static bool IsKickEnabled(const PlayerCharacter* hero);
  // Turns the hero's body (not the camera rig) toward the point; true once it faces it.
  static bool RotateCharacterTowardsPosition(PlayerCharacter* hero, engine::Vec3 position, float maxDegreesDelta);
  static bool IsSchemeEightEnemyCenterVisibleFrom(engine::Vec3 source, const CustomCharacter* enemy);
  // The centre, the head, then the two sides of the body, the first with a clear aim line; on
  // failure the point is the centre.
  static bool TryGetSchemeEightVisibleEnemyPoint(engine::Vec3 source, const CustomCharacter* enemy,
                                                 engine::Vec3& point, bool thinClearance = false);
  static float ClampSchemeEightLevelHeight(float launchY, engine::Bounds bounds);
  static ProjectileAimPointProvider CreateSchemeEightAimPointProvider(const PlayerCharacter* hero,
                                                                      CustomCharacter* target);

  // ---- Projectile clearance and contact ----
  // One collider of a projectile, relative to the projectile's root.
  struct ProjectileClearanceShape {
    int kind = 0;  // 0 box (also a mesh, by its bounds), 1 sphere, 2 capsule
    int layer = 0;
    engine::Vec3 center{};
    engine::Quat rotation = engine::Quat::identity();
    engine::Vec3 halfExtents{};
    float radius = 0.0f;
    float halfSegment = 0.0f;  // half the capsule's inner segment
    engine::Vec3 axis{0, 1, 0};
    bool isTrigger = false;
  };
  using ProjectileShapes = std::vector<ProjectileClearanceShape>;
  struct SchemeEightProjectileContact {
    engine::Collider* collider = nullptr;
    float distance = 0.0f;    // along the swept segment
    engine::Vec3 position{};  // where the projectile stands when it touches
    engine::Vec3 point{};     // the touching point on the collider
  };
  // What a flying projectile keeps so its shapes are not rebuilt each frame.
  struct SchemeEightProjectileTrace {
    explicit SchemeEightProjectileTrace(engine::SceneObject& projectileObject);
    engine::Ref<engine::SceneObject> projectile;
    ProjectileShapes shapes;
    bool isArrow = false;
  };
  static ProjectileShapes GetProjectileClearanceShapes(const engine::SceneObject& projectile, bool cache);
  // The template launched from the origin with the rotation would touch the target before any
  // wall, crate or other character.
  static bool HasSchemeEightProjectileClearance(const CustomCharacter* shooter, const CustomCharacter* target,
                                                const engine::SceneObject* projectileTemplate, engine::Vec3 origin,
                                                engine::Quat rotation);
  // The living character other than the source owning a hit-box collider; none when source and
  // character are both friendly (hero and pets), so enemy and trap projectiles hit anyone else.
  static CustomCharacter* GetHostileTargetCharacter(const CustomCharacter* source, const engine::Collider* collider);
  static bool HitDestructable(const engine::Collider* collider);
  static bool HitEnvironment(const engine::Collider* collider);
  static engine::Vec3 GetSchemeEightEnemyProjectileOrigin(const CustomCharacter* shooter,
                                                          const engine::Transform* emitter);
  static void IgnoreInitialProjectileContact(engine::SceneObject* projectile, const engine::Collider* contact);
  // What lies between the shooter's axis and the spawn point: hit at once on launch.
  static engine::Collider* FindSchemeEightInitialProjectileContact(
      const CustomCharacter* shooter, engine::SceneObject* projectile, engine::Vec3 origin, engine::Vec3 spawnPosition,
      engine::Quat rotation, engine::Vec3& impactPosition, bool thinWalls,
      std::optional<engine::Vec3> wallEndpoint = std::nullopt);
  static engine::Collider* FindSchemeEightInitialProjectileContact(const CustomCharacter* shooter,
                                                                   engine::SceneObject* projectile,
                                                                   engine::Vec3 origin, engine::Vec3 spawnPosition,
                                                                   engine::Quat rotation, bool thinWalls);
  // The nearest character, destructible or (with thin walls) wall the projectile's shapes meet
  // from `origin` to `end`; at equal distance a wall or crate beats a character.
  static bool TryGetSchemeEightProjectileContact(const CustomCharacter* shooter, engine::SceneObject* projectile,
                                                 engine::Vec3 origin, engine::Vec3 end, engine::Quat rotation,
                                                 bool thinWalls, SchemeEightProjectileContact& contact,
                                                 const ColliderFilter& acceptContact = {}, bool initialContact = false,
                                                 std::optional<engine::Vec3> wallFrom = std::nullopt,
                                                 std::optional<engine::Vec3> wallTo = std::nullopt,
                                                 const SchemeEightProjectileTrace* trace = nullptr);
  // The collider's point nearest the position (a non-convex mesh: its bounds').
  static engine::Vec3 SchemeEightProjectileSurfacePoint(const engine::Collider* collider, engine::Vec3 position);

  // ---- Highlights: the offered interactable glows, the destructible a press will hit is tinted;
  // colours are overridden per renderer and material slot and put back exactly ----
  struct RendererPropertyBlockSnapshot {
    engine::Ref<engine::Renderer> renderer;
    int materialIndex = 0;
    // The slot's override block before highlighting; empty when the slot had none.
    engine::MaterialPropertyBlock propertyBlock;
  };
  struct InteractionTextColorSnapshot {
    engine::Ref<engine::ui::Text> text;
    engine::Color color{};
  };
  static constexpr engine::Color SCHEME_EIGHT_INTERACTION_HIGHLIGHT_COLOR{0.55f, 1.35f, 0.55f, 1.0f};
  static constexpr float SCHEME_EIGHT_INTERACTION_TINT_STRENGTH = 0.4f;
  static constexpr engine::Color SCHEME_EIGHT_DESTRUCTIBLE_TINT_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr float SCHEME_EIGHT_DESTRUCTIBLE_TINT_STRENGTH = 0.25f;
  static constexpr const char* BASE_COLOR_PROPERTY = "_BaseColor";
  static constexpr const char* COLOR_PROPERTY = "_Color";
  static constexpr const char* MAIN_TEXTURE_PROPERTY = "_MainTex";
  // Re-decides the hero's tinted destructible (every frame and after every target change).
  static void RefreshSchemeEightDestructibleTargetHighlight(PlayerCharacter* hero);
  // The snapshots live in the hero's scheme-eight state (one hero, one tint, one glow).
  static void ApplySchemeEightDestructibleHighlight(PlayerCharacter* hero, engine::Component* target);
  static void RestoreSchemeEightDestructibleHighlight(PlayerCharacter* hero);
  // The named parts of the object that glow; true with no roots means "shows no glow".
  static bool TryGetSchemeEightInteractionHighlightModels(AbstractInteractable* interactable,
                                                          std::vector<engine::Transform*>& modelRoots);
  static bool HasSchemeEightInteractableNamePrefix(const std::string& name, const std::string& prefix);

  // ---- What the helpers remember, per runtime ----
  // Lives with the runtime, so a new runtime starts as a new process would.
  struct RuntimeState {
    platform::NetworkStatus lastOnlineState = platform::NetworkStatus::Mismatch;
    bool layerMasksCached = false;
    int cachedDungeonMask = 0;
    int cachedCharacterMask = 0;
    int cachedDungeonOrCharacterMask = 0;
    // Scratch lists of IgnoreFriendlyCollisions, empty between calls.
    std::vector<engine::Collider*> friendlyIgnoreProjectileColliders;
    std::vector<engine::Collider*> friendlyIgnoreCharacterColliders;
    std::vector<ColliderBuffer> pooledColliders;
    std::vector<RaycastHitBuffer> pooledRaycastHits;
    // Scheme-eight sight, reach and projectile buffers: grown, never shrunk, used within a call.
    RaycastHitBuffer schemeEightCombatSightHits = RaycastHitBuffer(32);
    RaycastHitBuffer basicMeleeLaneHits = RaycastHitBuffer(32);
    ColliderBuffer schemeEightProjectileOverlaps = ColliderBuffer(32);
    RaycastHitBuffer schemeEightProjectileHits = RaycastHitBuffer(32);
    ColliderBuffer schemeEightThinOverlaps = ColliderBuffer(16);
    RaycastHitBuffer schemeEightProjectileSightHits = RaycastHitBuffer(16);
    // Clearance shapes of projectile templates by instance id; never refreshed.
    std::map<int, ProjectileShapes> schemeEightProjectileShapes;
    std::vector<const CustomCharacter*> footprintConsidered;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();

};

}  // namespace game
