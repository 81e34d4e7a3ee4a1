/*
 * Runs the modal window for one time entry. The values live in berechnung_; the fields show them,
 * and each typed text, pick or deletion goes there first and comes back through anzeigen. A field
 * that gains the focus announces itself by a notification, which opens the fitting picker, and
 * eingabekontext_ remembers the field until the picker has answered or closed. The entry itself is
 * written in uebernehmen, after "Fertig". Loading waits for the first show, so the entry has to be
 * set before exec.
 */
#include "editor/ZeiterfassungController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/Terminanlage.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Termin.h"
#include "model/Textbausteinzeilen.h"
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

using Gruppe = Zeiterfassungsberechnung::Gruppe;

// The position is the link between a field and its value: aufbauen gives name i to field i, and
// elsewhere the same i is cast to U. A reordered name would end up on the wrong field.
const char* const kUhrzeitnamen[Zeiterfassungsberechnung::kAnzahlUhrzeiten] = {
    "fahrzeitAb",        "fahrzeitAn",      "fahrzeit2Ab",      "fahrzeit2An",
    "arbeitszeitBeginn", "arbeitszeitEnde", "pausenzeitBeginn", "pausenzeitEnde",
    "pausenzeit2Beginn", "pausenzeit2Ende"};
// Same rule as for the clock times, with the index cast to D. The captions in
// unlesbareDauernMelden follow this order too.
const char* const kDauernamen[Zeiterfassungsberechnung::kAnzahlDauern] = {
    "fahrzeit", "fahrzeit2", "arbeitszeit", "pausenzeit", "pausenzeit2"};

QLabel* ueberschrift(QWidget* eltern, const char* name) {
    auto* l = new GekuerzteBeschriftung(eltern);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QWidget* ansicht(QWidget* eltern, const char* name) {
    auto* w = new QWidget(eltern);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* knopf(QWidget* eltern, const char* name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    // In a dialog a push button is auto-default unless told otherwise, and Return could then press
    // "Löschen" or "Abbrechen". Only "Fertig" is made the default later.
    k->setAutoDefault(false);
    return k;
}

// A column: its widgets from top to bottom, a stretch below.
void spalte(QWidget* ansicht, std::initializer_list<QWidget*> inhalt) {
    // The widgets were created as children of the window; adding them to this layout makes them
    // children of the view.
    auto* l = new QVBoxLayout(ansicht);
    l->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : inhalt) l->addWidget(w);
    l->addStretch();
}

// Two clock fields side by side with a dash between them.
QWidget* vonBis(QWidget* eltern, QWidget* von, QWidget* bis) {
    auto* w = new QWidget(eltern);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(von);
    l->addWidget(new QLabel(QStringLiteral("–"), w));
    l->addWidget(bis);
    return w;
}

// A row of three column views of equal width.
QWidget* reihe(QWidget* eltern, const char* name, QWidget* a, QWidget* b, QWidget* c) {
    QWidget* r = ansicht(eltern, name);
    auto* l = new QHBoxLayout(r);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QWidget* w : {a, b, c}) l->addWidget(w, 1);
    return r;
}

}  // namespace

// The model comes first because the computation is built from it, and the fields exist before
// notifications can arrive. The time of opening is passed to the computation at this point, not
// when the window is shown.
ZeiterfassungController::ZeiterfassungController(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("zeiterfassungController"));
    setWindowTitle(QStringLiteral("Zeiterfassung"));
    setModal(true);
    modell_ = AktiveKonfiguration::modell();
    berechnung_ =
        std::make_unique<Zeiterfassungsberechnung>(*modell_, QDateTime::currentDateTime());
    aufbauen();
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* sender) { notificationBecomeFirstReponder(sender); });
}

ZeiterfassungController::~ZeiterfassungController() {
    // schliessen has already done this after a normal end; the repetition covers a window that is
    // destroyed without having been closed.
    Benachrichtigungen::zentrale().entfernen(this);
    // An open picker goes first: its end must not reach a window that is half destroyed.
    auswahlenSchliessen(true);
}

// The entry goes in and out through the same reference. Null going in means a new entry. Null
// coming out means the user cancelled; after a new entry was saved, it is the unsaved copy the
// window held last.
int ZeiterfassungController::ausfuehren(QWidget* eltern, const QString& nib,
                                        std::shared_ptr<Taetigkeit>& taetigkeit) {
    Q_UNUSED(nib)  // one layout for every tablet-app variant
    ZeiterfassungController fenster(eltern);
    // Must precede exec, because the first show loads the entry and decides whether it is a new
    // one.
    fenster.setTaetigkeit(taetigkeit);
    fenster.exec();
    taetigkeit = fenster.taetigkeit();
    return fenster.ergebnis();
}

