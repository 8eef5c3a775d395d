/*
 * Drives a game's objects, components and scenes frame by frame and owns them until they are
 * freed. Step is the centre: it moves the clocks, runs physics, starts, updates, routines, delayed
 * calls and late updates in a fixed order, then carries out queued destroys and scene loads. A new
 * component gets its slots in the frame passes from RegisterBehaviour, and AwakeAndEnable then
 * queues its Start. Callbacks may change these lists while they are being walked, so the code
 * copies them, swaps them out or only marks entries, and destroyed objects wait in graveyards
 * until the frame ends. One runtime at a time is current, held in g_current without a lock.
 */
#include "engine/core/Runtime.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace detail {
// The log's side of a runtime's end (engine/core/Log.cpp).
void RemoveLogListenersOf(const void* runtime);
bool LogConsoleEcho();
}  // namespace detail

namespace {

// Set by the constructor and cleared late in the destructor, so callbacks run during the teardown
// can still reach the runtime through Current().
Runtime* g_current = nullptr;
// The log's console echo when the current runtime began (one runtime is current at a time).
bool g_logEchoAtStart = false;

// Fixed steps per frame at most when the runtime runs them itself (as the physics world's default).
constexpr int kMaxFixedSteps = 8;

// One folder per process, so test processes running side by side never share stored data, while
// runtimes made one after another in a process (a restart) see what the earlier one wrote.
std::string DefaultPersistentDataPath() {
  static const pid_t owner = getpid();
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("dungeon-data-" + std::to_string(owner))).string();
  // Registered after `path` was built: exit handlers and static destructors run in reverse order,
  // so the handler still finds the string alive. Being a static's initialiser, it registers once
  // per process.
  static const bool cleanup = [] {
    std::atexit([] {
      if (getpid() != owner) return;  // a forked child leaves its parent's folder alone
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    });
    return true;
  }();
  (void)cleanup;
  return path;
}

struct StartupHook {
  StartupStage stage;
  std::string name;
  std::function<void()> hook;
};
// A function-local static is built on first use, so a hook added from another file's static
// initialiser finds the list ready.
std::vector<StartupHook>& StartupHooks() {
  static std::vector<StartupHook> hooks;
  return hooks;
}

// The list is shared by the whole process and may be extended from more than one thread, hence the
// mutex; RunEndHooks never empties it, so a hook runs at the end of each runtime that follows.
struct EndHooks {
  std::mutex mutex;
  std::vector<std::function<void()>> hooks;
};
EndHooks& TheEndHooks() {
  static EndHooks hooks;
  return hooks;
}

// Parents come before their children and siblings keep their order: a root A with children B and
// C, where B has a child D, gives A, B, D, C. Creation and destruction callbacks follow this
// order.
void CollectPreorder(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (auto& c : o.childObjects()) CollectPreorder(*c, out);
}

// An object's components as they are when taken: callbacks may add or remove some meanwhile.
// Most objects have a few, which need no allocation (a floor takes thousands of these).
class ComponentList {
 public:
  // The plain pointers stay readable even if a callback destroys a component, because
  // DestroyComponentNow moves it to componentGraveyard_ instead of freeing it. Callers still test
  // IsAlive before running creation callbacks.
  explicit ComponentList(const SceneObject& o) : size_(o.components().size()) {
    if (size_ > kInline) {
      heap_.resize(size_);
      data_ = heap_.data();
    }
    for (std::size_t i = 0; i < size_; ++i) data_[i] = o.components()[i].get();
  }
  // A copy's data_ would point into the source's inline_ array, so copying is ruled out.
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  Component* const* begin() const { return data_; }
  Component* const* end() const { return data_ + size_; }

 private:
  // An object with 8 components uses the array in place; the ninth moves the whole list to the
  // heap.
  static constexpr std::size_t kInline = 8;
  std::size_t size_;
  Component* inline_[kInline];
  std::vector<Component*> heap_;
  Component** data_ = inline_;
};

}  // namespace

// ---- Construction ------------------------------------------------------------------------

