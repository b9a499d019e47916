#!/usr/bin/env bash
# Installs what is missing on a Debian machine and builds the project.
# Usage: scripts/setup.sh [release|debug|sanitize|fuzz]
# (fuzz builds only the fuzz targets, with clang, in build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libmpg123-dev
  nlohmann-json3-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}" >&2
fi

mode="${1:-release}"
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
