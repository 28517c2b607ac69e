/*
 * Holds a level as ordered JSON and edits it in place, so keys the editor knows nothing about
 * survive a load and save. Text enters through parse(), where checkShape() proves the few things
 * the other methods take for granted: a text name, a Level component and well-formed child lists.
 * Reads go through listOrNull() and leave the document alone, while edits go through list(), which
 * creates a list that is absent. A PieceId is just a place in one of the two lists, so it holds
 * only until an earlier piece of that list is removed.
 */
#include "editor/level_document.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/fields.h"
#include "engine/store/atomic_file.h"

namespace editor {

namespace {

// The largest size_t equals no real index, so pieces() can compare against it without first asking
// whether "Obstacles" exists.
constexpr size_t npos = static_cast<size_t>(-1);

// All or nothing: [1, 2] or [1, 2, "x"] gives the whole fallback, never a mix of read and default
// parts.
engine::Vec3 vec3(const DocJson& j, engine::Vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  for (const auto& v : j)
    if (!v.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A number as the file would say it: whole numbers stay whole (0, not 0.0),
// others keep six decimals at most, so repeated moves add no float noise.
DocJson number(float v) {
  // The float 0.1 widens to 0.10000000149 as a double; rounding at the sixth decimal turns it back
  // into 0.1 in the file.
  const double rounded = std::round(static_cast<double>(v) * 1e6) / 1e6;
  // The 1e9 limit keeps the cast within long long; larger or infinite values stay floating point.
  // A negative zero becomes a plain 0 here.
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) return static_cast<long long>(rounded);
  return rounded;
}

DocJson array3(engine::Vec3 v) { return DocJson::array({number(v.x), number(v.y), number(v.z)}); }

// Checks what the editor relies on; the game's own loader checks the rest
// when the level is played.
void checkShape(const DocJson& doc, const std::string& label) {
  if (!doc.is_object()) throw engine::AssetError(label, "a level file is a JSON object");
  // contains() has to come first, because [] on a const object requires the key to exist.
  if (!doc.contains("name") || !doc["name"].is_string()) throw engine::AssetError(label, "/name: expected a text");
  if (doc.contains("children") && !doc["children"].is_array())
    throw engine::AssetError(label, "/children: expected a list");
  bool hasLevel = false;
  if (doc.contains("components") && doc["components"].is_array())
    for (const auto& c : doc["components"])
      if (c.is_object() && c.value("type", "") == "Level") hasLevel = true;
  if (!hasLevel) throw engine::AssetError(label, "the root object has no Level component");
  if (doc.contains("children"))
    for (size_t i = 0; i < doc["children"].size(); ++i) {
      const auto& child = doc["children"][i];
      if (!child.is_object()) throw engine::AssetError(label, "/children/" + std::to_string(i) + ": expected an object");
      // Only "Obstacles" has its own children checked, because they are the only nested list the
      // editor reads as pieces.
      if (child.value("name", "") == "Obstacles" && child.contains("children") && !child["children"].is_array())
        throw engine::AssetError(label, "/children/" + std::to_string(i) + "/children: expected a list");
    }
}

// Returns a reference into the document for writing. It relies on a Level component being there,
// as checkShape() demands and empty() builds.
DocJson& levelComponent(DocJson& doc) {
  for (auto& c : doc["components"])
    if (c.value("type", "") == "Level") return c;
  throw std::logic_error("checked at load");
}

}  // namespace

// Skips checkShape() because the required shape is built right here. The Level component refers to
// its hazards by path, so a level named "Level 5" gets the reference "Level 5/Obstacles".
LevelDocument LevelDocument::empty(const std::string& name, float seconds) {
  DocJson doc = {{"name", name},
                 {"components", DocJson::array({{{"type", "Level"},
                                                 {"Obstacles", {{"ref", name + "/Obstacles"}}},
                                                 {"timeSurviveToWin", number(seconds)}}})},
                 {"children", DocJson::array({{{"name", "Obstacles"}, {"children", DocJson::array()}}})}};
  return LevelDocument(std::move(doc));
}

LevelDocument LevelDocument::parse(const std::string& text, const std::string& label) {
  DocJson doc;
  try {
    doc = DocJson::parse(text);
  } catch (const DocJson::parse_error& e) {
    throw engine::AssetError(label, std::string("malformed JSON: ") + e.what());
  }
  checkShape(doc, label);
  return LevelDocument(std::move(doc));
}

LevelDocument LevelDocument::load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file ends up here too: inserting a buffer that yields no characters sets the stream's
  // fail bit.
  if (!in || !(text << in.rdbuf())) throw engine::AssetError(path.string(), "cannot be read (missing?)");
  return parse(text.str(), path.string());
}

std::string LevelDocument::text() const { return doc_.dump(1) + "\n"; }

bool LevelDocument::save(const std::filesystem::path& path, std::string& error) const {
  std::error_code ec;
  // The error code is not looked at; a folder that could not be made is left for the write below
  // to report.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  engine::AtomicWriteOptions options;
  options.temporarySuffix = ".saving";
  const engine::AtomicWriteResult result = engine::writeFileAtomically(path, text(), options);
  // A failure in the Write step names the temporary file, the level's path plus ".saving"; a
  // failure in another step names the level file itself and adds the reason.
  if (result.failed == engine::AtomicWriteResult::Step::Write) {
    error = "cannot write " + path.string() + options.temporarySuffix;
    return false;
  }
  if (!result) {
    error = "cannot write " + path.string() + ": " + result.message();
    return false;
  }
  return true;
}

std::string LevelDocument::name() const { return doc_["name"].get<std::string>(); }

float LevelDocument::surviveSeconds() const {
  for (const auto& c : doc_["components"])
    if (c.value("type", "") == "Level") return c.value("timeSurviveToWin", 0.0f);
  return 0;
}

void LevelDocument::setSurviveSeconds(float seconds) { levelComponent(doc_)["timeSurviveToWin"] = number(seconds); }

// The first child with the name counts. A second "Obstacles" would be listed by pieces() as
// scenery.
size_t LevelDocument::obstaclesIndex() const {
  if (!doc_.contains("children")) return npos;
  const auto& kids = doc_["children"];
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i].value("name", "") == "Obstacles") return i;
  return npos;
}

