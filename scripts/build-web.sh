#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, quizzlewick.js,
# .wasm, .data, the manifest, icons, service worker and privacy policy, and
# their compressed copies): installs Debian's Emscripten, fetches the Debian
# sources of SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, HarfBuzz,
# libpng, zlib, SQLite and utf8proc, builds
# them for the browser once into a cache folder (QW_WEB_CACHE, default
# ~/.cache/quizzlewick-web), then builds the game from the same sources as
# the desktop, with the fonts cut to what the game shows. Serve the folder
# with the compressed copies, as a real web server would:
#   python3 scripts/serve-web.py --dir build-web --port 8000
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QW_WEB_BUILD_DIR:-build-web}"
cache="${QW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quizzlewick-web}"
jobs="${QW_WEB_JOBS:-$(nproc)}"

# dpkg-dev unpacks the sources, tcl makes SQLite's single-file source,
# fontTools cuts the fonts, brotli writes the .br copies.
bash scripts/install-deps.sh emscripten node-acorn dpkg-dev tcl python3-fonttools brotli
export NODE_PATH=/usr/share/nodejs

bash scripts/web/fetch-sources.sh "$cache" \
  libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype harfbuzz libpng1.6 zlib sqlite3 utf8proc
QW_WEB_JOBS="$jobs" bash scripts/web/build-libs.sh "$cache"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DQW_WEB_PREFIX="$cache/prefix" -DQW_BENCH=OFF -DQW_WEB_PYTHON=/usr/bin/python3
cmake --build "$build" -j"$jobs" --target qw_web_page
echo "web: the page is in $build/ (serve it: python3 scripts/serve-web.py --dir $build --port 8000)"
