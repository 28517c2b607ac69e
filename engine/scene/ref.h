#pragma once
// Safe references to objects and components.
//
// Every Object and Component owns a life token. A Ref keeps a weak handle on
// that token next to the raw pointer; once the target has been destroyed
// (by a destroy call at the end of its frame, or by a scene load) the token
// is gone and the Ref reads as absent. This is the generation check that
// lets static fields (singleton caches, pools) hold references across loads.
#include <memory>

namespace engine {

class Referable {
 public:
  Referable() : life_(std::make_shared<char>(0)) {}
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;
  virtual ~Referable() = default;

  std::weak_ptr<char> lifeToken() const { return life_; }
  bool alive() const { return life_ != nullptr; }

 protected:
  // Called when the target is removed; every Ref to it reads absent from now on.
  void endLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {  // NOLINT: implicit by design, like a pointer
    if (target) life_ = static_cast<const Referable*>(target)->lifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Ref(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