// The reading twin of list(): it creates nothing, so looking at a level never changes it or makes
// it differ from its saved state. Null means the level has no such list.
const DocJson* LevelDocument::listOrNull(bool hazard) const {
  if (!hazard) return doc_.contains("children") ? &doc_["children"] : nullptr;
  const size_t o = obstaclesIndex();
  if (o == npos || !doc_["children"][o].contains("children")) return nullptr;
  return &doc_["children"][o]["children"];
}

// Creates whatever is absent on the way, so add() can put a hazard into a level without
// "Obstacles". The new object goes at the end, which leaves the indexes of existing scenery as
// they were.
DocJson& LevelDocument::list(bool hazard) {
  if (!doc_.contains("children")) doc_["children"] = DocJson::array();
  if (!hazard) return doc_["children"];
  size_t o = obstaclesIndex();
  if (o == npos) {
    doc_["children"].push_back({{"name", "Obstacles"}, {"children", DocJson::array()}});
    o = doc_["children"].size() - 1;
  }
  auto& obstacles = doc_["children"][o];
  if (!obstacles.contains("children")) obstacles["children"] = DocJson::array();
  return obstacles["children"];
}

// Scenery indexes count the "Obstacles" object although it is left out: with it second among three
// children, the scenery pieces are 0 and 2. Scenery comes first, then hazards, each in file order.
std::vector<PieceId> LevelDocument::pieces() const {
  std::vector<PieceId> out;
  const size_t o = obstaclesIndex();
  if (const DocJson* scenery = listOrNull(false))
    for (size_t i = 0; i < scenery->size(); ++i)
      if (i != o) out.push_back({false, i});
  if (const DocJson* hazards = listOrNull(true))
    for (size_t i = 0; i < hazards->size(); ++i) out.push_back({true, i});
  return out;
}

