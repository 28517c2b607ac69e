/*
 * Runs the level editor's window: each pass turns mouse and key input into calls on the
 * LevelEditor, then brings a view world in step with the document. The view shows still copies of
 * the level's meshes, so edits go to the document and the picture is rebuilt whenever its text
 * changes. Mouse state comes from the view world's input service, the editing keys from an SDL
 * event watch. Test play runs the game scene in another world on the same window, so the view is
 * dropped before it and built anew after.
 */
#include "editor/editor_view.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "core/stage_controller.h"
#include "editor/themes.h"
#include "engine/assets/scene_builder.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/window/sdl_window.h"
#include "engine/platform/window/stroke_recorder.h"
#include "engine/platform/window/window.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace editor {

namespace fs = std::filesystem;

const char* const kEditorHelp =
    "click: palette places, piece selects, drag moves | Q/E or wheel turn | W/S or Ctrl+wheel scale | arrows nudge | Del delete | "
    "Ctrl+Z/Y undo/redo | G grid | [ ] seconds | T theme | Tab field, +/- change | P test-play | Ctrl+S save | Esc quit";

namespace {

// viewScene lays the rows out with these numbers and paletteRow turns clicks back into rows with
// them, so labels and clicks match only while both use the same ones.
constexpr float kRowHeight = 30;  // palette rows, reference pixels
constexpr float kPaletteTop = 190;
constexpr float kPaletteWidth = 210;

// The fixed part of the view: the game's camera and the interface texts.
engine::Json viewScene(size_t paletteRows) {
  // Texts start empty and are filled later through ViewWorld::text, which finds them by path, so
  // the names given here must agree with the paths used there.
  auto text = [](const std::string& name, engine::Json rect, int size, int alignment, const std::string& color,
                 bool wrap = true) {
    return engine::Json{{"name", name},
                        {"components",
                         {rect, {{"type", "Text"}, {"text", ""}, {"fontSize", size}, {"alignment", alignment},
                                 {"color", color}, {"bold", true}, {"wrap", wrap}}}}};
  };
  auto rect = [](engine::Json anchorMin, engine::Json anchorMax, engine::Json size, engine::Json at, engine::Json pivot) {
    return engine::Json{{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax},
                        {"sizeDelta", size}, {"anchoredPosition", at}, {"pivot", pivot}};
  };
  engine::Json canvasKids = engine::Json::array();
  canvasKids.push_back(text("Help", rect({0, 0}, {1, 0}, {-20, 80}, {0, 8}, {0.5, 0}), 17, 7, "#0d1b3e"));
  canvasKids.push_back(text("Status", rect({0, 1}, {1, 1}, {-20, 170}, {0, -10}, {0.5, 1}), 21, 0, "#0d1b3e"));
  // A pale panel under the palette keeps it readable over the level.
  canvasKids.push_back({{"name", "Palette panel"},
                        {"components",
                         {rect({0, 1}, {0, 1}, {kPaletteWidth + 10, kRowHeight * static_cast<float>(paletteRows) + 10},
                               {5, -(kPaletteTop - 5)}, {0, 1}),
                          {{"type", "Image"}, {"color", "#ffffffa0"}, {"raycastTarget", false}}}}});
  // Row i begins 190 + 30 * i below the top, row 2 at 250 for example. Each is 28 high, which
  // leaves a gap of 2.
  for (size_t i = 0; i < paletteRows; ++i)
    canvasKids.push_back(text("Palette " + std::to_string(i),
                              rect({0, 1}, {0, 1}, {kPaletteWidth, kRowHeight - 2},
                                   {10, -(kPaletteTop + kRowHeight * static_cast<float>(i))}, {0, 1}),
                              19, 3, "#0d1b3e", false));
  // The texts are children of "Canvas", hence paths such as "Canvas/Help".
  return {{"objects",
           {{{"name", "Main Camera"},
             {"tag", "MainCamera"},
             {"position", {0, LevelEditor::kCameraHeight, -LevelEditor::kCameraDistance}},
             {"components",
              {{{"type", "Camera"}, {"fieldOfView", 70}, {"nearClip", 0.3}, {"farClip", 100},
                {"backgroundColor", "#8fd3f4"}}}}},
            {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", canvasKids}}}}};
}

// A live copy of what a template shows: its meshes and their materials,
// nothing that moves or thinks, so the level stands still while edited.
void copyVisual(engine::World& world, const engine::Object& from, engine::Object* parent) {
  // An inactive object is left out with everything below it, as none of that would show.
  if (!from.activeSelf()) return;
  engine::Object* o = world.createObject(from.name, parent);
  o->transform.localPosition = from.transform.localPosition;
  o->transform.localRotation = from.transform.localRotation;
  o->transform.localScale = from.transform.localScale;
  auto* filter = from.getComponent<engine::MeshFilter>();
  auto* renderer = from.getComponent<engine::MeshRenderer>();
  // Drawing takes both parts. An object lacking either is still created, because its transform
  // places its children.
  if (filter && renderer) {
    o->addComponent<engine::MeshFilter>()->mesh = filter->mesh;
    o->addComponent<engine::MeshRenderer>()->setSharedMaterials(renderer->sharedMaterials());
  }
  for (const engine::Object* child : from.children()) copyVisual(world, *child, o);
}

// Key presses and wheel turns since the last frame. SDL tells every event to
// a watcher as the window takes it, so a press and release within one frame
// still counts.
class KeyPresses {
 public:
  // SDL keeps the pointer to this object, so it must not be copied or moved, and the destructor
  // has to name the same function and pointer to end the watch.
  KeyPresses() { SDL_AddEventWatch(&KeyPresses::watch, this); }
  ~KeyPresses() { SDL_DelEventWatch(&KeyPresses::watch, this); }
  KeyPresses(const KeyPresses&) = delete;
  KeyPresses& operator=(const KeyPresses&) = delete;

  // Forgets what the last frame handled.
  void clear() {
    // The modifiers can stay: withCtrl and withShift look at them only for a key that is pressed,
    // and each press writes them afresh.
    for (bool& p : pressed_) p = false;
    wheel_ = 0;
  }
  bool pressed(SDL_Scancode key) const { return key < kKeys && pressed_[key]; }
  // With the modifier held at the moment of the press.
  bool withCtrl(SDL_Scancode key) const { return pressed(key) && (mods_[key] & KMOD_CTRL); }
  bool withShift(SDL_Scancode key) const { return pressed(key) && (mods_[key] & KMOD_SHIFT); }
  int wheel() const { return wheel_; }
  // Asks for the state right now, unlike withCtrl, because wheel turns are stored without their
  // modifiers.
  bool ctrlHeld() const { return (SDL_GetModState() & KMOD_CTRL) != 0; }

 private:
  static int watch(void* self, SDL_Event* event) {
    auto* keys = static_cast<KeyPresses*>(self);
    // Repeats sent for a held key are key-down events too and are not filtered out, so holding an
    // arrow keeps nudging. Scancodes beyond the arrays are dropped.
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode < kKeys) {
      keys->pressed_[event->key.keysym.scancode] = true;
      keys->mods_[event->key.keysym.scancode] = event->key.keysym.mod;
    }
    // Turns within one frame add up, and opposite ones cancel out.
    if (event->type == SDL_MOUSEWHEEL) keys->wheel_ += event->wheel.y;
    // SDL ignores the result of an event watch.
    return 0;
  }
  static constexpr int kKeys = 512;
  bool pressed_[kKeys] = {};
  Uint16 mods_[kKeys] = {};
  int wheel_ = 0;
};

// The world seen while editing. show and outline carry the document into it and text fills the
// interface laid out by viewScene; planePoint and paletteRow go the other way, from a screen pixel
// to something that can be edited.
class ViewWorld {
 public:
  ViewWorld(engine::SdlWindow& window, const EditorSession& session, const fs::path& dataDir) {
    engine::WorldConfig config;
    config.dataDir = dataDir;
    world_ = std::make_unique<engine::World>(config);
    window.attach(*world_);
    engine::SceneBuilder builder(*world_, engine::SceneBuilder::Kind::Scene, "editor view");
    builder.build(viewScene(session.editor.palette().items().size()));
    // The character hangs under its own holder, apart from level_, so show can replace the level
    // without touching it. When the asset does not load, the view goes without.
    if (engine::Object* character = world_->loadAsset("prefabs/Character")) {
      engine::Object* holder = world_->createObject("Character view");
      holder->transform.localPosition = {0, -3, 0};
      copyVisual(*world_, *character, holder);
    }
    const auto& items = session.editor.palette().items();
    // Rows follow the order of the palette's items, because runEditorWindow uses the clicked row
    // as an index into them. Hazards are marked with "+", other pieces with "#".
    for (size_t i = 0; i < items.size(); ++i)
      text("Canvas/Palette " + std::to_string(i), (items[i].hazard ? "+ " : "# ") + items[i].label);
    text("Canvas/Help", kEditorHelp);
    selection_ = world_->createObject("Selection")->addComponent<engine::LineRenderer>();
    // box gives each corner once, so the line has to close itself.
    selection_->loop = true;
    selection_->startWidth = selection_->endWidth = 0.06f;
    selection_->color = {1.0f, 0.45f, 0.0f, 1};
  }

  engine::World& world() { return *world_; }

  // A path that finds no object, or an object without a Text, is passed over silently.
  void text(const std::string& path, const std::string& value) {
    if (engine::Object* o = world_->find(path))
      if (auto* t = o->getComponent<engine::Text>()) t->text = value;
  }

  // Rebuilds the level's picture when the document changed; a fault is kept for the status line.
  void show(const LevelEditor& editor) {
    const std::string text = editor.document().text();
    if (text == shownText_) return;
    // Remembered before the build, so that a text that fails is not parsed again every frame; its
    // fault stays until the text changes.
    shownText_ = text;
    fault_.clear();
    engine::Object* built = nullptr;
    try {
      engine::SceneBuilder builder(*world_, engine::SceneBuilder::Kind::Template, "the level");
      built = builder.build(engine::parseJsonText(text, "the level")).at(0);
    } catch (const engine::AssetError& e) {
      // level_ is still untouched here, so the last picture that could be built stays on screen.
      fault_ = e.what();
      return;
    }
    if (level_) world_->destroyImmediate(level_.get());
    level_ = world_->createObject("Level view");
    // The built template serves only as a source for the copy and is destroyed right after it.
    copyVisual(*world_, *built, level_.get());
    world_->destroyImmediate(built);
  }

  void outline(const LevelEditor& editor) {
    // The corners of a piece's rectangle in world coordinates, grown by pad before turning so that
    // the margin is even at any angle. For size 2 by 1, pad 0.08 and a turn of 90 degrees, the
    // corner (1, 1) starts as (1.08, 0.58) and lands at the centre plus (-0.58, 1.08).
    auto box = [&](PieceId id, float pad, float z) {
      const engine::Vec2 c = editor.shownAt(id), s = editor.shownSize(id);
      const float a = editor.document().angle(id) * 3.14159265f / 180.0f;
      std::vector<engine::Vec3> pts;
      // The corners go round the rectangle; in another order the closed line would cross itself.
      for (auto [u, v] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
        const float x = u * (s.x / 2 + pad), y = v * (s.y / 2 + pad);
        pts.push_back({c.x + x * std::cos(a) - y * std::sin(a), c.y + x * std::sin(a) + y * std::cos(a), z});
      }
      return pts;
    };
    size_t used = 0;
    for (PieceId id : editor.document().pieces()) {
      if (!id.hazard) continue;
      // Markers are reused from call to call, and a new one is made only when there are more
      // hazards than markers.
      if (used == markers_.size()) {
        auto* mark = world_->createObject("Hazard mark")->addComponent<engine::LineRenderer>();
        mark->loop = true;
        mark->startWidth = mark->endWidth = 0.025f;
        mark->color = {0.9f, 0.1f, 0.1f, 1};
        markers_.push_back(mark);
      }
      markers_[used++]->setPositions(box(id, 0.02f, -0.6f));
    }
    // Markers left over after hazards were deleted are emptied, not destroyed, and wait for the
    // next hazard.
    for (; used < markers_.size(); ++used) markers_[used]->setPositions({});
    // The selection has a wider margin than a hazard mark (0.08 against 0.02) and its own depth,
    // so a selected hazard shows both outlines.
    if (auto id = editor.selected())
      selection_->setPositions(box(*id, 0.08f, -0.7f));
    else
      selection_->setPositions({});
  }

  const std::string& fault() const { return fault_; }

  // The play-plane point under a screen pixel.
  engine::Vec2 planePoint(engine::Vec2 pixel) {
    engine::Camera* camera = engine::Camera::main(*world_);
    const engine::Ray ray = camera->screenPointToRay(pixel);
    // For a ray along the plane, t = 0 gives the ray's origin instead of a division by almost
    // zero, so the caller gets a point in any case.
    const float t = std::fabs(ray.direction.z) > 1e-6f ? -ray.origin.z / ray.direction.z : 0;
    const engine::Vec3 p = ray.point(t);
    return {p.x, p.y};
  }

  // The palette row under a screen pixel, or -1.
  int paletteRow(engine::Vec2 pixel, size_t rows) {
    auto& screen = world_->service<engine::Screen>();
    const engine::Vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    // The layout is in reference pixels, so the pointer is scaled to them first, and its y,
    // counted from the bottom, is turned into a distance from the top. At scale 1.5, a pointer 330
    // pixels below the top gives fromTop 220 and row (220 - 190) / 30 = 1.
    const float scale = engine::Canvas::scaleFor(size, {720, 1280}, 0.5f);
    const float x = pixel.x / scale, fromTop = (size.y - pixel.y) / scale;
    // The upper bound has to be tested before the cast, which rounds towards zero: a pointer just
    // above the palette would otherwise count as row 0.
    if (x < 10 || x > 10 + kPaletteWidth || fromTop < kPaletteTop) return -1;
    const int row = static_cast<int>((fromTop - kPaletteTop) / kRowHeight);
    return row < static_cast<int>(rows) ? row : -1;
  }

 private:
  std::unique_ptr<engine::World> world_;
  engine::Ref<engine::Object> level_;
  // This and the markers point to components that belong to world_, so they are valid only as long
  // as it lives.
  engine::LineRenderer* selection_ = nullptr;
  std::vector<engine::LineRenderer*> markers_;  // one outline per hazard
  std::string shownText_;
  std::string fault_;
};

std::string statusText(const EditorSession& session, size_t fieldIndex, const std::string& message) {
  const LevelEditor& editor = session.editor;
  const std::string theme = themeOf(editor.document());
  // The solution counts as well as the level, as in the test made before quitting.
  const bool unsaved = editor.dirty() || session.solutionChanged;
  std::string s = fmt::format("{}{}  |  survive {:.1f} s  |  theme {}  |  grid {}  |  solution {}\n",
                              editor.document().name(), unsaved ? " *" : "", editor.document().surviveSeconds(),
                              theme.empty() ? "-" : theme, editor.snap ? fmt::format("{:.2f}", editor.grid) : "off",
                              session.solution ? "yes" : "none");
  if (auto id = editor.selected()) {
    const engine::Vec3 p = editor.document().position(*id);
    s += fmt::format("{}  at {:.2f}, {:.2f}  turn {:.0f}", editor.document().label(*id), p.x, p.y,
                     editor.document().angle(*id));
    const auto fields = editor.palette().fieldsOf(editor.document().piece(*id));
    // fieldIndex only grows, so the modulo picks the bracketed field, just as the +/- keys do:
    // index 7 with three fields is field 1. Without fields the loop never runs, and there is no
    // modulo by zero.
    for (size_t i = 0; i < fields.size(); ++i)
      s += fmt::format("  {}{} {:g}{}", i == fieldIndex % fields.size() ? "[" : "", fields[i].field, fields[i].value,
                       i == fieldIndex % fields.size() ? "]" : "");
  } else {
    s += "nothing selected";
  }
  if (!message.empty()) s += "\n" + message;
  return s;
}

// The level as the player sees it, in the same window; F5 keeps the last
// stroke as the level's solution, Esc (or closing) comes back.
void testPlay(engine::SdlWindow& window, EditorSession& session, std::string& message) {
  std::random_device rd;
  // Playing from a scratch copy lets unsaved edits be tried without writing to session.out. The
  // random name keeps several editors apart.
  const fs::path scratch = fs::temp_directory_path() / fmt::format("drawguard-edit-{:x}{:x}", rd(), rd());
  fs::create_directories(scratch);
  const fs::path levelFile = scratch / "level.json";
  std::string error;
  if (!session.editor.document().save(levelFile, error)) {
    message = "cannot test-play: " + error;
    return;
  }
  {
    // The inner block ends this world before the scratch folder, which holds its data folder, is
    // removed.
    engine::WorldConfig config;
    config.dataDir = scratch / "data";
    engine::World world(config);
    window.attach(world);
    // Set before the scene loads, so the path is in place when the scene's components start.
    world.service<LevelFile>().path = levelFile;
    // A scene that loads with asset errors counts as failed too. The "?" covers a failed load that
    // recorded no error.
    if (!world.loadSceneNow("Game") || !world.assetErrors().empty()) {
      message = "cannot test-play: " + (world.assetErrors().empty() ? std::string("?") : world.assetErrors().front());
    } else {
      auto& input = world.service<engine::Input>();
      engine::StrokeRecorder recorder;
      recorder.update(world);
      message = "back from test play";
      while (window.pumpEvents()) {
        world.frame(1.0f / 60.0f);
        recorder.update(world);
        if (input.keyDown(engine::Key::F5)) {
          if (recorder.lastStroke()) {
            // Only the session changes here; the file is written by the next save. A later F5
            // replaces the stroke kept before.
            session.solution = recorder.lastStroke();
            session.solutionChanged = true;
            message = "kept the last stroke as the level's solution (saved with the level)";
            std::printf("%s\n", message.c_str());
          } else {
            world.log().warning("no stroke drawn yet to keep");
          }
        }
        // A close request ends only this loop; runEditorWindow then asks whether the window itself
        // has closed.
        if (input.keyDown(engine::Key::Escape) || world.service<engine::Window>().closeRequested()) break;
        window.swap();
        SDL_Delay(10);
      }
    }
  }
  // With an error code the removal does not throw, and a folder that cannot be removed is left
  // behind without a message.
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

}  // namespace

// Each pass runs the view world's frame, turns the input into edits, then updates picture,
// outlines and status line from the document. message and fieldIndex live outside the view, so
// they outlast its rebuilding around test play. The result is 0 on every way out.
int runEditorWindow(engine::SdlWindow& window, EditorSession& session, const fs::path& dataDir) {
  LevelEditor& editor = session.editor;
  auto view = std::make_unique<ViewWorld>(window, session, dataDir);
  KeyPresses keys;
  size_t fieldIndex = 0;
  std::string message = "editing " + session.out.string();
  bool quitAsked = false;

  while (window.pumpEvents()) {
    view->world().frame(1.0f / 60.0f);
    auto& input = view->world().service<engine::Input>();
    const engine::Vec2 pixel = input.pointerPosition();
    const engine::Vec2 at = view->planePoint(pixel);
    const size_t rows = editor.palette().items().size();

    if (input.mouseButtonDown(0)) {
      // The palette is asked first because it lies over the level: a click on a row must not also
      // pick the piece behind it. The new piece starts at a fixed point, and a further press drags
      // it.
      if (int row = view->paletteRow(pixel, rows); row >= 0) {
        editor.place(editor.palette().items()[static_cast<size_t>(row)], {0, 1});
        message = "placed " + editor.palette().items()[static_cast<size_t>(row)].label + ": drag it into place";
      } else {
        editor.select(editor.pick(at));
        if (editor.selected()) editor.beginDrag(at);
      }
    } else if (input.mouseButton(0) && editor.dragging()) {
      editor.dragTo(at);
    }
    if (input.mouseButtonUp(0)) editor.endDrag();

    const bool ctrl = keys.ctrlHeld();
    // A power makes the wheel reversible: three notches up scale by 1.331, and three down bring
    // the old size back.
    if (keys.wheel() != 0 && ctrl) editor.scaleBy(std::pow(1.1f, static_cast<float>(keys.wheel())));
    if (keys.wheel() != 0 && !ctrl) editor.rotate(15.0f * static_cast<float>(keys.wheel()));
    if (keys.pressed(SDL_SCANCODE_Q)) editor.rotate(keys.withShift(SDL_SCANCODE_Q) ? 1 : 15);
    if (keys.pressed(SDL_SCANCODE_E)) editor.rotate(keys.withShift(SDL_SCANCODE_E) ? -1 : -15);
    if (keys.pressed(SDL_SCANCODE_W)) editor.scaleBy(1.1f);
    // Ctrl+S saves, so it must not shrink the selected piece as well.
    if (keys.pressed(SDL_SCANCODE_S) && !keys.withCtrl(SDL_SCANCODE_S)) editor.scaleBy(1 / 1.1f);
    // While snapping, a nudge is a whole grid step; otherwise it is a fixed 0.05.
    const float step = editor.snap && editor.grid > 0 ? editor.grid : 0.05f;
    if (keys.pressed(SDL_SCANCODE_LEFT)) editor.nudge({-step, 0});
    if (keys.pressed(SDL_SCANCODE_RIGHT)) editor.nudge({step, 0});
    if (keys.pressed(SDL_SCANCODE_UP)) editor.nudge({0, step});
    if (keys.pressed(SDL_SCANCODE_DOWN)) editor.nudge({0, -step});
    if (keys.pressed(SDL_SCANCODE_DELETE) || keys.pressed(SDL_SCANCODE_BACKSPACE)) editor.remove();
    if (keys.withCtrl(SDL_SCANCODE_Z)) message = editor.undo() ? "undone" : "nothing to undo";
    if (keys.withCtrl(SDL_SCANCODE_Y)) message = editor.redo() ? "redone" : "nothing to redo";
    if (keys.pressed(SDL_SCANCODE_G)) {
      // Grid steps 0.1 -> 0.25 -> 0.5 -> off -> 0.1.
      if (!editor.snap) editor.snap = true, editor.grid = 0.1f;
      else if (editor.grid < 0.2f) editor.grid = 0.25f;
      else if (editor.grid < 0.4f) editor.grid = 0.5f;
      else editor.snap = false;
    }
    if (keys.pressed(SDL_SCANCODE_LEFTBRACKET)) editor.setSurviveSeconds(editor.document().surviveSeconds() - 0.5f);
    if (keys.pressed(SDL_SCANCODE_RIGHTBRACKET)) editor.setSurviveSeconds(editor.document().surviveSeconds() + 0.5f);
    if (keys.pressed(SDL_SCANCODE_T)) {
      const auto& all = themes();
      const std::string now = themeOf(editor.document());
      size_t i = 0;
      while (i < all.size() && all[i].name != now) ++i;
      // The last theme is followed by the first: with four themes, index 3 leads to (3 + 1) % 4 =
      // 0. The list must not be empty, since its size is the divisor.
      const std::string next = all[(i + 1) % all.size()].name;
      message = editor.setTheme(next) ? "theme " + next : "the level's colours match no theme";
    }
    if (keys.pressed(SDL_SCANCODE_TAB)) ++fieldIndex;
    if (auto id = editor.selected(); id && (keys.pressed(SDL_SCANCODE_EQUALS) || keys.pressed(SDL_SCANCODE_MINUS) ||
                                            keys.pressed(SDL_SCANCODE_KP_PLUS) || keys.pressed(SDL_SCANCODE_KP_MINUS))) {
      const auto fields = editor.palette().fieldsOf(editor.document().piece(*id));
      if (!fields.empty()) {
        const DesignerField& f = fields[fieldIndex % fields.size()];
        const bool up = keys.pressed(SDL_SCANCODE_EQUALS) || keys.pressed(SDL_SCANCODE_KP_PLUS);
        // A tenth of the value, but at least 0.05 so that a field at zero can still grow. The step
        // follows the current value, so up and down do not cancel exactly: 2 becomes 2.2, then
        // 1.98. The result is held at zero or above.
        const double step10 = std::max(std::fabs(f.value) * 0.1, 0.05);
        editor.setField(f.component, f.field, std::max(0.0, f.value + (up ? step10 : -step10)));
      }
    }
    if (keys.withCtrl(SDL_SCANCODE_S)) {
      // Saving blocks this loop while the level is checked, so the notice is put on screen first,
      // with a frame in which no time passes.
      view->text("Canvas/Status", statusText(session, fieldIndex, "saving and checking..."));
      view->world().frame(0);
      window.swap();
      // The result is not needed, as the report in message tells success and failure alike.
      session.save(message);
      std::printf("%s\n", message.c_str());
      std::fflush(stdout);
    }
    if (keys.pressed(SDL_SCANCODE_P)) {
      // Both worlds attach to the one window, so the view goes first. Its successor starts with no
      // remembered text, which makes show build the level again.
      view.reset();
      testPlay(window, session, message);
      // With the window closed there is nothing to build a new view on.
      if (window.closed()) break;
      view = std::make_unique<ViewWorld>(window, session, dataDir);
      // The watch also heard the keys of test play. Without this, the Esc that ended it would
      // count as a request to quit the editor.
      keys.clear();
      continue;
    }
    if (keys.pressed(SDL_SCANCODE_ESCAPE) || view->world().service<engine::Window>().closeRequested()) {
      // With unsaved work the first request only sets quitAsked and puts the question in the
      // status line.
      if (!(editor.dirty() || session.solutionChanged) || quitAsked) break;
      quitAsked = true;
      message = "unsaved changes: Ctrl+S saves, Esc again quits without saving";
    }

    // Has to come after the last key test and before the next pumpEvents, during which the watch
    // collects new presses.
    keys.clear();
    view->show(editor);
    view->outline(editor);
    // A level that cannot be shown takes the place of the last message until its text changes.
    view->text("Canvas/Status", statusText(session, fieldIndex, view->fault().empty() ? message : view->fault()));
    window.swap();
    SDL_Delay(10);
  }
  return 0;
}

}  // namespace editor
