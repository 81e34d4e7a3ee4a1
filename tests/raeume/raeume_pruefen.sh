#!/usr/bin/env bash
# The rooms of src/ lean one way, and the check sees an include that leans the other way: one of
# the shell from a lower room, and one that closes a circle between two core rooms.
#   raeume_pruefen.sh SOURCE_FOLDER
set -euo pipefail
QUELLE="$(realpath "$1")"
PRUEFUNG="$QUELLE/scripts/raeume.py"
python3 "$PRUEFUNG" "$QUELLE/src"

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT
erwarte_fehler() { # NAME FILE INCLUDE EXPECTED_TEXT
    rm -rf "$arbeit/src"
    cp -r "$QUELLE/src" "$arbeit/src"
    printf '#include "%s"\n' "$3" >>"$arbeit/src/$2"
    if ausgabe="$(python3 "$PRUEFUNG" "$arbeit/src" 2>&1)"; then
        echo "FEHLER: $1 nicht erkannt" >&2
        exit 1
    fi
    grep -qF "$4" <<<"$ausgabe" || { echo "FEHLER: $1 ohne Meldung \"$4\":" >&2; echo "$ausgabe" >&2; exit 1; }
    echo "erkannt: $1"
}
erwarte_fehler "Oberfläche aus einer Seite" editor/BearbeitenController.cpp app/Hauptansicht.h \
    "editor/ bindet die Oberfläche app/ ein"
erwarte_fehler "Kreis zwischen Kernräumen" platform/Logging.cpp store/Datenmodell.h \
    "Kreis von Einbindungen zwischen"
erwarte_fehler "Werttyp greift in den Speicher" model/Material.cpp store/AktiveKonfiguration.h \
    "Kreis von Einbindungen zwischen"
