#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include "app/AppTestHilfe.h"
#include "app/Seiten.h"
#include "editor/AuswahleintragView.h"
#include "store/Applikationskonfiguration.h"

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

    // The row cells of a link page's table.
    static QList<AuswahleintragView*> zellen(QWidget* seite) {
        QList<AuswahleintragView*> liste;
        auto* tabelle = seite->findChild<QTableWidget*>("auswahl");
        if (!tabelle) return liste;
        for (int r = 0; r < tabelle->rowCount(); ++r)
            liste.append(qobject_cast<AuswahleintragView*>(tabelle->cellWidget(r, 0)));
        return liste;
    }
    static QStringList namen(QWidget* seite) {
        QStringList n;
        for (auto* z : zellen(seite)) n << (z ? z->textField()->text() : QString());
        return n;
    }
    static QList<bool> markiert(QWidget* seite) {
        QList<bool> m;
        for (auto* z : zellen(seite)) m << (z && z->auswahl()->isChecked());
        return m;
    }
    static void klicken(QWidget* seite, const QString& name) {
        for (auto* z : zellen(seite))
            if (z && z->textField()->text() == name) {
                QTest::mouseClick(z->auswahl(), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "keine Zeile " << name.toStdString();
    }
};
