#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, run and test (only what is missing).
set -euo pipefail
. "$(dirname "$0")/pakete.sh"
PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-pdf-dev libgl-dev qt6-translations-l10n
    libicu-dev libcurl4-openssl-dev libfontconfig-dev libmimalloc-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-urw-base35 fonts-dejavu-core
    poppler-utils python3 python3-pyftpdlib python3-openssl openssl vsftpd xvfb xauth xdg-utils locales curl
    gpg gpgv ccache mold
    dpkg-dev librsvg2-bin lintian desktop-file-utils appstream libfile-mimeinfo-perl
)
pakete_installieren "${PACKAGES[@]}"
# The tests run under the German locale.
deutsch() { locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; }
if ! deutsch; then
    (
        # Runs at once make it one after the other.
        maschinensperre locale 600
        deutsch && exit 0
        SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
        $SUDO locale-gen >/dev/null
    )
fi
