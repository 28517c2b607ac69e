#include "engine/assets/clone.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/fields.h"

namespace engine {

namespace {

// Encodes objects as indices into a table and decodes them through the
// original-to-copy map.
class CloneRefs : public RefCodec {
 public:
  explicit CloneRefs(const std::unordered_map<const Object*, Object*>& map) : map_(map) {}

  Json encode(const Object* o) override {
    if (!o) return nullptr;
    table_.push_back(o);
    return Json{{"$clone", table_.size() - 1}};
  }
  Object* resolve(const Json& v, const std::string&) override {
    const Object* o = table_.at(v.at("$clone").get<size_t>());
    auto it = map_.find(o);
    return it != map_.end() ? it->second : const_cast<Object*>(o);
  }

 private:
  const std::unordered_map<const Object*, Object*>& map_;
  std::vector<const Object*> table_;
};

Object* copyObjects(World& world, const Object& src, Object* parent, CloneInto into,
                    std::unordered_map<const Object*, Object*>& map) {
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

using ComponentPairs = std::vector<std::pair<Component*, Component*>>;

// Attaches an empty copy of every component first, so that a field may refer
// to a component anywhere in the copy (a root's effect on a child, say).
void copyComponents(const Object& src, std::unordered_map<const Object*, Object*>& map, ComponentPairs& pairs) {
  Object* dst = map.at(&src);
  auto& registry = ComponentRegistry::instance();
  for (auto& c : src.components()) {
    auto copy = registry.makeLike(*c);
    if (!copy) continue;  // engine-internal parts that are not data
    copy->setEnabled(c->enabled());
    pairs.emplace_back(c.get(), dst->attach(std::move(copy)));
  }
  for (const Object* child : src.children())
    if (map.count(child)) copyComponents(*child, map, pairs);
}

void copyFields(const ComponentPairs& pairs, std::unordered_map<const Object*, Object*>& map) {
  for (auto [original, copy] : pairs) {
    CloneRefs refs(map);
    Json data = Json::object();
    Fields writer(Fields::Mode::Write, data, refs, "");
    original->fields(writer);
    Fields reader(Fields::Mode::Read, data, refs, "");
    copy->fields(reader);
  }
}

}  // namespace

Object* cloneTree(World& world, const Object& source, Object* parent, CloneInto into) {
  std::unordered_map<const Object*, Object*> map;
  Object* root = copyObjects(world, source, parent, into, map);
  ComponentPairs pairs;
  copyComponents(source, map, pairs);
  copyFields(pairs, map);
  return root;
}

Object* World::instantiate(const Object& source, Object* parent) {
  Object* root = cloneTree(*this, source, parent, CloneInto::Dormant);
  wake(root);
  return root;
}

Object* World::instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent) {
  Object* root = cloneTree(*this, source, parent, CloneInto::Dormant);
  root->transform.setPosition(position);
  root->transform.setRotation(rotation);
  wake(root);
  return root;
}

}  // namespace engine
