#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDial>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "editor/Datumauswahl.h"
#include "editor/Datumsfeld.h"
#include "platform/widgets/Popover.h"
#include "support/Tastatur.h"
#include "support/Zeitzone.h"

namespace {

// An owner that records its answers and the value it read when confirmed.
class Besitzer : public DatumauswahlDelegat {
  public:
    void datumauswahlFertig(Datumauswahl& auswahl) override {
        antworten.append(QStringLiteral("fertig"));
        dauer = auswahl.getTimeInterval();
        datum = auswahl.datum();
    }
    void datumauswahlAbbruch(Datumauswahl&) override {
        antworten.append(QStringLiteral("abbruch"));
    }
    QStringList antworten;
    double dauer = -1;
    QDateTime datum;
};

// Shows a picker in its popover at an anchor, as the owners do.
struct Geoeffnet {
    explicit Geoeffnet(const QString& layout) : auswahl(new Datumauswahl(layout)) {
        anker.resize(200, 30);
        anker.show();
    }
    void zeigen() {
        popover = auswahl->createPopover();
        QObject::connect(popover, &Popover::geschlossen, [this] { geschlossen++; });
        popover->zeigen(&anker);
    }
    // Shown for besitzer, the popover the active window.
    void zeigenFuer(DatumauswahlDelegat& besitzer) {
        auswahl->setDelegate(&besitzer);
        zeigen();
        QApplication::setActiveWindow(popover);
    }
    QWidget anker;
    QPointer<Datumauswahl> auswahl;
    QPointer<Popover> popover;
    int geschlossen = 0;
};

QDateTime heuteUm(int stunde, int minute) {
    return QDateTime(QDate::currentDate(), QTime(stunde, minute));
}

void loeschungenAbwarten() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The text line of the main picker "datum".
Datumsfeld* zeileVon(const Datumauswahl& auswahl) {
    const auto* haupt = auswahl.findChild<QWidget*>(QStringLiteral("datum"));
    return haupt ? haupt->findChild<Datumsfeld*>() : nullptr;
}

}  // namespace

TEST(Datumauswahl, DauernInSekundenOhneUeberlaufUndOhneSekunden) {
    Datumauswahl auswahl(QStringLiteral("DatumauswahlNurZeit"));
    auto* feld = zeileVon(auswahl);
    ASSERT_NE(feld, nullptr);
    const struct {
        double gesetzt;
        const char* text;
        double gelesen;
    } faelle[] = {
        {5430, "01:30", 5400}, {0, "00:00", 0},     {25 * 3600.0, "25:00", 25 * 3600.0},
        {-5, "00:00", 0},      {150, "00:02", 120},
    };
    for (const auto& f : faelle) {
        auswahl.setTimeInterval(f.gesetzt);
        EXPECT_EQ(feld->text(), QString::fromLatin1(f.text)) << f.gesetzt;
        EXPECT_EQ(auswahl.getTimeInterval(), f.gelesen) << f.gesetzt;
    }
}

TEST(Datumauswahl, UhrzeitSchritteMitDerUhrUndDemFeldGespiegelt) {
    Geoeffnet g(QStringLiteral("DatumauswahlNurUhrzeit"));
    g.auswahl->setDtmin(900);
    g.auswahl->setDatum(heuteUm(8, 0));
    g.zeigen();
    auto* feld = zeileVon(*g.auswahl);
    auto* uhr = g.auswahl->findChild<QDial*>(QStringLiteral("datum2"));
    ASSERT_NE(feld, nullptr);
    ASSERT_NE(uhr, nullptr);
    EXPECT_EQ(feld->text(), QStringLiteral("08:00"));
    EXPECT_EQ(uhr->value(), 8 * 60);

    // One minute on the clock face moves a whole step; the field follows.
    uhr->setValue(8 * 60 + 1);
    EXPECT_EQ(g.auswahl->datum(), heuteUm(8, 15));
    EXPECT_EQ(feld->text(), QStringLiteral("08:15"));
    EXPECT_EQ(uhr->value(), 8 * 60 + 15);

    // 25 minutes further keeps the distance a whole step: 08:30.
    uhr->setValue(8 * 60 + 40);
    EXPECT_EQ(feld->text(), QStringLiteral("08:30"));

    // The minute arrow in the field: one step down.
    feld->setCursorPosition(4);
    QTest::keyClick(feld, Qt::Key_Down);
    EXPECT_EQ(g.auswahl->datum(), heuteUm(8, 15));
    EXPECT_EQ(uhr->value(), 8 * 60 + 15);
    EXPECT_EQ(g.auswahl->getTimeInterval(), 8 * 3600.0 + 15 * 60.0);
}

