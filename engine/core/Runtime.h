#pragma once
// The runtime context: owns scenes, objects, time, routines and delayed calls, and drives
// frames. Exactly one runtime is current at a time (the app's, or a test's).
//
// One frame (Step):
//   1. frame counter and clocks advance; main-thread continuations run; FramePhase::Physics hooks
//      (the physics world's fixed steps, each running the FixedUpdate pass first, then trigger
//      contacts; without a physics world, the FixedUpdate pass of each fixed step due)
//   2. Start of every enabled component that has not started, then Update of every enabled
//      component on an active object, in creation order
//   3. engine-runner routines and delayed calls; FramePhase::SchedulerUpdate hooks
//   4. LateUpdate; FramePhase::AfterLateUpdate hooks; OnGui
//   5. end of frame: deferred destructions, pending scene loads and unloads, FramePhase::EndOfFrame
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class FramePhase { Physics = 0, SchedulerUpdate = 1, AfterLateUpdate = 2, EndOfFrame = 3 };
enum class StartupStage { Earliest = 0, BeforeFirstScene = 1 };

struct RuntimeOptions {
  std::unique_ptr<IClock> clock;  // default: a manual clock
  float fixedDeltaTime = 0.02f;
  std::string persistentDataPath;  // default: a folder under the system's temporary folder
  std::string dataPath;            // the application's own data (assets)
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // ---- Start-up ----
  // Start-up hooks are process-wide: code registers them once, every runtime's Boot runs them.
  static void AddStartupHook(StartupStage stage, std::string name, std::function<void()> hook);
  static bool HasStartupHook(const std::string& name);
  static void ClearStartupHooks();
  // Process-wide state that code keeps outside any runtime (it is also used without one) is reset
  // by an end hook: every runtime runs them, in registration order, as the last step of its
  // destruction, so the next runtime starts as a fresh process would. Registered once per
  // process, usually on first use; thread-safe. Never cleared.
  static void AddEndHook(std::function<void()> reset);
  // Runs the end hooks now, in registration order, as a runtime's end does: a runtime kept across
  // independent runs (a fuzz target's inputs) puts the process-wide state back between them.
  static void RunEndHooks();
  void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
  const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
  // Earliest hooks, then before-first-scene hooks, then the first build scene is built.
  void Boot();

  // ---- Frames and time ----
  void Step(float unscaledDelta);
  void StepFrames(int frames, float unscaledDelta);
  // Steps whole frames of `unscaledDelta` until at least `seconds` of unscaled time passed.
  void StepSeconds(float seconds, float unscaledDelta);
  int frameCount() const { return frameCount_; }
  bool InFrame() const { return inFrame_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return clock_->RealSeconds() - realStart_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float d) { fixedDeltaTime_ = d; }
  IClock& clock() { return *clock_; }
  ManualClock* manualClock();
  // Real time passes without frames (only with the manual clock).
  void AdvanceRealTime(double seconds);
  std::int64_t UtcNowTicks() const { return clock_->UtcNowTicks(); }
  std::int64_t LocalNowTicks() const { return clock_->UtcNowTicks() + localOffsetTicks_; }
  void SetLocalTimeOffsetTicks(std::int64_t offset) { localOffsetTicks_ = offset; }
  std::int64_t LocalTimeOffsetTicks() const { return localOffsetTicks_; }
  int targetFrameRate = 60;
  // Display and power switches the game sets at start (headless: only remembered).
  int vSyncCount = 0;
  bool runInBackground = false;
  static constexpr int kSleepTimeoutNeverSleep = -1;
  static constexpr int kSleepTimeoutSystemSetting = -2;
  int sleepTimeout = kSleepTimeoutSystemSetting;
  bool fullScreen = true;

  // ---- Objects ----
  SceneObject& CreateObject(const std::string& name);
  // A template object outside every scene: never updated or found, only instantiated.
  SceneObject& CreateAsset(const std::string& name);
  // Destroys every template object (freed at the end of the frame), as the runtime's end does; the
  // copies made of them stay.
  void DestroyAssets();
  // Copies the object with its components (each keeping its enabled flag) and children.
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Deferred to the end of the frame.
  void Destroy(Object* object);
  // Takes effect inside the call; callbacks run synchronously.
  void DestroyImmediate(Object* object);
  void KeepAliveAcrossLoads(SceneObject& object);
  bool IsPendingDestroy(const Object* object) const;

