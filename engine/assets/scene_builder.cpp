/*
 * Turns parsed JSON into live objects or templates, in an order the code relies on: layer
 * settings, then the object tree, then component fields, then waking. buildObject recurses through
 * the tree, makes or clones each object and queues component data in pending_, which build works
 * through once the whole tree exists. Both steps share roots_, which resolve searches for
 * references and discard uses for cleanup. Faults carry a slash-separated path to the bad value,
 * and build puts the file name in front. Use one builder per document, since roots_ and pending_
 * keep their contents after a success.
 */
#include "engine/assets/scene_builder.h"

#include "engine/assets/bounded_read.h"

#include <set>

#include "engine/assets/asset_db.h"
#include "engine/assets/clone.h"

namespace engine {

namespace {

const std::set<std::string> kObjectKeys = {"name",  "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "prefab",
                                           "override"};
// addComponents handles these keys itself, so they must not count as unknown when a component's
// own fields are checked.
const std::set<std::string> kComponentReserved = {"type", "enabled"};

// A missing key and an explicit null both come back as null, so callers need one is_null() test
// for either. The null is static so that the returned reference stays valid after the call.
const Json& member(const Json& j, const char* key) {
  static const Json kNull;
  auto it = j.find(key);
  return it == j.end() ? kNull : *it;
}

}  // namespace

// Nesting is judged on the raw text before the parser sees it. That fault has no byte offset, so
// it names only the file.
Json parseJsonText(const std::string& text, const std::string& file) {
  if (std::string deep = jsonNestingError(text); !deep.empty()) throw AssetError(file, "malformed JSON: " + deep);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    size_t line = 1, col = 1;
    // A newline starts the next line at column 1 and any other byte adds one column, so a
    // multi-byte UTF-8 character counts as several. The second bound matters when the input ends
    // early, because the reported byte can then lie past the text.
    for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    std::string what = e.what();
    if (auto pos = what.find("; "); pos != std::string::npos) what = what.substr(pos + 2);
    throw AssetError(file + ": line " + std::to_string(line) + ", column " + std::to_string(col),
                     "malformed JSON: " + what);
  } catch (const Json::exception& e) {
    // Syntax that reads but cannot be held, such as a number past the range
    // of a double; the message quotes the offending text.
    std::string what = e.what();
    // Drops the library's bracketed tag, so "[json.exception.out_of_range.406] number overflow"
    // becomes "number overflow".
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    throw AssetError(file, "malformed JSON: " + what);
  }
}

std::vector<Object*> SceneBuilder::build(const Json& doc) {
  try {
    if (kind_ != Kind::Template) {
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        fieldError("", "a scene needs an \"objects\" list");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "layers" && it.key() != "ignoreCollisions")
          fieldError("/" + it.key(), "unknown scene setting");
      // Settings come before the objects because an object's "layer" may be a name defined here.
      applySceneSettings(doc);
      const Json& list = doc["objects"];
      for (size_t i = 0; i < list.size(); ++i) roots_.push_back(buildObject(list[i], nullptr, "/objects/" + std::to_string(i)));
    } else {
      roots_.push_back(buildObject(doc, nullptr, ""));
    }
    // The queue holds an object's listed components, then its overrides, then its children's
    // entries, so an override is read after the component data it changes.
    for (auto& p : pending_) {
      Fields reader(Fields::Mode::Read, const_cast<Json&>(*p.data), *this, p.pointer);  // reading leaves it be
      p.component->fields(reader);
      // Asked after fields() has run, since that call is what shows the reader which keys the
      // component knows.
      auto unknown = reader.unknownKeys(kComponentReserved);
      if (!unknown.empty()) fieldError(p.pointer + "/" + unknown.front(), "unknown field");
    }
  } catch (const AssetError& e) {
    discard();
    // what() begins with the location and ": ", which is cut here because the location moves
    // behind the file name. For "/objects/0/tag" that skips 14 + 2 characters.
    throw AssetError(file_ + (e.where().empty() ? "" : ": " + e.where()),
                     std::string(e.what()).substr(e.where().empty() ? 0 : e.where().size() + 2));
  } catch (const Json::exception& e) {
    discard();
    throw AssetError(file_, e.what());
  }
  // Waking waits until fields and references are filled in. Both template kinds are returned
  // without being woken.
  if (kind_ == Kind::Scene)
    for (Object* r : roots_) world_.wake(r);
  return roots_;
}

