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

bool popupOffen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::Popup && w->isVisible()) return true;
    return false;
}

}  // namespace

TEST_F(FensterTest, EinheitOhneVerlaufOeffnetNichtsUndNimmtDieEingabe) {
    // An empty history comes back from the settings file as one empty entry.
    *k->historieMaterialmengeneinheiten() = QStringList{QString()};
    auto f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
    auto* einheit = f->findChild<QLineEdit*>("einheit");
    auto* preis = f->findChild<QLineEdit*>("einzelpreis");
    klicken(einheit);
    EXPECT_FALSE(f->auswahlOffen());
    EXPECT_FALSE(popupOffen());
    tippen(*f, "Stk");
    klicken(preis);
    tippen(*f, "2,50");
    EXPECT_EQ(einheit->text(), QStringLiteral("Stk"));
    EXPECT_EQ(preis->text(), QStringLiteral("2,50"));
}

TEST_F(FensterTest, EinheitenauswahlGibtGetipptesAnsFeldUndDenKlickWeiter) {
    *k->historieMaterialmengeneinheiten() = QStringList{"m", "l"};
    auto f = zeigen(std::make_unique<MaterialerfassungController>(nullptr));
    auto* einheit = f->findChild<QLineEdit*>("einheit");
    auto* preis = f->findChild<QLineEdit*>("einzelpreis");
    klicken(einheit);
    ASSERT_TRUE(f->auswahlOffen());
    // The first key closes the picker and goes to the field, the others follow it.
    tippen(*f, "Stk");
    EXPECT_FALSE(popupOffen());
    EXPECT_EQ(einheit->text(), QStringLiteral("Stk"));

    // The picker open again: the click into the price closes it and puts the caret there.
    klicken(preis);
    klicken(einheit);
    ASSERT_TRUE(popupOffen());
    klicken(preis);
    EXPECT_FALSE(popupOffen());
    EXPECT_EQ(QApplication::focusWidget(), preis);
    tippen(*f, "2,50");
    EXPECT_EQ(einheit->text(), QStringLiteral("Stk"));
    EXPECT_EQ(preis->text(), QStringLiteral("2,50"));
}

TEST_F(ZeiterfassungTest, GetippteDauerLandetImFeldUndDerSatzDanach) {
    ZeiterfassungController f;
    f.open();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    klicken(kind(f, "arbeitszeit"));
    ASSERT_NE(f.datumauswahl(), nullptr);
    tippen(f, "2h 15min");
    EXPECT_EQ(f.datumauswahl(), nullptr);
    klicken(kind(f, "arbeitszeitStundensatz"));
    tippen(f, "45,00");
    EXPECT_EQ(text(f, "arbeitszeitStundensatz"), QStringLiteral("45,00"));
    EXPECT_EQ(f.berechnung().dauer(ZeiterfassungController::D::Arbeitszeit), 2 * 3600 + 15 * 60);
    EXPECT_EQ(text(f, "arbeitszeit"), modell->getZeitText(2 * 3600 + 15 * 60));
}

TEST_F(ZeiterfassungTest, UhrzeitGetipptAbDerErstenZiffer) {
    ZeiterfassungController f;
    f.open();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    klicken(kind(f, "arbeitszeitBeginn"));
    ASSERT_NE(f.datumauswahl(), nullptr);
    tippen(f, "0745");
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QStringLiteral("07:45"));
}

TEST_F(ZeiterfassungTest, SuchfeldDerAuswahlBehaeltSeineEingabe) {
    *modell->mitarbeiterauswahl() = {{"Meier"}, {"Schulz"}};
    ZeiterfassungController f;
    f.open();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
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
    f.open();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    klicken(kind(f, "arbeitszeitBeginn"));
    ASSERT_NE(f.datumauswahl(), nullptr);
    // Nothing changed yet: cancelling closes the window without a question.
    klicken(kind<QPushButton>(f, "abbrechen"));
    EXPECT_FALSE(popupOffen());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.ergebnis(), 0);
    EXPECT_TRUE(alarme.isEmpty());
}
