#!/usr/bin/env bash
# Plays every stretch of levels the demo takes, `demo --levels A-B` for
# 1 <= A <= B <= 12 (78 of them), in parallel (one per core), each on a new
# temporary folder, and prints the ones that failed with their reason.
#
#   scripts/demo-ranges.sh [--build DIR] [--jobs N]
#
# Exits 0 when every stretch was won, 1 otherwise, 2 on bad usage.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
JOBS="$(nproc 2>/dev/null || echo 2)"
while (($#)); do
  case "$1" in
    --build) BUILD="${2:?--build takes a folder}"; shift 2 ;;
    --jobs) [[ "${2-}" =~ ^[1-9][0-9]*$ ]] || { echo "demo-ranges.sh: --jobs takes a whole number above 0" >&2; exit 2; }
            JOBS="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
    *) echo "demo-ranges.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
EXE="$BUILD/stagestrike"
[[ -x "$EXE" ]] || { echo "demo-ranges.sh: no $EXE; build first (scripts/setup.sh)" >&2; exit 2; }
WORK="$(mktemp -d /tmp/stagestrike-ranges-XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

RANGES=()
for a in $(seq 1 12); do for b in $(seq "$a" 12); do RANGES+=("$a-$b"); done; done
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