Runtime::Runtime(RuntimeOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      fixedDeltaTime_(options.fixedDeltaTime),
      persistentDataPath_(std::move(options.persistentDataPath)),
      dataPath_(std::move(options.dataPath)),
      routines_(frameCount_) {
  // Throwing here leaves the first runtime current: the destructor does not run for an object
  // whose constructor failed, so g_current is not cleared.
  if (g_current) throw std::logic_error("an engine runtime is already current");
  g_current = this;
  KeepFreedMemory();
  logEnabledAtStart_ = Log::IsEnabled();
  g_logEchoAtStart = detail::LogConsoleEcho();
  MainThread::MarkCurrentAsMain();  // else the first thread to post would count as the main one
  realStart_ = clock_->RealSeconds();
  if (persistentDataPath_.empty())
    persistentDataPath_ = DefaultPersistentDataPath();
  // Kept apart from scenes_, so a single load, which unloads what scenes_ holds, leaves its
  // objects alone.
  persistent_ = std::make_unique<detail::SceneData>();
  persistent_->handle = nextSceneHandle_++;
  persistent_->name = "DontDestroyOnLoad";
  persistent_->loaded = true;
  persistent_->persistent = true;
  assets_ = std::make_unique<detail::SceneData>();
  // SceneDataOf looks only at persistent_ and scenes_, so this handle never leads to the asset
  // container.
  assets_->handle = -1;
  assets_->name = "(assets)";
}

// Numbers are handed out for the whole process and never reused, so a slot means the same service
// in each runtime made later. The counter is atomic because threads may ask at once.
std::size_t Runtime::NextServiceSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// The order matters: object callbacks run first, while routines, services and scene data still
// exist, then routines stop and services end, and only then is the memory of objects freed. End
// hooks run after g_current is null, so HasCurrent() is false for them.
Runtime::~Runtime() {
  playing_ = false;
  // Everything is destroyed with its callbacks, as when the application closes.
  auto destroyAll = [this](detail::SceneData& scene) {
    // Copied first, because a destroy callback may add or move roots while the loop runs.
    std::vector<SceneObject*> roots;
    for (auto& r : scene.roots) roots.push_back(r.get());
    for (auto* r : roots)
      if (r->IsAlive() && r->scene_ == &scene) DestroyObjectNow(*r, false);  // freed with the scene
  };
  for (auto& s : scenes_) destroyAll(*s);
  destroyAll(*persistent_);
  routines_.StopAll();
  delayedCalls_.clear();
  // The slots hold plain pointers to the services, so they go before the services do.
  serviceSlots_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();  // newest first
  graveyard_.clear();
  componentGraveyard_.clear();
  scenes_.clear();
  persistent_.reset();
  assets_.reset();
  MainThread::Discard();
  // The game switches the log by a preference; the next runtime starts with the switch as it was.
  Log::SetEnabled(logEnabledAtStart_);
  Log::SetConsoleEcho(g_logEchoAtStart);
  g_current = nullptr;
  RunEndHooks();
  // Last, so that the end hooks' own entries still reach the runtime's listeners.
  detail::RemoveLogListenersOf(this);
}

// Hooks are copied under the lock and called outside it, so a hook may call AddEndHook without
// locking the mutex twice. One added that way first runs at the next runtime's end.
void Runtime::RunEndHooks() {
  std::vector<std::function<void()>> resets;
  {
    std::lock_guard lock(TheEndHooks().mutex);
    resets = TheEndHooks().hooks;
  }
  for (auto& reset : resets) reset();
}

// Ending a service may create another, so rounds repeat until one leaves nothing behind. With A
// made before B, B is released first; if A's destructor then asks for a service C, the next round
// releases C. The slots are emptied first, so a look-up during a round cannot find a service that
// is ending.
void Runtime::ResetServices() {
  while (!serviceOrder_.empty()) {
    serviceSlots_.assign(serviceSlots_.size(), nullptr);
    std::vector<std::shared_ptr<void>> ending;
    ending.swap(serviceOrder_);
    while (!ending.empty()) ending.pop_back();  // newest first
  }
}

// Releases the newest services until `kept` are left: with five services and kept = 2, the fifth,
// fourth and third go in that order. Only the slot of the one ending is cleared, so older services
// it depends on can still be found. One created meanwhile lands at the back and goes next.
void Runtime::EndServicesAfter(std::size_t kept) {
  while (serviceOrder_.size() > kept) {
    std::shared_ptr<void> ending = std::move(serviceOrder_.back());
    serviceOrder_.pop_back();
    std::replace(serviceSlots_.begin(), serviceSlots_.end(), ending.get(), static_cast<void*>(nullptr));
  }  // each one ends here, after the runtime forgot it
}

Runtime& Runtime::Current() {
  if (!g_current) throw std::logic_error("no engine runtime is current");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

// Null when the runtime was given another kind of clock; AdvanceRealTime then does nothing.
ManualClock* Runtime::manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }

void Runtime::AdvanceRealTime(double seconds) {
  if (auto* m = manualClock()) m->Advance(seconds);
}

// ---- Start-up ----------------------------------------------------------------------------

void Runtime::AddStartupHook(StartupStage stage, std::string name, std::function<void()> hook) {
  // Names are not checked for duplicates, so adding one twice runs both hooks; HasStartupHook lets
  // a caller ask first. Hooks of a stage run in the order they were added.
  StartupHooks().push_back({stage, std::move(name), std::move(hook)});
}

bool Runtime::HasStartupHook(const std::string& name) {
  const auto& hooks = StartupHooks();
  return std::any_of(hooks.begin(), hooks.end(), [&](const StartupHook& h) { return h.name == name; });
}

void Runtime::ClearStartupHooks() { StartupHooks().clear(); }

void Runtime::AddEndHook(std::function<void()> reset) {
  std::lock_guard lock(TheEndHooks().mutex);
  TheEndHooks().hooks.push_back(std::move(reset));
}

void Runtime::Boot() {
  for (StartupStage stage : {StartupStage::Earliest, StartupStage::BeforeFirstScene}) {
    // Copied anew for each stage, so a hook of the first stage may still add one for the second,
    // while one added for the stage already running is not called in this boot.
    auto hooks = StartupHooks();
    for (auto& h : hooks)
      if (h.stage == stage) h.hook();
  }
  if (buildScenes_.empty()) return;
  const std::string& first = buildScenes_.front();
  if (!SceneRegistry::Has(first)) {
    Log::Error("Scene '" + first + "' couldn't be loaded because it is not registered.");
    return;
  }
  // With no operation attached, a request made for the current frame is already due, so
  // ProcessSceneOps loads the scene here, before the first Step.
  PendingSceneOp op{PendingSceneOp::LoadSingle, first, 0, nullptr, frameCount_};
  sceneOps_.push_back(std::move(op));
  ProcessSceneOps();
}

// ---- Frames ------------------------------------------------------------------------------

void Runtime::Step(float unscaledDelta) {
  // Passes and graveyards belong to the frame in progress: a nested frame would free objects that
  // callbacks further up the stack still use.
  if (inFrame_) throw std::logic_error("Runtime::Step called from inside a frame");
  inFrame_ = true;
  // Counted up before anything else runs, so requests and waits recorded in the last frame already
  // lie one frame back for the rest of this one.
  ++frameCount_;
  clock_->OnFrame(unscaledDelta);
  unscaledDelta_ = unscaledDelta;
  // A delta of 0.02 with a time scale of 0.5 moves time_ by 0.01 and unscaledTime_ by 0.02; a
  // scale of 0 freezes time_ while frames go on.
  deltaTime_ = unscaledDelta * timeScale_;
  time_ += deltaTime_;
  unscaledTime_ += unscaledDelta;

  MainThread::RunPending();
  RunPhase(FramePhase::Physics);
  // Skipped when the fixed steps are claimed elsewhere, or when no component has a FixedUpdate
  // slot. The accumulator then stays as it is, so no backlog builds up to be run later.
  if (!fixedStepsClaimed_ && !framePasses_[Component::kFixedUpdate].ready.empty())
    for (int n = TakeFixedSteps(fixedAccumulator_, fixedDeltaTime_, deltaTime_, kMaxFixedSteps); n > 0; --n)
      RunFixedUpdate();

  // Before the update pass, so a component that starts here gets its first Update in the same
  // frame.
  RunStarts();
  RunFramePass(Component::kUpdate);

  routines_.Tick();
  RunDelayedCalls();
  RunPhase(FramePhase::SchedulerUpdate);

  RunFramePass(Component::kLateUpdate);
  RunPhase(FramePhase::AfterLateUpdate);
  RunFramePass(Component::kOnGui);

  // Destroys run on both sides of the scene operations: the first round removes what the frame
  // asked for before scenes change, the second what building or unloading asked for, so neither
  // waits a frame.
  ProcessDeferredDestroys();
  ProcessSceneOps();
  ProcessDeferredDestroys();
  RunPhase(FramePhase::EndOfFrame);
  // Freed only now, after the last phase, since callbacks, passes and snapshots of this frame may
  // hold plain pointers to what was destroyed in it.
  graveyard_.clear();
  componentGraveyard_.clear();
  CompactBehaviours();
  inFrame_ = false;
}

// Turns a frame's time into whole fixed steps and keeps the rest for later frames. With a step of
// 0.02 and an empty accumulator, a delta of 0.05 gives 2 steps and leaves 0.01. A step of zero or
// less gives none and leaves the accumulator untouched.
int Runtime::TakeFixedSteps(double& accumulator, float step, float delta, int maxSteps) {
  if (step <= 0.0f) return 0;
  accumulator += delta;
  int steps = 0;
  // The small tolerance accepts a step that rounding left a hair short, so the accumulator may end
  // very slightly below zero.
  while (accumulator + 1e-9 >= step && steps < maxSteps) {
    accumulator -= step;
    ++steps;
  }
  // Time beyond the cap is dropped, or a slow frame would make the next ones slower still. With a
  // step of 0.02 and a cap of 8, a delta of 0.5 runs 8 steps, and the remaining 0.34 becomes 0.
  if (steps == maxSteps && accumulator > step) accumulator = 0;
  return steps;
}

void Runtime::StepFrames(int frames, float unscaledDelta) {
  for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

// Counts unscaled time, so it also ends while the time scale is 0; `unscaledDelta` must be above
// zero for the end to be reached. Whole frames are run: 0.1 seconds in frames of 0.04 takes 3 of
// them. The tolerance avoids an extra frame when rounding leaves the sum just short.
void Runtime::StepSeconds(float seconds, float unscaledDelta) {
  double end = unscaledTime_ + seconds - 1e-9;
  while (unscaledTime_ < end) Step(unscaledDelta);
}

// Runs the phase's hooks in the order they were added. The numbers are taken first and each is
// looked up again at its turn, so a hook removed by an earlier one is skipped and one added
// meanwhile waits for the phase's next run.
void Runtime::RunPhase(FramePhase phase) {
  // Snapshot: hooks may add or remove hooks. A phase has a few hooks: their numbers are kept on
  // the stack, with no allocation each frame, unless there are many.
  constexpr std::size_t kOnStack = 32;
  std::size_t count = 0;
  for (const PhaseHook& h : phaseHooks_) count += h.phase == phase;
  std::array<int, kOnStack> onStack;
  std::vector<int> onHeap;
  int* ids = onStack.data();
  if (count > kOnStack) {
    onHeap.resize(count);
    ids = onHeap.data();
  }
  std::size_t taken = 0;
  for (const PhaseHook& h : phaseHooks_)
    if (h.phase == phase) ids[taken++] = h.id;
  for (std::size_t k = 0; k < taken; ++k) {
    const int id = ids[k];
    auto it = std::find_if(phaseHooks_.begin(), phaseHooks_.end(), [id](const PhaseHook& h) { return h.id == id; });
    if (it == phaseHooks_.end()) continue;
    // The copy keeps the function alive if the hook removes itself, or adds one and makes the list
    // move, while it runs.
    auto hook = it->hook;
    hook();
  }
}

// Numbers only count up, so an old number can't remove a newer hook, and removing the same one
// twice does nothing.
int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  int id = nextHookId_++;
  phaseHooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Runtime::RemovePhaseHook(int id) {
  std::erase_if(phaseHooks_, [id](const PhaseHook& h) { return h.id == id; });
}

// Takes the waiting list away before walking it, as a Start may enable further components. Those
// land in a new list, which the outer loop runs too, so they start before this frame's updates.
void Runtime::RunStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      // Cleared before the tests below, so a component skipped because it is disabled can be
      // queued again by AwakeAndEnable when it is next enabled.
      c->pendingStart_ = false;
      if (!c->IsAlive() || c->started_ || !c->enableCalled_) continue;
      // Set before Start runs, so a Start that disables its own component empties the frame slots
      // again through DisableComponent and the component stays out of the coming pass.
      c->started_ = true;
      RefreshFrameSlots(*c);
      c->Start();
    }
  }
}

