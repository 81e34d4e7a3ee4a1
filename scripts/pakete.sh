# Sourced by the scripts that need Debian packages: installs those of the given ones that are
# missing, with sudo when not run as root; and a lock shared by every run on the machine.

# Takes the machine's lock NAME on file descriptor 9 of the calling shell, waiting up to SECONDS
# for it. Runs from every checkout share it. The kernel lets it go with the last process that
# holds the descriptor (the shell and what it starts), so a killed run leaves nothing behind
# that blocks the next.
#   maschinensperre NAME SECONDS
maschinensperre() {
    local ordner datei
    for ordner in /run/lock /var/lock /tmp; do
        [ -d "$ordner" ] && [ -w "$ordner" ] && break
    done
    datei="$ordner/velmora-$1.lock"
    # Another user's lock file opens for reading only, which is all flock needs.
    { exec 9>>"$datei"; } 2>/dev/null || exec 9<"$datei" || return 1
    chmod 0666 "$datei" 2>/dev/null || true
    flock -n 9 && return 0
    echo "Wartet auf $datei (ein anderer Lauf auf diesem Rechner hält sie) ..." >&2
    flock -w "$2" 9 || { echo "$datei blieb $2 s lang belegt" >&2; return 1; }
}

# dpkg's own lock is waited for, not failed on: other package tools may be at work.
APT_WARTEN=(-o DPkg::Lock::Timeout=600)

pakete_fehlend() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# A subshell: the lock goes when it ends.
pakete_installieren() (
    [ -z "$(pakete_fehlend "$@")" ] && exit 0
    # Runs at once install one after the other; the later finds the packages there.
    maschinensperre pakete 1800
    local missing=()
    mapfile -t missing < <(pakete_fehlend "$@")
    [ ${#missing[@]} -eq 0 ] && exit 0
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get "${APT_WARTEN[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${APT_WARTEN[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
)
