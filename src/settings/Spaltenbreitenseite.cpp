/*
 * Edits the column switches and widths that art_ describes, reaching the model through the member
 * pointers stored there. aktualisieren() fills the widgets from the model and sets gefuellt_; from
 * then on aktionSpaltenaktivierungGeaendert() tidies the fields, adds them up, writes everything
 * back and rebuilds the preview. uebernehmen() writes a last time and clears gefuellt_, so late
 * signals no longer reach the model. schalter_, breitenfelder_ and art_.spalten share one index,
 * while the stored width list holds entries for switched-on width columns only and needs its own
 * count.
 */
#include "settings/Spaltenbreitenseite.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/BearbeitenController.h"
#include "model/Stundenbericht.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Seitenende.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Spaltenbreiten.h"
#include "views/Feldinhalt.h"

namespace {

// The widest the width panel and the button group grow.
constexpr int kMaxBreite = 330;

// Red is returned after the switch, so a value outside the enumerators also gets a colour.
QColor summenfarbe(Spaltenbreiten::Summenfarbe farbe) {
    switch (farbe) {
        case Spaltenbreiten::Summenfarbe::Gelb:
            return QColor(255, 204, 0);
        case Spaltenbreiten::Summenfarbe::Gruen:
            return QColor(52, 199, 89);
        case Spaltenbreiten::Summenfarbe::Rot:
            break;
    }
    return QColor(255, 59, 48);
}

}  // namespace

// Creates no widgets; aufbauen() does. art_ is a copy, but its spalten is a span that does not own
// the columns, so the array behind it must outlive the page.
Spaltenbreitenseite::Spaltenbreitenseite(const Spaltenseitenart& art, QWidget* eltern)
    : QWidget(eltern), art_(art) {}

void Spaltenbreitenseite::aufbauen(bool mitKnoepfenRechts) {
    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    haupt->addLayout(oben);

    auto* links = new QVBoxLayout;
    oben->addLayout(links);
    if (mitKnoepfenRechts) {
        knoepfeRechts_ = new QWidget(this);
        knoepfeRechts_->setObjectName(QStringLiteral("knoepfeRechts"));
        knoepfeRechts_->setMaximumWidth(kMaxBreite);
        new QVBoxLayout(knoepfeRechts_);
        oben->addWidget(knoepfeRechts_, 1, Qt::AlignTop);
    }

    auto* panel = new QGroupBox(QStringLiteral("Spaltenbreiten [%]"), this);
    spaltenbreitenView_ = panel;
    panel->setObjectName(QStringLiteral("spaltenbreitenView"));
    panel->setMaximumWidth(kMaxBreite);
    auto* form = new QFormLayout(panel);
    oben->addWidget(panel, 1, Qt::AlignTop);

    for (const Spaltenbeschreibung& s : art_.spalten) {
        auto* box = new QCheckBox(QString::fromUtf8(s.titel), this);
        box->setObjectName(QString::fromLatin1(s.schalter));
        // clicked comes only from the user, not from setChecked(), so filling the page in
        // aktualisieren() does not start the handler once per switch.
        connect(box, &QCheckBox::clicked, this, [this] { aktionSpaltenaktivierungGeaendert(); });
        schalter_.append(box);
        QLineEdit* feld = nullptr;
        if (s.breitenfeld) {
            links->addWidget(box);
            feld = new QLineEdit(panel);
            feld->setObjectName(QString::fromLatin1(s.breitenfeld));
            feld->setAlignment(Qt::AlignRight);
            // Ending the edit of a width always ends it and runs the change handler; a width
            // that leaves the other columns no room is refused first.
            connect(feld, &QLineEdit::editingFinished, this, [this, feld] {
                breitePruefen(feld);
                aktionSpaltenaktivierungGeaendert();
            });
            form->addRow(QString::fromUtf8(s.titel), feld);
        } else if (knoepfeRechts_) {
            knoepfeRechts_->layout()->addWidget(box);
        } else {
            links->addWidget(box);
        }
        // Appended for switch-only columns too, as a null pointer, which keeps the index equal to
        // that of schalter_.
        breitenfelder_.append(feld);
    }
    spaltenbreiteSumme_ = new QLineEdit(panel);
    spaltenbreiteSumme_->setObjectName(QStringLiteral("spaltenbreiteSumme"));
    spaltenbreiteSumme_->setReadOnly(true);
    spaltenbreiteSumme_->setFocusPolicy(Qt::NoFocus);
    spaltenbreiteSumme_->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Summe"), spaltenbreiteSumme_);
    aufteilung_ = new QPushButton(QStringLiteral("Automatische Aufteilung"), panel);
    aufteilung_->setObjectName(QStringLiteral("aktionAutomatischeAufteilung"));
    connect(aufteilung_, &QPushButton::clicked, this, [this] { aktionAutomatischeAufteilung(); });
    form->addRow(aufteilung_);

    aenderungAktiv_ = new QCheckBox(QStringLiteral("Spaltenbreiten ändern"), this);
    aenderungAktiv_->setObjectName(QString::fromLatin1(art_.aenderungName));
    connect(aenderungAktiv_, &QCheckBox::clicked, this,
            [this] { aktionSpaltenaktivierungGeaendert(); });
    links->addSpacing(8);
    links->addWidget(aenderungAktiv_);
    links->addStretch(1);

    auto* vorschau = new QLabel(QStringLiteral("Vorschau:"), this);
    haupt->addWidget(vorschau);
    tabelle_ = new QTableWidget(this);
    tabelle_->setObjectName(QStringLiteral("tabelle"));
    tabelle_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle_->setSelectionMode(QAbstractItemView::NoSelection);
    tabelle_->verticalHeader()->hide();
    tabelle_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab walking the cells of a preview would wrap round at its last one and never leave it.
    tabelle_->setTabKeyNavigation(false);
    // The preview's widths depend on the room in the viewport, whose resize events reach
    // eventFilter() this way.
    tabelle_->viewport()->installEventFilter(this);
    haupt->addWidget(tabelle_, 1);
}

