#!/usr/bin/env bash
# Runs every test layer: native unit tests (ASan/UBSan), the concurrency tests
# (TSan), the benchmarks briefly, the fuzz harnesses briefly, the
# Windows-layer tests under Wine, the import-table check, and the end-to-end
# tests of Zeigwerk.exe under Xvfb (pytest, tests/e2e).
# Usage: scripts/test.sh            everything
#        ZW_SKIP_E2E=1 scripts/test.sh   without the end-to-end layer
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh" || { echo "installing dependencies failed"; exit 1; }
source "$root/scripts/wine-env.sh"

passed=0; failed=0; skipped=0; broken=()
count() {  # count LOGFILE LAYER: adds ctest's totals to ours
  local line f n s d
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1)
  if [ -z "$line" ]; then broken+=("$2"); failed=$((failed + 1)); return; fi
  n=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  f=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  # ctest counts a skipped test among the passed ones and leaves a disabled
  # one out of the total; both are skips here.
  s=$(grep -c '\*\*\*Skipped' "$1"); d=$(grep -c '\*\*\*Not Run (Disabled)' "$1")
  passed=$((passed + n - f - s)); failed=$((failed + f)); skipped=$((skipped + s + d))
  [ "$f" -eq 0 ] || broken+=("$2")
}
count_pytest() {  # count_pytest LOGFILE LAYER: adds pytest's closing summary ("1 failed, 60 passed, 2 skipped in 9s")
  local line f
  line=$(grep -E '^=* ?[0-9]+ [a-z]+.* in [0-9.]+s' "$1" | tail -1)
  if [ -z "$line" ]; then broken+=("$2"); failed=$((failed + 1)); return; fi
  f=$(summed "$line" failed 'errors?')
  passed=$((passed + $(summed "$line" passed xpassed))); failed=$((failed + f))
  skipped=$((skipped + $(summed "$line" skipped xfailed)))
  [ "$f" -eq 0 ] || broken+=("$2")
}
summed() {  # summed LINE WORD...: the sum of the counts before those words
  local line=$1 t=0 w n; shift
  for w; do n=$(grep -oE "[0-9]+ $w\b" <<<"$line" | grep -oE '^[0-9]+'); t=$((t + ${n:-0})); done
  echo "$t"
}
layer() {  # layer NAME COMMAND...: runs a step, logs it, and notes a failure of the step itself
  local name=$1; shift
  echo "== $name"
  if ! "$@" > "build-logs/$name.log" 2>&1; then tail -40 "build-logs/$name.log"; return 1; fi
}
mkdir -p build-logs
jobs=$(nproc)

# Native build and tests.
if layer native-build bash -c "cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug && cmake --build build -j $jobs"; then
  ctest --test-dir build -L 'native|bench' -j "$jobs" --output-on-failure > build-logs/native-tests.log 2>&1
  grep -E 'Failed|\*\*\*' build-logs/native-tests.log | head -40
  count build-logs/native-tests.log native
else broken+=(native-build); failed=$((failed + 1)); fi

# libFuzzer harnesses, 10 s each (scripts/fuzz.sh runs them longer).
layer fuzz env ZW_FUZZ_JOBS="$jobs" scripts/fuzz.sh 10
count build-logs/fuzz.log fuzz

# Windows build and the Wine layer.
if layer win-build bash -c "cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64-posix.cmake -DCMAKE_BUILD_TYPE=Release && cmake --build build-win -j $jobs"; then
  zw_wine_prefix "$root/build-win/wineprefix"
  ctest --test-dir build-win --output-on-failure > build-logs/wine-tests.log 2>&1
  grep -E 'Failed|\*\*\*' build-logs/wine-tests.log | head -40
  count build-logs/wine-tests.log wine
  zw_wine_stop

  if [ -z "${ZW_SKIP_E2E:-}" ]; then
    pytest-3 tests/e2e --exe "$root/build-win/Zeigwerk.exe" > build-logs/e2e.log 2>&1
    grep -E '^(FAILED|ERROR|SKIPPED)' build-logs/e2e.log | head -40
    count_pytest build-logs/e2e.log e2e
  fi
else broken+=(win-build); failed=$((failed + 1)); fi

echo
[ ${#broken[@]} -eq 0 ] || echo "failing layers: ${broken[*]} (logs in build-logs/)"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
