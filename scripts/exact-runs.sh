#!/usr/bin/env bash
# Headless runs are exact: the same run started several times at once, on a
# machine kept busy by spinning loops, must give the same results. Runs the
# demo (and a monkey seed) RUNS times in parallel and compares, by digest,
# the demo's result table and event log and game log, and the monkey's
# report and the scripts it wrote. The lines that name the run's own folder
# are left out; the event log's times are game time and are compared.
#
#   scripts/exact-runs.sh [--runs N] [--levels A-B] [--seed N] [--monkey-steps N]
#                         [--build DIR]
#
# Defaults: 4 runs, every level (1-N, N from `stagestrike --level-count`),
# seed 1, 2000 monkey steps (0 skips the monkey). Exits 1 when two runs
# differ (printing where), 2 on bad usage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUNS=4 LEVELS="" SEED=1 MONKEY_STEPS=2000 BUILD="$ROOT/build"
usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
whole() { [[ "$2" =~ ^[0-9]+$ ]] || { echo "exact-runs.sh: $1 takes a whole number, not '$2'" >&2; exit 2; }; }
while (($#)); do
  case "$1" in
    --runs) whole "$1" "${2-}"; RUNS="$2"; shift 2 ;;
    --levels) LEVELS="${2:?--levels takes A-B}"; shift 2 ;;
    --seed) whole "$1" "${2-}"; SEED="$2"; shift 2 ;;
    --monkey-steps) whole "$1" "${2-}"; MONKEY_STEPS="$2"; shift 2 ;;
    --build) BUILD="${2:?--build takes a folder}"; shift 2 ;;
    -h|--help) usage ;;
    *) echo "exact-runs.sh: unknown option '$1'" >&2; usage ;;
  esac
done
((RUNS >= 2)) || { echo "exact-runs.sh: --runs takes 2 or more" >&2; exit 2; }
EXE="$BUILD/stagestrike"
[[ -x "$EXE" ]] || { echo "exact-runs.sh: no $EXE; build first (scripts/setup.sh)" >&2; exit 2; }
[[ -n "$LEVELS" ]] || LEVELS="1-$("$EXE" --level-count)"
WORK="$(mktemp -d /tmp/stagestrike-exact-XXXXXX)"

# The load: one spinning loop per core, ended (by their own ids) on the way out.
LOAD=()
cleanup() {
  for pid in "${LOAD[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${LOAD[@]}" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 1 "$(nproc 2>/dev/null || echo 2)"); do
  (while :; do :; done) &
  LOAD+=("$!")
done

# What one run leaves, without the lines naming its folder; "missing" for a
# file the run did not write.
digest() {
  [[ -f "$1" ]] || { echo missing; return; }
  { grep -v -F "$WORK" "$1" || true; } | sha256sum | cut -d' ' -f1
}

PIDS=()
for i in $(seq 1 "$RUNS"); do
  mkdir -p "$WORK/demo$i" "$WORK/monkey$i"
  "$EXE" demo --levels "$LEVELS" --seed "$SEED" --data-dir "$WORK/demo$i/data" \
    >"$WORK/demo$i/out.txt" 2>&1 &
  PIDS+=("$!")
  if ((MONKEY_STEPS > 0)); then
    "$EXE" monkey --seed "$SEED" --steps "$MONKEY_STEPS" --out "$WORK/monkey$i/scripts" \
      >"$WORK/monkey$i/out.txt" 2>&1 &
    PIDS+=("$!")
  fi
done
for pid in "${PIDS[@]}"; do wait "$pid" || true; done

summary() {
  local i="$1" line
  # The demo's table: from its heading to the end of its report, without
  # the speed line (wall and CPU time differ from run to run).
  line="table $(sed -n '/^level /,$p' "$WORK/demo$i/out.txt" | grep -v '^speed: ' >"$WORK/demo$i/table.txt"; digest "$WORK/demo$i/table.txt")"
  line+=" events $(digest "$WORK/demo$i/data/events.jsonl")"
  line+=" game-log $(digest "$WORK/demo$i/data/game.log")"
  if ((MONKEY_STEPS > 0)); then
    line+=" monkey $(digest "$WORK/monkey$i/out.txt")"
    local scripts=""
    if [[ -d "$WORK/monkey$i/scripts" ]]; then
      scripts="$(cd "$WORK/monkey$i/scripts" && cat -- $(ls | sort) 2>/dev/null | sha256sum | cut -d' ' -f1)"
    fi
    line+=" scripts ${scripts:-none}"
  fi
  echo "$line"
}

FIRST="$(summary 1)"
STATUS=0
echo "exact-runs.sh: $RUNS runs at once under load; demo levels $LEVELS seed $SEED, monkey $MONKEY_STEPS steps"
for i in $(seq 1 "$RUNS"); do
  THIS="$(summary "$i")"
  [[ -s "$WORK/demo$i/table.txt" ]] || {
    echo "run $i: the demo printed no table; its output ends:"
    tail -5 "$WORK/demo$i/out.txt"
    STATUS=1
  }
  for file in events.jsonl game.log; do
    [[ -f "$WORK/demo$i/data/$file" ]] || { echo "run $i: the demo wrote no $file"; STATUS=1; }
  done
  if [[ "$THIS" != "$FIRST" ]]; then
    echo "run $i differs from run 1:"
    diff <(tr ' ' '\n' <<<"$FIRST" | paste - -) <(tr ' ' '\n' <<<"$THIS" | paste - -) || true
    diff <(grep -v -F "$WORK" "$WORK/demo1/table.txt") <(grep -v -F "$WORK" "$WORK/demo$i/table.txt") |
      head -20 || true
    STATUS=1
  fi
done
((STATUS == 0)) && echo "every run gave the same results: $FIRST"
exit "$STATUS"
