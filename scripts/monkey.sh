#!/usr/bin/env bash
# Runs `stagestrike monkey` for a range of seeds in parallel and prints the
# totals: runs, steps, frames, scenes entered, panels opened, and the
# failures by invariant, with the shrunk script of each failing seed.
#
#   scripts/monkey.sh [--from A] [--to B] [--steps N] [--jobs J] [--out DIR]
#                     [--build DIR] [--settings FILE]
#
# Defaults: seeds 1 to 100, 5000 steps each, one job per core, the scripts
# and each seed's log in a new folder under /tmp. Exits 1 when any seed
# failed, 2 on bad usage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FROM=1 TO=100 STEPS=5000 JOBS="$(nproc 2>/dev/null || echo 2)" OUT="" BUILD="$ROOT/build"
SETTINGS=()
usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
whole() { [[ "$2" =~ ^[0-9]+$ ]] || { echo "monkey.sh: $1 takes a whole number, not '$2'" >&2; exit 2; }; }
while (($#)); do
  case "$1" in
    --from) whole "$1" "${2-}"; FROM="$2"; shift 2 ;;
    --to) whole "$1" "${2-}"; TO="$2"; shift 2 ;;
    --steps) whole "$1" "${2-}"; STEPS="$2"; shift 2 ;;
    --jobs) whole "$1" "${2-}"; JOBS="$2"; shift 2 ;;
    --out) OUT="${2:?--out takes a folder}"; shift 2 ;;
    --build) BUILD="${2:?--build takes a folder}"; shift 2 ;;
    --settings) SETTINGS=(--settings "${2:?--settings takes a file}"); shift 2 ;;
    -h|--help) usage ;;
    *) echo "monkey.sh: unknown option '$1'" >&2; usage ;;
  esac
done
((FROM <= TO)) || { echo "monkey.sh: --from $FROM is after --to $TO" >&2; exit 2; }
((JOBS >= 1 && STEPS >= 1)) || { echo "monkey.sh: --jobs and --steps take 1 or more" >&2; exit 2; }
EXE="$BUILD/stagestrike"
[[ -x "$EXE" ]] || { echo "monkey.sh: no $EXE; build first (scripts/setup.sh)" >&2; exit 2; }
OUT="${OUT:-$(mktemp -d /tmp/stagestrike-monkey-XXXXXX)}"
mkdir -p "$OUT/logs"
RUNS=$((TO - FROM + 1))
echo "monkey.sh: seeds $FROM to $TO, $STEPS steps each, $JOBS at a time; logs and scripts in $OUT"
START=$SECONDS
export EXE STEPS OUT
seq "$FROM" "$TO" | xargs -P "$JOBS" -I{} sh -c \
  '"$EXE" "$@" monkey --seed {} --steps "$STEPS" --out "$OUT" > "$OUT/logs/seed-{}.log" 2>&1; echo "$?" > "$OUT/logs/seed-{}.status"; printf .' \
  sh "${SETTINGS[@]}"
echo
ELAPSED=$((SECONDS - START))
# Every run's summary line: "monkey seed S: N steps, F frames, E scenes entered, P panels opened, ..."
awk -v runs="$RUNS" -v elapsed="$ELAPSED" '
  /^monkey seed [0-9]+: [0-9]+ steps, / {
    steps += $4; frames += $6; scenes += $8; panels += $11
    if ($0 ~ /FAILED /) { failed++; split($0, part, "FAILED "); byInvariant[part[2]]++ }
    done++
  }
  END {
    printf "monkey.sh: %d of %d runs reported, %d steps, %d frames, %d scenes entered, %d panels opened in %d s",
      done, runs, steps, frames, scenes, panels, elapsed
    if (elapsed > 0) printf " (%d steps/s, %d frames/s)", steps / elapsed, frames / elapsed
    printf "\n"
    printf "monkey.sh: %d run(s) failed\n", failed
    for (name in byInvariant) printf "  %-22s %d run(s)\n", name, byInvariant[name]
  }' "$OUT"/logs/seed-*.log
bad=0
for status in "$OUT"/logs/seed-*.status; do
  code="$(cat "$status")"
  if [[ "$code" != 0 ]]; then
    bad=1
    # A broken invariant exits 1 and is counted above; say what else ended a run.
    log="${status%.status}.log"
    if [[ "$code" != 1 ]] || ! grep -q -E '^monkey seed [0-9]+: .*FAILED ' "$log"; then
      echo "monkey.sh: $(basename "$status" .status) exited $code, expected 0 or a broken invariant; $log ends:" >&2
      tail -3 "$log" >&2
    fi
  fi
done
if ((bad)); then
  echo "monkey.sh: shrunk scripts:"
  ls "$OUT"/*.scenario 2>/dev/null | grep -v -- '-full\.scenario$' | head -n 12 | sed 's/^/  /' || true
  echo "  (all of them in $OUT)"
fi
exit "$bad"
