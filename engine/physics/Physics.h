#pragma once
// Physics queries of the current runtime's world, and the physics area's components in one
// include; the world itself (engine/physics/PhysicsWorld.h, its broad phase and solver) and the
// grid of box casts (engine/physics/BoxColumnCasts.h) only where they are used. Every query takes
// a layer mask (bit n for layer n) and a trigger rule; hits and overlaps come in collider creation
// order unless a form says it sorts by distance.
//
// Conventions of the casts (they matter to movement code that keeps exact skins):
// - A ray that starts inside a collider does not hit it.
// - The single-hit casts skip colliders the shape already penetrates at its start; the
//   all-hits and buffered forms report them at distance 0 with the normal against the cast
//   direction and a zero point.
// - A shape that starts touching a collider hits it at distance 0 when it moves into it; a
//   shape that slides along a surface or grazes it does not hit it.
// - Overlaps are closed: touching counts.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RaycastMemo.h"

namespace engine {

class PhysicsWorld;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  Ref<Collider> collider;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  Physics() = delete;
  static constexpr int AllLayers = -1;
  static constexpr int DefaultRaycastLayers = -1;
  using QTI = QueryTriggerInteraction;

  static PhysicsWorld& World();
  static Vec3 gravity();
  static void SetGravity(Vec3 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static void SyncTransforms();

  // ---- Rays ----
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                      QTI q = QTI::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                      QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                            int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  // All hits, nearest first (equal distances keep creation order).
  static std::vector<RaycastHit> RaycastAllSorted(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                                  int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  // Buffered forms write at most results.size() hits and return how many they wrote.
  static int RaycastNonAlloc(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results,
                             float maxDistance = Mathf::Infinity, int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static int RaycastNonAllocSorted(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& results,
                                   float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                                   QTI q = QTI::UseGlobal);
  static bool Linecast(Vec3 start, Vec3 end, int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = AllLayers, QTI q = QTI::UseGlobal);

  // ---- Sweeps ----
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                                               QTI q = QTI::UseGlobal);
  static int SphereCastNonAlloc(Vec3 origin, float radius, Vec3 direction, std::vector<RaycastHit>& results,
                                float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                                QTI q = QTI::UseGlobal);
  static bool BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit,
                      Quat orientation = Quat::identity(), float maxDistance = Mathf::Infinity,
                      int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction,
                                            Quat orientation = Quat::identity(), float maxDistance = Mathf::Infinity,
                                            int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static int BoxCastNonAlloc(Vec3 center, Vec3 halfExtents, Vec3 direction, std::vector<RaycastHit>& results,
                             Quat orientation = Quat::identity(), float maxDistance = Mathf::Infinity,
                             int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  // A capsule between the centres of its two end spheres.
  static bool CapsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                          float maxDistance = Mathf::Infinity, int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static std::vector<RaycastHit> CapsuleCastAll(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                float maxDistance = Mathf::Infinity, int layerMask = AllLayers,
                                                QTI q = QTI::UseGlobal);
  static int CapsuleCastNonAlloc(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                 std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                                 int layerMask = AllLayers, QTI q = QTI::UseGlobal);

  // ---- Overlaps ----
  static std::vector<Collider*> OverlapSphere(Vec3 position, float radius, int layerMask = AllLayers,
                                              QTI q = QTI::UseGlobal);
  static int OverlapSphereNonAlloc(Vec3 position, float radius, std::vector<Collider*>& results,
                                   int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                                           int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static int OverlapBoxNonAlloc(Vec3 center, Vec3 halfExtents, std::vector<Collider*>& results,
                                Quat orientation = Quat::identity(), int layerMask = AllLayers,
                                QTI q = QTI::UseGlobal);
  static std::vector<Collider*> OverlapCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = AllLayers,
                                               QTI q = QTI::UseGlobal);
  static int OverlapCapsuleNonAlloc(Vec3 point0, Vec3 point1, float radius, std::vector<Collider*>& results,
                                    int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool CheckSphere(Vec3 position, float radius, int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool CheckBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                       int layerMask = AllLayers, QTI q = QTI::UseGlobal);
  static bool CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask = AllLayers,
                           QTI q = QTI::UseGlobal);
  // Whether the capsule overlaps, or its cast meets, a collider that `counts` accepts: the same
  // colliders OverlapCapsule and CapsuleCastAll list, neither listed nor sorted nor measured.
  static bool CheckCapsule(Vec3 point0, Vec3 point1, float radius, int layerMask, QTI q,
                           bool (*counts)(const Collider*));
  static bool CapsuleCastMeets(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance,
                               int layerMask, QTI q, bool (*counts)(const Collider*));

  // Many CheckCapsule and CapsuleCastMeets queries with one mask, trigger rule and filter in one
  // region (the level grid's free-movement links): Focus lists the colliders that may reach into
  // the region once, and each query then runs the exact test only on those near its capsule; the
  // filter is asked once a collider. A query whose capsule lies within the focused region along
  // its whole way answers as the single query does, while no collider changes.
  class CapsuleQueries {
   public:
    CapsuleQueries(int layerMask, QTI q, bool (*counts)(const Collider*));
    ~CapsuleQueries();
    CapsuleQueries(const CapsuleQueries&) = delete;
    CapsuleQueries& operator=(const CapsuleQueries&) = delete;
    // Gathers once the colliders that may reach into a larger area, for many Focus calls inside
    // it (while no collider changes, when the world's broad phase is its cells).
    void Gather(Vec3 lo, Vec3 hi);
    void Focus(Vec3 lo, Vec3 hi);
    // Whether the last Focus listed nothing: every query inside its region then answers no.
    bool Empty() const;
    bool Check(Vec3 point0, Vec3 point1, float radius);
    bool CastMeets(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance);

   private:
    struct Listed;
    std::unique_ptr<Listed> listed_;
  };

  // ---- Collider geometry ----
  // The point of the collider, placed with its transform at position and rotation, nearest to
  // `point` (the point itself when inside).
  static Vec3 ClosestPoint(Vec3 point, const Collider& collider, Vec3 position, Quat rotation);
  // With both colliders' transforms at the given poses: the direction to move A and the
  // distance that separate them. False when they are apart or only touch.
  static bool ComputePenetration(const Collider& colliderA, Vec3 positionA, Quat rotationA,
                                 const Collider& colliderB, Vec3 positionB, Quat rotationB, Vec3& direction,
                                 float& distance);

  // ---- Contact filters ----
  static void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
