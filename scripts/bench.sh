#!/usr/bin/env bash
# Builds the benchmarks in build/ (optimised core, see CMakeLists.txt) and
# runs each of them in full. Extra arguments go to every benchmark program,
# e.g. scripts/bench.sh --benchmark_repetitions=5
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
targets=()
for f in bench/*.cpp; do targets+=("bench_$(basename "$f" .cpp)"); done
cmake --build build --target "${targets[@]}" -j2
for t in "${targets[@]}"; do
  echo "== $t"
  "build/$t" "$@"
done
