#!/usr/bin/env bash
# Removes the package (apt-get remove) and checks that it is gone and that the user's data
# folder laid out at the installation is untouched.
#   paket_entfernen.sh USER_FOLDER
set -euo pipefail
NUTZER="$1"
if [ "$(id -u)" -ne 0 ]; then
    echo "Übersprungen: das Entfernen des Pakets braucht root (apt-get)."
    exit 77
fi
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -q velmora
fehler=0
status="$(dpkg-query -W -f='${Status}' velmora 2>/dev/null || true)"
case "$status" in
    ""|*not-installed*|*config-files*) ;;
    *) echo "FEHLER: velmora noch installiert: $status" >&2; fehler=1 ;;
esac
for datei in /usr/bin/velmora /usr/share/applications/velmora.desktop \
    /usr/share/mime/packages/velmora-stundenbericht.xml; do
    [ ! -e "$datei" ] || { echo "FEHLER: $datei ist geblieben" >&2; fehler=1; }
done
if [ -f "$NUTZER/vorher.md5" ]; then
    (cd "$NUTZER/home" && md5sum --quiet -c "$NUTZER/vorher.md5") ||
        { echo "FEHLER: die Daten des Benutzers haben sich verändert" >&2; fehler=1; }
    jetzt="$(cd "$NUTZER/home" && find . -type f | wc -l)"
    [ "$jetzt" -eq "$(wc -l <"$NUTZER/vorher.md5")" ] ||
        { echo "FEHLER: im Datenordner des Benutzers fehlen oder kamen Dateien" >&2; fehler=1; }
else
    echo "FEHLER: kein Datenordner des Benutzers von der Installation" >&2
    fehler=1
fi
exit $fehler
