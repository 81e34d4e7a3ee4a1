/*
 * Asks the user which downloaded report files become open reports and carries the answer out.
 * oeffnen() builds the sheet over a page and returns at once; the constructor folds the candidates
 * into zeilen_, whose index is the table row, and from then on the ticks in column 0 hold the
 * choice. When the sheet finishes, angenommen() turns the ticks back into candidates and
 * anwenden() changes the configuration's list and records. anwenden() needs no sheet: it works on
 * the two candidate lists alone.
 */
#include "dispatch/OffeneBerichteEntscheidung.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "dispatch/Listentabelle.h"
#include "files/Konfigurationsspeicher.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// The first line of an address, for a row of the list.
QString ersteZeile(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0).trimmed(); }

// Space toggles the tick of the current row, whichever of its cells has the focus.
class Ankreuzen : public QObject {
  public:
    using QObject::QObject;
    // Installed on the table, so it sees the key before the table does. Returning true ends the
    // key there: the item delegate would otherwise toggle a focused tick cell a second time and
    // leave it as it was. Other keys, and Space with a modifier, go on to the table.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        auto* tabelle = qobject_cast<QTableWidget*>(objekt);
        if (!tabelle || ereignis->type() != QEvent::KeyPress) return false;
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (taste->key() != Qt::Key_Space || taste->modifiers() != Qt::NoModifier) return false;
        QTableWidgetItem* zelle = tabelle->item(tabelle->currentRow(), 0);
        // No current row (currentRow() is -1): there is nothing to tick, but the key is still used
        // up.
        if (!zelle) return true;
        zelle->setCheckState(zelle->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
};

}  // namespace

