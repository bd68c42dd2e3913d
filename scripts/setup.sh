#!/usr/bin/env bash
# Installs what Stage Strike needs from Debian's packages (only what is
# missing), then configures and builds one tree.
#
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
#
# STAGESTRIKE_TARGET=NAME builds only that target (and what it needs), as
# scripts/run.sh does with the executable; everything is built otherwise.
#
# Works as root on a fresh Debian 12 machine, or as a user with sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libbox2d-dev libglm-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libcli11-dev libfmt-dev libtomlplusplus-dev
  clang-format cppcheck
  nodejs
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${#missing[@]} missing package(s): ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: every package is already installed"
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"
shift || true

JOBS="$(nproc 2>/dev/null || echo 2)"
echo "setup: configuring $BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
if [[ -n "${STAGESTRIKE_TARGET:-}" ]]; then
  echo "setup: building $STAGESTRIKE_TARGET with $JOBS job(s)"
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$STAGESTRIKE_TARGET"
else
  echo "setup: building with $JOBS job(s)"
  cmake --build "$BUILD_DIR" -j "$JOBS"
fi
