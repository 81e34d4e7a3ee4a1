/*
 * Builds the contractor's lines, measures them, and draws them upwards-aligned so that the block
 * ends at the bottom of the signature area. The height has to be known before the first line can
 * be placed, hence two passes over the same list with the same width and fonts.
 */
#include "pdf/PDFAuftragnehmer.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

#include "model/Schriftkonfiguration.h"
#include "pdf/PDFBlockkontext.h"
#include "pdf/PDFGenerator.h"
#include "store/DatenmodellApplikation.h"

QString PDFAuftragnehmer::mailLink(const QString& adresse) {
    if (adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) return adresse;
    return QStringLiteral("mailto:") + adresse;
}

QString PDFAuftragnehmer::wwwLink(const QString& adresse) {
    static const QRegularExpression schema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (schema.match(adresse).hasMatch()) return adresse;
    return QStringLiteral("http://") + adresse;
}

void PDFAuftragnehmer::ausgeben(double y) {
    PDFGenerator& g = k_.g;
    const DatenmodellApplikation& e = k_.e;
    struct Zeile {
        QString text;
        std::shared_ptr<Schriftkonfiguration> schrift;
        QString link;
        bool abstand = true;  // 8 below the line
    };
    // The address is listed even when empty; the other lines are added only when they have text.
    QList<Zeile> zeilen{
        {e.auftragnehmerAdresse(), e.auftragnehmerAdresseSchriftkonfiguration(), QString()}};
    if (const QString t = e.auftragnehmerTelefon(); !t.isEmpty()) {
        zeilen.append(
            {QStringLiteral("Tel: ") + t, e.auftragnehmerTelefonSchriftkonfiguration(), QString()});
    }
    if (const QString t = e.auftragnehmerFax(); !t.isEmpty()) {
        zeilen.append(
            {QStringLiteral("Fax: ") + t, e.auftragnehmerFaxSchriftkonfiguration(), QString()});
    }
    if (const QString t = e.auftragnehmerMail(); !t.isEmpty()) {
        zeilen.append(
            {QStringLiteral("Mail: ") + t, e.auftragnehmerMailSchriftkonfiguration(), mailLink(t)});
    }
    if (const QString t = e.auftragnehmerWWW(); !t.isEmpty()) {
        // The web line comes last and takes no gap. When it is missing, the gap of the line before
        // it stays in the height, and the block ends 8 higher.
        zeilen.append({QStringLiteral("Internet: ") + t, e.auftragnehmerWWWSchriftkonfiguration(),
                       wwwLink(t), false});
    }

    const double x = g.seitenrandLinks();
    // Leaves 15 free before the signature area: with the margin at 50 and the signature at 300,
    // lines are 235 wide.
    const double w = g.xUnterschrift() - g.seitenrandLinks() - 15;
    double hoehe = 0;
    for (const Zeile& z : zeilen) {
        hoehe += g.textHoehe(z.text, QRectF(0, 0, w, 0), *z.schrift, 0) + (z.abstand ? 8 : 0);
    }
    const double oben = g.yUnterschrift() + g.hUnterschrift() - hoehe;
    // With a signature area from 640 to 700 and a block 80 high, oben is 620, so a body ending at
    // 630 forces a new page. A block of 20 would start at 680, and then 640 decides. oben itself
    // does not depend on y.
    if (y > std::min(oben, g.yUnterschrift())) k_.neueSeite();

    double versatz = 0;
    int len = 0;
    for (const Zeile& z : zeilen) {
        const double h = g.textOhneRahmen(z.text, QRectF(x, oben + versatz, w, 0), *z.schrift,
                                          g.seitenbegrenzungUnten(), len, 0, z.link);
        if (z.abstand) versatz += h + 8;
    }
}
