#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/AppTestHilfe.h"
#include "app/Seiten.h"
#include "store/Applikationskonfiguration.h"
#include "views/Zeilenlistenansicht.h"

// The program's own pages in the administration workspace, over configurations saved in a
// temporary folder; alerts are answered from `antworten` (0 "Ja", 1 "Nein").
class AdministrationTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }

    std::shared_ptr<Applikationskonfiguration> konfiguration(
        const QString& name, const QString& variante = QStringLiteral("Velmora")) {
        auto k = gespeicherteKonfiguration(name);
        k->setApplikationsname(variante);
        EXPECT_TRUE(k->datenmodellApplikationLaden());
        return k;
    }

    // A link page's table.
    static Zeilenlistenansicht* tabelle(QWidget* seite) {
        return seite->findChild<Zeilenlistenansicht*>("auswahl");
    }
    static QStringList namen(QWidget* seite) {
        QStringList n;
        auto* t = tabelle(seite);
        for (int r = 0; t && r < t->rowCount(); ++r) n << t->model()->index(r, 0).data().toString();
        return n;
    }
    static QList<bool> markiert(QWidget* seite) {
        QList<bool> m;
        auto* t = tabelle(seite);
        for (int r = 0; t && r < t->rowCount(); ++r)
            m << (t->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
        return m;
    }
    // Ticks or unticks the configuration's row with the keyboard: the row made current, Space.
    static void klicken(QWidget* seite, const QString& name) {
        auto* t = tabelle(seite);
        const int r = int(namen(seite).indexOf(name));
        if (!t || r < 0) {
            ADD_FAILURE() << "keine Zeile " << name.toStdString();
            return;
        }
        t->setCurrentIndex(t->model()->index(r, 0));
        QTest::keyClick(t, Qt::Key_Space);
    }
};
