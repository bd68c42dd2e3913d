#!/usr/bin/env bash
# The page's tests in Debian's Chromium: serves the built site on a free
# port, runs every test file here (one after another: each starts its own
# browser) and, with --bench, the page's benchmark. Exits non-zero when a
# test or a budget fails.
#
#   tests/web/run.sh [--bench | --bench-only] [NAME ...]
#
# NAME picks test files by name (boot, touch, demo, stars, stall, shell,
# server). STAGESTRIKE_SITE names another built site (default: build-web/site
# of this tree); CHROMIUM another browser (default: /usr/bin/chromium).
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
SITE="${STAGESTRIKE_SITE:-$ROOT/build-web/site}"
BENCH=0
TESTS=1
NAMES=()
for argument in "$@"; do
  case "$argument" in
    --bench) BENCH=1 ;;
    --bench-only) BENCH=1; TESTS=0 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $argument" >&2; exit 2 ;;
    *) NAMES+=("$argument") ;;
  esac
done

say() { printf '\n== %s\n' "$*"; }
die() { echo "run.sh: $*" >&2; exit 1; }

command -v node >/dev/null || die "node is missing (apt-get install nodejs)"
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || die "${CHROMIUM:-/usr/bin/chromium} is missing (apt-get install chromium)"
[ -f "$SITE/index.html" ] || die "$SITE has no index.html: build the page first (scripts/web.sh build)"

# Installed once, and again when the lock file has changed since.
if [ ! -d "$HERE/node_modules/puppeteer-core" ] ||
   [ "$HERE/package-lock.json" -nt "$HERE/node_modules/.package-lock.json" ]; then
  say "installing the test's npm packages (puppeteer-core; no browser is downloaded)"
  command -v npm >/dev/null || die "npm is missing (apt-get install npm)"
  (cd "$HERE" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

SERVER_LOG="$(mktemp)"
SERVER_PID=""
stop() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  rm -f "$SERVER_LOG"
}
trap stop EXIT

node "$ROOT/web/serve.mjs" --root "$SITE" --port 0 >"$SERVER_LOG" 2>&1 &
SERVER_PID=$!
URL=""
for _ in $(seq 1 100); do
  URL="$(sed -n 's|^Stage Strike is served at \(http://[^ ]*/\)$|\1|p' "$SERVER_LOG" | head -n 1)"
  [ -n "$URL" ] && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$SERVER_LOG" >&2; die "the server did not start"; }
  sleep 0.1
done
[ -n "$URL" ] || { cat "$SERVER_LOG" >&2; die "the server named no address"; }
say "serving $SITE at $URL"

export STAGESTRIKE_URL="$URL" STAGESTRIKE_SITE="$SITE" STAGESTRIKE_TREE="$ROOT"
mkdir -p "$ROOT/build-web/screenshots"
STATUS=0

if [ "$TESTS" = 1 ]; then
  FILES=()
  if [ "${#NAMES[@]}" -eq 0 ]; then
    FILES=("$HERE"/*.test.mjs)
  else
    for name in "${NAMES[@]}"; do
      [ -f "$HERE/$name.test.mjs" ] || die "no test file $name.test.mjs in $HERE"
      FILES+=("$HERE/$name.test.mjs")
    done
  fi
  say "browser tests: ${#FILES[@]} file(s)"
  node --test --test-concurrency=1 --test-reporter=tap "${FILES[@]}" || STATUS=1
fi

if [ "$BENCH" = 1 ]; then
  say "benchmark page"
  node "$HERE/bench.mjs" || STATUS=1
fi

if [ "$STATUS" = 0 ]; then say "all passed"; else say "FAILED"; fi
exit "$STATUS"
