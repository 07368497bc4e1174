#!/usr/bin/env bash
# Installs what is missing, builds, creates the embedded databases on the first start, and starts
# the program. The working folder (Config.dat, Cvterros.log, bin/ and Dados/) is reported.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
bash scripts/dependencias.sh
# Only the program and the database-creation command: the test command builds the rest.
CORVANTEL_ALVOS="corvantel corvantel-criarbanco" bash scripts/compilar.sh
programa="$raiz/build/src/app"
trabalho="${CORVANTEL_PASTA:-$HOME/Corvantel}"
caixa="${CORVANTEL_CAIXA:-CAIXA001}"
mkdir -p "$trabalho/Dados" "$trabalho/bin" "$programa/data"
if [ ! -f "$trabalho/Dados/BDCORVANTEL.FDB" ]; then
  "$programa/corvantel-criarbanco" --caixa "$caixa" \
    "$trabalho/Dados/BDCORVANTEL.FDB" "$trabalho/Dados/BDAuxiliar.FDB"
fi
if [ ! -s "$trabalho/Config.dat" ]; then
  printf '%s;%s;%s;N\r\n' "$trabalho/Dados/BDCORVANTEL.FDB" "$caixa" "$trabalho/Dados/BDAuxiliar.FDB" \
    > "$trabalho/Config.dat"
fi
echo "Pasta de trabalho: $trabalho (Config.dat, Cvterros.log, bin/, Dados/)"
cd "$trabalho"
exec "$programa/corvantel" "$@"
