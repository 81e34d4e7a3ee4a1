/*
 * Builds the overtime settings page and carries its values between the widgets and the active
 * model. aktualisieren loads the model into the widgets and into the pending copy auswahl_;
 * uebernehmen writes both back. When a time field is announced as first responder, a picker opens
 * in a popover for it, and the picker answers through datumauswahlFertig, which changes auswahl_
 * but not the model. The popover's two closing signals then move the focus away and release the
 * picker. eingabekontext_ ties these steps together: it names the field the picker belongs to and
 * has to stay set until the popover has closed.
 */
#include "settings/KonfigurationBerechnungenUeberstundenController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Infopopover.h"
#include "platform/widgets/Popover.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"

namespace {

using F = Ueberstundenangaben::Feld;
// Runs in parallel with kFeldnamen and zeitfelder_, so a change of order has to be made in all
// three. Index 3, for example, is Umfang1, the object name ueberstunden1Umfang and the row "Umfang
// Überstunden 1:".
constexpr F kFelder[] = {F::Von, F::Bis, F::Regelarbeitszeit, F::Umfang1, F::Umfang2};
const char* const kFeldnamen[] = {"regelarbeitszeitVon", "regelarbeitszeitBis",
                                  "regelarbeitszeitZeit", "ueberstunden1Umfang",
                                  "ueberstunden2Umfang"};

}  // namespace

KonfigurationBerechnungenUeberstundenController::KonfigurationBerechnungenUeberstundenController(
    QWidget* eltern)
    : QWidget(eltern) {
    setObjectName(QStringLiteral("konfigurationBerechnungenUeberstundenController"));
    auto* layout = new QVBoxLayout(this);
    ueberstundenberechnung_ = new QCheckBox(QStringLiteral("Überstundenberechnung"), this);
    ueberstundenberechnung_->setObjectName(QStringLiteral("ueberstundenberechnung"));
    layout->addWidget(ueberstundenberechnung_);

    // Created in the order of the page, which is their Tab order.
    const auto zeitfeld = [this](size_t i, QWidget* eltern) {
        auto* feld = new TextFieldNotify(eltern);
        feld->setObjectName(QString::fromLatin1(kFeldnamen[i]));
        // Times are picked, never typed.
        feld->setReadOnly(true);
        feld->setAuswahlNimmtEingabe(true);
        feld->setMaximumWidth(120);
        // The slot is what the method zeitfeld later searches to turn a focused widget back into
        // its index.
        zeitfelder_[i] = feld;
    };
    auto* tag = new QGroupBox(QStringLiteral("Regelarbeitszeit"), this);
    // Inside the constructor the lambda zeitfeld hides the method of the same name. Only indices 0
    // to 2 are created here; 3 and 4 follow after the criterion switch, because creating all five
    // at once would put them before it in the Tab order.
    for (size_t i = 0; i < 3; ++i) zeitfeld(i, tag);
    auto* tagForm = new QFormLayout(tag);
    tagForm->addRow(QStringLiteral("Beginn:"), zeitfelder_[0]);
    tagForm->addRow(QStringLiteral("Ende:"), zeitfelder_[1]);
    tagForm->addRow(QStringLiteral("Arbeitszeit:"), zeitfelder_[2]);
    layout->addWidget(tag);

    auto* ueber = new QGroupBox(QStringLiteral("Überstunden"), this);
    auto* ueberForm = new QFormLayout(ueber);
    ueberstundenBerechnungskriterium_ = new Segmentschalter(
        QStringLiteral("nach Arbeitsende"), QStringLiteral("nach Regelarbeitszeit"), ueber);
    ueberstundenBerechnungskriterium_->setObjectName(
        QStringLiteral("ueberstundenBerechnungskriterium"));
    ueberForm->addRow(QStringLiteral("Überstunden:"), ueberstundenBerechnungskriterium_);
    // Goes on where the first loop stopped, at 3 and 4. The rows below name their index outright,
    // so a further time field would also need a row of its own.
    for (size_t i = 3; i < zeitfelder_.size(); ++i) zeitfeld(i, ueber);
    ueberForm->addRow(QStringLiteral("Umfang Überstunden 1:"), zeitfelder_[3]);
    ueberForm->addRow(QStringLiteral("Umfang Überstunden 2:"), zeitfelder_[4]);
    auto* fahrzeitzeile = new QHBoxLayout;
    fahrzeitenAlsArbeitszeit_ = new QCheckBox(QStringLiteral("Fahrzeiten als Arbeitszeit"), ueber);
    fahrzeitenAlsArbeitszeit_->setObjectName(QStringLiteral("fahrzeitenAlsArbeitszeit"));
    fahrzeitzeile->addWidget(fahrzeitenAlsArbeitszeit_);
    fahrzeitAlsArbeitszeitInfo_ = new QPushButton(QStringLiteral("?"), ueber);
    fahrzeitAlsArbeitszeitInfo_->setObjectName(QStringLiteral("fahrzeitAlsArbeitszeitInfo"));
    fahrzeitAlsArbeitszeitInfo_->setFixedWidth(28);
    fahrzeitAlsArbeitszeitInfo_->setCheckable(true);
    connect(fahrzeitAlsArbeitszeitInfo_, &QPushButton::clicked, this,
            &KonfigurationBerechnungenUeberstundenController::aktionInfoFahrzeitAlsArbeitszeit);
    fahrzeitzeile->addWidget(fahrzeitAlsArbeitszeitInfo_);
    fahrzeitzeile->addStretch(1);
    ueberForm->addRow(fahrzeitzeile);
    for (size_t i = 0; i < zuschlaege_.size(); ++i) {
        auto* feld = new QLineEdit(ueber);
        // Object names and labels count from 1 while the array counts from 0: index 0 becomes
        // ueberstunden1Zuschlag.
        feld->setObjectName(QStringLiteral("ueberstunden%1Zuschlag").arg(i + 1));
        feld->setMaximumWidth(80);
        ueberForm->addRow(QStringLiteral("Zuschlag Überstunden %1 [%]:").arg(i + 1), feld);
        zuschlaege_[i] = feld;
    }
    layout->addWidget(ueber);

    auto* ruecksetzen = new QPushButton(QStringLiteral("Zeitangaben löschen"), this);
    ruecksetzen->setObjectName(QStringLiteral("aktionUeberstundenberechnungRuecksetzen"));
    connect(
        ruecksetzen, &QPushButton::clicked, this,
        &KonfigurationBerechnungenUeberstundenController::aktionUeberstundenberechnungRuecksetzen);
    layout->addWidget(ruecksetzen, 0, Qt::AlignLeft);
    // Takes the focus from a time field when its picker closes, so that the field can open
    // the picker again on the next focus.
    unsichtbarerFokus_ = new QWidget(this);
    unsichtbarerFokus_->setObjectName(QStringLiteral("unsichtbarerFokus"));
    unsichtbarerFokus_->setFocusPolicy(Qt::StrongFocus);
    // Without any size it cannot be seen, yet it remains a widget of the page that accepts the
    // focus.
    unsichtbarerFokus_->setFixedSize(0, 0);
    layout->addWidget(unsichtbarerFokus_);
    layout->addStretch(1);

    // The object announced need not belong to this page; the handler looks it up among the time
    // fields and ignores what it does not find there.
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* objekt) { notificationBecomeFirstReponder(objekt); });
}

