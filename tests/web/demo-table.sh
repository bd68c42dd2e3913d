#!/usr/bin/env bash
# The demo's table from the browser build's headless runner under node
# against the desktop's, for the same seed: every line but the speed line
# must be the same.
#
#   tests/web/demo-table.sh [SEED]
#
# DESKTOP_BUILD (default build/) holds the desktop's stagestrike and
# STAGESTRIKE_WEB_BUILD (default build-web/) the browser build's
# stagestrike_node.js. Exits 0 when the tables agree, 1 with their
# difference when they do not, 2 when either build is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
DESKTOP="${DESKTOP_BUILD:-$ROOT/build}/stagestrike"
NODE_RUNNER="${STAGESTRIKE_WEB_BUILD:-$ROOT/build-web}/stagestrike_node.js"
SEED="${1:-7}"

[[ -x "$DESKTOP" ]] || { echo "demo-table: no desktop build at $DESKTOP" >&2; exit 2; }
[[ -f "$NODE_RUNNER" ]] || { echo "demo-table: no node runner at $NODE_RUNNER" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$DESKTOP" --quiet demo --seed "$SEED" >"$work/desktop.txt" || true
(cd "$(dirname "$NODE_RUNNER")" &&
  node --no-experimental-fetch "$(basename "$NODE_RUNNER")" --quiet demo --seed "$SEED") \
  >"$work/node.txt" || true
grep -v '^speed' "$work/desktop.txt" >"$work/desktop.table"
grep -v '^speed' "$work/node.txt" >"$work/node.table"
if ! grep -q '^Level12 ' "$work/desktop.table"; then
  echo "demo-table: the desktop's demo printed no table:" >&2
  cat "$work/desktop.txt" >&2
  exit 1
fi
if diff -u --label desktop --label node "$work/desktop.table" "$work/node.table"; then
  echo "demo-table: seed $SEED: the node runner's table is the desktop's"
  exit 0
fi
echo "demo-table: seed $SEED: the tables differ (above)" >&2
exit 1
