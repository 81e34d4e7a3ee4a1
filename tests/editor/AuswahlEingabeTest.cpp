#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "FensterTestHilfe.h"
#include "ZeiterfassungTestHilfe.h"
#include "app/Textbausteinauswahl.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"

// Typing and clicking while a picker is open, as a user does it: keys go to whatever has the
// keyboard, clicks to the point of the window. Nothing typed is lost or lands in another
// field, and the click that closes a picker acts where it lands.

namespace {

void warten() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A left click at the middle of a control, through its window as the window system delivers
// it: an open popup sees it first.
void klicken(QWidget* w) {
    ASSERT_NE(w, nullptr);
    QWidget* fenster = w->window();
    QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(fenster, w->rect().center()));
    warten();
}

// Keys into the window, which hands them to its open popup or its focus.
void tippen(QWidget& fenster, const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(fenster.windowHandle(), c.toLatin1());
        warten();
    }
}

// Shows the window as the program does (modal) and waits until it has the keyboard.
bool aktiv(QDialog& f) {
    f.open();
    QApplication::setActiveWindow(&f);
    return QTest::qWaitForWindowActive(&f);
}

// A click into a field of the time-entry window opens its picker; then the text is typed.
void inAuswahlTippen(ZeiterfassungController& f, const char* feld, const QString& text) {
    klicken(f.findChild<QWidget*>(QString::fromLatin1(feld)));
    ASSERT_NE(f.datumauswahl(), nullptr) << feld;
    tippen(f, text);
}

bool popupOffen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Popup && w->isVisible()) return true;
    return false;
}

}  // namespace

namespace {

// The material window for a new line with the unit history given, its unit and price fields.
class MaterialeingabeTest : public FensterTest {
  protected:
    void oeffnen(const QStringList& einheiten) {
        *k->historieMaterialmengeneinheiten() = einheiten;
        f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
        einheit = f->findChild<QLineEdit*>("einheit");
        preis = f->findChild<QLineEdit*>("einzelpreis");
    }
    std::unique_ptr<MaterialerfassungController> f;
    QLineEdit* einheit = nullptr;
    QLineEdit* preis = nullptr;
};

}  // namespace

// The unit typed after a click into its field stays there, whether a picker opened or not
// (an empty history comes back from the settings file as one empty entry: no picker), and the
// price typed after a click into its field lands in the price.
TEST_F(MaterialeingabeTest, EinheitUndPreisLandenInIhrenFeldern) {
    for (const QStringList& verlauf : {QStringList{QString()}, QStringList{"m", "l"}}) {
        SCOPED_TRACE(verlauf.join('|').toStdString());
        oeffnen(verlauf);
        klicken(einheit);
        EXPECT_EQ(f->auswahlOffen(), verlauf.size() > 1);
        EXPECT_EQ(popupOffen(), verlauf.size() > 1);
        // With a picker: the first key closes it and goes to the field, the others follow.
        tippen(*f, "Stk");
        EXPECT_FALSE(popupOffen());
        klicken(preis);
        tippen(*f, "2,50");
        EXPECT_EQ(einheit->text(), QStringLiteral("Stk"));
        EXPECT_EQ(preis->text(), QStringLiteral("2,50"));
        f.reset();
    }
}

// The click into the price that closes the unit picker puts the caret there.
TEST_F(MaterialeingabeTest, KlickSchliesstDieAuswahlUndWirktWoErLandet) {
    oeffnen({"m", "l"});
    klicken(einheit);
    ASSERT_TRUE(popupOffen());
    klicken(preis);
    EXPECT_FALSE(popupOffen());
    EXPECT_EQ(QApplication::focusWidget(), preis);
    tippen(*f, "2,50");
    EXPECT_EQ(einheit->text(), QString());
    EXPECT_EQ(preis->text(), QStringLiteral("2,50"));
}