OffeneBerichteEntscheidung::OffeneBerichteEntscheidung(const QList<Kandidat>& kandidaten,
                                                       QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("offeneBerichteEntscheidung"));
    setWindowTitle(QStringLiteral("Offene Berichte auswählen"));
    setWindowModality(Qt::WindowModal);
    for (const Kandidat& k : kandidaten) {
        // Groups by checksum with a linear search; first() is valid because a group is created
        // with one entry. Sums s1, s2, s1 give two rows: row 0 with the first and third file, row
        // 1 with the second.
        const auto gleich = std::find_if(zeilen_.begin(), zeilen_.end(),
                                         [&](const auto& z) { return z.first().summe == k.summe; });
        if (gleich == zeilen_.end())
            zeilen_.append({k});
        else
            gleich->append(k);
    }

    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(
        QStringLiteral(
            "Die Aufzeichnung der bereits übertragenen offenen Berichte konnte nicht gelesen "
            "werden. Deshalb wird kein Bericht vom Server übernommen, ohne dass Sie ihn "
            "auswählen.\n\nKreuzen Sie die Berichte an, die als offene Berichte übernommen werden "
            "sollen (Leertaste), und wählen Sie 'Übernehmen'. Ein übernommener Bericht ersetzt "
            "den offenen Bericht mit derselben Nummer. Nicht angekreuzte Berichte werden nicht "
            "übernommen und später nicht mehr angeboten. Deren Dateien bleiben auf dem Server: "
            "das Hochladen löscht sie nicht. Nur eine Datei mit dem Namen, unter dem einer Ihrer "
            "offenen Berichte hochgeladen wird, kann durch diesen Bericht ersetzt werden.\n\n"
            "'Später entscheiden' übernimmt nichts und vermerkt nichts; das nächste Laden der "
            "offenen Berichte fragt erneut."),
        this);
    hinweis->setObjectName(QStringLiteral("hinweis"));
    hinweis->setWordWrap(true);
    layout->addWidget(hinweis);

    tabelle_ =
        Listentabelle::erzeugen(this, QStringLiteral("kandidaten"),
                                {QStringLiteral("Bericht"), QStringLiteral("Rechnungsadresse"),
                                 QStringLiteral("Datum"), QStringLiteral("Datei")});
    tabelle_->setRowCount(int(zeilen_.size()));
    for (int zeile = 0; zeile < zeilen_.size(); ++zeile) {
        const QList<Kandidat>& dateien = zeilen_.at(zeile);
        const auto& bericht = dateien.first().bericht;
        QStringList namen;
        for (const Kandidat& k : dateien)
            if (!namen.contains(k.name)) namen.append(k.name);
        // Only this cell is checkable; angenommen() reads the choice from it, so each row needs
        // one, also when the candidate carries no report and its number stays empty.
        auto* nummer = new QTableWidgetItem(bericht ? bericht->berichtNrAktuell() : QString());
        nummer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        nummer->setCheckState(Qt::Unchecked);
        tabelle_->setItem(zeile, 0, nummer);
        Listentabelle::zeileSetzen(
            tabelle_, zeile,
            {bericht ? ersteZeile(bericht->rechnungsadresse()) : QString(),
             bericht ? Datenmodell::stringFromDate(bericht->datum()).value_or(QString())
                     : QString(),
             namen.join(QStringLiteral(", "))},
            1);
    }
    tabelle_->resizeColumnsToContents();
    tabelle_->installEventFilter(new Ankreuzen(tabelle_));
    if (!zeilen_.isEmpty()) tabelle_->setCurrentCell(0, 0);
    layout->addWidget(tabelle_, 1);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* uebernehmen =
        knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    uebernehmen->setObjectName(QStringLiteral("uebernehmen"));
    auto* spaeter =
        knoepfe->addButton(QStringLiteral("Später entscheiden"), QDialogButtonBox::RejectRole);
    spaeter->setObjectName(QStringLiteral("spaeter"));
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // "Übernehmen" also decides on every unticked file: Return does so only once a report is
    // ticked. Before that, Return decides nothing, like Escape.
    const auto standardknopf = [this, uebernehmen, spaeter] {
        (angenommen().isEmpty() ? spaeter : uebernehmen)->setDefault(true);
    };
    // Connected only after the rows are filled: the handler calls angenommen(), which reads the
    // tick cell of every row, and those cells do not all exist while the table is being filled.
    connect(tabelle_, &QTableWidget::itemChanged, this, standardknopf);
    standardknopf();
    layout->addWidget(knoepfe);
    setTabOrder(tabelle_, uebernehmen);
    setTabOrder(uebernehmen, spaeter);
    tabelle_->setFocus();
    // Every file waits for a decision: none may sit unseen below the list's edge.
    Listentabelle::fensterEinpassen(this, tabelle_, 640);
}

// Adds whole groups: ticking a row of two files yields both. Relies on zeilen_ and the table rows
// keeping the same order, so the table must not be sorted or lose rows.
QList<OffeneBerichteEntscheidung::Kandidat> OffeneBerichteEntscheidung::angenommen() const {
    QList<Kandidat> liste;
    for (int zeile = 0; zeile < zeilen_.size(); ++zeile)
        if (tabelle_->item(zeile, 0)->checkState() == Qt::Checked) liste += zeilen_.at(zeile);
    return liste;
}

OffeneBerichteEntscheidung* OffeneBerichteEntscheidung::oeffnen(
    QWidget* seite, std::shared_ptr<Applikationskonfiguration> k, const QList<Kandidat>& kandidaten,
    std::function<void(const QString&)> fertig) {
    auto* dialog = new OffeneBerichteEntscheidung(kandidaten, seite);
    // The page is the context of the connection: once it is destroyed, neither the decision nor
    // fertig runs. The lambda holds its own copy of the candidates and shares the configuration,
    // so both last until the answer.
    connect(dialog, &QDialog::finished, seite,
            [dialog, k = std::move(k), kandidaten, fertig = std::move(fertig)](int ergebnis) {
                const QString text =
                    ergebnis == QDialog::Accepted
                        ? anwenden(*k, kandidaten, dialog->angenommen())
                        : QStringLiteral(
                              "Keine Auswahl getroffen: es wurde kein offener Bericht "
                              "übernommen. Das nächste Laden der offenen Berichte fragt erneut.");
                // Deferred because the dialog is still emitting its signal here; the ticks were
                // read above, while its table exists.
                dialog->deleteLater();
                if (fertig) fertig(text);
            });
    dialog->open();
    return dialog;
}

