#!/usr/bin/env bash
# Plots the cost of the N-th stroke sample against N (BM_StrokeSamples'
# nth_sample_s, the stroke's last five samples, and cycle_sample_s, its last
# chunk cycle; each the median over repeats with its least and most as error
# bars), from a benchmark run's JSON, into a PNG.
#   bench/plot_stroke.sh BUILD/bench.json docs/stroke_cost.png
set -euo pipefail
json=${1:?usage: bench/plot_stroke.sh BENCH.json OUT.png}
out=${2:?usage: bench/plot_stroke.sh BENCH.json OUT.png}
command -v gnuplot >/dev/null || { echo "plot_stroke: gnuplot is missing (scripts/install-deps installs it)" >&2; exit 1; }
data=$(mktemp)
trap 'rm -f "$data"' EXIT
# "N median min max" in milliseconds for the last five samples, then the
# same for the last cycle (0 when the run has no such figure), one line per
# stroke length.
jq -r '
  def spread($key): (map((.[$key] // 0) * 1000) | sort) as $s | "\($s[($s | length) / 2 | floor]) \($s[0]) \($s[-1])";
  [.benchmarks[] | select(.run_type != "aggregate" and (.run_name | startswith("BM_StrokeSamples/")))]
  | group_by(.run_name)[]
  | (.[0].run_name | split("/")[1] | tonumber) as $n
  | "\($n) \(spread("nth_sample_s")) \(spread("cycle_sample_s"))"' "$json" | sort -n >"$data"
[ -s "$data" ] || { echo "plot_stroke: no BM_StrokeSamples results in $json" >&2; exit 1; }
gnuplot <<PLOT
set terminal png size 800,480
set output "$out"
set title "Cost of the N-th sample of a stroke"
set xlabel "samples in the stroke (N)"
set ylabel "cost of the N-th sample (ms)"
set yrange [0:0.6]
set xrange [0:*]
set grid
set key top left
plot "$data" using 1:2:3:4 with yerrorlines lw 2 pt 7 title "last five samples (median, least and most of the repeats)", \
     "$data" using 1:5:6:7 with yerrorlines lw 2 pt 5 title "last chunk cycle, 32 samples (the same)", \
     0.5 with lines dt 2 lw 2 title "goal: at most 0.5 ms"
PLOT
echo "wrote $out"
