#!/usr/bin/env bash
# The browser build of Stage Strike.
#
#   scripts/web.sh build    installs what is missing from Debian, builds the
#                           libraries once into the cache, builds the page and
#                           the node runner in build-web/ and assembles
#                           build-web/site/
#   scripts/web.sh serve [ARGS...]   serves build-web/site/ (web/serve.mjs)
#   scripts/web.sh test [ARGS...]    the node runner's demo (its table must be
#                                    the desktop build's), the browser's HTTP
#                                    transport under node, then the page's
#                                    tests in Chromium (tests/web/run.sh ARGS:
#                                    --bench adds the page's benchmark)
#
# STAGESTRIKE_WEB_CACHE chooses the library cache (default
# ~/.cache/stagestrike-web), STAGESTRIKE_WEB_BUILD the build tree (default
# build-web/ here), STAGESTRIKE_NATIVE the desktop executable the node
# runner's demo is compared with (default: build-ci/ or build/'s), JOBS the
# parallel jobs (default: the usable cores).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${STAGESTRIKE_WEB_BUILD:-$ROOT/build-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export JOBS
SECONDS=0
step() { echo "web: [${SECONDS}s] $*" >&2; }
die() { echo "web: $*" >&2; exit 1; }

# Debian packages the build needs; node and npm may come from another
# packaging of node, so those two are looked for as commands.
PACKAGES=(
  emscripten chromium cmake ninja-build make gcc tcl dpkg-dev gzip
  fonts-dejavu-core libfmt-dev libtomlplusplus-dev nlohmann-json3-dev libglm-dev libcli11-dev
)
install_missing() {
  local missing=() pkg
  for pkg in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if ((${#missing[@]} == 0)); then
    step "every package is already installed"
    return
  fi
  step "installing ${#missing[@]} missing package(s): ${missing[*]}"
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local prefix="$1"
  step "configuring $BUILD (emcmake cmake)"
  emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DSTAGESTRIKE_WEB_PREFIX="$prefix" >"$BUILD.configure.log" 2>&1 ||
    { cat "$BUILD.configure.log" >&2; die "configuring $BUILD failed"; }
  grep -F 'the page (stagestrike_page) is not built' "$BUILD.configure.log" | sed 's/^-- /web: /' >&2 || true
  local targets=(stagestrike_node)
  ninja -C "$BUILD" -t query stagestrike_page >/dev/null 2>&1 && targets+=(stagestrike_page)
  step "building ${targets[*]} with $JOBS job(s)"
  NODE_PATH=/usr/share/nodejs cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
}

# The site: the shell's files from web/ (the server beside them stays out),
# the module, its wasm and its data.
assemble_site() {
  local site="$BUILD/site" file
  rm -rf "$site" && mkdir -p "$site"
  if [[ -f "$BUILD/stagestrike.js" ]]; then
    cp "$BUILD/stagestrike.js" "$BUILD/stagestrike.wasm" "$BUILD/stagestrike.data" "$site/"
  else
    step "no page module yet (no src/web/PageMain.cpp): the site holds the shell alone"
  fi
  if [[ -f "$ROOT/web/index.html" ]]; then
    for file in "$ROOT"/web/*; do
      case "$file" in *.mjs) continue ;; esac
      [[ -f "$file" ]] && cp "$file" "$site/"
    done
  else
    step "web/ has no index.html yet: writing a bare page that loads the module"
    cat >"$site/index.html" <<'HTML'
<!doctype html>
<html lang="en">
<head><meta charset="utf-8"><title>Stage Strike</title></head>
<body style="margin:0;background:#000">
<canvas id="canvas" style="width:100vw;height:100vh;display:block" oncontextmenu="return false"></canvas>
<script src="stagestrike.js"></script>
<script>
createStageStrike({
  canvas: document.getElementById('canvas'),
  arguments: [location.search],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
});
</script>
</body>
</html>
HTML
  fi
  step "site $site:"
  local total=0 total_gz=0 size gz
  for file in "$site"/*; do
    size=$(stat -c %s "$file")
    gz=$(gzip -9 -c "$file" | wc -c)
    total=$((total + size)) total_gz=$((total_gz + gz))
    printf '  %-20s %10d bytes  %10d gzipped\n' "$(basename "$file")" "$size" "$gz" >&2
  done
  printf '  %-20s %10d bytes  %10d gzipped\n' "(all)" "$total" "$total_gz" >&2
}

build() {
  install_missing
  step "libraries"
  local prefix
  prefix="$("$ROOT/scripts/web/libs.sh" | tail -1)"
  configure_and_build "$prefix"
  assemble_site
  step "done"
}

# The node runner plays the demo headless and must print the desktop's
# table for the same seed (the wall-clock speed line apart) when a desktop
# build is at hand; the page's own tests follow.
run_tests() {
  local runner="$BUILD/stagestrike_node.js"
  [[ -f "$runner" ]] || die "$runner is missing: run scripts/web.sh build first"
  step "the demo under node (seed 7)"
  local out status=0
  out="$(node --no-experimental-fetch "$runner" --quiet demo --seed 7 2>&1)" || status=$?
  ((status == 0)) || { echo "$out" >&2; die "the node runner's demo exited with $status"; }
  grep -q '^Every level won' <<<"$out" || { echo "$out" >&2; die "the node runner's demo did not win every level"; }
  echo "$out"
  local native="${STAGESTRIKE_NATIVE:-}"
  if [[ -z "$native" ]]; then
    for native in "$ROOT/build-ci/stagestrike" "$ROOT/build/stagestrike" ""; do
      [[ -x "$native" ]] && break
    done
  fi
  if [[ -n "$native" ]]; then
    local desktop
    desktop="$("$native" --quiet demo --seed 7 2>&1)" || die "$native --quiet demo --seed 7 failed"
    if ! diff -u <(grep -v '^speed' <<<"$desktop") <(grep -v '^speed' <<<"$out") >"$BUILD/demo-seed7.diff"; then
      head -40 "$BUILD/demo-seed7.diff" >&2
      die "the node runner's demo table (+) differs from the desktop's ($native, -): $BUILD/demo-seed7.diff"
    fi
    step "the node runner's demo table is the desktop's ($native)"
  else
    step "no desktop build to compare the node runner's demo with (STAGESTRIKE_NATIVE names one)"
  fi
  step "the browser's HTTP transport under node (tests/web/fetch-transport.sh)"
  STAGESTRIKE_WEB_BUILD="$BUILD" "$ROOT/tests/web/fetch-transport.sh"
  step "the page's tests in Chromium (tests/web/run.sh)"
  STAGESTRIKE_SITE="$BUILD/site" "$ROOT/tests/web/run.sh" "$@"
}

serve() {
  [[ -f "$BUILD/site/index.html" ]] || die "$BUILD/site is not built: run scripts/web.sh build first"
  exec node "$ROOT/web/serve.mjs" "$@"
}

case "${1:-}" in
  build) shift; build "$@" ;;
  serve) shift; serve "$@" ;;
  test) shift; run_tests "$@" ;;
  *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
