/*
 * Keeps a short in-memory history of the hero's state and turns it into log reports when the hero
 * seems stuck. State changes and named events become text entries in one ring buffer, while free
 * movement fills a second ring with one sample per frame of running time. The movement side
 * watches for a stick that is held while the hero stays still, and logs both the stall and its
 * end. The watchdog report lists the latest text entries. All of it shares one History object per
 * engine runtime, and recording does nothing while debug logging is off.
 */
#include "characters/PlayerIdleDiagnosticHistory.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "characters/CharacterModel.h"
#include "characters/CustomController.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GamePrefs.h"
#include "types/ControlScheme.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

// Two rings with different bookkeeping: entries uses a wrapping index and a capped count,
// movementSamples a running total from which the slot is worked out.
struct History {
  std::array<std::string, PlayerIdleDiagnosticHistory::Capacity> entries;
  int nextEntry = 0;
  int entryCount = 0;
  PlayerIdleDiagnosticHistory::IdleDiagnosticState lastTransitionState;
  // False until a state has been stored, so the first state after a Clear is recorded whatever its
  // values are.
  bool hasLastTransitionState = false;
  bool initialized = false;
  bool enabled = false;
  std::array<PlayerIdleDiagnosticHistory::MovementSample, PlayerIdleDiagnosticHistory::MovementCapacity> movementSamples;
  // Counts the samples since the last Clear and does not wrap, so a total names one particular
  // sample even after its slot has been reused.
  std::int64_t movementSampleTotal = 0;
  engine::Vec3 movementLastPosition{};
  bool hasMovementLastPosition = false;
  // Game time at which the current still spell began; negative means there is none.
  float movementStillStartedAt = -1.0f;
  std::int64_t movementStillStartTotal = 0;
  // Measured in unscaled time, unlike movementStillStartedAt, so the pause between warnings does
  // not stretch or shrink with the game's time scale.
  float nextMovementWarningTime = 0.0f;
  // Allows one warning per still spell, and tells the end of the spell that a closing report is
  // due.
  bool movementStallReported = false;

  // With a capacity of 4, total 9 lands in slot 1 and replaces total 5. A total below Oldest()
  // therefore reads a newer sample.
  PlayerIdleDiagnosticHistory::MovementSample& Sample(std::int64_t total) {
    return movementSamples[static_cast<std::size_t>(total % PlayerIdleDiagnosticHistory::MovementCapacity)];
  }
  // The first total still held. With a capacity of 4 this is 0 after three samples and 6 after
  // ten.
  std::int64_t Oldest() const {
    const std::int64_t oldest = movementSampleTotal - PlayerIdleDiagnosticHistory::MovementCapacity;
    return oldest < 0 ? 0 : oldest;
  }
};

History& H() { return engine::Runtime::Current().Service<History>(); }

const char* TF(bool b) { return b ? "True" : "False"; }

// snprintf cuts off text that does not fit the buffer and still terminates it, so an extreme value
// gives shortened text and no overrun.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Null when the hero's controller is not a hero controller or has no controls. The player itself
// is not tested, so callers check it first.
PlayerControls* Controls(PlayerCharacter* player) {
  auto* pc = CustomController::HeroControllerOf(player->controller.Get());
  return pc ? pc->controls.Get() : nullptr;
}

// The model's animator when it can answer for layer 0.
engine::Animator* LiveAnimator(PlayerCharacter* player) {
  CharacterModel* model = player->model.Get();
  engine::Animator* a = model ? model->animator.Get() : nullptr;
  // Layer 0 is queried by the callers without further tests, so each condition that rules out an
  // answer has to be checked here. They treat null as no animator: the snapshot says unavailable
  // and the transition state uses -1.
  if (!a || !a->enabled() || !a->sceneObject().activeInHierarchy() || a->layerCount() < 1) return nullptr;
  return a;
}

std::string InputText(PlayerCharacter* player) {
  PlayerControls* c = Controls(player);
  if (!c) return "unavailable";
  const engine::Vec2 axes = c->GetFreeMovementAxes();
  return "scheme=" + ToString(c->controlScheme) + ",axes=(" + Fixed(axes.x, 2) + ", " + Fixed(axes.y, 2) +
         ")" + ",forward=" + TF(c->moveForwardActionPressed) + ",backward=" + TF(c->moveBackwardActionPressed) +
         ",strafeLeft=" + TF(c->strafeLeftActionPressed) + ",strafeRight=" + TF(c->strafeRightActionPressed) +
         ",attack=" + TF(c->attackActionPressed) + ",ranged=" + TF(c->rangedAttackActionPressed) +
         ",defend=" + TF(c->defenseActionPressed);
}

