/*
 * Lists the processed orders that the FTP transfer holds back and lets the user give one of them a
 * new number. fuellen() builds the table and proposes a number, umnummerieren() applies the number
 * entered, and both put it through einwand(), so a proposal meets the same test as typed input.
 * After each change the list is worked out afresh, and the dialog closes once it is empty. The
 * lines gathered in protokoll_ reach the caller when the dialog finishes.
 */
#include "dispatch/ArbeitsauftraegeUmnummerierung.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "dispatch/Listentabelle.h"
#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPServerablage.h"

namespace {

using Bericht = ArbeitsauftraegeUmnummerierung::Bericht;

// A missing list counts as an empty one, so callers can loop and append without a test.
QList<Bericht> berichteVon(const std::shared_ptr<Berichtsliste>& liste) {
    return liste ? liste->liste() : QList<Bericht>();
}

// A null report yields an empty number instead of being skipped, so position i here is position i
// in berichte. zurueckgehalten() relies on this to turn positions back into reports.
QStringList nummernVon(const QList<Bericht>& berichte) {
    QStringList nummern;
    for (const Bericht& b : berichte) nummern.append(b ? b->berichtNrAktuell() : QString());
    return nummern;
}

// The first other position of the list whose number gives the same server file name as the
// one at position i; none when it has no partner.
std::optional<qsizetype> partner(const QStringList& nummern, qsizetype i) {
    // For a group {0, 2, 3}, i = 2 gives 0 and i = 0 gives 2.
    for (const QList<qsizetype>& gruppe : FTPAbgleichArbeitsauftraege::gleicheDateinamen(nummern))
        if (gruppe.contains(i))
            for (const qsizetype j : gruppe)
                if (j != i) return j;
    return std::nullopt;
}

QString genannt(const QString& nummer) {
    return nummer.isEmpty() ? QStringLiteral("ohne Berichtsnummer")
                            : QLatin1Char('\'') + nummer + QLatin1Char('\'');
}

}  // namespace

ArbeitsauftraegeUmnummerierung::ArbeitsauftraegeUmnummerierung(
    std::shared_ptr<Applikationskonfiguration> k, QWidget* eltern)
    : QDialog(eltern), k_(std::move(k)) {
    setObjectName(QStringLiteral("arbeitsauftraegeUmnummerierung"));
    setWindowTitle(QStringLiteral("Bearbeitete Arbeitsaufträge umnummerieren"));
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);
    auto* hinweis = new QLabel(
        QStringLiteral(
            "Diese bearbeiteten Arbeitsaufträge werden nicht auf den ftp-Server übertragen: ihre "
            "Berichtsnummern ergeben denselben Dateinamen, oder sie haben keine. Wählen Sie einen "
            "Arbeitsauftrag und vergeben Sie ihm eine neue Berichtsnummer; sonst ändert sich "
            "nichts an ihm. Mit dem nächsten Abgleich der Arbeitsaufträge wird er übertragen."),
        this);
    hinweis->setObjectName(QStringLiteral("hinweis"));
    hinweis->setWordWrap(true);
    layout->addWidget(hinweis);

    tabelle_ = Listentabelle::erzeugen(
        this, QStringLiteral("auftraege"),
        {QStringLiteral("Berichtsnummer"), QStringLiteral("Rechnungsadresse"),
         QStringLiteral("Datum"), QStringLiteral("Datei")});
    layout->addWidget(tabelle_, 1);

    auto* zeile = new QHBoxLayout;
    auto* beschriftung = new QLabel(QStringLiteral("Neue &Berichtsnummer:"), this);
    zeile->addWidget(beschriftung);
    berichtNr_ = new QLineEdit(this);
    berichtNr_->setObjectName(QStringLiteral("berichtNr"));
    beschriftung->setBuddy(berichtNr_);
    zeile->addWidget(berichtNr_, 1);
    layout->addLayout(zeile);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    auto* vergeben = new QPushButton(QStringLiteral("Berichtsnummer vergeben"), this);
    vergeben->setObjectName(QStringLiteral("vergeben"));
    vergeben->setDefault(true);
    connect(vergeben, &QPushButton::clicked, this, &ArbeitsauftraegeUmnummerierung::umnummerieren);
    knoepfe->addWidget(vergeben);
    auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
    schliessen->setObjectName(QStringLiteral("schliessen"));
    // A focused auto-default button would take over as the default one; without it, Return keeps
    // meaning the assignment.
    schliessen->setAutoDefault(false);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(schliessen);
    layout->addLayout(knoepfe);

    setTabOrder(tabelle_, berichtNr_);
    setTabOrder(berichtNr_, vergeben);
    setTabOrder(vergeben, schliessen);
    // Comes after the widgets are built, because it writes to both the table and the number field.
    fuellen();
    tabelle_->setFocus();
    resize(640, 360);
}