void ZeiterfassungController::aufbauen() {
    datum_ = new TextFieldNotify(this);
    datum_->setObjectName(QStringLiteral("datum"));
    datum_->setReadOnly(true);
    // A click opens the picker at once: the keys typed right after it go into its line.
    datum_->setAuswahlNimmtEingabe(true);
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlUhrzeiten; ++i) {
        uhrzeitFeld_[i] = new TextFieldNotify(this);
        uhrzeitFeld_[i]->setObjectName(QString::fromLatin1(kUhrzeitnamen[i]));
        uhrzeitFeld_[i]->setReadOnly(true);  // clock times are picked, not typed
        uhrzeitFeld_[i]->setAuswahlNimmtEingabe(true);
    }
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i) {
        dauerFeld_[i] = new TextFieldNotify(this);
        dauerFeld_[i]->setObjectName(QString::fromLatin1(kDauernamen[i]));
        dauerFeld_[i]->setUeberschreiben(true);  // as in its picker, which shows it selected
        dauerFeld_[i]->setAuswahlNimmtEingabe(true);
        // A copy for the lambda, which runs long after the loop variable is gone.
        const D d = D(i);
        // Fires on Return and when the field loses the focus, so a duration is read as a whole and
        // not key by key.
        connect(dauerFeld_[i], &QLineEdit::editingFinished, this, [this, d] { dauerGetippt(d); });
    }
    // Ties a plain text field to one member of the computation's texts. textEdited is sent for the
    // user's typing only, so setText in anzeigen doesn't write back. The text is stored as typed,
    // with each key, and is therefore up to date when "Fertig" is pressed.
    auto textfeld = [this](QLineEdit* feld, const char* name,
                           QString Zeiterfassungsberechnung::Feldtexte::*text) {
        feld->setObjectName(QString::fromLatin1(name));
        connect(feld, &QLineEdit::textEdited, this,
                [this, text](const QString& t) { berechnung_->texte().*text = t; });
        return feld;
    };
    using F = Zeiterfassungsberechnung::Feldtexte;
    fahrstrecke_ = textfeld(new QLineEdit(this), "fahrstrecke", &F::fahrstrecke);
    fahrstrecke2_ = textfeld(new QLineEdit(this), "fahrstrecke2", &F::fahrstrecke2);
    // Assigned apart from the textfeld call, since that returns a QLineEdit pointer, which doesn't
    // convert to the more special type.
    anfahrtpauschale_ = new TextFieldNotify(this);
    textfeld(anfahrtpauschale_, "anfahrtpauschale", &F::anfahrtpauschale);
    abfahrtpauschale_ = new TextFieldNotify(this);
    textfeld(abfahrtpauschale_, "abfahrtpauschale", &F::abfahrtpauschale);
    name_ = new TextFieldNotify(this);
    textfeld(name_, "name", &F::name);
    arbeitszeitStundensatz_ =
        textfeld(new QLineEdit(this), "arbeitszeitStundensatz", &F::arbeitszeitStundensatz);
    fahrstreckeStundensatz_ =
        textfeld(new QLineEdit(this), "fahrstreckeStundensatz", &F::fahrstreckeStundensatz);
    fahrstreckePauschale_ =
        textfeld(new QLineEdit(this), "fahrstreckePauschale", &F::fahrstreckePauschale);

    ueberschriftDatum_ = ueberschrift(this, "ueberschriftDatum");
    ueberschriftFahrzeit_ = ueberschrift(this, "ueberschriftFahrzeit");
    ueberschriftFahrzeiterfassung_ = ueberschrift(this, "ueberschriftFahrzeiterfassung");
    ueberschriftStrecke_ = ueberschrift(this, "ueberschriftStrecke");
    ueberschriftStrecke2_ = ueberschrift(this, "ueberschriftStrecke2");
    ueberschriftArbeitszeit_ = ueberschrift(this, "ueberschriftArbeitszeit");
    ueberschriftArbeitszeiterfassung_ = ueberschrift(this, "ueberschriftArbeitszeiterfassung");
    ueberschriftPausenzeit_ = ueberschrift(this, "ueberschriftPausenzeit");
    ueberschriftPausenzeit2_ = ueberschrift(this, "ueberschriftPausenzeit2");
    ueberschriftPausenzeiterfassung_ = ueberschrift(this, "ueberschriftPausenzeiterfassung");
    ueberschriftFahrzeit2_ = ueberschrift(this, "ueberschriftFahrzeitZwei");
    ueberschriftFahrzeit2erfassung_ = ueberschrift(this, "ueberschriftFahrzeitZweiErfassung");
    ueberschriftName_ = ueberschrift(this, "ueberschriftName");
    ueberschriftFahrstreckePauschale_ = ueberschrift(this, "ueberschriftFahrstreckePauschale");

    fertig_ = knopf(this, "fertig", QStringLiteral("Fertig"));
    fertig_->setDefault(true);
    abbrechen_ = knopf(this, "abbrechen", QStringLiteral("Abbrechen"));
    uebernahmeAusAdressbuch_ =
        knopf(this, "uebernahmeAusAdressbuch", QStringLiteral("Aus Ausführungsort übernehmen"));
    terminanlage_ = knopf(this, "terminanlage", QStringLiteral("Termin anlegen …"));
    erweitert_ = knopf(this, "zeiterfassungErweitert", QStringLiteral("Erweitert …"));
    // The indices 0 to 4 are used three times below, for the connections, the columns and the tab
    // order: drive, work, first break, second break, second drive. A changed order has to be
    // changed in all three.
    QPushButton* loeschen[5] = {
        knopf(this, "fahrzeitLoeschen", QStringLiteral("Löschen")),
        knopf(this, "arbeitszeitLoeschen", QStringLiteral("Löschen")),
        knopf(this, "pausenzeitLoeschen", QStringLiteral("Löschen")),
        knopf(this, "pausenzeit2Loeschen", QStringLiteral("Löschen")),
        knopf(this, "fahrzeit2Loeschen", QStringLiteral("Löschen")),
    };
    connect(fertig_, &QPushButton::clicked, this, &ZeiterfassungController::aktionFertig);
    connect(abbrechen_, &QPushButton::clicked, this, &ZeiterfassungController::aktionAbbrechen);
    connect(uebernahmeAusAdressbuch_, &QPushButton::clicked, this,
            &ZeiterfassungController::aktionUebernahmeAdressbucheintragAusfuehrungsort);
    connect(terminanlage_, &QPushButton::clicked, this,
            &ZeiterfassungController::aktionTerminAnlegen);
    connect(erweitert_, &QPushButton::clicked, this,
            &ZeiterfassungController::aktionZeiterfassungErweitert);
    connect(loeschen[0], &QPushButton::clicked, this,
            &ZeiterfassungController::aktionFahrzeitLoeschen);
    connect(loeschen[1], &QPushButton::clicked, this,
            &ZeiterfassungController::aktionArbeitszeitLoeschen);
    connect(loeschen[2], &QPushButton::clicked, this,
            &ZeiterfassungController::aktionPausenzeitLoeschen);
    connect(loeschen[3], &QPushButton::clicked, this,
            &ZeiterfassungController::aktionPausenzeit2Loeschen);
    connect(loeschen[4], &QPushButton::clicked, this,
            &ZeiterfassungController::aktionFahrzeit2Loeschen);

    // Invisible: takes the focus from a date or clock field whose picker closed.
    unsichtbarerFokus_ = ansicht(this, "unsichtbarerFokus");
    // Taken by the program only: Tab passes it by.
    unsichtbarerFokus_->setFocusPolicy(Qt::ClickFocus);
    unsichtbarerFokus_->setFixedSize(0, 0);

    // Access by enumerator instead of by number, so the layout below can be read without counting
    // fields.
    auto uz = [this](U u) { return uhrzeitFeld_[int(u)]; };
    auto dz = [this](D d) { return dauerFeld_[int(d)]; };
    auto beschriftung = [this](const QString& text) { return new QLabel(text, this); };

    QWidget* datumView = ansicht(this, "datumView");
    spalte(datumView, {ueberschriftDatum_, datum_});
    QWidget* nameView = ansicht(this, "nameView");
    spalte(nameView, {ueberschriftName_, name_});

    QWidget* f1 = ansicht(this, "fahrzeit1View");
    spalte(f1,
           {ueberschriftFahrzeiterfassung_, vonBis(this, uz(U::FahrzeitAb), uz(U::FahrzeitAn))});
    QWidget* f2 = ansicht(this, "fahrzeit2View");
    spalte(f2, {ueberschriftFahrzeit_, dz(D::Fahrzeit), loeschen[0]});
    QWidget* f3 = ansicht(this, "fahrzeit3View");
    spalte(f3, {ueberschriftStrecke_, fahrstrecke_,
                beschriftung(QStringLiteral("Anfahrtpauschale")), anfahrtpauschale_});

    QWidget* a1 = ansicht(this, "arbeitszeit1View");
    spalte(a1, {ueberschriftArbeitszeiterfassung_,
                vonBis(this, uz(U::ArbeitszeitBeginn), uz(U::ArbeitszeitEnde))});
    QWidget* a2 = ansicht(this, "arbeitszeit2View");
    spalte(a2, {ueberschriftArbeitszeit_, dz(D::Arbeitszeit), loeschen[1]});
    QWidget* a3 = ansicht(this, "arbeitszeit3View");
    spalte(a3, {beschriftung(QStringLiteral("Stundensatz Arbeitszeit")), arbeitszeitStundensatz_,
                beschriftung(QStringLiteral("Stundensatz Fahrzeit")), fahrstreckeStundensatz_,
                ueberschriftFahrstreckePauschale_, fahrstreckePauschale_});

    QWidget* p1 = ansicht(this, "pausenzeit1View");
    spalte(p1, {ueberschriftPausenzeiterfassung_,
                vonBis(this, uz(U::PausenzeitBeginn), uz(U::PausenzeitEnde)),
                vonBis(this, uz(U::Pausenzeit2Beginn), uz(U::Pausenzeit2Ende))});
    QWidget* p2 = ansicht(this, "pausenzeit2View");
    spalte(p2, {ueberschriftPausenzeit_, dz(D::Pausenzeit), loeschen[2]});
    QWidget* p3 = ansicht(this, "pausenzeit3View");
    spalte(p3, {ueberschriftPausenzeit2_, dz(D::Pausenzeit2), loeschen[3]});

    QWidget* r1 = ansicht(this, "fahrzeitZwei1View");
    spalte(r1,
           {ueberschriftFahrzeit2erfassung_, vonBis(this, uz(U::Fahrzeit2Ab), uz(U::Fahrzeit2An))});
    QWidget* r2 = ansicht(this, "fahrzeitZwei2View");
    spalte(r2, {ueberschriftFahrzeit2_, dz(D::Fahrzeit2), loeschen[4]});
    QWidget* r3 = ansicht(this, "fahrzeitZwei3View");
    spalte(r3, {ueberschriftStrecke2_, fahrstrecke2_,
                beschriftung(QStringLiteral("Abfahrtpauschale")), abfahrtpauschale_});

    auto* oben = new QHBoxLayout;
    oben->setSpacing(0);
    // Stretch 1 against 2 gives the name about two thirds of the row: of 900 pixels, roughly 300
    // for the date and 600 for the name.
    oben->addWidget(datumView, 1);
    oben->addWidget(nameView, 2);
    auto* unten = new QHBoxLayout;
    unten->addWidget(uebernahmeAusAdressbuch_);
    unten->addWidget(erweitert_);
    unten->addWidget(terminanlage_);
    unten->addStretch();
    unten->addWidget(unsichtbarerFokus_);
    unten->addWidget(abbrechen_);
    unten->addWidget(fertig_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    for (QWidget* r :
         {reihe(this, "fahrzeitView", f1, f2, f3), reihe(this, "arbeitszeitView", a1, a2, a3),
          reihe(this, "pausenzeitView", p1, p2, p3), reihe(this, "fahrzeitZweiView", r1, r2, r3)})
        haupt->addWidget(r, 1);
    haupt->addLayout(unten);

    // Tab order: top row, then each row from left to right, then the buttons; the first Tab
    // from the window's start goes to the date.
    QList<QWidget*> reihenfolge = {unsichtbarerFokus_,
                                   datum_,
                                   name_,
                                   uz(U::FahrzeitAb),
                                   uz(U::FahrzeitAn),
                                   dz(D::Fahrzeit),
                                   loeschen[0],
                                   fahrstrecke_,
                                   anfahrtpauschale_,
                                   uz(U::ArbeitszeitBeginn),
                                   uz(U::ArbeitszeitEnde),
                                   dz(D::Arbeitszeit),
                                   loeschen[1],
                                   arbeitszeitStundensatz_,
                                   fahrstreckeStundensatz_,
                                   fahrstreckePauschale_,
                                   uz(U::PausenzeitBeginn),
                                   uz(U::PausenzeitEnde),
                                   uz(U::Pausenzeit2Beginn),
                                   uz(U::Pausenzeit2Ende),
                                   dz(D::Pausenzeit),
                                   loeschen[2],
                                   dz(D::Pausenzeit2),
                                   loeschen[3],
                                   uz(U::Fahrzeit2Ab),
                                   uz(U::Fahrzeit2An),
                                   dz(D::Fahrzeit2),
                                   loeschen[4],
                                   fahrstrecke2_,
                                   abfahrtpauschale_,
                                   uebernahmeAusAdressbuch_,
                                   erweitert_,
                                   terminanlage_,
                                   abbrechen_,
                                   fertig_};
    // Links each widget to its successor, so the list needs at least two entries to have an
    // effect. It runs last, when the widgets sit in their final views.
    for (qsizetype i = 0; i + 1 < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

// Runs once, though a window may be shown repeatedly; a second run would replace the user's input
// with the stored entry. The computation has to be loaded before anzeigen reads it.
void ZeiterfassungController::windowDidLoad() {
    if (geladen_) return;
    geladen_ = true;
    setGeometry(Fensterrahmen::einpassen(Datenmodell::datenmodell().rectZeiterfassung().toRect()));
    // Noted before the empty entry is created, because afterwards taetigkeit_ no longer tells new
    // from existing. uebernehmen appends to the report only when this is set.
    neuanlage_ = !taetigkeit_;
    if (neuanlage_) taetigkeit_ = std::make_shared<Taetigkeit>();
    berechnung_->laden(*taetigkeit_);
    anzeigen();

    const DatenmodellApplikation& k = *modell_;
    ueberschriftDatum_->setText(k.ueberschriftDatumAusgabe());
    ueberschriftFahrzeit_->setText(k.ueberschriftFahrzeitZeitAusgabe());
    ueberschriftFahrzeiterfassung_->setText(
        QStringLiteral("Erfassung %1").arg(k.ueberschriftFahrzeitUhrzeitAusgabe()));
    ueberschriftFahrzeit2_->setText(k.ueberschriftFahrzeitZeitAusgabe());
    // Copies the caption set just above, so it must stay after that line.
    ueberschriftFahrzeit2erfassung_->setText(ueberschriftFahrzeiterfassung_->text());
    ueberschriftStrecke_->setText(k.ueberschriftStreckeAusgabe());
    ueberschriftStrecke2_->setText(k.ueberschriftStreckeAusgabe());
    ueberschriftArbeitszeit_->setText(k.ueberschriftArbeitszeitZeitAusgabe());
    ueberschriftArbeitszeiterfassung_->setText(
        QStringLiteral("Erfassung %1").arg(k.ueberschriftArbeitszeitUhrzeitAusgabe()));
    ueberschriftPausenzeit_->setText(k.ueberschriftPausenzeitAusgabe());
    ueberschriftPausenzeit2_->setText(k.ueberschriftPausenzeitAusgabe());
    ueberschriftPausenzeiterfassung_->setText(
        QStringLiteral("Erfassung %1").arg(k.ueberschriftPausenzeitAusgabe()));
    ueberschriftName_->setText(k.ueberschriftNameAusgabe());
    ueberschriftFahrstreckePauschale_->setText(
        QStringLiteral("%1-Pauschale").arg(k.ueberschriftStreckeAusgabe()));

    // Dates, clock times, durations, distances and amounts keep the room their content
    // needs: beside a long caption it is the caption that gives way, or the window that grows.
    const QDateTime muster(QDate(2026, 12, 28), QTime(23, 58));
    Feldbreite::setzen(datum_, {Datenmodell::stringFromDate(muster).value_or(QString())});
    for (TextFieldNotify* feld : uhrzeitFeld_)
        Feldbreite::setzen(feld, {Datenmodell::zeitstringFromDate(muster)});
    // The sample is 23 hours 45 minutes, that is 82800 + 2700 = 85500 seconds, in the format of
    // the active model. The samples serve for measuring only and are not shown.
    for (TextFieldNotify* feld : dauerFeld_)
        Feldbreite::setzen(feld, {k.getZeitText(23 * 3600 + 45 * 60)});
    for (QLineEdit* feld : {fahrstrecke_, fahrstrecke2_})
        Feldbreite::setzen(feld, {QStringLiteral("9999,9")});
    for (QLineEdit* feld :
         {arbeitszeitStundensatz_, fahrstreckeStundensatz_, fahrstreckePauschale_})
        Feldbreite::setzen(feld, {Datenmodell::datenmodell().getCurrencyText(9999.99)});

    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    // The takeover button appears only when the current report's place of work comes with an
    // address entry, since there is nothing to take over otherwise.
    uebernahmeAusAdressbuch_->setVisible(bericht && bericht->ausfuehrungsortAdressbucheintrag());
    terminanlage_->setEnabled(true);
    // No field holds the focus at first, so that the first click into any field opens its
    // picker.
    unsichtbarerFokus_->setFocus(Qt::OtherFocusReason);
}

void ZeiterfassungController::showEvent(QShowEvent* ereignis) {
    // Loading comes before the base class call, so the window appears with its geometry and texts
    // already set.
    windowDidLoad();
    QDialog::showEvent(ereignis);
}

// Writes all fields anew from the computation, whichever of them changed, because one pick may
// alter other values as well. Text that has not reached the computation yet is lost here.
void ZeiterfassungController::anzeigen() {
    const Zeiterfassungsberechnung& b = *berechnung_;
    datum_->setText(b.datumText());
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlUhrzeiten; ++i)
        uhrzeitFeld_[i]->setText(b.uhrzeitText(U(i)));
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i) {
        dauerFeld_[i]->setText(b.dauerText(D(i)));
        // Marks the text as shown, not typed; dauerGetippt skips such a field.
        dauerFeld_[i]->setModified(false);
    }
    const auto& t = b.texte();
    fahrstrecke_->setText(t.fahrstrecke);
    fahrstrecke2_->setText(t.fahrstrecke2);
    anfahrtpauschale_->setText(t.anfahrtpauschale);
    abfahrtpauschale_->setText(t.abfahrtpauschale);
    name_->setText(t.name);
    arbeitszeitStundensatz_->setText(t.arbeitszeitStundensatz);
    fahrstreckeStundensatz_->setText(t.fahrstreckeStundensatz);
    fahrstreckePauschale_->setText(t.fahrstreckePauschale);
}