std::string AnimatorText(PlayerCharacter* player) {
  engine::Animator* a = LiveAnimator(player);
  if (!a) return "unavailable";
  const engine::AnimatorStateInfo current = a->GetCurrentAnimatorStateInfo(0);
  const bool transition = a->IsInTransition(0);
  std::string text = "current=" + std::to_string(current.shortNameHash) + ":" + Fixed(current.normalizedTime, 2) +
                     ",transition=" + TF(transition);
  // The next state is read only while a blend is running. Each state is written as its name hash,
  // a colon and the normalized time.
  if (transition) {
    const engine::AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
    text += ",next=" + std::to_string(next.shortNameHash) + ":" + Fixed(next.normalizedTime, 2);
  }
  return text;
}

}  // namespace

std::string PlayerIdleDiagnosticHistory::IdleDiagnosticState::ToString() const {
  return std::string("idle=") + TF(idle) + ",movement=" + TF(movement) + ",blockStarted=" + TF(blockStarted) +
         ",blocking=" + TF(blocking) + ",forward=" + TF(forward) + ",defend=" + TF(defend) +
         ",anim=" + std::to_string(animatorState) + ",transition=" + TF(transitioning);
}

// The first call loads the stored preference through SetEnabled. After that the value in memory
// counts, so a later change of the preference takes effect only through SetEnabled.
bool PlayerIdleDiagnosticHistory::IsEnabled() {
  History& h = H();
  if (!h.initialized) SetEnabled(GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, CustomConstants::DEFAULT_LOGGING));
  return h.enabled;
}

void PlayerIdleDiagnosticHistory::SetEnabled(bool value) {
  History& h = H();
  // Switching in either direction starts with an empty history, so old entries do not mix with new
  // ones. Setting the same value again keeps what was recorded.
  if (!h.initialized || h.enabled != value) Clear();
  h.initialized = true;
  h.enabled = value;
}

// Leaves initialized and enabled alone, as SetEnabled writes them right after calling this. The
// old entry strings stay in the array, but with a count of 0 no report reaches them.
void PlayerIdleDiagnosticHistory::Clear() {
  History& h = H();
  h.nextEntry = 0;
  h.entryCount = 0;
  h.hasLastTransitionState = false;
  h.lastTransitionState = {};
  h.movementSampleTotal = 0;
  h.hasMovementLastPosition = false;
  h.movementLastPosition = {};
  h.movementStillStartedAt = -1.0f;
  h.movementStillStartTotal = 0;
  h.nextMovementWarningTime = 0.0f;
  h.movementStallReported = false;
  h.movementSamples.fill({});
}

int PlayerIdleDiagnosticHistory::EntryCount() { return H().entryCount; }

// Writes one line with time, frame, event and full snapshot into the next slot. Once the ring is
// full, this replaces the oldest entry.
void PlayerIdleDiagnosticHistory::Record(PlayerCharacter* player, const std::string& eventName) {
  if (!player || !IsEnabled()) return;
  History& h = H();
  h.entries[static_cast<std::size_t>(h.nextEntry)] = "t=" + Fixed(engine::Time::time(), 3) +
                                                      " frame=" + std::to_string(engine::Time::frameCount()) +
                                                      " event=" + eventName + " | " + CaptureSnapshot(player);
  h.nextEntry = (h.nextEntry + 1) % Capacity;
  // Stops at Capacity, so the count says how many slots hold valid text, and GetWatchdogReport can
  // step back that far at most.
  if (h.entryCount < Capacity) ++h.entryCount;
}

