#!/usr/bin/env bash
# Installs the Debian packages Velmora needs to build, run and test (only what is missing).
set -euo pipefail
. "$(dirname "$0")/pakete.sh"
PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-pdf-dev libgl-dev qt6-translations-l10n
    libicu-dev libcurl4-openssl-dev libssl-dev libfontconfig-dev libmimalloc-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-urw-base35 fonts-dejavu-core
    poppler-utils python3 python3-pyftpdlib python3-openssl openssl vsftpd xvfb xauth xdg-utils locales curl
    # The libraries of the FTP servers unpacked below, and lftp, the benchmarks' yardstick.
    libhiredis0.14 libmemcached11 libmemcachedutil2 libpcre2-posix3 libidn2-0 libacl1 libcap2
    libsodium23 libpam0g libssl3 lftp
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

# The FTP servers the tests and benchmarks start besides vsftpd: proftpd (with its TLS module)
# and pure-ftpd from Debian. They conflict with vsftpd and with each other as "ftp-server", so
# they are unpacked into build/ftpserver, not installed: no maintainer script runs, no service
# is set up or started. The tests run them from there with their own configuration.
ftpserver_entpacken() (
    local ziel="$PWD/build/ftpserver"
    [ -x "$ziel/usr/sbin/proftpd" ] && [ -f "$ziel/usr/lib/proftpd/mod_tls.so" ] &&
        [ -x "$ziel/usr/sbin/pure-ftpd" ] && [ -x "$ziel/usr/bin/pure-pw" ] && exit 0
    maschinensperre ftpserver 600
    local laden
    laden="$(mktemp -d)"
    trap 'rm -rf "$laden"' EXIT
    # apt-get download writes as the user _apt where it can.
    chmod 0777 "$laden"
    local pakete=(proftpd-core proftpd-mod-crypto pure-ftpd)
    (cd "$laden" && apt-get "${APT_WARTEN[@]}" download -qq "${pakete[@]}") || {
        local SUDO=""
        [ "$(id -u)" -ne 0 ] && SUDO="sudo"
        $SUDO apt-get "${APT_WARTEN[@]}" update -qq
        (cd "$laden" && apt-get "${APT_WARTEN[@]}" download -qq "${pakete[@]}")
    }
    rm -rf "$ziel.neu"
    mkdir -p "$ziel.neu"
    local deb
    for deb in "$laden"/*.deb; do dpkg-deb -x "$deb" "$ziel.neu"; done
    rm -rf "$ziel"
    mv "$ziel.neu" "$ziel"
)
cd "$(dirname "$0")/.."
ftpserver_entpacken
