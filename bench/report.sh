#!/usr/bin/env bash
# Runs every benchmark of a release build and prints them as one table:
# name, wall time per iteration, and the counters each benchmark reports
# (medians, worst cases, per-sample costs, peak memory), each as the median,
# least and most over repeated runs (BENCH_REPETITIONS, 5 unless a benchmark
# sets its own). Then the goals against their measured ratios
# (bench/goals.sh) and the stroke plot (bench/plot_stroke.sh). The raw
# results stay in BUILD/bench.json.
#   bench/report.sh BUILD [extra google-benchmark flags]
set -euo pipefail
build=${1:?usage: bench/report.sh BUILD [flags]}
shift
json="$build/bench.json"

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) processors," \
  "$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), $(uname -sr)"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
"$build/bench/drawguard-bench" --benchmark_out="$json" --benchmark_out_format=json \
  --benchmark_repetitions="${BENCH_REPETITIONS:-5}" "$@" >/dev/null

# One line per benchmark: every figure (the time per iteration and each
# counter) as "median [min, max]" over its repeats (the library's own
# aggregates, such as the complexity fit, are left out); every key that is not
# one of the library's own is a counter.
jq -r '
  # Four significant digits; tiny values (seconds per sample) as 1.742e-4.
  def num: if type != "number" or . == 0 then .
           elif fabs >= 100 then (. * 10 | round / 10)
           elif fabs >= 0.01 then (. * 1000 | round / 1000)
           else (fabs | log10 | floor) as $e | "\(. / pow(10; $e) * 1000 | round / 1000)e\($e)" end;
  def spread: sort as $s | if ($s | length) == 1 then "\($s[0] | num)"
              else "\($s[($s | length) / 2 | floor] | num) [\($s[0] | num), \($s[-1] | num)]" end;
  ["name","run_name","run_type","repetitions","repetition_index","threads","iterations","real_time",
   "cpu_time","time_unit","family_index","per_family_instance_index","aggregate_name","aggregate_unit",
   "error_occurred","error_message","label","items_per_second","bytes_per_second","big_o","rms"] as $own
  | [.benchmarks[] | select(.run_type != "aggregate")]
  | group_by(.family_index * 10000 + .per_family_instance_index)[]
  | .[0] as $first
  | [ $first.run_name,
      (if $first.error_occurred then "skipped" else "\(map(.real_time) | spread) \($first.time_unit)" end),
      (if $first.error_occurred then $first.error_message
       else ([ $first | to_entries[] | select(.key as $k | $own | index($k) | not) | .key ] as $keys
             | . as $runs
             | ["n=\($runs | length)"] + [ $keys[] as $k | "\($k)=\($runs | map(.[$k]) | spread)" ] | join("  "))
       end) ]
  | @tsv' "$json" |
awk -F '\t' '
  { name[NR] = $1; time[NR] = $2; rest[NR] = $3
    if (length($1) > w1) w1 = length($1); if (length($2) > w2) w2 = length($2) }
  END {
    if (w1 < 9) w1 = 9; if (w2 < 14) w2 = 14
    printf "%-" w1 "s  %" w2 "s  %s\n", "benchmark", "time/iteration", "counters (median [min, max] over n repeats)"
    for (i = 1; i <= NR; i++) printf "%-" w1 "s  %" w2 "s  %s\n", name[i], time[i], rest[i]
  }'

echo
bash "$(dirname "$0")/goals.sh" "$json"
if command -v gnuplot >/dev/null; then
  bash "$(dirname "$0")/plot_stroke.sh" "$json" "$build/stroke_cost.png"
fi
