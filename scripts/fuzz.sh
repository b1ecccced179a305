#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a while
# (QW_FUZZ_SECONDS, default 60) from its seed corpus and dictionary.
# Fails when a harness finds a crash, a hang or a sanitizer report; what it
# found is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${QW_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${QW_FUZZ_SECONDS:-60}"
bash scripts/install-deps.sh
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DQW_FUZZ=ON -DQW_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target template_fuzzer script_fuzzer
mkdir -p "$build/findings"

run() {
  local harness="$1" dict="$2"; shift 2
  local work="$build/corpus-$harness" log="$build/findings/$harness.log" code=0
  rm -rf "$work" && mkdir -p "$work"
  echo "fuzz: $harness for $seconds s"
  "$build/tests/fuzz/$harness" -dict="$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$harness-" "$work" "$@" >"$log" 2>&1 || code=$?
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==|SUMMARY|artifact_prefix)" "$log" || true
  echo "fuzz: $harness: $(ls "$work" | wc -l) inputs in its corpus, exit $code"
  if [ "$code" -ne 0 ]; then tail -50 "$log"; fi
  return "$code"
}

run template_fuzzer tests/fuzz/template.dict tests/fuzz/corpus/template assets/LEVELS assets/PREFABS
run script_fuzzer tests/fuzz/script.dict tests/fuzz/corpus/script tests/playthrough
