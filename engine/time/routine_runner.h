#pragma once
// Keeps the running routines and resumes each when its wait is over.
// A routine with an owner stops when the owner is destroyed or its object is
// no longer active in the hierarchy; one without an owner (started from the
// dispatcher, say) runs until it ends, across scene loads.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace engine {

class RoutineRunner {
 public:
  explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineId start(Routine routine, Component* owner);
  void stop(RoutineId id);
  void stopOwnedBy(const Component* owner);
  // Stops every owned routine whose owner is gone or inactive.
  void stopWhereOwnerInactive();

  void update();      // the routine phase of a frame
  void endOfFrame();  // resumes routines waiting for the end of the frame
  void clear();

  size_t running() const;

 private:
  struct Entry {
    RoutineId id;
    Routine::Handle handle;
    Ref<Component> owner;
    bool owned;
    bool dead = false;
    bool running = false;
  };
  RoutineId add(Routine::Handle h, Component* owner, bool owned);
  void resume(Entry& e);
  bool ownerLost(const Entry& e) const;
  bool ready(const Entry& e) const;
  void kill(Entry& e);
  // Resumes every live entry that `due` accepts; drops those whose owner is gone.
  void sweep(const std::function<bool(const Entry&)>& due);
  void compact();

  const Clock& clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;  // > 0 while iterating: removal waits for compact()
};

}  // namespace engine
