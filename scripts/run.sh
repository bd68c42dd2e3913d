#!/usr/bin/env bash
# Builds Stage Strike (installing what is missing, see setup.sh) and runs the
# game's main job, headless. Arguments go to the game, e.g. --frames 600.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${STAGESTRIKE_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh" "$BUILD_DIR" >&2
exec "$BUILD_DIR/stagestrike" "$@"
