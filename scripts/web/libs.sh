#!/usr/bin/env bash
# The browser build's libraries, built with emcc from Debian's own sources
# into a cache keyed by the sources' versions, emcc's version and this
# recipe: a change of any of them builds again, into a new folder.
#
#   scripts/web/libs.sh    prints the ready prefix (include/, lib/,
#                          include-links/) on its last line of stdout
#
# STAGESTRIKE_WEB_CACHE chooses the cache (default ~/.cache/stagestrike-web);
# JOBS the parallel jobs (default: the cores this process may use). Once
# every library is in, the prefix is also written to
# STAGESTRIKE_WEB_PATH_FILE (default /work/web-cache-path.txt, when /work
# exists; empty: nowhere) for builds that wait for it.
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
  rm -rf "$build" && cp -a "$source" "$build"
  (cd "$build" && ./configure --quiet >"$build.configure.log" 2>&1 && make -s sqlite3.c >"$build.amalgamation.log" 2>&1) ||
    { say "sqlite3: making the amalgamation failed (logs: $build.*.log)"; return 1; }
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$PREFIX/include/"
}

build_box2d() {
  cmake_library box2d "$1" "$2" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
}

# No threads: SDL would add -pthread to everything that links it.
build_libsdl2() {
  cmake_library SDL2 "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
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
  local entry source t0
  for entry in "${versions[@]}"; do
    name="${entry%%=*}" version="${entry#*=}"
    if [[ -e "$PREFIX/stamps/$name" ]]; then
      say "  $name $version: cached"
      continue
    fi
    source="$CACHE/src/${name}_$version"
    if [[ ! -d "$source" ]]; then
      say "  $name $version: fetching the source (apt-get source)"
      web_apt_fetch "$name" "$version" "$source"
    fi
    say "  $name $version: building with $JOBS job(s)"
    t0=$SECONDS
    rm -rf "$PREFIX/work/$name"
    "build_$name" "$source" "$PREFIX/work/$name"
    date -u +%FT%TZ >"$PREFIX/stamps/$name"
    say "  $name $version: built in $((SECONDS - t0)) s"
  done
  make_include_links
  local note="${STAGESTRIKE_WEB_PATH_FILE-/work/web-cache-path.txt}"
  if [[ -n "$note" && -d "$(dirname "$note")" ]]; then
    echo "$PREFIX" >"$note.new" && mv "$note.new" "$note"
  fi
  say "libraries ready in $((SECONDS - started)) s: $PREFIX"
  echo "$PREFIX"
}

main "$@"
