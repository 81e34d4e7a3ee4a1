#!/bin/sh
# Runs the synchronisation benchmark against a loopback FTP server, with the upload of the
# same folder by lftp's mirror for comparison. lftp is needed here only.
set -e
cd "$(dirname "$0")/.."
command -v lftp >/dev/null 2>&1 || apt-get install -y lftp
build/bench/synchronisierung_bench --benchmark_min_time=0 "$@"
