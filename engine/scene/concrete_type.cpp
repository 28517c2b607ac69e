#include "engine/scene/concrete_type.h"

#include <mutex>
#include <unordered_map>

#include "engine/memory/scratch_heap.h"

namespace engine::detail {

int concreteTypeId(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<const std::type_info*, int> ids;
  std::lock_guard lock(mutex);
  ScratchHeap::Pause kept;  // one number per type for the process
  return ids.try_emplace(&type, static_cast<int>(ids.size())).first->second;
}

}  // namespace engine::detail
