#!/usr/bin/env bash
# Configures and builds into build/ (Ninja, ccache). CORVANTEL_ALVOS names the targets to build
# (all of them when empty).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
source scripts/ccache.sh
jobs="${JOBS:-$(nproc)}"
alvos=()
for a in ${CORVANTEL_ALVOS:-}; do alvos+=(--target "$a"); done
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${TIPO_BUILD:-Release}" "$@"
log="$(mktemp)"
if ! cmake --build build -j "$jobs" "${alvos[@]}" 2>&1 | tee "$log"; then
  # Qt's automoc can keep a stale list after new Q_OBJECT headers arrive (a rebase, a pull):
  # clear its caches and build once more.
  if grep -q "undefined reference to .vtable for" "$log"; then
    echo "Limpando os caches do automoc e compilando de novo..."
    find build -name '*_autogen' -type d -prune -exec rm -rf {} +
    find build -name ParseCache.txt -delete
    rm -f "$log"
    cmake -S . -B build >/dev/null
    cmake --build build -j "$jobs" "${alvos[@]}"
    exit $?
  fi
  rm -f "$log"
  exit 1
fi
rm -f "$log"
