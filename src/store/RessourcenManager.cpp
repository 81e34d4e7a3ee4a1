/*
 * Looks up interface texts and nib names by the name of an app variant. man() builds the shared
 * instance from the compiled-in table, and the overloads without a variant name ask the
 * Datenmodell for the active application and pass its name on. The text table is constant after
 * construction and is read without a lock, while the set of nib names can grow and is guarded by a
 * mutex.
 */
#include "store/RessourcenManager.h"

#include <algorithm>

#include "model/CSVTabelle.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"

namespace {

// Dropping the label cell shifts the positions by one: the variant at index k has its texts in
// column k + 1.
QStringList applikationenAusTexte(const QList<QStringList>& texte) {
    if (texte.isEmpty()) return {};
    return texte.first().mid(1);
}

}  // namespace

// Q_INIT_RESOURCE must stand outside any namespace; the resources live in a static library.
static void ressourcenEinbinden() { Q_INIT_RESOURCE(resources); }

QList<QStringList> RessourcenManager::texteLaden() {
    // Must come before the read: resources in a static library may otherwise not be registered,
    // and the path would not be found.
    ressourcenEinbinden();
    CSVTabelle texte;
    texte.ladenAusPfad(QStringLiteral(":/Texte.csv"));
    return texte.zeilen();
}

RessourcenManager* RessourcenManager::man() {
    static RessourcenManager instanz(texteLaden());
    return &instanz;
}

// applikationen_ is derived from texte_, so texte_ must stay declared first in the class; members
// are initialised in order of declaration.
RessourcenManager::RessourcenManager(QList<QStringList> texte)
    : texte_(std::move(texte)), applikationen_(applikationenAusTexte(texte_)) {}

QString RessourcenManager::textZuIdentifizierer(const QString& identifizierer,
                                                const QString& applikationsname) const {
    // Row 0 takes part in the search like any other row.
    const auto zeile = std::find_if(texte_.cbegin(), texte_.cend(), [&](const QStringList& z) {
        return !z.isEmpty() && z.first() == identifizierer;
    });
    // The size test also guarantees that column 1 exists for the fallback below.
    if (zeile == texte_.cend() || zeile->size() < 2) return {};
    // An empty name is ruled out first, as it could match an empty cell in the heading row.
    const qsizetype k = applikationsname.isEmpty() ? -1 : applikationen_.indexOf(applikationsname);
    if (k < 0) return {};
    // value() gives "" past the end, so a short row acts like an empty cell: with two variants and
    // the row {"x", "Hallo"}, the second one gets "Hallo".
    const QString text = zeile->value(k + 1);
    return text.isEmpty() ? zeile->at(1) : text;
}

QString RessourcenManager::textZuIdentifizierer(const QString& identifizierer) const {
    const auto aktiv = Datenmodell::datenmodell().aktiveApplikation();
    if (!aktiv) return {};
    return textZuIdentifizierer(identifizierer, aktiv->applikationsname());
}

void RessourcenManager::nibRegistrieren(const QString& nibName) {
    std::lock_guard<std::mutex> lock(nibMutex_);
    nibs_.insert(nibName);
}

bool RessourcenManager::nibVorhanden(const QString& nibName) const {
    std::lock_guard<std::mutex> lock(nibMutex_);
    return nibs_.contains(nibName);
}

QString RessourcenManager::nibNameZuBasisXIB(const QString& basisname,
                                             const QString& applikationsname) const {
    const QString kandidat = basisname + applikationsname;
    // nibVorhanden takes the mutex itself, so it must not be held here: std::mutex cannot be
    // locked twice by one thread.
    return nibVorhanden(kandidat) ? kandidat : basisname;
}

QString RessourcenManager::nibNameZuBasisXIB(const QString& basisname) const {
    const auto aktiv = Datenmodell::datenmodell().aktiveApplikation();
    if (!aktiv) return basisname;
    return nibNameZuBasisXIB(basisname, aktiv->applikationsname());
}
