#include <functional>

#include "EinstellungsseitenTestHilfe.h"
#include "platform/NumberText.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "support/Tastatur.h"
#include "views/DetailansichtProtokoll.h"

namespace {

using Modell = DatenmodellApplikation;

class AbgelehnteEingaben : public EinstellungsseitenTest {
  protected:
    // A click into the field, everything in it replaced by typing, as the user does it.
    static void neuEintippen(QLineEdit* feld, const QString& text) {
        QTest::mouseClick(feld, Qt::LeftButton);
        ASSERT_TRUE(feld->hasFocus());
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        Tastatur::tippen(feld, text);
    }
    // The configuration as a fresh start reads it from its folder.
    std::shared_ptr<Modell> neuGelesen() const {
        auto neu = Applikationskonfiguration::init();
        neu->setName(k->name());
        neu->setApplikationsname(k->applikationsname());
        neu->setPfad(k->pfad());
        EXPECT_TRUE(neu->datenmodellApplikationLaden());
        return neu->datenmodell();
    }
};

// Each field that refuses a value: the first value typed is accepted, the second refused.
struct Fall {
    const char* feld;
    std::function<std::unique_ptr<QWidget>()> seite;
    const char* angenommen;
    const char* abgelehnt;
    const char* nachricht;
    const char* weiterhin;
    // The value the model holds, as the field shows it.
    std::function<QString(const Modell&)> gespeichert;
};

template <class Seite>
std::unique_ptr<QWidget> neu() {
    return std::make_unique<Seite>();
}

QString breite(const std::shared_ptr<QList<qint32>>& liste, qsizetype index) {
    return liste && index < liste->size() ? QString::number(liste->at(index)) : QString();
}

const Fall kFaelle[] = {
    {"steuersatz", neu<KonfigurationBerechnungenMaterialZeitController>, "7,5", "-19", "Steuersatz",
     "Es gilt weiterhin der bisherige Steuersatz.",
     [](const Modell& m) { return NumberText::formatGLokal(m.steuersatz()); }},
    {"seitenrandOben", neu<KonfigurationDarstellungenPositionierungenController>, "3", "-1",
     "Seitenränder", "Es gilt weiterhin der bisherige Seitenrand.",
     [](const Modell& m) { return m.seitenrandOben(); }},
    // Refused together with the right margin, which keeps its stored text.
    {"seitenrandLinks", neu<KonfigurationDarstellungenPositionierungenController>, "5", "10",
     "Seitenränder", "Es gilt weiterhin der bisherige Seitenrand.",
     [](const Modell& m) { return m.seitenrandLinks(); }},
    {"spaltenbreiteDatum", neu<KonfigurationAktiveElementeZeiterfassungController>, "30", "99",
     "Spaltenbreite", "Es gilt weiterhin die bisherige Spaltenbreite.",
     [](const Modell& m) { return breite(m.zeiterfassungSpaltenbreiten(), 0); }},
    {"spaltenbreiteMenge", neu<KonfigurationAktiveElementeMaterialerfassungController>, "25", "91",
     "Spaltenbreite", "Es gilt weiterhin die bisherige Spaltenbreite.",
     [](const Modell& m) { return breite(m.materialerfassungSpaltenbreiten(), 0); }},
};

}  // namespace

// A value accepted and then a refused one: the value that stays is the one last accepted, in
// the field, in the model after leaving the page and in the file after a save — whether the
// refused edit ends with Tab or is still going on when the page is left.
TEST_F(AbgelehnteEingaben, DerZuletztAngenommeneWertBleibt) {
    for (const bool mitTab : {true, false}) {
        for (const Fall& f : kFaelle) {
            const std::string fall = std::string(f.feld) + (mitTab ? " Tab" : " verlassen");
            m->setSteuersatz(19);
            for (auto setzen : {&Modell::setSeitenrandOben, &Modell::setSeitenrandUnten,
                                &Modell::setSeitenrandRechts, &Modell::setSeitenrandLinks})
                ((*m).*setzen)(QString());
            m->setZeiterfassungSpaltenbreiten(
                std::make_shared<QList<qint32>>(QList<qint32>{9, 13, 26, 13, 13, 26}));
            m->setMaterialerfassungSpaltenbreiten(
                std::make_shared<QList<qint32>>(QList<qint32>{20, 20, 60}));
            m->setZeiterfassungSpaltenbreitenAenderungAktiv(true);
            m->setMaterialerfassungSpaltenbreitenAenderungAktiv(true);
            const std::unique_ptr<QWidget> seite = f.seite();
            auto* vertrag = dynamic_cast<DetailansichtProtokoll*>(seite.get());
            ASSERT_TRUE(vertrag) << fall;
            aktivZeigen(*seite);
            vertrag->aktualisieren();
            const QString vorher = f.gespeichert(*m);
            ASSERT_NE(vorher, QString::fromUtf8(f.angenommen)) << fall;
            alarme.clear();
            auto* feld = kind<QLineEdit>(*seite, f.feld);
            ASSERT_TRUE(feld);

            neuEintippen(feld, QString::fromUtf8(f.angenommen));
            QTest::keyClick(feld, Qt::Key_Tab);
            EXPECT_FALSE(feld->hasFocus()) << fall;
            EXPECT_TRUE(alarme.isEmpty()) << fall;
            EXPECT_EQ(feld->text(), QString::fromUtf8(f.angenommen)) << fall;

            neuEintippen(feld, QString::fromUtf8(f.abgelehnt));
            if (mitTab) {
                QTest::keyClick(feld, Qt::Key_Tab);
                ASSERT_EQ(alarme.size(), 1) << fall;
                EXPECT_EQ(feld->text(), QString::fromUtf8(f.angenommen)) << fall;
            }
            vertrag->uebernehmen();
            ASSERT_EQ(alarme.size(), 1) << fall;
            EXPECT_EQ(alarme.first().nachricht, QString::fromUtf8(f.nachricht)) << fall;
            if (mitTab) {
                EXPECT_TRUE(alarme.first().text.endsWith(QString::fromUtf8(f.weiterhin)))
                    << fall << alarme.first().text.toStdString();
            }
            EXPECT_EQ(feld->text(), QString::fromUtf8(f.angenommen)) << fall;
            EXPECT_EQ(f.gespeichert(*m), QString::fromUtf8(f.angenommen)) << fall;

            ASSERT_TRUE(k->datenmodellApplikationSpeichern()) << fall;
            EXPECT_EQ(f.gespeichert(*neuGelesen()), QString::fromUtf8(f.angenommen)) << fall;
            // The page goes without its field in an edit.
            feld->clearFocus();
            seite->hide();
        }
    }
}
