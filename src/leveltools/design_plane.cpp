/*
 * Works out where pixels of the design screen fall on the drawing plane and converts strokes
 * accordingly. A one-frame headless attempt supplies the level's framed camera; the four screen
 * corners are projected through it, and a projective map is fitted to those four pairs. Converting
 * a stroke then needs only the map's eight numbers, not the camera or the world.
 */
#include "leveltools/design_plane.h"

#include <stdlib.h>

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/render/camera.h"
#include "harness/attempt_runner.h"

namespace leveltools {

namespace fs = std::filesystem;
using engine::StrokeFile;
using engine::Vec2;

namespace {

// Design pixels scaled to [0, 1], so the linear system stays well conditioned.
Vec2 unit(Vec2 designPixel) {
  return {designPixel.x / StrokeFile::kDesignWidth, designPixel.y / StrokeFile::kDesignHeight};
}

// Solves the 8x8 system a x = b by Gaussian elimination with partial pivoting;
// false when it is singular (three of the points on a line).
bool solve(std::array<std::array<double, 9>, 8>& a, std::array<double, 8>& x) {
  constexpr int n = 8;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r)
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    // The best pivot left is practically zero, so the rows do not determine a single answer and
    // dividing by it would blow up.
    if (std::abs(a[pivot][col]) < 1e-12) return false;
    // Whole rows change places, right-hand side in column 8 included, so the order of the unknowns
    // is unaffected.
    std::swap(a[col], a[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const double f = a[r][col] / a[col][col];
      for (int c = col; c <= n; ++c) a[r][c] -= f * a[col][c];
    }
  }
  // The matrix is now upper triangular, so the last unknown stands alone and each row above needs
  // only those already found.
  for (int r = n - 1; r >= 0; --r) {
    double v = a[r][n];
    for (int c = r + 1; c < n; ++c) v -= a[r][c] * x[c];
    x[r] = v / a[r][r];
  }
  return true;
}

}  // namespace

std::optional<DesignToPlane> DesignToPlane::through(const engine::Camera& camera) {
  const Vec2 corners[] = {{0, 0}, {StrokeFile::kDesignWidth, 0}, {0, StrokeFile::kDesignHeight},
                          {StrokeFile::kDesignWidth, StrokeFile::kDesignHeight}};
  // u = (h0 x + h1 y + h2) / (h6 x + h7 y + 1), v likewise with h3..h5.
  std::array<std::array<double, 9>, 8> a{};
  for (int i = 0; i < 4; ++i) {
    const Vec2 screen =
        StrokeFile::designPixelToScreen(corners[i], StrokeFile::kDesignWidth, StrokeFile::kDesignHeight);
    const std::optional<Vec2> onPlane = engine::screenToDrawingPlane(screen, camera);
    // One corner that misses the plane is enough to give up, since eight unknowns need all four
    // corners.
    if (!onPlane) return std::nullopt;
    const Vec2 d = unit(corners[i]);
    const double x = d.x, y = d.y, u = onPlane->x, v = onPlane->y;
    // Multiplying the formula for u by its denominator and moving the h6 and h7 terms to the left
    // makes it linear. Each corner gives one row for u and one for v. The corner (1, 0) landing at
    // u = 4 gives 1, 0, 1, 0, 0, 0, -4, 0 with 4 on the right.
    a[2 * i] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
    a[2 * i + 1] = {0, 0, 0, x, y, 1, -x * v, -y * v, v};
  }
  DesignToPlane map;
  if (!solve(a, map.h_)) return std::nullopt;
  return map;
}

Vec2 DesignToPlane::operator()(Vec2 designPixel) const {
  const Vec2 d = unit(designPixel);
  const double x = d.x, y = d.y;
  // The pixel must be scaled just as in the fit, and this divisor carries the perspective: it
  // varies over the screen when the camera views the plane at a slant.
  const double w = h_[6] * x + h_[7] * y + 1;
  return {static_cast<float>((h_[0] * x + h_[1] * y + h_[2]) / w),
          static_cast<float>((h_[3] * x + h_[4] * y + h_[5]) / w)};
}

StrokeFile DesignToPlane::worldStroke(const StrokeFile& designStroke) const {
  StrokeFile s = designStroke;
  // The version tells readers which units the points are in, so it has to change together with
  // them; the stroke's other fields are copied as they are.
  s.version = StrokeFile::kWorldUnits;
  // Stroke files keep whole ten-thousandths of a world unit.
  auto filed = [](float v) { return static_cast<float>(std::round(static_cast<double>(v) * 1e4) / 1e4); };
  for (Vec2& p : s.points) {
    const Vec2 w = (*this)(p);
    // A coordinate of 1.23456 is kept as 1.2346.
    p = {filed(w.x), filed(w.y)};
  }
  return s;
}

DesignToPlane designToPlane(int level, const fs::path& levelFile, const fs::path& assetRoot) {
  std::string folder = (fs::temp_directory_path() / "drawguard-plane-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's in place, so it needs the string's own buffer.
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a data folder for the level's first frame");
  AttemptSetup setup;
  setup.level = level;
  setup.levelFile = levelFile;
  setup.assetRoot = assetRoot;
  setup.dataDir = folder;
  setup.scratchDataDir = true;
  setup.screenWidth = static_cast<int>(StrokeFile::kDesignWidth);
  setup.screenHeight = static_cast<int>(StrokeFile::kDesignHeight);
  setup.maxSeconds = setup.frameTime;  // the camera is framed for the screen on the first frame
  std::optional<DesignToPlane> map;
  bool sawCamera = false;
  setup.afterFrame = [&](engine::World& world) {
    if (const engine::Camera* camera = engine::Camera::main(world)) {
      // Noted apart from the map, so that a missing camera and one that does not see the plane
      // give different errors.
      sawCamera = true;
      map = DesignToPlane::through(*camera);
    }
  };
  const AttemptReport report = runAttempt(setup);
  std::error_code ec;
  // Removed before the checks below can throw; the error code form keeps a failed removal from
  // throwing itself.
  fs::remove_all(folder, ec);
  // Checked first, because a failed attempt may also leave no camera and its own error tells more.
  if (!report.ok()) throw std::runtime_error(report.assetErrors.front());
  if (!sawCamera) throw std::runtime_error("the Game scene has no main camera");
  if (!map) throw std::runtime_error("the main camera does not see the drawing plane");
  return *map;
}

}  // namespace leveltools