TEST(Datumauswahl, GetippteDauerMitSchrittUndReturnBestaetigt) {
    const struct {
        const char* getippt;
        double erwartet;
    } faelle[] = {
        {"08:01", 8 * 3600.0 + 15 * 60},
        {"07:59", 7 * 3600.0 + 45 * 60},
        {"08:00", 8 * 3600.0},
        {"26:00", 26 * 3600.0},
    };
    for (const auto& f : faelle) {
        Besitzer besitzer;
        Geoeffnet g(QStringLiteral("DatumauswahlNurZeit"));
        g.auswahl->setDelegate(&besitzer);
        g.auswahl->setDtmin(900);
        g.auswahl->setTimeInterval(8 * 3600.0);
        g.zeigen();
        auto* feld = zeileVon(*g.auswahl);
        ASSERT_NE(feld, nullptr);
        feld->selectAll();
        Tastatur::tippen(feld, QString::fromLatin1(f.getippt));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")}) << f.getippt;
        EXPECT_EQ(besitzer.dauer, f.erwartet) << f.getippt;
        EXPECT_EQ(g.geschlossen, 1);
        loeschungenAbwarten();
        EXPECT_TRUE(g.auswahl.isNull()) << "the popover deletes the picker after closing";
    }
}

TEST(Datumauswahl, KalenderUebernimmtDenTagMitDerUhrzeit) {
    Besitzer besitzer;
    Geoeffnet g(QStringLiteral("Datumauswahl"));
    g.auswahl->setDelegate(&besitzer);
    g.auswahl->setDatum(QDateTime(QDate(2026, 12, 14), QTime(7, 5)));
    g.zeigen();
    auto* feld = zeileVon(*g.auswahl);
    auto* kalender = g.auswahl->findChild<QCalendarWidget*>(QStringLiteral("datum2"));
    ASSERT_NE(feld, nullptr);
    ASSERT_NE(kalender, nullptr);
    EXPECT_EQ(feld->text(), QStringLiteral("14.12.2026 07:05"));
    EXPECT_EQ(kalender->selectedDate(), QDate(2026, 12, 14));

    Q_EMIT kalender->clicked(QDate(2026, 12, 24));
    EXPECT_EQ(feld->text(), QStringLiteral("24.12.2026 07:05"));
    g.auswahl->findChild<QPushButton*>(QStringLiteral("fertig"))->click();
    EXPECT_EQ(besitzer.datum, QDateTime(QDate(2026, 12, 24), QTime(7, 5)));
}

TEST(Datumauswahl, AntwortenUndSchliessen) {
    // Abbruch and Escape answer datumauswahlAbbruch and close.
    for (const bool taste : {false, true}) {
        Besitzer besitzer;
        Geoeffnet g(QStringLiteral("DatumauswahlNurDatum"));
        g.auswahl->setDelegate(&besitzer);
        g.zeigen();
        if (taste)
            QTest::keyClick(g.auswahl->findChild<QWidget*>(QStringLiteral("datum")),
                            Qt::Key_Escape);
        else
            g.auswahl->findChild<QPushButton*>(QStringLiteral("abbruch"))->click();
        EXPECT_EQ(besitzer.antworten, QStringList{QStringLiteral("abbruch")}) << taste;
        EXPECT_EQ(g.geschlossen, 1) << taste;
    }
    // A click outside closes without an answer.
    {
        Besitzer besitzer;
        Geoeffnet g(QStringLiteral("DatumauswahlNurUhrzeit"));
        g.auswahl->setDelegate(&besitzer);
        g.zeigen();
        g.popover->close();
        EXPECT_TRUE(besitzer.antworten.isEmpty());
        EXPECT_EQ(g.geschlossen, 1);
        loeschungenAbwarten();
        EXPECT_TRUE(g.popover.isNull());
        EXPECT_TRUE(g.auswahl.isNull());
    }
    // An owner without answers gets none; Fertig and Abbruch still close.
    for (const char* knopf : {"fertig", "abbruch"}) {
        Geoeffnet g(QStringLiteral("Datumauswahl"));
        g.zeigen();
        g.auswahl->findChild<QPushButton*>(QString::fromLatin1(knopf))->click();
        EXPECT_EQ(g.geschlossen, 1) << knopf;
    }
}

