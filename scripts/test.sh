#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
. scripts/pakete.sh
# The rooms of src/ lean one way; a circle of includes fails here, before the long build.
python3 scripts/raeume.py src
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cd build
export QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8
# The package tests' fixture builds the program once more, in release mode, as
# scripts/package.sh does. It needs nothing of this build, so it runs beside it rather than
# after it, alone, while the other tests wait for cores.
ctest -R '^paket_bauen$' --output-on-failure >paket_bauen.log 2>&1 &
pakete=$!
bau=0
cmake --build . -j "$(nproc)" || bau=$?
paket=0
wait "$pakete" || paket=$?
cat paket_bauen.log
[ "$bau" -eq 0 ] || exit "$bau"
# ctest lists each test executable's tests when it is newer than the list; done once here, so
# that the two ctests below do not write the same lists at once.
ctest -N >/dev/null
# The tests that install velmora into the system (label systempaket) share the one installed
# package with every other run on this machine, from whatever checkout: they run in a ctest of
# their own, beside the others, holding the machine's lock from the first installation to the
# last removal. Its holders are this subshell, ctest and the tests, so it goes when they end.
(
    maschinensperre systempaket 3600
    ctest --output-on-failure -L '^systempaket$' --fixture-exclude-setup pakete
) >systempaket.log 2>&1 &
system=$!
# The others, the fixture's result already in (a failed fixture fails its tests as well).
tests=0
ctest --output-on-failure -j "$(nproc)" --timeout 300 -E '^paket_bauen$' -LE '^systempaket$' \
    --fixture-exclude-setup pakete || tests=$?
systemtests=0
wait "$system" || systemtests=$?
cat systempaket.log
[ "$paket" -eq 0 ] || { echo "paket_bauen ist fehlgeschlagen (siehe oben)" >&2; exit "$paket"; }
[ "$tests" -eq 0 ] || exit "$tests"
exit "$systemtests"
