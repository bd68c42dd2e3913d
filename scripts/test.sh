#!/usr/bin/env bash
# Builds Stage Strike and runs the whole test suite. Installs what is missing
# first (see setup.sh), so it works on a fresh Debian 12 machine.
#
#   scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
shift || true
"$ROOT/scripts/setup.sh" "$BUILD_DIR" "$@"
JOBS="$(nproc 2>/dev/null || echo 2)"
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" --timeout 300
