/*
 * Stores a chain of cubic segments and measures it by flattening each into short chords. Edits
 * change points_ and raise version_; the next measuring read sees that tableVersion_ lags behind
 * and rebuilds the chord table. length() reads the table's end record, while evenlySpacedSamples()
 * turns equal distances into curve positions through sampleAt(), which looks up the chord and
 * interpolates t within it.
 */
#include "engine/path/bezier_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kTiny = 1e-7f;

}  // namespace

BezierPath::BezierPath() : BezierPath({-1, 0, 0}, {1, 0, 0}) {}

BezierPath::BezierPath(Vec3 start, Vec3 end)
    : points_{start, start + (end - start) / 3.0f, start + (end - start) * (2.0f / 3.0f), end} {}

bool BezierPath::setPoints(std::vector<Vec3> points) {
  // Both checks come before the move, so a rejected list leaves the points and the version
  // untouched.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  if (!std::all_of(points.begin(), points.end(), finite)) return false;
  points_ = std::move(points);
  edited();
  return true;
}

Vec3 BezierPath::getPoint(int index) const {
  if (index < 0 || index >= numPoints()) return Vec3(0);
  return points_[static_cast<size_t>(index)];
}

void BezierPath::movePoint(int index, Vec3 position) {
  if (index < 0 || index >= numPoints() || !finite(position)) return;
  points_[static_cast<size_t>(index)] = position;
  edited();
}

void BezierPath::appendSegment(Vec3 anchor) {
  if (!finite(anchor)) return;
  const Vec3 last = points_.back();
  const Vec3 lastControl = points_[points_.size() - 2];
  // With the last control at x = 1 and the last anchor at x = 2, the mirrored control lands at x =
  // 3; a new anchor at x = 5 then puts the second control at x = 4.
  const Vec3 first = last * 2.0f - lastControl;
  points_.push_back(first);
  points_.push_back((first + anchor) * 0.5f);
  points_.push_back(anchor);
  edited();
}

std::array<Vec3, 4> BezierPath::getPointsInSegment(int segment) const {
  segment = std::clamp(segment, 0, numSegments() - 1);
  const size_t i = static_cast<size_t>(segment) * 3;
  return {points_[i], points_[i + 1], points_[i + 2], points_[i + 3]};
}

Vec3 BezierPath::evaluate(int segment, float t) const {
  const auto [a, b, c, d] = getPointsInSegment(segment);
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

Vec3 BezierPath::derivative(int segment, float t) const {
  const auto [a, b, c, d] = getPointsInSegment(segment);
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  return (b - a) * (3 * u * u) + (c - b) * (6 * u * t) + (d - c) * (3 * t * t);
}

// Although const, this may rewrite the mutable cache, so a read after an edit replaces the
// contents behind a reference returned earlier.
const std::vector<BezierPath::Chord>& BezierPath::table() const {
  if (tableVersion_ == version_) return table_;
  table_.clear();
  float run = 0;
  for (int s = 0; s < numSegments(); ++s) {
    Vec3 prev = evaluate(s, 0);
    for (int k = 0; k < kChordsPerSegment; ++k) {
      const float t = static_cast<float>(k) / kChordsPerSegment;
      // Each record holds the distance at its chord's start, hence the push before run grows. One
      // segment gives 24 chords plus the end record, 25 in all.
      table_.push_back({s, t, run});
      const Vec3 next = evaluate(s, static_cast<float>(k + 1) / kChordsPerSegment);
      run += glm::length(next - prev);
      prev = next;
    }
  }
  table_.push_back({numSegments() - 1, 1.0f, run});  // the end
  tableVersion_ = version_;
  return table_;
}

void BezierPath::resetEditingData() {
  // version_ starts at 1 and counts up, so 0 marks the table stale and forces the rebuild even
  // when nothing was edited.
  tableVersion_ = 0;
  table();
}

float BezierPath::length() const { return table().back().distance; }

// Maps a distance to a curve parameter by linear interpolation inside one chord. On the default
// path of length 2 a chord is about 0.0833 long, so distance 0.125 falls halfway into chord 1: t =
// 1.5 / 24 = 0.0625, which is x = -0.875.
PathSample BezierPath::sampleAt(float distance) const {
  const auto& chords = table();  // at least one chord and the end record
  // The chord that holds `distance`: the last one starting at or before it.
  auto it = std::upper_bound(chords.begin(), chords.end(), distance,
                             [](float d, const Chord& c) { return d < c.distance; });
  // The cap keeps chords[i + 1] valid: the full length finds the end record and is brought back to
  // the last chord, where f becomes 1. A negative distance uses chord 0 with f = 0.
  const size_t i = std::min<size_t>(it == chords.begin() ? 0 : static_cast<size_t>(it - chords.begin()) - 1,
                                    chords.size() - 2);
  const Chord& from = chords[i];
  const Chord& to = chords[i + 1];
  const float span = to.distance - from.distance;
  const float f = span > kTiny ? std::clamp((distance - from.distance) / span, 0.0f, 1.0f) : 0.0f;
  // The chord after the last of a segment starts the next segment (t = 0);
  // within `from`'s segment that point is t = 1.
  const float toT = to.segment == from.segment ? to.t : 1.0f;
  const float t = from.t + (toT - from.t) * f;

  PathSample s;
  s.position = evaluate(from.segment, t);
  s.distance = distance;
  s.tangent = Vec3(0);
  Vec3 d = derivative(from.segment, t);
  if (glm::length(d) < kTiny) {
    // A control on its anchor: the direction is that of the curve just beside.
    constexpr float h = 1e-3f;
    // The clamps make this a one-sided difference at either end of the segment.
    d = evaluate(from.segment, std::min(t + h, 1.0f)) - evaluate(from.segment, std::max(t - h, 0.0f));
  }
  if (glm::length(d) > kTiny) s.tangent = glm::normalize(d);
  return s;
}

std::vector<PathSample> BezierPath::evenlySpacedSamples(int count) const {
  // Two is also the least that keeps the divisor count - 1 above zero.
  count = std::max(count, 2);
  const float total = length();
  std::vector<PathSample> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The last sample takes the total itself, so rounding in the division cannot move it off the
    // end.
    const float d = i == count - 1 ? total : total * static_cast<float>(i) / static_cast<float>(count - 1);
    out.push_back(sampleAt(d));
  }
  // A sample without a direction of its own (a path folded onto a point)
  // takes its neighbour's; a path without any direction runs along +x.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].tangent == Vec3(0)) out[i].tangent = out[i - 1].tangent;
  // After the forward pass only samples at the front can still lack a direction; walking backwards
  // hands them the first one found.
  for (size_t i = out.size() - 1; i-- > 0;)
    if (out[i].tangent == Vec3(0)) out[i].tangent = out[i + 1].tangent;
  for (PathSample& s : out)
    if (s.tangent == Vec3(0)) s.tangent = {1, 0, 0};
  return out;
}

}  // namespace engine
