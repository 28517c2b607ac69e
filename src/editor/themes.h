#pragma once
// A level's colour theme: the palette its scenery is painted in (the props,
// the soil, two backdrop colours and the sky light). The file keeps only the
// colours; the theme is read back from them, and changing it repaints every
// piece that wears a colour of the old theme in the new theme's colour of
// the same role.
#include <string>
#include <vector>

#include "editor/level_document.h"

namespace editor {

struct Theme {
  std::string name;
  std::vector<std::string> colors;  // by role: prop, soil, backdrop 1, backdrop 2, sky
};

const std::vector<Theme>& themes();
// The theme whose colours the level wears most; empty when it wears none.
std::string themeOf(const LevelDocument& doc);
// False when the level's theme cannot be told or `name` is no theme.
bool setTheme(LevelDocument& doc, const std::string& name);

}  // namespace editor