// A pass calls the ready components in slot order, each seen as it is when its turn comes: a
// change made by an earlier one (disabled, enabled again, destroyed) holds for the rest of the
// pass. Slots added meanwhile belong to components that have not started, so the pass stops at
// the slots it began with; the lists may grow (and move) under it, never shrink, and a run read
// before its slots may have grown at its end since, past where the pass stops.
// A long pass would wait on memory for each component; it asks for a component a few slots
// ahead where an override's own fields begin: at the base's last byte, since they may take the
// padding at its end.
void Runtime::RunFramePass(Component::FrameCallback kind) {
  FramePass& pass = framePasses_[kind];
  const std::size_t n = pass.ready.size();
  constexpr std::size_t kAhead = 16;
  std::size_t i = 0;
  for (std::size_t r = 0; i < n; ++r) {
    // A copy, because a callback that registers components may make `runs` grow and move.
    const FrameRun run = pass.runs[r];
    const std::size_t end = std::min(run.end, n);
    for (; i < end; ++i) {
      if (i + kAhead < n)
        if (const Component* next = pass.ready[i + kAhead])
          __builtin_prefetch(reinterpret_cast<const char*>(next) + sizeof(Component) - 1, 1);
      // An empty slot belongs to a component that is disabled, not started or gone; the run's
      // function is called for the others without a virtual call where FrameCallOf could resolve
      // it.
      if (Component* c = pass.ready[i]) run.call(c);
    }
  }
}

// ready, calls and owners run in parallel, one entry each per slot. The new slot stays empty in
// `ready` until RefreshFrameSlots finds its owner started and enabled.
void Runtime::FramePass::Add(Component* owner, FrameCall call) {
  ready.push_back(nullptr);
  calls.push_back(call);
  owners.push_back(owner);
  AddRun(call, ready.size());
}

// Neighbouring slots with the same function share a run, and `end` is one past its last slot:
// calls A, A, A, B, B become {A, 3} and {B, 5}. Ends must rise from run to run, as RunFramePass
// goes on from where the last run ended.
void Runtime::FramePass::AddRun(FrameCall call, std::size_t end) {
  if (runs.empty() || runs.back().call != call)
    runs.push_back({call, end});
  else
    runs.back().end = end;
}

// The override of one frame callback that a pass calls for `c`. GCC resolves a bound member
// pointer to the final overrider's address once (its documented extension); elsewhere a plain
// virtual call stands in.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
Runtime::FrameCall Runtime::FrameCallOf(Component& c, int kind) {
  // Indexed by the callback's number, so the order must match the one used for frameCallbacks_,
  // frameSlot_ and framePasses_.
  static constexpr void (Component::*kMembers[Component::kFrameCallbackCount])() = {
      &Component::Update, &Component::LateUpdate, &Component::OnGui, &Component::FixedUpdate};
  return (FrameCall)(c.*kMembers[kind]);
}
#pragma GCC diagnostic pop
#else
Runtime::FrameCall Runtime::FrameCallOf(Component&, int kind) {
  // Each kind has one function for all components, so a pass built this way is a single run and
  // the virtual call picks the override.
  static constexpr FrameCall kVirtual[Component::kFrameCallbackCount] = {
      [](Component* c) { c->Update(); }, [](Component* c) { c->LateUpdate(); }, [](Component* c) { c->OnGui(); },
      [](Component* c) { c->FixedUpdate(); }};
  return kVirtual[kind];
}
#endif

// Gives the component a place in behaviours_ and one slot in each pass whose bit is set in
// frameCallbacks_: bits 0 and 2 give slots in passes 0 and 2. Slots go on the end, so the order of
// registration is the order of calls within a pass.
void Runtime::RegisterBehaviour(Component& c) {
  c.behaviourIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&c);
  for (int k = 0; k < Component::kFrameCallbackCount; ++k) {
    if (!(c.frameCallbacks_ & (1u << k))) continue;
    FramePass& pass = framePasses_[k];
    c.frameSlot_[k] = static_cast<int>(pass.ready.size());
    pass.Add(&c, FrameCallOf(c, k));
  }
  RefreshFrameSlots(c);
}