// Without an active model the page stays as it is, gefuellt_ included. Otherwise the pending times
// are replaced by those of the model, so picks not yet taken over are dropped.
void KonfigurationBerechnungenUeberstundenController::aktualisieren() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    ueberstundenberechnung_->setChecked(m->ueberstundenberechnung());
    fahrzeitenAlsArbeitszeit_->setChecked(m->fahrzeitenAlsArbeitszeit());
    auswahl_ = Ueberstundenangaben::aus(*m);
    anzeigen();
    const qint32 kriterium = m->ueberstundenBerechnungskriterium();
    // Only the stored value 1 selects the second segment. Any other value, 2 or -1 for example,
    // shows as segment 0, and the next uebernehmen stores the segment shown instead of that value.
    ueberstundenBerechnungskriterium_->setSelectedSegment(kriterium == 1 ? 1 : 0);
    const double werte[] = {m->ueberstunden1Zuschlag(), m->ueberstunden2Zuschlag(),
                            m->ueberstunden3Zuschlag(), m->ueberstunden4Zuschlag()};
    // werte has to list the surcharges in the order of zuschlaege_, index 0 being surcharge 1;
    // uebernehmen relies on the same order.
    for (size_t i = 0; i < zuschlaege_.size(); ++i)
        Feldinhalt::setzen(zuschlaege_[i], Ueberstundenangaben::zuschlagText(werte[i]));
    // From here on uebernehmen may write. Before the first fill the widgets hold only their
    // initial state, which would otherwise replace the values in the model.
    gefuellt_ = true;
}

