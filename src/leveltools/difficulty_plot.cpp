/*
 * Draws level ratings as two charts stacked in a single 960x720 image: win share with its interval
 * above, search attempts on a log scale below. Both place a rating at the same x through levelX,
 * so a level can be followed from one chart to the other, and both turn a 0 to 1 fraction into a
 * height through Panel::y. Marks go straight onto the canvas, so the order of calls is the
 * stacking order: grid, then axes, then data. With no ratings the title and the axis caption are
 * still drawn.
 */
#include "leveltools/difficulty_plot.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/png_writer.h"
#include "leveltools/plot_canvas.h"

namespace leveltools {

namespace {

constexpr int kWidth = 960, kHeight = 720;
constexpr int kLeft = 90, kRight = kWidth - 30;
constexpr Rgb kInk{40, 40, 48}, kGrid{222, 222, 228}, kShare{33, 110, 200}, kBand{160, 195, 235},
    kSolve{220, 120, 30}, kMissing{200, 40, 40};

struct Panel {
  int top, bottom;
  // Image y grows downwards, so fraction 0 is the bottom edge and 1 the top. In the panel {100,
  // 340}, 0.25 gives 340 - 0.25 * 240 = 280.
  float y(double fraction) const { return static_cast<float>(bottom - fraction * (bottom - top)); }
};

// Spaces by position in `rows`, not by level number, so gaps in the numbering do not show. Three
// rows land at 110, 510 and 910. A single row is centred, as the spacing would divide by zero.
float levelX(const std::vector<LevelRating>& rows, size_t i) {
  if (rows.size() == 1) return (kLeft + kRight) / 2.0f;
  return kLeft + 20 + static_cast<float>(i) * (kRight - kLeft - 40) / static_cast<float>(rows.size() - 1);
}

void frame(PlotCanvas& c, const Panel& p, const std::string& title) {
  c.text(title, kLeft, p.top - 30, 17, kInk);
  c.line(kLeft, p.top, kLeft, p.bottom, 1.5f, kInk);
  c.line(kLeft, p.bottom, kRight, p.bottom, 1.5f, kInk);
}

void levelAxis(PlotCanvas& c, const Panel& p, const std::vector<LevelRating>& rows) {
  // Past 30 rows the labels would run together, so every fifth row is labelled, and the last one
  // too: 32 rows label indices 0, 5, ... 30 and 31.
  const size_t every = rows.size() > 30 ? 5 : 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i % every != 0 && i + 1 != rows.size()) continue;
    const float x = levelX(rows, i);
    c.line(x, p.bottom, x, p.bottom + 5, 1, kInk);
    c.text(std::to_string(rows[i].level), static_cast<int>(x), p.bottom + 7, 13, kInk, PlotCanvas::Align::Centre);
  }
}

void sharePanel(PlotCanvas& c, const Panel& p, const std::vector<LevelRating>& rows) {
  // The axis ends at the first of 0.1, 0.25, 0.5 or 1 above every interval,
  // so that hard levels are not squeezed onto the floor of the picture.
  double highest = 0;
  for (const auto& r : rows) highest = std::max(highest, r.wins.high);
  struct Scale {
    double top, step;
  };
  // Stays in force when the highest interval end is above 0.5. A highest end of 0.12 passes over
  // 0.1 and takes the 0.25 scale with steps of 0.05.
  Scale scale{1, 0.25};
  for (Scale s : {Scale{0.1, 0.02}, Scale{0.25, 0.05}, Scale{0.5, 0.1}})
    if (highest <= s.top) {
      scale = s;
      break;
    }
  auto y = [&](double share) { return p.y(share / scale.top); };
  // The small allowance keeps the top grid line when k * step rounds to a hair above the top.
  for (int k = 0; k * scale.step <= scale.top + 1e-9; ++k) {
    const float at = y(k * scale.step);
    c.line(kLeft, at, kRight, at, 1, kGrid);
    c.text(fmt::format("{:.2f}", k * scale.step), kLeft - 8, static_cast<int>(at) - 8, 13, kInk,
           PlotCanvas::Align::Right);
  }
  frame(c, p, "Share of plausible strokes that win (bars: 95% interval)");
  for (size_t i = 0; i < rows.size(); ++i) {
    const float x = levelX(rows, i);
    c.line(x, y(rows[i].wins.low), x, y(rows[i].wins.high), 5, kBand);
    if (i > 0) c.line(levelX(rows, i - 1), y(rows[i - 1].wins.share), x, y(rows[i].wins.share), 1.5f, kShare);
  }
  // Dots get a pass of their own, after the bars and joining lines, so that a neighbour's bar
  // cannot cover them.
  for (size_t i = 0; i < rows.size(); ++i) c.dot(levelX(rows, i), y(rows[i].wins.share), 4, kShare);
}

