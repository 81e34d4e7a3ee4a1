/*
 * Shows the active model's calculation settings for times and materials and stores them again.
 * aktualisieren copies the values straight into the widgets, which hold them until uebernehmen
 * reads them back; gefuellt_ permits one such write per refresh. The tax rate is the exception:
 * getSteuersatz checks it when its field is left and again on storing, and falls back to the last
 * accepted rate. The check boxes for position and total price are coupled on user clicks, so that
 * a total is not switched on without positions.
 */
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/NumberText.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Infopopover.h"
#include "store/Berechnungsauswahl.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"

namespace {

// Each entry carries its number as item data, which uebernehmen reads back, so the titles can be
// worded freely for display. Clearing first matters because the menus are refilled at each refresh
// and would otherwise grow.
void menueFuellen(QComboBox* box, const Berechnungsauswahl::Menue& menue) {
    box->clear();
    for (const auto& e : menue.eintraege) box->addItem(e.titel, e.wert);
    box->setCurrentIndex(menue.auswahl);
}

// A stored code outside the control's segments shows as the first segment.
void segmentSetzen(Segmentschalter* schalter, qint32 code) {
    // With three segments the codes 0 to 2 pass unchanged, while 3 or -1 selects segment 0.
    schalter->setSelectedSegment(code >= 0 && code < schalter->segmentanzahl() ? code : 0);
}

}  // namespace

