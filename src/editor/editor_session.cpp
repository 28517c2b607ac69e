/*
 * Saves in a fixed order: the level, then its solution, then the check of the saved level. A
 * failed write ends the save early, while a failed check only adds lines to the report, since the
 * files are written by then.
 */
#include "editor/editor_session.h"

#include <fstream>

#include "engine/platform/window/stroke_recorder.h"

namespace editor {

bool EditorSession::save(std::string& report) {
  std::string error;
  if (!editor.document().save(out, error)) {
    report = "not saved: " + error;
    return false;
  }
  report = "saved " + out.string();
  // A new solution, or the one the level came with when the place saved to has none yet.
  if (solution && (solutionChanged || !std::filesystem::exists(solutionPathFor(out)))) {
    const auto path = solutionPathFor(out);
    std::ofstream file(path, std::ios::trunc);
    file << engine::strokeFileText(*solution);
    // The flush brings a failed open or write to light. Leaving here keeps solutionChanged set and
    // skips markSaved.
    if (!file.flush()) {
      report += "\nnot saved: cannot write " + path.string();
      return false;
    }
    solutionChanged = false;
    report += "\nsaved its solution " + path.string();
  }
  editor.markSaved();
  const LevelCheck check = checkLevel(out, solution);
  if (check.passed()) {
    report += "\ncheck passed: its solution wins, a far stroke loses";
  } else {
    for (const auto& f : check.faults) report += "\ncheck failed: " + f;
    if (!check.hasSolution)
      report += "\n(the editor does not run `drawguard solve` itself: run the line above to search for one)";
  }
  return true;
}

}  // namespace editor
