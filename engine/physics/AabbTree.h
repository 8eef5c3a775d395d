#pragma once
// Broad phase: a dynamic bounding-volume tree over enlarged boxes, kept balanced by rotations
// on insertion. A query visits only the subtrees whose boxes it touches, so its cost follows
// what is near it rather than the number of colliders in the level.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine::geom {

class AabbTree {
 public:
  // Stored boxes are the tight box grown by this much, so small moves need no update.
  static constexpr double kMargin = 0.1;

  int Insert(const Aabb& tight, int user);
  // Inserts every (tight box, user) at once and returns their proxies in the same order. Into an
  // empty tree (a level's colliders at its first query) the boxes are split at their median
  // along the widest spread of centres, far cheaper than one insertion each.
  std::vector<int> InsertMany(const std::vector<std::pair<Aabb, int>>& items);
  void Remove(int proxy);
  // Refits after a move; cheap while the tight box stays inside the stored one.
  void Update(int proxy, const Aabb& tight);
  int UserOf(int proxy) const { return nodes_[proxy].user; }
  int Height() const { return root_ < 0 ? 0 : nodes_[root_].height; }
  int Count() const { return count_; }

  // Calls visit(user) for every stored box that overlaps `box`.
  template <class F>
  void Query(const Aabb& box, F&& visit) const {
    Walk([&](const Aabb& b) { return b.Overlaps(box); }, [&](int user) { visit(user); });
  }

  // The segment o + t * d (0 <= t <= maxT, inv the reciprocal of d) touches b grown by `grow`.
  static bool SegmentTouches(const Aabb& b, D3 grow, D3 o, D3 d, D3 inv, double maxT) {
    double t0 = 0, t1 = maxT;
    for (int k = 0; k < 3; ++k) {
      double lo = b.lo[k] - grow[k], hi = b.hi[k] + grow[k];
      if (d[k] == 0) {
        if (o[k] < lo || o[k] > hi) return false;
        continue;
      }
      double a = (lo - o[k]) * inv[k], c = (hi - o[k]) * inv[k];
      if (a > c) std::swap(a, c);
      if (a > t0) t0 = a;
      if (c < t1) t1 = c;
      if (t0 > t1) return false;
    }
    return true;
  }

  // Visits the stored boxes, grown by `grow`, that the segment origin + t * d (0 <= t <= maxT)
  // touches. visit(user, maxT) may shorten maxT to prune the rest (first-hit queries).
  template <class F>
  void RayQuery(D3 origin, D3 d, double maxT, D3 grow, F&& visit) const {
    D3 inv{1.0 / d.x, 1.0 / d.y, 1.0 / d.z};
    Walk([&](const Aabb& b) { return SegmentTouches(b, grow, origin, d, inv, maxT); },
         [&](int user) { visit(user, maxT); });
  }

 private:
  struct Node {
    Aabb box;
    int parent = -1;
    int left = -1;
    int right = -1;
    int height = 0;  // leaves 0, free nodes -1
    int user = -1;
    bool IsLeaf() const { return left < 0; }
  };

  // Depth-first over the nodes whose boxes pass `enter`, leaves to `leaf`.
  template <class Enter, class Leaf>
  void Walk(Enter&& enter, Leaf&& leaf) const {
    if (root_ < 0) return;
    stack_.clear();
    stack_.push_back(root_);
    while (!stack_.empty()) {
      const Node& n = nodes_[stack_.back()];
      stack_.pop_back();
      if (!enter(n.box)) continue;
      if (n.IsLeaf()) {
        leaf(n.user);
      } else {
        stack_.push_back(n.left);
        stack_.push_back(n.right);
      }
    }
  }

  int Allocate();
  void Free(int i);
  struct Keyed {
    D3 centre;
    int node;
  };
  // A subtree over leaves[begin, end) (reordered); returns its root.
  int BuildSubtree(std::vector<Keyed>& leaves, std::size_t begin, std::size_t end);
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  int Balance(int a);

  std::vector<Node> nodes_;
  int root_ = -1;
  int freeList_ = -1;
  int count_ = 0;
  mutable std::vector<int> stack_;
};

}  // namespace engine::geom
