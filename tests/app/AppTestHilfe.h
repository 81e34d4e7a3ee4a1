#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/NavigationController.h"
#include "app/NavigationEintragView.h"
#include "app/Navigationstabelle.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Anbindungen.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "views/DetailansichtProtokoll.h"

// Every file under the folders: identity, change time and bytes.
using Dateiabbild = std::tuple<ino_t, qint64, QByteArray>;
inline QMap<QString, Dateiabbild> dateistand(const QStringList& ordner) {
    QMap<QString, Dateiabbild> dateien;
    for (const QString& o : ordner) {
        QDirIterator it(o, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            struct stat st {};
            ::lstat(QFile::encodeName(pfad).constData(), &st);
            QFile f(pfad);
            f.open(QIODevice::ReadOnly);
            dateien.insert(pfad,
                           {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                            f.readAll()});
        }
    }
    return dateien;
}

inline QStringList geschrieben(const QMap<QString, Dateiabbild>& vorher,
                               const QMap<QString, Dateiabbild>& nachher) {
    QStringList pfade;
    for (const QString& pfad : QSet<QString>(nachher.keyBegin(), nachher.keyEnd()) +
                                   QSet<QString>(vorher.keyBegin(), vorher.keyEnd()))
        if (nachher.value(pfad) != vorher.value(pfad)) pfade.append(pfad);
    pfade.sort();
    return pfade;
}

// Runs the event loop until the main window read every configuration it defers past the
// start, then once more for what that queued (the failed-load alert).
inline bool allesGeladen(const Hauptansicht& haupt) {
    const bool fertig = QTest::qWaitFor([&haupt] { return !haupt.ladenAusstehend(); }, 30000);
    QApplication::processEvents();
    return fertig;
}

// The row of a navigation path in a workspace's navigation list; -1 when it has none.
inline int navigationszeile(const NavigationController& nav, const QString& pfad) {
    for (int i = 0; i < nav.navigationseintraege().size(); ++i)
        if (nav.navigationseintraege().at(i).pfad == pfad) return i;
    return -1;
}

// The rows of a navigation list that the user sees marked: drawn in the list's highlight
// colour between the group image and the label, whether or not the list has the focus.
inline QList<int> markierteZeilen(const NavigationController& nav) {
    Navigationstabelle* liste = nav.auswahl();
    const QImage bild = liste->viewport()->grab().toImage();
    const QRgb farbe = liste->palette().color(QPalette::Highlight).rgb();
    QList<int> zeilen;
    for (int i = 0; i < liste->rowCount(); ++i) {
        const QRect r = liste->zeilenrechteck(i);
        const QPoint punkt(r.left() + 35, r.center().y());
        if (bild.rect().contains(punkt) && bild.pixel(punkt) == farbe) zeilen << i;
    }
    return zeilen;
}

// What the test pages were asked to do, in order ("aktualisieren:<page>", ...).
inline QStringList& protokollListe() {
    static QStringList liste;
    return liste;
}

// A page that records the contract and answers drops and delete as the test wants.
class TestSeite : public QWidget,
                  public DetailansichtProtokoll,
                  public BerichtDropZiel,
                  public ArchivDropZiel,
                  public BearbeitenSchnittstelle {
  public:
    explicit TestSeite(QString name) : name_(std::move(name)) {}
    void aktualisieren() override { protokollListe().append("aktualisieren:" + name_); }
    void uebernehmen() override { protokollListe().append("uebernehmen:" + name_); }
    bool respondsToSelector(Bearbeitungsbefehl b) const override {
        return loeschbar && b == Bearbeitungsbefehl::Loeschen;
    }
    void bearbeitungsbefehl(Bearbeitungsbefehl) override {
        protokollListe().append("loeschen:" + name_);
    }
    bool performDrop(const QByteArray& xml) override {
        drops.append(xml);
        return dropErgebnis;
    }
    bool performDrop(const QByteArray& xml, const QByteArray& pdf,
                     const std::optional<QByteArray>& csv) override {
        drops.append(xml);
        drops.append(pdf);
        drops.append(csv ? *csv : QByteArray("<keine>"));
        return dropErgebnis;
    }
    void aktualisierungBerichtnummer() override {
        protokollListe().append("berichtnummer:" + name_);
    }

    QString name_;
    bool loeschbar = false;
    bool dropErgebnis = true;
    QList<QByteArray> drops;
};

