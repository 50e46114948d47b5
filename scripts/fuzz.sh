#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (build-fuzz/) and runs
# every one of them for SECONDS each (default 60), one at a time unless
# ZW_FUZZ_JOBS says otherwise. What a run adds to the corpus, and any crash
# input, stay in build-fuzz/fuzz-work/ (git-ignored), so later runs go on
# from there. Prints executions, coverage and crashes per harness, then
# ctest's summary line; fails when any harness found something.
# Usage: scripts/fuzz.sh [seconds]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
secs=${1:-60}
jobs=${ZW_FUZZ_JOBS:-1}
build=build-fuzz
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DZW_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
  -DZW_FUZZ_SECONDS="$secs" > /dev/null || { echo "configuring the fuzz build failed"; exit 1; }
cmake --build "$build" -j "$(nproc)" > "$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }

log=$build/fuzz-run.log
touch "$build/fuzz-run.start"
ctest --test-dir "$build" -L fuzz -j "$jobs" -V > "$log" 2>&1
rc=$?

# ctest -V prefixes each test's output with its number ("3: #1000 DONE …").
printf '%-20s %12s %8s %8s %s\n' harness executions cov ft crashes
sed -nE 's/^ *Start +([0-9]+): fuzz_(.*)$/\1 \2/p' "$log" | while read -r n t; do
  runs=$(sed -nE "s/^$n: stat::number_of_executed_units: ([0-9]+).*/\1/p" "$log" | tail -1)
  cov=$(grep -E "^$n: #[0-9]+.*cov: " "$log" | tail -1)
  crashes=$(find "$build/fuzz-work/crashes/$t" -type f -newer "$build/fuzz-run.start" \
             \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-20s %12s %8s %8s %s\n' "$t" "${runs:-?}" \
    "$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$cov")" "$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$cov")" "$crashes"
done
grep -E '^[0-9]+: (invariant broken|SUMMARY|==[0-9]+==ERROR)' "$log" | head -20
grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1
exit $rc
