#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "AufzeichnendeZeichenflaeche.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "store/DatenmodellApplikation.h"

// A generator that renders a snapshot onto recording surfaces (one recording per pass) with
// fixed metrics. The body can be replaced by a function that gets the running y of page 1.
class Berichtgenerator : public PDFGenerator {
  public:
    using Inhalt = std::function<void(Berichtgenerator&, double y)>;

    explicit Berichtgenerator(std::shared_ptr<const PDFSchnappschuss> s, Inhalt inhalt = {})
        : PDFGenerator(std::move(s)), inhalt_(std::move(inhalt)) {
        setFlaechenfabrik([this](QIODevice*, const QSizeF&) {
            durchgaenge.append(std::make_shared<Aufzeichnung>());
            return std::make_unique<AufzeichnendeZeichenflaeche>(durchgaenge.last());
        });
    }

    // The recording of the last pass.
    const Aufzeichnung& letzter() const { return *durchgaenge.last(); }

    QList<std::shared_ptr<Aufzeichnung>> durchgaenge;

  protected:
    void kontextFuellen() override {
        const double y = neueSeite();
        if (inhalt_) inhalt_(*this, y);
    }

  private:
    Inhalt inhalt_;
};

// A snapshot with a small report: sizes chosen for the fixed metrics (lines of size + 2).
inline std::shared_ptr<PDFSchnappschuss> beispielSchnappschuss() {
    auto s = std::make_shared<PDFSchnappschuss>();
    auto bericht = std::make_shared<Stundenbericht>();
    bericht->setRechnungsadresse(QStringLiteral("Firma Muster\nHauptstr. 1\n12345 Musterstadt"));
    bericht->setBerichtNrAktuell(QStringLiteral("2024-17"));
    bericht->setDatum(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    s->bericht = bericht;
    s->ueberschriftStundenberichtAusgabe = QStringLiteral("Stundenbericht");
    s->ueberschriftRechnungsadresseAusgabe = QStringLiteral("Rechnungsadresse");
    s->ueberschriftAusfuehrungsortAusgabe = QStringLiteral("Ausführungsort");
    s->ueberschriftBerichtNrAusgabe = QStringLiteral("Bericht-Nr.");
    s->seitenzahlSchriftkonfiguration =
        Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10);
    // The page-number template (empty: "Seite %s von %S") is the configuration's.
    s->konfiguration = std::make_shared<DatenmodellApplikation>(nullptr);
    return s;
}
