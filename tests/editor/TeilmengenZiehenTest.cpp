#include <QGuiApplication>
#include <QPushButton>
#include <QTableWidget>

#include "FensterTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "model/Material.h"
#include "support/Mausziehen.h"

namespace {

// The material window's partial quantities reordered with the mouse, as the user drags them,
// on an X server (the drag runs its own loop); the material line the window hands to the
// report holds them in the new order.
class TeilmengenZiehenX11 : public FensterTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "braucht einen X-Server: mit --x11 starten, wie ctest es tut";
        FensterTest::SetUp();
    }
    // A material line with partial quantities commented "A", "B", "C", 1 x 2 each.
    std::shared_ptr<Material> zeile() {
        auto m = std::make_shared<Material>(false);
        m->setBezeichnung(QStringLiteral("Rohr"));
        auto liste = std::make_shared<TeilmengeListe>();
        for (const char* k : {"A", "B", "C"}) {
            auto t = std::make_shared<Teilmenge>();
            t->setLaengeX(1);
            t->setLaengeY(2);
            t->setKommentar(QString::fromLatin1(k));
            liste->append(t);
        }
        m->setTeilmengen(liste);
        bericht->materialien()->append(m);
        return m;
    }
    static QString kommentare(const TeilmengeListe& l) {
        QString s;
        for (const auto& t : l) s += t->kommentar();
        return s;
    }
};

TEST_F(TeilmengenZiehenX11, TeilmengeAnEineAndereStelleGezogen) {
    const struct Fall {
        int von;
        int nach;
        bool auf;
        bool zieht;  // whether a drag starts at all
        const char* erwartet;
    } faelle[] = {
        {0, 2, false, true, "BAC"},  {2, 0, false, true, "CAB"},
        {0, 3, false, true, "BCA"},   // above the new-entry row: to the end
        {1, 2, false, true, "ABC"},   // above the row below it: no move
        {0, 2, true, true, "ABC"},    // onto a row: no move
        {3, 0, false, false, "ABC"},  // the new-entry row is not dragged
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(f.von)
                         .arg(f.auf ? "auf" : "über")
                         .arg(f.nach)
                         .toStdString());
        bericht->materialien()->clear();
        auto fenster = zeigen(std::make_unique<MaterialerfassungController>(zeile()));
        auto* t = fenster->findChild<QTableWidget*>(QStringLiteral("teilmengen"));
        ASSERT_TRUE(t);
        ASSERT_EQ(t->rowCount(), 4);
        // Pressed beside the new-entry row's button, on the row's second cell.
        EXPECT_EQ(mausZiehen(*t, aufZeile(*t, f.von, 1),
                             f.auf ? aufZeile(*t, f.nach, 1) : ueberZeile(*t, f.nach)),
                  f.zieht);
        EXPECT_EQ(kommentare(*fenster->erfassung().teilmengen()).toStdString(), f.erwartet);
        QTest::mouseClick(fenster->findChild<QPushButton*>(QStringLiteral("fertig")),
                          Qt::LeftButton);
        ASSERT_EQ(bericht->materialien()->size(), 1);
        EXPECT_EQ(kommentare(*bericht->materialien()->at(0)->teilmengen()).toStdString(),
                  f.erwartet);
    }
}

}  // namespace