TEST(Datumauswahl, HeuteAendertDenWertUndLaesstDasPopoverOffen) {
    Besitzer besitzer;
    Geoeffnet g(QStringLiteral("Datumauswahl"));
    g.auswahl->setDelegate(&besitzer);
    g.auswahl->setDatum(QDateTime(QDate(2020, 1, 1), QTime(10, 0)));
    g.zeigen();
    g.auswahl->findChild<QPushButton*>(QStringLiteral("heute"))->click();
    EXPECT_EQ(g.auswahl->datum().date(), QDate::currentDate());
    EXPECT_EQ(g.auswahl->findChild<QCalendarWidget*>(QStringLiteral("datum2"))->selectedDate(),
              QDate::currentDate());
    EXPECT_TRUE(besitzer.antworten.isEmpty());
    EXPECT_EQ(g.geschlossen, 0);
    EXPECT_TRUE(g.popover->isVisible());
}

TEST(Datumauswahl, NeuesPopoverLoestDasAlte) {
    Geoeffnet g(QStringLiteral("DatumauswahlNurZeit"));
    g.zeigen();
    QPointer<Popover> alt = g.popover;
    Popover* neu = g.auswahl->createPopover();
    EXPECT_NE(neu, alt.data());
    EXPECT_EQ(g.auswahl->popover(), neu);
    EXPECT_EQ(neu->inhalt(), g.auswahl.data());
    EXPECT_EQ(g.geschlossen, 0) << "the released popover no longer reports";
    loeschungenAbwarten();
    EXPECT_TRUE(alt.isNull());
    EXPECT_FALSE(g.auswahl.isNull());
    delete neu;
}

// A click into the line places the caret where it lands and selects nothing: the keys typed then
// edit the text there as in any text line (a click had selected the section it landed in, for
// the digits to fill it).
TEST(Datumauswahl, KlickInDieZeileSetztNurDieEinfuegemarke) {
    struct Fall {
        const char* layout;
        const char* zeile;  // after End, two Backspaces and "45"
        double erwartet;    // seconds of the day, or the duration
    };
    const Fall faelle[] = {
        {"DatumauswahlNurUhrzeit", "10:45", 10 * 3600 + 45 * 60},
        {"DatumauswahlNurZeit", "10:45", 10 * 3600 + 45 * 60},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.layout);
        Geoeffnet g(QString::fromLatin1(f.layout));
        Besitzer besitzer;
        g.auswahl->setTimeInterval(10 * 3600 + 15 * 60);
        g.zeigenFuer(besitzer);
        auto* zeile = zeileVon(*g.auswahl);
        ASSERT_NE(zeile, nullptr);
        ASSERT_EQ(zeile->text(), QStringLiteral("10:15"));
        const QFontMetrics fm(zeile->font());
        QTest::mouseClick(
            zeile, Qt::LeftButton, {},
            QPoint(2 + fm.horizontalAdvance(QStringLiteral("1")), zeile->height() / 2));
        EXPECT_FALSE(zeile->hasSelectedText());
        // The digit goes in beside the caret, the rest of the text stays.
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_EQ(zeile->text().size(), 6) << zeile->text().toStdString();
        EXPECT_EQ(QString(zeile->text()).remove(zeile->cursorPosition() - 1, 1),
                  QStringLiteral("10:15"));
        // Backspace takes it back as its key; Delete at the end does nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(zeile->text(), QStringLiteral("10:15"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        Tastatur::tippen(QApplication::focusWidget(), QStringLiteral("45"));
        EXPECT_EQ(zeile->text(), QString::fromLatin1(f.zeile));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(besitzer.antworten, QStringList{"fertig"});
        EXPECT_EQ(besitzer.dauer, f.erwartet);
    }
}

