#!/usr/bin/env bash
# The level tools' goals, timed on this machine: `drawguard solve` on every
# shipped level (60 s budget each; each stroke found is replayed with
# `drawguard run` on the three screens `verify` plays) and `drawguard rate
# --samples 1000` over all levels. Prints both tables, a summary line each,
# and writes the two goals as rows that bench/goals.sh shows
# (OUT_FOLDER/level_tools_goals.tsv, and BUILD/level_tools_goals.tsv). The
# load average is noted since the wall times depend on it; the processor
# seconds used (user + system, children included) depend on it much less.
#   bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]
set -uo pipefail
build=${1:?usage: bench/level_tools.sh BUILD [JOBS] [OUT_FOLDER]}
jobs=${2:-8}
out=${3:-$(mktemp -d)}
tool="$build/app/drawguard"
screens="720x1280 1080x2340 1440x1920"
mkdir -p "$out"
levels=0
while [ -f "assets/Level/Level $((levels + 1)).json" ]; do levels=$((levels + 1)); done

echo "machine: $(nproc) processors; jobs $jobs; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
printf '%-6s %-7s %-7s %9s %8s %-15s %s\n' level solved robust attempts wall "shifted copies" "replayed on $screens"
solved=0 robust=0 slowest=0
solve_begun=$SECONDS
for level in $(seq 1 "$levels"); do
  file="$out/solved-level-$level.json"
  line=$("$tool" solve --level "$level" --budget 60 --jobs "$jobs" --out "$file" | grep '^level ')
  attempts=$(sed -n 's/.* \([0-9]*\) attempts in.*/\1/p' <<<"$line")
  wall=$(sed -n 's/.* attempts in \([0-9.]*\) s.*/\1/p' <<<"$line")
  slowest=$(awk -v a="$slowest" -v b="$wall" 'BEGIN {print (b > a ? b : a)}')
  if grep -q ': solved' <<<"$line"; then
    kind=$(sed -n 's/.*; \([a-z]*\); .*/\1/p' <<<"$line")
    shifts=$(sed -n 's/.*; \([0-9]* of [0-9]*\) shifted.*/\1/p' <<<"$line")
    replays=""
    for screen in $screens; do
      replays+=" $("$tool" run --level "$level" --screen "$screen" --stroke "$file" | sed -n 's/^result: \([a-z]*\).*/\1/p')"
    done
    # Solved counts only a stroke that replays as a win on every screen.
    if [ "$(tr ' ' '\n' <<<"$replays" | grep -c '^win$')" -eq 3 ]; then solved=$((solved + 1)); fi
    if [ "$kind" = robust ]; then robust=$((robust + 1)); fi
    printf '%-6s %-7s %-7s %9s %7ss %-15s%s\n' "$level" yes "$([ "$kind" = robust ] && echo yes || echo no)" \
      "$attempts" "$wall" "$shifts" "$replays"
  else
    printf '%-6s %-7s %-7s %9s %7ss\n' "$level" no - "$attempts" "$wall"
  fi
done
solve_wall=$((SECONDS - solve_begun))
share=$(awk "BEGIN {printf \"%.0f\", 100 * $solved / $levels}")
met=$([ "$((solved * 10))" -ge "$((levels * 9))" ] && echo met || echo "NOT MET")
echo "solve: $solved of $levels levels ($share %) solved within 60 s each, replayed as a win on all three screens;" \
  "$robust robust; slowest $slowest s; $solve_wall s in all; goal (>= 90 %): $met;" \
  "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

TIMEFORMAT='%R %U %S'
{ time "$tool" rate --samples 1000 --jobs "$jobs" --plot "$out/difficulty.png" >"$out/rate.txt"; } 2>"$out/rate.time"
cat "$out/rate.txt"
read -r real user sys < <(tail -1 "$out/rate.time")
rate_met=$(awk "BEGIN {print ($real < 300 ? \"met\" : \"NOT MET\")}")
echo "rate: --samples 1000 over $levels levels in $real s of wall time," \
  "$(awk "BEGIN {print $user + $sys}") processor seconds; goal (< 300 s): $rate_met;" \
  "load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "plot: $out/difficulty.png"

printf '%s\t%s\t%s\t%s\n' \
  "drawguard solve, 60 s budget per level" ">= 90 % of levels" "$solved of $levels ($share %), slowest $slowest s" "$met" \
  "drawguard rate --samples 1000, all levels" "< 300 s" "$real s" "$rate_met" |
  tee "$out/level_tools_goals.tsv" >"$build/level_tools_goals.tsv"
