#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "EditorTestHilfe.h"
#include "FensterTestHilfe.h"
#include "ZeiterfassungTestHilfe.h"
#include "editor/Datumauswahl.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "platform/widgets/Popover.h"
#include "support/Tastatur.h"
#include "views/Textbausteinauswahl.h"

// Typing and clicking while a picker is open, as a user does it: keys go to whatever has the
// keyboard, clicks to the point of the window. Nothing typed is lost or lands in another
// field, and the click that closes a picker acts where it lands.

namespace {

void warten() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A left click at a point of a control, through its window as the window system delivers
// it: an open popup sees it first.
void klicken(QWidget* w, QPoint stelle) {
    ASSERT_NE(w, nullptr);
    QWidget* fenster = w->window();
    QTest::mouseClick(fenster->windowHandle(), Qt::LeftButton, {}, w->mapTo(fenster, stelle));
    warten();
}

// A left click at the middle of a control.
void klicken(QWidget* w) {
    ASSERT_NE(w, nullptr);
    klicken(w, w->rect().center());
}

// The picker has closed with the day in the window's date field; "Fertig" then closes the
// window without an alert and the entry has that day.
void tagUebernommen(ZeiterfassungController& f, const Taetigkeit& t, const QDate& tag,
                    const QList<Alarm>& alarme) {
    EXPECT_EQ(f.datumauswahl(), nullptr);
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("datum"))->text(),
              Datenmodell::stringFromDate(QDateTime(tag, {})));
    klicken(f.findChild<QPushButton*>(QStringLiteral("fertig")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(t.datum().date(), tag);
}

// Keys into the window, which hands them to its open popup or its focus; "→" and "←" press
// Right and Left, "⌦" Delete, "⌃" Ctrl+A (select all).
void tippen(QWidget& fenster, const QString& text) {
    for (const QChar c : text) {
        if (c == u'→' || c == u'←')
            QTest::keyClick(fenster.windowHandle(), c == u'→' ? Qt::Key_Right : Qt::Key_Left);
        else if (c == u'⌦')
            QTest::keyClick(fenster.windowHandle(), Qt::Key_Delete);
        else if (c == u'⌃')
            QTest::keyClick(fenster.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        else
            Tastatur::tippen(fenster.windowHandle(), QString(c));
        warten();
    }
}

// The keys of text handed to the window, the first `sofort` of them at once, before any queued
// work runs, as the window system hands over keys that came together with what went before;
// the other keys follow one by one. "⇥" presses Tab.
void sofortTippen(QWindow* fenster, const QString& text, int sofort) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i >= sofort) warten();
        const Tastatur::Taste t = Tastatur::fuer(text[i] == u'⇥' ? QChar(u'\t') : text[i]);
        QKeyEvent runter(QEvent::KeyPress, t.taste, t.modifikatoren, t.text);
        QCoreApplication::sendEvent(fenster, &runter);
        QKeyEvent hoch(QEvent::KeyRelease, t.taste, t.modifikatoren, t.text);
        QCoreApplication::sendEvent(fenster, &hoch);
    }
    warten();
}

