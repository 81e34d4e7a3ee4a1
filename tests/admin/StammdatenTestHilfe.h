#pragma once

#include <gtest/gtest.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Seiten.h"
#include "model/DatenmodellMaterial.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Dateiauswahl.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Speicherwarteschlange.h"
#include "support/Anbindungen.h"
#include "support/Modalfenster.h"
#include "support/Neugelesen.h"
#include "support/Tastatur.h"

// The master-data pages' tests: two real configurations "Nord" and "Süd" in folders of a
// temporary folder, "Nord" active, the program's page registrations, answered alerts and
// open panels.
class StammdatenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAktiveApplikation(nullptr);
        dm.applikationen().clear();
        anbindungenLeeren();
        a = konfiguration(QStringLiteral("Nord"));
        b = konfiguration(QStringLiteral("Süd"));
        dm.setAktiveApplikation(a);
        Alerts::setBeantworter([this](const Alarm& alarm) {
            alarme.append(alarm);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        Dateiauswahl::setBeantworter(
            [this](const QString& titel, const QString& nachricht) -> std::optional<QString> {
                panels.append(titel + QStringLiteral("|") + nachricht);
                return datei;
            });
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
    void TearDown() override {
        // A save still on its way lands before its folders and the model go.
        Speicherwarteschlange::zentrale().warten();
        Alerts::setBeantworter(nullptr);
        Dateiauswahl::setBeantworter(nullptr);
        Applikationsansicht::registerLeeren();
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAktiveApplikation(nullptr);
        dm.applikationen().clear();
        anbindungenLeeren();
    }
    std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) {
        const QString ordner = wurzel.path() + QStringLiteral("/") + name;
        QDir().mkpath(ordner);
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(ordner);
        Datenmodell::datenmodell().applikationen().append(k);
        return k;
    }
    void aktiv(const std::shared_ptr<Applikationskonfiguration>& k) {
        Datenmodell::datenmodell().setAktiveApplikation(k);
    }
    // Configuration a saved, and read anew from its files as at the next start.
    std::shared_ptr<Applikationskonfiguration> gespeichertUndGelesen() {
        EXPECT_TRUE(a->datenmodell()->speichern(true));
        auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        EXPECT_TRUE(gelesen);
        return gelesen ? gelesen : Applikationskonfiguration::init();
    }

    // The texts of the table's data rows (the new-entry row left out), column c.
    static QStringList spalte(const QTableView* tabelle, int c = 0) {
        QStringList t;
        const QAbstractItemModel* m = tabelle->model();
        for (int r = 1; r < m->rowCount(); ++r) t.append(m->index(r, c).data().toString());
        return t;
    }
    static QStringList kopfzeile(const QTableView* tabelle) {
        QStringList t;
        const QAbstractItemModel* m = tabelle->model();
        for (int c = 0; c < m->columnCount(); ++c)
            t.append(m->headerData(c, Qt::Horizontal).toString());
        return t;
    }
    // Types a text into a cell as the user does: editor opened, text, Return.
    static void zelleEditieren(QTableView* tabelle, int r, int c, const QString& text) {
        const QModelIndex index = tabelle->model()->index(r, c);
        tabelle->setCurrentIndex(index);
        tabelle->edit(index);
        QPlainTextEdit* editor = nullptr;
        for (auto* e : tabelle->findChildren<QPlainTextEdit*>(QStringLiteral("zelleneditor")))
            if (!e->isHidden()) editor = e;
        ASSERT_TRUE(editor);
        editor->selectAll();
        Tastatur::tippen(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    using Zeilen = DatenmodellApplikation::Zeilenliste;

    // A list page's path with the reading and writing of its table in the model.
    struct Liste {
        QString pfad;
        std::function<Zeilen(const DatenmodellApplikation&)> lesen;
        std::function<void(DatenmodellApplikation&, const Zeilen&)> schreiben;
    };
    static const std::vector<Liste>& listen() {
        static const std::vector<Liste> alle{
            {"Datenbanken/Ausgeführte Arbeiten",
             [](const DatenmodellApplikation& m) { return *m.arbeitenauswahl(); },
             [](DatenmodellApplikation& m, const Zeilen& z) { *m.arbeitenauswahl() = z; }},
            {"Datenbanken/Material (Freitext)",
             [](const DatenmodellApplikation& m) { return *m.materialfreitextauswahl(); },
             [](DatenmodellApplikation& m, const Zeilen& z) { *m.materialfreitextauswahl() = z; }},
            {"Datenbanken/Mitarbeiter",
             [](const DatenmodellApplikation& m) { return *m.mitarbeiterauswahl(); },
             [](DatenmodellApplikation& m, const Zeilen& z) { *m.mitarbeiterauswahl() = z; }},
            {"Datenbanken/Fahrtpauschalen",
             [](const DatenmodellApplikation& m) { return *m.fahrtpauschalenauswahl(); },
             [](DatenmodellApplikation& m, const Zeilen& z) { *m.fahrtpauschalenauswahl() = z; }},
            {"Datenbanken/Material",
             [](const DatenmodellApplikation& m) {
                 return m.material()->materialauswahl().value(0).zeilen();
             },
             [](DatenmodellApplikation& m, const Zeilen& z) {
                 m.material()->materialauswahlGruppen() = {"Standard"};
                 m.material()->materialauswahl() = {DatenmodellMaterial::Gruppe(z)};
             }},
        };
        return alle;
    }
    // A file "artikel.csv" in the temporary folder with this content.
    QString testdatei(const QByteArray& inhalt) {
        const QString pfad = wurzel.filePath(QStringLiteral("artikel.csv"));
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        return pfad;
    }
    QStringList nachrichten() const {
        QStringList t;
        for (const Alarm& alarm : alarme)
            t.append(alarm.nachricht + QStringLiteral(" | ") + alarm.text);
        return t;
    }

    QTemporaryDir wurzel;
    std::shared_ptr<Applikationskonfiguration> a;
    std::shared_ptr<Applikationskonfiguration> b;
    QList<Alarm> alarme;
    QList<int> antworten;
    QStringList panels;
    std::optional<QString> datei;
};

// The program itself over these configurations: started as at launch, its main window shown.
class StammdatenProgrammTest : public StammdatenTest {
  protected:
    void TearDown() override {
        // The program's saves land while it is still there, as its quit waits for them.
        Speicherwarteschlange::zentrale().warten();
        delegate.reset();
        StammdatenTest::TearDown();
    }
    // Starts the program; returns its main window once it has loaded and is active.
    Hauptansicht* programmStarten() {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        Hauptansicht* h = delegate->hauptansicht();
        EXPECT_TRUE(QTest::qWaitFor([h] { return !h->ladenAusstehend(); }, 30000));
        h->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(h));
        return h;
    }
    std::unique_ptr<AppDelegate> delegate;
};