// Does not ask whether recording is enabled, so it can be used on its own. A null player gives
// empty text.
std::string PlayerIdleDiagnosticHistory::CaptureSnapshot(PlayerCharacter* player) {
  if (!player) return {};
  const PlayerCharacter& p = *player;
  CustomController* controller = p.controller.Get();
  CharacterModel* model = p.model.Get();
  return std::string("idle=") + TF(p.idle) + ",idleNeeded=" + TF(p.idleNeeded) + ",transformed=" + TF(p.transformed) +
         ",alive=" + TF(p.isAlive) + ",movement=" + TF(p.movementStarted) + ",turning=" + TF(p.turning) +
         ",attack=" + TF(p.attackStarted) + ",ranged=" + TF(p.rangedAttackStarted) +
         ",blockStarted=" + TF(p.blockStarted) + ",blocking=" + TF(p.blocking) +
         ",teleportRequested=" + TF(p.teleportRequested) + ",teleporting=" + TF(p.teleportInProgress) +
         ",chargeRequested=" + TF(p.chargeRequested) + ",stunned=" + TF(p.stunned) + ",frozen=" + TF(p.frozen) +
         ",rooted=" + TF(p.rooted) + ",controller=" + (controller ? engine::ShortTypeName(typeid(*controller)) : "null") +
         ",model=" + (model ? engine::ShortTypeName(typeid(*model)) : "null") + ",state=" + (p.state ? p.state->Name() : "") +
         ",input={" + InputText(player) + "},animator={" + AnimatorText(player) + "}";
}

// Holds only flags and the animator state. Stick axes and animation time are left out, because
// they change almost every frame and would make each frame look like a transition.
PlayerIdleDiagnosticHistory::IdleDiagnosticState PlayerIdleDiagnosticHistory::CaptureTransitionState(
    PlayerCharacter* player) {
  IdleDiagnosticState s;
  if (!player) return s;
  s.idle = player->idle;
  s.movement = player->movementStarted;
  s.blockStarted = player->blockStarted;
  s.blocking = player->blocking;
  if (PlayerControls* c = Controls(player)) {
    s.forward = c->moveForwardActionPressed;
    s.defend = c->defenseActionPressed;
  }
  // Stays at -1 when no animator can answer, so losing or regaining the animator can show up as a
  // change as well.
  s.animatorState = -1;
  if (engine::Animator* a = LiveAnimator(player)) {
    s.animatorState = a->GetCurrentAnimatorStateInfo(0).shortNameHash;
    s.transitioning = a->IsInTransition(0);
  }
  return s;
}

// Meant for repeated calls: an entry is added only when the state differs from the last one
// recorded here, so an unchanged hero does not push older entries out of the ring.
void PlayerIdleDiagnosticHistory::RecordTransitionIfChanged(PlayerCharacter* player) {
  if (!player || !IsEnabled()) return;
  History& h = H();
  const IdleDiagnosticState now = CaptureTransitionState(player);
  if (h.hasLastTransitionState && now.Equals(h.lastTransitionState)) return;
  Record(player, "player state/input changed " + now.ToString());
  h.lastTransitionState = now;
  h.hasLastTransitionState = true;
}