// Keys as other keyboards send them: digits with Shift (as on a French one), the colon and the
// full stop with Shift or AltGr. Each counts as the character it types (the duration line had
// taken a colon with Shift as text, "1:15" becoming 15:00); with Control a key is a shortcut
// and types nothing.
TEST(Datumauswahl, ZeichenMitModifikatorenGetippt) {
    struct Fall {
        const char* layout;
        const char* tasten;
        Qt::KeyboardModifiers modifikatoren;
        const char* zeile;
    };
    const Fall faelle[] = {
        {"DatumauswahlNurZeit", "1:15", Qt::ShiftModifier, "1:15"},
        {"DatumauswahlNurZeit", "1:15", Qt::GroupSwitchModifier, "1:15"},
        {"DatumauswahlNurZeit", "1:15", Qt::ShiftModifier | Qt::KeypadModifier, "1:15"},
        {"DatumauswahlNurZeit", "0115", Qt::ShiftModifier, "0115"},
        {"DatumauswahlNurZeit", "5", Qt::ControlModifier, "10:15"},
        {"DatumauswahlNurUhrzeit", "7:45", Qt::ShiftModifier, "7:45"},
        {"DatumauswahlNurUhrzeit", "7:45", Qt::GroupSwitchModifier, "7:45"},
        {"DatumauswahlNurDatum", "4.3.2026", Qt::ShiftModifier, "4.3.2026"},
        {"DatumauswahlNurDatum", "4.3.2026", Qt::GroupSwitchModifier, "4.3.2026"},
        {"DatumauswahlNurDatum", "4", Qt::ControlModifier, "15.06.2025"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.layout) + " " + f.tasten + " " +
                     std::to_string(f.modifikatoren.toInt()));
        Besitzer besitzer;
        Geoeffnet g(QString::fromLatin1(f.layout));
        g.auswahl->setDelegate(&besitzer);
        if (QLatin1String(f.layout) == QLatin1String("DatumauswahlNurDatum"))
            g.auswahl->setDatum(QDateTime(QDate(2025, 6, 15), QTime(10, 15)));
        else
            g.auswahl->setTimeInterval(10 * 3600 + 15 * 60);
        g.zeigen();
        QApplication::setActiveWindow(g.popover);
        auto* feld = zeileVon(*g.auswahl);
        ASSERT_NE(feld, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), feld);
        for (const QChar c : QString::fromLatin1(f.tasten)) {
            const auto taste = Qt::Key(c.unicode());
            QTest::sendKeyEvent(QTest::Click, feld, taste, QString(c), f.modifikatoren);
        }
        EXPECT_EQ(feld->text(), QString::fromLatin1(f.zeile));
        QTest::keyClick(feld, Qt::Key_Return);
        EXPECT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")});
    }
}

