#!/usr/bin/env bash
# Builds the platform, NF-e and credit test programs with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, -O0: it compiles in about 60 % of the time of -O1, and the
# cases wait on the database, not on the code) into build-san/, only they and the libraries they
# link, and runs them. Any sanitizer report stops the program and fails the run.
# The tests that go through a server need CORVANTEL_SERVIDOR_TESTE, as for the normal ctest.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
source scripts/ccache.sh
jobs="${JOBS:-$(nproc)}"
san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
[ -f build-san/build.ninja ] || cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCORVANTEL_BENCH=OFF -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" \
  -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" >/dev/null
cmake --build build-san -j "$jobs" --target test_platform test_nfe_regras test_nfe test_credit_regras test_credit
export ASAN_OPTIONS="halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$raiz/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
cd build-san
ctest --output-on-failure -j "$jobs" -R '^(platform|nfe|nfe_regras|credit|credit_regras)$'
