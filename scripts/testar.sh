#!/usr/bin/env bash
# Installs what is missing, builds (the fuzz targets with clang too), starts a Firebird server on localhost for the server tests,
# and runs every test (ctest). Benchmarks are built but not run.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
bash scripts/dependencias.sh
bash scripts/compilar.sh
# The fuzz targets under clang with the sanitizers, each run over its corpus.
bash scripts/compilar-fuzz.sh
iniciou=0
# The server tests go to localhost:3050: what counts is that the port answers (a Firebird of
# another port, or of another folder, is no server for them).
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  if bash scripts/servidor-firebird.sh iniciar; then iniciou=1; fi
fi
parar() { [ "$iniciou" = 1 ] && bash "$raiz/scripts/servidor-firebird.sh" parar || true; }
trap parar EXIT
export CORVANTEL_SERVIDOR_TESTE="${CORVANTEL_SERVIDOR_TESTE:-localhost}"
cd build
ctest --output-on-failure -j "${JOBS:-$(nproc)}"
# The platform, NF-e and credit tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
bash "$raiz/scripts/testar-sanitizadores.sh"