// A year outside the years a picked date may have (a slip of a digit) is not clamped into the
// field's range ("14.12.1026" had been taken as 14.09.1752): the picker says so and answers
// nothing; its calendar offers no such year either.
TEST(Datumauswahl, JahrAusserhalbDesBereichsWirdGemeldet) {
    for (const char* layout : {"DatumauswahlNurDatum", "Datumauswahl"}) {
        SCOPED_TRACE(layout);
        Besitzer besitzer;
        Geoeffnet g(QString::fromLatin1(layout));
        g.auswahl->setDatum(QDateTime(QDate(2025, 6, 15), QTime(9, 30)));
        g.zeigenFuer(besitzer);
        auto* feld = zeileVon(*g.auswahl);
        ASSERT_NE(feld, nullptr);
        auto* kalender = g.auswahl->findChild<QCalendarWidget*>(QStringLiteral("datum2"));
        ASSERT_NE(kalender, nullptr);
        EXPECT_EQ(kalender->minimumDate(), QDate(1900, 1, 1));
        EXPECT_EQ(kalender->maximumDate(), QDate(2999, 12, 31));
        for (const char* jahr : {"1026", "3026", "1899"}) {
            Tastatur::tippen(feld, QStringLiteral("14.12.") + QLatin1String(jahr));
            EXPECT_EQ(feld->text().left(10), QStringLiteral("14.12.") + QLatin1String(jahr));
            g.auswahl->findChild<QPushButton*>(QStringLiteral("fertig"))->click();
            EXPECT_TRUE(besitzer.antworten.isEmpty()) << jahr;
            EXPECT_EQ(g.geschlossen, 0);
            EXPECT_EQ(g.auswahl->datum(), QDateTime(QDate(2025, 6, 15), QTime(9, 30)));
            const auto* hinweis = g.auswahl->findChild<QLabel*>(QStringLiteral("hinweis"));
            ASSERT_NE(hinweis, nullptr);
            EXPECT_FALSE(hinweis->isHidden());
            feld->selectAll();
        }
        const bool mitZeit = QLatin1String(layout) == QLatin1String("Datumauswahl");
        Tastatur::tippen(
            feld, mitZeit ? QStringLiteral("14.12.2026 09:30\r") : QStringLiteral("14.12.2026\r"));
        EXPECT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")});
        EXPECT_EQ(besitzer.datum, QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
    }
}

// Up and Down (and the step buttons beside the line) step the section the caret is in, from the
// value the line shows, held to the step, and write the line anew; a line that reads as no
// value is reported and stays as typed.
TEST(Datumauswahl, PfeiltastenUndSchrittknoepfeSchreibenDieZeileNeu) {
    struct Fall {
        const char* layout;
        double dtmin;
        QDateTime wert;
        const char* getippt;    // typed over the line, not finished; none: the line as shown
        int stelle;             // the caret
        const char* bedienung;  // "↑", "↓", "⇞" (Page Up) or a step button's name
        const char* zeile;
    };
    const QDateTime januar(QDate(2026, 1, 31), QTime(9, 30));
    const QDateTime acht = heuteUm(8, 0);
    const QDateTime dauer = heuteUm(1, 30);
    const Fall faelle[] = {
        {"Datumauswahl", 0, januar, nullptr, 0, "↑", "01.02.2026 09:30"},
        {"Datumauswahl", 0, januar, nullptr, 4, "↑", "28.02.2026 09:30"},
        {"Datumauswahl", 0, januar, nullptr, 8, "↓", "31.01.2025 09:30"},
        {"Datumauswahl", 0, januar, nullptr, 11, "↓", "31.01.2026 08:30"},
        {"Datumauswahl", 0, januar, "31.01.2026 23:59", 15, "↑", "01.02.2026 00:00"},
        {"Datumauswahl", 0, januar, nullptr, 15, "⇞", "31.01.2026 09:40"},
        {"Datumauswahl", 0, januar, nullptr, 0, "hoeher", "01.02.2026 09:30"},
        {"DatumauswahlNurDatum", 0, januar, "1.3.2026", 0, "tiefer", "28.02.2026"},
        {"DatumauswahlNurDatum", 0, januar, "31.12.2999", 8, "↑", "31.12.2999"},
        {"DatumauswahlNurUhrzeit", 900, acht, nullptr, 4, "↑", "08:15"},
        {"DatumauswahlNurUhrzeit", 900, acht, nullptr, 4, "tiefer", "07:45"},
        {"DatumauswahlNurUhrzeit", 900, acht, nullptr, 1, "↓", "07:00"},
        {"DatumauswahlNurUhrzeit", 0, acht, "8:10", 3, "↑", "08:11"},
        {"DatumauswahlNurZeit", 0, dauer, nullptr, 0, "↑", "02:30"},
        {"DatumauswahlNurZeit", 0, dauer, "01:30", 4, "↓", "01:29"},
        {"DatumauswahlNurZeit", 0, dauer, "00:00", 4, "↓", "00:00"},
        {"DatumauswahlNurZeit", 900, dauer, nullptr, 4, "hoeher", "01:45"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.layout) + " " + (f.getippt ? f.getippt : "") + " " +
                     std::to_string(f.stelle) + " " + f.bedienung);
        Geoeffnet g(QString::fromLatin1(f.layout));
        g.auswahl->setDtmin(f.dtmin);
        g.auswahl->setDatum(f.wert);
        g.zeigen();
        Datumsfeld* zeile = zeileVon(*g.auswahl);
        ASSERT_NE(zeile, nullptr);
        if (f.getippt) {
            zeile->selectAll();
            Tastatur::tippen(zeile, QString::fromLatin1(f.getippt));
        }
        zeile->setCursorPosition(f.stelle);
        const QString bedienung = QString::fromUtf8(f.bedienung);
        if (bedienung == u"↑" || bedienung == u"↓")
            QTest::keyClick(zeile, bedienung == u"↑" ? Qt::Key_Up : Qt::Key_Down);
        else if (bedienung == u"⇞")
            QTest::keyClick(zeile, Qt::Key_PageUp);
        else
            QTest::mouseClick(g.auswahl->findChild<QWidget*>(bedienung), Qt::LeftButton);
        EXPECT_EQ(zeile->text(), QString::fromLatin1(f.zeile));
        EXPECT_TRUE(g.auswahl->findChild<QLabel*>(QStringLiteral("hinweis"))->isHidden());
    }
    // A line that reads as none is not stepped from some other value: the picker says so.
    for (const char* knopf : {"", "hoeher"}) {
        Geoeffnet g(QStringLiteral("DatumauswahlNurUhrzeit"));
        g.auswahl->setDatum(heuteUm(8, 0));
        g.zeigen();
        Datumsfeld* zeile = zeileVon(*g.auswahl);
        ASSERT_NE(zeile, nullptr);
        zeile->selectAll();
        Tastatur::tippen(zeile, QStringLiteral("08:75"));
        if (*knopf)
            QTest::mouseClick(g.auswahl->findChild<QWidget*>(QString::fromLatin1(knopf)),
                              Qt::LeftButton);
        else
            QTest::keyClick(zeile, Qt::Key_Up);
        EXPECT_EQ(zeile->text(), QStringLiteral("08:75")) << knopf;
        EXPECT_FALSE(g.auswahl->findChild<QLabel*>(QStringLiteral("hinweis"))->isHidden());
        EXPECT_EQ(g.auswahl->datum(), heuteUm(8, 0));
    }
}