// Only roots are listed, so children have to go with them. pending_ must be emptied too, because
// it points at components of the destroyed objects.
void SceneBuilder::discard() {
  for (Object* r : roots_) world_.destroyImmediate(r);
  roots_.clear();
  pending_.clear();
}

void SceneBuilder::applySceneSettings(const Json& doc) {
  Layers& layers = world_.layers();
  if (const Json& l = member(doc, "layers"); !l.is_null()) {
    if (!l.is_object()) fieldError("/layers", "expected an object of index: name");
    for (auto it = l.begin(); it != l.end(); ++it) {
      int index = -1;
      // A key that is not a number makes stoi throw and leaves -1, which the range check below
      // rejects.
      try { index = std::stoi(it.key()); } catch (...) {}
      if (index < 0 || index >= Layers::kCount || !it->is_string())
        fieldError("/layers/" + it.key(), "expected a layer index 0..31 with a name");
      layers.define(index, it->get<std::string>());
    }
  }
  if (const Json& ic = member(doc, "ignoreCollisions"); !ic.is_null()) {
    if (!ic.is_array()) fieldError("/ignoreCollisions", "expected a list of layer pairs");
    for (size_t i = 0; i < ic.size(); ++i) {
      const Json& pair = ic[i];
      std::string p = "/ignoreCollisions/" + std::to_string(i);
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        fieldError(p, "expected [\"LayerA\", \"LayerB\"]");
      // Looked up after "layers" has been applied, so a pair may use names that the same file
      // defines.
      int a = layers.index(pair[0].get<std::string>()), b = layers.index(pair[1].get<std::string>());
      if (a < 0 || b < 0) fieldError(p, "unknown layer");
      layers.setCollides(a, b, false);
    }
  }
}

Object* SceneBuilder::buildObject(const Json& j, Object* parent, const std::string& pointer) {
  if (!j.is_object()) fieldError(pointer, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key())) fieldError(pointer + "/" + it.key(), "unknown object key");

  Object* o = nullptr;
  const CloneInto into = kind_ == Kind::Scene ? CloneInto::Dormant : CloneInto::Template;
  // A prefab is cloned first and the object's own keys are applied on top, so position, tag and
  // the like in this file win over the prefab's values.
  if (const Json& prefab = member(j, "prefab"); !prefab.is_null()) {
    if (!prefab.is_string()) fieldError(pointer + "/prefab", "expected an asset path");
    Object* templ = world_.service<AssetDb>().loadTemplate(prefab.get<std::string>());
    if (!templ) fieldError(pointer + "/prefab", "cannot load \"" + prefab.get<std::string>() + "\"");
    o = cloneTree(world_, *templ, parent, into);
  } else {
    std::string name = "Object";
    if (const Json& n = member(j, "name"); !n.is_null()) {
      if (!n.is_string()) fieldError(pointer + "/name", "expected a text");
      name = n.get<std::string>();
    }
    o = into == CloneInto::Template ? world_.createTemplate(name, parent) : world_.createDormant(name, parent);
  }
  if (!parent) roots_.push_back(o);  // so that a fault below still removes it
  applyObjectFields(o, j, pointer);
  if (const Json& comps = member(j, "components"); !comps.is_null()) addComponents(o, comps, pointer + "/components");
  if (const Json& ov = member(j, "override"); !ov.is_null()) {
    if (!ov.is_object()) fieldError(pointer + "/override", "expected an object of component type: fields");
    auto& registry = ComponentRegistry::instance();
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      Component* target = nullptr;
      // The first component of the named type is taken, so with two of one type the second cannot
      // be overridden. Components listed on this object are already attached and can be matched as
      // well.
      for (auto& c : o->components())
        if (registry.nameOf(*c) == it.key()) { target = c.get(); break; }
      if (!target) fieldError(pointer + "/override/" + it.key(), "the prefab has no such component");
      // The entry keeps a pointer into the document, not a copy, so the JSON must stay unchanged
      // until build has read it.
      pending_.push_back({target, &*it, pointer + "/override/" + it.key()});
    }
  }
  if (const Json& kids = member(j, "children"); !kids.is_null()) {
    if (!kids.is_array()) fieldError(pointer + "/children", "expected a list");
    // Children from the file are added under the object beside any that came with the prefab.
    for (size_t i = 0; i < kids.size(); ++i) buildObject(kids[i], o, pointer + "/children/" + std::to_string(i));
  }
  // build adds the returned root itself, so the temporary entry is dropped to avoid listing it
  // twice. Children are never pushed, which leaves this root as the last entry.
  if (!parent) roots_.pop_back();
  return o;
}

