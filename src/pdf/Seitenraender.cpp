/*
 * Turns the four margin texts into points and tests them against the page size of the paper
 * format. Sign, width and height are tested in that order, and the first test that fails supplies
 * the message.
 */
#include "pdf/Seitenraender.h"

#include <QLocale>
#include <cmath>

#include "pdf/PDFGenerator.h"

namespace {

// Points in centimetres as the margin fields take them (841 points for 29.7 cm), rounded
// down to a millimetre so that the value named is itself accepted.
QString zentimeter(double punkte) {
    // For 297.5 points the quotient is 10.506 cm, shown as 10.5; rounding 10.56 up to 10.6 would
    // name a value over the limit.
    return QLocale().toString(std::floor(punkte * 29.7 / 841 * 10) / 10, 'f', 1);
}

}  // namespace

std::optional<QString> Seitenraender::einwand(const Texte& raender, qint32 papierformat) {
    const double oben = PDFGenerator::seitenrand(raender.oben);
    const double unten = PDFGenerator::seitenrand(raender.unten);
    const double rechts = PDFGenerator::seitenrand(raender.rechts);
    const double links = PDFGenerator::seitenrand(raender.links);
    // Tested before the sums, where a negative margin could hide behind its opposite: -50 and 300
    // add up to only 250.
    if (oben < 0 || unten < 0 || rechts < 0 || links < 0) {
        return QStringLiteral("Ein Seitenrand darf nicht negativ sein.");
    }
    const QSizeF seite = PDFGenerator::seitengroesse(papierformat);
    const double breite = seite.width() * kMindestanteil;
    const double hoehe = seite.height() * kMindestanteil;
    // Margins that take exactly the allowed share still pass.
    if (links + rechts > seite.width() - breite) {
        return QStringLiteral(
                   "Der linke und der rechte Seitenrand dürfen zusammen höchstens %1 cm "
                   "breit sein, damit der Bericht Platz auf der Seite hat.")
            .arg(zentimeter(seite.width() - breite));
    }
    if (oben + unten > seite.height() - hoehe) {
        return QStringLiteral(
                   "Der obere und der untere Seitenrand dürfen zusammen höchstens %1 cm "
                   "hoch sein, damit der Bericht Platz auf der Seite hat.")
            .arg(zentimeter(seite.height() - hoehe));
    }
    return std::nullopt;
}
