#!/usr/bin/env bash
# The browser build's libraries, built with emcc from Debian's own sources
# into a cache keyed by the sources' versions, emcc's version and this
# recipe: a change of any of them builds again, into a new folder.
#
#   scripts/web/libs.sh    prints the ready prefix (include/, lib/,
#                          include-links/) on its last line of stdout
#
# STAGESTRIKE_WEB_CACHE chooses the cache (default ~/.cache/stagestrike-web);
# JOBS the parallel jobs (default: the cores this process may use).
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/web/apt.sh
source "$HERE/apt.sh"

CACHE="${STAGESTRIKE_WEB_CACHE:-$HOME/.cache/stagestrike-web}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
say() { echo "web: $*" >&2; }

# The source packages, small ones first so that other work can start on
# SQLite and Box2D while SDL's long configure step runs.
LIBRARIES=(sqlite3 box2d libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer)

# Every library goes through CMake with the same settings: static,
# optimised, installed into the prefix and found only there.
cmake_library() {
  local name="$1" source="$2" build="$3"
  shift 3
  emcmake cmake -S "$source" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build.configure.log" 2>&1 ||
    { tail -40 "$build.configure.log" >&2; say "$name: configure failed (log: $build.configure.log)"; return 1; }
  { cmake --build "$build" -j "$JOBS" && cmake --install "$build"; } >"$build.build.log" 2>&1 ||
    { tail -40 "$build.build.log" >&2; say "$name: build failed (log: $build.build.log)"; return 1; }
}

# SQLite's amalgamation is made by its own configure and make (tclsh), then
# compiled alone: no threads in the page, no extension loading.
build_sqlite3() {
  local source="$1" build="$2"
  rm -rf "$build" && cp -a "$source" "$build" || return 1
  (cd "$build" && ./configure --quiet >"$build.configure.log" 2>&1 && make -s sqlite3.c >"$build.amalgamation.log" 2>&1) ||
    { say "sqlite3: making the amalgamation failed (logs: $build.*.log)"; return 1; }
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o" &&
    emar rcs "$PREFIX/lib/libsqlite3.a" "$build/sqlite3.o" &&
    cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$PREFIX/include/" ||
    { say "sqlite3: compiling the amalgamation failed"; return 1; }
}

build_box2d() {
  cmake_library box2d "$1" "$2" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}

# No threads: SDL would add -pthread to everything that links it.
build_libsdl2() {
  cmake_library SDL2 "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF "${@:3}"
}

# SDL's configure step spends two minutes on some 160 checks of what
# emcc's headers and libc offer, one compile and link at a time. Their
# results depend only on SDL's version, emscripten's and SDL's recipe: once
# found they are kept (the cache's checks/ folder, or this folder's
# sdl2-checks.cmake for the versions it names) and given to the next
# configure step as an initial cache, which then runs no check.
sdl_checks_key() {
  { echo "${VERSION[libsdl2]}"; dpkg-query -W -f='${Version}\n' emscripten 2>/dev/null; emcc --version | head -1
    declare -f cmake_library build_libsdl2; } | sha256sum | cut -c1-16
}

sdl_checks_file() {
  local key="$1" shipped="$HERE/sdl2-checks.cmake"
  if [[ -f "$CACHE/checks/libsdl2-$key.cmake" ]]; then
    echo "$CACHE/checks/libsdl2-$key.cmake"
  elif [[ -f "$shipped" ]] && [[ "$(head -1 "$shipped")" == "# key $key" ]]; then
    echo "$shipped"
  elif [[ -f "$shipped" ]]; then
    say "  SDL2: $shipped is for another SDL, emscripten or recipe (key $key): checking again"
  fi
}

# The check results of a configured SDL tree, as an initial cache.
sdl_save_checks() {
  local tree="$1" key="$2" out="$CACHE/checks/libsdl2-$key.cmake"
  mkdir -p "$CACHE/checks"
  { echo "# key $key"
    echo "# SDL ${VERSION[libsdl2]}'s configure checks under emcc, found by scripts/web/libs.sh"
    sed -nE 's/^((HAVE|LIBC|STDC|COMPILER_SUPPORTS)_[A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' \
      "$tree/CMakeCache.txt"
  } >"$out.new" && mv "$out.new" "$out"
  say "  SDL2: its configure checks are kept in $out (copy it to scripts/web/sdl2-checks.cmake to ship them)"
}

