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