// Hands a typed duration to the computation and then shows what the computation holds. Called on
// leaving the field and again for each duration by aktionFertig; the second call finds the field
// unmodified and does nothing.
void ZeiterfassungController::dauerGetippt(D dauer) {
    QLineEdit* feld = dauerFeld_[int(dauer)];
    // Only a text the user typed: a shown text read back could lose precision.
    if (!feld->isModified()) return;
    const QString text = feld->text();
    // A rejected text is kept for the message at "Fertig", as the field is about to lose it. A
    // text that could be read clears an older note for the same duration.
    unlesbar_[int(dauer)] = berechnung_->dauerGetippt(dauer, text) ? QString() : text;
    feld->setText(berechnung_->dauerText(dauer));
    feld->setModified(false);
}

// Answers true when saving has to wait. A noted text counts only while its duration is still zero
// or less: if "abc" was rejected and 2:30 was picked afterwards, the duration is 9000 seconds and
// nothing is reported.
bool ZeiterfassungController::unlesbareDauernMelden() {
    const QLabel* ueberschriften[Zeiterfassungsberechnung::kAnzahlDauern] = {
        ueberschriftFahrzeit_, ueberschriftFahrzeit2_, ueberschriftArbeitszeit_,
        ueberschriftPausenzeit_, ueberschriftPausenzeit2_};
    QStringList eingaben;
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i) {
        // A value set since (picked or measured) replaced the lost text.
        if (!unlesbar_[i].isEmpty() && berechnung_->dauer(D(i)) <= 0)
            eingaben.append(
                QStringLiteral("„%1“ (%2)").arg(unlesbar_[i], ueberschriften[i]->text()));
        // Emptied whether reported or not. That is what lets the next "Fertig" pass, as the
        // message promises.
        unlesbar_[i].clear();
    }
    if (eingaben.isEmpty()) return false;
    Alerts::zeigen(this, QStringLiteral("Zeitangabe nicht erkannt"),
                   QStringLiteral("Nicht als Zeitangabe erkannt und nicht übernommen: %1. "
                                  "Bitte geben Sie die Zeit z. B. als „2:30“, „2h 30min“, "
                                  "„2,5h“ oder „150min“ ein. Ein weiteres „Fertig“ speichert "
                                  "ohne diese Zeit.")
                       .arg(eingaben.join(QStringLiteral(", "))),
                   {QStringLiteral("OK")});
    return true;
}

