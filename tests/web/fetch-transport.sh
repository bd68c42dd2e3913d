#!/usr/bin/env bash
# The browser's HTTP transport (platform/web/FetchHttpTransport) under node:
# builds tests/web/fetch/FetchProbe.cpp against the browser build's
# platform library and runs it with tests/web/fetch/harness.cjs, which
# serves it a local server that answers at once, late, never, too much or
# not found. Exits 0 when every request ended as it should and no frame's
# poll waited for a server; 2 when the browser build is missing.
#
# STAGESTRIKE_WEB_BUILD (default build-web/) is the browser build tree.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${STAGESTRIKE_WEB_BUILD:-$ROOT/build-web}"
PLATFORM="$BUILD/libstagestrike_platform.a"
[[ -f "$PLATFORM" ]] || { echo "fetch-transport: no $PLATFORM (scripts/web.sh build)" >&2; exit 2; }
PREFIX="$(sed -n 's/^STAGESTRIKE_WEB_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")"
[[ -d "$PREFIX/include-links" ]] || { echo "fetch-transport: no library cache at '$PREFIX'" >&2; exit 2; }

out="$BUILD/fetch-probe"
mkdir -p "$out"
NODE_PATH=/usr/share/nodejs em++ -std=c++20 -O2 -fexceptions -Wall -Wextra -Werror \
  -DFMT_HEADER_ONLY -DGLM_FORCE_SILENT_WARNINGS -I"$ROOT/src" -I"$PREFIX/include-links" \
  "$ROOT/tests/web/fetch/FetchProbe.cpp" "$PLATFORM" \
  -sFETCH=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 \
  -sMODULARIZE=1 -sEXPORT_NAME=createFetchProbe \
  -o "$out/FetchProbe.js"
node --no-experimental-fetch "$ROOT/tests/web/fetch/harness.cjs" "$out/FetchProbe.js"
