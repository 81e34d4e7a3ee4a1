// Saving in a large office, as the main window does it: one configuration with 2,000 open
// reports and 1,000 work orders, a catalogue of 100,000 articles, 8,000 address-book entries
// and custom-field lists of 3,000 rows, beside 99 small configurations (100 in all). The
// program's main window is started over the data folder (offscreen) and waited for until
// every configuration is read; then, medians of five, each step started from the event loop:
// - Ctrl+S (typed as a key event to the window's focus) after a change of the current report,
//   and with nothing changed,
// - the start of an upload synchronisation from its page (it saves first; the server address
//   is a closed port on loopback, so the run ends at once),
// - "Material laden" from the configuration menu, once with the save on disk and once right
//   after Ctrl+S (the reload waits for that save),
// - Ctrl+S on the filled catalogue page, with nothing changed, after a letter typed into a
//   cell being edited, and after a letter typed at its start that sorts its row to the other
//   end.
// VELMORA_SICHERN_DATENFORMAT=0 writes the large configuration's tables in ISO 8859-15.
// Beside it a smaller office, a tenth of it (200 open reports, 100 work orders, 10,000
// articles, 800 addresses, lists of 300 rows, 100 configurations), with the synchronisation
// start alone; each office in a process of its own.
// For each: the longest stretch without event processing (a 1 ms timer's longest gap; target
// at most 50 ms in the median and 100 ms in the worst of five) and the time until the step's
// work is done (the save on disk).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Artikelkatalog.h"
#include "Listenmessung.h"
#include "Programmlauf.h"
#include "Prozess.h"
#include "Stammdatenfuellung.h"

#include "app/AppDelegate.h"
#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/Speicherverwaltung.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/FTPSynchronisierung.h"
#include "views/Textbausteinauswahl.h"
#if __has_include("store/Speicherwarteschlange.h")
#include "store/Speicherwarteschlange.h"
#define VELMORA_WARTESCHLANGE 1
#endif

namespace {

constexpr int Durchgaenge = 5;

// The large configuration's size: a tenth for the small office.
struct Groesse {
    int berichte = 2000;  // open reports; work orders half of it, in two lists
    int artikel() const { return berichte * 50; }
    int adressen() const { return berichte * 4; }
    int zeilen() const { return berichte * 3 / 2; }
    bool gross() const { return berichte >= 2000; }
};

std::shared_ptr<Stundenbericht> bericht(int i, bool auftrag) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(QString::number(10000 + i));
    b->setBerichtNrOrig(10000 + i);
    b->setRechnungsadresse(QStringLiteral("Firma %1 GmbH\nHauptstraße %1\n50667 Köln").arg(i));
    b->setAusfuehrungsort(QStringLiteral("Baustelle %1, Ringstraße 4, Bonn").arg(i));
    b->setArbeiten(
        QStringLiteral("Heizung gewartet, Ventile getauscht, Anlage geprüft (%1).").arg(i));
    b->setArbeitsauftrag(auftrag);
    auto taetigkeiten = std::make_shared<TaetigkeitListe>();
    for (int t = 0; t < 3; ++t) {
        auto ta = std::make_shared<Taetigkeit>();
        ta->setArbeitszeit(3600.0 * (t + 1));
        ta->setFahrstrecke(QStringLiteral("%1").arg(10 + t));
        taetigkeiten->append(ta);
    }
    b->setTaetigkeiten(taetigkeiten);
    auto materialien = std::make_shared<MaterialListe>();
    for (int m = 0; m < 4; ++m) {
        auto ma = std::make_shared<Material>(false);
        ma->setBezeichnung(QStringLiteral("Kupferrohr %1 mm").arg(10 + m));
        ma->setMenge(m + 1);
        materialien->append(ma);
    }
    b->setMaterialien(materialien);
    return b;
}

