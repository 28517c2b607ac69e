#pragma once
// A pointer to something a scene object owns (a component, or a part of one)
// that reads as null once its owner is gone, as engine::Ref does for the
// owner itself. Lets a lower layer reach what a higher one registered.
#include <memory>

#include "engine/scene/ref.h"

namespace vexra::sdk {

template <class T>
class LivePointer {
 public:
  void set(const engine::Referable& owner, T& target) {
    life_ = owner.lifeToken();
    target_ = &target;
  }
  T* get() const { return life_.expired() ? nullptr : target_; }

 private:
  std::weak_ptr<char> life_;
  T* target_ = nullptr;
};

}  // namespace vexra::sdk