// Notices from fields of other windows arrive here too; they match none of the comparisons and
// fall through. After closing, nothing may open a picker any more.
void ZeiterfassungController::notificationBecomeFirstReponder(QObject* feld) {
    if (geschlossen_ || !feld) return;
    const Zeiterfassungsberechnung& b = *berechnung_;
    // While a date or time picker is open, another one is not started. The text fields further
    // down are still tested, and opening their list closes the open picker.
    if (!datumauswahl_) {
        if (feld == datum_) return datumauswahlEinblenden(b.datumAktuell(), datum_);
        for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlUhrzeiten; ++i)
            if (feld == uhrzeitFeld_[i])
                return uhrzeitauswahlEinblenden(b.uhrzeit(U(i)), uhrzeitFeld_[i]);
        for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i) {
            if (feld != dauerFeld_[i]) continue;
            // Keys typed fast after the click came before this notice and went into the field:
            // a picker now would take the focus, which reads the half-typed text, and its
            // first key would replace the rest ("02:30" became ":30"). The user types there.
            if (dauerFeld_[i]->isModified()) return;
            return zeitauswahlEinblenden(b.dauer(D(i)), dauerFeld_[i]);
        }
    }
    // The same block for lists: an open list keeps a second one from opening, yet it does not stop
    // the date and time pickers above.
    if (!textauswahl_) {
        if (feld == name_) return mitarbeiterauswahlEinblenden();
        if (feld == anfahrtpauschale_) return fahrtpauschalenauswahlEinblenden(true);
        if (feld == abfahrtpauschale_) return fahrtpauschalenauswahlEinblenden(false);
    }
}