// Called whenever started_ or enableCalled_ changes, before the callback that follows runs.
void Runtime::RefreshFrameSlots(Component& c) {
  // A disabled component keeps its slot and only the pointer in `ready` is emptied, so enabling it
  // again restores its old place in the order.
  Component* ready = c.started_ && c.enableCalled_ ? &c : nullptr;
  for (int k = 0; k < Component::kFrameCallbackCount; ++k)
    if (c.frameSlot_[k] >= 0) framePasses_[k].ready[static_cast<std::size_t>(c.frameSlot_[k])] = ready;
}

// Places are emptied, not erased, because a pass or a loop over behaviours_ may be running by
// index; CompactBehaviours closes the gaps after the frame.
void Runtime::UnregisterBehaviour(Component& c) {
  // The place is cleared only if it still holds this component, so a second call cannot clear
  // another one's entry.
  if (c.behaviourIndex_ >= 0 && static_cast<std::size_t>(c.behaviourIndex_) < behaviours_.size() &&
      behaviours_[c.behaviourIndex_] == &c) {
    behaviours_[c.behaviourIndex_] = nullptr;
    behavioursDirty_ = true;
  }
  c.behaviourIndex_ = -1;
  for (int k = 0; k < Component::kFrameCallbackCount; ++k) {
    if (c.frameSlot_[k] < 0) continue;
    FramePass& pass = framePasses_[k];
    const auto slot = static_cast<std::size_t>(c.frameSlot_[k]);
    // An empty owner marks the slot as free for compaction; an empty `ready` alone means its
    // component is just not running now.
    pass.ready[slot] = pass.owners[slot] = nullptr;
    ++pass.dropped;
    c.frameSlot_[k] = -1;
  }
  if (c.pendingStart_) std::erase(pendingStarts_, &c);
}

// Only between frames: no pass is running.
void Runtime::CompactBehaviours() {
  // Dropped frame slots cost a pass one test each; renumbering costs a write per moved component,
  // so a list is compacted only once its dropped slots are a quarter of it.
  for (int k = 0; k < Component::kFrameCallbackCount; ++k) {
    FramePass& pass = framePasses_[k];
    // With 100 slots, 24 dropped ones are left (96 is below 100) and 25 start a compaction.
    if (pass.dropped == 0 || pass.dropped * 4 < pass.ready.size()) continue;
    // In place: each kept slot moves down or stays, and the runs are made again as slots are added.
    std::size_t out = 0;
    pass.runs.clear();
    for (std::size_t i = 0; i < pass.ready.size(); ++i) {
      Component* owner = pass.owners[i];
      if (!owner) continue;
      // The owner's stored slot must follow the move, or RefreshFrameSlots would later write to
      // another component's slot.
      owner->frameSlot_[k] = static_cast<int>(out);
      pass.ready[out] = pass.ready[i];
      pass.calls[out] = pass.calls[i];
      pass.owners[out] = owner;
      ++out;
      pass.AddRun(pass.calls[out - 1], out);
    }
    pass.ready.resize(out);
    pass.calls.resize(out);
    pass.owners.resize(out);
    pass.dropped = 0;
  }
  if (!behavioursDirty_) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (!c) continue;
    c->behaviourIndex_ = static_cast<int>(out);
    behaviours_[out++] = c;
  }
  behaviours_.resize(out);
  behavioursDirty_ = false;
}

// ---- Delayed calls -----------------------------------------------------------------------

void Runtime::AddDelayedCall(Component& owner, const std::string& name, float seconds, std::function<void()> call) {
  // The due time is in game time, so a time scale of 0 holds the call back. The life token tells
  // RunDelayedCalls whether the owner still lives without reading the owner itself.
  delayedCalls_.push_back({&owner, owner.LifeTokenOf(), name, time_ + seconds, frameCount_, std::move(call)});
}

// A null name cancels all of the owner's calls. Entries are only marked, because this may run from
// inside a delayed call while RunDelayedCalls walks the list by index.
void Runtime::CancelDelayedCalls(const Component& owner, const std::string* name) {
  for (auto& d : delayedCalls_)
    if (d.owner == &owner && (!name || d.name == *name)) d.cancelled = true;
}

bool Runtime::HasDelayedCall(const Component& owner, const std::string& name) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
    return !d.cancelled && d.owner == &owner && d.name == name && d.token->alive;
  });
}