  // ---- Look-ups ----
  // First component of type T on an active object of the loaded scenes (persistent ones last).
  template <class T>
  T* FindFirst() const {
    T* found = nullptr;
    VisitSearchScenes([&](const detail::SceneData& scene) {
      for (auto& root : scene.roots) {
        root->Walk(false, [&](const SceneObject& o) {
          found = o.GetComponent<T>();
          return found == nullptr;
        });
        if (found) return false;
      }
      return true;
    });
    return found;
  }
  // Every component of type T: scene by scene in load order, root by root, depth first.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = true) const {
    std::vector<T*> out;
    VisitSearchScenes([&](const detail::SceneData& scene) {
      for (auto& root : scene.roots)
        for (auto* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
      return true;
    });
    return out;
  }
  SceneObject* FindWithTag(const std::string& tag) const;
  // Whether the look-ups above reach the object: it and its parents alive and active, in a loaded
  // scene or the persistent one (a look-up that knows its only candidate asks this instead of
  // walking every scene).
  bool ReachedBySearch(const SceneObject& object) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  SceneObject* FindByName(const std::string& name) const;  // active objects only

  // ---- Scenes ----
  // Single load: applied at the end of the current frame. False (error log) for unknown names.
  bool LoadScene(const std::string& name);
  // Asynchronous load or unload; none when refused.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  Scene GetActiveScene() const;
  bool SetActiveScene(Scene scene);
  std::vector<Scene> LoadedScenes() const;  // in engine order, without the persistent scene
  int sceneCount() const;
  Scene GetSceneByName(const std::string& name) const;
  Scene PersistentScene() const;
  int backgroundLoadingPriority = 0;
  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;

  // ---- Frame hooks (engine packages such as physics and the scheduler plug in here) ----
  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

  // ---- Application ----
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();
  bool isFocused() const { return focused_; }
  bool isPaused() const { return paused_; }
  void SetForeground(bool foreground) { focused_ = foreground; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool isPlaying() const { return playing_; }
  const std::string& persistentDataPath() const { return persistentDataPath_; }
  void SetPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
  const std::string& dataPath() const { return dataPath_; }
  Event<bool> applicationPaused;
  Event<bool> applicationFocused;
  Event<> applicationQuitting;

  // ---- Routines and delayed calls ----
  RoutineRunner& routines() { return routines_; }
  void AddDelayedCall(Component& owner, const std::string& name, float seconds, std::function<void()> call);
  void CancelDelayedCalls(const Component& owner, const std::string* name);
  bool HasDelayedCall(const Component& owner, const std::string& name) const;

  // ---- Engine dispatch for packages (fixed steps, trigger and collision contacts) ----
  // The FixedUpdate pass of one fixed step; the physics world runs it at the start of each step.
  void RunFixedUpdate() { RunFramePass(Component::kFixedUpdate); }
  // A package that runs the fixed steps (the physics world) claims them while it exists; without
  // one the runtime runs the FixedUpdate pass itself at the fixed rate, after the physics phase.
  void ClaimFixedSteps(bool claimed) { fixedStepsClaimed_ = claimed; }
  // The fixed steps of `step` seconds that a frame of `delta` makes due, at most `maxSteps`; the
  // accumulator keeps the rest, which is dropped when a long frame reaches the limit.
  static int TakeFixedSteps(double& accumulator, float step, float delta, int maxSteps);
  static void SendCollisionEnter(Component& target, const Collision& collision);
  static void SendCollisionExit(Component& target, const Collision& collision);
  static void SendCollisionStay(Component& target, const Collision& collision);
  static void SendTriggerEnter(Component& target, Component& other);
  static void SendTriggerExit(Component& target, Component& other);
  static void SendTriggerStay(Component& target, Component& other);

  // ---- Transform change feed (the physics world keeps its shapes in step with moves) ----
  // Off until a package turns it on; then each transform whose local pose or parent changes is
  // listed once until the list is taken.
  void TrackTransformChanges(bool on) { trackTransformChanges_ = on; }
  bool NoteTransformChanged(Transform& transform);
  std::vector<Ref<Transform>> TakeChangedTransforms();
  bool HasChangedTransforms() const { return !changedTransforms_.empty(); }

  // ---- Per-runtime services of engine packages (physics world, scheduler, stores) ----
  // Made on first use (with the runtime as argument when T takes one); destroyed with the
  // runtime, after its objects. State that must not outlive a runtime lives here. Main thread.
  template <class T>
  T& Service() {
    // A slot by type number, never a look-up by type name: two files may each hold a same-named
    // type of an anonymous namespace, and type_info may compare those equal by their names.
    const std::size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return *static_cast<T*>(serviceSlots_[slot]);
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Runtime&>) made = std::make_shared<T>(*this);
    else made = std::make_shared<T>();
    serviceOrder_.push_back(made);
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = made.get();
    return *made;
  }
  // Ends every service now, newest first, as the runtime's end does; each is made anew on its next
  // use. For a runtime kept across independent runs, such as a fuzz target's inputs: the objects
  // that use the services are destroyed first. A service that a destructor asks for is ended too.
  void ResetServices();
  // Ends the one service of type T now (if made); it is made anew on its next use. For a runtime
  // kept across independent runs whose other services stay: nothing may hold on to the service.
  template <class T>
  void EndService() {
    const std::size_t slot = ServiceSlot<T>();
    if (slot >= serviceSlots_.size() || !serviceSlots_[slot]) return;
    void* const service = serviceSlots_[slot];
    serviceSlots_[slot] = nullptr;
    for (auto it = serviceOrder_.begin(); it != serviceOrder_.end(); ++it) {
      if (it->get() != service) continue;
      std::shared_ptr<void> ending = std::move(*it);
      serviceOrder_.erase(it);
      return;  // `ending` goes here, after the runtime forgot it
    }
  }
  // How many services are made now (and each, in the order made), and the end of every service
  // made after the first `kept` of them, newest first (those that a destructor asks for too): for
  // a runtime kept across independent runs that keeps the services of its set-up and ends those
  // a run made.
  std::size_t ServiceCount() const { return serviceOrder_.size(); }
  const void* ServiceAt(std::size_t index) const { return serviceOrder_.at(index).get(); }
  void EndServicesAfter(std::size_t kept);
  template <class T>
  T* FindService() const {
    const std::size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }

