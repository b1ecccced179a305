#!/usr/bin/env bash
# The game on a phone's processor: installs the arm64 cross toolchain, qemu-user
# and the arm64 libraries beside the native ones (install-deps.sh --arm64),
# builds the game and its tests for arm64 in build-arm64/
# (cmake/toolchain-aarch64.cmake), runs the unit tests and every playthrough
# under qemu-user through CTest, as scripts/test.sh does natively, and holds
# the screenshots the arm64 playthroughs took against the native build's.
#
# QW_BUILD_DIR (build-arm64), QW_NATIVE_BUILD_DIR (build): the two build
# folders; QW_JOBS (nproc): parallel compiles and tests; QW_CTEST_ARGS: more
# CTest arguments (say -R play\. for the playthroughs alone);
# QW_SCREENSHOT_RANGE (see below). The last result is in docs/android.md.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QW_BUILD_DIR:-build-arm64}"
native="${QW_NATIVE_BUILD_DIR:-build}"
jobs="${QW_JOBS:-$(nproc)}"
# The game's own numbers are the same on both (-ffp-contract=off in
# CMakeLists.txt), but SDL's software renderer blends a picture that has no
# colour or alpha modulation (a filled shape's triangles, an emoji, an image
# with its own alpha) through a SIMD routine on x86-64 and through plain C on
# arm64, and the C one comes out 0 to 2 steps higher per blend (every source,
# destination and alpha value checked; never lower). Modulated copies,
# textured triangles and filled rectangles come out the same on both. Stacked
# translucent layers add up: every picture the playthroughs take lies within 0
# to 6 steps above the native one. So an arm64 channel may be up to 6 brighter
# and never darker: a misplaced, missing or wrongly coloured thing on arm64
# falls outside that.
range="${QW_SCREENSHOT_RANGE:-0:6}"
start=$(date +%s)
stamp() { echo "$(( $(date +%s) - start )) s"; }

echo "== install (native and arm64) =="
bash scripts/install-deps.sh --arm64
echo "install done at $(stamp)"

echo "== native build and its playthroughs (the reference screenshots) =="
cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QW_CMAKE_ARGS:-} >/dev/null
cmake --build "$native" -j"$jobs" --target quizzlewick
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
rm -rf "$native/tests/playthrough-screenshots" "$native/tests/playthrough-screenshots-ads"
(cd "$native" && ctest -j"$jobs" -R '^play\.' -LE web --output-on-failure | tail -n 4)
echo "native playthroughs done at $(stamp)"

echo "== arm64 build =="
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQW_BENCH=OFF ${QW_CMAKE_ARGS:-}
build_start=$(date +%s)
cmake --build "$build" -j"$jobs"
echo "arm64 build: $(( $(date +%s) - build_start )) s (done at $(stamp))"

echo "== arm64 tests under qemu-user =="
# The browser tests play the page, and the death test starts the test binary
# again from inside itself (see tests/CMakeLists.txt): neither runs here.
rm -rf "$build/tests/playthrough-screenshots" "$build/tests/playthrough-screenshots-ads"
test_start=$(date +%s)
(cd "$build" && ctest --output-on-failure -j"$jobs" -LE 'web|reexec' ${QW_CTEST_ARGS:-})
echo "arm64 tests: $(( $(date +%s) - test_start )) s (done at $(stamp))"

echo "== screenshots: arm64 against native =="
# Puzzles 1 to 10 and the gallery must be there; every other picture both
# runs took is held to the same range.
required=(P1-not-equal P2-solved P3-solved P4-solved P5-right P6-solved P7-right P8-solved P9-solved P10-solved
          journey_gallery gallery_over_68 gallery_over_76)
shots=("${required[@]}")
if [ -z "${QW_CTEST_ARGS:-}" ]; then
  for f in "$build"/tests/playthrough-screenshots/*.png; do
    name=$(basename "$f" .png)
    [[ " ${required[*]} " == *" $name "* ]] || shots+=("$name")
  done
fi
python3 scripts/compare_screenshots.py --range "$range" \
  "$native/tests/playthrough-screenshots" "$build/tests/playthrough-screenshots" "${shots[@]}"
# The journeys played again with the simulated ad network keep theirs apart.
if [ -z "${QW_CTEST_ARGS:-}" ]; then
  shots=()
  for f in "$build"/tests/playthrough-screenshots-ads/*.png; do
    [ -e "$f" ] && shots+=("$(basename "$f" .png)")
  done
  if [ ${#shots[@]} -gt 0 ]; then
    python3 scripts/compare_screenshots.py --range "$range" \
      "$native/tests/playthrough-screenshots-ads" "$build/tests/playthrough-screenshots-ads" "${shots[@]}"
  fi
fi
echo "test-arm64: everything passed in $(stamp)"
