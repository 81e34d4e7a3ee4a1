#!/usr/bin/env bash
# Installs the package as an office does (apt-get install ./velmora_....deb) and lays out a
# user's data folder, which the removal must leave as it is.
#   paket_installieren.sh PACKAGE VERSION USER_FOLDER
set -euo pipefail
PAKET="$(realpath "$1")"
VERSION="$2"
NUTZER="$3"
if [ "$(id -u)" -ne 0 ]; then
    echo "Übersprungen: das Installieren des Pakets braucht root (apt-get)."
    exit 77
fi
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --allow-downgrades "$PAKET"
[ "$(dpkg-query -W -f='${Status} ${Version}' velmora)" = "install ok installed $VERSION" ] ||
    { echo "FEHLER: velmora $VERSION ist nicht installiert" >&2; exit 1; }
[ "$(command -v velmora)" = /usr/bin/velmora ] || { echo "FEHLER: velmora nicht im PATH" >&2; exit 1; }

# A user's data and settings as the program keeps them (XDG folders below the home folder).
rm -rf "$NUTZER"
mkdir -p "$NUTZER/home/.local/share/Velmora/applikationen/Büro Süd" "$NUTZER/home/.config/Velmora"
printf 'Einstellungen\n' >"$NUTZER/home/.local/share/Velmora/einstellungen"
printf '<stundenbericht/>\n' >"$NUTZER/home/.local/share/Velmora/applikationen/Büro Süd/4711.xml"
printf '[General]\nschluessel=wert\n' >"$NUTZER/home/.config/Velmora/Velmora.conf"
(cd "$NUTZER/home" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$NUTZER/vorher.md5"
