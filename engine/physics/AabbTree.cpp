/*
 * Maintains a binary tree of boxes in one node vector, linked by indices, where an inner node has
 * two children and its box is the union of theirs. A proxy is the index of its leaf, so it stays
 * the same through updates and rotations until it is removed. Single insertions and removals
 * relink the tree near the leaf, then climb to the root balancing and refitting on the way, while
 * a bulk fill of an empty tree builds it from the leaves up. Freed slots form a linked list inside
 * the same vector and are reused before it grows.
 */
#include "engine/physics/AabbTree.h"

#include <algorithm>

namespace engine::geom {

// Growing the vector can move the nodes, so no Node reference may be held across this call;
// callers keep indices and look nodes up again.
int AabbTree::Allocate() {
  if (freeList_ < 0) {
    nodes_.push_back({});
    return static_cast<int>(nodes_.size()) - 1;
  }
  int i = freeList_;
  // A free node's parent field holds the next free index, so it must be read before the reset
  // below. After freeing 3 and then 7, the list gives out 7 first, then 3.
  freeList_ = nodes_[i].parent;
  nodes_[i] = {};
  return i;
}

void AabbTree::Free(int i) {
  nodes_[i] = {};
  nodes_[i].height = -1;
  nodes_[i].parent = freeList_;
  freeList_ = i;
}

int AabbTree::Insert(const Aabb& tight, int user) {
  int leaf = Allocate();
  D3 m{kMargin, kMargin, kMargin};
  nodes_[leaf].box = {tight.lo - m, tight.hi + m};
  nodes_[leaf].user = user;
  nodes_[leaf].height = 0;
  InsertLeaf(leaf);
  ++count_;
  return leaf;
}

std::vector<int> AabbTree::InsertMany(const std::vector<std::pair<Aabb, int>>& items) {
  std::vector<int> proxies;
  proxies.reserve(items.size());
  if (root_ >= 0 || items.size() < 2) {
    for (const auto& [tight, user] : items) proxies.push_back(Insert(tight, user));
    return proxies;
  }
  const D3 m{kMargin, kMargin, kMargin};
  for (const auto& [tight, user] : items) {
    const int leaf = Allocate();
    nodes_[leaf].box = {tight.lo - m, tight.hi + m};
    nodes_[leaf].user = user;
    nodes_[leaf].height = 0;
    proxies.push_back(leaf);
  }
  // Each leaf beside its centre: the splits compare centres, read here without the nodes.
  std::vector<Keyed> leaves;
  leaves.reserve(proxies.size());
  for (int leaf : proxies) leaves.push_back({nodes_[leaf].box.Center(), leaf});
  // Joining n leaves in pairs takes n - 1 inner nodes, so five leaves need four more slots.
  nodes_.reserve(nodes_.size() + items.size() - 1);
  root_ = BuildSubtree(leaves, 0, leaves.size());
  nodes_[root_].parent = -1;
  count_ += static_cast<int>(items.size());
  return proxies;
}

// The range must not be empty; InsertMany sends fewer than two items elsewhere. The parent is
// allocated only after both recursive calls, so the reference to it is not invalidated by their
// allocations.
int AabbTree::BuildSubtree(std::vector<Keyed>& leaves, std::size_t begin, std::size_t end) {
  if (end - begin == 1) return leaves[begin].node;
  D3 lo = leaves[begin].centre, hi = lo;
  for (std::size_t i = begin + 1; i < end; ++i) {
    lo = MinD(lo, leaves[i].centre);
    hi = MaxD(hi, leaves[i].centre);
  }
  const D3 spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : spread.y >= spread.z ? 1 : 2;
  // Splitting by count leaves both halves non-empty, even when all centres coincide: five leaves
  // become two and three. The recursion therefore ends and the heights stay even.
  const std::size_t mid = begin + (end - begin) / 2;
  std::nth_element(leaves.begin() + static_cast<std::ptrdiff_t>(begin), leaves.begin() + static_cast<std::ptrdiff_t>(mid),
                   leaves.begin() + static_cast<std::ptrdiff_t>(end),
                   [axis](const Keyed& a, const Keyed& b) { return a.centre[axis] < b.centre[axis]; });
  const int left = BuildSubtree(leaves, begin, mid);
  const int right = BuildSubtree(leaves, mid, end);
  const int parent = Allocate();
  Node& n = nodes_[parent];
  n.left = left;
  n.right = right;
  n.box = nodes_[left].box.Union(nodes_[right].box);
  n.height = 1 + std::max(nodes_[left].height, nodes_[right].height);
  nodes_[left].parent = parent;
  nodes_[right].parent = parent;
  return parent;
}

void AabbTree::Remove(int proxy) {
  RemoveLeaf(proxy);
  Free(proxy);
  --count_;
}

// The leaf is relinked under the same index, so the caller's proxy survives. With a margin of 0.1,
// a stored box 0..10 and a new tight box 4..5 on an axis, the allowance is 3.6..5.4, so the leaf
// is refitted although the box still fits.
void AabbTree::Update(int proxy, const Aabb& tight) {
  if (nodes_[proxy].box.Contains(tight)) {
    // Still inside, but shrink when the stored box became far too large (a teleport back).
    Aabb grown{tight.lo - D3{4 * kMargin, 4 * kMargin, 4 * kMargin}, tight.hi + D3{4 * kMargin, 4 * kMargin, 4 * kMargin}};
    if (grown.Contains(nodes_[proxy].box)) return;
  }
  RemoveLeaf(proxy);
  D3 m{kMargin, kMargin, kMargin};
  nodes_[proxy].box = {tight.lo - m, tight.hi + m};
  InsertLeaf(proxy);
}

void AabbTree::InsertLeaf(int leaf) {
  if (root_ < 0) {
    root_ = leaf;
    nodes_[leaf].parent = -1;
    return;
  }
  // Walk down choosing the child whose box grows the least (surface area cost).
  Aabb box = nodes_[leaf].box;
  int i = root_;
  while (!nodes_[i].IsLeaf()) {
    const Node& n = nodes_[i];
    double area = n.box.Area();
    double combined = n.box.Union(box).Area();
    // Cost of stopping here and pairing the leaf with this whole subtree. With area 10 and
    // combined 12 it is 24, while going down costs 4 for the growth plus the child's share: a leaf
    // child with union area 9 totals 13, so the walk descends.
    double cost = 2 * combined;
    double inherit = 2 * (combined - area);
    auto childCost = [&](int c) {
      double u = nodes_[c].box.Union(box).Area();
      return nodes_[c].IsLeaf() ? u + inherit : (u - nodes_[c].box.Area()) + inherit;
    };
    double c1 = childCost(n.left), c2 = childCost(n.right);
    if (cost < c1 && cost < c2) break;
    i = c1 < c2 ? n.left : n.right;
  }
  int sibling = i;
  int oldParent = nodes_[sibling].parent;
  int parent = Allocate();
  nodes_[parent].parent = oldParent;
  nodes_[parent].box = box.Union(nodes_[sibling].box);
  nodes_[parent].height = nodes_[sibling].height + 1;
  if (oldParent >= 0) {
    if (nodes_[oldParent].left == sibling) nodes_[oldParent].left = parent;
    else nodes_[oldParent].right = parent;
  } else {
    root_ = parent;
  }
  nodes_[parent].left = sibling;
  nodes_[parent].right = leaf;
  nodes_[sibling].parent = parent;
  nodes_[leaf].parent = parent;

  for (int a = nodes_[leaf].parent; a >= 0; a = nodes_[a].parent) {
    // Balance reads the children's heights, which are already current at this point, and may put
    // another node in this place. The climb must go on from the returned node, or the raised one
    // would be skipped.
    a = Balance(a);
    Node& n = nodes_[a];
    n.height = 1 + std::max(nodes_[n.left].height, nodes_[n.right].height);
    n.box = nodes_[n.left].box.Union(nodes_[n.right].box);
  }
}

// Unlinks the leaf and frees its parent, which would be left with one child; the sibling moves up
// instead. The leaf's own slot is not freed, so that Update can insert it again; Remove frees it
// afterwards.
void AabbTree::RemoveLeaf(int leaf) {
  if (leaf == root_) {
    root_ = -1;
    return;
  }
  int parent = nodes_[leaf].parent;
  int grand = nodes_[parent].parent;
  int sibling = nodes_[parent].left == leaf ? nodes_[parent].right : nodes_[parent].left;
  if (grand >= 0) {
    if (nodes_[grand].left == parent) nodes_[grand].left = sibling;
    else nodes_[grand].right = sibling;
    nodes_[sibling].parent = grand;
    Free(parent);
    for (int a = grand; a >= 0; a = nodes_[a].parent) {
      a = Balance(a);
      Node& n = nodes_[a];
      n.box = nodes_[n.left].box.Union(nodes_[n.right].box);
      n.height = 1 + std::max(nodes_[n.left].height, nodes_[n.right].height);
    }
  } else {
    root_ = sibling;
    nodes_[sibling].parent = -1;
    Free(parent);
  }
  nodes_[leaf].parent = -1;
}

// One rotation at node a when its children's heights differ by more than one; returns the
// node now in a's place.
int AabbTree::Balance(int ia) {
  Node& A = nodes_[ia];
  if (A.IsLeaf() || A.height < 2) return ia;
  int ib = A.left, ic = A.right;
  int balance = nodes_[ic].height - nodes_[ib].height;
  auto rotateUp = [&](int iup, int iother, bool upWasRight) {
    // iup (a child of ia) rises into ia's place; ia takes one of iup's children.
    Node& up = nodes_[iup];
    int iF = up.left, iG = up.right;
    up.left = ia;
    up.parent = nodes_[ia].parent;
    nodes_[ia].parent = iup;
    if (up.parent >= 0) {
      if (nodes_[up.parent].left == ia) nodes_[up.parent].left = iup;
      else nodes_[up.parent].right = iup;
    } else {
      root_ = iup;
    }
    // Keep the taller grandchild up, hand the other to ia.
    int keep = nodes_[iF].height > nodes_[iG].height ? iF : iG;
    int give = keep == iF ? iG : iF;
    up.right = keep;
    if (upWasRight) nodes_[ia].right = give;
    else nodes_[ia].left = give;
    nodes_[give].parent = ia;
    // ia is now below iup, so its box and height must be computed first; iup's are derived from
    // them.
    Node& a = nodes_[ia];
    a.box = nodes_[iother].box.Union(nodes_[give].box);
    a.height = 1 + std::max(nodes_[iother].height, nodes_[give].height);
    up.box = a.box.Union(nodes_[keep].box);
    up.height = 1 + std::max(a.height, nodes_[keep].height);
    return iup;
  };
  if (balance > 1) return rotateUp(ic, ib, true);
  if (balance < -1) return rotateUp(ib, ic, false);
  return ia;
}

}  // namespace engine::geom
