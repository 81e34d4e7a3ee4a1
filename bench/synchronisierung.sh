#!/bin/sh
# Runs the synchronisation benchmark against a loopback FTP server: this program's download
# (into empty folders, and again with nothing changed) and upload, each against lftp's mirror
# of the same folder on the same server in the same run. lftp is needed here only.
# A full run takes about a quarter of an hour (a minute's rest before each full transfer).
# VELMORA_SYNC_TLS=1 runs it against the same server with explicit TLS on both sides (run it
# beside a plain run and compare the ratios TLS/plain of each side).
set -e
cd "$(dirname "$0")/.."
command -v lftp >/dev/null 2>&1 || apt-get install -y lftp
build/bench/synchronisierung_bench --benchmark_min_time=0 "$@"
