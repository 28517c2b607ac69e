/*
 * Matches the colour strings of a level's mesh renderers against a fixed table of palettes.
 * Detection and repainting share one walk over the document and one lookup from a colour to its
 * index in a palette, and that index is what carries a colour from the old palette to the new one.
 * setTheme() takes no current theme from its caller: it detects it first with themeOf(), then
 * repaints.
 */
#include "editor/themes.h"

#include <algorithm>
#include <cctype>

namespace editor {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Calls fn on each colour a scenery piece's renderer wears.
template <class Doc, class Fn>
void forEachColor(Doc& doc, Fn fn) {
  for (PieceId id : doc.pieces()) {
    if (id.hazard) continue;
    auto& p = doc.piece(id);
    if (!p.contains("components") || !p["components"].is_array()) continue;
    for (auto& c : p["components"])
      if (c.is_object() && c.value("type", "") == "MeshRenderer" && c.contains("color") && c["color"].is_string())
        fn(c["color"]);
  }
}

// Palette entries are written in lower case, so only the level's colour is folded: "#7CB342" gives
// 2 in meadow. A colour outside the palette gives -1.
int roleOf(const Theme& theme, const std::string& color) {
  for (size_t i = 0; i < theme.colors.size(); ++i)
    if (theme.colors[i] == lower(color)) return static_cast<int>(i);
  return -1;
}

}  // namespace

const std::vector<Theme>& themes() {
  static const std::vector<Theme> all{
      {"meadow", {"#9c8b73", "#6d4c2f", "#7cb342", "#558b2f", "#fff59d"}},
      {"desert", {"#c9a35b", "#a07838", "#7a9a3a", "#e0b870", "#ffcc80"}},
      {"night", {"#5c6b8a", "#2e3750", "#3b4a6b", "#26324d", "#eceff1"}},
      {"candy", {"#e58fb5", "#b5627f", "#f8bbd0", "#ce93d8", "#fff9c4"}},
  };
  return all;
}

std::string themeOf(const LevelDocument& doc) {
  std::vector<int> hits(themes().size(), 0);
  forEachColor(doc, [&](const DocJson& color) {
    for (size_t t = 0; t < themes().size(); ++t)
      if (roleOf(themes()[t], color.get<std::string>()) >= 0) ++hits[t];
  });
  // max_element returns the first of equal counts, so a tie goes to the theme listed earlier in
  // the table.
  const auto best = std::max_element(hits.begin(), hits.end());
  if (*best == 0) return "";
  return themes()[static_cast<size_t>(best - hits.begin())].name;
}

bool setTheme(LevelDocument& doc, const std::string& name) {
  const std::string current = themeOf(doc);
  auto byName = [](const std::string& n) {
    return std::find_if(themes().begin(), themes().end(), [&](const Theme& t) { return t.name == n; });
  };
  auto from = byName(current), to = byName(name);
  // themeOf() gives an empty name for a level without palette colours; that matches no entry, so
  // the call ends before anything is repainted.
  if (from == themes().end() || to == themes().end()) return false;
  forEachColor(doc, [&](DocJson& color) {
    const int role = roleOf(*from, color.get<std::string>());
    // The reference points into the document, so this assignment is the edit. Colours without a
    // role keep their value.
    if (role >= 0) color = to->colors[static_cast<size_t>(role)];
  });
  return true;
}

}  // namespace editor
