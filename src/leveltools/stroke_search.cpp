#include "leveltools/stroke_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>

#include "leveltools/design_plane.h"
#include "leveltools/drawn_stroke.h"
#include "leveltools/level_facts.h"
#include "leveltools/stroke_family.h"

namespace leveltools {

namespace {

constexpr int kPopulation = 32;
constexpr int kElites = 6;
constexpr int kStaleGenerations = 6;    // without a better score: restart
constexpr int kMaxGenerations = 24;     // per restart
constexpr int kRobustChecksPerBatch = 3;
constexpr float kMinSpread = 6;         // pixels: below this the search has settled
constexpr float kSmoothing = 0.7f;      // weight of the new elite statistics
// Long flat strokes among a restart's first candidates: what catches a
// falling character, and rare among the plausible strokes.
constexpr double kBridgeShare = 0.25;
// A first generation whose best is no better than its middle by this much
// (game seconds) gives the method nothing to follow: a fresh restart is worth
// more than narrowing around candidates that all lost alike.
constexpr double kFlatScores = 0.05;

constexpr engine::Vec2 kShifts[] = {{kShiftPixels, 0},  {-kShiftPixels, 0}, {0, kShiftPixels},
                                    {0, -kShiftPixels}, {kShiftPixels, kShiftPixels},
                                    {-kShiftPixels, -kShiftPixels}, {kShiftPixels, -kShiftPixels},
                                    {-kShiftPixels, kShiftPixels}};
constexpr int kShiftCount = static_cast<int>(std::size(kShifts));

// How close an attempt came to losing: a loss by how long the character
// survived, a win by how many of its neighbours also win. The attempt report
// holds only the outcome and its time; a distance between hazards and the
// character would not tell a rock resting safely on a dome from one about to
// slip off, while a copy of the stroke drawn a few pixels off answers exactly
// what a player's hand needs: whether a nearby stroke wins too.
struct Candidate {
  StrokeShape shape;
  engine::StrokeFile stroke;
  double survival = -1;  // after the release; -1: the attempt never started
  bool won = false;
  int shiftsWon = -1;    // -1: not checked
  std::vector<std::string> screensLost;
  // A win on every screen counts for more than all shifted copies winning.
  int quality() const {
    if (shiftsWon < 0) return 0;
    return (kShiftCount + 1) * static_cast<int>(kOtherScreens.size() - screensLost.size()) + shiftsWon;
  }
  double score() const {
    if (won) return 1000.0 + quality();
    return survival;
  }
};

using Params = std::array<float, 2 * StrokeShape::kControls>;

Params toParams(const StrokeShape& s) {
  Params p{};
  for (int i = 0; i < StrokeShape::kControls; ++i) {
    p[2 * i] = s.controls[i].x;
    p[2 * i + 1] = s.controls[i].y;
  }
  return p;
}

StrokeShape fromParams(const Params& p) {
  StrokeShape s;
  for (int i = 0; i < StrokeShape::kControls; ++i) s.controls[i] = kDrawArea.clamp({p[2 * i], p[2 * i + 1]});
  return s;
}

class Search {
 public:
  Search(const SearchSettings& settings, AttemptJudge& judge)
      : settings_(settings), judge_(judge), rng_(settings.seed), begun_(std::chrono::steady_clock::now()) {}

  SearchResult run() {
    try {
      facts_ = settings_.levelFile.empty() ? readLevelFacts(settings_.assetRoot, settings_.level)
                                          : readLevelFactsFile(settings_.levelFile);
      plane_ = designToPlane(settings_.level, settings_.levelFile, settings_.assetRoot);
    } catch (const std::exception& e) {
      result_.fault = e.what();
      return result_;
    }
    while (!finished()) restart();
    result_.wallSeconds = elapsed();
    result_.stopped = judge_.stopRequested();
    return result_;
  }

 private:
  double elapsed() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
  }
  bool done() const { return result_.solved && (!settings_.untilRobust || result_.robust); }
  bool finished() const {
    return done() || !result_.fault.empty() || judge_.stopRequested() || elapsed() >= settings_.budgetSeconds;
  }

  engine::StrokeFile strokeFor(const StrokeShape& shape) const { return plane_->worldStroke(toStrokeFile(shape)); }

  AttemptSetup setupFor(const engine::StrokeFile& stroke, std::optional<ScreenSize> screen = std::nullopt) const {
    AttemptSetup s;
    if (screen) {
      s.screenWidth = screen->width;
      s.screenHeight = screen->height;
    }
    s.level = settings_.level;
    s.levelFile = settings_.levelFile;
    s.assetRoot = settings_.assetRoot;
    s.stroke = stroke;
    s.maxSeconds = attemptTimeLimit(facts_, releaseTime(stroke));
    return s;
  }

