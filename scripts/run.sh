#!/usr/bin/env bash
# Installs what is missing, builds and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kein Bildschirm gefunden: Velmora startet in einem virtuellen X-Server (xvfb-run)."
    exec xvfb-run -a ./build/src/velmora "$@"
fi
exec ./build/src/velmora "$@"