QList<Bericht> ArbeitsauftraegeUmnummerierung::zurueckgehalten(const Applikationskonfiguration& k) {
    const QList<Bericht> alle = berichteVon(k.datenmodell()->arbeitsauftraegeBearbeitet());
    QList<Bericht> zurueck;
    // The positions refer to the full list, null entries included, so nulls may be dropped here
    // but not before.
    for (const qsizetype i : FTPAbgleichArbeitsauftraege::zurueckgehalten(nummernVon(alle)))
        if (alle.at(i)) zurueck.append(alle.at(i));
    return zurueck;
}

void ArbeitsauftraegeUmnummerierung::fuellen() {
    auftraege_ = zurueckgehalten(*k_);
    tabelle_->setRowCount(int(auftraege_.size()));
    for (int zeile = 0; zeile < auftraege_.size(); ++zeile) {
        const Bericht& b = auftraege_.at(zeile);
        // A row shows the first line of an address with several lines. A missing date or file name
        // leaves its cell empty.
        Listentabelle::zeileSetzen(
            tabelle_, zeile,
            {b->berichtNrAktuell(),
             b->rechnungsadresse().section(QLatin1Char('\n'), 0, 0).trimmed(),
             Datenmodell::stringFromDate(b->datum()).value_or(QString()),
             FTPServerablage::berichtDateiname(b->berichtNrAktuell()).value_or(QString())});
    }
    tabelle_->resizeColumnsToContents();
    // This also sets the current row, which umnummerieren() reads, so the first order is ready to
    // be renumbered.
    if (!auftraege_.isEmpty()) tabelle_->selectRow(0);

    // The next number the numbering would hand out that no processed order's or open report's
    // file name has; the counter is put back, it moves on only when the proposal is taken.
    const auto modell = k_->datenmodell();
    const qint32 zaehler = modell->berichtNr();
    // An empty vorschlag_ means that there is no proposal; vorschlagZaehler_ is then not looked
    // at.
    vorschlag_.clear();
    const qsizetype bearbeitet = berichteVon(modell->arbeitsauftraegeBearbeitet()).size();
    Stundenbericht probe;
    // With 3 processed orders there are 4 tries, versuch 0 to 3. If each of them meets an
    // objection, the field stays empty and the user has to enter a number.
    for (qsizetype versuch = 0; versuch <= bearbeitet; ++versuch) {
        modell->getNeueBerichtNr(probe);
        // The null order exempts no report from the comparison, as the proposal does not belong to
        // one yet.
        if (!einwand(nullptr, probe.berichtNrAktuell())) {
            vorschlag_ = probe.berichtNrAktuell();
            vorschlagZaehler_ = probe.berichtNrOrig();
            break;
        }
    }
    modell->setBerichtNr(zaehler);
    berichtNr_->setText(vorschlag_);
    berichtNr_->selectAll();
}

