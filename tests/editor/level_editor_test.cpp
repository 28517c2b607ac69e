// The editor's model, driven headless through the calls the window makes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "editor/level_editor.h"
#include "editor/themes.h"
#include "engine/assets/fields.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using editor::LevelDocument;
using editor::LevelEditor;
using editor::Palette;
using editor::PieceId;

// Checks the model behind the level editor against the shipped levels. A LevelDocument holds a
// level as JSON and loads, saves and compares it; a Palette holds the pieces that can be placed; a
// LevelEditor works on a document with a palette and adds selection, dragging, themes and undo.
// Operations such as rotate, setField and remove act on the selected piece, so the order of select
// calls matters. Results are read back from the document by piece id.
const fs::path kAssets = DRAWGUARD_ASSET_DIR;

// Binary mode keeps every byte, line ends included. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

LevelEditor editorFor(int level) {
  return LevelEditor(LevelDocument::load(kAssets / "Level" / ("Level " + std::to_string(level) + ".json")),
                     Palette::fromAssets(kAssets));
}

TEST(LevelDocumentTest, EveryShippedLevelLoadsAndSavesUnchanged) {
  testing_support::TempDir dir;
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "Level")) {
    if (entry.path().extension() != ".json") continue;
    ++levels;
    const LevelDocument doc = LevelDocument::load(entry.path());
    std::string error;
    const fs::path out = dir.path() / entry.path().filename();
    ASSERT_TRUE(doc.save(out, error)) << error;
    // Bytes are compared, not parsed values, so key order, number format and spacing must survive
    // a load and save too.
    EXPECT_EQ(readAll(out), readAll(entry.path())) << entry.path();
  }
  // Without a lower bound, an empty or misplaced folder would pass with nothing compared.
  EXPECT_GE(levels, 30);
}