// Example: files A and B share sum s1, C has s2. Taking A and B adds one report and declines s2,
// one file. Taking only C declines s1 and reports two files, since contents are recorded but files
// are counted. With nothing taken the list keeps its reports and every candidate is declined.
QString OffeneBerichteEntscheidung::anwenden(Applikationskonfiguration& k,
                                             const QList<Kandidat>& kandidaten,
                                             const QList<Kandidat>& angenommen) {
    const auto modell = k.datenmodell();
    // One report per content taken; it replaces the open reports of its number.
    QList<FTPSynchronisierung::Bericht> hinzu;
    QSet<QByteArray> summen;
    QSet<QString> nummern;
    for (const Kandidat& a : angenommen) {
        // A file found under two accounts arrives twice with one sum; only its first copy adds a
        // report. A candidate without a report adds nothing, and its sum does not count as taken.
        if (!a.bericht || summen.contains(a.summe)) continue;
        summen.insert(a.summe);
        hinzu.append(a.bericht);
        nummern.insert(a.bericht->berichtNrAktuell());
    }
    QList<FTPSynchronisierung::Bericht> liste = modell->stundenberichte()->liste();
    // Must run before hinzu is appended: the taken reports carry these very numbers and would be
    // removed with the old ones. Null entries are kept.
    liste.removeIf([&](const auto& b) { return b && nummern.contains(b->berichtNrAktuell()); });
    liste += hinzu;
    const auto aktuell = modell->aktuellerBericht();
    modell->stundenberichte()->setListe(liste);
    // first() needs a list that is not empty, so an empty one gets a new report instead. A current
    // report whose number was taken has just left the list, and the first entry takes its place.
    if (liste.isEmpty())
        modell->neuerBericht(false);
    else
        modell->setAktuellerBericht(liste.contains(aktuell) ? aktuell : liste.first());

    // What was taken is known from now on. What was declined is never offered again, but it
    // is none of the office's: it stays on the server, no upload deletes it.
    OffeneBerichteVermerke::Pruefsummen abgelehnt;
    qsizetype dateienAbgelehnt = 0;
    for (const Kandidat& c : kandidaten) {
        if (summen.contains(c.summe)) continue;
        abgelehnt.insert(c.summe);
        ++dateienAbgelehnt;
    }
    // The reports taken count as put: the next upload keeps a tablet's later rewrite of one.
    OffeneBerichteVermerke::Aenderungen gesehen = OffeneBerichteVermerke::gesehen(summen);
    for (const auto& b : hinzu)
        OffeneBerichteVermerke::staendeAufnehmen(
            gesehen.stand, OffeneBerichteVermerke::berichtsstaende(*b), std::nullopt);
    modell->speicher().vermerkeEntschieden(gesehen, abgelehnt);

    QStringList genommen;
    for (const auto& b : hinzu) genommen.append(b->berichtNrAktuell());
    qCInfo(lcGui).noquote() << QStringLiteral(
                                   "OffeneBerichteEntscheidung:anwenden %1: übernommen %2, nicht "
                                   "übernommen %3")
                                   .arg(k.name(), genommen.join(QLatin1Char(' ')))
                                   .arg(dateienAbgelehnt);
    return QStringLiteral(
               "Auswahl der offenen Berichte: %1 übernommen (%2), %3 Dateien nicht übernommen "
               "(sie bleiben auf dem Server und werden nicht mehr angeboten). Die Aufzeichnung "
               "der übertragenen offenen Berichte ist wieder vollständig.")
        .arg(hinzu.size())
        .arg(genommen.isEmpty() ? QStringLiteral("keiner") : genommen.join(QStringLiteral(", ")))
        .arg(dateienAbgelehnt);
}
