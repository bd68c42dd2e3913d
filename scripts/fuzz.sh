#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/) with clang++ in build-fuzz and runs
# each for SECONDS (default 20), starting from its seed corpus in
# fuzz/corpus/<name>/. Fails on any finding; a finding's input is kept as
# build-fuzz/findings/<harness>/crash-* (or leak-*, timeout-*, oom-*).
#
#   scripts/fuzz.sh [SECONDS] [harness...]
#
# The corpus each run grows is kept in build-fuzz/corpus/<name>/, so later
# runs go on from it; the seeds in the repository are never written to.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-20}"
shift || true
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
CXX_FOR_FUZZ="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
if [[ -z "$CXX_FOR_FUZZ" ]]; then
  echo "fuzz: clang++ is needed (libFuzzer comes with it)" >&2
  exit 2
fi
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || ((SECONDS_EACH < 1)); then
  echo "fuzz: SECONDS must be a whole number of at least 1, not '$SECONDS_EACH'" >&2
  exit 2
fi

JOBS="$(nproc 2>/dev/null || echo 2)"
echo "fuzz: configuring $BUILD_DIR with $CXX_FOR_FUZZ"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CXX_FOR_FUZZ" -DSTAGESTRIKE_FUZZ=ON \
  -DSTAGESTRIKE_TESTS=OFF -DSTAGESTRIKE_BENCH=OFF >/dev/null
echo "fuzz: building the harnesses"
cmake --build "$BUILD_DIR" --target fuzzers -j "$JOBS" >/dev/null

if (($#)); then
  harnesses=()
  for name in "$@"; do harnesses+=("fuzz_$name"); done
else
  mapfile -t harnesses < <(grep -v '^$' "$BUILD_DIR/fuzz/fuzzers.txt")
fi

failed=()
for harness in "${harnesses[@]}"; do
  name="${harness#fuzz_}"
  seeds="$ROOT/fuzz/corpus/$name"
  corpus="$BUILD_DIR/corpus/$name"
  findings="$BUILD_DIR/findings/$name"
  if [[ ! -x "$BUILD_DIR/fuzz/$harness" ]]; then
    echo "fuzz: no harness $harness (see fuzz/CMakeLists.txt)" >&2
    failed+=("$name")
    continue
  fi
  if [[ ! -d "$seeds" ]]; then
    echo "fuzz: $name has no seed corpus $seeds" >&2
    failed+=("$name")
    continue
  fi
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if "$BUILD_DIR/fuzz/$harness" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$seeds" \
    >"$findings/run.log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$findings/run.log" | sed "s/^/fuzz: $name: /" || true
  else
    echo "fuzz: $name found a fault; the log is $findings/run.log:" >&2
    grep -E 'ERROR|SUMMARY|==[0-9]+==|Test unit written' "$findings/run.log" | head -20 >&2 || true
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: no findings in ${#harnesses[@]} harness(es)"
