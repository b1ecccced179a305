#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test
# (unit tests and the playthrough scripts), headless.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QW_BUILD_DIR:-build}"
bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QW_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
(cd "$build" && ctest --output-on-failure -j"$(nproc)" ${QW_CTEST_ARGS:-})
