// Report numbering, the new report, lookups of open reports and travel zones, and the input
// histories of a configuration.
#include <QSet>
#include <limits>

#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Stundenbericht.h"
#include "platform/Dateinamenform.h"
#include "store/DatenmodellApplikation.h"
#include "store/Nummernvorlage.h"

QString DatenmodellApplikation::getBerichtNr(qint32 berichtNr) const {
    return Nummernvorlage::formatieren(berichtNrFormatvorlage(), berichtNr);
}

void DatenmodellApplikation::getNeueBerichtNr(Stundenbericht& bericht) {
    constexpr qint32 groesste = std::numeric_limits<qint32>::max();
    // A counter behind the open reports (reset, or restored from an older file) passes over
    // the numbers they hold, and over number texts whose server file name an open report's
    // text already has ("R.1" and a typed "R 1" both are R_1.xml; "r1" and "R1" are one file
    // on a server that ignores case): two open reports of one file name would share one file
    // on the server. A template that gives every number the same text is compared by number
    // only.
    const bool textJeNummer = getBerichtNr(0) != getBerichtNr(1);
    QSet<qint32> nummern;
    QSet<QString> formen;
    const auto form = [](const QString& nummer) {
        return Dateinamenform::schluessel(Dateinamenform::bilden(nummer));
    };
    const auto vormerken = [&](const Stundenbericht* b) {
        if (!b || b == &bericht) return;
        nummern.insert(b->berichtNrOrig());
        if (textJeNummer) formen.insert(form(b->berichtNrAktuell()));
    };
    if (const auto liste = stundenberichte())
        for (const auto& b : liste->liste()) vormerken(b.get());
    vormerken(aktuellerBericht().get());
    qint32 n = berichtNr();
    // Every number or file name held stops the search once at most, so it ends.
    for (qsizetype schritte = nummern.size() + formen.size();
         schritte > 0 && n < groesste &&
         (nummern.contains(n) || (textJeNummer && formen.contains(form(getBerichtNr(n)))));
         --schritte)
        ++n;
    // The counter saturates instead of running over into negative numbers.
    setBerichtNr(n < groesste ? n + 1 : n);
    getNeueBerichtNr(bericht, n);
}

void DatenmodellApplikation::getNeueBerichtNr(Stundenbericht& bericht, qint32 berichtNr) const {
    bericht.setBerichtNrOrig(berichtNr);
    bericht.setBerichtNrAktuell(getBerichtNr(berichtNr));
}

void DatenmodellApplikation::neuerBericht(bool entfernen) {
    auto bericht = std::make_shared<Stundenbericht>();
    const auto bisher = aktuellerBericht();
    const auto felder = zusatzfelder();
    // A field with a template keeps its empty value so that the template stands in for it.
    for (int n = 1; n <= Stundenbericht::anzahlAuswahleintraege; ++n)
        if (!felder || felder->auswahllisteSchablone(n).isEmpty())
            bericht->setAuswahleintrag(n, bisher ? bisher->auswahleintrag(n) : QStringLiteral(""));
    const auto liste = stundenberichte();
    if (entfernen && bisher && liste) liste->removeOne(bisher.get());
    setAktuellerBericht(bericht);
    if (liste) liste->append(bericht);
    getNeueBerichtNr(*bericht);
    if (const auto standard = auswahleintraege())
        for (int k = 1; k <= Stundenbericht::anzahlAuswahllisten; ++k)
            for (const Auswahleintrag& e : standard->auswahleintraege(k))
                bericht->auswahleintraege(k).append(e.copyWithZone());
}

std::shared_ptr<Stundenbericht> DatenmodellApplikation::getBerichtZuNrOrig(
    qint32 berichtNrOrig) const {
    const auto liste = stundenberichte();
    if (!liste) return nullptr;
    return liste->findeErsten(
        [&](const Stundenbericht& b) { return b.berichtNrOrig() == berichtNrOrig; });
}

std::shared_ptr<Stundenbericht> DatenmodellApplikation::getBerichtZuNr(
    const QString& berichtNr) const {
    const auto liste = stundenberichte();
    if (!liste) return nullptr;
    return liste->findeErsten([&](const Stundenbericht& b) {
        return QString::compare(b.berichtNrAktuell(), berichtNr, Qt::CaseSensitive) == 0;
    });
}

std::optional<QStringList> DatenmodellApplikation::getFahrtpauschale(const QString& name) const {
    if (const auto zeilen = fahrtpauschalenauswahl())
        for (const QStringList& zeile : *zeilen)
            if (!zeile.isEmpty() && zeile.first() == name) return zeile;
    return std::nullopt;
}

QString DatenmodellApplikation::stringCombine(const QStringList& texte,
                                              const std::optional<QString>& trenner) {
    QString text = QStringLiteral("");
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (i > 0 && trenner) text += *trenner;
        text += texte.at(i);
    }
    return text;
}

void DatenmodellApplikation::historieAktualisieren(QStringList& liste,
                                                   const QString& letzterEintrag) {
    // An empty history comes back from the settings file as one empty line: never an entry.
    liste.removeAll(QString());
    if (letzterEintrag.isEmpty()) return;
    liste.removeAll(letzterEintrag);
    while (liste.size() >= 20) liste.removeLast();
    liste.prepend(letzterEintrag);
}
