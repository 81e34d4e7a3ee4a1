#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
cd build
QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8 ctest --output-on-failure -j "$(nproc)" --timeout 300