TEST_F(ZeiterfassungTest, GetippteDauerLandetImFeldUndDerSatzDanach) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeit", "2h 15min"));
    EXPECT_EQ(f.datumauswahl(), nullptr);
    klicken(kind(f, "arbeitszeitStundensatz"));
    tippen(f, "45,00");
    EXPECT_EQ(text(f, "arbeitszeitStundensatz"), QStringLiteral("45,00"));
    EXPECT_EQ(f.berechnung().dauer(ZeiterfassungController::D::Arbeitszeit), 2 * 3600 + 15 * 60);
    EXPECT_EQ(text(f, "arbeitszeit"), modell->getZeitText(2 * 3600 + 15 * 60));
}

TEST_F(ZeiterfassungTest, UhrzeitGetipptAbDerErstenZiffer) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeitBeginn", "0745"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("07:45"));
}

// A time and a date typed with their separators: the field moves on by itself after a full
// section, and the separator typed next does not skip another one.
TEST_F(ZeiterfassungTest, UhrzeitUndDatumMitTrennzeichenGetippt) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeitBeginn", "07:45"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("07:45"));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "datum", "4.3.2026"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    const QString einstellig = text(f, "datum");
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "datum", "14.12.2026"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(einstellig, QStringLiteral("04.03.26"));
    EXPECT_EQ(text(f, "datum"), QStringLiteral("14.12.26"));
}

TEST_F(ZeiterfassungTest, SuchfeldDerAuswahlBehaeltSeineEingabe) {
    *modell->mitarbeiterauswahl() = {{"Meier"}, {"Schulz"}};
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    klicken(kind(f, "name"));
    QPointer<Textbausteinauswahl> auswahl = f.textauswahl();
    ASSERT_NE(auswahl, nullptr);
    // The user turns to the picker's search: typing there searches.
    klicken(auswahl->suche());
    tippen(f, "Sch");
    ASSERT_FALSE(auswahl.isNull());
    EXPECT_EQ(auswahl->suche()->text(), QStringLiteral("Sch"));
    EXPECT_EQ(text(f, "name"), QString());
}

TEST_F(ZeiterfassungTest, KlickAufEinenKnopfSchliesstDieAuswahlUndDruecktIhn) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    klicken(kind(f, "arbeitszeitBeginn"));
    ASSERT_NE(f.datumauswahl(), nullptr);
    // Nothing changed yet: cancelling closes the window without a question.
    klicken(kind<QPushButton>(f, "abbrechen"));
    EXPECT_FALSE(popupOffen());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ergebnis(), 0);
    EXPECT_TRUE(alarme.isEmpty());
}

namespace {

// The entry the last "Fertig" wrote into the report, after answering its question "Fertig".
std::shared_ptr<Taetigkeit> gespeichert(const std::shared_ptr<Stundenbericht>& bericht) {
    if (!bericht->taetigkeiten() || bericht->taetigkeiten()->isEmpty()) return nullptr;
    return bericht->taetigkeiten()->last();
}

struct Dauerfeldangabe {
    const char* name;
    double (Taetigkeit::*wert)() const;
};

const Dauerfeldangabe kDauerfelder[] = {{"arbeitszeit", &Taetigkeit::arbeitszeit},
                                        {"fahrzeit", &Taetigkeit::fahrzeit},
                                        {"pausenzeit", &Taetigkeit::pausenzeit}};

}  // namespace

// The form the duration picker shows ("02:30") typed after the click that opened the picker,
// then "Fertig" clicked: the press takes the focus from the field, the entry keeps the time.
TEST_F(ZeiterfassungTest, DauerInDerFormDerAuswahlGetipptWirdGespeichert) {
    struct Fall {
        const char* text;
        double sekunden;
        const char* gezeigt;
    };
    const Fall faelle[] = {{"02:30", 9000, "2h 30min"}, {"0:45", 2700, "45min"}};
    for (const Dauerfeldangabe& feld : kDauerfelder) {
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(feld.name) + " " + fall.text);
            alarme.clear();
            ZeiterfassungController f;
            ASSERT_TRUE(aktiv(f));
            ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, feld.name, QString::fromLatin1(fall.text)));
            EXPECT_EQ(text(f, feld.name), QString::fromLatin1(fall.text));
            klicken(kind<QPushButton>(f, "fertig"));
            ASSERT_EQ(alarme.size(), 1);
            EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Erfassung fortsetzen?"));
            EXPECT_FALSE(f.isVisible());
            const auto t = gespeichert(bericht);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(((*t).*feld.wert)(), fall.sekunden);
            EXPECT_EQ(modell->getZeitText(fall.sekunden), QString::fromLatin1(fall.gezeigt));
        }
    }
}

