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

#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Dateiauswahl.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Anbindungen.h"
#include "support/Modalfenster.h"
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