namespace {

using Sample = PlayerIdleDiagnosticHistory::MovementSample;

// An unknown speed is stored as -1 and counts as slow here, so stall detection tests for it
// separately.
bool Slow(const Sample& s) { return s.speed < PlayerIdleDiagnosticHistory::MovementStillSpeed; }
bool Held(const Sample& s) { return s.axes.Magnitude() > PlayerIdleDiagnosticHistory::MovementIntentThreshold; }

// Decides whether two samples belong to the same report line. Speed and axes are compared only as
// slow or not and held or not, so a trembling stick does not split a run. Blocker and clip are
// compared by pointer, so two objects with the same name still count as different.
bool SameMovementState(const Sample& a, const Sample& b) {
  return a.gate == b.gate && a.blocker == b.blocker && a.clip == b.clip && a.transitioning == b.transitioning &&
         a.owner == b.owner && a.idle == b.idle && a.idleNeeded == b.idleNeeded && a.blockStarted == b.blockStarted &&
         a.blocking == b.blocking && a.attack == b.attack && a.ranged == b.ranged && a.rooted == b.rooted &&
         a.stunned == b.stunned && a.frozen == b.frozen && a.interactQueued == b.interactQueued &&
         Slow(a) == Slow(b) && Held(a) == Held(b);
}

// All values come from the first sample of the run; the last one supplies only the end time.
// Blocker, body and clip pointers are merely tested for null and the stored names printed, so an
// object destroyed since then is not touched.
void AppendMovementRun(std::string& report, const Sample& first, const Sample& last, int frames) {
  report += "\nt=" + Fixed(first.time, 2) + ".." + Fixed(last.time, 2) + " frames=" + std::to_string(frames) +
            " axes=(" + Fixed(first.axes.x, 2) + ", " + Fixed(first.axes.y, 2) + ") speed=" + Fixed(first.speed, 2) +
            " gate=" + first.gate + " blocker=" + (first.blocker ? first.blockerName : "none");
  if (first.body)
    report += " body=" + first.bodyName + " radius=" + Fixed(first.bodyRadius, 2) + " height=" + Fixed(first.bodyHeight, 2);
  report += std::string(" owner=") + TF(first.owner) + " idle=" + TF(first.idle) + " idleNeeded=" + TF(first.idleNeeded) +
            " block=" + TF(first.blockStarted) + "/" + TF(first.blocking) + " attack=" + TF(first.attack) + "/" +
            TF(first.ranged) + " cc=" + TF(first.rooted) + "/" + TF(first.stunned) + "/" + TF(first.frozen) +
            " interactQueued=" + TF(first.interactQueued) + " clip=" + (first.clip ? first.clipName : "none");
  if (first.transitioning) report += " (blending)";
}

// Reports the samples from fromTotal up to but not including toTotal, one line per run of equal
// states. Samples the ring no longer holds are skipped: with a capacity of 4, a request from 2 to
// 10 starts at 6.
void AppendMovementSamples(History& h, std::string& report, std::int64_t fromTotal, std::int64_t toTotal) {
  std::int64_t from = fromTotal > toTotal - PlayerIdleDiagnosticHistory::MovementCapacity
                          ? fromTotal
                          : toTotal - PlayerIdleDiagnosticHistory::MovementCapacity;
  if (from < 0) from = 0;
  std::int64_t runStart = from;
  // Going one step past the last sample closes the final run, and the test of i comes first so
  // that this step reads no sample. For states A, A, B the run A is written with 2 frames at i = 2
  // and B with 1 frame at i = 3.
  for (std::int64_t i = from + 1; i <= toTotal; ++i) {
    if (i < toTotal && SameMovementState(h.Sample(runStart), h.Sample(i))) continue;
    AppendMovementRun(report, h.Sample(runStart), h.Sample(i - 1), static_cast<int>(i - runStart));
    runStart = i;
  }
}

// The lead-up begins at the first sample whose predecessor is older than the lead-up time.
std::int64_t LeadUpStartTotal(History& h) {
  std::int64_t index = h.movementStillStartTotal;
  // Walks back from the sample that began the still spell. If the ring has already dropped that
  // sample, the loop does not run and the result is the oldest one held.
  while (index - 1 >= h.Oldest()) {
    if (h.Sample(index - 1).time < h.movementStillStartedAt - PlayerIdleDiagnosticHistory::MovementLeadUp) return index;
    --index;
  }
  return h.Oldest();
}

}  // namespace

