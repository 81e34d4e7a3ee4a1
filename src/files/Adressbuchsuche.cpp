#include "files/Adressbuchsuche.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/Namensschluessel.h"
#include "platform/Parallelteile.h"
#include "platform/Suchwoerter.h"

namespace {
// Below this many entries a slice is not worth a thread.
constexpr qsizetype kMindestteil = 1024;
}  // namespace

Adressbuchsuche::Ergebnis Adressbuchsuche::suchen(const Adressbuch& buch,
                                                  const QStringList& gruppen, const QString& text) {
    const QStringList woerter = Suchwoerter::zerlegen(text);
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < gruppen.size(); ++i)
        if (!position.contains(gruppen.at(i))) position.insert(gruppen.at(i), i);
    const qsizetype alle = position.value(QString(), -1);

    struct Treffer {
        QString name;
        qsizetype gruppe;
        std::shared_ptr<Adressbucheintrag> eintrag;
    };
    struct Teil {
        std::vector<Treffer> treffer;
        QSet<QString> getroffen;
    };
    // Every entry's texts are compared ignoring case, which costs most of a search: the
    // book is searched in slices on several threads. Nobody changes it meanwhile, as the
    // search runs on the thread that edits it.
    const Adressbuch::Eintraege& eintraege = buch.eintraege();
    std::vector<Teil> teile(std::size_t(Parallelteile::anzahl(eintraege.size(), kMindestteil)));
    Parallelteile::bearbeiten(
        eintraege.size(), kMindestteil, [&](qsizetype t, qsizetype anfang, qsizetype ende) {
            Teil& teil = teile[std::size_t(t)];
            for (qsizetype i = anfang; i < ende; ++i) {
                const auto& e = eintraege.at(i);
                const QString eigene = e->gruppe();
                const qsizetype p = eigene.isEmpty() ? alle : position.value(eigene, -1);
                if (p < 0 && alle < 0) continue;
                const bool passt =
                    std::all_of(woerter.cbegin(), woerter.cend(),
                                [&](const QString& w) { return e->suchwortVorhanden(w); });
                if (!passt) continue;
                if (p >= 0) teil.getroffen.insert(eigene);
                if (alle >= 0) teil.getroffen.insert(QString());
                const qsizetype erste = p < 0 ? alle : alle < 0 ? p : std::min(p, alle);
                teil.treffer.push_back({Namensschluessel::aus(e->nameZusammenfassung()), erste, e});
            }
        });
    // The slices in the book's order: equal names keep it.
    std::vector<Treffer> treffer;
    QSet<QString> getroffen;
    for (Teil& teil : teile) {
        treffer.insert(treffer.end(), std::make_move_iterator(teil.treffer.begin()),
                       std::make_move_iterator(teil.treffer.end()));
        getroffen.unite(teil.getroffen);
    }
    std::stable_sort(treffer.begin(), treffer.end(), [](const Treffer& a, const Treffer& b) {
        const int c = a.name.compare(b.name);
        return c != 0 ? c < 0 : a.gruppe < b.gruppe;
    });

    Ergebnis ergebnis;
    for (const QString& g : gruppen)
        if (getroffen.contains(g)) ergebnis.gruppen.append(g);
    ergebnis.treffer.reserve(qsizetype(treffer.size()));
    for (Treffer& t : treffer) ergebnis.treffer.append(std::move(t.eintrag));
    return ergebnis;
}
