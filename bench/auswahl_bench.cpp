// The list picker: delete the selected last half of 10,000, 20,000 and 40,000 rows (the
// material catalogue's size), as the Delete key does. The peer is the picker itself at a
// quarter of the size: the time must grow linearly with the rows (exponent <= 1.1).
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Prozess.h"
#include "views/Textbausteinauswahl.h"

namespace {

double loeschenMs(int zeilen) {
    QList<QStringList> liste;
    liste.reserve(zeilen);
    for (int i = 0; i < zeilen; ++i)
        liste.append({QStringLiteral("Artikel %1").arg(i, 6, 10, QLatin1Char('0')),
                      QStringLiteral("Kupferrohr %1 mm").arg(i % 40)});
    Textbausteinauswahl auswahl;
    auswahl.setLoeschbar(true);
    auswahl.setAuswahl({liste});
    auswahl.aktualisieren();
    const QAbstractItemModel* modell = auswahl.tabelle()->model();
    const int erste = modell->rowCount() - zeilen / 2;
    auswahl.tabelle()->selectionModel()->select(
        QItemSelection(modell->index(erste, 0), modell->index(modell->rowCount() - 1, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QElapsedTimer uhr;
    uhr.start();
    auswahl.loeschen(false);
    const double ms = uhr.nsecsElapsed() / 1e6;
    if (auswahl.getAuswahlGesamt().value(0).size() != zeilen - zeilen / 2) std::abort();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<int> groessen = {10000, 20000, 40000};
    const std::vector<double> gemessen = prozess::mediane(groessen, 5, loeschenMs);
    for (size_t i = 0; i < groessen.size(); ++i)
        std::printf("Auswahlliste: letzte Hälfte von %d Zeilen löschen: %.1f ms\n", groessen[i],
                    gemessen[i]);
    std::printf("Exponent 10.000 -> 40.000 Zeilen: %.2f (Ziel <= 1.1)\n",
                prozess::exponent(gemessen[0], gemessen[2], 4));
    return 0;
}