// at() throws for an index past the end, where [] would quietly fill the array with nulls up to
// it.
DocJson& LevelDocument::piece(PieceId id) { return list(id.hazard).at(id.index); }
const DocJson& LevelDocument::piece(PieceId id) const {
  const DocJson* l = listOrNull(id.hazard);
  if (!l) throw std::out_of_range("no such piece");
  return l->at(id.index);
}

std::string LevelDocument::label(PieceId id) const {
  const DocJson& p = piece(id);
  if (p.contains("name") && p["name"].is_string()) return p["name"].get<std::string>();
  if (p.contains("prefab") && p["prefab"].is_string())
    return std::filesystem::path(p["prefab"].get<std::string>()).filename().string();
  return "Object";
}

PieceId LevelDocument::add(DocJson p, bool hazard) {
  // A scenery piece is found by name (its own references say "Level/Name"),
  // so a taken name gets a number; the piece's references follow it.
  if (!hazard && p.contains("name")) {
    std::set<std::string> taken;
    for (PieceId id : pieces()) taken.insert(label(id));
    // pieces() leaves this object out, so its name is reserved by hand; a scenery piece with that
    // name could be mistaken for the hazard list by obstaclesIndex().
    taken.insert("Obstacles");
    const std::string base = p["name"].get<std::string>();
    std::string name = base;
    // Numbering starts at 2 and takes the first free name: with "Block" and "Block 2" present, the
    // next one is "Block 3".
    for (int n = 2; taken.count(name); ++n) name = base + " " + std::to_string(n);
    p["name"] = name;
    // The copied piece still refers to the level and name it came from. Placed in "Level 5" as
    // "Block 2", each text "ref" directly inside a component field becomes "Level 5/Block 2".
    if (p.contains("components"))
      for (auto& c : p["components"])
        for (auto& [key, value] : c.items())
          if (value.is_object() && value.contains("ref") && value["ref"].is_string())
            value["ref"] = this->name() + "/" + name;
  }
  DocJson& l = list(hazard);
  l.push_back(std::move(p));
  return {hazard, l.size() - 1};
}

// Later pieces of the same list move down by one, so a PieceId kept across this call may name a
// different piece. The id must name an existing piece.
void LevelDocument::remove(PieceId id) {
  DocJson& l = list(id.hazard);
  l.erase(l.begin() + static_cast<long>(id.index));
}

engine::Vec3 LevelDocument::position(PieceId id) const {
  const DocJson& p = piece(id);
  return p.contains("position") ? vec3(p["position"], {0, 0, 0}) : engine::Vec3{0, 0, 0};
}

void LevelDocument::setPosition(PieceId id, engine::Vec3 v) { piece(id)["position"] = array3(v); }

float LevelDocument::angle(PieceId id) const {
  const DocJson& p = piece(id);
  return p.contains("rotation") ? vec3(p["rotation"], {0, 0, 0}).z : 0.0f;
}

// Stores the turn within (-180, 180]: 270 becomes -90, -190 becomes 170 and -180 becomes 180.
// Turns about x and y are read first and written back unchanged.
void LevelDocument::setAngle(PieceId id, float degrees) {
  DocJson& p = piece(id);
  engine::Vec3 r = p.contains("rotation") ? vec3(p["rotation"], {0, 0, 0}) : engine::Vec3{0, 0, 0};
  float a = std::fmod(degrees, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  r.z = a;
  // Turning a piece back to zero on all axes erases its existing key instead of leaving a row of
  // zeros in the file.
  if (r.x == 0 && r.y == 0 && r.z == 0 && p.contains("rotation")) {
    p.erase("rotation");
    return;
  }
  p["rotation"] = array3(r);
}

engine::Vec3 LevelDocument::scale(PieceId id) const {
  const DocJson& p = piece(id);
  return p.contains("scale") ? vec3(p["scale"], {1, 1, 1}) : engine::Vec3{1, 1, 1};
}

void LevelDocument::setScale(PieceId id, engine::Vec3 s) { piece(id)["scale"] = array3(s); }

}  // namespace editor
