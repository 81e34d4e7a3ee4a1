#!/usr/bin/env bash
# Makes the packages the package tests use: this version and the next minor version (a newer
# release for the update test), in the folder given, from a build folder of their own.
#   pakete_bauen.sh SOURCE OUT NEXT_VERSION
set -euo pipefail
QUELLE="$1"
AUSGABE="$2"
NAECHSTE="$3"
mkdir -p "$AUSGABE"
rm -f "$AUSGABE"/velmora_*.deb
bash "$QUELLE/scripts/package.sh" --out "$AUSGABE" --build "$AUSGABE/bau"
bash "$QUELLE/scripts/package.sh" --version "$NAECHSTE" --out "$AUSGABE" --build "$AUSGABE/bau"
ls -l "$AUSGABE"/velmora_*.deb
