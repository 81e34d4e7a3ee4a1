/*
 * Edits seven texts of a time entry as copies in a modal window. The fields are filled from shared
 * string holders once, at the first show, and are written back into those same strings only
 * through aktionFertig(). A focus notice opens the matching picker, a duration picker for the
 * first five fields or a history list for the sixth, and its answer comes back as a delegate call
 * that sets the field's text. Confirming and cancelling meet in schliessen(), which does its work
 * once. The holders have to be set before the window is first shown, because the fields do not
 * follow them later.
 */
#include "editor/ZeiterfassungErweitertController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Feldbreite.h"
#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Popover.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Fensterrahmen.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// The values index holder_, feld_, ueberschrift_ and kFeldnamen alike. Loops rely on the order:
// Normalstunden to Ueberstunden4, 0 to 4, is the unbroken run of duration fields, then come Spesen
// at 5 and Personalnummer at 6.
enum Erweiterungsfeld {
    Normalstunden,
    Ueberstunden1,
    Ueberstunden2,
    Ueberstunden3,
    Ueberstunden4,
    Spesen,
    Personalnummer
};

const char* const kFeldnamen[7] = {"normalstunden", "ueberstunden1", "ueberstunden2",
                                   "ueberstunden3", "ueberstunden4", "spesen",
                                   "personalnummer"};

}  // namespace

ZeiterfassungErweitertController::ZeiterfassungErweitertController(QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("zeiterfassungErweitertController"));
    setWindowTitle(QStringLiteral("Erweiterte Zeiterfassung"));
    setModal(true);
    // Each holder starts with an empty string of its own, so loading and writing back can
    // dereference it even if the caller set no text for that field.
    for (auto& h : holder_) h = std::make_shared<QString>();

    auto* raster = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        ueberschrift_[i] = new GekuerzteBeschriftung(this);
        ueberschrift_[i]->setTextFormat(Qt::PlainText);
        ueberschrift_[i]->setObjectName(QString::fromLatin1(kFeldnamen[i]) +
                                        QStringLiteral("Ueberschrift"));
        // This field has no branch in notificationBecomeFirstReponder(), so a plain line edit
        // without the picker settings is enough.
        if (i == Personalnummer) {
            feld_[i] = new QLineEdit(this);
        } else {
            auto* feld = new TextFieldNotify(this);
            // A duration is typed over as in its picker, which shows it selected.
            feld->setUeberschreiben(i != Spesen);
            // A click opens the duration picker at once; it takes the keys typed after it.
            feld->setAuswahlNimmtEingabe(i != Spesen);
            feld_[i] = feld;
        }
        feld_[i]->setObjectName(QString::fromLatin1(kFeldnamen[i]));
        // What was typed is the field's value once the user leaves it; a text changed since
        // shows keys typed after the field took the focus.
        connect(feld_[i], &QLineEdit::editingFinished, feld_[i],
                [f = feld_[i]] { f->setModified(false); });
        ueberschrift_[i]->setBuddy(feld_[i]);
        raster->addWidget(ueberschrift_[i], i, 0);
        raster->addWidget(feld_[i], i, 1);
    }
    fertig_ = new QPushButton(QStringLiteral("Fertig"), this);
    fertig_->setObjectName(QStringLiteral("fertig"));
    fertig_->setDefault(true);
    abbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen_->setObjectName(QStringLiteral("abbrechen"));
    connect(fertig_, &QPushButton::clicked, this, &ZeiterfassungErweitertController::aktionFertig);
    connect(abbrechen_, &QPushButton::clicked, this,
            &ZeiterfassungErweitertController::aktionAbbrechen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(abbrechen_);
    knoepfe->addWidget(fertig_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(raster);
    haupt->addStretch();
    haupt->addLayout(knoepfe);
    // Without an explicit order Tab would follow creation and reach Fertig before Abbrechen,
    // against their places on screen.
    for (int i = 0; i < 6; ++i) setTabOrder(feld_[i], feld_[i + 1]);
    setTabOrder(feld_[6], abbrechen_);
    setTabOrder(abbrechen_, fertig_);

    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* sender) { notificationBecomeFirstReponder(sender); });
}

ZeiterfassungErweitertController::~ZeiterfassungErweitertController() {
    // schliessen() may not have run, for instance when the parent is deleted while the window is
    // open, and the registered lambda holds this.
    Benachrichtigungen::zentrale().entfernen(this);
    // An open picker goes first: its end must not reach a window that is half destroyed.
    auswahlenSchliessen(true);
}

