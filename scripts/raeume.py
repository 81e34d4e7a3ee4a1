#!/usr/bin/env python3
"""Checks that the rooms (top-level folders) of src/ lean one way.

Reads every #include "room/..." line between rooms and fails when the rooms form a circle of
includes, or when a room includes the shell (app/), which only main.cpp may reach. On success
it prints the rooms in layers, the lowest first: each room includes only rooms of lower layers.

    python3 scripts/raeume.py [SRC_FOLDER] [--zaehlen]

--zaehlen also prints the number of includes from room to room.
"""

import collections
import os
import re
import sys

SHELL = "app"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def raeume_lesen(src):
    raeume = sorted(
        d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and not d.startswith(".")
    )
    kanten = collections.defaultdict(collections.Counter)
    stellen = collections.defaultdict(list)
    for raum in raeume:
        for ordner, _, dateien in os.walk(os.path.join(src, raum)):
            for datei in sorted(dateien):
                if not datei.endswith((".h", ".cpp", ".hpp", ".cc")):
                    continue
                pfad = os.path.join(ordner, datei)
                with open(pfad, encoding="utf-8", errors="replace") as f:
                    for nummer, zeile in enumerate(f, 1):
                        m = INCLUDE.match(zeile)
                        if not m or m.group(1) not in raeume or m.group(1) == raum:
                            continue
                        kanten[raum][m.group(1)] += 1
                        stellen[(raum, m.group(1))].append(
                            f"{os.path.relpath(pfad, src)}:{nummer}: {zeile.strip()}"
                        )
    return raeume, kanten, stellen


def kreise(raeume, kanten):
    """The strongly connected sets of more than one room (Tarjan)."""
    index, tief, stapel, auf_stapel, ergebnis = {}, {}, [], set(), []

    def besuchen(v):
        index[v] = tief[v] = len(index)
        stapel.append(v)
        auf_stapel.add(v)
        for w in kanten[v]:
            if w not in index:
                besuchen(w)
                tief[v] = min(tief[v], tief[w])
            elif w in auf_stapel:
                tief[v] = min(tief[v], index[w])
        if tief[v] == index[v]:
            menge = []
            while True:
                w = stapel.pop()
                auf_stapel.discard(w)
                menge.append(w)
                if w == v:
                    break
            if len(menge) > 1:
                ergebnis.append(sorted(menge))

    for v in raeume:
        if v not in index:
            besuchen(v)
    return ergebnis


def schichten(raeume, kanten):
    """Layer of a room: one above the highest room it includes (no circles assumed)."""
    schicht = {}

    def hoehe(v):
        if v not in schicht:
            schicht[v] = 1 + max((hoehe(w) for w in kanten[v]), default=-1)
        return schicht[v]

    for v in raeume:
        hoehe(v)
    lagen = collections.defaultdict(list)
    for v, h in schicht.items():
        lagen[h].append(v)
    return [sorted(lagen[h]) for h in sorted(lagen)]


def main(argv):
    zaehlen = "--zaehlen" in argv
    argumente = [a for a in argv if a != "--zaehlen"]
    src = argumente[0] if argumente else os.path.join(os.path.dirname(__file__), "..", "src")
    raeume, kanten, stellen = raeume_lesen(src)
    fehler = []
    for raum in raeume:
        if raum != SHELL and SHELL in kanten[raum]:
            fehler.append(f"{raum}/ bindet die Oberfläche {SHELL}/ ein, die nur main.cpp erreicht:")
            fehler.extend("    " + s for s in stellen[(raum, SHELL)])
    for menge in kreise(raeume, kanten):
        fehler.append("Kreis von Einbindungen zwischen " + ", ".join(m + "/" for m in menge) + ":")
        for a in menge:
            for b in menge:
                if b in kanten[a]:
                    fehler.append(f"    {a} -> {b}: {kanten[a][b]}, zuerst {stellen[(a, b)][0]}")
    if zaehlen:
        for a in raeume:
            for b in sorted(kanten[a]):
                print(f"{a} -> {b}: {kanten[a][b]}")
    if fehler:
        print("\n".join(fehler), file=sys.stderr)
        return 1
    print("Räume von unten nach oben (jeder bindet nur tiefere ein):")
    for nummer, lage in enumerate(schichten(raeume, kanten)):
        print(f"  {nummer}: " + " ".join(r + "/" for r in lage))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