// Returns the message to show, or nothing when the number can be used. Processed orders are tested
// before open reports, so a clash with both is reported as one with the processed order.
std::optional<QString> ArbeitsauftraegeUmnummerierung::einwand(const Bericht& auftrag,
                                                               const QString& nummer) const {
    if (nummer.trimmed().isEmpty())
        return QStringLiteral("Bitte geben Sie eine Berichtsnummer ein.");
    const QString datei = FTPServerablage::berichtDateiname(nummer).value_or(QString());
    const auto modell = k_->datenmodell();
    const auto belegt = [&](QList<Bericht> berichte, const QString& art) -> std::optional<QString> {
        // The order itself is left out, or keeping its present number would count as a clash with
        // itself. Null entries would otherwise take part as empty numbers.
        berichte.removeAll(auftrag);
        berichte.removeAll(nullptr);
        QStringList nummern = nummernVon(berichte);
        nummern.append(nummer);
        // The new number stands last: with two other reports it is at position 2, and a partner
        // can be 0 or 1.
        const auto j = partner(nummern, nummern.size() - 1);
        if (!j) return std::nullopt;
        return QStringLiteral(
                   "Die Berichtsnummer '%1' ergibt denselben ftp-Inhalt '%2' wie %3 '%4'. Bitte "
                   "wählen Sie eine andere Berichtsnummer.")
            .arg(nummer, datei, art, nummern.at(*j));
    };
    if (auto grund = belegt(berichteVon(modell->arbeitsauftraegeBearbeitet()),
                            QStringLiteral("der bearbeitete Arbeitsauftrag")))
        return grund;
    // An open report of that file name would be a second report of one number on the server.
    QList<Bericht> offen = berichteVon(modell->stundenberichte());
    // The current report need not be in the list of open ones; it is added if absent, so that its
    // number is compared too.
    if (const Bericht aktuell = modell->aktuellerBericht(); aktuell && !offen.contains(aktuell))
        offen.append(aktuell);
    return belegt(offen, QStringLiteral("der offene Bericht"));
}

// Returns true once a number was assigned. Without a current row, which is -1, nothing happens; an
// objection is shown and leaves the order unchanged, with the entry selected for retyping.
bool ArbeitsauftraegeUmnummerierung::umnummerieren() {
    const int zeile = tabelle_->currentRow();
    if (zeile < 0 || zeile >= auftraege_.size()) return false;
    const Bericht auftrag = auftraege_.at(zeile);
    const QString nummer = berichtNr_->text().trimmed();
    if (const auto grund = einwand(auftrag, nummer)) {
        Alerts::hinweis(this, QStringLiteral("Berichtsnummer nicht vergeben"), *grund);
        berichtNr_->setFocus(Qt::OtherFocusReason);
        berichtNr_->selectAll();
        return false;
    }
    // Read before it is overwritten, as the protocol and the log name the old number.
    const QString alt = auftrag->berichtNrAktuell();
    auftrag->setBerichtNrAktuell(nummer);
    // A proposed number is handed out like any number of the numbering: no later report
    // gets it again.
    const auto modell = k_->datenmodell();
    // If the proposal came from counter value 41 and the counter is still at 41 or below, it moves
    // to 42; a counter already at 50 stays there. A different number typed by hand leaves it
    // alone. The test against the maximum keeps the + 1 from overflowing.
    if (!vorschlag_.isEmpty() && nummer == vorschlag_ && modell->berichtNr() <= vorschlagZaehler_ &&
        vorschlagZaehler_ < std::numeric_limits<qint32>::max())
        modell->setBerichtNr(vorschlagZaehler_ + 1);
    protokoll_.append(
        QStringLiteral("Der bearbeitete Arbeitsauftrag %1 hat die Berichtsnummer '%2' erhalten.")
            .arg(genannt(alt), nummer));
    qCInfo(lcGui).noquote() << QStringLiteral(
                                   "ArbeitsauftraegeUmnummerierung:umnummerieren %1: "
                                   "'%2' -> '%3'")
                                   .arg(k_->name(), alt, nummer);
    // The whole list is worked out again, since a new number for one order can also release the
    // one it clashed with.
    fuellen();
    if (auftraege_.isEmpty()) accept();
    return true;
}

// Returns at once, as open() does not block. The finished signal comes after both accept() and
// reject(), so fertig gets the protocol either way, possibly empty. The page is parent and context
// of the connection: if it is destroyed first, fertig is not called. The returned pointer must not
// be kept beyond the closing, when the dialog is scheduled for deletion.
ArbeitsauftraegeUmnummerierung* ArbeitsauftraegeUmnummerierung::oeffnen(
    QWidget* seite, std::shared_ptr<Applikationskonfiguration> k,
    std::function<void(const QStringList&)> fertig) {
    auto* dialog = new ArbeitsauftraegeUmnummerierung(std::move(k), seite);
    connect(dialog, &QDialog::finished, seite, [dialog, fertig = std::move(fertig)](int) {
        const QStringList zeilen = dialog->protokoll();
        dialog->deleteLater();
        if (fertig) fertig(zeilen);
    });
    dialog->open();
    return dialog;
}
