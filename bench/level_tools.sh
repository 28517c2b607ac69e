#!/usr/bin/env bash
# The level tools' goals, timed on this machine: `drawguard solve` on every
# shipped level (60 s budget each; each stroke found is replayed with
# `drawguard run`) and `drawguard rate --samples 1000` over all levels. The
# load average is noted since the wall times depend on it; the processor
# seconds used (user + system, children included) depend on it much less.
#   bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]
set -uo pipefail
build=${1:?usage: bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]}
jobs=${2:-8}
out=${3:-$(mktemp -d)}
tool="$build/app/drawguard"
mkdir -p "$out"
levels=0
while [ -f "assets/Level/Level $((levels + 1)).json" ]; do levels=$((levels + 1)); done

echo "machine: $(nproc) processors; jobs $jobs; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-6s %-7s %9s %8s  %-9s %-22s %s\n' level solved attempts wall robust "shifted copies winning" replay
solved=0
TIMEFORMAT='%R %U %S'
for level in $(seq 1 "$levels"); do
  file="$out/solved-level-$level.json"
  line=$("$tool" solve --level "$level" --budget 60 --jobs "$jobs" --out "$file" | grep '^level ')
  attempts=$(sed -n 's/.* \([0-9]*\) attempts in.*/\1/p' <<<"$line")
  wall=$(sed -n 's/.* attempts in \([0-9.]*\) s.*/\1/p' <<<"$line")
  if grep -q ': solved' <<<"$line"; then
    solved=$((solved + 1))
    robust=$(sed -n 's/.*; \([a-z]*\); .*/\1/p' <<<"$line")
    shifts=$(sed -n 's/.*; \([0-9]* of [0-9]*\) shifted.*/\1/p' <<<"$line")
    replay=$("$tool" run --level "$level" --stroke "$file" | sed -n 's/^result: \([a-z]*\).*/\1/p')
    printf '%-6s %-7s %9s %7ss  %-9s %-22s %s\n' "$level" yes "$attempts" "$wall" "$robust" "$shifts" "$replay"
  else
    printf '%-6s %-7s %9s %7ss\n' "$level" no "$attempts" "$wall"
  fi
done
echo "solved $solved of $levels levels; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

{ time "$tool" rate --samples 1000 --jobs "$jobs" --plot "$out/difficulty.png" >"$out/rate.txt"; } 2>"$out/rate.time"
cat "$out/rate.txt"
read -r real user sys < <(tail -1 "$out/rate.time")
echo "rate --samples 1000 over $levels levels: $real s wall, $(awk "BEGIN {print $user + $sys}") processor seconds;" \
  "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "plot: $out/difficulty.png"
