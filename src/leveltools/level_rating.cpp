/*
 * Measures how hard levels are and formats the result as a text table or JSON. rateLevels draws
 * one set of strokes from the seed, then takes the levels in turn: it plays the whole set through
 * the judge for the win share, then searches for a winning stroke with the same judge. A row is
 * added after both steps succeed, so a stop leaves complete rows and drops the level in progress.
 * An attempt that could not be played ends the whole rating with an exception.
 */
#include "leveltools/level_rating.h"

#include <random>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "leveltools/drawn_stroke.h"
#include "leveltools/level_facts.h"
#include "leveltools/stroke_family.h"
#include "leveltools/stroke_search.h"

namespace leveltools {

namespace {

// A level without hazards reads "none", so its table cell is not blank.
std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

}  // namespace

std::vector<LevelRating> rateLevels(const RatingSettings& settings, AttemptJudge& judge) {
  // Every level is played with the same strokes, so that the levels are
  // compared on equal terms and one level's share does not depend on which
  // other levels were rated with it.
  std::mt19937_64 rng(settings.seed);
  std::vector<engine::StrokeFile> strokes;
  for (int i = 0; i < settings.samples; ++i) strokes.push_back(toStrokeFile(plausibleStroke(rng)));

  std::vector<LevelRating> rows;
  for (int level : settings.levels) {
    const LevelFacts facts = readLevelFacts(settings.assetRoot, level);
    std::vector<AttemptSetup> setups;
    for (const auto& stroke : strokes) {
      AttemptSetup s;
      s.level = level;
      s.assetRoot = settings.assetRoot;
      s.stroke = stroke;
      // The limit is set per stroke, because a longer stroke is released later and starts the
      // survival time later.
      s.maxSeconds = attemptTimeLimit(facts, releaseTime(stroke));
      setups.push_back(std::move(s));
    }
    const std::vector<AttemptReport> reports = judge.judge(setups);
    // Must come before the reports are read: attempts cut off by a stop carry a fault, which the
    // loop below would throw as an error.
    if (judge.stopRequested()) break;
    LevelRating row;
    row.level = level;
    row.hazards = facts.hazards;
    int wins = 0;
    for (const auto& r : reports) {
      // A fault is not counted as a loss, since that would make the level look harder than it is.
      if (!r.ok()) throw std::runtime_error(fmt::format("level {}: {}", level, r.assetErrors.front()));
      if (r.result == AttemptResult::Win) ++wins;
      // Strokes that did not start the attempt stay in the sample: 50 wins and 10 unstarted among
      // 200 strokes are rated as 50 of 200, not of 190.
      if (r.result == AttemptResult::None) ++row.unstarted;
    }
    row.wins = winShare(wins, settings.samples);
    if (settings.onProgress)
      settings.onProgress(fmt::format("level {}: {} of {} strokes win; searching", level, wins, settings.samples));

    SearchSettings search;
    search.level = level;
    search.assetRoot = settings.assetRoot;
    search.budgetSeconds = settings.searchBudgetSeconds;
    // The same seed for every level, as with the sampled strokes.
    search.seed = settings.seed;
    // The row needs the attempts up to a first win and nothing beyond it.
    search.untilRobust = false;
    const SearchResult found = searchWinningStroke(search, judge);
    if (found.stopped) break;
    if (!found.fault.empty()) throw std::runtime_error(fmt::format("level {}: {}", level, found.fault));
    row.searchAttempts = found.attempts;
    // Left empty when unsolved; searchAttempts then tells how many attempts went without a win.
    if (found.solved) row.attemptsToSolve = found.attemptsToFirstWin;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ratingTable(const std::vector<LevelRating>& rows) {
  std::string out = fmt::format("{:<6} {:<34} {:>9} {:>17} {:>17}\n", "level", "hazards", "win share",
                                "95% interval", "attempts to solve");
  for (const auto& r : rows) {
    // An unsolved level shows its effort instead, such as "none in 340".
    const std::string solve =
        r.attemptsToSolve ? std::to_string(*r.attemptsToSolve) : fmt::format("none in {}", r.searchAttempts);
    out += fmt::format("{:<6} {:<34} {:>9.3f} {:>17} {:>17}\n", r.level, joined(r.hazards), r.wins.share,
                       fmt::format("{:.3f}-{:.3f}", r.wins.low, r.wins.high), solve);
  }
  return out;
}

std::string ratingJson(const std::vector<LevelRating>& rows) {
  // The ordered type writes keys in the order they are set below. Starting from an array makes an
  // empty rating come out as [] and not null.
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  for (const auto& r : rows) {
    nlohmann::ordered_json row;
    row["level"] = r.level;
    row["hazards"] = r.hazards;
    row["samples"] = r.wins.samples;
    row["wins"] = r.wins.wins;
    row["winShare"] = r.wins.share;
    row["winShareLow"] = r.wins.low;
    row["winShareHigh"] = r.wins.high;
    row["unstarted"] = r.unstarted;
    // The key is kept with null when no win was found, so all rows have the same keys.
    row["attemptsToSolve"] = r.attemptsToSolve ? nlohmann::ordered_json(*r.attemptsToSolve) : nullptr;
    row["searchAttempts"] = r.searchAttempts;
    doc.push_back(std::move(row));
  }
  return doc.dump(2) + "\n";
}

}  // namespace leveltools
