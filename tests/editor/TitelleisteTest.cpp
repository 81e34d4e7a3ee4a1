#include <QLineEdit>
#include <QWindow>

#include "FensterTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "model/Taetigkeit.h"
#include "support/Tastatur.h"

// The entry windows closed by their title bar or Alt+F4 end as Escape ends them: typed values
// go only after "Verwerfen der Änderungen" was answered with "Ja".

namespace {

enum class Weg { Escape, Widget, Fenster };

struct Fenster {
    const char* name;
    // A field of the window that takes plain typing.
    const char* feld;
    std::unique_ptr<QDialog> (*oeffnen)(std::shared_ptr<QString> personalnummer);
    // Whether a value typed into the window reached the report or the holders.
    bool (*uebernommen)(const QDialog& f, const Stundenbericht& bericht,
                        const QString& personalnummer);
};

const Fenster kFenster[] = {
    {"Zeiterfassung", "fahrstrecke",
     [](std::shared_ptr<QString>) -> std::unique_ptr<QDialog> {
         return std::make_unique<ZeiterfassungController>();
     },
     [](const QDialog& f, const Stundenbericht& bericht, const QString&) {
         const auto& z = static_cast<const ZeiterfassungController&>(f);
         return z.ergebnis() != 0 || (bericht.taetigkeiten() && !bericht.taetigkeiten()->isEmpty());
     }},
    {"Materialerfassung", "ort",
     [](std::shared_ptr<QString>) -> std::unique_ptr<QDialog> {
         return std::make_unique<MaterialerfassungController>(nullptr);
     },
     [](const QDialog& f, const Stundenbericht& bericht, const QString&) {
         return f.result() != 0 || (bericht.materialien() && !bericht.materialien()->isEmpty());
     }},
    // A heading typed but not picked from the heading rows.
    {"MaterialerfassungUeberschrift", "ueberschrift",
     [](std::shared_ptr<QString>) -> std::unique_ptr<QDialog> {
         return std::make_unique<MaterialerfassungController>(nullptr);
     },
     [](const QDialog& f, const Stundenbericht& bericht, const QString&) {
         return f.result() != 0 || (bericht.materialien() && !bericht.materialien()->isEmpty());
     }},
    {"ZeiterfassungErweitert", "personalnummer",
     [](std::shared_ptr<QString> personalnummer) -> std::unique_ptr<QDialog> {
         auto f = std::make_unique<ZeiterfassungErweitertController>();
         for (auto setzen : {&ZeiterfassungErweitertController::setNormalstundenText,
                             &ZeiterfassungErweitertController::setUeberstunden1Text,
                             &ZeiterfassungErweitertController::setUeberstunden2Text,
                             &ZeiterfassungErweitertController::setUeberstunden3Text,
                             &ZeiterfassungErweitertController::setUeberstunden4Text,
                             &ZeiterfassungErweitertController::setSpesenText})
             (f.get()->*setzen)(std::make_shared<QString>());
         f->setPersonalnummerText(std::move(personalnummer));
         return f;
     },
     [](const QDialog&, const Stundenbericht&, const QString& personalnummer) {
         return personalnummer != QStringLiteral("P-1");
     }},
};

void PrintTo(const Fenster& f, std::ostream* aus) { *aus << f.name; }
void PrintTo(Weg w, std::ostream* aus) {
    *aus << (w == Weg::Escape ? "Escape" : w == Weg::Widget ? "Widget" : "Fenster");
}

class TitelleisteSchliessen : public FensterTest,
                              public ::testing::WithParamInterface<std::tuple<Fenster, Weg>> {
  protected:
    // Ends the window the way given: Escape, the widget's close request (Alt+F4 as Qt
    // delivers it) or the native window's close request (the window manager's close button).
    static void beenden(QDialog& f, Weg weg) {
        if (weg == Weg::Escape)
            QTest::keyClick(&f, Qt::Key_Escape);
        else if (weg == Weg::Widget)
            f.close();
        else
            f.windowHandle()->close();
        QApplication::processEvents();
    }
    QLineEdit* feld(QDialog& f) const {
        auto* z = f.findChild<QLineEdit*>(QString::fromLatin1(std::get<0>(GetParam()).feld));
        EXPECT_NE(z, nullptr);
        return z;
    }
};

}  // namespace

TEST_P(TitelleisteSchliessen, FragtWieEscape) {
    const auto& [fenster, weg] = GetParam();
    auto personalnummer = std::make_shared<QString>(QStringLiteral("P-1"));

    // Nothing typed: it closes without a question.
    {
        auto f = zeigen(fenster.oeffnen(personalnummer));
        beenden(*f, weg);
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(fenster.uebernommen(*f, *bericht, *personalnummer));
    }

    auto f = zeigen(fenster.oeffnen(personalnummer));
    QLineEdit* z = feld(*f);
    ASSERT_NE(z, nullptr);
    z->setFocus(Qt::TabFocusReason);
    Tastatur::tippen(z, QStringLiteral("12"));
    const QString getippt = z->text();
    ASSERT_TRUE(getippt.endsWith(QStringLiteral("12")));

    // "Nein" keeps the window open with what was typed.
    antworten = {1};
    beenden(*f, weg);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Verwerfen der Änderungen"));
    EXPECT_EQ(alarme[0].text, QStringLiteral("Sollen die Eingaben verworfen werden?"));
    EXPECT_EQ(alarme[0].knoepfe, QStringList({"Ja", "Nein"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(z->text(), getippt);
    EXPECT_FALSE(fenster.uebernommen(*f, *bericht, *personalnummer));

    // "Ja" closes it and takes nothing over.
    antworten = {0};
    beenden(*f, weg);
    EXPECT_EQ(alarme.size(), 2);
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(fenster.uebernommen(*f, *bericht, *personalnummer));
}

INSTANTIATE_TEST_SUITE_P(JedesFenster, TitelleisteSchliessen,
                         ::testing::Combine(::testing::ValuesIn(kFenster),
                                            ::testing::Values(Weg::Escape, Weg::Widget,
                                                              Weg::Fenster)));