// Derives all five texts from auswahl_, after loading as well as after a reset. The texts are for
// display only and are not read back.
void KonfigurationBerechnungenUeberstundenController::anzeigen() {
    for (size_t i = 0; i < zeitfelder_.size(); ++i)
        Feldinhalt::setzen(zeitfelder_[i], auswahl_.text(kFelder[i]));
}

// Writes once per fill: the flag is cleared first, so a second call without aktualisieren in
// between does nothing.
void KonfigurationBerechnungenUeberstundenController::uebernehmen() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m || !gefuellt_) return;
    gefuellt_ = false;
    m->setUeberstundenberechnung(ueberstundenberechnung_->isChecked());
    m->setFahrzeitenAlsArbeitszeit(fahrzeitenAlsArbeitszeit_->isChecked());
    // The times come from the pending copy and not from the field texts, which are just its
    // display form.
    auswahl_.nach(*m);
    // A negative segment index, such as -1, is stored as 0, so this page cannot put a negative
    // criterion into the model.
    m->setUeberstundenBerechnungskriterium(
        qMax(0, ueberstundenBerechnungskriterium_->selectedSegment()));
    // The surcharges are typed freely, with no validator on the fields; their text is turned into
    // a number only here, by the counterpart of the zuschlagText used when filling.
    m->setUeberstunden1Zuschlag(Ueberstundenangaben::zuschlagWert(zuschlaege_[0]->text()));
    m->setUeberstunden2Zuschlag(Ueberstundenangaben::zuschlagWert(zuschlaege_[1]->text()));
    m->setUeberstunden3Zuschlag(Ueberstundenangaben::zuschlagWert(zuschlaege_[2]->text()));
    m->setUeberstunden4Zuschlag(Ueberstundenangaben::zuschlagWert(zuschlaege_[3]->text()));
}

// Compares addresses without touching the object, so any pointer may be passed. Null gives -1 as
// well, since the constructor has filled every slot; datumauswahlFertig and popoverWillClose
// depend on that when no field is set.
int KonfigurationBerechnungenUeberstundenController::zeitfeld(const QObject* objekt) const {
    for (size_t i = 0; i < zeitfelder_.size(); ++i)
        if (objekt == zeitfelder_[i]) return int(i);
    return -1;
}

void KonfigurationBerechnungenUeberstundenController::notificationBecomeFirstReponder(
    QObject* objekt) {
    // One picker at a time: a second one would overwrite eingabekontext_, and the first one's
    // answer would land in the wrong field. As a QPointer the guard also becomes null if the
    // picker is destroyed by other means.
    if (datumauswahl_) return;
    const int i = zeitfeld(objekt);
    if (i < 0) return;
    TextFieldNotify* feld = zeitfelder_[size_t(i)];
    // Start and end are clock times, the other three are durations, and each kind has its own
    // picker. The picker starts from the pending value, so reopening a field shows the last pick
    // and not the model's value.
    switch (kFelder[i]) {
        case F::Von:
            return uhrzeitauswahlEinblenden(auswahl_.von, feld);
        case F::Bis:
            return uhrzeitauswahlEinblenden(auswahl_.bis, feld);
        case F::Regelarbeitszeit:
            return zeitauswahlEinblenden(auswahl_.regelarbeitszeit, feld);
        case F::Umfang1:
            return zeitauswahlEinblenden(auswahl_.umfang1, feld);
        case F::Umfang2:
            return zeitauswahlEinblenden(auswahl_.umfang2, feld);
    }
}

// Records picker and field before anything is shown, because the answer and the closing handlers
// find their field through eingabekontext_. The callers set the start value next and call
// popoverZeigen last.
Datumauswahl* KonfigurationBerechnungenUeberstundenController::oeffnen(const QString& layout,
                                                                       TextFieldNotify* feld) {
    auto* auswahl = new Datumauswahl(layout, this);
    auswahl->setDelegate(this);
    datumauswahl_ = auswahl;
    eingabekontext_ = feld;
    return auswahl;
}

void KonfigurationBerechnungenUeberstundenController::popoverZeigen(Datumauswahl* auswahl,
                                                                    QWidget* feld) {
    Popover* popover = auswahl->createPopover();
    // Two signals are needed because the focus change still has to know the field, which
    // popoverDidClose clears.
    connect(popover, &Popover::wirdGeschlossen, this, [this] { popoverWillClose(); });
    connect(popover, &Popover::geschlossen, this, [this] { popoverDidClose(); });
    popover->zeigen(feld);
}

