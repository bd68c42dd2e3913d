#!/usr/bin/env bash
# Plays every stretch of levels the demo takes, `demo --levels A-B` for
# 1 <= A <= B <= N, N the game's count of levels (`stagestrike --level-count`;
# N (N + 1) / 2 stretches), in parallel (one per core), each on a new
# temporary folder, and prints the ones that failed with their reason.
# `--list` prints the stretches, one a line, without playing them.
#
#   scripts/demo-ranges.sh [--build DIR] [--jobs N] [--list]
#
# Exits 0 when every stretch was won, 1 otherwise, 2 on bad usage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
JOBS="$(nproc 2>/dev/null || echo 2)"
LIST=0
while (($#)); do
  case "$1" in
    --build) BUILD="${2:?--build takes a folder}"; shift 2 ;;
    --jobs) [[ "${2-}" =~ ^[1-9][0-9]*$ ]] || { echo "demo-ranges.sh: --jobs takes a whole number above 0" >&2; exit 2; }
            JOBS="$2"; shift 2 ;;
    --list) LIST=1; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    *) echo "demo-ranges.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
EXE="$BUILD/stagestrike"
[[ -x "$EXE" ]] || { echo "demo-ranges.sh: no $EXE; build first (scripts/setup.sh)" >&2; exit 2; }
LEVELS="$("$EXE" --level-count)"
[[ "$LEVELS" =~ ^[1-9][0-9]*$ ]] || { echo "demo-ranges.sh: $EXE --level-count said '$LEVELS'" >&2; exit 2; }

RANGES=()
for a in $(seq 1 "$LEVELS"); do for b in $(seq "$a" "$LEVELS"); do RANGES+=("$a-$b"); done; done
if ((LIST)); then printf '%s\n' "${RANGES[@]}"; exit 0; fi
WORK="$(mktemp -d /tmp/stagestrike-ranges-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
SECONDS=0
printf '%s\n' "${RANGES[@]}" | xargs -P "$JOBS" -I{} sh -c \
  '"$1" demo --levels "$2" >"$3/$2.txt" 2>&1; echo $? >"$3/$2.rc"' _ "$EXE" {} "$WORK"

FAILED=0
for range in "${RANGES[@]}"; do
  rc="$(cat "$WORK/$range.rc" 2>/dev/null || echo "not recorded")"
  if [[ "$rc" != 0 ]]; then
    FAILED=$((FAILED + 1))
    echo "--levels $range: exit $rc, expected 0: $(grep -m1 'The demo failed' "$WORK/$range.txt" 2>/dev/null || tail -1 "$WORK/$range.txt" 2>/dev/null)"
  fi
done
echo "demo-ranges.sh: $((${#RANGES[@]} - FAILED)) of ${#RANGES[@]} stretches won in ${SECONDS} s"
((FAILED == 0))
