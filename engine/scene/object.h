#pragma once
// A node of the scene: name, tag, layer, active flag, transform, parent and
// ordered children, and components. Objects are owned by their World and
// removed at the end of the frame they were destroyed in, so raw pointers
// stay valid for the rest of that frame; keep a Ref to hold one longer.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/concrete_type.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

class Object : public Referable {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{*this};

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  bool compareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents; keeps the world placement unless keepWorld is false.
  void setParent(Object* parent, bool keepWorld = true);
  // Finds a descendant by a slash-separated path of names ("Body/Head").
  Object* find(std::string_view path) const;
  Object* root();

  World& world() const { return world_; }
  bool isTemplate() const { return isTemplate_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->concreteType_ = detail::concreteTypeIdOf<T>();
    attach(std::move(c));
    return raw;
  }
  Component* attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Object* child : children_)
      if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class World;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (Object* child : children_) child->collect<T>(out, includeInactive);
  }
  void refreshActiveInHierarchy();

  World& world_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once placed in a live world and active
  bool isTemplate_ = false;
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;
  bool dormant_ = false;  // being built by a loader: no lifecycle calls yet
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