  // ---- Bookkeeping (leak checks in tests) ----
  int LiveObjectCount() const;
  int LiveComponentCount() const;

  // Internal, used by SceneObject and Component.
  void OnComponentAttached(Component& component);
  void RefreshActivation(SceneObject& object);
  void ComponentEnabledChanged(Component& component);
  void Reparent(SceneObject& object, SceneObject* newParent);
  detail::SceneData* SceneDataOf(int handle) const;

 private:
  using FrameCall = void (*)(Component*);
  struct PhaseHook {
    int id;
    FramePhase phase;
    std::function<void()> hook;
  };
  struct DelayedCall {
    const Component* owner;
    std::shared_ptr<detail::LifeToken> token;
    std::string name;
    double dueTime;
    int requestFrame;
    std::function<void()> call;
    bool cancelled = false;
  };
  struct PendingSceneOp {
    enum Kind { LoadSingle, LoadAdditive, Unload } kind;
    std::string name;
    int sceneHandle = 0;
    std::shared_ptr<AsyncOperation> op;
    int requestFrame = 0;
  };

  template <class F>
  void VisitSearchScenes(F&& visit) const {
    for (auto& s : scenes_)
      if (s->loaded && !visit(*s)) return;
    if (persistent_ && !visit(*persistent_)) return;
  }

