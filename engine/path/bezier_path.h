#pragma once
// A cubic Bezier path whose points are addressed by index, in the layout
//   anchor, control, control, anchor, control, control, anchor, ...
// so point 3k is anchor k, and segment k runs from point 3k through the
// controls 3k+1 and 3k+2 to anchor 3k+3. A path always has at least one
// segment (4 points) and is open.
//
// Editing is by index: movePoint moves exactly that one point (anchors do not
// drag their controls along), appendSegment adds an anchor with two
// automatically placed controls. Every edit bumps version().
//
// Measuring and even sampling read a length table: the curve flattened into
// short chords with the distance run at each. It is rebuilt on the first read
// after an edit; resetEditingData() rebuilds it at once, so a caller that has
// finished a batch of edits can pay for it there.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct PathSample {
  Vec3 position{0};
  Vec3 tangent{1, 0, 0};  // unit length, in the direction of travel
  float distance = 0;     // along the path from its start
};

class BezierPath {
 public:
  // Chords per segment in the length table.
  static constexpr int kChordsPerSegment = 24;

  // One straight segment from (-1, 0, 0) to (1, 0, 0), controls at the thirds.
  BezierPath();
  // One straight segment from start to end, controls at the thirds.
  BezierPath(Vec3 start, Vec3 end);

  // False (path unchanged) unless there are 3k + 1 points, k >= 1, all finite.
  bool setPoints(std::vector<Vec3> points);
  const std::vector<Vec3>& points() const { return points_; }

  int numPoints() const { return static_cast<int>(points_.size()); }
  int numSegments() const { return (numPoints() - 1) / 3; }
  int numAnchors() const { return numSegments() + 1; }
  static bool isAnchor(int index) { return index % 3 == 0; }

  // The origin for an index out of range.
  Vec3 getPoint(int index) const;
  // Moves that point alone; an index out of range or a non-finite position is ignored.
  void movePoint(int index, Vec3 position);
  // Adds a segment from the last anchor to `anchor`. Its first control
  // mirrors the last control through the last anchor (the path stays
  // smooth there); its second lies midway between that control and the new
  // anchor. A non-finite position is ignored.
  void appendSegment(Vec3 anchor);

  // The four points of a segment; the last segment's for an index past the end.
  std::array<Vec3, 4> getPointsInSegment(int segment) const;
  // Position and first derivative at t in [0, 1] along a segment.
  Vec3 evaluate(int segment, float t) const;
  Vec3 derivative(int segment, float t) const;

  float length() const;
  // `count` (at least 2) samples at equal distances from the start to the end.
  std::vector<PathSample> evenlySpacedSamples(int count) const;

  void resetEditingData();
  uint64_t version() const { return version_; }

 private:
  struct Chord {
    int segment;
    float t;
    float distance;  // from the start of the path to this chord's start
  };
  void edited() { ++version_; }
  const std::vector<Chord>& table() const;
  PathSample sampleAt(float distance) const;

  std::vector<Vec3> points_;
  uint64_t version_ = 1;
  mutable std::vector<Chord> table_;
  mutable uint64_t tableVersion_ = 0;
};

}  // namespace engine
