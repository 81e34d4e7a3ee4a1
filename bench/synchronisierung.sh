#!/bin/sh
# Runs the synchronisation benchmark against a loopback FTP server: this program's download
# (into empty folders, and again with nothing changed) and upload, each against lftp's mirror
# of the same folder on the same server in the same run. lftp is needed here only.
# A full run takes about a quarter of an hour (a minute's rest before each full transfer).
# VELMORA_SYNC_TLS=1 runs it against the same server with explicit TLS on both sides (run it
# beside a plain run and compare the ratios TLS/plain of each side). VELMORA_SYNC_SERVER
# chooses the server (pyftpdlib, vsftpd, proftpd, pure-ftpd); VELMORA_SYNC_SERVER=alle runs it
# against vsftpd, proftpd and pure-ftpd one after the other, each plain and with TLS.
set -e
cd "$(dirname "$0")/.."
command -v lftp >/dev/null 2>&1 || apt-get install -y lftp
if [ "${VELMORA_SYNC_SERVER:-}" = alle ]; then
    for server in vsftpd proftpd pure-ftpd; do
        for tls in 0 1; do
            VELMORA_SYNC_SERVER=$server VELMORA_SYNC_TLS=$tls \
                build/bench/synchronisierung_bench --benchmark_min_time=0 "$@"
        done
    done
else
    build/bench/synchronisierung_bench --benchmark_min_time=0 "$@"
fi