void ZeiterfassungErweitertController::windowDidLoad() {
    // A second load would overwrite what the user has typed with the holders' old texts.
    if (geladen_) return;
    geladen_ = true;
    setGeometry(
        Fensterrahmen::einpassen(Datenmodell::datenmodell().rectZeiterfassungErweitert().toRect()));
    // setText() also resets the modified flag, so a loaded field counts as untouched and its first
    // focus notice may open the picker.
    for (int i = 0; i < 7; ++i) feld_[i]->setText(*holder_[i]);
    const auto k = AktiveKonfiguration::modell();
    const QString texte[7] = {
        k->ueberschriftNormalstundenAusgabe(), k->ueberschriftUeberstunden1Ausgabe(),
        k->ueberschriftUeberstunden2Ausgabe(), k->ueberschriftUeberstunden3Ausgabe(),
        k->ueberschriftUeberstunden4Ausgabe(), k->ueberschriftSpesenAusgabe(),
        k->ueberschriftPersonalnummerAusgabe()};
    for (int i = 0; i < 7; ++i) ueberschrift_[i]->setText(texte[i]);
    // A duration keeps the room it needs beside a long caption.
    for (int i = Normalstunden; i <= Ueberstunden4; ++i)
        Feldbreite::setzen(feld_[i], {k->getZeitText(23 * 3600 + 45 * 60)});
    // The first focus on a duration field must come from the user, so that it opens the
    // picker: the field without a picker holds the focus at first.
    feld_[Personalnummer]->setFocus(Qt::OtherFocusReason);
}

// Loading comes before the base call, so that frame, texts and first focus are in place when
// QDialog handles the show.
void ZeiterfassungErweitertController::showEvent(QShowEvent* ereignis) {
    windowDidLoad();
    QDialog::showEvent(ereignis);
}

// Finds the field by comparing pointers; a sender that is neither Spesen nor a duration field has
// no effect.
void ZeiterfassungErweitertController::notificationBecomeFirstReponder(QObject* feld) {
    if (geschlossen_) return;
    if (feld == feld_[Spesen]) {
        // A repeated notice must not restart an open picker, since spesenauswahlEinblenden()
        // begins by closing whatever is open.
        if (!textauswahl_) spesenauswahlEinblenden();
        return;
    }
    for (int i = Normalstunden; i <= Ueberstunden4; ++i) {
        if (feld == feld_[i]) {
            // Keys typed fast after the click came before this notice and went into the
            // field: a picker now would show another value, and its first key would replace
            // what was typed. The user types there.
            if (!datumauswahl_ && !feld_[i]->isModified()) zeitauswahlEinblenden(feld_[i]);
            return;
        }
    }
}

void ZeiterfassungErweitertController::zeitauswahlEinblenden(QLineEdit* feld) {
    auswahlenSchliessen(false);
    const auto k = AktiveKonfiguration::modell();
    auto* auswahl = new Datumauswahl(QStringLiteral("DatumauswahlNurZeit"), this);
    datumauswahl_ = auswahl;
    auswahl->setDelegate(this);
    // The interval is turned from minutes into seconds: 15 becomes 900. A configured 0 or negative
    // value counts as 1 and gives 60, so the step is never zero.
    auswahl->setDtmin(std::max(k->zeiterfassungMinutenintervall(), 1) * 60.0);
    // dauerGewaehlt() receives only seconds, so the target field has to be remembered here.
    eingabekontext_ = feld;
    auswahl->setTimeInterval(k->zeitFromZeittext(feld->text()));
    Popover* popover = auswahl->createPopover();
    // Clearing the pointers on close lets the next focus notice open a picker again.
    connect(popover, &Popover::geschlossen, this, [this] { popoverDidClose(); });
    popover->zeigen(feld);
}

