#!/usr/bin/env bash
# The level tools' goals, timed on this machine: `drawguard solve` on every
# shipped level (60 s budget each) and `drawguard rate --samples 1000` over
# all levels, with the load average noted since the figures depend on it.
#   bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]
set -uo pipefail
build=${1:?usage: bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]}
jobs=${2:-8}
out=${3:-$(mktemp -d)}
tool="$build/app/drawguard"
mkdir -p "$out"
levels=$(ls assets/Level/Level\ *.json 2>/dev/null | wc -l)

echo "machine: $(nproc) processors; jobs $jobs; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-6s %-10s %9s %9s %s\n' level solved attempts wall "robustness"
solved=0
for level in $(seq 1 "$levels"); do
  line=$("$tool" solve --level "$level" --budget 60 --jobs "$jobs" --out "$out/solved-level-$level.json" | grep '^level ')
  status=${PIPESTATUS[0]}
  attempts=$(sed -n 's/.* \([0-9]*\) attempts in.*/\1/p' <<<"$line")
  wall=$(sed -n 's/.* attempts in \([0-9.]*\) s.*/\1/p' <<<"$line")
  if [ "$status" = 0 ]; then
    solved=$((solved + 1))
    printf '%-6s %-10s %9s %8ss %s\n' "$level" yes "$attempts" "$wall" "$(sed -n 's/.*; \([a-z]*\); \(.*\)/\1, \2/p' <<<"$line")"
  else
    printf '%-6s %-10s %9s %8ss\n' "$level" no "$attempts" "$wall"
  fi
done
echo "solved $solved of $levels levels; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

start=$(date +%s.%N)
"$tool" rate --samples 1000 --jobs "$jobs" --plot "$out/difficulty.png"
end=$(date +%s.%N)
echo "rate --samples 1000 over $levels levels: $(awk "BEGIN {printf \"%.1f\", $end - $start}") s wall;" \
  "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "plot: $out/difficulty.png"
