/*
 * Collects a title and notes for a list of appointments and turns the whole list into one calendar
 * file. The caller fills the list, createPopover copies the shown appointment into the fields
 * through viewWillAppear, and aktionFertig carries the fields back into a copy of the list, writes
 * the file and hands it to the calendar application. The application's name is looked up once and
 * kept in anwendung_ for both the access check and the pull-down. Messages go to besitzer_,
 * because the form itself is closed by then.
 */
#include "editor/Terminanlage.h"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/Kalenderdatei.h"
#include "platform/Kalenderanbindung.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Popover.h"
#include "store/Datenmodell.h"

namespace {

const QString kTitel = QStringLiteral("Termin anlegen");

}  // namespace

// besitzer_ keeps the given parent in a pointer of its own: once the popover has taken the form
// over, the parent is no longer the window the alerts belong to.
Terminanlage::Terminanlage(QWidget* eltern) : QWidget(eltern), besitzer_(eltern) {
    setObjectName(QStringLiteral("terminanlage"));
    titelzeile_ = new QLabel(this);
    titelzeile_->setObjectName(QStringLiteral("titelzeile"));
    titelzeile_->setTextFormat(Qt::PlainText);
    titelEingabe_ = new QLineEdit(this);
    titelEingabe_->setObjectName(QStringLiteral("titelEingabe"));
    kalenderAuswahl_ = new QComboBox(this);
    kalenderAuswahl_->setObjectName(QStringLiteral("kalenderAuswahl"));
    beschreibungEingabe_ = new QPlainTextEdit(this);
    beschreibungEingabe_->setObjectName(QStringLiteral("beschreibungEingabe"));
    // Tab moves on to the next field; by default a text box would take it as a character.
    beschreibungEingabe_->setTabChangesFocus(true);
    fertig_ = new QPushButton(QStringLiteral("Termin anlegen"), this);
    fertig_->setObjectName(QStringLiteral("fertig"));
    fertig_->setDefault(true);
    abbruch_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbruch_->setObjectName(QStringLiteral("abbruch"));
    connect(fertig_, &QPushButton::clicked, this, &Terminanlage::aktionFertig);
    connect(abbruch_, &QPushButton::clicked, this, &Terminanlage::aktionAbbruch);
    // Return in the title runs the same slot as the button, whether or not the surrounding window
    // honours a default button.
    connect(titelEingabe_, &QLineEdit::returnPressed, this, &Terminanlage::aktionFertig);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Titel:"), titelEingabe_);
    formular->addRow(QStringLiteral("Kalender:"), kalenderAuswahl_);
    formular->addRow(QStringLiteral("Notizen:"), beschreibungEingabe_);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(abbruch_);
    knoepfe->addWidget(fertig_);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(titelzeile_);
    haupt->addLayout(formular);
    haupt->addLayout(knoepfe);
    resize(360, 260);
}

// The answer stays in anwendung_, so a successful check spares viewWillAppear the second lookup.
bool Terminanlage::zugriffErlaubt() {
    anwendung_ = Kalenderanbindung::kalenderanwendung();
    if (anwendung_) return true;
    Alerts::hinweis(
        besitzer_, kTitel,
        QStringLiteral("Der Kalender kann nicht zugegriffen werden, es stehen keine Kalender zur "
                       "Termineintragung zur Verfügung. Bitte stellen Sie sicher, dass eine "
                       "Kalenderanwendung als Standardanwendung für Kalenderdateien "
                       "(text/calendar) eingerichtet ist."));
    return false;
}

// Null only for an empty list. An index outside the list falls back to the first appointment: with
// three entries, both 3 and -1 show entry 0. The pointer leads into termine_ and holds only until
// that list is changed.
const Termin* Terminanlage::gezeigterTermin() const {
    if (termine_.isEmpty()) return nullptr;
    const qsizetype i = termin_.value_or(0);
    return &termine_[i >= 0 && i < termine_.size() ? i : 0];
}

