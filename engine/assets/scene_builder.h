#pragma once
// Builds objects from the JSON of a scene or template file, in three passes:
// make every object and component, then read every component's fields (so
// that references may point forward), then wake the result. A fault anywhere
// removes everything built so far: nothing of a bad file is half-loaded.
#include <string>
#include <vector>

#include "engine/assets/fields.h"

namespace engine {

class SceneBuilder : public RefCodec {
 public:
  // A scene file built live, a template file, or a scene file built as
  // templates (to be copied into worlds later).
  enum class Kind { Scene, Template, SceneTemplate };
  SceneBuilder(World& world, Kind kind, std::string file) : world_(world), kind_(kind), file_(std::move(file)) {}

  // Throws AssetError (with the file name) and leaves nothing behind.
  std::vector<Object*> build(const Json& doc);

  Object* resolve(const Json& value, const std::string& pointer) override;
  Json encode(const Object* object) override;

  // A scene file's layer names and collision rules, into the world.
  void applySceneSettings(const Json& doc);

 private:
  struct Pending {
    Component* component;
    const Json* data;  // inside the parsed file, which outlives the build
    std::string pointer;
  };
  Object* buildObject(const Json& j, Object* parent, const std::string& pointer);
  void applyObjectFields(Object* o, const Json& j, const std::string& pointer);
  void addComponents(Object* o, const Json& list, const std::string& pointer);
  void discard();

  World& world_;
  Kind kind_;
  std::string file_;
  std::vector<Object*> roots_;
  std::vector<Pending> pending_;
};

// Parses a JSON text; a syntax fault names the line and column.
Json parseJsonText(const std::string& text, const std::string& file);

}  // namespace engine