void Spaltenbreitenseite::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    QList<bool> aktiv;
    for (qsizetype i = 0; i < schalter_.size(); ++i) {
        const bool an = ((*modell).*art_.spalten[size_t(i)].lesen)();
        schalter_.at(i)->setChecked(an);
        // aktiv has one entry per width column, switched on or off; switch-only columns are left
        // out.
        if (breitenfelder_.at(i)) aktiv.append(an);
    }
    const bool aendern = ((*modell).*art_.aenderungLesen)();
    aenderungAktiv_->setChecked(aendern);
    spaltenbreitenView_->setVisible(aendern);
    const auto liste = ((*modell).*art_.listeLesen)();
    const QStringList texte = Spaltenbreiten::feldtexte(aktiv, liste ? *liste : QList<qint32>());
    // k counts width fields only, so texte must have as many entries as aktiv.
    qsizetype k = 0;
    for (QLineEdit* feld : breitenfelder_)
        if (feld) Feldinhalt::setzen(feld, texte.at(k++));
    // Set only once all widgets show the model's values: the handler called next writes them back,
    // and before this point it would store unfilled widgets.
    gefuellt_ = true;
    // Showing the page brings the stored list to one entry per active row column.
    aktionSpaltenaktivierungGeaendert();
}

// Does nothing before the page is filled or on a second call in a row. The widths are checked
// while gefuellt_ is still true, as breitePruefen() returns at once without it; schreiben() does
// not look at the flag.
void Spaltenbreitenseite::uebernehmen() {
    if (!gefuellt_) return;
    // A width still being edited when the page is left is checked as its edit's end would.
    for (QLineEdit* feld : breitenfelder_)
        if (feld) breitePruefen(feld);
    gefuellt_ = false;
    schreiben();
}

void Spaltenbreitenseite::breitePruefen(QLineEdit* feld) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!gefuellt_ || !modell) return;
    // The field's place in the width list, and how many row columns are shown.
    qsizetype index = -1;
    qsizetype anzahl = 0;
    for (qsizetype i = 0; i < schalter_.size(); ++i) {
        // Counts only shown width columns, the way the stored list is built. With three width
        // columns and the second switched off, the third gets index 1 and anzahl ends at 2.
        if (!breitenfelder_.at(i) || !schalter_.at(i)->isChecked()) continue;
        if (breitenfelder_.at(i) == feld) index = anzahl;
        ++anzahl;
    }
    // A switched-off column has no entry in the list and so nothing to compare with.
    if (index < 0) return;
    const auto liste = ((*modell).*art_.listeLesen)();
    // A missing or too short list counts as the standard width for this column.
    const qint32 gespeichert =
        liste && index < liste->size() ? liste->at(index) : Spaltenbreiten::kStandardbreite;
    // A stored width, whatever it is, is never refused: only a change is.
    if (Spaltenbreiten::breite(feld->text()) == gespeichert) return;
    const auto einwand = Spaltenbreiten::einwand(feld->text(), anzahl);
    if (!einwand) return;
    // Put back before the alert: should the alert take the focus and end the edit again, the check
    // finds the stored width and returns.
    feld->setText(QString::number(gespeichert));
    Alerts::hinweis(window(), QStringLiteral("Spaltenbreite"), *einwand);
}

