/*
 * Implements the tree operations of a scene node: activity, re-parenting, path lookup and
 * attaching components. The active state is cached per node and recomputed downwards from the node
 * that changed. Only when the cached value flips is the world told to bring lifecycle callbacks in
 * line over the subtree.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <atomic>

#include "engine/scene/world.h"

namespace engine {

Object::Object(World& world, std::string n) : name(std::move(n)), world_(world) {}
Object::~Object() = default;

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool was = activeInHierarchy_;
  refreshActiveInHierarchy();
  if (was == activeInHierarchy_) return;
  world_.syncTree(this);
  if (!activeInHierarchy_) world_.routines().stopWhereOwnerInactive();
}

void Object::refreshActiveInHierarchy() {
  // The node's own flag comes before the recursion, because each child reads its parent's updated
  // value.
  activeInHierarchy_ = !isTemplate_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  for (Object* c : children_) c->refreshActiveInHierarchy();
}

void Object::setParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the link changes, as these world values are computed through the old parent chain.
  Vec3 pos = transform.position();
  Quat rot = transform.rotation();
  Vec3 scale = transform.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    transform.setPosition(pos);
    transform.setRotation(rot);
    // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 gives local
    // scale 3. An axis where the parent is 0 takes the world value, which avoids a division by
    // zero.
    Vec3 ps = parent_ ? parent_->transform.lossyScale() : Vec3(1);
    transform.localScale = Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y,
                                ps.z ? scale.z / ps.z : scale.z);
  }
  bool was = activeInHierarchy_;
  refreshActiveInHierarchy();
  if (was != activeInHierarchy_) {
    world_.syncTree(this);
    if (!activeInHierarchy_) world_.routines().stopWhereOwnerInactive();
  }
}

Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty and "." parts stay on the current node, so "a//b" finds the same as "a/b".
    if (part.empty() || part == ".") continue;
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (c->name == part && !c->destroyPending_) { next = c; break; }
    cur = next;
  }
  return const_cast<Object*>(cur);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component* Object::attach(std::unique_ptr<Component> component) {
  static std::atomic<uint64_t> attached{0};
  Component* c = component.get();
  c->object_ = this;
  // Worlds on several threads share this counter, hence the atomic; the first number is 1.
  c->attachOrder_ = attached.fetch_add(1, std::memory_order_relaxed) + 1;
  components_.push_back(std::move(component));
  if (!isTemplate_) {
    world_.registerComponent(c);
    world_.syncLifecycle(c);
  }
  return c;
}

}  // namespace engine
