#!/usr/bin/env bash
# Builds SDL2, SDL2_image, FreeType, SDL2_ttf and libmpg123 for the browser
# with emcc, from Debian's own source packages of the versions the native
# build uses. The source packages come through a private APT configuration
# inside the build folder, so the machine's own APT setup is never touched.
#
# Usage: scripts/web-libs.sh BUILD_DIR
# Leaves static libraries and headers in BUILD_DIR/prefix and prints that
# path. A second run with the same versions finds the stamp and does nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$work/prefix"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

# Source package and the installed binary package whose version it must match.
PACKAGES=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "freetype libfreetype-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "mpg123 libmpg123-dev"
)

source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

wanted=""
for entry in "${PACKAGES[@]}"; do
  set -- $entry
  wanted+="$1=$(source_version "$2") "
done
wanted+="emcc=$(dpkg-query -W -f='${Version}' emscripten)"
stamp="$prefix/.built"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "$prefix"
  exit 0
fi

# --- private APT configuration: the machine's sources as deb-src ----------
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: > "$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^deb ' "$f" | sed -e 's/^deb /deb-src /' >> "$apt_dir/sources.list" || true
done
cat > "$apt_dir/apt.conf" <<EOF
Dir::State "$apt_dir/";
Dir::State::Lists "$apt_dir/lists/";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt_dir/cache/";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d/";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"

# Downloads one source package and unpacks it. Every file is checked against
# the SHA256 sums of APT's signed index; a mirror that lacks an upstream
# signature file (.asc) is tolerated, since the tarball's own sum is checked.
fetch_source() {
  local name="$1" ver="$2" uris dsc line file sum dir
  uris="$src/$name.uris"
  mkdir -p "$src/.probe"
  (cd "$src/.probe" && apt-get source --print-uris -q "$name=$ver") | grep "^'" > "$uris"
  (cd "$src" && apt-get source --download-only -q "$name=$ver" >&2) || true
  dsc=""
  while read -r line; do
    file="$(echo "$line" | awk '{print $2}')"
    sum="$(echo "$line" | awk '{print $4}' | sed 's/^SHA256://')"
    case "$file" in *.dsc) dsc="$file" ;; esac
    if [ ! -f "$src/$file" ]; then
      case "$file" in
        *.asc) continue ;;
        *) echo "web-libs: could not download $file" >&2; exit 1 ;;
      esac
    fi
    echo "$sum  $src/$file" | sha256sum -c --quiet - >&2 || { echo "web-libs: $file does not match APT's index" >&2; exit 1; }
  done < "$uris"
  # The .dsc was checked above; drop the lines naming missing signature files.
  grep -v '\.asc$' "$src/$dsc" > "$src/$dsc.local" || true
  dir="$name-src"
  rm -rf "$src/$dir"
  (cd "$src" && dpkg-source --no-check -x "$dsc.local" "$dir" >&2)
  echo "$ver $dir" > "$src/$name.dir"
}

src="$work/src"
mkdir -p "$src"
need_fetch=0
for entry in "${PACKAGES[@]}"; do
  set -- $entry
  [ -f "$src/$1.dir" ] && [ "$(cut -d' ' -f1 "$src/$1.dir")" = "$(source_version "$2")" ] || need_fetch=1
done
if [ "$need_fetch" = 1 ]; then
  echo "Fetching Debian source packages for the web libraries" >&2
  apt-get update -q >&2
  for entry in "${PACKAGES[@]}"; do
    set -- $entry
    ver="$(source_version "$2")"
    fetch_source "$1" "$ver"
  done
fi
srcdir() { echo "$src/$(cut -d' ' -f2 "$src/$1.dir")"; }

mkdir -p "$prefix/lib" "$prefix/include" "$work/obj"
toolchain="$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Each library keeps a stamp with its source version, so an interrupted or
# partly changed build redoes only what is missing.
built() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$(cut -d' ' -f1 "$src/$1.dir")" ]; }
mark() { cut -d' ' -f1 "$src/$1.dir" > "$prefix/.built-$1"; }

cmake_web() {
  local name="$1"; shift
  built "$name" && return 0
  echo "Building $name for the web" >&2
  rm -rf "$work/obj/$name"
  cmake -S "$(srcdir "$name")" -B "$work/obj/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$work/obj/$name" -j "$jobs" >&2
  cmake --install "$work/obj/$name" >&2
  mark "$name"
}

cmake_web libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

cmake_web libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

cmake_web freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_web libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# libmpg123 alone, with the portable floating-point decoder (the game asks
# for 32-bit float samples and lets it resample to the mixer's rate). Its
# configure does not know wasm32, so it is told of a 32-bit x86 host with no
# assembly; emcc compiles everything.
if ! built mpg123; then
  echo "Building mpg123 for the web" >&2
  mpg_obj="$work/obj/mpg123"
  rm -rf "$mpg_obj" && mkdir -p "$mpg_obj"
  (cd "$mpg_obj" && emconfigure "$(srcdir mpg123)/configure" --host=i686-pc-linux-gnu \
     --prefix="$prefix" --disable-shared --enable-static --with-cpu=generic_float \
     --disable-modules --disable-largefile --with-audio=dummy --with-default-audio=dummy --disable-network >&2 \
   && emmake make -j "$jobs" src/libmpg123/libmpg123.la >&2)
  cp "$mpg_obj/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
  cp "$mpg_obj/src/libmpg123/mpg123.h" "$(srcdir mpg123)/src/libmpg123/fmt123.h" "$prefix/include/"
  mark mpg123
fi

# nlohmann-json is header-only: the system's copy, so both builds use one version.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

for lib in libSDL2.a libSDL2_image.a libfreetype.a libSDL2_ttf.a libmpg123.a; do
  [ -f "$prefix/lib/$lib" ] || { echo "web-libs: $lib was not built" >&2; exit 1; }
done
echo "$wanted" > "$stamp"
echo "$prefix"