// The line of a freshly opened picker is plain text: it opens with its whole text selected, what
// is typed replaces it and stays exactly as typed, and it is read once on Return. The hours
// section had been selected and filled ("130" in a duration became 13 h, "745" in a clock time
// "74:5").
TEST(Datumauswahl, GetippteZeileBleibtWieGetippt) {
    struct Fall {
        const char* layout;
        const char* tasten;
        double erwartet;  // the duration, or the clock time's seconds of the day
    };
    const Fall faelle[] = {
        {"DatumauswahlNurZeit", "2", 2 * 3600},
        {"DatumauswahlNurZeit", "130", 3600 + 30 * 60},
        {"DatumauswahlNurUhrzeit", "745", 7 * 3600 + 45 * 60},
        {"DatumauswahlNurUhrzeit", "915", 9 * 3600 + 15 * 60},
        {"DatumauswahlNurUhrzeit", "7:05", 7 * 3600 + 5 * 60},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.layout) + " " + f.tasten);
        Besitzer besitzer;
        Geoeffnet g(QString::fromLatin1(f.layout));
        g.auswahl->setTimeInterval(10 * 3600 + 15 * 60);
        g.zeigenFuer(besitzer);
        auto* feld = zeileVon(*g.auswahl);
        ASSERT_NE(feld, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), feld);
        EXPECT_EQ(feld->selectedText(), QStringLiteral("10:15"));
        Tastatur::tippen(static_cast<QWidget*>(nullptr), QString::fromLatin1(f.tasten));
        EXPECT_EQ(feld->text(), QString::fromLatin1(f.tasten));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        ASSERT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")});
        EXPECT_EQ(besitzer.dauer, f.erwartet);
    }
}