KonfigurationBerechnungenMaterialZeitController::KonfigurationBerechnungenMaterialZeitController(
    QWidget* eltern)
    : QWidget(eltern) {
    setObjectName(QStringLiteral("konfigurationBerechnungenMaterialZeitController"));
    auto* layout = new QVBoxLayout(this);
    // Both helpers create their widget under the page; adding it to a group's layout makes the
    // group box its parent.
    const auto segmente = [this](const char* name, const QStringList& titel) {
        auto* s = new Segmentschalter(titel, this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    // Titles are read as UTF-8 because some contain umlauts, while the object names are plain
    // ASCII.
    const auto box = [this](const char* name, const char* titel) {
        auto* b = new QCheckBox(QString::fromUtf8(titel), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    auto* oben = new QGroupBox(QStringLiteral("Zeiterfassung"), this);
    oben->setObjectName(QStringLiteral("oben"));
    auto* obenForm = new QFormLayout(oben);
    // In these segment controls the position is the stored code, here 0 for hours and minutes, 1
    // for decimal hours and 2 for AE. Inserting or reordering titles would give existing
    // configurations another meaning.
    zeitdarstellung_ =
        segmente("zeitdarstellung", {QStringLiteral("Stunden/Minuten"),
                                     QStringLiteral("Dezimalstunden"), QStringLiteral("AE")});
    obenForm->addRow(QStringLiteral("Zeitdarstellung:"), zeitdarstellung_);
    arbeitszeitberechnung_ = segmente(
        "arbeitszeitberechnung", {QStringLiteral("ohne Pausen"), QStringLiteral("abzgl. Pausen")});
    obenForm->addRow(QStringLiteral("Arbeitszeitberechnung:"), arbeitszeitberechnung_);
    zeiterfassungGruppierungName_ = segmente(
        "zeiterfassungGruppierungName",
        {QStringLiteral("keine"), QStringLiteral("nach Name"), QStringLiteral("mit Teilsummen")});
    obenForm->addRow(QStringLiteral("Gruppierung:"), zeiterfassungGruppierungName_);
    zeiterfassungSumme_ = segmente(
        "zeiterfassungSumme",
        {QStringLiteral("keine"), QStringLiteral("ab 2 Einträgen"), QStringLiteral("immer")});
    obenForm->addRow(QStringLiteral("Summe:"), zeiterfassungSumme_);
    layout->addWidget(oben);
    // The stretches after the three groups share the spare height, so the groups keep their
    // natural size and spread over the page.
    layout->addStretch(1);

    auto* mitte = new QGroupBox(QStringLiteral("Zeiteingabe"), this);
    mitte->setObjectName(QStringLiteral("mitte"));
    auto* mitteForm = new QFormLayout(mitte);
    // Both menus stay empty until aktualisieren, since their entries are built together with the
    // stored value.
    zeiterfassungMinutenintervall_ = new QComboBox(mitte);
    zeiterfassungMinutenintervall_->setObjectName(QStringLiteral("zeiterfassungMinutenintervall"));
    mitteForm->addRow(QStringLiteral("Minutenintervall:"), zeiterfassungMinutenintervall_);
    zeiterfassungAE_ = new QComboBox(mitte);
    zeiterfassungAE_->setObjectName(QStringLiteral("zeiterfassungAE"));
    mitteForm->addRow(QStringLiteral("Arbeitseinheit (AE):"), zeiterfassungAE_);
    rundungAE_ = box("rundungAE", "Zeiten auf ganze AE aufrunden");
    mitteForm->addRow(rundungAE_);
    zeiterfassungUebernahmeMaterialliste_ = box("zeiterfassungUebernahmeMaterialliste",
                                                "Zeiterfassung in die Materialliste übernehmen");
    mitteForm->addRow(zeiterfassungUebernahmeMaterialliste_);
    layout->addWidget(mitte);
    layout->addStretch(1);

    auto* unten = new QGroupBox(QStringLiteral("Material"), this);
    unten->setObjectName(QStringLiteral("unten"));
    auto* untenForm = new QFormLayout(unten);
    berechnungPositionspreis_ = box("berechnungPositionspreis", "Positionspreise berechnen");
    // clicked does not fire on setChecked. aktualisieren can therefore load both price flags
    // exactly as stored, and the two handlers can set each other's box without calling one
    // another.
    connect(berechnungPositionspreis_, &QCheckBox::clicked, this,
            &KonfigurationBerechnungenMaterialZeitController::aktionBerechnungPositionspreis);
    untenForm->addRow(berechnungPositionspreis_);
    berechnungGesamtpreis_ = box("berechnungGesamtpreis", "Gesamtpreis berechnen");
    connect(berechnungGesamtpreis_, &QCheckBox::clicked, this,
            &KonfigurationBerechnungenMaterialZeitController::aktionBerechnungGesamtpreis);
    untenForm->addRow(berechnungGesamtpreis_);
    auto* bruttozeile = new QHBoxLayout;
    berechnungAusBrutto_ = box("berechnungAusBrutto", "Berechnung aus Brutto");
    bruttozeile->addWidget(berechnungAusBrutto_);
    berechnungAusBruttoInfo_ = new QPushButton(QStringLiteral("?"), unten);
    berechnungAusBruttoInfo_->setObjectName(QStringLiteral("berechnungAusBruttoInfo"));
    berechnungAusBruttoInfo_->setFixedWidth(28);
    berechnungAusBruttoInfo_->setCheckable(true);
    connect(berechnungAusBruttoInfo_, &QPushButton::clicked, this,
            &KonfigurationBerechnungenMaterialZeitController::aktionInfoBerechnungAusBrutto);
    bruttozeile->addWidget(berechnungAusBruttoInfo_);
    bruttozeile->addStretch(1);
    untenForm->addRow(bruttozeile);
    materialerfassungGesamtpreisOhneRabatt_ =
        box("materialerfassungGesamtpreisOhneRabatt", "Gesamtpreis ohne Rabatt ausweisen");
    untenForm->addRow(materialerfassungGesamtpreisOhneRabatt_);
    steuersatz_ = new QLineEdit(unten);
    steuersatz_->setObjectName(QStringLiteral("steuersatz"));
    steuersatz_->setMaximumWidth(80);
    connect(steuersatz_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also arrives when the field merely loses the focus. Before the first
        // refresh and after a write-back there is no rate to check against, so no message may
        // appear then.
        if (gefuellt_) getSteuersatz();
    });
    untenForm->addRow(QStringLiteral("Steuersatz [%]:"), steuersatz_);
    layout->addWidget(unten);
    layout->addStretch(1);
}

void KonfigurationBerechnungenMaterialZeitController::aktualisieren() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    // Without an active model the page keeps what it shows, and gefuellt_ is left as it was.
    if (!m) return;
    segmentSetzen(zeitdarstellung_, m->zeitdarstellung());
    segmentSetzen(arbeitszeitberechnung_, m->arbeitszeitberechnung());
    segmentSetzen(zeiterfassungGruppierungName_, m->zeiterfassungGruppierungName());
    segmentSetzen(zeiterfassungSumme_, m->zeiterfassungSumme());
    // The stored value is passed in, so that the menu comes back with its entries and the index to
    // select.
    menueFuellen(zeiterfassungMinutenintervall_,
                 Berechnungsauswahl::minutenintervalle(m->zeiterfassungMinutenintervall()));
    menueFuellen(zeiterfassungAE_,
                 Berechnungsauswahl::arbeitseinheiten(m->zeiterfassungUebernahmeAE()));
    rundungAE_->setChecked(m->zeiterfassungAEgerundet());
    zeiterfassungUebernahmeMaterialliste_->setChecked(m->zeiterfassungUebernahmeMaterialliste());
    berechnungPositionspreis_->setChecked(m->materialerfassungBerechnungPositionspreis());
    berechnungGesamtpreis_->setChecked(m->materialerfassungBerechnungGesamtpreis());
    berechnungAusBrutto_->setChecked(m->materialerfassungBerechnungAusBrutto());
    materialerfassungGesamtpreisOhneRabatt_->setChecked(
        m->materialerfassungGesamtpreisOhneRabatt());
    // Two rates are kept: the loaded one stays fixed until the next refresh and identifies an
    // untouched field, the accepted one follows each valid entry and is the fallback.
    geladenerSteuersatz_ = m->steuersatz();
    angenommenerSteuersatz_ = geladenerSteuersatz_;
    Feldinhalt::setzen(steuersatz_, NumberText::formatGLokal(geladenerSteuersatz_));
    gefuellt_ = true;
}

void KonfigurationBerechnungenMaterialZeitController::uebernehmen() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m || !gefuellt_) return;
    // Settled before the first setter runs, including a possible message. Whatever was typed, the
    // value stored at the end is one that getSteuersatz accepted or fell back to.
    const double steuersatz = getSteuersatz();
    // From here on a second call, or the tax field losing the focus, does nothing until
    // aktualisieren has run again.
    gefuellt_ = false;
    // selectedSegment is limited to 0 at the bottom, so a control without a selection stores its
    // first code.
    m->setZeitdarstellung(qMax(0, zeitdarstellung_->selectedSegment()));
    m->setArbeitszeitberechnung(qMax(0, arbeitszeitberechnung_->selectedSegment()));
    m->setZeiterfassungGruppierungName(qMax(0, zeiterfassungGruppierungName_->selectedSegment()));
    m->setZeiterfassungSumme(qMax(0, zeiterfassungSumme_->selectedSegment()));
    // The interval is derived from the title and the number of the entry together, whereas the
    // work unit below is the entry's number alone.
    m->setZeiterfassungMinutenintervall(Berechnungsauswahl::minutenintervall(
        {zeiterfassungMinutenintervall_->currentText(),
         zeiterfassungMinutenintervall_->currentData().toDouble()}));
    m->setZeiterfassungUebernahmeAE(zeiterfassungAE_->currentData().toDouble());
    m->setZeiterfassungAEgerundet(rundungAE_->isChecked());
    m->setZeiterfassungUebernahmeMaterialliste(zeiterfassungUebernahmeMaterialliste_->isChecked());
    m->setMaterialerfassungBerechnungPositionspreis(berechnungPositionspreis_->isChecked());
    m->setMaterialerfassungBerechnungGesamtpreis(berechnungGesamtpreis_->isChecked());
    m->setMaterialerfassungBerechnungAusBrutto(berechnungAusBrutto_->isChecked());
    m->setMaterialerfassungGesamtpreisOhneRabatt(
        materialerfassungGesamtpreisOhneRabatt_->isChecked());
    m->setSteuersatz(steuersatz);
}

