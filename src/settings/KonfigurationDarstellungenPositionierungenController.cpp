/*
 * Shows and stores the placement switches, the paper size and the page margins, and keeps unusable
 * margins out of the model. Margins are judged twice: randPruefen looks at a single field when its
 * edit ends, and schreiben looks at all of them again, since the paper may have changed meanwhile
 * or an edit may not have ended. Both use Seitenraender::einwand, which gives a reason for refusal
 * or nothing. angenommen_ links the steps: fuellen loads it from the model, randPruefen advances
 * it with each accepted text, and both checks fall back to it.
 */
#include "settings/KonfigurationDarstellungenPositionierungenController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/widgets/Alerts.h"
#include "platform/widgets/Einzeilenfeld.h"
#include "store/DatenmodellApplikation.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"

KonfigurationDarstellungenPositionierungenController::
    KonfigurationDarstellungenPositionierungenController(QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationDarstellungenPositionierungenController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Positionierungen")));

    auto* form = new QFormLayout;
    // The switches get this page as parent at once, so it owns them even before their form layout
    // is attached to the page.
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
        auto* feld = new Einzeilenfeld(raender);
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
    using M = DatenmodellApplikation;
    // Binds each field to its getter and setter so that filling, checking and writing can loop.
    // The position in this array is also the index into angenommen_ and the argument of
    // randPruefen.
    raender_ = {{{seitenrandOben_, &M::seitenrandOben, &M::setSeitenrandOben},
                 {seitenrandUnten_, &M::seitenrandUnten, &M::setSeitenrandUnten},
                 {seitenrandRechts_, &M::seitenrandRechts, &M::setSeitenrandRechts},
                 {seitenrandLinks_, &M::seitenrandLinks, &M::setSeitenrandLinks}}};
    for (std::size_t i = 0; i < raender_.size(); ++i)
        connect(raender_[i].feld, &QLineEdit::editingFinished, this, [this, i] { randPruefen(i); });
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
    for (std::size_t i = 0; i < raender_.size(); ++i) {
        // The accepted text starts as the stored one, so a refusal before any accepted edit leads
        // back to the model's value.
        angenommen_[i] = (m.*raender_[i].lesen)();
        Feldinhalt::setzen(raender_[i].feld, angenommen_[i]);
    }
    segmentWaehlen(papierformat_, m.papierformat());
}

void KonfigurationDarstellungenPositionierungenController::schreiben(DatenmodellApplikation& m) {
    m.setDatumplatzierung(platzierungDatum_->selectedSegment());
    m.setPlatzierungBerichtnr(platzierungBerichtNr_->selectedSegment());
    // A partially checked state would be stored as off.
    m.setDarstellungTeilmengen(darstellungTeilmengen_->checkState() == Qt::Checked);
    // Unchanged margins are never refused, so a visit of the page says nothing about margins
    // it did not change.
    const auto einwand = [this, &m]() -> std::optional<QString> {
        bool geaendert = false;
        // Compares texts, not numbers: with "2,0" stored, typing "2" counts as a change. One
        // changed margin is enough to have all four judged. The comparison reads the model, so it
        // has to run before the margins are written below.
        for (const Rand& r : raender_) geaendert |= r.feld->text() != (m.*r.lesen)();
        if (!geaendert) return std::nullopt;
        return Seitenraender::einwand(randtexte(), papierformat_->selectedSegment());
    };
    if (const auto grund = einwand()) {
        // The margins last accepted stay; where the paper changed under them, those the
        // report had.
        for (std::size_t i = 0; i < raender_.size(); ++i) raender_[i].feld->setText(angenommen_[i]);
        // The lambda reads the fields afresh, so this judges the restored texts against the paper
        // now selected. Letter is 27.94 cm high and A4 29.7 cm, so margins accepted on A4 leave
        // 1.76 cm less height on Letter. The model's own margins need no third check, because they
        // count as unchanged.
        if (einwand())
            for (const Rand& r : raender_) r.feld->setText((m.*r.lesen)());
        Alerts::hinweis(window(), QStringLiteral("Seitenränder"),
                        *grund + QStringLiteral(" Es gelten weiterhin die bisherigen "
                                                "Seitenränder."));
    }
    // By now the fields hold either unobjected or restored texts, so they can be written without a
    // further test. The new paper size is kept even when the margins were refused.
    for (const Rand& r : raender_) (m.*r.schreiben)(r.feld->text());
    m.setPapierformat(papierformat_->selectedSegment());
}

// The order is top, bottom, right, left, the same as in raender_.
Seitenraender::Texte KonfigurationDarstellungenPositionierungenController::randtexte() const {
    return {seitenrandOben_->text(), seitenrandUnten_->text(), seitenrandRechts_->text(),
            seitenrandLinks_->text()};
}

void KonfigurationDarstellungenPositionierungenController::randPruefen(std::size_t index) {
    const auto m = gefuelltesModell();
    // Without a filled model there is no stored margin to compare with, so the edit is left as it
    // is; schreiben still judges it.
    if (!m) return;
    const Rand& rand = raender_[index];
    // Kept as a copy because the message quotes the refused text after the field has been reset.
    const QString eingabe = rand.feld->text();
    // The stored margin and the one last accepted are never refused.
    const auto einwand =
        eingabe == ((*m).*rand.lesen)() || eingabe == angenommen_[index]
            ? std::nullopt
            : Seitenraender::einwand(randtexte(), papierformat_->selectedSegment());
    if (!einwand) {
        angenommen_[index] = eingabe;
        return;
    }
    // setText does not emit editingFinished, so this does not call the method again. If the signal
    // comes later, for instance when focus leaves the field after Return, the text equals the
    // accepted one and no second message appears.
    rand.feld->setText(angenommen_[index]);
    Alerts::hinweis(
        window(), QStringLiteral("Seitenränder"),
        QStringLiteral("Der eingegebene Seitenrand '%1' wird nicht übernommen. ").arg(eingabe) +
            *einwand + QStringLiteral(" Es gilt weiterhin der bisherige Seitenrand."));
}