void KonfigurationBerechnungenUeberstundenController::uhrzeitauswahlEinblenden(
    const std::optional<QDateTime>& start, TextFieldNotify* feld) {
    Datumauswahl* a = oeffnen(QStringLiteral("DatumauswahlNurUhrzeit"), feld);
    // A missing or invalid time makes the picker start at the current one. That is only a
    // proposal: it enters auswahl_ solely through datumauswahlFertig.
    a->setDatum(start && start->isValid() ? *start : QDateTime::currentDateTime());
    popoverZeigen(a, feld);
}

void KonfigurationBerechnungenUeberstundenController::zeitauswahlEinblenden(double sekunden,
                                                                            TextFieldNotify* feld) {
    Datumauswahl* a = oeffnen(QStringLiteral("DatumauswahlNurZeit"), feld);
    // A duration has no unset state here, so zero is passed on as it is, without a substitute like
    // the current time above.
    a->setTimeInterval(sekunden);
    popoverZeigen(a, feld);
}

// Reads the answer with the getter that matches the kind of picker opened: datum for the two clock
// times, getTimeInterval for the three durations. An answer that arrives when no field is recorded
// is dropped.
void KonfigurationBerechnungenUeberstundenController::datumauswahlFertig(Datumauswahl& auswahl) {
    const int i = zeitfeld(eingabekontext_);
    if (i < 0) return;
    switch (kFelder[i]) {
        case F::Von:
            auswahl_.von = auswahl.datum();
            break;
        case F::Bis:
            auswahl_.bis = auswahl.datum();
            break;
        case F::Regelarbeitszeit:
            auswahl_.regelarbeitszeit = auswahl.getTimeInterval();
            break;
        case F::Umfang1:
            auswahl_.umfang1 = auswahl.getTimeInterval();
            break;
        case F::Umfang2:
            auswahl_.umfang2 = auswahl.getTimeInterval();
            break;
    }
    // Refreshes just the field answered, with the same formatting that anzeigen uses.
    zeitfelder_[size_t(i)]->setText(auswahl_.text(kFelder[i]));
}

void KonfigurationBerechnungenUeberstundenController::popoverWillClose() {
    const int i = zeitfeld(eingabekontext_);
    if (i < 0) return;
    // The invisible view stands right after the field in the Tab order, so that Tab goes on
    // to the next field instead of back to the page's start.
    QWidget::setTabOrder(zeitfelder_[size_t(i)], unsichtbarerFokus_);
    unsichtbarerFokus_->setFocus(Qt::OtherFocusReason);
}

// Both are cleared together, since the field has meaning only while its picker is open. With
// datumauswahl_ null again, the next focus on a time field can open a picker.
void KonfigurationBerechnungenUeberstundenController::popoverDidClose() {
    datumauswahl_ = nullptr;
    eingabekontext_ = nullptr;
}

void KonfigurationBerechnungenUeberstundenController::aktionUeberstundenberechnungRuecksetzen() {
    // The result is compared with 0, the place of "Ja" in the button list; every other result
    // leaves the entries untouched.
    if (Alerts::zeigen(window(), QStringLiteral("Zeitangaben löschen"),
                       QStringLiteral("Sollen die Angaben zur Überstundenberechnung verworfen "
                                      "werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    // Resets only the pending copy. The check boxes, the criterion and the surcharges keep their
    // state, and the model keeps its times until uebernehmen.
    auswahl_.zuruecksetzen();
    anzeigen();
}

QString KonfigurationBerechnungenUeberstundenController::fahrzeitInfotext() {
    return QStringLiteral(
        "Bei Aktivierung der Option \"Fahrzeiten als Arbeitszeit\" werden die Fahrzeiten in der "
        "Zeiterfassung als Arbeitszeit betrachtet und bei Überschreitung der Regelarbeitszeit "
        "als Überstunden berechnet. Falls konfiguriert, wird darüber hinaus der entsprechende "
        "Arbeitszeitstundensatz mit dem zugehörigen Überstundenzuschlag versehen und als "
        "separater Materialeintrag angelegt.");
}

void KonfigurationBerechnungenUeberstundenController::aktionInfoFahrzeitAlsArbeitszeit() {
    Infopopover::zeigen(fahrzeitInfotext(), fahrzeitAlsArbeitszeitInfo_, QSize(350, 150));
    // The click has already toggled the checkable button, so a click on a pressed one would leave
    // it off while the text is showing. Setting it makes both cases end pressed.
    fahrzeitAlsArbeitszeitInfo_->setChecked(true);
}
