/*
 * Fills a data model with material and master data and writes an archive of report files to disk
 * below the given folder. The model is only changed in memory here; the archive files are written
 * directly, with the same three contents for each report.
 */
#include "support/Synchronisierungsbestand.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "../../bench/Stammdatenfuellung.h"
#include "model/DatenmodellMaterial.h"

void Synchronisierungsbestand::fuellen(DatenmodellApplikation& m, const QString& ordner,
                                       int kunden) {
    m.setDateinamenkonventionTextbausteine(1);
    QStringList namen;
    QList<Zeilenspeicher> gruppen;
    for (int g = 0; g < 5; ++g) {
        namen.append(g == 0 ? QStringLiteral("Standard") : QStringLiteral("Gruppe %1").arg(g));
        // 5 groups of 20,000 rows make the 100,000 articles.
        gruppen.append(stammdaten::tabelle(QStringLiteral("Kupferrohr %1 mm").arg(g), 20000, 6));
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    stammdaten::fuellen(m, 20);

    QByteArray pdf(30000, '\0');
    // Random bytes hardly compress, much like a real PDF's packed content, so a transfer moves
    // about the full 30,000 bytes. They differ from run to run.
    for (char& c : pdf) c = char(QRandomGenerator::global()->bounded(256));
    const QByteArray xml =
        QByteArray("<stundenbericht>") + QByteArray(4000, 'x') + "</stundenbericht>";
    const QByteArray csv(1500, 'c');
    for (int k = 0; k < kunden; ++k) {
        const QString kunde = ordner + QStringLiteral("/Archiv/Kunde %1 GmbH/").arg(k);
        QDir().mkpath(kunde);
        for (int r = 0; r < 20; ++r) {
            // The middle number repeats after 12 reports, so the running number at the end keeps
            // the names apart: r = 0 gives "1.1.26_0" and r = 12 gives "1.1.26_12".
            const QString basis = kunde + QStringLiteral("1.%1.26_%2").arg(1 + r % 12).arg(r);
            for (const auto& [endung, daten] :
                 {std::pair{".NV.pdf", pdf}, std::pair{".xml", xml}, std::pair{".csv", csv}}) {
                QFile f(basis + QLatin1String(endung));
                if (f.open(QIODevice::WriteOnly)) f.write(daten);
            }
        }
    }
}