// The common start of the three date and time pickers. The caller still has to set the value and
// show the result.
Datumauswahl* ZeiterfassungController::datumauswahlOeffnen(const QString& layout,
                                                           TextFieldNotify* feld) {
    // Has to come first, because closing also clears eingabekontext_ and datumauswahl_, which are
    // set for the new picker below.
    auswahlenSchliessen(false);
    auto* auswahl = new Datumauswahl(layout, this);
    datumauswahl_ = auswahl;
    auswahl->setDelegate(this);
    // The step is given in seconds: an interval of 15 minutes becomes 900. A pure date has no use
    // for it.
    if (layout != QLatin1String("DatumauswahlNurDatum"))
        auswahl->setDtmin(berechnung_->minutenintervall() * 60.0);
    eingabekontext_ = feld;
    return auswahl;
}

namespace {

// The end of the popover is connected before it is shown, so an early close is noticed as well.
// With the window as context, the connection ends when the window is destroyed.
void zeigen(Datumauswahl* auswahl, QWidget* feld, ZeiterfassungController* fenster,
            const std::function<void()>& geschlossen) {
    Popover* popover = auswahl->createPopover();
    QObject::connect(popover, &Popover::geschlossen, fenster, geschlossen);
    popover->zeigen(feld);
}

}  // namespace