// A click into a field and the first `sofort` keys of text at once with it (see sofortTippen).
void klickUndSofortTippen(QWidget* feld, const QString& text, int sofort) {
    ASSERT_NE(feld, nullptr);
    QWindow* fenster = feld->window()->windowHandle();
    const QPointF lokal = feld->mapTo(feld->window(), feld->rect().center());
    const QPointF global = feld->mapToGlobal(feld->rect().center());
    QMouseEvent druck(QEvent::MouseButtonPress, lokal, lokal, global, Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(fenster, &druck);
    QMouseEvent los(QEvent::MouseButtonRelease, lokal, lokal, global, Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(fenster, &los);
    sofortTippen(fenster, text, sofort);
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

// The line of the open picker.
QLineEdit* auswahlzeile(ZeiterfassungController& f) {
    if (!f.datumauswahl()) return nullptr;
    auto* box = f.datumauswahl()->findChild<QWidget*>(QStringLiteral("datum"));
    return box ? box->findChild<QLineEdit*>() : nullptr;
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
    // The picker does not read that form: the click elsewhere hands it to the field.
    klicken(kind(f, "arbeitszeitStundensatz"));
    EXPECT_EQ(f.datumauswahl(), nullptr);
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

// Right and Left in the clock and date pickers move the caret in the plain text line, and what
// is typed lands there ("07", Right, "45" had lost the "45").
TEST_F(ZeiterfassungTest, UhrzeitUndDatumMitPfeiltastenGetippt) {
    struct Fall {
        const char* feld;
        const char* tasten;
        const char* gezeigt;
    };
    const Fall faelle[] = {{"arbeitszeitBeginn", "07→45", "07:45"},
                           {"arbeitszeitBeginn", "7→45", "07:45"},
                           {"arbeitszeitBeginn", "0745←←\b8", "08:45"},
                           {"datum", "14.21.2026←←←←←\b\b12", "14.12.26"},
                           {"datum", "4.3.2026←←←←←←", "04.03.26"}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.tasten);
        ZeiterfassungController f;
        ASSERT_TRUE(aktiv(f));
        ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, fall.feld, QString::fromUtf8(fall.tasten)));
        QTest::keyClick(f.windowHandle(), Qt::Key_Return);
        warten();
        EXPECT_EQ(f.datumauswahl(), nullptr);
        EXPECT_EQ(text(f, fall.feld), QString::fromLatin1(fall.gezeigt));
    }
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
            ASSERT_NE(auswahlzeile(f), nullptr);
            EXPECT_EQ(auswahlzeile(f)->text(), QString::fromLatin1(fall.text));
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
    ASSERT_NE(auswahlzeile(f), nullptr);
    EXPECT_EQ(auswahlzeile(f)->text(), QStringLiteral("02:30"));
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

// A typed text that spells no duration, left in the picker's line by a click on "Fertig", goes to
// the field and leaves it empty, but "Fertig" says so before anything is saved; the next "Fertig"
// saves. (Return in the picker's line reports it there.)
TEST_F(ZeiterfassungTest, UnlesbareDauerWirdVorDemSpeichernGemeldet) {
    for (const char* eingabe : {"160", "2,5", "abc"}) {
        for (const bool mitReturn : {false}) {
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

namespace {

// After a finish that gets no value from the line: the picker is still open with the line as
// typed and the focus, and its notice says what it could not read ("Datum", "Zeitangabe");
// then Escape, given to the window, closes it.
void gemeldetDannAbgebrochen(QWidget& fenster, const QPointer<Datumauswahl>& auswahl,
                             QLineEdit* zeile, const QString& art, const QString& gezeigt) {
    ASSERT_FALSE(auswahl.isNull());
    EXPECT_TRUE(auswahl->isVisible());
    EXPECT_EQ(zeile->text(), gezeigt);
    const auto* hinweis = auswahl->findChild<QLabel*>(QStringLiteral("hinweis"));
    ASSERT_NE(hinweis, nullptr);
    EXPECT_TRUE(hinweis->isVisible());
    EXPECT_TRUE(
        hinweis->text().startsWith(QStringLiteral("%1 nicht erkannt: „%2“").arg(art, gezeigt)))
        << hinweis->text().toStdString();
    EXPECT_TRUE(auswahl->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(fenster.windowHandle(), Qt::Key_Escape);
    warten();
}

// The user turns to the picker: a click into the hours of its line.
void inDieStundenKlicken(QLineEdit* zeile) {
    ASSERT_NE(zeile, nullptr);
    klicken(zeile, QPoint(4, zeile->height() / 2));
}

// How the user finishes a picker's line: Return or Tab, or a click on its "Fertig".
enum class Abschluss { Return, Knopf, Tab };

void abschliessen(QWidget& fenster, Datumauswahl* auswahl, Abschluss weg) {
    ASSERT_NE(auswahl, nullptr);
    if (weg == Abschluss::Knopf)
        klicken(auswahl->findChild<QPushButton*>(QStringLiteral("fertig")));
    else
        QTest::keyClick(fenster.windowHandle(),
                        weg == Abschluss::Tab ? Qt::Key_Tab : Qt::Key_Return);
    warten();
}

// The report's only time entry: on the day given, from that time on, with 2h of working time.
std::shared_ptr<Taetigkeit> einzigerEintrag(Stundenbericht& bericht, const QDateTime& beginn) {
    auto t = std::make_shared<Taetigkeit>();
    t->setDatum(QDateTime(beginn.date(), QTime(8, 0)));
    t->setArbeitszeitBeginn(beginn);
    t->setArbeitszeit(7200);
    bericht.setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
    return t;
}

// A click into a field of the window opens its picker; the keys go into the picker's line (a
// duration field keeps the focus for typing: the user turns to the line first). The line, or
// none when no picker opened.
QLineEdit* inDieZeileTippen(ZeiterfassungController& f, const char* feld, const QString& tasten) {
    klicken(f.findChild<QWidget*>(QString::fromLatin1(feld)));
    QLineEdit* zeile = auswahlzeile(f);
    EXPECT_NE(zeile, nullptr) << feld;
    if (!zeile) return nullptr;
    tippen(f, tasten);
    return zeile;
}

}  // namespace

// Typed into the duration picker's own line, which opens with its text selected, the keys stay
// as typed, the arrows only moving the caret ("1:15", its colon typed with Shift, had become
// 15:00 and was taken as 15h), and the entry keeps what the line reads as, whether Return or
// "Fertig" finishes.
TEST_F(ZeiterfassungTest, DauerInDerZeileDerAuswahlGetippt) {
    struct Fall {
        const char* tasten;
        const char* zeile;
        double sekunden;
    };
    const Fall faelle[] = {{"01→15", "0115", 4500},        {"1→15", "115", 4500},
                           {"1:15", "1:15", 4500},         {"01:15", "01:15", 4500},
                           {"2:30", "2:30", 9000},         {"0:45", "0:45", 2700},
                           {"0245←←\b\b03", "0345", 13500}};
    for (const Fall& fall : faelle) {
        for (const bool knopf : {false, true}) {
            SCOPED_TRACE(std::string(fall.tasten) + (knopf ? " Fertig" : " Return"));
            alarme.clear();
            bericht->setTaetigkeiten(nullptr);
            ZeiterfassungController f;
            ASSERT_TRUE(aktiv(f));
            klicken(kind(f, "arbeitszeit"));
            QLineEdit* zeile = auswahlzeile(f);
            ASSERT_NE(zeile, nullptr);
            tippen(f, QString::fromUtf8(fall.tasten));
            EXPECT_EQ(zeile->text(), QString::fromLatin1(fall.zeile));
            if (knopf)
                klicken(f.datumauswahl()->findChild<QPushButton*>(QStringLiteral("fertig")));
            else
                QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            warten();
            EXPECT_EQ(f.datumauswahl(), nullptr);
            EXPECT_EQ(text(f, "arbeitszeit"), modell->getZeitText(fall.sekunden));
            klicken(kind<QPushButton>(f, "fertig"));
            ASSERT_EQ(alarme.size(), 1);
            EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Erfassung fortsetzen?"));
            const auto t = gespeichert(bericht);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->arbeitszeit(), fall.sekunden);
        }
    }
}

// A text in the picker's line that spells no duration ("03:0015") is neither taken nor put
// back to another value: "Fertig" (Return, its button, or Tab) says so in the picker, which
// stays open with the text; cancelled, the entry keeps its time. Mended, the text is taken.
TEST_F(ZeiterfassungTest, UnlesbareZeileDerAuswahlWirdGemeldet) {
    enum class Weg { Return, Knopf, Tab, Ausbessern };
    for (const Weg weg : {Weg::Return, Weg::Knopf, Weg::Tab, Weg::Ausbessern}) {
        SCOPED_TRACE(int(weg));
        alarme.clear();
        auto t = std::make_shared<Taetigkeit>();
        t->setArbeitszeit(7200);
        bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
        ZeiterfassungController f;
        f.setTaetigkeit(t);
        ASSERT_TRUE(aktiv(f));
        const QString vorher = text(f, "arbeitszeit");
        ASSERT_EQ(vorher, modell->getZeitText(7200));
        klicken(kind(f, "arbeitszeit"));
        const QPointer<Datumauswahl> auswahl = f.datumauswahl();
        QLineEdit* zeile = auswahlzeile(f);
        // The line opens whole and selected: the hours typed over it, then digits behind them.
        tippen(f, "03:00");
        QTest::keyClick(f.windowHandle(), Qt::Key_End);
        tippen(f, "15");
        ASSERT_EQ(zeile->text(), QStringLiteral("03:0015"));
        if (weg == Weg::Knopf)
            klicken(auswahl->findChild<QPushButton*>(QStringLiteral("fertig")));
        else
            QTest::keyClick(f.windowHandle(), weg == Weg::Tab ? Qt::Key_Tab : Qt::Key_Return);
        warten();
        ASSERT_FALSE(auswahl.isNull());
        EXPECT_TRUE(auswahl->isVisible());
        EXPECT_EQ(zeile->text(), QStringLiteral("03:0015"));
        const auto* hinweis = auswahl->findChild<QLabel*>(QStringLiteral("hinweis"));
        ASSERT_NE(hinweis, nullptr);
        EXPECT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(
            hinweis->text().startsWith(QStringLiteral("Zeitangabe nicht erkannt: „03:0015“")))
            << hinweis->text().toStdString();
        EXPECT_TRUE(auswahl->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(text(f, "arbeitszeit"), vorher);
        double erwartet = 7200;
        if (weg == Weg::Ausbessern) {
            QTest::keyClick(f.windowHandle(), Qt::Key_Backspace);
            QTest::keyClick(f.windowHandle(), Qt::Key_Backspace);
            EXPECT_EQ(zeile->text(), QStringLiteral("03:00"));
            EXPECT_FALSE(hinweis->isVisible());
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            erwartet = 3 * 3600;
        } else {
            QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
        }
        warten();
        EXPECT_EQ(f.datumauswahl(), nullptr);
        EXPECT_EQ(text(f, "arbeitszeit"), modell->getZeitText(erwartet));
        klicken(kind<QPushButton>(f, "fertig"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_EQ(t->arbeitszeit(), erwartet);
    }
}

namespace {

// Keys typed into the line of the picker of a time-entry field, the line they show (none: Qt's
// field could not show it) and what the picker's notice says it could not read (none: the value
// is taken).
struct Zeilenfall {
    const char* feld;
    const char* tasten;  // "⌦" presses Delete, "⌃" Ctrl+A
    const char* zeile;
    const char* hinweis;
};

// The values of the time entry the window edits.
struct Eintragswerte {
    QDateTime datum;
    QTime beginn;
    double arbeitszeit;
};

// The report's only entry, on the day and from the time of `beginn`, edited in the window: the
// keys go into the field's picker, which is finished as `weg` says, then the window with its
// "Fertig". An unread line is reported in the picker, with the text kept and the field as it
// was, and cancelled; the entry then has `danach`, and no question was asked.
void zeileDerAuswahlPruefen(Stundenbericht& bericht, QList<Alarm>& alarme, const Zeilenfall& fall,
                            Abschluss weg, const QDateTime& beginn, const Eintragswerte& danach) {
    alarme.clear();
    const auto t = einzigerEintrag(bericht, beginn);
    ZeiterfassungController f;
    f.setTaetigkeit(t);
    ASSERT_TRUE(aktiv(f));
    const QString vorher = f.findChild<QLineEdit*>(QString::fromLatin1(fall.feld))->text();
    QLineEdit* zeile = inDieZeileTippen(f, fall.feld, QString::fromUtf8(fall.tasten));
    ASSERT_NE(zeile, nullptr);
    const QPointer<Datumauswahl> auswahl = f.datumauswahl();
    const QString gezeigt = fall.zeile ? QString::fromUtf8(fall.zeile) : zeile->text();
    EXPECT_EQ(zeile->text(), gezeigt);
    ASSERT_NO_FATAL_FAILURE(abschliessen(f, auswahl, weg));
    const auto feldtext = [&] {
        return f.findChild<QLineEdit*>(QString::fromLatin1(fall.feld))->text();
    };
    if (fall.hinweis) {
        EXPECT_EQ(feldtext(), vorher);
        gemeldetDannAbgebrochen(f, auswahl, zeile, QString::fromLatin1(fall.hinweis), gezeigt);
        EXPECT_EQ(f.datumauswahl(), nullptr);
        EXPECT_EQ(feldtext(), vorher);
    } else {
        EXPECT_TRUE(auswahl.isNull());
        // Tab went on to the next field, which opened its own picker.
        if (weg == Abschluss::Tab && f.datumauswahl()) {
            QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
            warten();
        }
    }
    klicken(f.findChild<QPushButton*>(QStringLiteral("fertig")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(alarme.isEmpty());
    EXPECT_EQ(t->datum(), danach.datum);
    EXPECT_EQ(t->arbeitszeitBeginn().time(), danach.beginn);
    EXPECT_EQ(t->arbeitszeit(), danach.arbeitszeit);
}

}  // namespace

// Each picker line of the time entry (date, clock time, duration) takes the value it shows as
// typed, or says that it reads as none and sets nothing, the text kept as typed, however the
// user finishes. The date picker at 15.06.2025 had taken "14", Backspace ("14..2025") and a
// line without its day as 15.06.2025 unseen, and a year "1026" as 14.09.1752; the clock line
// without its minutes had gone back to its time, the duration line had lost the letters typed.
// A day or time that does not exist stays as typed: the line had cut "29.02.2025" to 28.02.2025
// and "31.04.2026" to 30.04.2026 while it was typed, and "25:99" had become 02:09, all taken.
TEST_F(ZeiterfassungTest, UnlesbareZeileJederAuswahlSetztNichts) {
    const Zeilenfall faelle[] = {
        {"datum", "14\b", "1", "Datum"},
        {"datum", "\b", "", "Datum"},
        {"datum", "⌦", "", "Datum"},
        {"datum", "14.12.0026", nullptr, "Datum"},
        {"datum", "14.12.1026", "14.12.1026", "Datum"},
        {"datum", "14.12.3026", "14.12.3026", "Datum"},
        {"datum", "29.02.2025", "29.02.2025", "Datum"},
        {"datum", "31.04.2026", "31.04.2026", "Datum"},
        {"datum", "31042026", "31042026", "Datum"},
        {"arbeitszeitBeginn", "25:99", "25:99", "Zeitangabe"},
        {"arbeitszeitBeginn", "2599", "2599", "Zeitangabe"},
        {"arbeitszeitBeginn", "07\b", "0", "Zeitangabe"},
        {"arbeitszeitBeginn", "⌦", "", "Zeitangabe"},
        {"arbeitszeit", "abc", "abc", "Zeitangabe"},
        {"arbeitszeit", "25:99", "25:99", "Zeitangabe"},
        {"arbeitszeit", "abc25:99", "abc25:99", "Zeitangabe"},
    };
    const QDateTime beginn(QDate(2025, 6, 15), QTime(8, 0));
    for (const Zeilenfall& fall : faelle) {
        for (const Abschluss weg : {Abschluss::Return, Abschluss::Knopf, Abschluss::Tab}) {
            SCOPED_TRACE(std::string(fall.feld) + " " + fall.tasten + " " +
                         std::to_string(int(weg)));
            zeileDerAuswahlPruefen(*bericht, alarme, fall, weg, beginn,
                                   {beginn, QTime(8, 0), 7200});
        }
    }
}

// The picker lines of the time entry belong to the user: read once, when finished, as typed.
// The line's sections had rewritten them while they were typed: a minute of 60 or more after a
// valid hour ("00:60" taken as 00:06, "14:75" as 14:07), a one-digit month ("29.2.2024" became
// 19.05.024), and the first section after Ctrl+A ("⌃"; "31.04.2026" became 16.04.2026, "07:45"
// 09:45). Now the value the line shows is taken, or the picker says it reads as none and the
// entry keeps its values.
TEST_F(ZeiterfassungTest, ZeileDerAuswahlWirdErstBeimAbschlussGelesen) {
    const QDateTime beginn(QDate(2027, 5, 19), QTime(9, 30));
    const Eintragswerte vorher{QDateTime(beginn.date(), QTime(8, 0)), beginn.time(), 7200};
    const auto mitTag = [&](QDate tag) {
        return Eintragswerte{QDateTime(tag, QTime(8, 0)), beginn.time(), 7200};
    };
    const auto mitBeginn = [&](QTime zeit) { return Eintragswerte{vorher.datum, zeit, 7200}; };
    const struct {
        Zeilenfall fall;
        Eintragswerte danach;
    } faelle[] = {
        {{"arbeitszeitBeginn", "00:60", "00:60", "Zeitangabe"}, vorher},
        {{"arbeitszeitBeginn", "09:84", "09:84", "Zeitangabe"}, vorher},
        {{"arbeitszeitBeginn", "14:75", "14:75", "Zeitangabe"}, vorher},
        {{"arbeitszeitBeginn", "⌃00:60", "00:60", "Zeitangabe"}, vorher},
        {{"arbeitszeitBeginn", "⌃24:00", "24:00", "Zeitangabe"}, vorher},
        {{"arbeitszeitBeginn", "⌃07:45", "07:45", nullptr}, mitBeginn(QTime(7, 45))},
        {{"arbeitszeitBeginn", "⌃745", "745", nullptr}, mitBeginn(QTime(7, 45))},
        {{"arbeitszeitBeginn", "14:45", "14:45", nullptr}, mitBeginn(QTime(14, 45))},
        {{"datum", "29.2.2024", "29.2.2024", nullptr}, mitTag(QDate(2024, 2, 29))},
        {{"datum", "⌃29.2.2024", "29.2.2024", nullptr}, mitTag(QDate(2024, 2, 29))},
        {{"datum", "⌃31.04.2026", "31.04.2026", "Datum"}, vorher},
        {{"datum", "⌃31.12.2026", "31.12.2026", nullptr}, mitTag(QDate(2026, 12, 31))},
        {{"datum", "⌃29.02.35", "29.02.35", "Datum"}, vorher},
        {{"datum", "⌃3.4.26", "3.4.26", nullptr}, mitTag(QDate(2026, 4, 3))},
        {{"arbeitszeit", "⌃1:75", "1:75", "Zeitangabe"}, vorher},
        {{"arbeitszeit", "⌃130", "130", nullptr}, {vorher.datum, beginn.time(), 5400}},
    };
    for (const auto& [fall, danach] : faelle) {
        for (const Abschluss weg : {Abschluss::Return, Abschluss::Knopf, Abschluss::Tab}) {
            SCOPED_TRACE(std::string(fall.feld) + " " + fall.tasten + " " +
                         std::to_string(int(weg)));
            zeileDerAuswahlPruefen(*bericht, alarme, fall, weg, beginn, danach);
        }
    }
}

// A picker shown above its field (no room below it) that reports an unreadable line grows
// upwards: the notice never covers the field the picker belongs to.
TEST_F(ZeiterfassungTest, HinweisUeberDemFeldLaesstDasFeldFrei) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    QWidget* feld = kind(f, "fahrzeit2");
    const QRect flaeche = f.screen()->availableGeometry();
    // The field's bottom just above the screen's bottom edge.
    f.move(f.x(), f.y() + flaeche.bottom() - 4 - feld->mapToGlobal(feld->rect().bottomLeft()).y());
    warten();
    klicken(feld);
    ASSERT_NE(f.datumauswahl(), nullptr);
    Popover* popover = f.datumauswahl()->popover();
    ASSERT_NE(popover, nullptr);
    const QRect feldGlobal(feld->mapToGlobal(QPoint(0, 0)), feld->size());
    ASSERT_LE(popover->geometry().bottom(), feldGlobal.top()) << "shown above its field";
    QLineEdit* zeile = auswahlzeile(f);
    ASSERT_NO_FATAL_FAILURE(inDieStundenKlicken(zeile));
    tippen(f, QStringLiteral("abc"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    auto* hinweis = f.datumauswahl()->findChild<QLabel*>(QStringLiteral("hinweis"));
    ASSERT_NE(hinweis, nullptr);
    ASSERT_TRUE(hinweis->isVisible());
    EXPECT_LE(popover->geometry().bottom(), feldGlobal.top());
    // The notice whole inside the popover.
    EXPECT_GE(hinweis->height(), hinweis->heightForWidth(hinweis->width()));
    EXPECT_TRUE(
        popover->rect().contains(QRect(hinweis->mapTo(popover, QPoint(0, 0)), hinweis->size())));
    QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
    warten();
}

// Keys typed right after the click into a duration field, together with the click, all land in
// order in the line of the picker that the click opened ("02:30" with two early keys had become
// ":30", saved as 30min without a word).
TEST_F(ZeiterfassungTest, SchnellNachDemKlickGetippteDauer) {
    for (int sofort = 1; sofort <= 5; ++sofort) {
        SCOPED_TRACE(sofort);
        alarme.clear();
        bericht->setTaetigkeiten(nullptr);
        ZeiterfassungController f;
        ASSERT_TRUE(aktiv(f));
        klickUndSofortTippen(kind(f, "arbeitszeit"), QStringLiteral("02:30"), sofort);
        ASSERT_NE(auswahlzeile(f), nullptr);
        EXPECT_EQ(auswahlzeile(f)->text(), QStringLiteral("02:30"));
        // Read once the user leaves the field; back in it, the picker opens again.
        klicken(kind(f, "fahrstrecke"));
        klicken(kind(f, "arbeitszeit"));
        EXPECT_NE(f.datumauswahl(), nullptr);
        QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
        warten();
        klicken(kind<QPushButton>(f, "fertig"));
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Erfassung fortsetzen?"));
        const auto t = gespeichert(bericht);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->arbeitszeit(), 9000.0);
    }
    // The extended entry's durations alike: every key lands in the picker's line.
    for (int sofort = 1; sofort <= 5; ++sofort) {
        SCOPED_TRACE(sofort);
        Halter halter;
        halter.t[1]->clear();
        ZeiterfassungErweitertController g;
        halter.geben(g);
        ASSERT_TRUE(aktiv(g));
        klickUndSofortTippen(kind(g, "ueberstunden1"), QStringLiteral("02:30"), sofort);
        ASSERT_NE(g.datumauswahl(), nullptr);
        auto* zeile =
            g.datumauswahl()->findChild<QWidget*>(QStringLiteral("datum"))->findChild<QLineEdit*>();
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->text(), QStringLiteral("02:30"));
        // The picker covers the fields below its own: Return takes the line.
        QTest::keyClick(g.windowHandle(), Qt::Key_Return);
        warten();
        EXPECT_EQ(g.datumauswahl(), nullptr);
        EXPECT_EQ(text(g, "ueberstunden1"), modell->getZeitText(9000));
        // Back in the field, the picker opens again.
        klicken(kind(g, "personalnummer"));
        klicken(kind(g, "ueberstunden1"));
        EXPECT_NE(g.datumauswahl(), nullptr);
        QTest::keyClick(g.windowHandle(), Qt::Key_Escape);
        warten();
        klicken(kind<QPushButton>(g, "fertig"));
        EXPECT_FALSE(g.isVisible());
        EXPECT_EQ(*halter.t[1], modell->getZeitText(9000));
    }
}

// A clock time and a date typed right after the click or the Tab that gives their field the
// focus, before its picker has opened: the picker takes every key (the read-only field had
// dropped those that came first, and "Fertig" then saved the picker's start value), and the
// entry keeps what the field shows. A date typed as the field shows it, with a two-digit year,
// is read so as well.
TEST_F(ZeiterfassungTest, SchnellNachDemFokusGetippteUhrzeitUndDatum) {
    struct Fall {
        const char* feld;
        const char* vorher;  // the field Tab leaves; none: a click into the field
        const char* tasten;
        const char* gezeigt;
    };
    const Fall faelle[] = {{"arbeitszeitBeginn", nullptr, "0745", "07:45"},
                           {"arbeitszeitBeginn", nullptr, "07:45", "07:45"},
                           {"arbeitszeitBeginn", nullptr, "7:45", "07:45"},
                           {"arbeitszeitBeginn", "anfahrtpauschale", "07:45", "07:45"},
                           {"datum", nullptr, "14.12.2026", "14.12.26"},
                           {"datum", nullptr, "14.12.26", "14.12.26"},
                           {"datum", "unsichtbarerFokus", "14.12.26", "14.12.26"}};
    for (const Fall& fall : faelle) {
        for (int sofort = 1; sofort <= 3; ++sofort) {
            SCOPED_TRACE(std::string(fall.tasten) + (fall.vorher ? " Tab " : " Klick ") +
                         std::to_string(sofort));
            alarme.clear();
            bericht->setTaetigkeiten(nullptr);
            ZeiterfassungController f;
            ASSERT_TRUE(aktiv(f));
            const QString tasten = QString::fromLatin1(fall.tasten);
            if (fall.vorher) {
                kind<QWidget>(f, fall.vorher)->setFocus(Qt::OtherFocusReason);
                warten();
                sofortTippen(f.windowHandle(), u'⇥' + tasten, sofort + 1);
            } else {
                klickUndSofortTippen(kind(f, fall.feld), tasten, sofort);
            }
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            warten();
            EXPECT_EQ(f.datumauswahl(), nullptr);
            EXPECT_EQ(text(f, fall.feld), QString::fromLatin1(fall.gezeigt));
            klicken(kind<QPushButton>(f, "fertig"));
            ASSERT_EQ(alarme.size(), 1);
            const auto t = gespeichert(bericht);
            ASSERT_NE(t, nullptr);
            if (QLatin1String(fall.feld) == QLatin1String("datum"))
                EXPECT_EQ(t->datum().date(), QDate(2026, 12, 14));
            else
                EXPECT_EQ(t->arbeitszeitBeginn().time(), QTime(7, 45));
        }
    }
}

// A click and a Tab that come together: the focus went on, and so does the picker (it opened
// at the field the user had left, and took the clock time meant for the next one).
TEST_F(ZeiterfassungTest, KlickUndSofortTabOeffnetDieAuswahlDesNaechstenFeldes) {
    ZeiterfassungController f;
    ASSERT_TRUE(aktiv(f));
    klickUndSofortTippen(kind(f, "arbeitszeitBeginn"), QStringLiteral("⇥"), 1);
    EXPECT_EQ(QApplication::focusWidget(),
              f.datumauswahl() ? f.datumauswahl()->focusWidget() : nullptr);
    ASSERT_NE(f.eingabekontext(), nullptr);
    EXPECT_EQ(f.eingabekontext()->objectName(), QStringLiteral("arbeitszeitEnde"));
    tippen(f, "0800");
    QTest::keyClick(f.windowHandle(), Qt::Key_Return);
    warten();
    EXPECT_EQ(text(f, "arbeitszeitBeginn"), QString());
    EXPECT_EQ(text(f, "arbeitszeitEnde"), QStringLiteral("08:00"));
}

// The date picker's own line takes a date as the field shows it ("14.12.26"; its own form has a
// four-digit year, and the field put back the previous date), however the user finishes.
TEST_F(ZeiterfassungTest, DatumInDerFormDesFeldesInDerZeileDerAuswahl) {
    enum class Weg { Return, Tab, Knopf };
    struct Fall {
        const char* tasten;
        QDate tag;
    };
    const Fall faelle[] = {{"14.12.26", QDate(2026, 12, 14)},
                           {"03.04.26", QDate(2026, 4, 3)},
                           {"3.4.26", QDate(2026, 4, 3)},
                           {"14.12.2026", QDate(2026, 12, 14)}};
    for (const Fall& fall : faelle) {
        for (const Weg weg : {Weg::Return, Weg::Tab, Weg::Knopf}) {
            SCOPED_TRACE(std::string(fall.tasten) + " " + std::to_string(int(weg)));
            alarme.clear();
            auto t = std::make_shared<Taetigkeit>();
            t->setDatum(QDateTime(QDate(2025, 6, 15), QTime(8, 0)));
            bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
            ZeiterfassungController f;
            f.setTaetigkeit(t);
            ASSERT_TRUE(aktiv(f));
            ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "datum", QString::fromLatin1(fall.tasten)));
            if (weg == Weg::Knopf)
                klicken(f.datumauswahl()->findChild<QPushButton*>(QStringLiteral("fertig")));
            else
                QTest::keyClick(f.windowHandle(), weg == Weg::Tab ? Qt::Key_Tab : Qt::Key_Return);
            warten();
            tagUebernommen(f, *t, fall.tag, alarme);
        }
    }
}

// A year typed halfway ("14.12.202") is neither taken nor put back to the previous date: the
// picker says so and stays open with the text; Escape leaves the entry as it was, the year
// typed to its end is taken.
TEST_F(ZeiterfassungTest, HalbesJahrInDerZeileDerAuswahlWirdGemeldet) {
    enum class Weg { Return, Tab, Knopf, Ausbessern, FensterZu };
    for (const Weg weg : {Weg::Return, Weg::Tab, Weg::Knopf, Weg::Ausbessern, Weg::FensterZu}) {
        SCOPED_TRACE(int(weg));
        alarme.clear();
        auto t = std::make_shared<Taetigkeit>();
        t->setDatum(QDateTime(QDate(2025, 6, 15), QTime(8, 0)));
        bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
        ZeiterfassungController f;
        f.setTaetigkeit(t);
        ASSERT_TRUE(aktiv(f));
        ASSERT_NO_FATAL_FAILURE(inAuswahlTippen(f, "datum", QStringLiteral("14.12.202")));
        const QPointer<Datumauswahl> auswahl = f.datumauswahl();
        if (weg == Weg::FensterZu) {
            // The window closed with the picker open: nothing taken, nothing asked.
            f.windowHandle()->close();
            warten();
            EXPECT_FALSE(f.isVisible());
            EXPECT_FALSE(popupOffen());
            EXPECT_TRUE(alarme.isEmpty());
            EXPECT_EQ(t->datum().date(), QDate(2025, 6, 15));
            continue;
        }
        if (weg == Weg::Knopf)
            klicken(auswahl->findChild<QPushButton*>(QStringLiteral("fertig")));
        else
            QTest::keyClick(f.windowHandle(), weg == Weg::Tab ? Qt::Key_Tab : Qt::Key_Return);
        warten();
        ASSERT_FALSE(auswahl.isNull());
        EXPECT_TRUE(auswahl->isVisible());
        const auto* hinweis = auswahl->findChild<QLabel*>(QStringLiteral("hinweis"));
        ASSERT_NE(hinweis, nullptr);
        EXPECT_TRUE(hinweis->isVisible());
        EXPECT_TRUE(hinweis->text().startsWith(QStringLiteral("Datum nicht erkannt: „14.12.202“")))
            << hinweis->text().toStdString();
        EXPECT_TRUE(auswahl->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(text(f, "datum"), QStringLiteral("15.06.25"));
        QDate erwartet(2025, 6, 15);
        if (weg == Weg::Ausbessern) {
            tippen(f, "6");
            EXPECT_FALSE(hinweis->isVisible());
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
            erwartet = QDate(2026, 12, 14);
        } else {
            QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
        }
        warten();
        EXPECT_EQ(f.datumauswahl(), nullptr);
        klicken(kind<QPushButton>(f, "fertig"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(t->datum().date(), erwartet);
    }
}

// A duration shown in its field ("2h") and typed over right after the click, before the picker
// has opened: the first key replaces it as it does in the picker ("30min" had become
// "2h30min", saved as 2h 30min), in the time entry and in the extended entry.
TEST_F(ZeiterfassungTest, SchnellNachDemKlickUeberDieDauerGetippt) {
    for (int sofort = 1; sofort <= 5; ++sofort) {
        SCOPED_TRACE(sofort);
        alarme.clear();
        auto t = std::make_shared<Taetigkeit>();
        t->setArbeitszeit(7200);
        bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
        ZeiterfassungController f;
        f.setTaetigkeit(t);
        ASSERT_TRUE(aktiv(f));
        ASSERT_EQ(text(f, "arbeitszeit"), QStringLiteral("2h"));
        klickUndSofortTippen(kind(f, "arbeitszeit"), QStringLiteral("30min"), sofort);
        // Every key in the picker's line, which does not read that form: the click on "Fertig"
        // hands it to the field, which does.
        ASSERT_NE(auswahlzeile(f), nullptr);
        EXPECT_EQ(auswahlzeile(f)->text(), QStringLiteral("30min"));
        klicken(kind<QPushButton>(f, "fertig"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_EQ(t->arbeitszeit(), 1800.0);
    }
    for (int sofort = 1; sofort <= 5; ++sofort) {
        SCOPED_TRACE(sofort);
        Halter halter;
        ZeiterfassungErweitertController g;
        halter.geben(g);
        ASSERT_TRUE(aktiv(g));
        ASSERT_EQ(text(g, "ueberstunden1"), QStringLiteral("1h"));
        klickUndSofortTippen(kind(g, "ueberstunden1"), QStringLiteral("02:30"), sofort);
        EXPECT_NE(g.datumauswahl(), nullptr);
        klicken(kind<QPushButton>(g, "fertig"));
        EXPECT_FALSE(g.isVisible());
        EXPECT_EQ(*halter.t[1], modell->getZeitText(9000));
    }
}

namespace {

// The editor page shown as its own window, filled from the sample report.
class SeiteneingabeTest : public EditorseitenTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        seiteErzeugen();
        seite->resize(1000, 700);
        seite->show();
        QApplication::setActiveWindow(seite.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
        seite->aktualisieren();
    }

    // The report's date set and shown anew; then a click into the page's date field, coming
    // from elsewhere, opens its picker. The picker's line, or none.
    QLineEdit* datumsauswahlOeffnen(const QDateTime& datum) {
        bericht->setDatum(datum);
        seite->aktualisieren();
        seite->findChild<QWidget*>("unsichtbarerFokus")->setFocus(Qt::OtherFocusReason);
        warten();
        klicken(seite->findChild<QLineEdit*>("datum"));
        const Datumauswahl* auswahl = seite->datumauswahl();
        EXPECT_NE(auswahl, nullptr);
        const auto* haupt =
            auswahl ? auswahl->findChild<QWidget*>(QStringLiteral("datum")) : nullptr;
        return haupt ? haupt->findChild<QLineEdit*>() : nullptr;
    }

    // The keys typed into the line of the date picker of the report at `vorher`, shown as
    // `gezeigt` (none: as Qt's field could show it), and finished as `weg` says. A valid
    // `genommen` is the report's date then, at once, also in the page's field; otherwise the
    // picker says it reads as none, keeps the text, and cancelled the report keeps its date.
    void datumszeilePruefen(const char* tasten, const char* gezeigt, const QDateTime& vorher,
                            const QDateTime& genommen, Abschluss weg) {
        QLineEdit* zeile = datumsauswahlOeffnen(vorher);
        ASSERT_NE(zeile, nullptr);
        auto* datum = seite->findChild<QLineEdit*>("datum");
        ASSERT_NE(datum, nullptr);
        const QString vorherGezeigt = datum->text();
        const QPointer<Datumauswahl> auswahl = seite->datumauswahl();
        tippen(*seite, QString::fromUtf8(tasten));
        const QString text = gezeigt ? QString::fromUtf8(gezeigt) : zeile->text();
        EXPECT_EQ(zeile->text(), text);
        ASSERT_NO_FATAL_FAILURE(abschliessen(*seite, auswahl, weg));
        if (genommen.isValid()) {
            EXPECT_EQ(seite->datumauswahl(), nullptr);
            EXPECT_EQ(bericht->datum(), genommen);
            EXPECT_EQ(datum->text(), Datenmodell::stringFromDateTime(genommen));
            return;
        }
        EXPECT_EQ(bericht->datum(), vorher);
        gemeldetDannAbgebrochen(*seite, auswahl, zeile, QStringLiteral("Datum"), text);
        EXPECT_EQ(seite->datumauswahl(), nullptr);
        EXPECT_EQ(bericht->datum(), vorher);
        EXPECT_EQ(datum->text(), vorherGezeigt);
    }
};

}  // namespace

// The report's date typed on the editor page right after the click into its field (the first
// key opened the picker and was dropped: "14.12.2026" became the 4th), or with a two-digit
// year as the page shows it (the line put back the previous date once the year was left).
TEST_F(SeiteneingabeTest, DatumSchnellOderInDerFormDerSeiteGetippt) {
    struct Fall {
        const char* tasten;
        int sofort;
    };
    const Fall faelle[] = {{"14.12.2026 10:00", 1},
                           {"14.12.2026 10:00", 3},
                           {"14.12.26 10:00", 2},
                           {"14.12.26 10:00", 0},
                           {"14.12.26 9:30", 0}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.tasten) + " " + std::to_string(fall.sofort));
        bericht->setDatum(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        seite->aktualisieren();
        auto* datum = seite->findChild<QLineEdit*>("datum");
        ASSERT_NE(datum, nullptr);
        // Away from the field first, so that the click gives it the focus.
        seite->findChild<QWidget*>("unsichtbarerFokus")->setFocus(Qt::OtherFocusReason);
        warten();
        const QString tasten = QString::fromLatin1(fall.tasten);
        if (fall.sofort > 0) {
            klickUndSofortTippen(datum, tasten, fall.sofort);
        } else {
            klicken(datum);
            ASSERT_NE(seite->datumauswahl(), nullptr);
            tippen(*seite, tasten);
        }
        QTest::keyClick(seite->windowHandle(), Qt::Key_Return);
        warten();
        EXPECT_EQ(seite->datumauswahl(), nullptr);
        const QTime zeit = tasten.endsWith(QStringLiteral("10:00")) ? QTime(10, 0) : QTime(9, 30);
        EXPECT_EQ(bericht->datum(), QDateTime(QDate(2026, 12, 14), zeit));
        EXPECT_EQ(datum->text(), Datenmodell::stringFromDateTime(bericht->datum()));
    }
}

// The editor page's date and time picker at 15.06.2025 09:30: a line that shows no date, or a
// date outside the years a report may carry, is said to read as none and sets nothing, however
// the user finishes ("14.12.1026 09:30" had become 14.09.1752 00:00, "14", Backspace had kept
// 15.06.2025 unseen). The date typed in full is taken with the time the line shows. A day or
// time that does not exist stays as typed and sets nothing either (the line had cut the day to
// the months last one while it was typed, and made 02:09 of "25:99").
TEST_F(SeiteneingabeTest, UnlesbaresDatumDerSeiteSetztNichts) {
    struct Fall {
        const char* tasten;  // "⌦" presses Delete
        const char* zeile;   // what the line shows; none: Qt's field cannot show the year
        bool genommen;
    };
    const Fall faelle[] = {{"14\b", "1", false},
                           {"\b", "", false},
                           {"⌦", "", false},
                           {"14.12.0026", nullptr, false},
                           {"14.12.0026 11:45", nullptr, false},
                           {"14.12.1026 09:30", "14.12.1026 09:30", false},
                           {"14.12.1026 11:45", "14.12.1026 11:45", false},
                           {"29.02.2025 09:30", "29.02.2025 09:30", false},
                           {"31.04.2026 11:45", "31.04.2026 11:45", false},
                           {"14.12.2026 25:99", "14.12.2026 25:99", false},
                           {"14.12.2026 11:45", "14.12.2026 11:45", true}};
    const QDateTime vorher(QDate(2025, 6, 15), QTime(9, 30));
    for (const Fall& fall : faelle) {
        for (const Abschluss weg : {Abschluss::Return, Abschluss::Knopf, Abschluss::Tab}) {
            SCOPED_TRACE(std::string(fall.tasten) + " " + std::to_string(int(weg)));
            datumszeilePruefen(
                fall.tasten, fall.zeile, vorher,
                fall.genommen ? QDateTime(QDate(2026, 12, 14), QTime(11, 45)) : QDateTime(), weg);
        }
    }
}

// The editor page's date-and-time line belongs to the user alike (the report at 19.05.2027
// 09:30): "29.2.2024 10:15" had been taken as 19.05.2027 02:10, "14.12.2026 09:93" as 09:09,
// and "29.02.35 25:99" had shown "29.02.3525 99:30". The value the line shows is taken, with
// its date and its time, or the picker says it reads as none and the report keeps its date.
TEST_F(SeiteneingabeTest, ZeileDerAuswahlWirdErstBeimAbschlussGelesen) {
    const QDateTime vorher(QDate(2027, 5, 19), QTime(9, 30));
    struct Fall {
        const char* tasten;  // "⌃" presses Ctrl+A
        const char* zeile;   // the line as typed
        QDateTime genommen;  // invalid: the line reads as none
    };
    const Fall faelle[] = {
        {"14.12.2026 09:93", "14.12.2026 09:93", {}},
        {"14.12.2026 00:60", "14.12.2026 00:60", {}},
        {"29.2.2024 10:15", "29.2.2024 10:15", QDateTime(QDate(2024, 2, 29), QTime(10, 15))},
        {"29.02.35 25:99", "29.02.35 25:99", {}},
        {"⌃29.02.35 25:99", "29.02.35 25:99", {}},
        {"⌃29.2.2024 10:15", "29.2.2024 10:15", QDateTime(QDate(2024, 2, 29), QTime(10, 15))},
        {"⌃31.04.2026 10:00", "31.04.2026 10:00", {}},
        {"⌃31.12.2026 10:00", "31.12.2026 10:00", QDateTime(QDate(2026, 12, 31), QTime(10, 0))},
        {"⌃14.12.26 745", "14.12.26 745", QDateTime(QDate(2026, 12, 14), QTime(7, 45))},
        {"⌃31.12.2026", "31.12.2026", {}},
        {"⌃07:45", "07:45", {}},
    };
    for (const Fall& fall : faelle) {
        for (const Abschluss weg : {Abschluss::Return, Abschluss::Knopf, Abschluss::Tab}) {
            SCOPED_TRACE(std::string(fall.tasten) + " " + std::to_string(int(weg)));
            datumszeilePruefen(fall.tasten, fall.zeile, vorher, fall.genommen, weg);
        }
    }
}

namespace {

// Ways to choose a day in the calendar of an open date picker, starting at 11.06.2025: a click
// on a day (the shown one, or the one after it), then keys into the calendar ("→", "↓" press
// Right and Down, digits type a date), finished with Return or "Fertig".
struct Kalenderwahl {
    int klickAufTag;  // days after the shown one
    const char* tasten;
    bool knopf;
    QDate tag;
};

const QDate kKalenderAnfang(2025, 6, 11);  // a Wednesday: the day after is in the same row

const Kalenderwahl kKalenderwahlen[] = {
    {0, "→", false, QDate(2025, 6, 12)},         {0, "↓", false, QDate(2025, 6, 18)},
    {0, "→", true, QDate(2025, 6, 12)},          {0, "↓", true, QDate(2025, 6, 18)},
    {1, "→", false, QDate(2025, 6, 13)},         {1, "→→↓", true, QDate(2025, 6, 21)},
    {0, "14.6.2025", false, QDate(2025, 6, 14)}, {0, "←←", true, QDate(2025, 6, 9)}};

// Chooses the day in the open picker's calendar as the case says and finishes; a date typed
// into the calendar gets `uhrzeit` typed after it (the line of a date and time needs one).
void imKalenderWaehlen(QWidget& fenster, Datumauswahl* auswahl, const Kalenderwahl& wahl,
                       const QString& uhrzeit = {}) {
    ASSERT_NE(auswahl, nullptr);
    auto* kalender = auswahl->findChild<QCalendarWidget*>(QStringLiteral("datum2"));
    ASSERT_NE(kalender, nullptr);
    ASSERT_EQ(kalender->selectedDate(), kKalenderAnfang);
    auto* tage = kalender->findChild<QAbstractItemView*>();
    ASSERT_NE(tage, nullptr);
    const QModelIndex gezeigt = tage->currentIndex();
    const QModelIndex ziel = gezeigt.siblingAtColumn(gezeigt.column() + wahl.klickAufTag);
    ASSERT_TRUE(ziel.isValid());
    klicken(tage->viewport(), tage->visualRect(ziel).center());
    ASSERT_EQ(kalender->selectedDate(), kKalenderAnfang.addDays(wahl.klickAufTag));
    for (const QChar c : QString::fromUtf8(wahl.tasten)) {
        if (c == u'→' || c == u'←' || c == u'↓')
            QTest::keyClick(fenster.windowHandle(), c == u'→'   ? Qt::Key_Right
                                                    : c == u'←' ? Qt::Key_Left
                                                                : Qt::Key_Down);
        else
            Tastatur::tippen(fenster.windowHandle(), QString(c));
        warten();
    }
    // A typed date goes into the picker's line, which shows it as typed.
    if (QString::fromUtf8(wahl.tasten).at(0).isDigit()) {
        Tastatur::tippen(fenster.windowHandle(), uhrzeit);
        auto* zeile =
            auswahl->findChild<QWidget*>(QStringLiteral("datum"))->findChild<QLineEdit*>();
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->text(), QString::fromUtf8(wahl.tasten) + uhrzeit);
    } else {
        EXPECT_EQ(kalender->selectedDate(), wahl.tag);
    }
    if (wahl.knopf)
        klicken(auswahl->findChild<QPushButton*>(QStringLiteral("fertig")));
    else
        QTest::keyClick(fenster.windowHandle(), Qt::Key_Return);
    warten();
}

}  // namespace

// The day the calendar of the time entry's date picker shows chosen when the user finishes is
// the day taken: chosen with the keys, it had been the day before them (only a click counted).
TEST_F(ZeiterfassungTest, ImKalenderMitTastenGewaehlterTag) {
    for (const Kalenderwahl& wahl : kKalenderwahlen) {
        SCOPED_TRACE(std::to_string(wahl.klickAufTag) + " " + wahl.tasten +
                     (wahl.knopf ? " Fertig" : " Return"));
        alarme.clear();
        auto t = std::make_shared<Taetigkeit>();
        t->setDatum(QDateTime(kKalenderAnfang, QTime(8, 0)));
        bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
        ZeiterfassungController f;
        f.setTaetigkeit(t);
        ASSERT_TRUE(aktiv(f));
        klicken(kind(f, "datum"));
        ASSERT_NO_FATAL_FAILURE(imKalenderWaehlen(f, f.datumauswahl(), wahl));
        tagUebernommen(f, *t, wahl.tag, alarme);
    }
}

// The same on the editor page: the report takes the day the calendar shows, at its time.
TEST_F(SeiteneingabeTest, ImKalenderMitTastenGewaehlterTag) {
    for (const Kalenderwahl& wahl : kKalenderwahlen) {
        SCOPED_TRACE(std::to_string(wahl.klickAufTag) + " " + wahl.tasten +
                     (wahl.knopf ? " Fertig" : " Return"));
        bericht->setDatum(QDateTime(kKalenderAnfang, QTime(9, 30)));
        seite->aktualisieren();
        auto* datum = seite->findChild<QLineEdit*>("datum");
        ASSERT_NE(datum, nullptr);
        seite->findChild<QWidget*>("unsichtbarerFokus")->setFocus(Qt::OtherFocusReason);
        warten();
        klicken(datum);
        ASSERT_NO_FATAL_FAILURE(
            imKalenderWaehlen(*seite, seite->datumauswahl(), wahl, QStringLiteral(" 09:30")));
        EXPECT_EQ(seite->datumauswahl(), nullptr);
        EXPECT_EQ(bericht->datum(), QDateTime(wahl.tag, QTime(9, 30)));
        EXPECT_EQ(datum->text(), Datenmodell::stringFromDateTime(bericht->datum()));
    }
}

// Text typed into a field with a list picker right after the click, before the picker opened:
// the field keeps it and no picker opens over it (one opened then, took the focus from the
// field the user typed in and stayed open over it).
TEST_F(MaterialeingabeTest, SchnellGetippteEinheitOhneAuswahlDarueber) {
    for (int sofort = 1; sofort <= 3; ++sofort) {
        SCOPED_TRACE(sofort);
        oeffnen({"m", "l"});
        klickUndSofortTippen(einheit, QStringLiteral("Stk"), sofort);
        EXPECT_FALSE(popupOffen());
        EXPECT_FALSE(f->auswahlOffen());
        EXPECT_EQ(QApplication::focusWidget(), einheit);
        EXPECT_EQ(einheit->text(), QStringLiteral("Stk"));
        f.reset();
    }
}

TEST_F(ZeiterfassungTest, SchnellGetippterNameOhneAuswahlDarueber) {
    *modell->mitarbeiterauswahl() = {{"Meier"}, {"Schulz"}};
    *modell->fahrtpauschalenauswahl() = {{"Zone 1"}, {"Zone 2"}};
    *modell->historieSpesen() = QStringList{"12,00", "8,50"};
    // Some keys at once with the click, the others after the picker opened; or all of them.
    for (const int sofort : {1, 5}) {
        SCOPED_TRACE(sofort);
        ZeiterfassungController f;
        ASSERT_TRUE(aktiv(f));
        for (const char* feld : {"name", "abfahrtpauschale"}) {
            klickUndSofortTippen(kind(f, feld), QStringLiteral("Huber"), sofort);
            EXPECT_FALSE(popupOffen()) << feld;
            EXPECT_EQ(f.textauswahl(), nullptr) << feld;
            EXPECT_EQ(QApplication::focusWidget(), kind(f, feld));
            EXPECT_EQ(text(f, feld), QStringLiteral("Huber"));
        }
        Halter halter;
        halter.t[5]->clear();
        ZeiterfassungErweitertController g;
        halter.geben(g);
        ASSERT_TRUE(aktiv(g));
        klickUndSofortTippen(kind(g, "spesen"), QStringLiteral("19,75"), sofort);
        EXPECT_FALSE(popupOffen());
        EXPECT_EQ(g.textauswahl(), nullptr);
        EXPECT_EQ(text(g, "spesen"), QStringLiteral("19,75"));
    }
}

// A duration typed with no pause right after the click that opens its picker, into a field that
// holds a value (2h 30min): the click shows the picker with its line focused before any key
// comes, and every key lands in that line in order; Return takes it. The picker had opened
// from a queued notice, so that keys came before it or into a picker that was closing ("02:30"
// had given 30min or an empty field).
TEST_F(ZeiterfassungTest, DauerOhnePauseNachDemOeffnendenKlickGetippt) {
    struct Fall {
        const char* tasten;
        double sekunden;
    };
    const Fall faelle[] = {{"02:30", 9000}, {"1:15", 4500}, {"130", 5400}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.tasten);
        alarme.clear();
        auto t = std::make_shared<Taetigkeit>();
        t->setArbeitszeit(9000);
        bericht->setTaetigkeiten(std::make_shared<TaetigkeitListe>(TaetigkeitListe{t}));
        ZeiterfassungController f;
        f.setTaetigkeit(t);
        ASSERT_TRUE(aktiv(f));
        // The click and every key handed over at once, before any queued work runs.
        const QString tasten = QString::fromLatin1(fall.tasten);
        klickUndSofortTippen(kind(f, "arbeitszeit"), tasten, int(tasten.size()));
        QLineEdit* zeile = auswahlzeile(f);
        ASSERT_NE(zeile, nullptr);
        EXPECT_EQ(zeile->text(), QString::fromLatin1(fall.tasten));
        QTest::keyClick(f.windowHandle(), Qt::Key_Return);
        warten();
        EXPECT_EQ(f.datumauswahl(), nullptr);
        EXPECT_EQ(text(f, "arbeitszeit"), modell->getZeitText(fall.sekunden));
        klicken(kind<QPushButton>(f, "fertig"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(alarme.isEmpty());
        EXPECT_EQ(t->arbeitszeit(), fall.sekunden);
    }
}