// Overwrites whatever stands in the fields, so it has to run before the user types. An appointment
// lacking a valid start or end counts as lasting all day and shows the day alone; an invalid day
// gives an empty text. Without an appointment the heading stays as it was and both entries are
// emptied.
void Terminanlage::viewWillAppear() {
    if (!termin_) termin_ = 0;
    const Termin* t = gezeigterTermin();
    if (t) {
        const QString tag =
            Datenmodell::stringFromDate(t->datum().isValid()
                                            ? std::optional<QDateTime>(t->datum().startOfDay())
                                            : std::nullopt)
                .value_or(QString());
        if (!t->start().isValid() || !t->ende().isValid())
            titelzeile_->setText(QStringLiteral("%1 (ganztägig)").arg(tag));
        else
            titelzeile_->setText(QStringLiteral("%1  %2-%3")
                                     .arg(tag, Datenmodell::zeitstringFromDate(t->start()),
                                          Datenmodell::zeitstringFromDate(t->ende())));
    }
    if (!anwendung_) anwendung_ = Kalenderanbindung::kalenderanwendung();
    // The desktop offers one target: its calendar application.
    QStringList titel;
    if (anwendung_) titel.append(*anwendung_);
    QCollator collator{QLocale()};
    std::sort(titel.begin(), titel.end(), collator);
    kalenderAuswahl_->clear();
    kalenderAuswahl_->addItems(titel);
    // The wanted calendar is found by its exact name, else the first item is taken. On an empty
    // pull-down index 0 has no effect, the current index stays -1 and kalenderZuAuswahl answers
    // none.
    const qsizetype gewaehlt = titel.indexOf(kalender_);
    kalenderAuswahl_->setCurrentIndex(gewaehlt >= 0 ? int(gewaehlt) : 0);
    titelEingabe_->setText(t ? t->titel() : QString());
    beschreibungEingabe_->setPlainText(t ? t->beschreibung() : QString());
}

Popover* Terminanlage::createPopover() {
    if (popover_) popover_->close();
    // The fields are filled before the popover is made, so it receives the form with its content
    // in place.
    viewWillAppear();
    popover_ = new Popover(this, besitzer_ ? besitzer_->window() : nullptr);
    return popover_;
}

Popover* Terminanlage::popover() const { return popover_; }

std::optional<QString> Terminanlage::kalenderZuAuswahl() const {
    if (kalenderAuswahl_->currentIndex() < 0) return std::nullopt;
    return kalenderAuswahl_->currentText();
}

QDateTime Terminanlage::datumSynthese(const QDate& datum, const QDateTime& zeit) {
    return Kalenderdatei::datumSynthese(datum, zeit);
}

void Terminanlage::popoverSchliessen() {
    if (popover_) popover_->close();
}

// The title goes to each appointment, the notes only to the shown one: with three appointments and
// index 1, all three get the title, the second gets the notes and the others keep theirs. The
// fields are read after the popover was told to close, which relies on the form being deleted
// later and not within close().
void Terminanlage::aktionFertig() {
    popoverSchliessen();
    const QString titel = titelEingabe_->text();
    QList<Termin> ereignisse = termine_;
    const qsizetype gezeigt = termin_.value_or(0);
    for (qsizetype i = 0; i < ereignisse.size(); ++i) {
        ereignisse[i].setTitel(titel);
        if (i == gezeigt) ereignisse[i].setBeschreibung(beschreibungEingabe_->toPlainText());
    }
    QString fehler;
    const std::optional<QString> pfad =
        Kalenderdatei::schreiben(ereignisse, Datenmodell::datenmodell().pfad(), &fehler);
    bool erfolg = pfad.has_value();
    // Handing over is tried only when the file was written. fehler thus holds either the writer's
    // text or the one set here, which names the file that does exist.
    if (erfolg && !Kalenderanbindung::uebergeben(*pfad)) {
        erfolg = false;
        fehler = QStringLiteral(
                     "Die Kalenderdatei \"%1\" konnte der Kalenderanwendung nicht "
                     "übergeben werden.")
                     .arg(*pfad);
    }
    Alerts::hinweis(besitzer_, kTitel,
                    erfolg
                        ? QStringLiteral("Der Termin '%1' wurde erfolgreich angelegt.").arg(titel)
                        : QStringLiteral("Bei der Anlage des Termins ist ein Fehler "
                                         "aufgetreten:\n") +
                              fehler);
}

void Terminanlage::aktionAbbruch() { popoverSchliessen(); }