// The large configuration's data, and its server address (a closed port on loopback).
void grossFuellen(DatenmodellApplikation& m, quint16 port, const Groesse& g) {
    // The tables' encoding: UTF-8 (1) or, as a new configuration has it, ISO 8859-15 (0);
    // VELMORA_SICHERN_DATENFORMAT chooses, UTF-8 by default.
    m.setDatenformatTextbausteine(qEnvironmentVariableIntValue("VELMORA_SICHERN_DATENFORMAT") ==
                                              0 &&
                                          qEnvironmentVariableIsSet("VELMORA_SICHERN_DATENFORMAT")
                                      ? 0
                                      : 1);
    stammdaten::fuellen(m, 1);
    const QList<QStringList> artikel = artikelkatalog::artikelzeilen(g.artikel());
    const int jeGruppe = g.artikel() / 5;
    QStringList namen;
    QList<DatenmodellMaterial::Gruppe> gruppen;
    for (int gruppe = 0; gruppe < 5; ++gruppe) {
        namen.append(gruppe == 0 ? QStringLiteral("Standard")
                                 : QStringLiteral("Gruppe %1").arg(gruppe));
        Zeilenspeicher z;
        for (int i = gruppe * jeGruppe; i < (gruppe + 1) * jeGruppe; ++i) z.append(artikel.at(i));
        gruppen.append(z);
    }
    m.material()->setMaterialauswahlGruppen(namen);
    m.material()->setMaterialauswahl(gruppen);
    for (int n = 1; n <= 4; ++n)
        m.zusatzfelder()->setAuswahlliste(
            n, stammdaten::tabelle(QStringLiteral("Wert"), g.zeilen(), 1));
    stammdaten::adressen(m, g.adressen());
    QList<std::shared_ptr<Stundenbericht>> offen, neu, bearbeitet;
    for (int i = 0; i < g.berichte; ++i) offen.append(bericht(i, false));
    for (int i = 0; i < g.berichte / 4; ++i) neu.append(bericht(20000 + i, true));
    for (int i = 0; i < g.berichte / 4; ++i) bearbeitet.append(bericht(30000 + i, true));
    m.stundenberichte()->setListe(offen);
    m.arbeitsauftraegeNeu()->setListe(neu);
    m.arbeitsauftraegeBearbeitet()->setListe(bearbeitet);
    m.setAktuellerBericht(offen.first());
    m.server()->setSynchronisierungFTPlokal(QStringLiteral("ftp://127.0.0.1:%1/").arg(port));
    m.server()->setSynchronisierungFTPlokalUser(QStringLiteral("buero"));
}

bool anlegen(const QString& wurzel, quint16 port, const Groesse& g) {
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.applikationen().clear();
    for (int n = 0; n < 100; ++n) {
        const QString ordner = wurzel + QStringLiteral("/Konfiguration %1").arg(n + 1);
        QDir().mkpath(ordner);
        auto k = Applikationskonfiguration::init();
        k->setName(n == 0 ? QStringLiteral("Großbetrieb") : QStringLiteral("Betrieb %1").arg(n));
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        DatenmodellApplikation& m = *k->datenmodell();
        if (n == 0) {
            grossFuellen(m, port, g);
        } else {
            m.setDatenformatTextbausteine(1);
            stammdaten::fuellen(m, 5);
        }
        if (!m.speichern(true)) return false;
        dm.applikationen().append(k);
    }
    dm.setAktiveApplikation(dm.applikationen().value(0));
    const bool ok = dm.store();
#ifdef VELMORA_WARTESCHLANGE
    Speicherwarteschlange::zentrale().warten();
#endif
    dm.setAktiveApplikation(nullptr);
    dm.applikationen().clear();
    return ok;
}

struct Reihe {
    std::vector<double> strecke, ms;
    void add(const listenmessung::Schritt& s) {
        strecke.push_back(s.strecke);
        ms.push_back(s.ms);
    }
    void drucken(const char* name) const {
        std::vector<double> st = strecke;
        const double laengste = *std::max_element(st.begin(), st.end());
        std::printf(
            "  %-40s längste Strecke ohne Ereignisse %.1f ms (Median; höchste %.1f ms; "
            "Ziel ≤ 50 ms, höchstens 100 ms: %s), bis fertig %.1f ms\n",
            name, prozess::median(st), laengste,
            prozess::median(st) <= 50 && laengste <= 100 ? "erfüllt" : "verfehlt",
            prozess::median(ms));
    }
};