void ZeiterfassungController::datumauswahlEinblenden(const QDateTime& datum,
                                                     TextFieldNotify* feld) {
    Datumauswahl* a = datumauswahlOeffnen(QStringLiteral("DatumauswahlNurDatum"), feld);
    // An entry without a date starts the picker at the computation's reference date.
    a->setDatum(datum.isValid() ? datum : berechnung_->referenzdatum());
    zeigen(a, feld, this, [this] { popoverDidClose(); });
}

void ZeiterfassungController::uhrzeitauswahlEinblenden(const QDateTime& zeit,
                                                       TextFieldNotify* feld) {
    Datumauswahl* a = datumauswahlOeffnen(QStringLiteral("DatumauswahlNurUhrzeit"), feld);
    // An existing clock time passes through uhrzeitReferenzabgleich before the picker gets it; an
    // empty field starts at the reference date, so the picker is not handed an invalid value.
    a->setDatum(zeit.isValid() ? berechnung_->uhrzeitReferenzabgleich(zeit, true)
                               : berechnung_->referenzdatum());
    zeigen(a, feld, this, [this] { popoverDidClose(); });
}

void ZeiterfassungController::zeitauswahlEinblenden(double sekunden, TextFieldNotify* feld) {
    Datumauswahl* a = datumauswahlOeffnen(QStringLiteral("DatumauswahlNurZeit"), feld);
    // The duration travels as seconds, 9000 for 2:30, in both directions: wertGewaehlt receives it
    // in the same unit.
    a->setTimeInterval(sekunden);
    zeigen(a, feld, this, [this] { popoverDidClose(); });
}

// Opens a list with a single group of rows for one field. The search text comes from the model, so
// the list starts with the search used last.
void ZeiterfassungController::listenauswahlOeffnen(const QList<QStringList>& zeilen,
                                                   TextFieldNotify* feld,
                                                   const QString& ueberschrift,
                                                   const QString& suchtext, double faktor) {
    // Clears the state of the previous picker, so the assignments to textauswahl_ and
    // eingabekontext_ must follow it.
    auswahlenSchliessen(false);
    auto* auswahl = new Textbausteinauswahl;
    textauswahl_ = auswahl;
    auswahl->setAuswahl({zeilen});
    auswahl->aktualisieren();
    eingabekontext_ = feld;
    auswahl->setDelegate(this);
    auswahl->setLoeschbar(false);
    auswahl->ueberschrift()->setText(ueberschrift);
    auswahl->suche()->setText(suchtext);
    // The list's end is noticed by its destruction, whether a row was picked or not;
    // popoverDidClose then allows the next one.
    connect(auswahl, &QObject::destroyed, this, [this] { popoverDidClose(); });
    // The last value grows with the field but does not fall below 200: with factor 1.1, a field of
    // 300 pixels gives 330, while one of 100 gives 200 instead of 110.
    auswahl->popoverZeigen(feld, 400, std::max(200, int(faktor * feld->width())));
}

// With no rows, or none worth choosing, nothing opens and the name is simply typed.
void ZeiterfassungController::mitarbeiterauswahlEinblenden() {
    const auto zeilen = modell_->mitarbeiterauswahl();
    if (!zeilen || !Textbausteinzeilen::etwasZuWaehlen({*zeilen})) return;
    listenauswahlOeffnen(*zeilen, name_, modell_->ueberschriftNameAusgabe(),
                         modell_->suchtextMitarbeiter(), 1.1);
}

// Both flat rates draw on the same rows and share one stored search text; only the field and the
// title differ.
void ZeiterfassungController::fahrtpauschalenauswahlEinblenden(bool anfahrt) {
    const auto zeilen = modell_->fahrtpauschalenauswahl();
    if (!zeilen || !Textbausteinzeilen::etwasZuWaehlen({*zeilen})) return;
    listenauswahlOeffnen(
        *zeilen, anfahrt ? anfahrtpauschale_ : abfahrtpauschale_,
        anfahrt ? QStringLiteral("Anfahrtpauschalen") : QStringLiteral("Abfahrtpauschalen"),
        modell_->suchtextFahrtpauschale(), 1.2);
}

// Passes on both forms of the picked value; wertGewaehlt uses the one that suits the field.
void ZeiterfassungController::datumauswahlFertig(Datumauswahl& auswahl) {
    wertGewaehlt(auswahl.datum(), auswahl.getTimeInterval());
}

