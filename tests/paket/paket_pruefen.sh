#!/usr/bin/env bash
# Debian's own checks of the package, and what it must hold.
#   paket_pruefen.sh PACKAGE VERSION
set -euo pipefail
PAKET="$1"
VERSION="$2"
fehler=0
falsch() { echo "FEHLER: $*" >&2; fehler=1; }

ARBEIT="$(mktemp -d)"
trap 'rm -rf "$ARBEIT"' EXIT
dpkg-deb -x "$PAKET" "$ARBEIT/wurzel"
dpkg-deb -e "$PAKET" "$ARBEIT/steuerung"
W="$ARBEIT/wurzel"

# lintian: no error; the warnings it still gives are listed (see the closing note).
echo "== lintian"
lintian --fail-on error --info "$PAKET" || falsch "lintian meldet Fehler"
echo "== desktop-file-validate"
desktop-file-validate "$W/usr/share/applications/velmora.desktop" || falsch "desktop-file-validate"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$W/usr/share/metainfo/de.velmora.Velmora.metainfo.xml" ||
    falsch "appstreamcli validate"

echo "== Inhalt"
steuer="$ARBEIT/steuerung/control"
grep -qx "Package: velmora" "$steuer" || falsch "Paketname"
grep -qx "Version: $VERSION" "$steuer" || falsch "Version im Paket nicht $VERSION"
grep -qx "Architecture: amd64" "$steuer" || falsch "Architektur"
for feld in Maintainer Installed-Size Section Priority Description; do
    grep -q "^$feld: ." "$steuer" || falsch "Feld $feld fehlt"
done
abh="$(sed -n 's/^Depends: //p' "$steuer")"
for p in libc6 libqt6widgets6 libqt6pdf6 gpgv xdg-utils fonts-urw-base35 fonts-dejavu-core \
    qt6-translations-l10n libcurl4; do
    [[ ", $abh," == *", $p"[\ ,]* ]] || falsch "Abhängigkeit $p fehlt in: $abh"
done
# Nothing runs at install or removal: no script can touch a user's data.
for s in preinst postinst prerm postrm; do
    [ ! -e "$ARBEIT/steuerung/$s" ] || falsch "Paket hat ein Skript $s"
done
[ -f "$ARBEIT/steuerung/md5sums" ] || falsch "md5sums fehlt"
(cd "$W" && md5sum --quiet -c "$ARBEIT/steuerung/md5sums") || falsch "md5sums stimmen nicht"
for datei in usr/bin/velmora usr/share/applications/velmora.desktop \
    usr/share/mime/packages/velmora-stundenbericht.xml \
    usr/share/icons/hicolor/scalable/apps/velmora.svg \
    usr/share/metainfo/de.velmora.Velmora.metainfo.xml usr/share/man/man1/velmora.1.gz \
    usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz; do
    [ -f "$W/$datei" ] || falsch "$datei fehlt"
done
for g in 16 32 48 64 128 256; do
    png="$W/usr/share/icons/hicolor/${g}x${g}/apps/velmora.png"
    [ -f "$png" ] || { falsch "Symbol ${g}x${g} fehlt"; continue; }
    file "$png" | grep -q "PNG image data, $g x $g," || falsch "Symbol ${g}x${g}: $(file -b "$png")"
done
grep -qx "Icon=velmora" "$W/usr/share/applications/velmora.desktop" || falsch "eigenes Symbol"
# The program is built without tests, optimised and stripped.
readelf -S "$W/usr/bin/velmora" | grep -q '\.symtab' && falsch "velmora ist nicht gestrippt"
readelf -S "$W/usr/bin/velmora" | grep -q '\.debug_' && falsch "velmora trägt Debug-Information"
# One version: binary, package, AppStream release and changelog.
[ "$("$W/usr/bin/velmora" --version)" = "Velmora $VERSION" ] || falsch "velmora --version"
grep -q "<release version=\"$VERSION\"" "$W/usr/share/metainfo/de.velmora.Velmora.metainfo.xml" ||
    falsch "AppStream-Release nicht $VERSION"
zcat "$W/usr/share/doc/velmora/changelog.gz" | head -1 | grep -q "^velmora ($VERSION) " ||
    falsch "Changelog beginnt nicht mit $VERSION"
echo "Paketgröße: $(stat -c %s "$PAKET") Bytes, installiert $(sed -n 's/^Installed-Size: //p' "$steuer") KiB"
exit $fehler
