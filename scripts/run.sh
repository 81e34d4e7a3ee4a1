#!/usr/bin/env bash
# Installs what is missing, builds the program (only the program: no tests, no benchmarks)
# and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kein Bildschirm gefunden: Velmora startet in einem virtuellen X-Server (xvfb-run)."
    exec xvfb-run -a ./build/src/velmora "$@"
fi
exec ./build/src/velmora "$@"