void Runtime::RunDelayedCalls() {
  // Calls added while these run lie beyond `n` and wait for a later frame.
  const std::size_t n = delayedCalls_.size();
  for (std::size_t i = 0; i < n; ++i) {
    DelayedCall& d = delayedCalls_[i];
    if (d.cancelled || !d.token->alive) {
      d.cancelled = true;
      continue;
    }
    // Both tests must pass: a call asked for in frame 10 with a delay of 0 runs in frame 11 at the
    // earliest.
    if (frameCount_ <= d.requestFrame || time_ < d.dueTime) continue;
    // Marked before the call, so HasDelayedCall no longer counts it and the callback may ask for
    // the same name again.
    d.cancelled = true;
    auto call = std::move(d.call);  // the vector may grow inside the call
    call();
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

// ---- Objects -----------------------------------------------------------------------------

detail::SceneData* Runtime::TargetSceneForNewObjects() {
  // A scene being built comes first, so its builder's objects land in it whichever scene is
  // active. Next comes the active scene, then the first loaded one, which becomes active without
  // an activeSceneChanged notice.
  if (building_) return building_;
  if (auto* s = SceneDataOf(activeSceneHandle_); s && s->loaded && !s->persistent) return s;
  for (auto& s : scenes_)
    if (s->loaded) {
      activeSceneHandle_ = s->handle;
      return s.get();
    }
  // Nothing loaded yet (start-up hooks): an untitled scene holds new objects.
  auto scene = std::make_unique<detail::SceneData>();
  // It stands in scenes_ like the others, so the first single load unloads it together with its
  // objects.
  scene->handle = nextSceneHandle_++;
  scene->loaded = true;
  activeSceneHandle_ = scene->handle;
  scenes_.push_back(std::move(scene));
  return scenes_.back().get();
}

// Ends with the object owned by the scene and the whole tree pointing to it. Activation is left to
// the caller: it neither changes active flags nor runs callbacks.
SceneObject& Runtime::AddRoot(detail::SceneData& scene, std::unique_ptr<SceneObject> object) {
  SceneObject& ref = *object;
  object->parent_ = nullptr;
  scene.roots.push_back(std::move(object));
  SetSceneRecursive(ref, &scene);
  return ref;
}

SceneObject& Runtime::CreateObject(const std::string& name) {
  detail::SceneData* scene = TargetSceneForNewObjects();
  SceneObject& o = AddRoot(*scene, std::make_unique<SceneObject>(name));
  o.activeInHierarchy_ = true;
  return o;
}

// The object stays inactive in the hierarchy, since nothing in assets_ counts as being in a scene;
// it can serve as an original for Instantiate.
SceneObject& Runtime::CreateAsset(const std::string& name) {
  return AddRoot(*assets_, std::make_unique<SceneObject>(name));
}

void Runtime::DestroyAssets() {
  // Copied, because DestroyObjectNow takes each root out of the list. One already destroyed by
  // another's callback is still in the graveyard and is passed over there.
  std::vector<SceneObject*> roots;
  for (auto& r : assets_->roots) roots.push_back(r.get());
  for (SceneObject* r : roots) DestroyObjectNow(*r);
}

void Runtime::SetSceneRecursive(SceneObject& object, detail::SceneData* scene) {
  object.scene_ = scene;
  for (auto& c : object.children_) SetSceneRecursive(*c, scene);
}

// Hands ownership to the caller, who must place or bury the object, or it is freed on the spot.
// Returns null if neither the parent nor the scene's roots hold it. scene_ is left as it was for
// the caller to set.
std::unique_ptr<SceneObject> Runtime::Detach(SceneObject& object) {
  auto take = [&object](std::vector<std::unique_ptr<SceneObject>>& list) -> std::unique_ptr<SceneObject> {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
  };
  std::unique_ptr<SceneObject> owned;
  if (object.parent_) owned = take(object.parent_->children_);
  else if (object.scene_) owned = take(object.scene_->roots);
  object.parent_ = nullptr;
  return owned;
}

void Runtime::Reparent(SceneObject& object, SceneObject* newParent) {
  if (newParent == object.parent_) return;
  // Walks up from the new parent: meeting the object there means it would become its own ancestor,
  // and the recursive walks would never end. Making an object its own parent is caught at the
  // first step.
  for (SceneObject* p = newParent; p; p = p->parent_)
    if (p == &object) {
      Log::Error("Cannot make '" + object.GetName() + "' a child of its own descendant.");
      return;
    }
  // A child takes its new parent's scene, while an object moved to the root stays in its own.
  detail::SceneData* scene = newParent ? newParent->scene_ : object.scene_;
  auto owned = Detach(object);
  if (!owned) return;
  if (newParent) {
    owned->parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
    SetSceneRecursive(object, scene);
  } else {
    AddRoot(*scene, std::move(owned));
  }
  // Runs after the move is complete, so the callbacks it causes see the new parent and scene.
  RefreshActivation(object);
}

// Registration comes before Awake, so the frame slots already exist when enabling refreshes them.
// On an inactive object the component is only registered, and RefreshActivation wakes it later.
void Runtime::OnComponentAttached(Component& component) {
  SceneObject& o = *component.object_;
  if (!o.IsInScene() || ComponentCast<Transform>(&component)) return;
  RegisterBehaviour(component);
  if (building_ && o.scene_ == building_) return;  // the build's own pass runs the callbacks
  if (o.activeInHierarchy_) AwakeAndEnable(component);
}

void Runtime::RegisterTree(SceneObject& object) {
  for (auto& c : object.components_) {
    if (ComponentCast<Transform>(c.get())) continue;
    RegisterBehaviour(*c);
  }
  for (auto& child : object.children_) RegisterTree(*child);
}

// Awake runs once in a component's life, even if it is disabled; OnEnable and the queued Start
// need it enabled as well. Callers may repeat the call freely, since the flags let each stage
// through only when it is due.
void Runtime::AwakeAndEnable(Component& c) {
  if (ComponentCast<Transform>(&c)) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have destroyed the component or its object, or switched the object off, so
  // everything is tested again.
  if (!c.IsAlive() || !c.object_->IsAlive() || !c.object_->activeInHierarchy_) return;
  if (c.enabled_ && !c.enableCalled_) {
    // Set before OnEnable, so a callback that disables the component at once gets its matching
    // OnDisable.
    c.enableCalled_ = true;
    RefreshFrameSlots(c);
    c.OnEnable();
    // OnEnable may have switched the component off again. pendingStart_ keeps it from being queued
    // twice when it is disabled and enabled before its start.
    if (c.IsAlive() && c.enableCalled_ && !c.started_ && !c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStarts_.push_back(&c);
    }
  }
}

// Does nothing unless OnEnable has run, so the two callbacks come in pairs. A queued start stays
// in the list, and RunStarts passes over it if the component is still disabled then.
void Runtime::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  RefreshFrameSlots(c);
  c.OnDisable();
}

// Each object and component is tested at its turn, because an earlier callback may have destroyed
// it or switched it off. What is skipped on a switched-off object is woken when RefreshActivation
// finds the object active again.
void Runtime::ActivateCallbacks(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    if (!o->IsAlive() || !o->activeInHierarchy_) continue;
    for (Component* c : ComponentList(*o)) {
      if (!o->IsAlive() || !o->activeInHierarchy_) break;
      if (c->IsAlive()) AwakeAndEnable(*c);
    }
  }
}

// Sets the flags of the whole tree first and runs callbacks afterwards, so a callback never sees a
// half-updated tree. Only objects whose effective state changed are listed; those going off are
// handled before those coming on.
void Runtime::RefreshActivation(SceneObject& object) {
  std::vector<SceneObject*> on, off;
  auto visit = [&](auto&& self, SceneObject& o, bool parentActive) -> void {
    bool inScene = o.scene_ && o.scene_ != assets_.get() && o.IsAlive();
    bool eff = inScene && o.activeSelf_ && parentActive;
    if (eff != o.activeInHierarchy_) {
      o.activeInHierarchy_ = eff;
      (eff ? on : off).push_back(&o);
    }
    for (auto& c : o.children_) self(self, *c, eff);
  };
  visit(visit, object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
  // While the scene is being built only the flags change; BuildScene runs the callbacks at its
  // end.
  if (building_ && object.scene_ == building_) return;
  for (SceneObject* o : off) {
    for (Component* c : ComponentList(*o)) {
      if (!c->IsAlive()) continue;
      DisableComponent(*c);
      // Switching an object off ends its components' routines, whereas ComponentEnabledChanged,
      // for a single component, leaves them running. The flag saves a search of the runner's list
      // for components that never started one.
      if (c->everStartedRoutine_) routines_.StopOwnedBy(c);
    }
  }
  ActivateCallbacks(on);
}

// On an inactive object nothing runs now; AwakeAndEnable reads enabled_ when the object becomes
// active.
void Runtime::ComponentEnabledChanged(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.IsInScene() || !o.activeInHierarchy_ || (building_ && o.scene_ == building_)) return;
  if (c.enabled_) AwakeAndEnable(c);
  else DisableComponent(c);
}

