/*
 * Copies object trees in two passes. The first makes the objects and fills a map from each
 * original to its copy; the second attaches empty components and then fills their fields from
 * tapes recorded off the originals. CloneRefs redirects references through that map, so fields can
 * only be copied once the objects and components of all the trees exist. World::instantiate wakes
 * its copy last, when the fields are set.
 */
#include "engine/assets/clone.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/memory/scratch_heap.h"

namespace engine {

namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Encodes objects as indices into a table and decodes them through the
// original-to-copy map.
class CloneRefs : public RefCodec {
 public:
  // The map, the target world and `foreign` are held, not copied, so they must outlive this
  // object. `foreign` itself may be null.
  CloneRefs(const ObjectMap& map, World& target, const std::function<Object*(const Object*)>* foreign)
      : map_(map), target_(target), foreign_(foreign) {}

  // The text holds only a position in table_, so no other CloneRefs can resolve it: the first
  // object encoded becomes {"$clone": 0}, the next {"$clone": 1}.
  Json encode(const Object* o) override {
    if (!o) return nullptr;
    table_.push_back(o);
    return Json{{"$clone", table_.size() - 1}};
  }
  Object* resolve(const Json& v, const std::string&) override { return copyOf(table_.at(v.at("$clone").get<size_t>())); }
  // Takes a non-null object. One inside the copied trees gives its copy, one of another world goes
  // through `foreign` (null without it), and one of the target world outside the trees stays
  // itself.
  Object* copyOf(const Object* o) override {
    if (auto it = map_.find(o); it != map_.end()) return it->second;
    if (&o->world() != &target_) return foreign_ && *foreign_ ? (*foreign_)(o) : nullptr;
    return const_cast<Object*>(o);
  }

 private:
  const ObjectMap& map_;
  World& target_;
  const std::function<Object*(const Object*)>* foreign_;
  std::vector<const Object*> table_;
};

// Goes depth first, parent before children. A child awaiting destruction is left out with
// everything below it, and its absence from `map` later makes planComponents skip it too.
Object* copyObjects(World& world, const Object& src, Object* parent, CloneInto into, ObjectMap& map) {
  Object* dst = into == CloneInto::Template ? world.createTemplate(src.name, parent)
                                            : world.createDormant(src.name, parent);
  map[&src] = dst;
  dst->tag = src.tag;
  dst->setLayer(src.layer());
  dst->transform.localPosition = src.transform.localPosition;
  dst->transform.localRotation = src.transform.localRotation;
  dst->transform.localScale = src.transform.localScale;
  dst->setActive(src.activeSelf());
  for (const Object* child : src.children())
    if (!child->destroyPending()) copyObjects(world, *child, dst, into, map);
  return dst;
}

using Placement = std::vector<std::pair<const Component*, Object*>>;  // an original and where its copy goes
using ComponentPairs = std::vector<std::pair<Component*, Component*>>;

// `src` must already be in the map, since at() throws otherwise. An object's components are listed
// before those of its children; cloneTree attaches them in this order, cloneScene sorts them
// first.
void planComponents(const Object& src, const ObjectMap& map, Placement& plan) {
  Object* dst = map.at(&src);
  for (auto& c : src.components()) plan.emplace_back(c.get(), dst);
  for (const Object* child : src.children())
    if (map.count(child)) planComponents(*child, map, plan);
}

// Attaches an empty copy of every component first, so that a field may refer
// to a component anywhere in the copy (a root's effect on a child, say).
ComponentPairs attachComponents(const Placement& plan) {
  auto& registry = ComponentRegistry::instance();
  ComponentPairs pairs;
  pairs.reserve(plan.size());
  for (auto [original, dst] : plan) {
    auto copy = registry.makeLike(*original);
    if (!copy) continue;  // engine-internal parts that are not data
    copy->setEnabled(original->enabled());
    pairs.emplace_back(const_cast<Component*>(original), dst->attach(std::move(copy)));
  }
  return pairs;
}

// Through their text form: what a copy must equal.
void copyFieldsAsText(Component& original, Component& copy, RefCodec& refs, World* source) {
  Json data = Json::object();
  {
    // The scope closes before the read below, so the source world applies only while the original
    // writes its fields.
    std::optional<WorldScope> scope;
    if (source) scope.emplace(*source);
    Fields writer(Fields::Mode::Write, data, refs, "");
    original.fields(writer);
  }
  Fields reader(Fields::Mode::Read, data, refs, "");
  copy.fields(reader);
}

// The originals' fields on a tape of their own; `source`: the originals' world
// when it is not the copies'.
std::unique_ptr<FieldTape> record(const Component& original, RefCodec& refs, World* source) {
  auto tape = std::make_unique<FieldTape>();
  std::optional<WorldScope> scope;
  if (source) scope.emplace(*source);
  Fields recorder(Fields::Mode::Record, *tape, refs);
  // fields() also serves reading and so is not const; in Record mode the tape only takes copies of
  // the values.
  const_cast<Component&>(original).fields(recorder);
  return tape;
}

// Straight from field to field; a component whose fields() declares other
// types when copying than when reading is copied through text.
void replay(FieldTape& tape, Component& original, Component& copy, RefCodec& refs, World* source) {
  // A kept tape stands where the last replay stopped. From the start again, fields declared in the
  // recorded order are each found at the first try.
  tape.rewind();
  try {
    Fields replayer(Fields::Mode::Replay, tape, refs, source);
    copy.fields(replayer);
  } catch (const FieldTapeMismatch&) {
    // Begins again at the first field, including those the replay had already set before the
    // mismatch.
    copyFieldsAsText(original, copy, refs, source);
  }
}

void copyFields(const ComponentPairs& pairs, RefCodec& refs, World* source, RecordedFields* kept = nullptr) {
  if (kept) {
    // Kept tapes fit only the same originals in the same order. They are compared by address, so a
    // value changed inside an original would not cause a new recording.
    bool same = kept->originals.size() == pairs.size();
    for (size_t i = 0; same && i < pairs.size(); ++i) same = kept->originals[i] == pairs[i].first;
    if (!same) {
      // Covers all that is stored in `kept`, which outlives this call.
      ScratchHeap::Pause keptBetweenCopies;
      *kept = {};
      for (auto [original, copy] : pairs) {
        kept->originals.push_back(original);
        kept->tapes.push_back(record(*original, refs, source));
      }
    }
    for (size_t i = 0; i < pairs.size(); ++i) replay(*kept->tapes[i], *pairs[i].first, *pairs[i].second, refs, source);
    return;
  }
  // Without `kept`, each component is recorded and replayed in turn, and its tape lasts just for
  // that replay.
  for (auto [original, copy] : pairs) replay(*record(*original, refs, source), *original, *copy, refs, source);
}

}  // namespace