void ZeiterfassungController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                        const QStringList& eintrag) {
    // Without a picker object the row still counts, with an empty search text.
    zeileGewaehlt(auswahl ? auswahl->suche()->text() : QString(), eintrag);
}

// Brings a pick to the value behind eingabekontext_. If the picker's end was already handled, that
// pointer is null and the pick is dropped. A date field and a clock field use datum, a duration
// uses sekunden.
void ZeiterfassungController::wertGewaehlt(const QDateTime& datum, double sekunden) {
    TextFieldNotify* feld = eingabekontext_;
    if (!feld) return;
    if (feld == datum_) {
        berechnung_->datumGewaehlt(datum);
    } else {
        for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlUhrzeiten; ++i)
            if (feld == uhrzeitFeld_[i]) berechnung_->uhrzeitGewaehlt(U(i), datum);
        for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i)
            if (feld == dauerFeld_[i]) berechnung_->dauerGewaehlt(D(i), sekunden);
    }
    anzeigen();
}

// Brings a picked row to its field. An employee's row goes to the computation as a whole, while a
// flat rate uses just the first column. An empty row changes nothing, not even the search text.
void ZeiterfassungController::zeileGewaehlt(const QString& suchtext, const QStringList& eintrag) {
    TextFieldNotify* feld = eingabekontext_;
    if (!feld || eintrag.isEmpty()) return;
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (feld == name_) {
        // Kept in the active model, if there is one, for the next opening of the list.
        if (m) m->setSuchtextMitarbeiter(suchtext);
        berechnung_->mitarbeiterUebernehmen(eintrag);
    } else if (feld == anfahrtpauschale_ || feld == abfahrtpauschale_) {
        if (m) m->setSuchtextFahrtpauschale(suchtext);
        (feld == anfahrtpauschale_ ? berechnung_->texte().anfahrtpauschale
                                   : berechnung_->texte().abfahrtpauschale) = eintrag.value(0);
    }
    anzeigen();
}

// Puts the state back to "no picker open". The three are cleared together: a leftover pointer
// would block further pickers, and a leftover field would receive a later pick.
void ZeiterfassungController::popoverDidClose() {
    datumauswahl_ = nullptr;
    textauswahl_ = nullptr;
    eingabekontext_ = nullptr;
}

// Closes whatever is open, including the appointment form, and then resets the state itself
// instead of waiting for a signal. sofort is true only from the destructor, where nothing may be
// left for later.
void ZeiterfassungController::auswahlenSchliessen(bool sofort) {
    Popover::stillSchliessen(datumauswahl_, this, sofort);
    Popover::stillSchliessen(textauswahl_, this, sofort);
    Popover::stillSchliessen(terminformular_, this, sofort);
    popoverDidClose();
}

// Writes the values into the entry and, for a new one, puts it into the current report. Without a
// report the entry is filled but belongs to none, and neuanlage_ stays set.
void ZeiterfassungController::uebernehmen() {
    berechnung_->uebernehmen(*taetigkeit_);
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    if (!bericht) return;
    if (neuanlage_) {
        // A report may come without a list of activities; it gets one with the first entry.
        if (!bericht->taetigkeiten()) bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>());
        bericht->taetigkeiten()->append(taetigkeit_);
        // The entry is in the list now, and a further call must not append it again.
        neuanlage_ = false;
    }
    // Comes after the append, so the material lines are updated from a report that already
    // contains the new entry.
    bericht->aktualisiereMaterialeintraege(*AktiveKonfiguration::modell());
}

void ZeiterfassungController::aktionFertig() {
    // A duration still being typed is read first; one that spelled none is not saved
    // unseen (the press on "Fertig" that took the focus from its field just emptied it).
    for (int i = 0; i < Zeiterfassungsberechnung::kAnzahlDauern; ++i) dauerGetippt(D(i));
    if (unlesbareDauernMelden()) return;
    // Remembered here because uebernehmen clears the flag.
    const bool neu = neuanlage_;
    uebernehmen();
    result_ = 1;
    // An existing entry is finished after saving; the question whether to go on is asked for new
    // ones only.
    if (!neu) return schliessen();
    // The window now holds an unsaved copy, for a further entry with the same values.
    taetigkeit_ = taetigkeit_->copyWithZone();
    // The report's list shares the saved object. Without the copy, the next "Fertig" would change
    // that saved entry and append it a second time.
    neuanlage_ = true;
    QStringList knoepfe = {QStringLiteral("Fertig"), QStringLiteral("Eintrag hinzufügen")};
    // The third button leads on to the text on the work done, so it is left out where the model
    // hides that part. Answer 2 can then not occur.
    if (!modell_->darstellungEntfallArbeitenView())
        knoepfe.append(
            QStringLiteral("Fertig, Ergänzung %1").arg(modell_->ueberschriftArbeitenAusgabe()));
    const int antwort =
        Alerts::zeigen(this, QStringLiteral("Erfassung fortsetzen?"), QString(), knoepfe, 0);
    // "Eintrag hinzufügen" leaves the window open on the copy. The other answers close it, with
    // result 1 after "Fertig" and 2 when the caller is to go on with the work text.
    if (antwort == 1) return;
    if (antwort == 2) result_ = 2;
    schliessen();
}