  detail::SceneData* TargetSceneForNewObjects();
  SceneObject& AddRoot(detail::SceneData& scene, std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> Detach(SceneObject& object);
  SceneObject& InstantiateImpl(const SceneObject& original, Transform* parent, const Vec3* position,
                               const Quat* rotation);
  std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, SceneObject* parent, detail::SceneData* scene);
  void SetSceneRecursive(SceneObject& object, detail::SceneData* scene);
  void RegisterTree(SceneObject& object);
  void ActivateCallbacks(const std::vector<SceneObject*>& objects);
  void AwakeAndEnable(Component& component);
  void DisableComponent(Component& component);
  // Without `detach` the object stays in its parent's or scene's list (the caller frees that list).
  void DestroyObjectNow(SceneObject& object, bool detach = true);
  void DestroyComponentNow(Component& component);
  void Bury(std::unique_ptr<SceneObject> object);
  void BuildScene(detail::SceneData& scene);
  void UnloadSceneNow(detail::SceneData& scene);
  void ProcessSceneOps();
  void ProcessDeferredDestroys();
  void RunPhase(FramePhase phase);
  void RunStarts();
  void RunFramePass(Component::FrameCallback kind);
  void RunDelayedCalls();
  void RegisterBehaviour(Component& component);
  void UnregisterBehaviour(Component& component);
  void RefreshFrameSlots(Component& component);
  static FrameCall FrameCallOf(Component& component, int kind);
  void CompactBehaviours();
  void SendToComponents(const std::function<void(Component&)>& send);

  std::unique_ptr<IClock> clock_;
  double realStart_ = 0.0;
  int frameCount_ = 0;
  bool inFrame_ = false;
  float deltaTime_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  std::int64_t localOffsetTicks_ = 0;
  bool focused_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool playing_ = true;
  std::string persistentDataPath_;
  std::string dataPath_;
  std::vector<std::string> buildScenes_;
  bool logEnabledAtStart_ = true;

  std::vector<std::unique_ptr<detail::SceneData>> scenes_;  // load order
  std::unique_ptr<detail::SceneData> persistent_;
  std::unique_ptr<detail::SceneData> assets_;
  int activeSceneHandle_ = 0;
  int nextSceneHandle_ = 1;
  detail::SceneData* building_ = nullptr;
  std::vector<Ref<SceneObject>> keepAfterBuild_;  // kept alive by a builder, moved after its pass

  std::vector<Component*> behaviours_;  // every component in a scene, creation order
  bool behavioursDirty_ = false;
  // Per frame callback, a slot for each component in a scene whose type overrides it, in creation
  // order, kept in parallel lists. `ready` is the component while it has started and is enabled on
  // an active object, else null, so a pass reads that list alone besides the components it calls:
  // with the override and the owner beside it (24 bytes a slot) the list of 10,000 slots was as
  // large again as the components' lines it leads to, and the two no longer fitted the cache.
  // `owners` turns null when the component is destroyed, and such slots are dropped once they make
  // up a good part of the list. `calls` is the component's own override, looked up once when the
  // slot is made, so a pass does not load each component's virtual table; neighbouring slots of
  // one override form a run, and a pass takes the override once per run.
  struct FrameRun {
    FrameCall call;
    std::size_t end;  // one past its last slot; it begins where the run before it ends
  };
  struct FramePass {
    std::vector<Component*> ready;
    std::vector<FrameCall> calls;
    std::vector<Component*> owners;
    std::vector<FrameRun> runs;
    std::size_t dropped = 0;
    void Add(Component* owner, FrameCall call);
    // The slot before `end` joins the last run, or begins one of its own for another override.
    void AddRun(FrameCall call, std::size_t end);
  };
  std::array<FramePass, Component::kFrameCallbackCount> framePasses_;
  std::vector<Component*> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  std::unordered_set<const Object*> pendingDestroySet_;  // the same objects, for a quick test
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<PendingSceneOp> sceneOps_;
  std::vector<PhaseHook> phaseHooks_;
  int nextHookId_ = 1;
  std::vector<DelayedCall> delayedCalls_;
  RoutineRunner routines_;
  bool trackTransformChanges_ = false;
  bool fixedStepsClaimed_ = false;
  double fixedAccumulator_ = 0;  // only while no package claims the fixed steps
  std::vector<Ref<Transform>> changedTransforms_;
  std::vector<std::shared_ptr<void>> serviceOrder_;  // the services, in the order they were made
  std::vector<void*> serviceSlots_;                  // the same services, by ServiceSlot<T>()
  // A number per service type for the program's life (a type's identity, no runtime's state). The
  // static of each instance of the template stands for its type alone: a type of an anonymous
  // namespace gives an instance local to its file.
  static std::size_t NextServiceSlot();
  template <class T>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }

  friend class SceneObject;
  friend class Component;
  friend class Transform;
};

}  // namespace engine
