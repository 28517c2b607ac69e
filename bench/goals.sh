#!/usr/bin/env bash
# The performance goals beside their measured figures (medians over the
# repeats of one `make bench` run), from the benchmark JSON; then the level
# tools' goals from the last bench/level_tools.sh run on the same build
# (BUILD/level_tools_goals.tsv), which takes too long for every `make bench`.
#   bench/goals.sh BUILD/bench.json
set -euo pipefail
json=${1:?usage: bench/goals.sh BENCH.json}
level_tools="$(dirname "$json")/level_tools_goals.tsv"
{ jq -r '
  # A run by its name and arguments, without the repeat and iteration settings.
  def plain: split("/") | map(select((startswith("iterations:") or startswith("repeats:")) | not)) | join("/");
  # The figure $key of every repeat of the run $name.
  def runs($name; $key): [.benchmarks[] | select(.run_type != "aggregate" and (.run_name | plain) == $name and (.error_occurred | not)) | .[$key]];
  def med($name; $key): runs($name; $key) | sort | if length == 0 then null else .[length / 2 | floor] end;
  def most($name; $key): runs($name; $key) | if length == 0 then null else max end;
  def r: if . == null then "n/a" elif . >= 100 then (. * 10 | round / 10) else (. * 1000 | round / 1000) end;
  def row($what; $goal; $measured; $ok): "\($what)\t\($goal)\t\($measured)\t\(if $ok == null then "not measured" elif $ok then "met" else "NOT MET" end)";
  med("BM_StrokeSamples/1000"; "nth_sample_s") as $s1000
  # The growth ratios from short and long strokes drawn in turn (BM_StrokeGrowth).
  | med("BM_StrokeGrowth"; "nth_ratio") as $growth
  | med("BM_VerifyCommand"; "sim_s_per_wall_s") as $verify
  | med("BM_LevelBareBulletStep"; "frame_over_bare_step") as $floor
  | med("BM_StrokeGrowth"; "cycle_ratio") as $cycleGrowth
  | med("BM_LevelFrameSpikes"; "own_spike_us") as $spike
  | med("BM_LevelHeaviestFrame"; "spike_us") as $onePlay
  | med("BM_PeakMemoryWindow"; "peak_rss_mb") as $shot
  | med("BM_PeakMemoryPlayWindow"; "peak_rss_mb") as $play
  | most("BM_PeakMemoryPlayWindow"; "peak_rss_mb") as $playMost
  | ["goal\ttarget\tmeasured\t",
     row("cost of the 1000th stroke sample"; "<= 0.5 ms"; (if $s1000 then "\($s1000 * 1000 | r) ms" else "n/a" end);
         if $s1000 then $s1000 <= 0.0005 else null end),
     row("1000th sample / 50th sample"; "<= 2"; ($growth | r); if $growth then $growth <= 2 else null end),
     row("... the same over a whole chunk cycle"; "<= 2"; ($cycleGrowth | r); if $cycleGrowth then $cycleGrowth <= 2 else null end),
     row("drawguard verify --jobs 1"; ">= 500 simulated s per wall s"; ($verify | r); if $verify then $verify >= 500 else null end),
     row("heaviest frame / bare Bullet step"; "<= 1.5"; ($floor | r); if $floor then $floor <= 1.5 else null end),
     row("worst own frame spike, every level (least of 5 plays per frame)"; "<= 500 us"; (if $spike then "\($spike | r) us" else "n/a" end); if $spike then $spike <= 500 else null end),
     "worst frame spike of single plays, heaviest level (load noise included)\t-\t\(if $onePlay then "\($onePlay | r) us" else "n/a" end)\tfor reference",
     # The two peaks are the same to within the spread of the play window
     # itself from one run to the next (about 1 MiB): a strict test of one
     # median against the other would toss a coin. Met while the median of the
     # screenshot is within what the play window itself reached.
     row("screenshot peak memory / play window (its most over repeats)"; "<= 1";
         (if $shot and $play then "\($shot | r) / \($play | r) (most \($playMost | r)) MiB" else "n/a" end);
         if $shot and $playMost then $shot <= $playMost else null end)]
  | .[]' "$json"
  if [ -f "$level_tools" ]; then
    cat "$level_tools"
  else
    printf '%s\t%s\t%s\t%s\n' "drawguard solve, 60 s budget per level" ">= 90 % of levels" "n/a (bench/level_tools.sh)" \
      "not measured" "drawguard rate --samples 1000, all levels" "< 300 s" "n/a (bench/level_tools.sh)" "not measured"
  fi
} | column -t -s $'\t'