// Returns the rate to use and never an unchecked entry. It changes the field and shows a message
// when the entry is refused, so it is more than a getter.
double KonfigurationBerechnungenMaterialZeitController::getSteuersatz() {
    bool ok = false;
    // Kept because the field is overwritten on refusal, while the message still has to quote what
    // was typed.
    const QString text = steuersatz_->text();
    const double wert = Datenmodell::datenmodell().getDoubleValue(text, &ok);
    // The rate the page showed goes back as it was shown, whatever it is: a visit refuses
    // nothing.
    if (ok && (Berechnungsauswahl::steuersatzZulaessig(wert) ||
               text == NumberText::formatGLokal(geladenerSteuersatz_))) {
        // Moves the fallback along. With 19 loaded and 7 entered, a later "abc" puts 7 back, not
        // 19. A loaded rate of 120 passes as long as its text is unchanged, but a newly typed 130
        // is refused.
        angenommenerSteuersatz_ = wert;
        return wert;
    }
    // A silent 0 would drop the tax from every invoice, a rate outside 0 to 100 % prints a
    // gross below the net: the rate in force stays, the one last accepted on this page.
    steuersatz_->setText(NumberText::formatGLokal(angenommenerSteuersatz_));
    // ok tells the two refusals apart: false means the text could not be read as a number, true
    // means the number is outside the range.
    const QString grund =
        ok ? QStringLiteral("liegt nicht zwischen 0 und 100 %") : QStringLiteral("ist keine Zahl");
    // The field already shows an accepted rate here. If the message takes the focus and
    // editingFinished fires again, that text passes and no second message follows. Both texts go
    // into one arg call, so a typed "%2" is quoted as it is and not replaced by the reason.
    Alerts::zeigen(window(), QStringLiteral("Steuersatz"),
                   QStringLiteral("Der eingegebene Steuersatz '%1' %2. Es gilt weiterhin der "
                                  "bisherige Steuersatz.")
                       .arg(text, grund),
                   {QStringLiteral("OK")});
    return angenommenerSteuersatz_;
}

