#pragma once
// Tracks which pairs of colliders touch, step by step, and finds the pairs
// that began touching.
//
// After the narrow phase of a step it reads every contact point, names the
// two colliders it joins, drops points between layers that do not collide and
// points on triggers of bodies that also have solid parts (a trigger never
// pushes), and notes the pair. A pair begins when it is first seen with a
// point no farther apart than kBeginDistance and lasts while any point
// remains, so resting contacts that hover around zero do not begin again.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/contact.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class Layers;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct ColliderEntry;
struct Host;

struct TouchSide {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
};

// One beginning, with contact data as seen from side `a`.
struct BegunTouch {
  bool trigger = false;
  TouchSide a, b;
  std::vector<ContactPoint> points;
  Vec3 normal{0};
  Vec3 relativeVelocity{0};  // of b relative to a
};

class ContactTracker {
 public:
  static constexpr float kBeginDistance = 0.005f;
  static constexpr int kMaxPoints = 4;

  ContactTracker(const Layers& layers, const std::vector<std::unique_ptr<ColliderEntry>>& slots);

  // Reads the contact points of a step; called between narrow phase and solver.
  void collect(btDispatcher& dispatcher);
  // The collider left the simulation: its pairs end, and begin again if it comes back.
  void forget(uint64_t serial) { forgotten_.push_back(serial); }
  // Ends the step: the pairs that began in it, ordered by the colliders' creation.
  std::vector<BegunTouch> finishStep();

 private:
  // A pair of colliders by creation serial; orders pairs by creation.
  struct Key {
    uint64_t lo = 0, hi = 0;
    bool trigger = false;
    bool operator==(const Key&) const = default;
    auto operator<=>(const Key&) const = default;
  };
  struct Touch {
    Key key;
    ColliderEntry* lo = nullptr;
    ColliderEntry* hi = nullptr;
    bool touching = false;  // touched at the end of the last step
    bool begins = false;
    float deepest = 1e30f;
    std::vector<ContactPoint> points;  // as seen from `lo`
    Vec3 normal{0};
    Vec3 relativeVelocity{0};
  };

  ColliderEntry* sideEntry(const btManifoldPoint& p, int side, const Host& host) const;
  Touch& touchFor(const Key& key);
  void note(ColliderEntry* e0, ColliderEntry* e1, bool trigger, const btManifoldPoint& p,
            const btCollisionObject* o0, const btCollisionObject* o1);
  void clearStep();

  const Layers& layers_;
  const std::vector<std::unique_ptr<ColliderEntry>>& slots_;
  // The pairs seen in this step: touches_[0, used_), found through an
  // open-addressed index (-1: empty). Both keep their storage between steps.
  std::vector<Touch> touches_;
  size_t used_ = 0;
  size_t last_ = 0;  // the pair found last
  std::vector<int> index_;
  std::vector<Key> touching_;  // sorted: the pairs touching at the end of the last step
  std::vector<uint64_t> forgotten_;
};

}  // namespace engine::detail
