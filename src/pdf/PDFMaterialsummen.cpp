/*
 * Adds up the prices of the report's material lines and draws the closing rows of the material
 * table. One pass over the lines collects the sums and the tax per rate, the tax is then rounded
 * to what is printed, and only after that are rows drawn. A setting decides whether line prices
 * count as net, with tax added, or as gross, with tax taken out. The amount column comes from the
 * table object, whose columns must be set up beforehand.
 */
#include "pdf/PDFMaterialsummen.h"

#include <algorithm>
#include <cmath>

#include "model/Adressbucheintrag.h"
#include "model/Material.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFMaterialtabelle.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

QString prozent(double wert) { return NumberText::formatGLokal(wert) + QLatin1Char('%'); }

}  // namespace

// Appends to both strings in step, one line per map entry, so that a rate's label and amount share
// a line when the texts are drawn side by side. Callers pass empty strings, or a line break would
// precede the first entry.
void PDFMaterialsummen::zusammenstellungSteuer(const Steuerbetraege& steuer,
                                               QString& beschriftungen, QString& betraege) const {
    const Datenmodell& dm = Datenmodell::datenmodell();
    const QString& ust = k_.s.ueberschriften.ueberschriftUStAusgabe;
    for (const auto& [satz, betrag] : steuer) {
        if (!beschriftungen.isEmpty()) beschriftungen += QLatin1Char('\n');
        beschriftungen += ust + QLatin1Char(' ') + prozent(satz);
        if (!betraege.isEmpty()) betraege += QLatin1Char('\n');
        betraege += dm.getCurrencyText(betrag);
    }
}