// Each test starts with an empty data store (the process-wide one over the test's XDG data
// folder), answered alerts, and test pages for the editor, archive and a few other routes.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAktiveApplikation(nullptr);
        dm.applikationen().clear();
        anbindungenLeeren();
        dm.archivzusammenfassungen().clear();
        dm.setIdxAdministration(0);
        QDir(dm.pfad() + "/applikationen").removeRecursively();
        // No update handed over by an earlier test is told at a start of this one.
        QFile::remove(Aktualisierungsuebergabe::pfad(dm.pfad()));
        protokollListe().clear();
        alarme.clear();
        antworten.clear();
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        Alerts::setVerzeichnisbeantworter(
            [this](const QString& titel, const QString& nachricht) -> std::optional<QString> {
                verzeichnisfragen.append(titel + "|" + nachricht);
                return verzeichnis;
            });
        Applikationsansicht::registerLeeren();
        for (const char* klasse :
             {"BearbeitenController", "ArchivController", "BerichtauswahlController",
              "SynchronisierungController", "AdministrationServereinstellungen"}) {
            const QString k = QString::fromLatin1(klasse);
            Applikationsansicht::seitenklasseRegistrieren(
                k, [this, k](const QString& nib) -> QWidget* {
                    nibs.append(nib);
                    auto* s = new TestSeite(k);
                    seiten.append(s);
                    return s;
                });
        }
    }

    void TearDown() override {
        Alerts::setBeantworter(nullptr);
        Alerts::setVerzeichnisbeantworter(nullptr);
        Applikationsansicht::registerLeeren();
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    // A configuration that was saved in its folder before, as the store lists it at start:
    // name, variant, folder, and a fresh model not loaded yet.
    std::shared_ptr<Applikationskonfiguration> gespeicherteKonfiguration(const QString& name,
                                                                         bool anhaengen = true) {
        const QString ordner = wurzel.path() + "/" + name;
        QDir().mkpath(ordner);
        {
            auto vorher = Applikationskonfiguration::init();
            vorher->setName(name);
            vorher->setApplikationsname("Velmora");
            vorher->setPfad(ordner);
            EXPECT_TRUE(vorher->datenmodell()->speichern(true));
        }
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname("Velmora");
        k->setPfad(ordner);
        if (anhaengen) Datenmodell::datenmodell().applikationen().append(k);
        return k;
    }

    // A configuration whose settings file is damaged.
    std::shared_ptr<Applikationskonfiguration> kaputteKonfiguration(const QString& name) {
        auto k = gespeicherteKonfiguration(name);
        QFile f(k->pfad() + "/einstellungen");
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<einstellungen><kaputt");
        return k;
    }

    TestSeite* seite(const QString& klasse, int n = 0) const {
        for (TestSeite* s : seiten)
            if (s->name_ == klasse && n-- == 0) return s;
        return nullptr;
    }

    QTemporaryDir wurzel;
    QList<Alarm> alarme;
    QList<int> antworten;
    QStringList verzeichnisfragen;
    std::optional<QString> verzeichnis;
    QStringList nibs;
    QList<TestSeite*> seiten;
};

// Tests of the real main window: started as the program shows it, dropped at the end.
class HauptfensterTest : public AppTest {
  protected:
    void TearDown() override {
        haupt.reset();
        AppTest::TearDown();
    }
    void starten() {
        haupt = std::make_unique<Hauptansicht>();
        haupt->resize(1000, 700);
        haupt->show();
        QApplication::processEvents();
        EXPECT_TRUE(allesGeladen(*haupt));
    }
    std::unique_ptr<Hauptansicht> haupt;
};
