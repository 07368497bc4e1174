#!/usr/bin/env bash
# Runs one test program as N gtest shards at once (N = the first argument, at most the processors
# this process may use), each case in exactly one shard, and fails when any shard fails. The output
# of each shard is printed whole, one after another. ctest calls it for the long test programs;
# their cases each work on their own copy of the database, so the shards share no file.
set -uo pipefail
n="$1"
shift
livres="$(nproc)"
[ "$n" -gt "$livres" ] && n="$livres"
[ "$n" -lt 1 ] && n=1
if [ "$n" -eq 1 ]; then
  exec "$@"
fi
pasta="$(mktemp -d)"
pids=()
parar() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done
  wait
  rm -rf "$pasta"
  exit 1
}
trap parar INT TERM
for ((i = 0; i < n; i++)); do
  GTEST_TOTAL_SHARDS="$n" GTEST_SHARD_INDEX="$i" "$@" >"$pasta/$i.log" 2>&1 &
  pids+=("$!")
done
falhou=0
for ((i = 0; i < n; i++)); do
  wait "${pids[$i]}"
  codigo=$?
  echo "=== fatia $((i + 1)) de $n (código $codigo)"
  cat "$pasta/$i.log"
  [ "$codigo" -ne 0 ] && falhou=1
done
rm -rf "$pasta"
exit "$falhou"
