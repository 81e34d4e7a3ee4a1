#!/usr/bin/env bash
# Makes the packages the package tests use: this version and the next minor version (a newer
# release for the update test), in the folder given. They are built where scripts/package.sh
# builds by default (build-paket), so that a package made by hand and the tests' share one
# build and the second version recompiles only what holds the version.
#   pakete_bauen.sh SOURCE OUT NEXT_VERSION
set -euo pipefail
QUELLE="$1"
AUSGABE="$2"
NAECHSTE="$3"
mkdir -p "$AUSGABE"
rm -f "$AUSGABE"/velmora_*.deb
bash "$QUELLE/scripts/package.sh" --out "$AUSGABE"
bash "$QUELLE/scripts/package.sh" --version "$NAECHSTE" --out "$AUSGABE"
ls -l "$AUSGABE"/velmora_*.deb
