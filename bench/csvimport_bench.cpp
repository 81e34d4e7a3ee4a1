// The CSV import dialog on a file of 100,000 article rows, each part in a fresh process:
// the table reader alone (the peer), then the dialog loading the file and painting its
// preview, less the same dialog on a file of one row (the window's own cost). Prints the
// time and the peak memory above the start of each: what the rows add to the dialog should
// be little more than the reader's cost (target: time and memory within 2x, as the dialog
// keeps the file's bytes beside the table to parse them again). Then the
// keys typed into the "Andere" separator field after its first character, which split no
// differently (target: each well below the reader's time), and the paint of a preview holding
// a 12.5 MB field (target: below 100 ms).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "Prozess.h"
#include "Seitenumgebung.h"
#include "admin/CSVImportController.h"
#include "model/CSVTabelle.h"

namespace {

const QStringList kSpalten = {"Bezeichnung", "Nummer", "Einheit",  "Einzelpreis",
                              "Gesamtpreis", "Steuer", "Aufschlag"};

void dateiSchreiben(const QString& pfad, bool riesigesFeld, int zeilen = 100000) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    if (riesigesFeld) {
        f.write("Rohr;");
        f.write(QByteArray(12500000, 'r'));
        f.write(";m;1,00\n");
    }
    for (int i = 0; i < zeilen; ++i)
        f.write(QStringLiteral("Kupferrohr %1 mm, weichgeglüht;%2;m;%3,%4;;19;10\n")
                    .arg(10 + i % 40)
                    .arg(100000 + i)
                    .arg(i % 500)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .toUtf8());
}

double ms(const QElapsedTimer& uhr) { return uhr.nsecsElapsed() / 1e6; }

CSVImportController* dialogLaden(const QString& pfad) {
    auto* d = new CSVImportController;
    d->setPfad(pfad);
    d->setSpaltennamen(kSpalten);
    if (!d->windowDidLoad()) std::abort();
    d->show();
    d->grab();
    return d;
}

// The fresh process: prints milliseconds and the peak KiB above the start.
int einLauf(const char* art, const QString& pfad) {
    const long vorher = prozess::statusKiB("VmRSS");
    prozess::spitzeZuruecksetzen();
    QElapsedTimer uhr;
    uhr.start();
    if (std::strcmp(art, "leser") == 0) {
        CSVTabelle tabelle;
        if (!tabelle.ladenAusPfad(pfad)) std::abort();
        std::printf("%f %ld\n", ms(uhr), prozess::statusKiB("VmHWM") - vorher);
        return 0;
    }
    CSVImportController* d = dialogLaden(pfad);
    const double geladen = ms(uhr);
    const long spitze = prozess::statusKiB("VmHWM") - vorher;
    if (std::strcmp(art, "dialog") == 0) {
        std::printf("%f %ld\n", geladen, spitze);
    } else {
        // Keys in the other separator field: the first one splits anew, the others not.
        auto* andere = d->findChild<QRadioButton*>(QStringLiteral("spaltentrennerAndere"));
        auto* text = d->findChild<QLineEdit*>(QStringLiteral("spaltentrennerAndereText"));
        andere->click();
        QTest::keyClicks(text, QStringLiteral("|"));
        uhr.restart();
        QTest::keyClicks(text, QStringLiteral("abcdefgh"));
        d->grab();
        std::printf("%f 0\n", ms(uhr) / 8);
    }
    delete d;
    return 0;
}

struct Werte {
    double ms = -1;
    long kib = -1;
};

Werte lauf(const std::string& selbst, const char* art, const QString& pfad) {
    const auto ausgabe = prozess::ausfuehren({selbst, "--lauf", art, pfad.toStdString()});
    Werte w;
    if (!ausgabe || std::sscanf(ausgabe->c_str(), "%lf %ld", &w.ms, &w.kib) != 2) std::abort();
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    seitenumgebungEinrichten();
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--lauf") == 0)
        return einLauf(argv[2], QString::fromLocal8Bit(argv[3]));

    QTemporaryDir ordner;
    const QString artikel = ordner.filePath(QStringLiteral("artikel.csv"));
    const QString riesig = ordner.filePath(QStringLiteral("riesig.csv"));
    const QString eine = ordner.filePath(QStringLiteral("eine.csv"));
    dateiSchreiben(artikel, false);
    dateiSchreiben(riesig, true);
    dateiSchreiben(eine, false, 1);
    const std::string selbst = prozess::selbst(argv[0]);
    std::vector<double> leserMs, dialogMs, tasteMs, leserKiB, dialogKiB;
    for (int i = 0; i < 5; ++i) {
        const Werte l = lauf(selbst, "leser", artikel);
        const Werte d = lauf(selbst, "dialog", artikel);
        const Werte leer = lauf(selbst, "dialog", eine);
        leserMs.push_back(l.ms);
        dialogMs.push_back(d.ms - leer.ms);
        leserKiB.push_back(double(l.kib));
        dialogKiB.push_back(double(d.kib - leer.kib));
        tasteMs.push_back(lauf(selbst, "tasten", artikel).ms);
    }
    const double l = prozess::median(leserMs), d = prozess::median(dialogMs);
    const double lk = prozess::median(leserKiB), dk = prozess::median(dialogKiB);
    std::printf(
        "Leser: %.1f ms, %.1f MiB; was die Zeilen dem Importdialog mit Vorschau "
        "hinzufügen: %.1f ms, %.1f MiB\n",
        l, lk / 1024.0, d, dk / 1024.0);
    std::printf("Verhältnis Dialog/Leser: Zeit %.2f, Speicher %.2f (Ziel <= 2)\n", d / l, dk / lk);
    std::printf("Taste im Feld 'Andere' ohne neuen Trenner: %.2f ms\n", prozess::median(tasteMs));

    std::vector<double> grossMs;
    for (int i = 0; i < 3; ++i) {
        CSVImportController* dlg = dialogLaden(riesig);
        QElapsedTimer uhr;
        uhr.start();
        dlg->grab();
        grossMs.push_back(ms(uhr));
        delete dlg;
    }
    std::printf("Vorschau mit einem Feld von 12,5 MB zeichnen: %.1f ms (Ziel < 100)\n",
                prozess::median(grossMs));
    return 0;
}