// With no `foreign`, a reference that leaves the tree for an object of another world becomes null.
// The source world is passed on only when it differs from the target.
Object* cloneTree(World& world, const Object& source, Object* parent, CloneInto into) {
  ObjectMap map;
  Object* root = copyObjects(world, source, parent, into, map);
  Placement plan;
  planComponents(source, map, plan);
  CloneRefs refs(map, world, nullptr);
  copyFields(attachComponents(plan), refs, &source.world() != &world ? &source.world() : nullptr);
  return root;
}

std::vector<Object*> cloneScene(World& world, const SceneCopy& scene, CloneInto into) {
  ObjectMap map;
  std::vector<Object*> roots;
  // One map serves all the roots, so a reference from one tree into another lands on the copy.
  for (const Object* r : scene.roots) roots.push_back(copyObjects(world, *r, nullptr, into, map));
  Placement plan;
  for (const Object* r : scene.roots) planComponents(*r, map, plan);
  // The plan lists a root's components before a child's, whatever their age: a child's component
  // with attach order 3 must move ahead of its root's with 7.
  std::stable_sort(plan.begin(), plan.end(),
                   [](const auto& a, const auto& b) { return a.first->attachOrder() < b.first->attachOrder(); });
  // Read from the first root alone, so all roots must share one world.
  World* source = scene.roots.empty() || &scene.roots.front()->world() == &world ? nullptr : &scene.roots.front()->world();
  CloneRefs refs(map, world, &scene.foreign);
  try {
    // A field can throw here, for instance when a referenced object lacks the component asked for.
    copyFields(attachComponents(plan), refs, source, scene.recorded);
  } catch (...) {
    for (Object* r : roots) world.destroyImmediate(r);  // nothing half-copied stays
    throw;
  }
  return roots;
}

Object* World::instantiate(const Object& source, Object* parent) {
  Object* root = cloneTree(*this, source, parent, CloneInto::Dormant);
  wake(root);
  return root;
}

Object* World::instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent) {
  Object* root = cloneTree(*this, source, parent, CloneInto::Dormant);
  // Replaces the placement copied from the source, and does so before wake, so that the object
  // wakes where it belongs.
  root->transform.setPosition(position);
  root->transform.setRotation(rotation);
  wake(root);
  return root;
}

}  // namespace engine
