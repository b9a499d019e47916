#!/usr/bin/env bash
# Installs what is missing on a Debian machine and builds the project.
# Usage: scripts/setup.sh [release|debug|sanitize|fuzz|web]
# (fuzz builds only the fuzz targets, with clang, in build/fuzz; web builds
# the WebAssembly version into build/web/site, the libraries it needs once
# into build/web-libs, and installs the browser tests' npm packages from
# web/package-lock.json)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-release}"

# Mesa's EGL and GL drivers: the tests draw on OpenGL ES 2 without a
# display too (SDL's offscreen video driver).
PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libmpg123-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  libegl1 libgles2 libegl-mesa0 libgl1-mesa-dri
  clang libclang-rt-14-dev
)
# The web build: emcc, Debian's source-package tools, node and npm for the
# local server and the browser tests, and the browser they drive.
[ "$mode" = web ] && PACKAGES+=(emscripten dpkg-dev nodejs npm chromium)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" && continue
  # npm comes with some builds of node; a working one is enough.
  [ "$p" = npm ] && command -v npm >/dev/null && continue
  missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}" >&2
fi

if [ "$mode" = web ]; then
  export NODE_PATH=/usr/share/nodejs  # emcc needs Debian's node modules (acorn)
  prefix=$(scripts/web-libs.sh build/web-libs | tail -n 1)
  if [ ! -d web/node_modules/playwright-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    (cd web && npm ci --no-audit --no-fund >&2)
  fi
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release -DVELLORA_WEB_PREFIX="$prefix" \
    -DVELLORA_TESTS=OFF -DVELLORA_BENCH=OFF -DVELLORA_TOOLS=OFF >&2
  cmake --build build/web -j "$(nproc)" --target vellora >&2
  echo build/web
  exit 0
fi

case "$mode" in
  release)  dir=build/release;  args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)    dir=build/debug;    args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir=build/sanitize; args=(-DCMAKE_BUILD_TYPE=Debug -DVELLORA_SANITIZE=ON) ;;
  fuzz)     dir=build/fuzz;     args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang
                                      -DCMAKE_CXX_COMPILER=clang++ -DVELLORA_FUZZ=ON -DVELLORA_TESTS=OFF
                                      -DVELLORA_BENCH=OFF -DVELLORA_TOOLS=OFF) ;;
  *) echo "unknown build mode: $mode" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" "${args[@]}" >&2
if [ "$mode" = fuzz ]; then
  cmake --build "$dir" --target fuzz_settings -j "$(nproc)" >&2
else
  cmake --build "$dir" -j "$(nproc)" >&2
fi
echo "$dir"