void SceneBuilder::applyObjectFields(Object* o, const Json& j, const std::string& pointer) {
  if (const Json& n = member(j, "name"); n.is_string()) o->name = n.get<std::string>();
  if (const Json& t = member(j, "tag"); !t.is_null()) {
    if (!t.is_string()) fieldError(pointer + "/tag", "expected a text");
    o->tag = t.get<std::string>();
  }
  if (const Json& l = member(j, "layer"); !l.is_null()) {
    // -1 stands for unresolved: an unknown name, a fraction such as 2.5 or a value of another type
    // ends in the same error below.
    int index = -1;
    if (l.is_string()) index = world_.layers().index(l.get<std::string>());
    else if (l.is_number_integer()) index = l.get<int>();
    if (index < 0 || index >= Layers::kCount) fieldError(pointer + "/layer", "unknown layer " + l.dump());
    o->setLayer(index);
  }
  if (const Json& a = member(j, "active"); !a.is_null()) {
    if (!a.is_boolean()) fieldError(pointer + "/active", "expected true or false");
    o->setActive(a.get<bool>());
  }
  // The codecs require a Fields argument. Transform values hold no references to other objects, so
  // they can be read at once instead of being queued.
  Fields dummy(Fields::Mode::Read, const_cast<Json&>(j), *this, pointer);
  if (const Json& p = member(j, "position"); !p.is_null())
    FieldCodec<Vec3>::read(p, o->transform.localPosition, dummy, pointer + "/position");
  if (const Json& r = member(j, "rotation"); !r.is_null())
    FieldCodec<Quat>::read(r, o->transform.localRotation, dummy, pointer + "/rotation");
  if (const Json& s = member(j, "scale"); !s.is_null())
    FieldCodec<Vec3>::read(s, o->transform.localScale, dummy, pointer + "/scale");
}

void SceneBuilder::addComponents(Object* o, const Json& list, const std::string& pointer) {
  if (!list.is_array()) fieldError(pointer, "expected a list");
  auto& registry = ComponentRegistry::instance();
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    std::string p = pointer + "/" + std::to_string(i);
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      fieldError(p, "a component needs a \"type\"");
    auto c = registry.make(cj["type"].get<std::string>());
    if (!c) fieldError(p + "/type", "unknown component type \"" + cj["type"].get<std::string>() + "\"");
    if (auto e = cj.find("enabled"); e != cj.end()) {
      if (!e->is_boolean()) fieldError(p + "/enabled", "expected true or false");
      c->setEnabled(e->get<bool>());
    }
    // The object takes ownership here. The raw pointer is kept because the fields are read only
    // after the whole tree exists.
    Component* raw = o->attach(std::move(c));
    pending_.push_back({raw, &cj, p});
  }
}

// Called while component fields are read, when roots_ is complete. If both keys are present,
// "asset" wins and "ref" is not looked at.
Object* SceneBuilder::resolve(const Json& value, const std::string& pointer) {
  if (!value.is_object()) fieldError(pointer, "expected {\"ref\": path} or {\"asset\": path}");
  if (auto a = value.find("asset"); a != value.end()) {
    if (!a->is_string()) fieldError(pointer + "/asset", "expected an asset path");
    Object* t = world_.service<AssetDb>().loadTemplate(a->get<std::string>());
    if (!t) fieldError(pointer + "/asset", "cannot load \"" + a->get<std::string>() + "\"");
    return t;
  }
  auto r = value.find("ref");
  if (r == value.end() || !r->is_string()) fieldError(pointer, "expected {\"ref\": path} or {\"asset\": path}");
  std::string path = r->get<std::string>();
  // "Level/Door/Lock" splits into the root name "Level" and the path "Door/Lock" searched below
  // it. Without a slash the whole text is the root's name.
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  // Roots may share a name, so a failed search below one moves on to the next, and the first that
  // holds the path is used.
  for (Object* root : roots_) {
    if (root->name != head) continue;
    Object* found = slash == std::string::npos ? root : root->find(path.substr(slash + 1));
    if (found) return found;
  }
  fieldError(pointer, "no object at \"" + path + "\" in this file");
}

// Building only reads, so there is no reference to write and null is returned for any object.
Json SceneBuilder::encode(const Object*) { return nullptr; }

}  // namespace engine
