#!/usr/bin/env bash
# Builds the Stage Strike executable (installing what is missing, see
# setup.sh; the tests are not built) and runs the game's main job:
# `stagestrike demo`, the bot playing the twelve levels on a fresh save in a
# new temporary folder. Arguments go to the demo, e.g.
# scripts/run.sh --levels 1-3 --seed 7 --realtime --log --data-dir DIR --keep
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${STAGESTRIKE_BUILD_DIR:-$ROOT/build}"
STAGESTRIKE_TARGET=stagestrike "$ROOT/scripts/setup.sh" "$BUILD_DIR" >&2
exec "$BUILD_DIR/stagestrike" demo "$@"