void solvePanel(PlotCanvas& c, const Panel& p, const std::vector<LevelRating>& rows) {
  int most = 1;
  for (const auto& r : rows) most = std::max({most, r.attemptsToSolve.value_or(1), r.searchAttempts});
  // Whole decades needed to hold `most`: 1000 gives 3, 1001 gives 4. The 1e-9 keeps an exact power
  // of ten from being rounded up, and the minimum of 1 keeps fraction() from dividing by zero when
  // everything was solved at the first attempt.
  const int decades = std::max(1, static_cast<int>(std::ceil(std::log10(static_cast<double>(most)) - 1e-9)));
  // Counts below 1 are raised to 1, whose logarithm is 0. A first-attempt win therefore sits on
  // the axis, and over 3 decades 100 attempts reach 2/3 of the height.
  auto fraction = [&](double attempts) { return std::log10(std::max(1.0, attempts)) / decades; };
  for (int d = 0; d <= decades; ++d) {
    const float y = p.y(static_cast<double>(d) / decades);
    c.line(kLeft, y, kRight, y, 1, kGrid);
    c.text(fmt::format("{}", static_cast<long>(std::pow(10, d))), kLeft - 8, static_cast<int>(y) - 8, 13, kInk,
           PlotCanvas::Align::Right);
  }
  frame(c, p, "Search attempts to a first win (log scale; red cross: none within the budget)");
  for (size_t i = 0; i < rows.size(); ++i) {
    const float x = levelX(rows, i);
    if (rows[i].attemptsToSolve) {
      const float y = p.y(fraction(*rows[i].attemptsToSolve));
      c.line(x, p.bottom, x, y, 7, kSolve);
    } else {
      // The cross stands at the number of attempts spent, so its height tells how long the search
      // went on without a win.
      const float y = p.y(fraction(rows[i].searchAttempts));
      c.line(x - 6, y - 6, x + 6, y + 6, 2.5f, kMissing);
      c.line(x - 6, y + 6, x + 6, y - 6, 2.5f, kMissing);
    }
  }
}

}  // namespace

engine::RgbaImage difficultyPlot(const std::vector<LevelRating>& rows) {
  PlotCanvas c(kWidth, kHeight, {255, 255, 255});
  c.text("Measured difficulty by level", kWidth / 2, 14, 24, kInk, PlotCanvas::Align::Centre);
  const Panel share{100, 340}, solve{420, 650};
  if (!rows.empty()) {
    sharePanel(c, share, rows);
    solvePanel(c, solve, rows);
    levelAxis(c, share, rows);
    levelAxis(c, solve, rows);
  }
  c.text("level", (kLeft + kRight) / 2, kHeight - 40, 15, kInk, PlotCanvas::Align::Centre);
  return c.image();
}

bool writeDifficultyPlot(const std::filesystem::path& file, const std::vector<LevelRating>& rows, std::string* error) {
  return engine::writePng(file, difficultyPlot(rows), error);
}

}  // namespace leveltools
