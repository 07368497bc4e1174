#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/, only they and the libraries they link, and runs each once over its saved
# corpus. The tests replay the same corpora under the normal build; this catches what only clang
# refuses and what only the sanitizers see.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
source scripts/ccache.sh
jobs="${JOBS:-$(nproc)}"
# -O0: the corpus is replayed once, not fuzzed for hours, and the sanitizers see as much; it
# compiles in about 60 % of the time of -O1. This build compiles every file alone (no unity
# batches, the other builds' way), so a file that leans on a neighbour's includes or names fails
# here; it is the smallest of the test command's builds.
[ -f build-fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCORVANTEL_FUZZ=ON \
  -DCORVANTEL_TESTS=OFF -DCORVANTEL_BENCH=OFF -DCORVANTEL_UNITY=OFF -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" >/dev/null
alvos=()
for f in fuzz/fuzz_*.cpp; do alvos+=("$(basename "$f" .cpp)"); done
cmake --build build-fuzz -j "$jobs" $(printf -- '--target %s ' "${alvos[@]}")
for a in "${alvos[@]}"; do
  # Files as arguments: each is run once and the corpus folder is never written to.
  find "fuzz/corpus/$a" -type f -print0 | xargs -0 "build-fuzz/fuzz/$a" >"build-fuzz/$a.log" 2>&1 || {
    tail -n 40 "build-fuzz/$a.log"
    echo "O alvo $a falhou sobre o seu corpus (build-fuzz/$a.log)." >&2
    exit 1
  }
  echo "$a: corpus reproduzido"
done
