#!/usr/bin/env bash
# Builds the Debian package of Velmora: dist/velmora_<version>_amd64.deb.
#
#   bash scripts/package.sh [--version X.Y] [--out DIR] [--build DIR]
#
# --version  builds as this version instead of the project's (CMakeLists.txt), for a test
#            release; --out  the folder for the package (default: dist);
# --build    the build folder (default: build-paket).
# Installs what is missing as scripts/setup.sh does, builds the program alone in release mode,
# installs it into a staging root and packs that with dpkg-deb.
set -euo pipefail
cd "$(dirname "$0")/.."
QUELLE="$PWD"

VERSION=""
AUSGABE="dist"
BAU="build-paket"
while [ $# -gt 0 ]; do
    case "$1" in
        --version)
            [ $# -ge 2 ] || { echo "package.sh: --version verlangt eine Version (X.Y)" >&2; exit 2; }
            VERSION="$2"; shift 2 ;;
        --out)
            [ $# -ge 2 ] || { echo "package.sh: --out verlangt einen Ordner" >&2; exit 2; }
            AUSGABE="$2"; shift 2 ;;
        --build)
            [ $# -ge 2 ] || { echo "package.sh: --build verlangt einen Ordner" >&2; exit 2; }
            BAU="$2"; shift 2 ;;
        -h|--help)
            sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
        *)
            echo "package.sh: unbekannte Option $1" >&2; exit 2 ;;
    esac
done
if [ -n "$VERSION" ] && ! [[ "$VERSION" =~ ^[0-9]+\.[0-9]+$ ]]; then
    echo "package.sh: die Version muss die Form X.Y haben, nicht \"$VERSION\"" >&2
    exit 2
fi

bash scripts/setup.sh

umask 022
# File times in the package: those of the last commit, so the same source packs the same way.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$QUELLE" rev-parse HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH="$(git -C "$QUELLE" log -1 --format=%ct)"
    export SOURCE_DATE_EPOCH
fi

# The program alone, optimised, with Debian's hardening flags; without their debug information
# (the binary is stripped) and their map of the checkout's path (it would keep the compiler
# cache of one checkout from serving another; a stripped binary holds no source paths).
# An empty VELMORA_VERSION resets an earlier test release's.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS |
    sed -E 's/(^| )-g( |$)/ /; s/(^| )-ffile-prefix-map=[^ ]*/ /')"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DVELMORA_VERSION="$VERSION" >/dev/null
cmake --build "$BAU" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
VERSION="$(sed -n 's/^#define VELMORA_VERSION "\(.*\)"$/\1/p' "$BAU/src/version/Version.h")"
[ -n "$VERSION" ] || { echo "package.sh: keine Version im Bau gefunden" >&2; exit 1; }

ARBEIT="$(mktemp -d)"
trap 'rm -rf "$ARBEIT"' EXIT
WURZEL="$ARBEIT/wurzel"
DESTDIR="$WURZEL" cmake --install "$BAU" >/dev/null
for groesse in 16 32 48 64 128 256; do
    [ -f "$WURZEL/usr/share/icons/hicolor/${groesse}x${groesse}/apps/velmora.png" ] ||
        { echo "package.sh: das Symbol in ${groesse}x${groesse} fehlt (rsvg-convert?)" >&2; exit 1; }
done

# As Debian's helpers do: stripped, manual page and changelog compressed without a time stamp,
# the copyright file beside the changelog.
strip --remove-section=.comment --remove-section=.note "$WURZEL/usr/bin/velmora"
gzip -9n "$WURZEL/usr/share/man/man1/velmora.1"
DOKU="$WURZEL/usr/share/doc/velmora"
mkdir -p "$DOKU"
install -m 0644 packaging/copyright "$DOKU/copyright"
gzip -9n -c "$BAU/packaging/changelog" >"$DOKU/changelog.gz"
find "$WURZEL" -type d -exec chmod 0755 {} +
find "$WURZEL" -type f -exec chmod 0644 {} +
chmod 0755 "$WURZEL/usr/bin/velmora"

# The libraries the binary links, as Debian's own tool finds them.
mkdir -p "$ARBEIT/shlibs/debian"
printf 'Source: velmora\n\nPackage: velmora\nArchitecture: amd64\n' >"$ARBEIT/shlibs/debian/control"
SHLIBS="$(cd "$ARBEIT/shlibs" && dpkg-shlibdeps -O -e"$WURZEL/usr/bin/velmora" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')"
[ -n "$SHLIBS" ] || { echo "package.sh: dpkg-shlibdeps fand keine Abhängigkeiten" >&2; exit 1; }

# Installed-Size as dpkg-gencontrol counts it: KiB per file, rounded up, and one per folder.
GROESSE="$(find "$WURZEL" -mindepth 1 \( -type f -printf '%s\n' \) -o \( -printf '0\n' \) |
    awk '{ k += ($1 == 0) ? 1 : int(($1 + 1023) / 1024) } END { print k }')"

mkdir -p "$WURZEL/DEBIAN"
sed -e "s|%SHLIBS_DEPENDS%|$SHLIBS|" -e "s|%INSTALLED_SIZE%|$GROESSE|" \
    "$BAU/packaging/control" >"$WURZEL/DEBIAN/control"
(cd "$WURZEL" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$WURZEL/DEBIAN/md5sums"
chmod 0644 "$WURZEL/DEBIAN/control" "$WURZEL/DEBIAN/md5sums"

mkdir -p "$AUSGABE"
PAKET="$AUSGABE/velmora_${VERSION}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$WURZEL" "$PAKET" >/dev/null
echo "$PAKET"