void PDFMaterialsummen::ausgeben(double& y) {
    const DatenmodellApplikation& e = k_.e;
    const auto materialien = k_.bericht.materialien();
    // Without a price column there is no place for the amounts, so y stays as it was.
    if (!e.materialerfassungBerechnungGesamtpreis() || !materialien || materialien->isEmpty() ||
        !tabelle_.preisspalte()) {
        return;
    }
    const Datenmodell& dm = Datenmodell::datenmodell();
    const PDFSchnappschuss::Ueberschriften& u = k_.s.ueberschriften;
    const auto eintrag = k_.bericht.rechnungsadresseAdressbucheintrag();
    const bool ausBrutto = e.materialerfassungBerechnungAusBrutto();
    const bool mitSteuer = !eintrag || eintrag->steuer();

    double ohneRabatt = 0;
    double netto = 0;
    double brutto = 0;
    double steuerGesamt = 0;
    const double rabatt = eintrag ? eintrag->rabatt() * 0.01 : 0;
    Steuerbetraege steuer;
    for (const auto& m : *materialien) {
        if (!m) continue;
        double p = m->getGesamtpreisDouble(dm);
        ohneRabatt += p;
        // The discount comes off before the tax is worked out: 200 at 10 percent counts as 180,
        // while ohneRabatt keeps the 200.
        p *= 1 - rabatt;
        (ausBrutto ? brutto : netto) += p;
        double satz = e.steuersatz();
        if (const QString text = m->steuersatz(); !text.isEmpty()) {
            bool ok = false;
            satz = dm.getDoubleValue(text, &ok);
            // A rate text that cannot be read counts as 0, not as the default rate. NaN must not
            // become a key, since it would break the ordering of std::map.
            if (!ok || !std::isfinite(satz)) satz = 0;
        }
        // At 19 percent a gross 119 contains 119 - 119 / 1.19 = 19 tax, and a net 100 gets 100 *
        // 0.19 = 19.
        const double mwst = ausBrutto ? p - p / (1 + satz * 0.01) : p * satz * 0.01;
        steuerGesamt += mwst;
        steuer[satz] += mwst;
    }
    if (ausBrutto) {
        netto = brutto;
    } else {
        brutto = netto;
    }
    // Each rate's amount as the currency text shows it, so that net + VAT = gross on paper.
    for (auto& [satz, betrag] : steuer) {
        // With two decimals in the currency text, 1.9038 tax on a net 10.02 becomes 1.90 and the
        // gross total 11.92.
        betrag = dm.getCurrencyValue(dm.getCurrencyText(betrag));
        (ausBrutto ? netto : brutto) += ausBrutto ? -betrag : betrag;
    }

    const double xG = tabelle_.xGesamtpreis();
    const auto zeile = [&](const QString& text, double betrag,
                           const std::shared_ptr<Schriftkonfiguration>& schrift, int ausrichtung) {
        tabelle_.zweiZellen(y, xG, text, dm.getCurrencyText(betrag), *schrift, ausrichtung);
    };
    const auto nettoSchrift = e.ueberschriftGesamtNettoSchriftkonfiguration();
    const auto bruttoSchrift = e.ueberschriftGesamtBruttoSchriftkonfiguration();
    const auto ustSchrift = e.ueberschriftUStSchriftkonfiguration();
    const auto strich = e.umrahmungMaterialStrichkonfiguration();

    if (rabatt > 0) {
        if (e.materialerfassungGesamtpreisOhneRabatt()) {
            if (ausBrutto) {
                zeile(u.ueberschriftGesamtBruttoAusgabe, ohneRabatt, bruttoSchrift, 0);
            } else {
                zeile(u.ueberschriftGesamtNettoAusgabe, ohneRabatt, nettoSchrift, 0);
            }
        }
        // eintrag is set here, because the discount exceeds 0 only when an entry supplied it. 200
        // at 10 percent gives the amount -20.
        zeile(u.ueberschriftRabattAusgabe + QLatin1Char(' ') +
                  prozent(static_cast<double>(eintrag->rabatt())),
              -(ohneRabatt * rabatt), e.ueberschriftRabattSchriftkonfiguration(), 1);
    }

    if (steuerGesamt != 0 && !ausBrutto && mitSteuer) {
        zeile(u.ueberschriftGesamtNettoAusgabe, netto, nettoSchrift, 1);
        QString beschriftungen;
        QString betraege;
        zusammenstellungSteuer(steuer, beschriftungen, betraege);
        // Measured at the widths the two cells are drawn in, so that no rate line is cut.
        const double breiteLinks = xG - k_.links();
        const double breiteRechts = k_.rechts() - xG;
        const double h =
            k_.platzieren(y, std::max(k_.zellenhoehe(beschriftungen, breiteLinks, *ustSchrift),
                                      k_.zellenhoehe(betraege, breiteRechts, *ustSchrift)) +
                                 1);
        k_.zelleFest(QRectF(k_.links(), y, breiteLinks, h), beschriftungen, y, 0, *ustSchrift,
                     *strich);
        k_.zelleFest(QRectF(xG, y, breiteRechts, h), betraege, y, 1, *ustSchrift, *strich);
        y += h;
    }
    // The rounding loop has added the tax to brutto; for an untaxed address it is taken back, so
    // 119 becomes the net 100 again.
    if (eintrag && !eintrag->steuer() && !ausBrutto) brutto = netto;

    zeile(u.ueberschriftGesamtBruttoAusgabe, brutto, bruttoSchrift, 1);

    if (ausBrutto && mitSteuer) {
        QString beschriftungen;
        QString betraege;
        zusammenstellungSteuer(steuer, beschriftungen, betraege);
        const double links = k_.links();
        const double q = (k_.rechts() - links) / 4;
        // Net takes the left half and tax the right. Text is measured 10 narrower than its half
        // and gets 10 more in height, so a half of 200 measures at 190.
        const QRectF mass(0, 0, 2 * q - 10, 0);
        const double hoehe =
            std::max(k_.g.textHoehe(beschriftungen, mass, *ustSchrift, 0) + 10,
                     k_.g.textHoehe(u.ueberschriftGesamtNettoAusgabe, mass, *nettoSchrift, 0) + 10);
        const double h = k_.platzieren(y, hoehe);
        const double x = k_.links();
        // Label and amount share one rectangle, the label aligned left and the amount right.
        k_.zelleFest(QRectF(x + 2 * q, y, 2 * q, h), beschriftungen, y, 0, *ustSchrift, *strich);
        k_.zelleFest(QRectF(x + 2 * q, y, 2 * q, h), betraege, y, 1, *ustSchrift, *strich);
        k_.zelleFest(QRectF(x, y, 2 * q, h), u.ueberschriftGesamtNettoAusgabe, y, 0, *nettoSchrift,
                     *strich);
        k_.zelleFest(QRectF(x, y, 2 * q, h), dm.getCurrencyText(netto), y, 1, *nettoSchrift,
                     *strich);
        y += h;
    }
}
