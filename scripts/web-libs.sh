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
wanted+="emcc=$(dpkg-query -W -f='${Version}' emscripten) "
# Every option below is in this script: a changed script checks each
# library's own stamp again.
wanted+="recipe=$(sha256sum "$0" | cut -c1-16)"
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

# Each library keeps a stamp with its source version and a digest of the
# options it is built with and of the stamps of the libraries it is built on,
# so a changed option rebuilds it (and what builds on it), and an interrupted
# or partly changed build redoes only what is missing.
# Usage: stamp_of NAME [OPTION...]; the libraries built on are in $deps.
deps=""
stamp_of() {
  local name="$1"; shift
  local dep_stamps="" d
  for d in $deps; do dep_stamps+="$(cat "$prefix/.built-$d" 2>/dev/null) "; done
  echo "$(cut -d' ' -f1 "$src/$name.dir") $(printf '%s\n' "$@" "$dep_stamps" | sha256sum | cut -c1-16)"
}
built() { local name="$1"; shift; [ -f "$prefix/.built-$name" ] && [ "$(cat "$prefix/.built-$name")" = "$(stamp_of "$name" "$@")" ]; }
mark() { local name="$1"; shift; stamp_of "$name" "$@" > "$prefix/.built-$name"; }

# Every library is built for size: all of it arrives before the title, and
# the game's per-frame work in them is small.
cmake_common=(-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_SHARED_LIBS=OFF)
# Usage: cmake_web NAME [CMAKE_OPTION...]; a function named prepare_NAME, if
# there is one, runs between configuring and building (in the build folder).
cmake_web() {
  local name="$1"; shift
  local hook="prepare_${name//-/_}" extra=""
  declare -F "$hook" > /dev/null && extra="$(declare -f "$hook")"
  built "$name" "${cmake_common[@]}" "$@" "$extra" && return 0
  echo "Building $name for the web" >&2
  rm -rf "$work/obj/$name"
  cmake -S "$(srcdir "$name")" -B "$work/obj/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "${cmake_common[@]}" "$@" >&2
  if [ -n "$extra" ]; then (cd "$work/obj/$name" && "$hook"); fi
  cmake --build "$work/obj/$name" -j "$jobs" >&2
  cmake --install "$work/obj/$name" >&2
  mark "$name" "${cmake_common[@]}" "$@" "$extra"
}

# SDL without what the game never uses in a browser: no game controllers,
# haptics, sensors, power or locale queries, no disk-writer audio or
# offscreen video, no YUV textures and no RLE surfaces. The software
# renderer and its blitters stay: they draw the 2D-canvas fallback.
cmake_web libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF \
  "-DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0"
deps="libsdl2"

# SDL_image with the two formats the game loads and saves, PNG and JPEG
# (through its bundled stb loader, so no libpng or libjpeg is needed).
cmake_web libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

# FreeType with what SDL_ttf needs for the game's TrueType fonts: the
# TrueType driver and its sfnt tables, the auto-hinter (the fonts carry no
# hinting instructions, so it is the hinter FreeType picks for them, and the
# bytecode interpreter is left out) and the anti-aliasing rasterizer. No
# other font formats, no compressed or Mac resource fonts, no colour, SVG or
# variable fonts, no glyph names. prepare_freetype writes the module list and turns the options off in the options header
# that the configure step made (the build and the installed headers use it).
prepare_freetype() {
  local cfg=include/freetype/config m opt
  local modules="autofit_module_class:FT_Module_Class tt_driver_class:FT_Driver_ClassRec
    sfnt_module_class:FT_Module_Class ft_smooth_renderer_class:FT_Renderer_Class"
  local off="FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES
    FT_CONFIG_OPTION_ADOBE_GLYPH_LIST FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
    FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_COLOR_LAYERS
    TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING
    TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF"
  for m in $modules; do echo "FT_USE_MODULE( ${m#*:}, ${m%%:*} )"; done > "$cfg/ftmodule.h"
  for opt in $off; do
    grep -Eq "^#define $opt\b" "$cfg/ftoption.h" || { echo "web-libs: no $opt in FreeType's options" >&2; return 1; }
    sed -i -E "s|^#define $opt\b.*|/* #undef $opt */|" "$cfg/ftoption.h"
  done
}
deps=""
cmake_web freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

deps="libsdl2 freetype"
cmake_web libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# libmpg123 alone, with the portable floating-point decoder (the game asks
# for 32-bit float samples and lets it resample to the mixer's rate), and
# without what the game never asks of it: layers I and II (it plays layer III
# only), integer output, downsampling, the equalizer, reading ID3v2 and ICY
# tags (they are still skipped), console messages. Its tables are computed
# when a decoder is made (under a millisecond) rather than shipped: 30 KB of
# floats that do not compress. Its configure does not know wasm32, so it is
# told of a 32-bit x86 host with no assembly; emcc compiles everything. Its
# own optimisation flags are replaced by the size-first ones.
deps=""
mpg_opts=(--host=i686-pc-linux-gnu --disable-shared --enable-static --with-cpu=generic_float
  --with-optimization=0 --disable-modules --disable-largefile --with-audio=dummy --with-default-audio=dummy
  --disable-network --disable-8bit --disable-16bit --disable-32bit --disable-downsample --disable-equalizer
  --disable-id3v2 --disable-icy --disable-string --disable-messages --disable-feature_report
  --disable-layer1 --disable-layer2 --enable-runtime-tables)
mpg_cflags="-Os -DNDEBUG -fomit-frame-pointer -ffast-math"
if ! built mpg123 "${mpg_opts[@]}" "$mpg_cflags"; then
  echo "Building mpg123 for the web" >&2
  mpg_obj="$work/obj/mpg123"
  rm -rf "$mpg_obj" && mkdir -p "$mpg_obj"
  (cd "$mpg_obj" && CFLAGS="$mpg_cflags" emconfigure "$(srcdir mpg123)/configure" --prefix="$prefix" "${mpg_opts[@]}" >&2 \
   && emmake make -j "$jobs" src/libmpg123/libmpg123.la >&2)
  cp "$mpg_obj/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
  cp "$mpg_obj/src/libmpg123/mpg123.h" "$(srcdir mpg123)/src/libmpg123/fmt123.h" "$prefix/include/"
  mark mpg123 "${mpg_opts[@]}" "$mpg_cflags"
fi

# nlohmann-json is header-only: the system's copy, so both builds use one version.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

for lib in libSDL2.a libSDL2_image.a libfreetype.a libSDL2_ttf.a libmpg123.a; do
  [ -f "$prefix/lib/$lib" ] || { echo "web-libs: $lib was not built" >&2; exit 1; }
done
echo "$wanted" > "$stamp"
echo "$prefix"