// Needs a loaded entry to compare with, which is why reject doesn't come here before loading.
void ZeiterfassungController::aktionAbbrechen() {
    result_ = 0;
    // Unchanged values close without a question. Otherwise only the first button, index 0 for
    // "Ja", discards them; with any other answer the window stays as it is.
    if (!berechnung_->unveraendert(*taetigkeit_) &&
        Alerts::zeigen(this, QStringLiteral("Verwerfen der Änderungen"),
                       QStringLiteral("Sollen die Eingaben verworfen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    // Tells the caller of ausfuehren that there is no entry to work with.
    taetigkeit_ = nullptr;
    schliessen();
}

// Escape and the title bar's close button arrive here through QDialog and get the same question as
// "Abbrechen". If the user declines, the dialog is still visible and stays open.
void ZeiterfassungController::reject() {
    if (!geladen_) return QDialog::reject();
    aktionAbbrechen();
}

// The one way out for a loaded window. The flag is set first, so a second call, or a focus notice
// caused by the closing pickers, finds the window already closed.
void ZeiterfassungController::schliessen() {
    if (geschlossen_) return;
    geschlossen_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    auswahlenSchliessen(false);
    // Stored for the next opening, where windowDidLoad fits it to the screen. Cancelling stores it
    // too.
    Datenmodell::datenmodell().setRectZeiterfassung(QRectF(geometry()));
    QDialog::done(result_);
}

bool ZeiterfassungController::uhrzeitauswahlIdentisch(const QDateTime& d1,
                                                      const QDateTime& d2) const {
    return berechnung_->uhrzeitauswahlIdentisch(d1, d2);
}

// Asks only if the address entry would change something. The values are applied by the method
// below, which looks the entry up again and may also be called without a question.
void ZeiterfassungController::aktionUebernahmeAdressbucheintragAusfuehrungsort() {
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    const auto eintrag = bericht ? bericht->ausfuehrungsortAdressbucheintrag() : nullptr;
    if (!eintrag) return;
    if (berechnung_->adresseintragAendert(*eintrag) &&
        Alerts::zeigen(this, QStringLiteral("Adresseintragübernahme"),
                       QStringLiteral("Sollen die Streckenangaben und Pauschalen aus dem "
                                      "Ausführungsort übernommen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    aufbringungAdressbucheintragAusfuehrungsort();
}

void ZeiterfassungController::aufbringungAdressbucheintragAusfuehrungsort() {
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    const auto eintrag = bericht ? bericht->ausfuehrungsortAdressbucheintrag() : nullptr;
    if (!eintrag) return;
    berechnung_->adresseintragAufbringen(*eintrag);
    anzeigen();
}

// True only for "Ja", the first button.
bool ZeiterfassungController::zeitangabenLoeschen() {
    return Alerts::zeigen(this, QStringLiteral("Zeitangaben löschen"),
                          QStringLiteral("Sollen die Angaben verworfen werden?"),
                          {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0;
}

void ZeiterfassungController::gruppeLoeschen(Gruppe gruppe) {
    if (!zeitangabenLoeschen()) return;
    // The group's duration is emptied on purpose now.
    constexpr D dauer[] = {D::Fahrzeit, D::Arbeitszeit, D::Pausenzeit, D::Pausenzeit2,
                           D::Fahrzeit2};
    // The table above is indexed by the number of the group, so it has to follow the order of that
    // enum, which differs from the order of the durations. Without clearing, the next "Fertig"
    // would still complain about a text the user has deleted.
    unlesbar_[int(dauer[int(gruppe)])].clear();
    berechnung_->gruppeLoeschen(gruppe);
    anzeigen();
}

void ZeiterfassungController::aktionFahrzeitLoeschen() { gruppeLoeschen(Gruppe::Fahrzeit); }
void ZeiterfassungController::aktionArbeitszeitLoeschen() { gruppeLoeschen(Gruppe::Arbeitszeit); }
void ZeiterfassungController::aktionPausenzeitLoeschen() { gruppeLoeschen(Gruppe::Pausenzeit); }
void ZeiterfassungController::aktionPausenzeit2Loeschen() { gruppeLoeschen(Gruppe::Pausenzeit2); }
void ZeiterfassungController::aktionFahrzeit2Loeschen() { gruppeLoeschen(Gruppe::Fahrzeit2); }

void ZeiterfassungController::aktionZeiterfassungErweitert() {
    const auto& e = berechnung_->erweitert();
    ZeiterfassungErweitertController fenster(this);
    fenster.setNormalstundenText(e.normalstunden);
    fenster.setUeberstunden1Text(e.ueberstunden1);
    fenster.setUeberstunden2Text(e.ueberstunden2);
    fenster.setUeberstunden3Text(e.ueberstunden3);
    fenster.setUeberstunden4Text(e.ueberstunden4);
    fenster.setSpesenText(e.spesen);
    fenster.setPersonalnummerText(e.personalnummer);
    fenster.exec();
}

// Builds the appointment form from the values in the window, which need not have been saved yet.
void ZeiterfassungController::aktionTerminAnlegen() {
    auto* form = new Terminanlage(this);
    if (!form->zugriffErlaubt()) {
        // No popover has taken the form over at this point, so it is deleted here; otherwise it
        // would stay a child of the window until that closes.
        delete form;
        return;
    }
    // The employee's name serves as the name of the calendar to preselect; if no calendar is
    // called that, the form takes the first.
    form->setKalender(name_->text());
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    const Stundenbericht leer;
    qsizetype gezeigt = 0;
    // Without a current report the appointments are built against an empty one. The call also sets
    // gezeigt, the index of the appointment to show first.
    form->termine() = berechnung_->termine(bericht ? *bericht : leer, &gezeigt);
    form->setTermin(gezeigt);
    // Before terminformular_ is set, as this call also closes the form stored there; the other way
    // round it would close the new one.
    auswahlenSchliessen(false);
    terminformular_ = form;
    form->createPopover()->zeigen(terminanlage_);
}
