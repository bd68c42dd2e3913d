#!/usr/bin/env bash
# Runs the size check (scripts/size-check.sh: no function over 80 lines, no
# source over 800 lines under src/), then cppcheck over every translation
# unit of a configured build tree (default: build/), with the project's
# suppressions. Fails on any finding.
#
#   scripts/static-check.sh [build-dir]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
"$ROOT/scripts/size-check.sh"
if [[ ! -f "$BUILD_DIR/compile_commands.json" ]]; then
  echo "static check: $BUILD_DIR/compile_commands.json is missing; configure the build first" >&2
  exit 2
fi
cd "$ROOT"
cppcheck --project="$BUILD_DIR/compile_commands.json" \
  --enable=warning,performance,portability --library=googletest --std=c++20 \
  --suppressions-list="$ROOT/.cppcheck-suppressions" --inline-suppr \
  --error-exitcode=1 --quiet -j "$(nproc 2>/dev/null || echo 2)"
echo "static check: no findings"
