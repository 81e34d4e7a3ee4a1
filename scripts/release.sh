#!/usr/bin/env bash
# Makes the folder the update server serves from a built package and the maker's signing key.
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: bash scripts/release.sh [--out DIR] [--notes FILE] [--passphrase-file FILE] PACKAGE KEY

Makes the folder the update server serves (default: dist/update/ in the checkout):

  DIR/files/velmora/velmoramac/velmora.upd       "Version X.Y", a line with the package's
                                                 name and SHA-256, then the release notes
  DIR/files/velmora/velmoramac/Velmora.pkg       the package (a copy of PACKAGE)
  DIR/files/velmora/velmoramac/Velmora.pkg.sig   its detached OpenPGP signature

Serve DIR as the update server's base address. The program offers the package when its
version is newer than the running one, and installs it only when the signature was made by
the key whose public key file and fingerprint are set on its update page.

PACKAGE  a velmora .deb (made by scripts/package.sh); its version is read from it.
KEY      the signing key, either
           - a file holding exactly one OpenPGP secret key (gpg --export-secret-keys), which
             is imported into a temporary GnuPG home that is removed afterwards; a key with a
             passphrase needs --passphrase-file, or
           - a key id or fingerprint of a secret key in your own keyring (GNUPGHOME or
             ~/.gnupg); gpg asks for its passphrase as usual.

Options:
  --out DIR               the folder to make (default: dist/update)
  --notes FILE            the release notes (UTF-8 text); without it the top entry of the
                          package's changelog, which must be the package's version
  --passphrase-file FILE  the passphrase of a KEY file's secret key (read by gpg only)

The signature is checked with gpgv before anything in DIR is replaced; the files are
replaced one by one (package, signature, information file last). The key's fingerprint is
printed at the end: it goes, with the public key, to the offices' update settings.
EOF
}

fail() {
    echo "release.sh: $*" >&2
    exit 1
}

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/dist/update"
NOTES=""
PASSFILE=""
ARGS=()
while [ $# -gt 0 ]; do
    case "$1" in
    --out) [ $# -ge 2 ] || fail "--out needs a folder"; OUT="$2"; shift 2 ;;
    --notes) [ $# -ge 2 ] || fail "--notes needs a file"; NOTES="$2"; shift 2 ;;
    --passphrase-file) [ $# -ge 2 ] || fail "--passphrase-file needs a file"; PASSFILE="$2"; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    --) shift; ARGS+=("$@"); break ;;
    -*) usage >&2; fail "unknown option: $1" ;;
    *) ARGS+=("$1"); shift ;;
    esac
done
[ ${#ARGS[@]} -eq 2 ] || { usage >&2; exit 2; }
PACKAGE="${ARGS[0]}"
KEY="${ARGS[1]}"

for tool in dpkg-deb gpg gpgv sha256sum; do
    command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install dpkg gpg gpgv coreutils)"
done
[ -f "$PACKAGE" ] || fail "no such package: $PACKAGE"
[ -z "$NOTES" ] || [ -f "$NOTES" ] || fail "no such notes file: $NOTES"
[ -z "$PASSFILE" ] || [ -f "$PASSFILE" ] || fail "no such passphrase file: $PASSFILE"

NAME="$(dpkg-deb --field "$PACKAGE" Package 2>/dev/null)" || fail "not a Debian package: $PACKAGE"
[ "$NAME" = velmora ] || fail "$PACKAGE is the package '$NAME', not velmora"
VERSION="$(dpkg-deb --field "$PACKAGE" Version)"
# The program compares major.minor; an epoch is no part of what it reads.
OFFERED="${VERSION#*:}"
[[ "$OFFERED" =~ ^[0-9]+\.[0-9]+ ]] || fail "version '$VERSION' does not begin with major.minor"

WORK="$(mktemp -d)"
GPGHOME=""
cleanup() {
    if [ -n "$GPGHOME" ]; then gpgconf --homedir "$GPGHOME" --kill gpg-agent >/dev/null 2>&1 || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# The release notes: the argument, or the changelog entry of exactly this version.
if [ -n "$NOTES" ]; then
    iconv -f UTF-8 -t UTF-8 "$NOTES" >/dev/null 2>&1 || fail "the notes are no UTF-8 text: $NOTES"
    tr -d '\r' <"$NOTES" >"$WORK/notes"
else
    mkdir "$WORK/pkg"
    dpkg-deb --fsys-tarfile "$PACKAGE" |
        tar -x -C "$WORK/pkg" --wildcards --no-anchored 'usr/share/doc/velmora/changelog*' 2>/dev/null || true
    CHANGELOG=""
    for c in changelog.Debian.gz changelog.gz changelog.Debian changelog; do
        f="$WORK/pkg/usr/share/doc/velmora/$c"
        if [ -f "$f" ] && [ ! -L "$f" ]; then CHANGELOG="$f"; break; fi
    done
    [ -n "$CHANGELOG" ] || fail "the package has no changelog; give the release notes with --notes"
    case "$CHANGELOG" in *.gz) gzip -dc "$CHANGELOG" >"$WORK/changelog" ;; *) cp "$CHANGELOG" "$WORK/changelog" ;; esac
    # "velmora (1.1) unstable; urgency=medium", the "  * ..." lines, " -- maker  date".
    TOP="$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$WORK/changelog")"
    [ "$TOP" = "$VERSION" ] || fail "the changelog's top entry is '${TOP:-none}', not $VERSION; give the release notes with --notes"
    awk 'NR == 1 { next } /^ -- / { exit } { sub(/^  /, ""); print }' "$WORK/changelog" >"$WORK/notes.raw"
    # Without the blank lines around the entry.
    awk 'NF { for (; blank > 0; blank--) print ""; print; seen = 1; next } seen { blank++ }' \
        "$WORK/notes.raw" >"$WORK/notes"
