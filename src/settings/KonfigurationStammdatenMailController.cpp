/*
 * Builds the mail settings page and moves its values between the controls and the model in fuellen
 * and schreiben. Most controls match one model field each, but the four recipient boxes share a
 * single number: fuellen asks Layouteinstellungen for each box's part of it, and schreiben has the
 * number put together again from all four. A new recipient would therefore need a box and a change
 * in both directions. The addresses are kept as plain text and are not split here.
 */
#include "settings/KonfigurationStammdatenMailController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "store/DatenmodellApplikation.h"
#include "store/Layouteinstellungen.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"

namespace {
// Only a full tick counts as on; a partly checked box would be read as off.
bool an(const QCheckBox* box) { return box->checkState() == Qt::Checked; }
}  // namespace

KonfigurationStammdatenMailController::KonfigurationStammdatenMailController(QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationStammdatenMailController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("E-Mail")));

    auto* adressen = new QGroupBox(QStringLiteral("Auftragnehmer"), this);
    auto* form = new QFormLayout(adressen);
    auftragnehmerMailIntern_ = new Einzeilenfeld(adressen);
    auftragnehmerMailIntern_->setObjectName(QStringLiteral("auftragnehmerMailIntern"));
    // The hint names the accepted separators but enforces none: schreiben stores the text exactly
    // as typed.
    auftragnehmerMailIntern_->setPlaceholderText(
        QStringLiteral("Mehrere Adressen durch Leerzeichen, Komma oder Semikolon getrennt"));
    auftragnehmerMailBcc_ = new Einzeilenfeld(adressen);
    auftragnehmerMailBcc_->setObjectName(QStringLiteral("auftragnehmerMailBcc"));
    form->addRow(QStringLiteral("Interne E-Mail-Adressen:"), auftragnehmerMailIntern_);
    form->addRow(QStringLiteral("Blindkopie (Bcc):"), auftragnehmerMailBcc_);
    spalte->addWidget(adressen);

    // Creates a check box, gives it its object name and appends it to the group's layout, so the
    // boxes appear in the order of the calls. The text is read as UTF-8 because labels such as
    // "Ausführungsort" contain umlauts; the name is plain Latin.
    const auto box = [](QWidget* eltern, QLayout* layout, const char* name, const char* text) {
        auto* b = new QCheckBox(QString::fromUtf8(text), eltern);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    auto* anhang = new QGroupBox(QStringLiteral("Anhänge neben dem Bericht (PDF)"), this);
    auto* anhangLayout = new QVBoxLayout(anhang);
    versandXML_ = box(anhang, anhangLayout, "versandXML", "Bericht als XML-Datei");
    versandCSV_ = box(anhang, anhangLayout, "versandCSV", "Bericht als CSV-Datei");
    versandZusatzanhang_ = box(anhang, anhangLayout, "versandZusatzanhang",
                               "Alle PDF-Dateien des Konfigurationsordners");
    spalte->addWidget(anhang);

    auto* empfang = new QGroupBox(QStringLiteral("Empfänger"), this);
    auto* empfangLayout = new QVBoxLayout(empfang);
    mailempfangListe_ = box(empfang, empfangLayout, "mailempfangListe", "Interne E-Mail-Adressen");
    mailempfangBcc_ = box(empfang, empfangLayout, "mailempfangBcc", "Blindkopie (Bcc)");
    mailempfangRechnungsadressat_ =
        box(empfang, empfangLayout, "mailempfangRechnungsadressat", "Rechnungsadressat");
    mailempfangAusfuehrungsort_ =
        box(empfang, empfangLayout, "mailempfangAusfuehrungsort", "Ausführungsort");
    spalte->addWidget(empfang);

    auto* anbindung = new QGroupBox(QStringLiteral("Adressbuch des Berichteditors"), this);
    auto* anbindungLayout = new QVBoxLayout(anbindung);
    // The selected segment is stored without translation, so the order of these two labels must
    // stay in step with the values in the model.
    applikationsanbindung_ = new Segmentschalter(
        QStringList{QStringLiteral("Systemadressbuch"), QStringLiteral("Internes Adressbuch")},
        anbindung);
    applikationsanbindung_->setObjectName(QStringLiteral("applikationsanbindung"));
    anbindungLayout->addWidget(applikationsanbindung_);
    spalte->addWidget(anbindung);
    spalte->addStretch();
}

// Sets every control from the model, including unticked boxes, so that nothing from an earlier
// filling remains.
void KonfigurationStammdatenMailController::fuellen(DatenmodellApplikation& m) {
    versandXML_->setChecked(m.versandXML());
    versandCSV_->setChecked(m.versandCSV());
    versandZusatzanhang_->setChecked(m.versandZusatzanhang());
    segmentWaehlen(applikationsanbindung_, m.applikationsanbindung());
    using L = Layouteinstellungen;
    // Read once and then tested four times, so all recipient boxes are set from the same value.
    const qint32 empfaenger = m.mailEmpfaenger();
    mailempfangListe_->setChecked(L::mailempfangAn(empfaenger, L::Liste));
    mailempfangBcc_->setChecked(L::mailempfangAn(empfaenger, L::Bcc));
    mailempfangRechnungsadressat_->setChecked(L::mailempfangAn(empfaenger, L::Rechnungsadressat));
    mailempfangAusfuehrungsort_->setChecked(L::mailempfangAn(empfaenger, L::Ausfuehrungsort));
    Feldinhalt::setzen(auftragnehmerMailIntern_, m.auftragnehmerMailIntern());
    Feldinhalt::setzen(auftragnehmerMailBcc_, m.auftragnehmerMailBcc());
}

// The counterpart of fuellen; each control read here must have been set there, or saving would
// overwrite the model with a default.
void KonfigurationStammdatenMailController::schreiben(DatenmodellApplikation& m) {
    m.setAuftragnehmerMailIntern(auftragnehmerMailIntern_->text());
    m.setAuftragnehmerMailBcc(auftragnehmerMailBcc_->text());
    m.setVersandXML(an(versandXML_));
    m.setApplikationsanbindung(applikationsanbindung_->selectedSegment());
    m.setVersandCSV(an(versandCSV_));
    m.setVersandZusatzanhang(an(versandZusatzanhang_));
    // The order is list, Bcc, invoice addressee, place of work. All four arguments are plain
    // booleans, so the compiler would not notice a swap. With only the first and last box ticked
    // the call receives true, false, false, true, and the result replaces the whole stored number.
    m.setMailEmpfaenger(Layouteinstellungen::mailEmpfaenger(
        an(mailempfangListe_), an(mailempfangBcc_), an(mailempfangRechnungsadressat_),
        an(mailempfangAusfuehrungsort_)));
}