// Copies the object and its living descendants without running callbacks or registering anything.
// The result points up to `parent`, but the caller must add it to the parent's children or the
// scene's roots, work out the active flags and call RegisterTree.
std::unique_ptr<SceneObject> Runtime::CloneTree(const SceneObject& original, SceneObject* parent,
                                                detail::SceneData* scene) {
  // Room for every component and child at once: a tile copies about a thousand objects.
  std::unique_ptr<SceneObject> copy(new SceneObject(original.GetName(), original.components_.size()));
  copy->children_.reserve(original.children_.size());
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->parent_ = parent;
  copy->scene_ = scene;
  // The new object already has a transform, so its values are copied here and the loop below skips
  // the original's.
  Transform& t = copy->transform();
  t.SetLocalPosition(original.transform_->localPosition());
  t.SetLocalRotation(original.transform_->localRotation());
  t.SetLocalScale(original.transform_->localScale());
  for (auto& c : original.components_) {
    if (c.get() == original.transform_ || !c->IsAlive()) continue;
    // A component without a cloner is logged and left out; the rest of the object is still copied.
    if (!c->cloner_) {
      const Component& component = *c;
      Log::Error("Component " + ShortTypeName(typeid(component)) + " of '" + original.GetName() + "' cannot be copied.");
      continue;
    }
    auto cc = c->cloner_(*c);
    cc->object_ = copy.get();
    // Handed on so that a copy can itself be copied later.
    cc->cloner_ = c->cloner_;
    copy->components_.push_back(std::move(cc));
  }
  for (auto& child : original.children_)
    if (child->IsAlive()) copy->children_.push_back(CloneTree(*child, copy.get(), scene));
  return copy;
}

SceneObject& Runtime::Instantiate(const SceneObject& original, Transform* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

SceneObject& Runtime::Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

SceneObject& Runtime::InstantiateImpl(const SceneObject& original, Transform* parent, const Vec3* position,
                                      const Quat* rotation) {
  SceneObject* parentObject = parent ? &parent->sceneObject() : nullptr;
  detail::SceneData* scene = parentObject ? parentObject->scene_ : TargetSceneForNewObjects();
  auto copy = CloneTree(original, parentObject, scene);
  SceneObject& ref = *copy;
  // Linked only once the copy is whole, so an object copied under itself is not changed while
  // CloneTree walks its children.
  if (parentObject) parentObject->children_.push_back(std::move(copy));
  else scene->roots.push_back(std::move(copy));
  // The pose is in place before the copy's callbacks run.
  if (position) ref.transform().SetPosition(*position);
  if (rotation) ref.transform().SetRotation(*rotation);
  // All components of the copy get their slots before the first callback, so an Awake that
  // disables or destroys a sibling finds it registered.
  if (scene != assets_.get()) RegisterTree(ref);
  std::vector<SceneObject*> changed;
  bool parentActive = parentObject ? parentObject->activeInHierarchy_ : true;
  auto flags = [&](auto&& self, SceneObject& o, bool pa) -> void {
    o.activeInHierarchy_ = scene != assets_.get() && o.activeSelf_ && pa;
    if (o.activeInHierarchy_) changed.push_back(&o);
    for (auto& c : o.children_) self(self, *c, o.activeInHierarchy_);
  };
  flags(flags, ref, parentActive);
  if (!(building_ && scene == building_)) ActivateCallbacks(changed);
  return ref;
}

// The whole tree moves, whichever of its objects asked, since only roots belong to a scene
// directly. Nothing happens if it is already persistent or in no scene.
void Runtime::KeepAliveAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get() || !root->IsInScene()) return;
  if (building_ && root->scene_ == building_) {
    // Asked by the scene's own builder: the object moves after the scene's creation pass, which
    // would otherwise miss it.
    keepAfterBuild_.emplace_back(*root);
    return;
  }
  auto owned = Detach(*root);
  if (owned) AddRoot(*persistent_, std::move(owned));
}

void Runtime::Destroy(Object* object) {
  if (!object || !object->IsAlive()) return;
  // The set refuses a second request for the same object in one round.
  if (!pendingDestroySet_.insert(object).second) return;
  pendingDestroys_.emplace_back(object);
}

bool Runtime::IsPendingDestroy(const Object* object) const { return pendingDestroySet_.count(object) > 0; }

void Runtime::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    // A transform ends only with its object, so a request for one alone is logged and refused.
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Can't destroy Transform component of '" + c->GetName() + "'.");
      return;
    }
    DestroyComponentNow(*c);
  }
}

// Destroy callbacks may ask for more, so batches are taken until none is left. References are used
// because an earlier destroy in the batch may have ended a later entry, as when a parent and its
// child were both queued.
void Runtime::ProcessDeferredDestroys() {
  while (!pendingDestroys_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(pendingDestroys_);
    pendingDestroySet_.clear();  // mirrors pendingDestroys_; requests made from here on queue again
    for (auto& r : batch)
      if (Object* o = r.Get()) DestroyImmediate(o);
  }
}

// With `detach` false the object stays in its list for a caller that frees or buries the whole
// list itself, as UnloadSceneNow does. A call for a tree already being destroyed, such as one from
// its own callbacks, returns at once.
void Runtime::DestroyObjectNow(SceneObject& object, bool detach) {
  if (object.destroying_) return;
  std::vector<SceneObject*> tree;
  CollectPreorder(object, tree);
  // Alive turns false for the whole tree before any callback runs.
  for (SceneObject* o : tree) {
    o->destroying_ = true;
    o->MarkDead();
    for (auto& c : o->components_) {
      c->destroying_ = true;
      c->MarkDead();
    }
  }
  for (SceneObject* o : tree) {
    const ComponentList comps(*o);
    // All components of an object are disabled before the first OnDestroy on it, so none of them
    // is still enabled when a sibling ends.
    for (Component* c : comps) DisableComponent(*c);
    for (Component* c : comps) {
      if (c->everStartedRoutine_) routines_.StopOwnedBy(c);
      CancelDelayedCalls(*c, nullptr);
      // A component that never had its Awake gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      UnregisterBehaviour(*c);
    }
  }
  if (!detach) return;
  // Only the top object is taken out; its descendants stay owned by it and are freed with it.
  if (auto owned = Detach(object)) Bury(std::move(owned));
}

// The flags are set before the callbacks, so a destroy asked for from OnDisable or OnDestroy
// returns at once. The component goes to the graveyard, as the request may come from one of its
// own methods.
void Runtime::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  c.MarkDead();
  DisableComponent(c);
  if (c.everStartedRoutine_) routines_.StopOwnedBy(&c);
  CancelDelayedCalls(c, nullptr);
  if (c.awoken_) c.OnDestroy();
  UnregisterBehaviour(c);
  // Searched for only now, as the callbacks above may have changed the list.
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

void Runtime::Bury(std::unique_ptr<SceneObject> object) {
  object->scene_ = nullptr;
  graveyard_.push_back(std::move(object));
}

// ---- Look-ups ----------------------------------------------------------------------------

// The first of FindAllWithTag's order, the walk stopping there (the main camera is looked up so
// every frame).
SceneObject* Runtime::FindWithTag(const std::string& tag) const {
  SceneObject* found = nullptr;
  VisitSearchScenes([&](const detail::SceneData& scene) {
    for (auto& root : scene.roots) {
      root->Walk(false, [&](const SceneObject& o) {
        if (o.tag_ == tag) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
      });
      // Returning false from here ends the walk over the scenes as well, so the first match wins.
      if (found) return false;
    }
    return true;
  });
  return found;
}