fi

# The signing key.
GPG=(gpg --batch --quiet --no-tty)
if [ -f "$KEY" ]; then
    GPGHOME="$WORK/gnupg"
    mkdir -m 700 "$GPGHOME"
    GPG+=(--homedir "$GPGHOME" --pinentry-mode loopback)
    [ -z "$PASSFILE" ] || GPG+=(--passphrase-file "$PASSFILE")
    "${GPG[@]}" --import "$KEY" >/dev/null 2>&1 || fail "the key file holds no key gpg can import: $KEY"
    mapfile -t SECRETS < <("${GPG[@]}" --with-colons --list-secret-keys 2>/dev/null |
        awk -F: '$1 == "sec" { want = 1; next } want && $1 == "fpr" { print $10; want = 0 }' || true)
    [ ${#SECRETS[@]} -eq 1 ] || fail "the key file must hold exactly one secret key (it holds ${#SECRETS[@]})"
    SIGNER="${SECRETS[0]}"
else
    [ -z "$PASSFILE" ] || GPG+=(--pinentry-mode loopback --passphrase-file "$PASSFILE")
    # Interactive use keeps gpg's own passphrase prompt.
    [ -n "$PASSFILE" ] || GPG=(gpg --quiet)
    SIGNER="$("${GPG[@]}" --with-colons --list-secret-keys -- "$KEY" 2>/dev/null |
        awk -F: '$1 == "sec" { want = 1; next } want && $1 == "fpr" { print $10; exit }' || true)"
    [ -n "$SIGNER" ] || fail "no secret key '$KEY' in your keyring (nor a file of that name)"
fi

cp -- "$PACKAGE" "$WORK/Velmora.pkg"
"${GPG[@]}" --local-user "$SIGNER" --detach-sign --output "$WORK/Velmora.pkg.sig" \
    "$WORK/Velmora.pkg" || fail "gpg could not sign the package"
"${GPG[@]}" --export "$SIGNER" >"$WORK/public.gpg"
gpgv --quiet --keyring "$WORK/public.gpg" "$WORK/Velmora.pkg.sig" "$WORK/Velmora.pkg" \
    2>/dev/null || fail "the signature does not verify with gpgv"

{
    printf 'Version %s\n' "$OFFERED"
    printf 'Paket %s SHA256 %s\n' "$(basename -- "$PACKAGE")" "$(sha256sum <"$WORK/Velmora.pkg" | cut -d' ' -f1)"
    cat "$WORK/notes"
} >"$WORK/velmora.upd"

TARGET="$OUT/files/velmora/velmoramac"
mkdir -p "$TARGET"
# The new files go in beside the old ones and replace them by renaming: a client reads either
# file whole, and the information file announces the package only once it is there.
for f in Velmora.pkg Velmora.pkg.sig velmora.upd; do
    cp -- "$WORK/$f" "$TARGET/.$f.neu"
    chmod 644 "$TARGET/.$f.neu"
    mv -f -- "$TARGET/.$f.neu" "$TARGET/$f"
done

echo "Update $OFFERED in $OUT"
echo "Signing key fingerprint: $SIGNER"