// Stores one sample for this frame, then updates the still spell. A spell starts with the first
// held but slow sample, is reported once it has lasted long enough, and ends when the hero moves
// or the stick is released.
void PlayerIdleDiagnosticHistory::SampleFreeMovement(PlayerCharacter* player, engine::Vec2 axes, const std::string& gate,
                                                     const engine::Collider* blocker,
                                                     const engine::CapsuleCollider* body) {
  if (!player || !IsEnabled()) return;
  History& h = H();
  const float dt = engine::Time::deltaTime();
  const engine::Vec3 position = player->transform().position();
  // The value -1 means unknown, which is the case for the first position after a Clear and for
  // frames in which no time passed.
  float speed = -1.0f;
  if (h.hasMovementLastPosition && dt > 0.0f) {
    // Only the horizontal distance counts, so a hero who merely rises or falls is still seen as
    // standing still.
    const float dx = position.x - h.movementLastPosition.x, dz = position.z - h.movementLastPosition.z;
    speed = std::sqrt(dx * dx + dz * dz) / dt;
  }
  // Updated before the return below, so a shift during a frame without elapsed time does not
  // appear as a burst of speed in the next one.
  h.movementLastPosition = position;
  h.hasMovementLastPosition = true;
  if (dt <= 0.0f) return;

  const float now = engine::Time::time();
  Sample& s = h.Sample(h.movementSampleTotal);
  // The slot may hold an old sample, and the optional parts below are filled only when present, so
  // it is reset first to keep stale names and clips out.
  s = Sample{};
  s.time = now;
  s.speed = speed;
  s.axes = axes;
  s.gate = gate;
  s.blocker = blocker;
  if (blocker) s.blockerName = blocker->sceneObject().GetName();
  s.body = body;
  if (body) {
    s.bodyName = body->sceneObject().GetName();
    s.bodyRadius = body->radius();
    s.bodyHeight = body->height();
  }
  if (engine::Animator* a = LiveAnimator(player)) {
    s.clipTime = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    s.transitioning = a->IsInTransition(0);
    const auto clips = a->GetCurrentAnimatorClipInfo(0);
    if (!clips.empty() && clips.front().clip) {
      s.clip = clips.front().clip.get();
      s.clipName = clips.front().clip->name();
    }
  }
  if (PlayerControls* c = Controls(player)) s.interactQueued = c->interactQueued;
  s.idle = player->idle;
  s.idleNeeded = player->idleNeeded;
  s.blockStarted = player->blockStarted;
  s.blocking = player->blocking;
  s.attack = player->attackStarted;
  s.ranged = player->rangedAttackStarted;
  s.rooted = player->rooted;
  s.stunned = player->stunned;
  s.frozen = player->frozen;
  // stored is the total of this sample, while the counter now stands one past it and serves as the
  // exclusive end in both reports.
  const std::int64_t stored = h.movementSampleTotal++;

  const bool held = Held(s);
  if (speed >= 0.0f && held && speed < MovementStillSpeed) {
    if (h.movementStillStartedAt < 0.0f) {
      h.movementStillStartedAt = now;
      h.movementStillStartTotal = stored;
    }
    if (h.movementStallReported) return;
    // If the cooldown from an earlier warning is still running, nothing is marked as reported, so
    // a spell that outlasts the cooldown is still logged later. One that ends before that leaves
    // neither a warning nor a closing report.
    if (now - h.movementStillStartedAt >= MovementStallDuration &&
        engine::Time::unscaledTime() >= h.nextMovementWarningTime) {
      std::string report = "Scheme 8 held-input movement stall: stick held, not moving for >=" +
                           Fixed(MovementStallDuration, 2) + "s at t=" + Fixed(h.movementStillStartedAt, 2) +
                           ". Lead-up and stall states (time, frames, axes, speed, gate, flags, clip):";
      AppendMovementSamples(h, report, LeadUpStartTotal(h), h.movementSampleTotal);
      engine::Log::Warning(report);
      h.movementStallReported = true;
      h.nextMovementWarningTime = engine::Time::unscaledTime() + MovementWarningCooldown;
    }
    return;
  }
  // The range includes the current sample, so the last line of the report shows the frame that
  // ended the stall. For a stall longer than the ring, only its latest samples appear.
  if (h.movementStallReported) {
    std::string report = "Scheme 8 movement stall ended after " + Fixed(now - h.movementStillStartedAt, 2) + "s (" +
                         (held ? "movement resumed with input held" : "input released") + "). States during the stall:";
    AppendMovementSamples(h, report, h.movementStillStartTotal, h.movementSampleTotal);
    engine::Log::Info(report);
  }
  // The warning cooldown is deliberately not among the values reset here, so it carries over to
  // the next spell.
  h.movementStillStartedAt = -1.0f;
  h.movementStallReported = false;
}

std::string PlayerIdleDiagnosticHistory::GetWatchdogReport(PlayerCharacter* player) {
  if (!IsEnabled()) return "Debug logging is disabled.";
  // Recorded first, so the newest line of the report shows the hero as he is at this call. With a
  // null player nothing is added and the report lists the earlier entries.
  Record(player, "idle watchdog recovery before mutation");
  History& h = H();
  std::string report = "Recent player idle diagnostics (oldest first):";
  const int count = h.entryCount < ReportCount ? h.entryCount : ReportCount;
  for (int i = count; i >= 1; --i) {
    // Steps back i slots from the next free one. The remainder of a negative number is not
    // positive in C++, so Capacity is added before the second remainder: with a capacity of 8,
    // nextEntry 2 and i = 3, -1 becomes slot 7.
    const int slot = ((h.nextEntry - i) % Capacity + Capacity) % Capacity;
    report += "\n" + h.entries[static_cast<std::size_t>(slot)];
  }
  return report;
}

}  // namespace game
