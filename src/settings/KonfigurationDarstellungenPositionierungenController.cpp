#include "settings/KonfigurationDarstellungenPositionierungenController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Segmentschalter.h"
#include "store/DatenmodellApplikation.h"

KonfigurationDarstellungenPositionierungenController::
    KonfigurationDarstellungenPositionierungenController(QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationDarstellungenPositionierungenController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Positionierungen")));

    auto* form = new QFormLayout;
    const auto schalter = [this](const char* name, const QStringList& segmente) {
        auto* s = new Segmentschalter(segmente, this);
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    platzierungDatum_ = schalter("platzierungDatum",
                                 {QStringLiteral("Linksbündig"), QStringLiteral("Rechtsbündig")});
    platzierungBerichtNr_ = schalter("platzierungBerichtNr", {QStringLiteral("Am Berichtanfang"),
                                                              QStringLiteral("Im Seitenkopf")});
    form->addRow(QStringLiteral("Datum:"), platzierungDatum_);
    form->addRow(QStringLiteral("Berichtnummer:"), platzierungBerichtNr_);
    darstellungTeilmengen_ = new QCheckBox(QStringLiteral("Teilmengen ausgeben"), this);
    darstellungTeilmengen_->setObjectName(QStringLiteral("darstellungTeilmengen"));
    form->addRow(QString(), darstellungTeilmengen_);
    spalte->addLayout(form);

    auto* raender = new QGroupBox(QStringLiteral("Seitenränder"), this);
    auto* randForm = new QFormLayout(raender);
    const auto rand = [raender, randForm](const char* name, const char* titel) {
        auto* feld = new QLineEdit(raender);
        feld->setObjectName(QString::fromLatin1(name));
        feld->setMaximumWidth(100);
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(feld);
        zeile->addWidget(new QLabel(QStringLiteral("cm"), raender));
        zeile->addStretch();
        randForm->addRow(QString::fromUtf8(titel), zeile);
        return feld;
    };
    seitenrandOben_ = rand("seitenrandOben", "Oben:");
    seitenrandUnten_ = rand("seitenrandUnten", "Unten:");
    seitenrandRechts_ = rand("seitenrandRechts", "Rechts:");
    seitenrandLinks_ = rand("seitenrandLinks", "Links:");
    spalte->addWidget(raender);

    auto* papier = new QFormLayout;
    papierformat_ = schalter("papierformat", {QStringLiteral("A4"), QStringLiteral("Letter")});
    papier->addRow(QStringLiteral("Papierformat:"), papierformat_);
    spalte->addLayout(papier);
    spalte->addStretch();
}

void KonfigurationDarstellungenPositionierungenController::fuellen(DatenmodellApplikation& m) {
    segmentWaehlen(platzierungDatum_, m.datumplatzierung());
    segmentWaehlen(platzierungBerichtNr_, m.platzierungBerichtnr());
    darstellungTeilmengen_->setChecked(m.darstellungTeilmengen());
    seitenrandOben_->setText(m.seitenrandOben());
    seitenrandUnten_->setText(m.seitenrandUnten());
    seitenrandRechts_->setText(m.seitenrandRechts());
    seitenrandLinks_->setText(m.seitenrandLinks());
    segmentWaehlen(papierformat_, m.papierformat());
}

void KonfigurationDarstellungenPositionierungenController::schreiben(DatenmodellApplikation& m) {
    m.setDatumplatzierung(platzierungDatum_->selectedSegment());
    m.setPlatzierungBerichtnr(platzierungBerichtNr_->selectedSegment());
    m.setDarstellungTeilmengen(darstellungTeilmengen_->checkState() == Qt::Checked);
    m.setSeitenrandOben(seitenrandOben_->text());
    m.setSeitenrandUnten(seitenrandUnten_->text());
    m.setSeitenrandRechts(seitenrandRechts_->text());
    m.setSeitenrandLinks(seitenrandLinks_->text());
    m.setPapierformat(papierformat_->selectedSegment());
}