// Turns the expenses history into rows of one cell each; without a history the picker opens with
// no rows.
void ZeiterfassungErweitertController::spesenauswahlEinblenden() {
    auswahlenSchliessen(false);
    const auto k = AktiveKonfiguration::modell();
    QList<QStringList> zeilen;
    if (const auto historie = k->historieSpesen())
        for (const QString& eintrag : *historie) zeilen.append(QStringList{eintrag});
    auto* auswahl = new Textbausteinauswahl;
    textauswahl_ = auswahl;
    auswahl->setAuswahl({zeilen});
    auswahl->aktualisieren();
    auswahl->setDelegate(this);
    // Of the delegate's calls this class implements only textbausteinauswahlFertig(), so it has no
    // handler of its own for deletions.
    auswahl->setLoeschbar(false);
    auswahl->ueberschrift()->setText(k->ueberschriftSpesenAusgabe());
    auswahl->suche()->setText(k->suchtextSpesen());
    // The signal comes while the picker is being destroyed; the slot may drop the pointers but
    // must not use the picker.
    connect(auswahl, &QObject::destroyed, this, [this] { popoverDidClose(); });
    QLineEdit* spesen = feld_[Spesen];
    // The width is 110 percent of the field's, but at least 200: a field of 300 gives 330, one of
    // 150 gives 200.
    auswahl->popoverZeigen(spesen, 300, std::max(200, int(1.1 * spesen->width())));
}

// Leaves eingabekontext_ set, so a duration that arrives after the close still finds its field.
void ZeiterfassungErweitertController::popoverDidClose() {
    datumauswahl_ = nullptr;
    textauswahl_ = nullptr;
}

// Clears the pointers itself instead of waiting for a close signal, so a caller can store its new
// picker right afterwards.
void ZeiterfassungErweitertController::auswahlenSchliessen(bool sofort) {
    Popover::stillSchliessen(datumauswahl_, this, sofort);
    Popover::stillSchliessen(textauswahl_, this, sofort);
    popoverDidClose();
}

void ZeiterfassungErweitertController::datumauswahlFertig(Datumauswahl& auswahl) {
    dauerGewaehlt(auswahl.getTimeInterval());
}

void ZeiterfassungErweitertController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                                 const QStringList& eintrag) {
    spesenGewaehlt(auswahl ? auswahl->suche()->text() : QString(), eintrag);
}

void ZeiterfassungErweitertController::dauerGewaehlt(double sekunden) {
    // Null before the first duration picker, and again once the field has been deleted, as it is a
    // QPointer.
    if (!eingabekontext_) return;
    const auto k = AktiveKonfiguration::modell();
    // Rounding comes before formatting, so the field shows the rounded duration and aktionFertig()
    // stores that text.
    eingabekontext_->setText(k->getZeitText(k->rundungAE(sekunden)));
}

void ZeiterfassungErweitertController::spesenGewaehlt(const QString& suchtext,
                                                      const QStringList& eintrag) {
    // The search text goes to the model at once and stays there even if the window is cancelled
    // later.
    if (const auto m = Datenmodell::datenmodell().aktivesModell()) m->setSuchtextSpesen(suchtext);
    // value(0) yields an empty string for a row without cells, which clears the field.
    feld_[Spesen]->setText(eintrag.value(0));
}

void ZeiterfassungErweitertController::aktionFertig() {
    // Writes into the shared strings rather than replacing the pointers, so everyone holding the
    // same string sees the new text.
    for (int i = 0; i < 7; ++i) *holder_[i] = feld_[i]->text();
    if (const auto m = Datenmodell::datenmodell().aktivesModell())
        if (const auto historie = m->historieSpesen())
            DatenmodellApplikation::historieAktualisieren(*historie, feld_[Spesen]->text());
    schliessen();
}

void ZeiterfassungErweitertController::aktionAbbrechen() {
    bool gleich = true;
    // Compares texts, not modified flags: values set by a picker count as changes, and a text
    // typed and then restored does not.
    for (int i = 0; i < 7 && gleich; ++i) gleich = feld_[i]->text() == *holder_[i];
    // Only answer 0, the place of Ja in the list, goes on to close; any other answer keeps the
    // window and its inputs.
    if (!gleich && Alerts::zeigen(this, QStringLiteral("Verwerfen der Änderungen"),
                                  QStringLiteral("Sollen die Eingaben verworfen werden?"),
                                  {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    schliessen();
}

void ZeiterfassungErweitertController::reject() { aktionAbbrechen(); }

void ZeiterfassungErweitertController::schliessen() {
    if (geschlossen_) return;
    // Set before the steps below, so that a focus notice raised while the pickers close opens no
    // new one.
    geschlossen_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    auswahlenSchliessen(false);
    Datenmodell::datenmodell().setRectZeiterfassungErweitert(QRectF(geometry()));
    // Cancelling ends with Accepted too, so the result of exec() does not tell whether the texts
    // were taken over.
    QDialog::done(QDialog::Accepted);
}
