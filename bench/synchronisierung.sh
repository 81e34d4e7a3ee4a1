#!/bin/sh
# Runs the synchronisation benchmark against an FTP server: this program's download (into empty
# folders, and again with nothing changed) and upload, each against lftp's mirror of the same
# folder on the same server in the same run. lftp is needed here only.
# A full run takes about a quarter of an hour on loopback (a minute's rest before each full
# transfer; VELMORA_SYNC_RUHE sets the seconds).
# VELMORA_SYNC_TLS=1 runs it against the same server with explicit TLS on both sides (run it
# beside a plain run and compare the ratios TLS/plain of each side). VELMORA_SYNC_SERVER
# chooses the server (pyftpdlib, vsftpd, proftpd, pure-ftpd); VELMORA_SYNC_SERVER=alle runs it
# against vsftpd, proftpd and pure-ftpd one after the other, each plain and with TLS.
# VELMORA_SYNC_LEITUNG chooses the line between program and server: loopback (the default), or
# buero, an emulated office line (DSL: 15 ms each way, 20 Mbit/s; ../shared/tools/
# bueroleitung.py, as root) with the server in the line's network namespace and both this
# program and lftp reaching it over the line; VELMORA_SYNC_LEITUNGSNUMMER picks the line (0;
# take another when another run uses that one). The line is taken down at the end.
# VELMORA_SYNC_PROGRAMM runs another build of the benchmark (a copy made before a change).
# Each download's label tells which control connection read how many files (the server's log;
# "104+67": two connections), and Velmora_neue_Verbindungen the connections this program opened.
set -e
cd "$(dirname "$0")/.."
command -v lftp >/dev/null 2>&1 || apt-get install -y lftp
case "${VELMORA_SYNC_LEITUNG:-loopback}" in
loopback) ;;
buero)
    # Beside the project's checkout, or beside the folder of its worktrees.
    werkzeug=../shared/tools/bueroleitung.py
    [ -x "$werkzeug" ] || werkzeug=../../shared/tools/bueroleitung.py
    nummer="${VELMORA_SYNC_LEITUNGSNUMMER:-0}"
    "$werkzeug" auf "$nummer" >/dev/null
    trap '"$werkzeug" ab "$nummer" >/dev/null 2>&1' EXIT INT TERM
    export VELMORA_SYNC_NAMENSRAUM="bl-$nummer"
    export VELMORA_SYNC_ADRESSE="10.99.0.$((4 * nummer + 2))"
    [ "${VELMORA_SYNC_SERVER:-pyftpdlib}" != pyftpdlib ] || VELMORA_SYNC_SERVER=alle
    ;;
*)
    echo "VELMORA_SYNC_LEITUNG: loopback oder buero" >&2
    exit 2
    ;;
esac
programm="${VELMORA_SYNC_PROGRAMM:-build/bench/synchronisierung_bench}"
if [ "${VELMORA_SYNC_SERVER:-}" = alle ]; then
    for server in vsftpd proftpd pure-ftpd; do
        for tls in 0 1; do
            VELMORA_SYNC_SERVER=$server VELMORA_SYNC_TLS=$tls \
                "$programm" --benchmark_min_time=0 "$@"
        done
    done
else
    "$programm" --benchmark_min_time=0 "$@"
fi