// Setting the texts here does not emit editingFinished, so the handler does not call itself. The
// widths are not checked for room; breitePruefen() does that beforehand for typed ones.
void Spaltenbreitenseite::aktionSpaltenaktivierungGeaendert() {
    const bool aendern = aenderungAktiv_->isChecked();
    // With the panel hidden the enabled states may stay old: the click that shows it runs this
    // handler and sets them.
    if (aendern) {
        for (qsizetype i = 0; i < schalter_.size(); ++i)
            if (QLineEdit* feld = breitenfelder_.at(i))
                feld->setEnabled(schalter_.at(i)->isChecked());
    }
    spaltenbreitenView_->setVisible(aendern);

    qint64 summe = 0;
    for (qsizetype i = 0; i < schalter_.size(); ++i) {
        QLineEdit* feld = breitenfelder_.at(i);
        if (!feld) continue;
        if (!schalter_.at(i)->isChecked()) {
            // The width is not remembered: a column switched off and on again does not get its
            // former width back from the field.
            feld->setText(QString());
            continue;
        }
        // Replaced before adding up, so that the field, the sum and the stored list agree.
        if (Spaltenbreiten::wert(feld->text()) <= 0)
            feld->setText(QString::number(Spaltenbreiten::kStandardbreite));
        summe += Spaltenbreiten::breite(feld->text());
    }
    spaltenbreiteSumme_->setText(QString::number(summe));
    QPalette palette = spaltenbreiteSumme_->palette();
    palette.setColor(QPalette::Base, summenfarbe(Spaltenbreiten::farbe(summe)));
    spaltenbreiteSumme_->setPalette(palette);

    // Has to come before the preview, which takes its widths from the model and not from the
    // fields.
    if (gefuellt_) schreiben();
    vorschauAufbauen();
}

void Spaltenbreitenseite::aktionAutomatischeAufteilung() {
    // Only the first answer, index 0, goes on; any other result leaves the widths as they are.
    if (Alerts::zeigen(window(), QStringLiteral("Automatische Aufteilung"),
                       QStringLiteral("Soll die automatische Aufteilung der Spaltenbreiten "
                                      "durchgeführt werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    // Filled side by side, so the width at k belongs to the field at k although switched-off
    // columns are skipped.
    QList<qint32> gewichte;
    QList<QLineEdit*> felder;
    for (qsizetype i = 0; i < schalter_.size(); ++i) {
        if (!breitenfelder_.at(i) || !schalter_.at(i)->isChecked()) continue;
        gewichte.append(art_.spalten[size_t(i)].gewicht);
        felder.append(breitenfelder_.at(i));
    }
    const QList<qint32> breiten = Spaltenbreiten::aufteilung(gewichte);
    for (qsizetype k = 0; k < breiten.size(); ++k)
        felder.at(k)->setText(QString::number(breiten.at(k)));
    aktionSpaltenaktivierungGeaendert();
}

// Keeps the column order without gaps: fields with 20, 30 and 50, the second switched off, give
// the list 20, 50. An entry's place therefore shifts when an earlier column is switched.
QList<qint32> Spaltenbreitenseite::spaltenbreitenErstellen() const {
    QList<qint32> liste;
    for (qsizetype i = 0; i < schalter_.size(); ++i) {
        const QLineEdit* feld = breitenfelder_.at(i);
        if (feld && schalter_.at(i)->isChecked())
            liste.append(Spaltenbreiten::breite(feld->text()));
    }
    return liste;
}

// Writes all switches, the flag and a newly made list each time, whatever has changed. The callers
// test gefuellt_.
void Spaltenbreitenseite::schreiben() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    for (qsizetype i = 0; i < schalter_.size(); ++i)
        ((*modell).*art_.spalten[size_t(i)].schreiben)(schalter_.at(i)->isChecked());
    ((*modell).*art_.aenderungSchreiben)(aenderungAktiv_->isChecked());
    ((*modell).*art_.listeSchreiben)(std::make_shared<QList<qint32>>(spaltenbreitenErstellen()));
}

void Spaltenbreitenseite::vorschauAufbauen() {
    // The columns come first: the width adjustment works on them, and the loop below takes its
    // bounds from columnCount().
    vorschauspaltenErzeugen(tabelle_);
    frameDidChange();
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    // Without a report there are no rows, so the loop does not run and bericht is not
    // dereferenced.
    const int zeilen = bericht ? vorschauzeilen(*bericht) : 0;
    tabelle_->clearContents();
    tabelle_->setRowCount(zeilen);
    for (int zeile = 0; zeile < zeilen; ++zeile)
        for (int col = 0; col < tabelle_->columnCount(); ++col) {
            auto* zelle = new QTableWidgetItem;
            zelle->setFlags(Qt::ItemIsEnabled);
            vorschauzelleFuellen(zelle, col, *bericht, zeile);
            // The table takes ownership of the item, which is filled before it is handed over.
            tabelle_->setItem(zeile, col, zelle);
        }
}

// Runs after each rebuild of the columns and on each resize of the viewport, always with the
// stored list; a missing one is passed on as an empty list.
void Spaltenbreitenseite::frameDidChange() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const auto liste = ((*modell).*art_.listeLesen)();
    BearbeitenController::tabellenspaltenBreitenanpassung(tabelle_,
                                                          liste ? *liste : QList<qint32>());
}

bool Spaltenbreitenseite::focusNextPrevChild(bool vor) {
    // The normal focus change runs only when Seitenende has not handled the key.
    return Seitenende::tab(this, vor) || QWidget::focusNextPrevChild(vor);
}

bool Spaltenbreitenseite::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (tabelle_ && objekt == tabelle_->viewport() && ereignis->type() == QEvent::Resize)
        frameDidChange();
    // The event is passed on, so the table still gets its own resize.
    return QWidget::eventFilter(objekt, ereignis);
}
