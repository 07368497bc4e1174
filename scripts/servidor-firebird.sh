#!/usr/bin/env bash
# Starts (or stops) a Firebird server on localhost:3050 whose SYSDBA password is the program's.
# Usage: servidor-firebird.sh iniciar|parar
set -euo pipefail
SENHA="${CORVANTEL_SENHA_SYSDBA:-plumbroxi}"
SEGURANCA=/var/lib/firebird/3.0/system/security3.fdb
# The guard this script starts writes its process id here; stopping ends only that guard (and the
# server it watches over), never another Firebird process of the machine.
PIDFILE=/var/run/firebird/corvantel-fbguard.pid
case "${1:-iniciar}" in
  iniciar)
    # A server already answering on the port is used as it is; one on another port is not ours.
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      echo "Servidor Firebird já em execução em localhost:3050."
      exit 0
    fi
    # SYSDBA's password goes into the server's security database through the embedded engine.
    printf "create or alter user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$SENHA" \
      | isql-fb -q -user SYSDBA "$SEGURANCA" >/dev/null
    chown firebird:firebird "$SEGURANCA" 2>/dev/null || true
    mkdir -p /var/run/firebird /var/run/firebird3.0 && chown firebird:firebird /var/run/firebird /var/run/firebird3.0 2>/dev/null || true
    if command -v runuser >/dev/null && id firebird >/dev/null 2>&1; then
      runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$PIDFILE"
    else
      /usr/sbin/fbguard -daemon -forever -pidfile "$PIDFILE"
    fi
    for _ in $(seq 1 50); do
      (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && { echo "Servidor Firebird em localhost:3050."; exit 0; }
      sleep 0.2
    done
    echo "O servidor Firebird não respondeu em localhost:3050." >&2
    exit 1
    ;;
  parar)
    [ -f "$PIDFILE" ] || exit 0
    guarda="$(cat "$PIDFILE")"
    # The guard ends the server it started when it is asked to stop.
    kill "$guarda" 2>/dev/null || true
    for _ in $(seq 1 50); do
      kill -0 "$guarda" 2>/dev/null || break
      sleep 0.1
    done
    # The server it watched over may still be closing: a start right after would take it for running.
    for _ in $(seq 1 100); do
      (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null || break
      sleep 0.1
    done
    rm -f "$PIDFILE"
    ;;
esac