bool speichernFertig() {
#ifdef VELMORA_WARTESCHLANGE
    return !Speicherwarteschlange::zentrale().beschaeftigt();
#else
    return true;
#endif
}

// The measurement, in a process of its own over the data folder the setup wrote.
int messen(int argc, char** argv, const Groesse& g) {
    programmausgabeEinrichten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    Alerts::setBeantworter([](const Alarm& a) {
        std::fprintf(stderr, "Hinweis: %s: %s\n", qPrintable(a.nachricht), qPrintable(a.text));
        return 0;
    });
    seitenRegistrieren();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Hauptansicht* haupt = delegate.hauptansicht();
    const qint64 gestartet = konfigurationenAbwarten(haupt, 300000);
    if (gestartet < 0) return 2;
    std::fprintf(stderr, "gestartet nach %.1f s\n", gestartet / 1000.0);
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto gross = dm.applikationen().value(0);
    if (!gross || gross->datenmodell()->stundenberichte()->size() != g.berichte) return 3;
    haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(gross.get()));
    QApplication::processEvents();
    auto* ansicht = qobject_cast<Applikationsansicht*>(gross->ansicht());
    if (!ansicht || dm.aktiveApplikation() != gross) return 4;

    QAction* sichern =
        delegate.aktion(QStringLiteral("aktionMenueApplikationskonfigurationSpeichern"));
    QAction* material =
        delegate.aktion(QStringLiteral("aktionMenueApplikationskonfigurationLadenMaterial"));
    if (!sichern || !material) return 5;
    // Ctrl+S as the keyboard sends it, to whatever has the focus in the window.
    haupt->activateWindow();
    QApplication::processEvents();
    // The window active again after a notice closed over it (offscreen, no window manager
    // gives it back), so that its shortcuts take the key.
    const auto aktivieren = [haupt] {
        if (haupt->isActiveWindow()) return;
        haupt->activateWindow();
        QApplication::processEvents();
    };
    const auto strgS = [haupt, aktivieren] {
        aktivieren();
        QWidget* fokus = QApplication::focusWidget();
        QTest::keyClick(fokus ? fokus : haupt, Qt::Key_S, Qt::ControlModifier);
        // The key must have reached the save: a measurement of nothing would look fast.
        if (!speichernFertig()) return;
        std::fprintf(stderr, "Strg+S hat nicht gespeichert\n");
        std::abort();
    };
    Reihe geaendert, unveraendert, synchronisierung, materialLaden, materialNachStrgS;
    std::vector<double> aufruf;
    if (g.gross()) {
        for (int d = 0; d < Durchgaenge; ++d) {
            gross->datenmodell()->aktuellerBericht()->setArbeiten(
                QStringLiteral("Heizung gewartet, Ventil %1 getauscht.").arg(d));
            geaendert.add(listenmessung::messen(strgS, speichernFertig));
            unveraendert.add(listenmessung::messen(strgS, speichernFertig));
            materialLaden.add(listenmessung::messen([&] { material->trigger(); }, speichernFertig));
            // Right after Ctrl+S, while its save is still being written.
            gross->datenmodell()->aktuellerBericht()->setArbeiten(
                QStringLiteral("Vor dem Laden %1.").arg(d));
            materialNachStrgS.add(listenmessung::messen(
                [&] {
                    aktivieren();
                    QWidget* fokus = QApplication::focusWidget();
                    QTest::keyClick(fokus ? fokus : haupt, Qt::Key_S, Qt::ControlModifier);
                    material->trigger();
                },
                speichernFertig));
        }
        // The main thread's own part of Ctrl+S (write-back and the copy), apart from what else
        // runs meanwhile: the call itself, the writer's work waited for after it.
        for (int d = 0; d < Durchgaenge; ++d) {
            gross->datenmodell()->aktuellerBericht()->setArbeiten(
                QStringLiteral("Aufruf %1.").arg(d));
            QElapsedTimer uhr;
            uhr.start();
            strgS();
            aufruf.push_back(uhr.nsecsElapsed() / 1e6);
            while (!speichernFertig()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // What the main thread copied for every save before only changes were copied, beyond the
    // settings: every report and the address book.
    std::vector<double> ganzeKopie;
    if (g.gross())
        for (int d = 0; d < Durchgaenge; ++d) {
            QElapsedTimer uhr;
            uhr.start();
            const auto modell = gross->datenmodell();
            for (const auto& liste : {modell->stundenberichte(), modell->arbeitsauftraegeNeu(),
                                      modell->arbeitsauftraegeBearbeitet()})
                for (const auto& b : liste->liste()) b->copyWithZone();
            modell->adressbuch()->copyWithZone();
            ganzeKopie.push_back(uhr.nsecsElapsed() / 1e6);
        }
    ansicht->navigation(QStringLiteral("   Synchronisierung"));
    QApplication::processEvents();
    auto* knopf = haupt->findChild<QPushButton*>(QStringLiteral("synchronisierungSpeichernLokal"));
    if (!knopf) return 6;
    for (int d = 0; d < Durchgaenge; ++d) {
        gross->datenmodell()->aktuellerBericht()->setArbeiten(
            QStringLiteral("Vor der Synchronisierung %1.").arg(d));
        // Until the run has ended again (its buttons enabled): the start and its save.
        synchronisierung.add(listenmessung::messen(
            [&] { knopf->click(); }, [&] { return knopf->isEnabled() && speichernFertig(); }));
        QElapsedTimer ende;
        ende.start();
        while (!knopf->isEnabled() && ende.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The job's own start alone (its copies of the open reports and settings, on the main
    // thread), apart from the save before it.
    std::vector<double> jobstart;
    for (int d = 0; d < Durchgaenge; ++d) {
        FTPSynchronisierung job;
        QElapsedTimer uhr;
        uhr.start();
        if (!job.startTransfer(true, false,
                               gross->datenmodell()->synchronisierungFTPlokalAustausch(), gross,
                               true))
            return 7;
        jobstart.push_back(uhr.nsecsElapsed() / 1e6);
        job.warten(std::chrono::seconds(30));
    }
    // Ctrl+S on the catalogue page itself, filled: with nothing changed, with a letter typed
    // into a cell whose editor stays open (the save takes its text and writes the catalogue
    // back; the refresh finds it and keeps the table and the editor), and with a letter typed
    // at the start of that cell that moves its row to the other end of the catalogue (the
    // refresh sorts it there, the editor going with it).
    Reihe katalogUnveraendert, katalogEditor, katalogWandert;
    if (g.gross()) {
        ansicht->navigation(QStringLiteral("Datenbanken/Material"));
        auto* seite = dynamic_cast<Textbausteinauswahl*>(ansicht->aktiveDetailansicht());
        if (!seite) {
            std::fprintf(stderr, "Katalogseite nicht gezeigt\n");
            return 8;
        }
        QElapsedTimer ende;
        ende.start();
        while (seite->fuellt() && ende.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        seite->tabelle()->setFocus();
        for (int d = 0; d < Durchgaenge; ++d)
            katalogUnveraendert.add(listenmessung::messen(strgS, speichernFertig));
        const QModelIndex zelle = seite->tabelle()->model()->index(1, 0);
        seite->tabelle()->setCurrentIndex(zelle);
        seite->tabelle()->edit(zelle);
        QApplication::processEvents();
        if (QApplication::focusWidget() == seite->tabelle()) {
            std::fprintf(stderr, "Zelle des Katalogs nicht geöffnet\n");
            return 9;
        }
        for (int d = 0; d < Durchgaenge; ++d) {
            // A letter typed into the cell first: the save has a change to write back.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::NoModifier);
            katalogEditor.add(listenmessung::messen(strgS, speichernFertig));
        }
        if (QApplication::focusWidget() == seite->tabelle()) {
            std::fprintf(stderr, "Zelle des Katalogs nach Strg+S geschlossen\n");
            return 10;
        }
        for (int d = 0; d < Durchgaenge; ++d) {
            QWidget* editor = QApplication::focusWidget();
            QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
            // "A" sorts the row first, "Z" last: it moves at every save.
            QTest::keyClick(editor, d % 2 ? 'A' : 'Z');
            katalogWandert.add(listenmessung::messen(strgS, speichernFertig));
        }
        if (QApplication::focusWidget() == seite->tabelle()) {
            std::fprintf(stderr, "Zelle des Katalogs nach dem Wandern geschlossen\n");
            return 11;
        }
    }
    std::printf(
        "%s Betrieb: %d offene Berichte, %d Arbeitsaufträge, %d Artikel, %d Adressen, "
        "Auswahllisten mit %d Zeilen, 100 Konfigurationen\n",
        g.gross() ? "Großer" : "Kleinerer", g.berichte, g.berichte / 2, g.artikel(), g.adressen(),
        g.zeilen());
    if (g.gross()) {
        geaendert.drucken("Strg+S nach einer Änderung:");
        unveraendert.drucken("Strg+S ohne Änderung:");
        std::printf("  %-40s %.1f ms (Median; höchste %.1f ms)\n",
                    "Strg+S, der Aufruf allein:", prozess::median(aufruf),
                    *std::max_element(aufruf.begin(), aufruf.end()));
        std::printf("  %-40s %.1f ms (Median; höchste %.1f ms)\n",
                    "zum Vergleich die ganze Kopie:", prozess::median(ganzeKopie),
                    *std::max_element(ganzeKopie.begin(), ganzeKopie.end()));
    }
    synchronisierung.drucken("Start einer Synchronisierung:");
    std::printf("  %-40s %.1f ms (Median; höchste %.1f ms)\n",
                "davon der Start des Laufs allein:", prozess::median(jobstart),
                *std::max_element(jobstart.begin(), jobstart.end()));
    if (g.gross()) {
        materialLaden.drucken("\"Material laden\":");
        materialNachStrgS.drucken("Strg+S, gleich danach \"Material laden\":");
        katalogUnveraendert.drucken("Strg+S im Katalog (100.000 Artikel):");
        katalogEditor.drucken("Strg+S im Katalog, Zelle offen:");
        katalogWandert.drucken("Strg+S im Katalog, Zeile wandert:");
    }
    delegate.applicationWillTerminate();
    return 0;
}

// One office: its data folder written, then measured in a process of its own.
int betrieb(int argc, char** argv, const Groesse& g) {
    QTemporaryDir lauf(QDir::currentPath() + QStringLiteral("/sichern-XXXXXX"));
    const QString alles = lauf.path();
    qputenv("XDG_DATA_HOME", QFile::encodeName(alles + QStringLiteral("/daten")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(alles + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(alles));
    qputenv("QT_LOGGING_RULES", "velmora.*.info=false");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    // A port nobody listens on: the synchronisation's connection is refused at once.
    quint16 port = 0;
    {
        QTcpServer frei;
        frei.listen(QHostAddress::LocalHost, 0);
        port = frei.serverPort();
    }
    QElapsedTimer aufbau;
    aufbau.start();
    if (!anlegen(alles + QStringLiteral("/konfigurationen"), port, g)) {
        std::fprintf(stderr, "Konfigurationen nicht angelegt\n");
        return 1;
    }
    std::fprintf(stderr, "angelegt in %.1f s\n", aufbau.elapsed() / 1000.0);
    const auto ausgabe =
        prozess::ausfuehren({prozess::selbst(argv[0]), "--messen", std::to_string(g.berichte)});
    if (!ausgabe) return 1;
    std::printf("%s", ausgabe->c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Speicherverwaltung::einrichten();
    if (argc >= 3 && std::strcmp(argv[1], "--messen") == 0)
        return messen(argc, argv, Groesse{std::atoi(argv[2])});
    if (argc >= 3 && std::strcmp(argv[1], "--betrieb") == 0)
        return betrieb(argc, argv, Groesse{std::atoi(argv[2])});
    // The large office, then the small one beside it.
    for (const char* berichte : {"2000", "200"}) {
        const auto ausgabe = prozess::ausfuehren({prozess::selbst(argv[0]), "--betrieb", berichte});
        if (!ausgabe) return 1;
        std::printf("%s", ausgabe->c_str());
    }
    return 0;
}