void KonfigurationBerechnungenMaterialZeitController::aktionBerechnungPositionspreis() {
    // The total is the sum of the positions, so switching the positions off takes the total with
    // it. Switching them on leaves the total as it is.
    if (!berechnungPositionspreis_->isChecked()) berechnungGesamtpreis_->setChecked(false);
}

void KonfigurationBerechnungenMaterialZeitController::aktionBerechnungGesamtpreis() {
    // The opposite direction: asking for the total switches the positions on, while giving it up
    // leaves them alone. After a click on either box, a checked total therefore implies checked
    // positions.
    if (berechnungGesamtpreis_->isChecked()) berechnungPositionspreis_->setChecked(true);
}

QString KonfigurationBerechnungenMaterialZeitController::ausBruttoInfotext() {
    // In numbers, at a rate of 19 % a summed gross of 119 contains a net amount of 100 and a tax
    // of 19. Without the option, prices of 100 would be the net amount to which the tax is added.
    return QStringLiteral(
        "Bei Aktivierung der Option \"Berechnung aus Brutto\" werden die konfigurierten "
        "Einzelpreise der Materialeinträge als Bruttopreise behandelt. Der summierte Betrag ist "
        "somit der Gesamtbruttopreis, der zugehörige Steuer- und Nettobetrag werden dann daraus "
        "abschließend berechnet und am Ende der Materialtabelle ausgewiesen.");
}

void KonfigurationBerechnungenMaterialZeitController::aktionInfoBerechnungAusBrutto() {
    Infopopover::zeigen(ausBruttoInfotext(), berechnungAusBruttoInfo_, QSize(350, 150));
    // The button is checkable and has been toggled by the click itself; this keeps it on even when
    // the click had just switched it off.
    berechnungAusBruttoInfo_->setChecked(true);
}