build_sdl2_with_checks() {
  local key checks
  key="$(sdl_checks_key)"
  checks="$(sdl_checks_file "$key")"
  if [[ -n "$checks" ]]; then
    say "  SDL2: configure checks from $checks"
    build_libsdl2 "$@" -C "$checks"
  else
    build_libsdl2 "$@" && sdl_save_checks "$2" "$key"
  fi
}

build_freetype() {
  cmake_library freetype "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libsdl2-ttf() {
  cmake_library SDL2_ttf "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# PNG and JPEG through stb_image, nothing that needs another library.
build_libsdl2-image() {
  cmake_library SDL2_image "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

# WAVE and Ogg Vorbis (stb_vorbis), nothing that needs another library.
build_libsdl2-mixer() {
  cmake_library SDL2_mixer "$1" "$2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
}

# Links to just the header-only libraries' headers: the whole of
# /usr/include would bring glibc's headers into the wasm build.
make_include_links() {
  local links="$PREFIX/include-links" tmp="$PREFIX/include-links.new" header
  rm -rf "$tmp" && mkdir -p "$tmp"
  for header in fmt toml++ nlohmann glm CLI; do
    [[ -e "/usr/include/$header" ]] || { say "/usr/include/$header is missing (setup installs it)"; return 1; }
    ln -s "/usr/include/$header" "$tmp/$header"
  done
  rm -rf "$links" && mv "$tmp" "$links"
}

# Fetches (once) and builds one library into the prefix, unless its stamp
# says it is in.
build_one() {
  local name="$1" version="${VERSION[$1]}" source t0=$SECONDS
  if [[ -e "$PREFIX/stamps/$name" ]]; then
    say "  $name $version: cached"
    return
  fi
  source="$CACHE/src/${name}_$version"
  if [[ ! -d "$source" ]]; then
    say "  $name $version: fetching the source (apt-get source)"
    web_apt_fetch "$name" "$version" "$source" || return 1
  fi
  say "  $name $version: building with $JOBS job(s)"
  rm -rf "$PREFIX/work/$name"
  local build="build_$name"
  [[ "$name" == libsdl2 ]] && build=build_sdl2_with_checks
  "$build" "$source" "$PREFIX/work/$name" || return 1
  # The build tree goes (its logs stay beside it): the prefix keeps only
  # what the game's build reads.
  rm -rf "$PREFIX/work/$name"
  date -u +%FT%TZ >"$PREFIX/stamps/$name"
  say "  $name $version: built in $((SECONDS - t0)) s"
}

# The cache's key: the sources' versions, emcc's version and the recipe
# as bash reads it (the build functions without their comments, so a
# comment's edit builds nothing again).
recipe_key() {
  local name functions=(cmake_library)
  for name in "${LIBRARIES[@]}"; do functions+=("build_$name"); done
  { printf '%s\n' "$@"; declare -f "${functions[@]}"; } | sha256sum | cut -c1-16
}

main() {
  local started=$SECONDS
  mkdir -p "$CACHE"
  say "private apt configuration in $CACHE/apt (sources with deb-src, own lists)"
  web_apt_setup "$CACHE/apt"
  local name versions=() version
  for name in "${LIBRARIES[@]}"; do
    version="$(web_apt_source_version "$name")"
    versions+=("$name=$version")
  done
  local emcc_version key
  emcc_version="$(emcc --version | head -1)"
  key="$(recipe_key "$emcc_version" "${versions[@]}")"
  PREFIX="$CACHE/$key"
  mkdir -p "$PREFIX/include" "$PREFIX/lib" "$PREFIX/stamps" "$PREFIX/work" "$CACHE/src"
  printf '%s\n' "${versions[@]}" "$emcc_version" >"$PREFIX/recipe.txt"
  say "library cache $PREFIX ($emcc_version)"
  local entry
  declare -gA VERSION=()
  for entry in "${versions[@]}"; do VERSION["${entry%%=*}"]="${entry#*=}"; done
  # SDL's configure step is long and runs its checks one at a time: it
  # goes on beside the small libraries, which are in first.
  build_one libsdl2 &
  local sdl=$!
  build_one sqlite3 && build_one box2d && build_one freetype || { wait "$sdl"; return 1; }
  wait "$sdl" || return 1
  build_one libsdl2-ttf && build_one libsdl2-image && build_one libsdl2-mixer || return 1
  make_include_links
  say "libraries ready in $((SECONDS - started)) s: $PREFIX"
  echo "$PREFIX"
}

main "$@"