bool Runtime::ReachedBySearch(const SceneObject& object) const {
  // The scene first: an object of another runtime is not read any further.
  const detail::SceneData* scene = object.scene_;
  bool searched = scene && scene == persistent_.get();
  for (std::size_t i = 0; !searched && scene && i < scenes_.size(); ++i)
    searched = scenes_[i].get() == scene && scenes_[i]->loaded;
  if (!searched) return false;
  // The object and each of its ancestors must be alive and active; one inactive parent hides the
  // whole branch.
  for (const SceneObject* o = &object; o; o = o->parent_)
    if (!o->IsAlive() || !o->activeInHierarchy_) return false;
  return true;
}

std::vector<SceneObject*> Runtime::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  VisitSearchScenes([&](const detail::SceneData& scene) {
    for (auto& root : scene.roots)
      root->Walk(false, [&](const SceneObject& o) {
        if (o.tag_ == tag) out.push_back(const_cast<SceneObject*>(&o));
        return true;
      });
    return true;
  });
  return out;
}

SceneObject* Runtime::FindByName(const std::string& name) const {
  SceneObject* found = nullptr;
  VisitSearchScenes([&](const detail::SceneData& scene) {
    for (auto& root : scene.roots) {
      root->Walk(false, [&](const SceneObject& o) {
        if (o.GetName() == name) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
      });
      if (found) return false;
    }
    return true;
  });
  return found;
}

int Runtime::LiveObjectCount() const {
  int n = 0;
  auto count = [&n](const detail::SceneData& scene) {
    for (auto& root : scene.roots)
      root->Walk(true, [&n](const SceneObject&) {
        ++n;
        return true;
      });
    return true;
  };
  VisitSearchScenes(count);
  return n;
}

// Transforms are not counted, as they are never registered; neither are components of assets.
int Runtime::LiveComponentCount() const {
  int n = 0;
  for (Component* c : behaviours_) n += (c && c->IsAlive()) ? 1 : 0;
  return n;
}

// ---- Scenes ------------------------------------------------------------------------------

detail::SceneData* Runtime::SceneDataOf(int handle) const {
  if (handle == 0) return nullptr;
  // Tested because the destructor frees persistent_ before it is done.
  if (persistent_ && persistent_->handle == handle) return persistent_.get();
  for (auto& s : scenes_)
    if (s->handle == handle) return s.get();
  return nullptr;
}

Scene Runtime::GetActiveScene() const {
  auto* s = SceneDataOf(activeSceneHandle_);
  return s && s->loaded ? Scene(s->handle) : Scene();
}

// Returns true without a notice when the scene is already active. Otherwise the handle changes
// before the notice, so listeners that ask for the active scene get the new one.
bool Runtime::SetActiveScene(Scene scene) {
  auto* s = SceneDataOf(scene.handle());
  if (!s || !s->loaded || s->persistent) return false;
  if (s->handle == activeSceneHandle_) return true;
  Scene old = GetActiveScene();
  activeSceneHandle_ = s->handle;
  activeSceneChanged.Raise(old, Scene(s->handle));
  return true;
}

std::vector<Scene> Runtime::LoadedScenes() const {
  std::vector<Scene> out;
  for (auto& s : scenes_)
    if (s->loaded) out.emplace_back(s->handle);
  return out;
}

int Runtime::sceneCount() const { return static_cast<int>(LoadedScenes().size()); }

Scene Runtime::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->loaded && s->name == name) return Scene(s->handle);
  return Scene();
}

Scene Runtime::PersistentScene() const { return Scene(persistent_->handle); }

