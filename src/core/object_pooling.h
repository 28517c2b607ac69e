#pragma once
// A pool of instances keyed by the name of their template's object. The pool
// is static: it works without any ObjectPooling component in the scene and
// outlives scene loads. An instance goes back to the pool simply by being
// deactivated by its owner; there is no release call. After a scene load the
// lists still hold the destroyed instances of the previous scene; they are
// dropped as the next scan meets them.
#include <map>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

class ObjectPooling : public Singleton<ObjectPooling> {
 public:
  inline static std::map<std::string, std::vector<engine::Ref<engine::Component>>> dic_PoolingObject;

  // An instance of `templateComponent`'s object: the first pooled one whose
  // object is switched off (switched back on and returned as it was left), or
  // else a new copy at the template's own position and rotation, no parent.
  // The caller positions and resets what it receives. Null only when the copy
  // lacks a T (the type is not registered for copying).
  template <class T>
  static T* CreatePooling(T* templateComponent) {
    const std::string key = templateComponent->object().name;
    auto found = dic_PoolingObject.find(key);
    if (found == dic_PoolingObject.end()) {
      std::vector<engine::Ref<engine::Component>> list;
      T* made = makeInstance(templateComponent);
      if (made) list.emplace_back(made);
      dic_PoolingObject.emplace(key, std::move(list));
      return made;
    }
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end();) {
      engine::Component* entry = it->get();
      if (!entry || entry->object().destroyPending()) {
        it = list.erase(it);
        continue;
      }
      // Templates of one name share a list; only an entry of the asked type serves.
      auto* typed = dynamic_cast<T*>(entry);
      if (typed && !entry->object().activeSelf()) {
        entry->object().setActive(true);
        return typed;
      }
      ++it;
    }
    T* made = makeInstance(templateComponent);
    if (made) list.emplace_back(made);
    return made;
  }

 private:
  template <class T>
  static T* makeInstance(T* templateComponent) {
    const engine::Object& source = templateComponent->object();
    engine::Object* copy = templateComponent->world().instantiate(
        source, source.transform.position(), source.transform.rotation());
    return copy->template getComponent<T>();
  }
};
