#!/usr/bin/env bash
# Runs every benchmark of every benchmark binary briefly, to show each still
# produces a figure: fails when a binary exits non-zero or a benchmark reports
# an error (SkipWithError prints "ERROR OCCURRED").
#
#   scripts/bench-smoke.sh [build-dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
shopt -s nullglob
binaries=("$BUILD_DIR"/*_bench "$BUILD_DIR"/bench_*)
if ((${#binaries[@]} == 0)); then
  echo "bench-smoke: no benchmark binary in $BUILD_DIR" >&2
  exit 1
fi
failed=0
for binary in "${binaries[@]}"; do
  [[ -x "$binary" ]] || continue
  log="$(mktemp)"
  echo "bench-smoke: $(basename "$binary")"
  # Benchmark 1.7 takes the minimum time as a bare number of seconds.
  status=0
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$binary" --benchmark_min_time=0.01 >"$log" 2>&1 || status=$?
  if ((status != 0)); then
    echo "bench-smoke: $(basename "$binary") exited $status, expected 0 (its output follows)" >&2
    failed=1
  fi
  if grep -q "ERROR OCCURRED" "$log"; then
    echo "bench-smoke: $(basename "$binary") reported errors:" >&2
    grep "ERROR OCCURRED" "$log" >&2
    failed=1
  fi
  cat "$log"
  rm -f "$log"
done
exit "$failed"