bool Runtime::LoadScene(const std::string& name) {
  if (!SceneRegistry::Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered.");
    return false;
  }
  // Without an operation the load is due at the next ProcessSceneOps: at the end of this frame
  // when asked for in an update. A request made while scene operations are being carried out waits
  // for the next frame.
  sceneOps_.push_back({PendingSceneOp::LoadSingle, name, 0, nullptr, frameCount_ - (inFrame_ ? 1 : 0)});
  return true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!SceneRegistry::Has(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->priority = backgroundLoadingPriority;
  auto kind = mode == LoadSceneMode::Single ? PendingSceneOp::LoadSingle : PendingSceneOp::LoadAdditive;
  // Carries an operation, so it waits for a later frame than this one: asked for in frame 10, it
  // runs in frame 11 at the earliest.
  sceneOps_.push_back({kind, name, 0, op, frameCount_});
  return op;
}

std::shared_ptr<AsyncOperation> Runtime::UnloadSceneAsync(Scene scene) {
  auto* s = SceneDataOf(scene.handle());
  if (!s || !s->loaded || s->persistent) {
    Log::Error("Scene to unload is invalid");
    return nullptr;
  }
  if (sceneCount() <= 1) {
    Log::Error("Unloading the last loaded scene is not supported.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({PendingSceneOp::Unload, s->name, s->handle, op, frameCount_});
  return op;
}

std::shared_ptr<AsyncOperation> Runtime::UnloadSceneAsync(const std::string& name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

// While building_ is set, new objects go into this scene and their callbacks are held back, so the
// first Awake finds the whole scene in place. Objects whose builder asked to keep them alive move
// out last.
void Runtime::BuildScene(detail::SceneData& scene) {
  const SceneRegistry::Builder* builder = SceneRegistry::Find(scene.name);
  detail::SceneData* previous = building_;
  building_ = &scene;
  scene.loaded = true;
  try {
    if (builder) (*builder)();
  } catch (const std::exception& e) {
    Log::Error("Building scene '" + scene.name + "' failed: " + e.what());
  }
  building_ = previous;
  // Every object of the scene is loaded now; creation callbacks run object by object.
  std::vector<SceneObject*> objects;
  for (auto& root : scene.roots) CollectPreorder(*root, objects);
  ActivateCallbacks(objects);
  std::vector<Ref<SceneObject>> keep;
  // Swapped out first, as KeepAliveAcrossLoads may add to the same list.
  keep.swap(keepAfterBuild_);
  for (auto& k : keep)
    if (SceneObject* o = k.Get()) KeepAliveAcrossLoads(*o);
}

// Destroys the scene's objects, tells the listeners and erases the record. The erase frees
// `scene`, so a caller must not use its reference afterwards and should keep the handle instead.
void Runtime::UnloadSceneNow(detail::SceneData& scene) {
  std::vector<SceneObject*> roots;
  for (auto& r : scene.roots) roots.push_back(r.get());
  // Roots stay in place while they are destroyed and are buried together below: taking them out
  // one by one would shift the whole list each time. Roots moved out meanwhile (kept alive) stay.
  for (SceneObject* r : roots)
    if (r->IsAlive() && r->scene_ == &scene) DestroyObjectNow(*r, false);
  scene.loaded = false;
  Scene handle(scene.handle);
  int h = scene.handle;
  // The handle stays valid for the notice, then the scene is forgotten.
  sceneUnloaded.Raise(handle);
  // Looked up again by handle, because the listeners may have changed scenes_ and so moved its
  // entries.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [h](const auto& s) { return s->handle == h; });
  if (it != scenes_.end()) {
    for (auto& r : (*it)->roots) Bury(std::move(r));
    scenes_.erase(it);
  }
}

void Runtime::ProcessSceneOps() {
  std::vector<PendingSceneOp> ready, later;
  for (auto& op : sceneOps_) {
    // For requests made in frame 10, an operation with a handle to wait on is due from frame 11, a
    // plain load already in frame 10.
    bool due = op.op ? op.requestFrame < frameCount_ : op.requestFrame <= frameCount_;
    (due ? ready : later).push_back(std::move(op));
  }
  sceneOps_ = std::move(later);
  for (auto& op : ready) {
    // A load whose activation is held back goes to the queue again at 0.9 and is tried each frame
    // until it is allowed. Other operations go on past it.
    if (op.op && !op.op->allowSceneActivation && op.kind != PendingSceneOp::Unload) {
      op.op->progress_ = 0.9f;
      sceneOps_.push_back(std::move(op));
      continue;
    }
    switch (op.kind) {
      case PendingSceneOp::LoadSingle: {
        // Read before the unloading below, after which the old scene could no longer be found.
        Scene old = GetActiveScene();
        // Handles are collected first, since each unload erases from scenes_, and a scene gone
        // meanwhile is simply not found.
        std::vector<int> handles;
        for (auto& s : scenes_) handles.push_back(s->handle);
        for (int h : handles)
          if (auto* s = SceneDataOf(h)) UnloadSceneNow(*s);
        auto scene = std::make_unique<detail::SceneData>();
        scene->handle = nextSceneHandle_++;
        scene->name = op.name;
        auto it = std::find(buildScenes_.begin(), buildScenes_.end(), op.name);
        scene->buildIndex = it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
        // The reference survives growth of scenes_, which moves the owning pointers but not the
        // scene itself.
        detail::SceneData& ref = *scene;
        scenes_.push_back(std::move(scene));
        // Active before it is built, so callbacks run by the build already see it as the active
        // scene.
        activeSceneHandle_ = ref.handle;
        BuildScene(ref);
        activeSceneChanged.Raise(old, Scene(ref.handle));
        sceneLoaded.Raise(Scene(ref.handle), LoadSceneMode::Single);
        break;
      }
      case PendingSceneOp::LoadAdditive: {
        auto scene = std::make_unique<detail::SceneData>();
        scene->handle = nextSceneHandle_++;
        scene->name = op.name;
        auto it = std::find(buildScenes_.begin(), buildScenes_.end(), op.name);
        scene->buildIndex = it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
        detail::SceneData& ref = *scene;
        scenes_.push_back(std::move(scene));
        // The active scene is left as it is, so no change is announced.
        BuildScene(ref);
        sceneLoaded.Raise(Scene(ref.handle), LoadSceneMode::Additive);
        break;
      }
      case PendingSceneOp::Unload: {
        auto* s = SceneDataOf(op.sceneHandle);
        // An earlier operation may already have unloaded the scene; this one then has nothing to
        // do but still completes.
        if (s && s->loaded) {
          bool wasActive = s->handle == activeSceneHandle_;
          UnloadSceneNow(*s);
          if (wasActive) {
            Scene next = scenes_.empty() ? Scene() : Scene(scenes_.front()->handle);
            activeSceneHandle_ = next.handle();
            // Uses the number kept in the operation, because `s` was freed by the unload.
            activeSceneChanged.Raise(Scene(op.sceneHandle), next);
          }
        }
        break;
      }
    }
    // Progress and the done flag are set before the callback, so it sees a finished operation. For
    // a load, the scene's callbacks and notices have already run by then.
    if (op.op) {
      op.op->progress_ = 1.0f;
      op.op->done_ = true;
      if (op.op->completed) op.op->completed(*op.op);
    }
  }
}

// ---- Application -------------------------------------------------------------------------

void Runtime::SendToComponents(const std::function<void(Component&)>& send) {
  // References are held because a receiver may destroy others before their turn; those are then
  // skipped.
  std::vector<Ref<Component>> targets;
  // Being awake on an active object is enough, so disabled components get these messages too,
  // unlike the collision and trigger ones below.
  for (Component* c : behaviours_)
    if (c && c->IsAlive() && c->awoken_ && c->object_->activeInHierarchy_) targets.emplace_back(c);
  for (auto& t : targets)
    if (Component* c = t.Get()) send(*c);
}

void Runtime::SendPause(bool paused) {
  // Stored before anything is sent, so receivers that ask the runtime see the new state.
  // Components hear of it before the event's listeners do.
  paused_ = paused;
  SendToComponents([paused](Component& c) { c.OnApplicationPause(paused); });
  applicationPaused.Raise(paused);
}

void Runtime::SendFocus(bool focused) {
  focused_ = focused;
  SendToComponents([focused](Component& c) { c.OnApplicationFocus(focused); });
  applicationFocused.Raise(focused);
}

void Runtime::SendQuit() {
  SendToComponents([](Component& c) { c.OnApplicationQuit(); });
  applicationQuitting.Raise();
}

// Tells the caller whether the change was listed. It does not look for duplicates itself.
bool Runtime::NoteTransformChanged(Transform& transform) {
  if (!trackTransformChanges_) return false;
  changedTransforms_.emplace_back(transform);
  return true;
}

// Empties the list for the caller and clears the listed mark of each transform that still exists,
// so its next change can be listed again.
std::vector<Ref<Transform>> Runtime::TakeChangedTransforms() {
  std::vector<Ref<Transform>> out;
  out.swap(changedTransforms_);
  for (auto& t : out)
    if (Transform* live = t.Raw()) live->changeMark_.listed = false;
  return out;
}

// The component must be alive and between its OnEnable and OnDisable; it need not have started
// yet. The tests matter when one contact has several receivers and an earlier one disables or
// destroys the next. The other collision and trigger senders keep the same rule.
void Runtime::SendCollisionEnter(Component& target, const Collision& collision) {
  if (target.IsAlive() && target.enableCalled_) target.OnCollisionEnter(collision);
}
void Runtime::SendCollisionExit(Component& target, const Collision& collision) {
  if (target.IsAlive() && target.enableCalled_) target.OnCollisionExit(collision);
}
void Runtime::SendCollisionStay(Component& target, const Collision& collision) {
  if (target.IsAlive() && target.enableCalled_) target.OnCollisionStay(collision);
}

void Runtime::SendTriggerEnter(Component& target, Component& other) {
  if (target.IsAlive() && target.enableCalled_) target.OnTriggerEnter(other);
}
void Runtime::SendTriggerExit(Component& target, Component& other) {
  if (target.IsAlive() && target.enableCalled_) target.OnTriggerExit(other);
}
void Runtime::SendTriggerStay(Component& target, Component& other) {
  if (target.IsAlive() && target.enableCalled_) target.OnTriggerStay(other);
}

}  // namespace engine
