// Components and routine frames come from the engine's grouped storage (the general heap under
// the sanitizers): objects of every size and alignment keep their own bytes while others around
// them come and go, and slots given back are used again without touching live neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "Journal.h"
#include "engine/core/GroupedStorage.h"

namespace coretest {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Runtime;
using Lines = std::vector<std::string>;

class GroupedStorage : public EngineTest {};

// A component whose payload of `Bytes` bytes is filled from a seed and checked against it.
template <std::size_t Bytes, std::size_t Align = alignof(std::max_align_t)>
class alignas(Align) Payload : public engine::Component {
 public:
  explicit Payload(unsigned seed) : seed(seed) {
    for (std::size_t i = 0; i < Bytes; ++i) bytes[i] = static_cast<unsigned char>(seed * 31 + i);
  }
  bool Intact() const {
    for (std::size_t i = 0; i < Bytes; ++i)
      if (bytes[i] != static_cast<unsigned char>(seed * 31 + i)) return false;
    return reinterpret_cast<std::uintptr_t>(this) % Align == 0;
  }
  unsigned seed;
  std::array<unsigned char, Bytes> bytes;
};

using Small = Payload<1>;
using Medium = Payload<300>;
using Large = Payload<3000>;  // beyond the grouped sizes
using Aligned = Payload<40, 64>;

struct Row {
  engine::Ref<engine::SceneObject> object;
  Small* small;
  Medium* medium;
  Large* large;
  Aligned* aligned;
  bool Intact() const { return small->Intact() && medium->Intact() && large->Intact() && aligned->Intact(); }
};

Row MakeRow(Runtime& rt, unsigned seed) {
  auto& o = rt.CreateObject("Row" + std::to_string(seed));
  return {engine::Ref<engine::SceneObject>(o), &o.AddComponent<Small>(seed), &o.AddComponent<Medium>(seed + 1),
          &o.AddComponent<Large>(seed + 2), &o.AddComponent<Aligned>(seed + 3)};
}

TEST_F(GroupedStorage, ComponentsOfEverySizeKeepTheirBytesWhileOthersComeAndGo) {
  Runtime rt;
  std::vector<Row> rows;
  unsigned seed = 0;
  for (int i = 0; i < 60; ++i) rows.push_back(MakeRow(rt, seed += 4));
  for (int round = 0; round < 3; ++round) {
    // Every other row goes (its slots are given back), then new rows take slots again.
    for (std::size_t i = static_cast<std::size_t>(round) % 2; i < rows.size(); i += 2) {
      rt.DestroyImmediate(rows[i].object.Get());
      rows[i] = MakeRow(rt, seed += 4);
    }
    rt.Step(0.02f);  // the destroyed components are released at the end of the frame
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i].Intact()) << "round " << round << " row " << i;
  }
  // Copies are components too.
  auto& copy = rt.Instantiate(*rows.front().object.Get());
  EXPECT_TRUE(copy.GetComponent<Large>()->Intact());
  EXPECT_TRUE(copy.GetComponent<Aligned>()->Intact());
}

// What a long frame pass reads per component: one with a single counter takes 80 bytes, since
// the base keeps no name of its own and the counter takes the padding at the base's end (slots
// come in steps of 16, so 4 bytes more would cost 16).
class OneCounter : public engine::Component {
 public:
  int count = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(OneCounter) == 80);

// A frame with `Bytes` bytes of locals, checked after every wait.
template <std::size_t Bytes>
Routine KeepsItsLocals(unsigned seed, int steps) {
  std::array<unsigned char, Bytes> locals;
  for (std::size_t i = 0; i < Bytes; ++i) locals[i] = static_cast<unsigned char>(seed + i);
  for (int step = 0; step < steps; ++step) {
    co_await NextFrame{};
    for (std::size_t i = 0; i < Bytes; ++i)
      if (locals[i] != static_cast<unsigned char>(seed + i)) {
        Note("damaged " + std::to_string(seed));
        break;
      }
  }
  Note("done " + std::to_string(seed));
}

TEST_F(GroupedStorage, RoutineFramesOfEverySizeKeepTheirLocalsWhileOthersEnd) {
  Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Probe>("host", false);
  Take();
  std::vector<RoutineHandle> longOnes;
  for (unsigned i = 0; i < 20; ++i) {
    longOnes.push_back(host.StartRoutine(KeepsItsLocals<16>(i * 10, 6)));
    host.StartRoutine(KeepsItsLocals<200>(i * 10 + 1, 1));   // end soon; their slots are used again
    host.StartRoutine(KeepsItsLocals<5000>(i * 10 + 2, 2));  // beyond the grouped sizes
  }
  rt.StepFrames(2, 0.02f);
  for (unsigned i = 0; i < 20; ++i) host.StartRoutine(KeepsItsLocals<200>(i * 10 + 3, 3));
  rt.StepFrames(6, 0.02f);
  Lines journal = Take();
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("done", 0) == 0; }),
            80);
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("damaged", 0) == 0; }),
            0);
  EXPECT_EQ(rt.routines().Count(), 0);
}

TEST_F(GroupedStorage, SlotsReleasedOnAnotherThreadServeItAndNeverALiveSlot) {
  // Slots taken on a worker and given back on this thread join this thread's lists: taken
  // again here, and never handed out by the worker while they are in use here.
  engine::GroupedStorage& storage = engine::GroupedStorage::Components();
  constexpr std::size_t kSize = 48;
  constexpr int kCount = 2000;
  auto fill = [](void* slot, unsigned seed) { std::memset(slot, static_cast<int>(seed & 0xFF), kSize); };
  auto intact = [](const void* slot, unsigned seed) {
    const auto* bytes = static_cast<const unsigned char*>(slot);
    return std::all_of(bytes, bytes + kSize, [&](unsigned char b) { return b == static_cast<unsigned char>(seed & 0xFF); });
  };
  std::vector<void*> fromWorker(kCount);
  std::thread([&] {
    for (int i = 0; i < kCount; ++i) fill(fromWorker[i] = storage.Allocate(kSize), 1);
  }).join();
  for (void* slot : fromWorker) storage.Release(slot, kSize);
  std::vector<void*> here(kCount);
  for (int i = 0; i < kCount; ++i) fill(here[i] = storage.Allocate(kSize), 2);
  std::vector<void*> sorted = here;
  std::sort(sorted.begin(), sorted.end());
  std::vector<void*> released = fromWorker;
  std::sort(released.begin(), released.end());
  // This thread's list handed back exactly those slots (the sanitizers' builds use the heap).
  if constexpr (engine::kGroupedStorage) {
    EXPECT_EQ(sorted, released);
  }
  std::vector<void*> onWorker(kCount);
  std::thread([&] {
    for (int i = 0; i < kCount; ++i) fill(onWorker[i] = storage.Allocate(kSize), 3);
  }).join();
  for (void* slot : here) EXPECT_TRUE(intact(slot, 2));
  for (void* slot : onWorker) EXPECT_TRUE(intact(slot, 3));
  for (void* slot : here) storage.Release(slot, kSize);
  for (void* slot : onWorker) storage.Release(slot, kSize);
}

}  // namespace
}  // namespace coretest