  // Plays every candidate, then checks the robustness of the first few wins.
  void play(std::vector<Candidate>& batch) {
    std::vector<AttemptSetup> setups;
    for (auto& c : batch) {
      c.stroke = strokeFor(c.shape);
      setups.push_back(setupFor(c.stroke));
    }
    const std::vector<AttemptReport> reports = judge_.judge(setups);
    if (judge_.stopRequested()) return;
    int faults = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
      const AttemptReport& r = reports[i];
      ++result_.attempts;
      if (!r.ok()) {
        ++faults;
        lastFault_ = r.assetErrors.front();
        continue;
      }
      batch[i].won = r.result == AttemptResult::Win;
      if (r.result == AttemptResult::Lose) batch[i].survival = std::max(0.0, r.time - releaseTime(batch[i].stroke));
      if (batch[i].won) {
        batch[i].survival = facts_.surviveSeconds;
        if (result_.attemptsToFirstWin == 0) result_.attemptsToFirstWin = result_.attempts;
      }
      result_.bestSurvival = std::max(result_.bestSurvival, batch[i].survival);
    }
    // Every attempt of the batch faulted: the level itself cannot be played.
    if (faults == static_cast<int>(batch.size())) result_.fault = lastFault_;
    if (settings_.untilRobust) checkRobustness(batch);
    for (const auto& c : batch) keepIfBest(c);
    report();
  }

  void checkRobustness(std::vector<Candidate>& batch) {
    std::vector<Candidate*> wins;
    for (auto& c : batch)
      if (c.won && static_cast<int>(wins.size()) < kRobustChecksPerBatch) wins.push_back(&c);
    if (wins.empty()) return;
    std::vector<AttemptSetup> setups;
    for (Candidate* c : wins) {
      for (engine::Vec2 shift : kShifts) setups.push_back(setupFor(strokeFor(c->shape.shifted(shift))));
      for (ScreenSize screen : kOtherScreens) setups.push_back(setupFor(c->stroke, screen));
    }
    const std::vector<AttemptReport> reports = judge_.judge(setups);
    if (judge_.stopRequested()) return;
    result_.attempts += static_cast<int>(setups.size());
    constexpr size_t kChecks = kShiftCount + kOtherScreens.size();
    for (size_t w = 0; w < wins.size(); ++w) {
      const AttemptReport* checks = &reports[w * kChecks];
      wins[w]->shiftsWon = 0;
      for (int k = 0; k < kShiftCount; ++k)
        if (checks[k].result == AttemptResult::Win) ++wins[w]->shiftsWon;
      for (size_t k = 0; k < kOtherScreens.size(); ++k)
        if (checks[kShiftCount + k].result != AttemptResult::Win)
          wins[w]->screensLost.push_back(kOtherScreens[k].name());
    }
  }

  void keepIfBest(const Candidate& c) {
    if (!c.won) return;
    if (result_.solved && c.quality() <= bestQuality_) return;
    bestQuality_ = c.quality();
    result_.solved = true;
    result_.stroke = c.stroke;
    result_.shiftsWon = std::max(0, c.shiftsWon);
    result_.shiftsTried = c.shiftsWon < 0 ? 0 : kShiftCount;
    result_.screensTried = c.shiftsWon >= 0;
    result_.screensLost = c.screensLost;
    result_.robust = c.shiftsWon == kShiftCount && c.screensLost.empty();
  }

  void report() {
    if (settings_.onProgress)
      settings_.onProgress({result_.attempts, result_.bestSurvival, elapsed(), result_.solved});
  }

  // One run of the cross-entropy method from a fresh set of plausible strokes.
  void restart() {
    std::vector<Candidate> batch(kPopulation);
    for (auto& c : batch)
      c.shape = std::bernoulli_distribution(kBridgeShare)(rng_) ? plausibleStroke(StrokeKind::Bridge, rng_)
                                                                : plausibleStroke(rng_);
    Params mean{}, spread{};
    double best = -2;
    int stale = 0;
    for (int generation = 0; generation < kMaxGenerations && !finished(); ++generation) {
      if (generation > 0) {
        for (auto& c : batch) {
          Params p;
          for (size_t k = 0; k < p.size(); ++k) p[k] = std::normal_distribution<float>(mean[k], spread[k])(rng_);
          c = Candidate{};
          c.shape = fromParams(p);
        }
      }
      play(batch);
      if (finished()) return;

      std::stable_sort(batch.begin(), batch.end(),
                       [](const Candidate& a, const Candidate& b) { return a.score() > b.score(); });
      if (generation == 0 && batch.front().score() < batch[kPopulation / 2].score() + kFlatScores) return;
      if (batch.front().score() > best + 1e-6) {
        best = batch.front().score();
        stale = 0;
      } else if (++stale >= kStaleGenerations) {
        return;
      }
      float widest = 0;
      for (size_t k = 0; k < mean.size(); ++k) {
        float m = 0, v = 0;
        for (int e = 0; e < kElites; ++e) m += toParams(batch[e].shape)[k];
        m /= kElites;
        for (int e = 0; e < kElites; ++e) v += std::pow(toParams(batch[e].shape)[k] - m, 2.0f);
        const float sd = std::sqrt(v / kElites);
        mean[k] = generation == 0 ? m : kSmoothing * m + (1 - kSmoothing) * mean[k];
        spread[k] = std::max(kMinSpread, generation == 0 ? sd : kSmoothing * sd + (1 - kSmoothing) * spread[k]);
        widest = std::max(widest, spread[k]);
      }
      if (widest <= kMinSpread && best < 1000) return;  // settled on a loss
    }
  }

  const SearchSettings& settings_;
  AttemptJudge& judge_;
  std::mt19937_64 rng_;
  std::chrono::steady_clock::time_point begun_;
  LevelFacts facts_;
  std::optional<DesignToPlane> plane_;
  SearchResult result_;
  int bestQuality_ = 0;
  std::string lastFault_;
};

}  // namespace

SearchResult searchWinningStroke(const SearchSettings& settings, AttemptJudge& judge) {
  return Search(settings, judge).run();
}

}  // namespace leveltools
