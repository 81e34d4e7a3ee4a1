#!/usr/bin/env bash
# Measures the three build figures on two cores (taskset -c 0,1, -j2), tests and benchmarks on:
#   1. a clean build without the compiler cache,
#   2. a clean build of a second work tree of the same commit with the cache warmed by a first,
#   3. the rebuild after touching one source file of src/store.
# Run it from a checkout on a quiet machine: bash bench/buildzeit.sh
set -euo pipefail
cd "$(dirname "$0")/.."
QUELLE="$(pwd)"
ARBEIT="$(mktemp -d /tmp/velmora-buildzeit.XXXXXX)"
trap 'git -C "$QUELLE" worktree remove --force "$ARBEIT/a" 2>/dev/null || true;
      git -C "$QUELLE" worktree remove --force "$ARBEIT/b" 2>/dev/null || true;
      rm -rf "$ARBEIT"' EXIT
KERNE="taskset -c 0,1"
command -v taskset >/dev/null || KERNE=""

konfigurieren() { # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}
bauen() { # build folder; prints seconds, or the build's last lines when it fails
    local start ende
    start=$(date +%s.%N)
    if ! $KERNE cmake --build "$1" -j2 >"$ARBEIT/bau.log" 2>&1; then
        tail -n 30 "$ARBEIT/bau.log" >&2
        return 1
    fi
    ende=$(date +%s.%N)
    awk -v a="$start" -v b="$ende" 'BEGIN { printf "%.0f", b - a }'
}

git -C "$QUELLE" worktree add -q --detach "$ARBEIT/a" HEAD
git -C "$QUELLE" worktree add -q --detach "$ARBEIT/b" HEAD
export CCACHE_DIR="$ARBEIT/ccache"

konfigurieren "$ARBEIT/a" "$ARBEIT/a/build"
kalt=$(CCACHE_DISABLE=1 bauen "$ARBEIT/a/build")
echo "clean build, 2 cores, no cache:            ${kalt} s"

# Warm the cache from the first tree, then build the second tree from it.
rm -rf "$ARBEIT/a/build"
konfigurieren "$ARBEIT/a" "$ARBEIT/a/build"
bauen "$ARBEIT/a/build" >/dev/null
konfigurieren "$ARBEIT/b" "$ARBEIT/b/build"
warm=$(bauen "$ARBEIT/b/build")
echo "second work tree, 2 cores, warm cache:     ${warm} s"

touch "$ARBEIT/b/src/store/Datenmodell.cpp"
neu=$(CCACHE_DISABLE=1 bauen "$ARBEIT/b/build")
echo "rebuild after touching store/Datenmodell:  ${neu} s"
