#!/usr/bin/env bash
# Takes the user's guide's screenshots (docs/bilder/*.png) from the real program on a virtual
# 1366x768 display, with a fresh data folder: run it again after a page changed.
#   bash scripts/screenshots.sh [PROGRAMM]
# PROGRAMM defaults to ./build/src/velmora, which is built first.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

. scripts/pakete.sh
pakete_installieren xvfb xdotool imagemagick openbox

PROGRAMM="${1:-}"
if [ -z "$PROGRAMM" ]; then
    bash scripts/setup.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target velmora
    PROGRAMM="$ROOT/build/src/velmora"
fi

ARBEIT=$(mktemp -d)
ZIEL="$ROOT/docs/bilder"
mkdir -p "$ZIEL" "$ARBEIT/home/Dokumente/Velmora"
export HOME="$ARBEIT/home" XDG_DATA_HOME="$ARBEIT/home/.local/share" \
    XDG_CONFIG_HOME="$ARBEIT/home/.config" XDG_STATE_HOME="$ARBEIT/home/.local/state" \
    XDG_RUNTIME_DIR="$ARBEIT/run" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

NUMMER=97
while [ -e "/tmp/.X11-unix/X$NUMMER" ]; do NUMMER=$((NUMMER + 1)); done
export DISPLAY=":$NUMMER"
Xvfb "$DISPLAY" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
aufraeumen() {
    kill "${VPID:-}" "${WMPID:-}" "$XPID" 2>/dev/null || true
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT
sleep 1
openbox >/dev/null 2>&1 &
WMPID=$!
sleep 1

# Waits for a visible window whose title matches, prints its id.
fenster() {
    local i
    for i in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    echo "Fenster nicht erschienen: $1" >&2
    return 1
}
bild() {  # bild NAME FENSTER
    sleep 1.5
    import -window "$2" "png:$ZIEL/$1.png"
    echo "docs/bilder/$1.png"
}
klick() {  # klick FENSTER X Y  (in the window's own coordinates)
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 1
}

"$PROGRAMM" >"$ARBEIT/ausgabe.log" 2>&1 &
VPID=$!

# First start: the question to create a configuration, its folder and its name.
fenster '^Velmora$' >/dev/null
sleep 4.5
bild erster-start root  # the question is a window of its own over the main window
xdotool key Return
fenster '^Verzeichnisauswahl' >/dev/null
xdotool type --delay 15 "$HOME/Dokumente/Velmora"
xdotool key Return
BEZ=$(fenster '^Bezeichnung')
bild bezeichnung "$BEZ"
xdotool type --delay 15 "Musterbetrieb"
xdotool key Return
sleep 2

# A report opened with the program ("Öffnen mit Velmora") joins the open reports.
"$PROGRAMM" -- "$ROOT/tests/data/exchange/bericht_voll.xml" >/dev/null 2>&1 || true
W=$(fenster '^Velmora$')
xdotool windowactivate --sync "$W" 2>/dev/null || true
bild bearbeiten "$W"

# The configuration's pages, by their entries in the navigation list.
klick "$W" 105 318
bild berichtauswahl "$W"
klick "$W" 103 478
bild synchronisierung "$W"
klick "$W" 70 448
bild archiv "$W"
klick "$W" 67 348
V=$(fenster '^Vorschau')
bild vorschau "$V"
# Through the keyboard, not sent to the window: Escape closes it on the press already, and a
# release sent after it to a window that is gone stops xdotool with an X error.
xdotool windowactivate --sync "$V" 2>/dev/null || true
xdotool key Escape
sleep 1

# The server settings, at the end of the navigation list.
xdotool mousemove --window "$W" 100 500
for _ in $(seq 30); do xdotool click 5; done
sleep 0.5
klick "$W" 70 634
klick "$W" 700 340
xdotool type --delay 15 "buero-server"
klick "$W" 700 368
xdotool type --delay 15 "tablets"
bild server "$W"

# The administration tab: the software update.
klick "$W" 165 32
klick "$W" 120 133
bild aktualisierung "$W"
