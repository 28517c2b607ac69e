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
#include <unordered_map>
#include <unordered_set>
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
  void forget(uint64_t serial) { forgotten_.insert(serial); }
  // Ends the step: the pairs that began in it, ordered by the colliders' creation.
  std::vector<BegunTouch> finishStep();

 private:
  struct Key {
    uint64_t lo = 0, hi = 0;
    bool trigger = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = k.lo * 0x9E3779B97F4A7C15ull;
      h ^= k.hi + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
      return static_cast<size_t>(h ^ (k.trigger ? 1u : 0u));
    }
  };
  struct Touch {
    ColliderEntry* lo = nullptr;
    ColliderEntry* hi = nullptr;
    bool begins = false;
    float deepest = 1e30f;
    std::vector<ContactPoint> points;  // as seen from `lo`
    Vec3 normal{0};
    Vec3 relativeVelocity{0};
  };

  ColliderEntry* sideEntry(const btManifoldPoint& p, int side, const Host& host) const;
  void note(ColliderEntry* e0, ColliderEntry* e1, bool trigger, const btManifoldPoint& p,
            const btCollisionObject* o0, const btCollisionObject* o1);

  const Layers& layers_;
  const std::vector<std::unique_ptr<ColliderEntry>>& slots_;
  std::unordered_map<Key, Touch, KeyHash> current_;
  std::unordered_set<Key, KeyHash> touching_;
  std::unordered_set<uint64_t> forgotten_;
};

}  // namespace engine::detail
