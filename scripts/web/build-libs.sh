#!/usr/bin/env bash
# Builds the libraries the browser build links, from the Debian sources that
# fetch-sources.sh left in CACHE/src, with Emscripten, as static libraries
# into CACHE/prefix. Each library is built once; a stamp file per library
# (named after its source version and this script's options) says it is done.
#   build-libs.sh CACHE_DIR
set -euo pipefail
cache="$1"
prefix="$cache/prefix"
work="$cache/work"
jobs="${QW_WEB_JOBS:-6}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export NODE_PATH=/usr/share/nodejs
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work"

# The only folder the packages' own find modules and pkg-config may look in.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=

srcdir() {  # the unpacked tree of a source package
  local d
  d=$(find "$cache/src/$1" -mindepth 1 -maxdepth 1 -type d | head -1)
  [ -n "$d" ] || { echo "web: no source for $1 in $cache/src" >&2; exit 1; }
  echo "$d"
}

cmake_lib() {  # cmake_lib PACKAGE [SUBDIR] -- CMAKE_ARGS...
  local pkg="$1"; shift
  local sub=""
  if [ "${1:-}" != "--" ]; then sub="/$1"; shift; fi
  shift  # --
  local src; src="$(srcdir "$pkg")$sub"
  local stamp="$prefix/.$pkg-$(basename "$(srcdir "$pkg")")-$(echo "$*" | md5sum | cut -c1-8)"
  [ -e "$stamp" ] && return 0
  echo "web: building $pkg"
  rm -rf "$work/$pkg"
  cmake -S "$src" -B "$work/$pkg" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" > "$work/$pkg.log" 2>&1 \
    || { tail -40 "$work/$pkg.log"; exit 1; }
  cmake --build "$work/$pkg" -j"$jobs" >> "$work/$pkg.log" 2>&1 || { tail -40 "$work/$pkg.log"; exit 1; }
  cmake --install "$work/$pkg" >> "$work/$pkg.log" 2>&1 || { tail -40 "$work/$pkg.log"; exit 1; }
  touch "$stamp"
}

# zlib: Debian's tree lacks the Windows files its CMake script wants, and the
# library is a handful of C files, so compile them directly.
zlib_src="$(srcdir zlib)"
zlib_stamp="$prefix/.zlib-$(basename "$zlib_src")"
if [ ! -e "$zlib_stamp" ]; then
  echo "web: building zlib"
  rm -rf "$work/zlib"; mkdir -p "$work/zlib"
  [ -e "$zlib_src/zconf.h" ] || cp "$zlib_src/zconf.h.included" "$zlib_src/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$zlib_src/$f.c" -o "$work/zlib/$f.o" &
  done
  wait
  emar rcs "$prefix/lib/libz.a" "$work/zlib/"*.o
  cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
  cat > "$prefix/lib/pkgconfig/zlib.pc" <<PC
prefix=$prefix
Name: zlib
Description: zlib compression library (built for the browser)
Version: $(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$zlib_src/zlib.h")
Libs: -L\${prefix}/lib -lz
Cflags: -I\${prefix}/include
PC
  touch "$zlib_stamp"
fi
cmake_lib libpng1.6 -- -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib freetype -- -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib harfbuzz -- -DHB_HAVE_FREETYPE=ON -DHB_BUILD_TESTS=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
  -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
cmake_lib libsdl2 -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
cmake_lib libsdl2-image -- -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
cmake_lib libsdl2-ttf -- -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
cmake_lib libsdl2-mixer -- -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
# Their CMake scripts write a pkg-config file only for shared builds.
for lib in SDL2_image SDL2_ttf SDL2_mixer; do
  [ -e "$prefix/lib/pkgconfig/$lib.pc" ] && continue
  cat > "$prefix/lib/pkgconfig/$lib.pc" <<PC
prefix=$prefix
Name: $lib
Description: $lib (built for the browser, static)
Version: 2
Requires: sdl2
Libs: -L\${prefix}/lib -l$lib
Cflags: -I\${prefix}/include/SDL2
PC
done
cmake_lib utf8proc -- -DUTF8PROC_INSTALL=ON -DUTF8PROC_ENABLE_TESTING=OFF

# SQLite: the amalgamation is generated from the source tree with the host's
# compiler and tclsh, then compiled with Emscripten.
sqlite_src="$(srcdir sqlite3)"
sqlite_stamp="$prefix/.sqlite3-$(basename "$sqlite_src")"
if [ ! -e "$sqlite_stamp" ]; then
  echo "web: building sqlite3"
  rm -rf "$work/sqlite3"; mkdir -p "$work/sqlite3"
  (cd "$work/sqlite3" && "$sqlite_src/configure" --disable-tcl > configure.log 2>&1 && make sqlite3.c > make.log 2>&1) \
    || { tail -30 "$work/sqlite3/"*.log; exit 1; }
  emcc -O2 -c "$work/sqlite3/sqlite3.c" -o "$work/sqlite3/sqlite3.o" \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_FOREIGN_KEYS=1
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3/sqlite3.o"
  cp "$work/sqlite3/sqlite3.h" "$work/sqlite3/sqlite3ext.h" "$prefix/include/"
  version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$work/sqlite3/sqlite3.h")
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
Name: SQLite
Description: SQL database engine (built for the browser)
Version: $version
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
PC
  touch "$sqlite_stamp"
fi
# nlohmann/json is headers alone: the host's copy (installed for the desktop
# build) serves, placed in the prefix so no host include folder is searched.
if [ ! -e "$prefix/include/nlohmann/json.hpp" ]; then
  [ -e /usr/include/nlohmann/json.hpp ] || { echo "web: nlohmann-json3-dev is not installed" >&2; exit 1; }
  cp -r /usr/include/nlohmann "$prefix/include/"
  mkdir -p "$prefix/share/cmake"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi
echo "web: libraries ready in $prefix"