// Over a measured working time (Erfassung 08:00–10:00 gives 2h) the first typed key replaces
// the value the picker showed, as in the picker itself.
TEST_F(ZeiterfassungTest, GetippteDauerErsetztDenGezeigtenWert) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeitBeginn", "0800"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeitEnde", "1000"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    ASSERT_EQ(text(f, "arbeitszeit"), QStringLiteral("2h"));
    ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "arbeitszeit", "02:30"));
    EXPECT_FALSE(popupOffen());
    EXPECT_EQ(text(f, "arbeitszeit"), QStringLiteral("02:30"));
    klicken(kind<QPushButton>(f, "fertig"));
    EXPECT_FALSE(f.isVisible());
    const auto t = gespeichert(bericht);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->arbeitszeit(), 9000.0);
    EXPECT_EQ(t->arbeitszeitBeginn().time(), QTime(8, 0));
    EXPECT_EQ(t->arbeitszeitEnde().time(), QTime(10, 0));
}

// A list picker's keys still go where the caret is: the employee's name is not replaced.
TEST_F(ZeiterfassungTest, ListenauswahlErsetztDenNamenNicht) {
    *modell->mitarbeiterauswahl() = {{"Meier"}, {"Schulz"}};
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    klicken(kind(f, "name"));
    ASSERT_NE(f.textauswahl(), nullptr);
    tippen(f, "Mei");
    klicken(kind(f, "fahrstrecke"));
    klicken(kind(f, "name"));
    ASSERT_NE(f.textauswahl(), nullptr);
    tippen(f, "er");
    EXPECT_EQ(text(f, "name"), QStringLiteral("Meier"));
}

// A typed text that spells no duration still leaves its field empty, but "Fertig" (clicked, or
// Return in the field) says so before anything is saved; the next "Fertig" saves.
TEST_F(ZeiterfassungTest, UnlesbareDauerWirdVorDemSpeichernGemeldet) {
    for (const char* eingabe : {"150", "2,5", "abc"}) {
        for (const bool mitReturn : {false, true}) {
            SCOPED_TRACE(std::string(eingabe) + (mitReturn ? " Return" : " Klick"));
            alarme.clear();
            bericht->setTaetigkeiten(nullptr);
            ZeiterfassungController f;
            ASSERT_TRUE(aktiv(f));
            ASSERT_NO_FATAL_FAILURE(
                inAuswahlTippen(f, "arbeitszeit", QString::fromLatin1(eingabe)));
            if (mitReturn) {
                QTest::keyClick(f.windowHandle(), Qt::Key_Return);
                warten();
            } else {
                klicken(kind<QPushButton>(f, "fertig"));
            }
            ASSERT_EQ(alarme.size(), 1);
            EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Zeitangabe nicht erkannt"));
            EXPECT_EQ(alarme[0].knoepfe, QStringList{QStringLiteral("OK")});
            EXPECT_TRUE(alarme[0].text.contains(QStringLiteral("„%1“ (Arbeitszeit)").arg(eingabe)))
                << alarme[0].text.toStdString();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(gespeichert(bericht), nullptr);
            EXPECT_EQ(text(f, "arbeitszeit"), QString());
            klicken(kind<QPushButton>(f, "fertig"));
            ASSERT_EQ(alarme.size(), 2);
            EXPECT_EQ(alarme[1].nachricht, QStringLiteral("Erfassung fortsetzen?"));
            const auto t = gespeichert(bericht);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->arbeitszeit(), 0.0);
        }
    }
}