// A day clicked in the calendar, then a key that is no digit, Backspace and Return: the picker
// answers the day clicked, which its line and calendar show (the calendar's own date editor had
// opened on "-" and Return had answered its value, the 1st).
TEST(Datumauswahl, KalenderHatKeinenEigenenDatumseditor) {
    for (const char* layout : {"DatumauswahlNurDatum", "Datumauswahl"}) {
        SCOPED_TRACE(layout);
        Besitzer besitzer;
        Geoeffnet g(QString::fromLatin1(layout));
        g.auswahl->setDatum(QDateTime(QDate(2025, 6, 15), QTime(9, 30)));
        g.zeigenFuer(besitzer);
        auto* kalender = g.auswahl->findChild<QCalendarWidget*>(QStringLiteral("datum2"));
        ASSERT_NE(kalender, nullptr);
        auto* tage = kalender->findChild<QAbstractItemView*>();
        ASSERT_NE(tage, nullptr);
        // Sunday the 15th and Wednesday the 11th share a row of the calendar.
        const QModelIndex gezeigt = tage->currentIndex();
        const QModelIndex elfter = gezeigt.siblingAtColumn(gezeigt.column() - 4);
        ASSERT_TRUE(elfter.isValid());
        QTest::mouseClick(tage->viewport(), Qt::LeftButton, {}, tage->visualRect(elfter).center());
        ASSERT_EQ(kalender->selectedDate(), QDate(2025, 6, 11));
        Tastatur::tippen(static_cast<QWidget*>(nullptr), QStringLiteral("-"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backspace);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        ASSERT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")});
        EXPECT_EQ(besitzer.datum, QDateTime(QDate(2025, 6, 11), QTime(9, 30)));
    }
}

// A clock time in the hour skipped by the change to summer time (29.03.2026 02:30 in Berlin) does
// not exist: the picker says so, naming the clock's jump, and answers nothing (it had answered
// 03:30). The hour after it is taken.
TEST(Datumauswahl, ZeitInDerSommerzeitLueckeWirdGemeldet) {
    const Zeitzone berlin("Europe/Berlin");
    static const char* const kLuecke =
        "„29.03.2026 02:30“ gibt es nicht: an diesem Tag wird die Uhr von 2:00 auf 3:00 Uhr "
        "vorgestellt.";
    struct Fall {
        const char* layout;
        const char* tasten;
        const char* hinweis;
    };
    const Fall faelle[] = {{"Datumauswahl", "29.03.2026 02:30", kLuecke},
                           {"DatumauswahlNurUhrzeit", "02:30", kLuecke}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.layout);
        Besitzer besitzer;
        Geoeffnet g(QString::fromLatin1(f.layout));
        g.auswahl->setDelegate(&besitzer);
        const QDateTime vorher(QDate(2026, 3, 29), QTime(8, 0));
        g.auswahl->setDatum(vorher);
        g.zeigen();
        QApplication::setActiveWindow(g.popover);
        auto* feld = zeileVon(*g.auswahl);
        ASSERT_NE(feld, nullptr);
        Tastatur::tippen(static_cast<QWidget*>(nullptr), QString::fromUtf8(f.tasten));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        EXPECT_TRUE(besitzer.antworten.isEmpty());
        EXPECT_EQ(g.geschlossen, 0);
        EXPECT_EQ(g.auswahl->datum(), vorher);
        const auto* hinweis = g.auswahl->findChild<QLabel*>(QStringLiteral("hinweis"));
        ASSERT_NE(hinweis, nullptr);
        EXPECT_FALSE(hinweis->isHidden());
        EXPECT_EQ(hinweis->text().toStdString(), f.hinweis);
        // Mended to the hour after the gap, it is taken.
        feld->selectAll();
        Tastatur::tippen(
            static_cast<QWidget*>(nullptr),
            QString::fromUtf8(f.tasten).replace(QStringLiteral("02:30"), QStringLiteral("03:30")));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        ASSERT_EQ(besitzer.antworten, QStringList{QStringLiteral("fertig")});
        EXPECT_EQ(besitzer.datum, QDateTime(QDate(2026, 3, 29), QTime(3, 30)));
    }
}
