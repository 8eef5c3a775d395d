/*
 * Tests four containers: a list that hands out its items once per round, a component pool, a
 * priority queue and a two-key dictionary. List and queue tests feed values in and compare what
 * comes out, looking into remainingItems and data for the inner state. The pool tests share a
 * fixture with its own engine runtime and move frames on by hand with Step, because the pool takes
 * finished copies back on the first Get of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/MultiKeyDictionary.h"
#include "foundation/PollingPool.h"
#include "foundation/PriorityQueue.h"
#include "foundation/RandomNonRepeatingList.h"

namespace {

using game::RandomNonRepeatingList;

std::map<std::string, int> Counts(const std::vector<std::string>& items) {
  std::map<std::string, int> counts;
  for (const auto& i : items) ++counts[i];
  return counts;
}

TEST(RandomNonRepeatingList, EveryItemOncePerRound) {
  for (int seed = 1; seed <= 20; ++seed) {
    // The generator is reached through the class, not through one list, so it is seeded before the
    // draws; the seed in the failure message then repeats the round.
    RandomNonRepeatingList<std::string>::rnd().SetSeed(seed);
    RandomNonRepeatingList<std::string> list(std::vector<std::string>{"A", "B", "C"});
    std::vector<std::string> drawn;
    for (int i = 0; i < 6; ++i) drawn.push_back(list.RandomItem());
    const std::map<std::string, int> once{{"A", 1}, {"B", 1}, {"C", 1}};
    // Six draws from three items are two full rounds, split at index 3; an equal pair across the
    // border, as in ABC then CAB, is allowed.
    EXPECT_EQ(Counts({drawn.begin(), drawn.begin() + 3}), once) << "seed " << seed;
    EXPECT_EQ(Counts({drawn.begin() + 3, drawn.end()}), once) << "seed " << seed;
  }
}

TEST(RandomNonRepeatingList, ListOrderRoundsAndLateAdditions) {
  const std::string items[] = {"A", "B", "C"};
  RandomNonRepeatingList<std::string> list(items);
  std::string order;
  for (int i = 0; i < 5; ++i) order += list.FirstItem();
  EXPECT_EQ(order, "ABCAB");

  // An item added to the full list joins from the next round on.
  list.push_back("D");
  // The five draws above were ABC and then AB, so C still ends the second round; D first appears
  // in the next one, ABCD.
  order.clear();
  for (int i = 0; i < 5; ++i) order += list.FirstItem();
  EXPECT_EQ(order, "CABCD");
}

TEST(RandomNonRepeatingList, EqualItemsAreHandedOutAsOftenAsListed) {
  RandomNonRepeatingList<int>::rnd().SetSeed(3);
  RandomNonRepeatingList<int> list(std::vector<int>{7, 7, 9});
  std::vector<int> round;
  for (int i = 0; i < 3; ++i) round.push_back(list.RandomItem());
  std::sort(round.begin(), round.end());
  EXPECT_EQ(round, (std::vector<int>{7, 7, 9}));
  // The third draw uses up the round, and the refill waits for the next draw.
  EXPECT_TRUE(list.remainingItems.empty());
}

TEST(RandomNonRepeatingList, EmptyListRaisesInsteadOfReadingPastTheEnd) {
  RandomNonRepeatingList<int> list(std::vector<int>{});
  EXPECT_THROW(list.RandomItem(), std::logic_error);
  EXPECT_THROW(list.FirstItem(), std::logic_error);
}

// A pooled component whose busy flag the test sets; copyable so the engine can instantiate it.
class Busy : public engine::Component {
 public:
  bool busy = true;
};

// Answers the pool's IsActive question from the flag the test sets, and shows the size of inuse to
// the tests.
class BusyPool : public game::PollingPool<Busy> {
 public:
  using PollingPool::PollingPool;
  int InUse() const { return static_cast<int>(inuse.size()); }
  // Goes up once for each component asked, so one pass over two copies in use adds 2; the test
  // only relies on it standing still.
  int reclaimPasses = 0;

 protected:
  bool IsActive(Busy& component) override {
    ++reclaimPasses;
    return component.busy;
  }
};

class PollingPoolTest : public testing::Test {
 protected:
  PollingPoolTest() {
    templateBusy = &rt.CreateAsset("sound source").AddComponent<Busy>();
    parent = &rt.CreateObject("pool parent");
  }
  int Copies() const { return parent->transform().childCount(); }

  engine::Runtime rt;
  Busy* templateBusy;
  engine::SceneObject* parent;
};

TEST_F(PollingPoolTest, PrefilledCopiesAreInactiveAndComeOutLastInFirstOut) {
  BusyPool pool(*templateBusy, &parent->transform(), 2);
  EXPECT_EQ(Copies(), 2);
  EXPECT_EQ(pool.IdleCount(), 2);
  for (auto* child : parent->transform().children()) EXPECT_FALSE(child->sceneObject().activeSelf());

  // Child 1 was made after child 0, so it is the last one in and has to come out first.
  Busy* second = parent->transform().GetChild(1)->sceneObject().GetComponent<Busy>();
  Busy* got = pool.Get();
  EXPECT_EQ(got, second);
  EXPECT_TRUE(got->sceneObject().activeSelf());
  EXPECT_EQ(pool.InUse(), 1);
}

TEST_F(PollingPoolTest, OneReclaimPassPerFrameOnTheFirstGet) {
  BusyPool pool(*templateBusy, &parent->transform(), 0);
  rt.Step(0.02f);
  Busy* a = pool.Get();  // first Get of the frame: reclaims (nothing yet) and creates
  a->busy = false;
  Busy* b = pool.Get();  // same frame: a finished but is not reclaimed yet
  EXPECT_NE(a, b);
  EXPECT_EQ(Copies(), 2);

  rt.Step(0.02f);
  b->busy = false;
  Busy* c = pool.Get();  // new frame: a and b go back to the pool, b (last in) comes out
  EXPECT_EQ(c, b);
  EXPECT_FALSE(a->sceneObject().activeSelf());
  Busy* d = pool.Get();
  EXPECT_EQ(d, a);
  EXPECT_EQ(Copies(), 2);
  // Both copies still carry busy == false, yet they count as in use: this frame's reclaim pass was
  // spent on the Get that returned c.
  EXPECT_EQ(pool.InUse(), 2);

  // A frame without Get reclaims nothing.
  const int passes = pool.reclaimPasses;
  c->busy = false;
  rt.Step(0.02f);
  EXPECT_EQ(pool.reclaimPasses, passes);
  EXPECT_TRUE(c->sceneObject().activeSelf());
}

TEST_F(PollingPoolTest, EmptyPoolGrowsUntilCopiesAreReclaimed) {
  BusyPool pool(*templateBusy, &parent->transform(), 0);
  for (int i = 0; i < 4; ++i) pool.Get();
  EXPECT_EQ(Copies(), 4);
  EXPECT_EQ(pool.InUse(), 4);
}

TEST_F(PollingPoolTest, CopyDestroyedInUseIsDroppedNotPooled) {
  BusyPool pool(*templateBusy, &parent->transform(), 1);
  rt.Step(0.02f);
  rt.DestroyImmediate(&pool.Get()->sceneObject());
  // The Get above used up its frame's reclaim pass, so only a new frame lets the pool notice the
  // dead copy.
  rt.Step(0.02f);
  Busy* next = pool.Get();  // the reclaim pass drops the destroyed copy; a new one is made
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(engine::IsAlive(next));
  EXPECT_EQ(Copies(), 1);  // only the new copy is left
  EXPECT_EQ(pool.InUse(), 1);
  EXPECT_EQ(pool.IdleCount(), 0);
}

// Both idle entries refer to dead copies, so Get has to pass over the two and make a new one; the
// idle count of 0 shows they are gone from the pool as well.
TEST_F(PollingPoolTest, IdleCopiesDestroyedByTheEngineAreSkipped) {
  BusyPool pool(*templateBusy, &parent->transform(), 2);
  for (auto* child : parent->transform().children()) rt.DestroyImmediate(&child->sceneObject());
  Busy* got = pool.Get();
  ASSERT_NE(got, nullptr);
  EXPECT_TRUE(engine::IsAlive(got));
  EXPECT_TRUE(got->sceneObject().activeSelf());
  EXPECT_EQ(pool.IdleCount(), 0);
}

TEST(PriorityQueue, HeapOrderThroughEnqueueAndDequeue) {
  game::PriorityQueue<int> queue;
  const int input[] = {5, 3, 8, 1, 9, 1, 7, 2, 6, 4, 0};
  // Min-heap rule: no child at 2i + 1 or 2i + 2 is smaller than its parent at i. With 11 values, i
  // = 4 has children 9 and 10, while i = 5 has none. Equal values pass, which the two 1s need.
  auto heapHolds = [&] {
    const auto& d = queue.data;
    for (std::size_t i = 0; i < d.size(); ++i)
      for (std::size_t c : {2 * i + 1, 2 * i + 2})
        if (c < d.size() && d[c] < d[i]) return false;
    return true;
  };
  for (int v : input) {
    queue.Enqueue(v);
    ASSERT_TRUE(heapHolds());
  }
  EXPECT_EQ(queue.Count(), 11);
  EXPECT_EQ(queue.Peek(), 0);
  EXPECT_EQ(queue.Count(), 11);
  EXPECT_TRUE(queue.Contains(9));
  EXPECT_FALSE(queue.Contains(10));

  std::vector<int> out;
  while (queue.Count() > 0) {
    out.push_back(queue.Dequeue());
    ASSERT_TRUE(heapHolds());
  }
  EXPECT_EQ(out, (std::vector<int>{0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // The loop above drained the queue, so Clear needs something to remove.
  queue.Enqueue(3);
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_THROW(queue.Dequeue(), std::out_of_range);
  EXPECT_THROW(queue.Peek(), std::out_of_range);
}

TEST(MultiKeyDictionary, AskingAddsNothingIndexingAddsAnInnerDictionary) {
  game::MultiKeyDictionary<std::string, int, float> dict;
  EXPECT_FALSE(dict.ContainsKey("absent", 1));
  EXPECT_EQ(dict.size(), 0u);

  // operator[] creates the missing inner dictionary, so size, which counts first keys, becomes 1
  // while no second key exists yet.
  auto& inner = dict["absent"];
  EXPECT_TRUE(inner.empty());
  EXPECT_EQ(dict.size(), 1u);
  EXPECT_FALSE(dict.ContainsKey("absent", 1));

  dict["hero"][3] = 1.5f;
  EXPECT_TRUE(dict.ContainsKey("hero", 3));
  EXPECT_FALSE(dict.ContainsKey("hero", 4));
  EXPECT_EQ(dict["hero"][3], 1.5f);
}

}  // namespace
