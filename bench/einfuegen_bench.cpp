// A list page: paste 2,000, 4,000 and 8,000 rows over as many selected rows (they make way
// for the pasted ones, which end selected), as the Edit menu's Paste does. The peer is the
// page itself at a quarter of the size: the time must grow linearly with the rows
// (exponent <= 1.1).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QTableView>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Prozess.h"
#include "views/Textbausteinauswahl.h"

namespace {

double einfuegenMs(int zeilen) {
    QList<QStringList> liste;
    QString text;
    liste.reserve(zeilen);
    for (int i = 0; i < zeilen; ++i) {
        liste.append({QStringLiteral("Arbeit %1").arg(i, 6, 10, QLatin1Char('0')),
                      QStringLiteral("Stunde")});
        text += QStringLiteral("Neue Arbeit %1\tStunde\n").arg(i);
    }
    QGuiApplication::clipboard()->setText(text);
    Textbausteinauswahl auswahl;
    auswahl.setEditierbar(true);
    auswahl.setLoeschbar(true);
    auswahl.setSpaltennamen({QStringLiteral("Arbeit"), QStringLiteral("Einheit")});
    auswahl.setAuswahl({liste});
    auswahl.aktualisieren();
    auswahl.show();
    auswahl.activateWindow();
    auswahl.tabelle()->setFocus();
    const QAbstractItemModel* modell = auswahl.tabelle()->model();
    auswahl.tabelle()->selectionModel()->select(
        QItemSelection(modell->index(1, 0), modell->index(modell->rowCount() - 1, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QElapsedTimer uhr;
    uhr.start();
    auswahl.bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    const double ms = uhr.nsecsElapsed() / 1e6;
    if (auswahl.getAuswahlGesamt().value(0).size() != zeilen ||
        auswahl.tabelle()->selectionModel()->selectedRows().size() != zeilen)
        std::abort();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> gemessen;
    for (const int zeilen : {2000, 4000, 8000}) {
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) ms.push_back(einfuegenMs(zeilen));
        gemessen.push_back(prozess::median(ms));
        std::printf("Listenseite: %d Zeilen über %d gewählte einfügen: %.1f ms\n", zeilen, zeilen,
                    gemessen.back());
    }
    std::printf("Exponent 2.000 -> 8.000 Zeilen: %.2f (Ziel <= 1.1)\n",
                std::log(gemessen[2] / gemessen[0]) / std::log(4.0));
    return 0;
}