TEST(LevelDocumentTest, BadFilesAreRefusedWithTheirFault) {
  struct Case {
    std::string text, fault;
  };
  // The last two texts have a Level component, so they get past that check and fail on the wrong
  // type of one member, named by its path in the JSON.
  const Case cases[] = {
      {"{\"name\": \"x\"", "malformed JSON"},
      {"[1, 2]", "a level file is a JSON object"},
      {R"({"name": "x", "children": []})", "no Level component"},
      {R"({"name": 3, "components": [{"type": "Level"}]})", "/name"},
      {R"({"name": "x", "components": [{"type": "Level"}], "children": {}})", "/children"},
  };
  for (const auto& c : cases) {
    try {
      LevelDocument::parse(c.text, "bad.json");
      // Reached only when the text was accepted; without it, a parser that refuses nothing would
      // pass.
      ADD_FAILURE() << c.text;
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(PaletteTest, HoldsEveryPrefabAndSceneryKindOfTheShippedLevels) {
  const Palette palette = Palette::fromAssets(kAssets);
  for (const char* label : {"Rock", "Bee", "KnifeMan", "Lion", "Shooter", "Bomb", "Canon", "Cloud", "Pond",
                            "VanishingSupport", "Wind", "Helix", "HingedBar", "Spinner", "Block", "Themed block",
                            "Backdrop sphere", "Backdrop cube"})
    EXPECT_NE(palette.find(label), nullptr) << label;
  // The bee's speed is a designer field, with the prefab's value.
  const auto fields = palette.fieldsOf(palette.find("Bee")->piece);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].field, "speed");
}

TEST(LevelEditorTest, OperationsUndoRedoAndSaveRoundTrip) {
  LevelEditor ed = editorFor(1);
  const auto original = ed.document().json();
  const size_t pieces = ed.document().pieces().size();

  const PieceId bee = ed.place(*ed.palette().find("Bee"), {1.23f, 2.04f});
  EXPECT_TRUE(bee.hazard);
  EXPECT_EQ(ed.document().position(bee), engine::Vec3(1.2f, 2.0f, 0));  // snapped to the 0.1 grid
  const PieceId block = ed.place(*ed.palette().find("Block"), {-1, 0});
  EXPECT_EQ(ed.document().label(block), "Block");
  ed.beginDrag({-1, 0});
  ed.dragTo({-0.5f, 0.2f});
  // The block was grabbed at its centre, so the end point puts it at (0.52, 0.5), which snaps to
  // (0.5, 0.5). The stop on the way leaves no trace in the result.
  ed.dragTo({0.52f, 0.5f});
  ed.endDrag();  // one undo step for the whole drag
  EXPECT_EQ(ed.document().position(block), engine::Vec3(0.5f, 0.5f, 0));
  ed.rotate(15);
  ed.scaleBy(2);
  EXPECT_FLOAT_EQ(ed.document().angle(block), 15);
  // Fields are set on the selected piece, so the selection has to move from the block to the bee
  // first.
  ed.select(bee);
  EXPECT_TRUE(ed.setField("EnemyBee", "speed", 3.5));
  // A refused field must leave no undo step either, or the count of 8 below would be off.
  EXPECT_FALSE(ed.setField("EnemyBee", "nonsense", 1));
  // Given a piece of the document, fieldsOf reports that piece's own value and not the prefab's.
  EXPECT_EQ(ed.palette().fieldsOf(ed.document().piece(bee))[0].value, 3.5);
  ed.setSurviveSeconds(7);
  // The block is picked where the drag left it; the id check below shows that its id outlived the
  // edits made since.
  ed.select(ed.pick({0.5f, 0.5f}));
  ASSERT_TRUE(ed.selected());
  EXPECT_EQ(*ed.selected(), block);
  ed.remove();
  // Two pieces placed and one removed leave one more than at the start.
  EXPECT_EQ(ed.document().pieces().size(), pieces + 1);

  // Save, reload: the same level.
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(ed.document().save(dir.path() / "mine.json", error)) << error;
  EXPECT_EQ(LevelDocument::load(dir.path() / "mine.json"), ed.document());
  EXPECT_EQ(LevelDocument::load(dir.path() / "mine.json").surviveSeconds(), 7);

  // Undo every step back to the shipped level, and redo them all.
  const auto edited = ed.document().json();
  int steps = 0;
  while (ed.undo()) ++steps;
  EXPECT_EQ(steps, 8);  // place, place, drag, rotate, scale, field, seconds, delete
  EXPECT_EQ(ed.document().json(), original);
  // The save above went through the document and not the editor, so the state that counts as clean
  // is still the loaded one.
  EXPECT_FALSE(ed.dirty());
  while (ed.redo()) --steps;
  // The count comes back to zero only if there are as many redo steps as there were undo steps.
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(ed.document().json(), edited);
  // A new change drops what could be redone.
  ed.undo();
  ed.place(*ed.palette().find("Rock"), {0, 0});
  EXPECT_FALSE(ed.canRedo());
}

TEST(LevelEditorTest, ThemedSceneryKeepsItsReferenceAndThemesRepaint) {
  LevelEditor ed = editorFor(1);
  ASSERT_EQ(editor::themeOf(ed.document()), "meadow");
  const PieceId a = ed.place(*ed.palette().find("Themed block"), {0, 0});
  const PieceId b = ed.place(*ed.palette().find("Themed block"), {1, 0});
  const auto& pb = ed.document().piece(b);
  EXPECT_EQ(pb["name"], "Themed block 2");
  // The reference is the level's name, a slash and the piece's name, so a numbered name also keeps
  // the references of two blocks apart.
  EXPECT_EQ(pb["components"].back()["meshRenderer"]["ref"], "Level 1/Themed block 2");
  EXPECT_NE(ed.document().label(a), ed.document().label(b));

  ASSERT_TRUE(ed.setTheme("night"));
  EXPECT_EQ(editor::themeOf(ed.document()), "night");
  EXPECT_FALSE(ed.setTheme("no such theme"));
  // One undo takes back the whole repaint. The refused theme just before must not have added a
  // step, or this would not reach meadow.
  EXPECT_TRUE(ed.undo());
  EXPECT_EQ(editor::themeOf(ed.document()), "meadow");
}

TEST(LevelEditorTest, BackdropPiecesArePickedWhereTheCameraShowsThem) {
  LevelEditor ed(LevelDocument::empty("Far"), Palette::fromAssets(kAssets));
  // With the grid off, the piece goes exactly where asked, which the tight tolerance below depends
  // on.
  ed.snap = false;
  const PieceId hill = ed.place(*ed.palette().find("Backdrop sphere"), {2, -2});
  ASSERT_GT(ed.document().position(hill).z, 1);
  // It stands far behind the plane: its true place is further out than where it shows.
  EXPECT_GT(ed.document().position(hill).x, 2.5f);
  // The point given to place is where the piece shows on the drawing plane, so x is 2 here
  // although its true x is beyond 2.5.
  EXPECT_NEAR(ed.shownAt(hill).x, 2, 1e-4);
  ed.select(std::nullopt);
  EXPECT_EQ(ed.pick({2, -2}), std::optional<PieceId>(hill));
  EXPECT_EQ(ed.pick({-3.5f, 5}), std::nullopt);
}

}  // namespace
