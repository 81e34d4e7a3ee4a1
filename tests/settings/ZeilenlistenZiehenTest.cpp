#include <QGuiApplication>
#include <QLineEdit>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "support/Mausziehen.h"
#include "support/Ordnerinhalt.h"
#include "support/Tastatur.h"
#include "views/Zeilenlistenansicht.h"

namespace {

using Seite = KonfigurationAktiveElementeAuswahleintraegeController;

// The selection entries reordered with the mouse, as the user drags them: a press on a row, a
// move, and the release above another row, on an X server (the drag runs its own loop). What
// the saved configuration holds afterwards is compared whole with the files of the model set
// to the expected order by hand.
class ZeilenlistenZiehenX11 : public EinstellungsseitenTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "braucht einen X-Server: mit --x11 starten, wie ctest es tut";
        EinstellungsseitenTest::SetUp();
    }
    QList<Auswahleintrag>& eintraege() { return m->auswahleintraege()->auswahleintraege(1); }
    // Entries "A", "B", ... with a tick on every second one, so that a tick moves with its
    // entry.
    void setzen(const QStringList& namen) {
        eintraege().clear();
        for (const QString& n : namen) {
            Auswahleintrag e;
            e.setBezeichnung(n);
            e.setAusgewaehlt(n.at(0).unicode() % 2 == 0);
            eintraege().append(e);
        }
    }
    static QStringList buchstaben(const char* s) {
        QStringList l;
        for (const QChar c : QString::fromLatin1(s)) l.append(QString(c));
        return l;
    }
    QString namen() {
        QStringList s;
        for (const Auswahleintrag& e : eintraege()) s += e.bezeichnung();
        return s.join(QLatin1Char(','));
    }
    // The saved configuration equals the one of the model holding exactly `erwartet`.
    void gespeichertWie(const QStringList& erwartet) {
        ASSERT_TRUE(m->speichern(true));
        const QMap<QString, QByteArray> gespeichert = ordnerinhalt(k->pfad());
        EXPECT_EQ(namen().toStdString(), erwartet.join(QLatin1Char(',')).toStdString());
        setzen(erwartet);
        ASSERT_TRUE(m->speichern(true));
        const QMap<QString, QByteArray> soll = ordnerinhalt(k->pfad());
        EXPECT_TRUE(gleicheDateien(gespeichert, soll));
    }
};

// Every drop the list allows moves the entry, with its tick, there; a drop on the entry's own
// place, the place below it, onto the middle of a row, or a drag of the new-entry row moves
// nothing.
TEST_F(ZeilenlistenZiehenX11, EintragAnEineAndereStelleGezogen) {
    enum class Ziel { Ueber, Auf };
    const struct Fall {
        int von;
        int nach;
        Ziel ziel;
        bool zieht;  // whether a drag starts at all
        const char* erwartet;
    } faelle[] = {
        {0, 3, Ziel::Ueber, true, "BCADE"},  {3, 0, Ziel::Ueber, true, "DABCE"},
        {1, 5, Ziel::Ueber, true, "ACDEB"},  // above the new-entry row: to the end
        {4, 1, Ziel::Ueber, true, "AEBCD"},  {1, 1, Ziel::Ueber, true, "ABCDE"},
        {1, 2, Ziel::Ueber, true, "ABCDE"},  {0, 3, Ziel::Auf, true, "ABCDE"},
        {5, 1, Ziel::Ueber, false, "ABCDE"},  // the new-entry row is not dragged
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 nach %2%3")
                         .arg(f.von)
                         .arg(f.ziel == Ziel::Auf ? "auf " : "über ")
                         .arg(f.nach)
                         .toStdString());
        setzen(buchstaben("ABCDE"));
        Seite& seite = gezeigteSeite<Seite>();
        Zeilenlistenansicht* t = seite.eintraege();
        const QPoint nach = f.ziel == Ziel::Auf ? aufZeile(*t, f.nach) : ueberZeile(*t, f.nach);
        EXPECT_EQ(mausZiehen(*t, aufZeile(*t, f.von), nach), f.zieht);
        // The list shows the new order, and no editor opened on the way.
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(t->model()->index(r, 0).data().toString(), QString(QChar(f.erwartet[r])));
        EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        // A moved entry is the current row, so that the keys go on there.
        const QString erwartet = QString::fromLatin1(f.erwartet);
        if (erwartet != QLatin1String("ABCDE")) {
            EXPECT_EQ(t->currentRow(), erwartet.indexOf(QChar(u'A' + f.von)));
        }
        gespeichertWie(buchstaben(f.erwartet));
    }
}

// An entry being typed into ends its edit into itself when another entry is pressed to be
// dragged, and the text stays with it wherever the rows go.
TEST_F(ZeilenlistenZiehenX11, OffeneEingabeBleibtBeimZiehenInIhremEintrag) {
    setzen(buchstaben("ABC"));
    Seite& seite = gezeigteSeite<Seite>();
    Zeilenlistenansicht* t = seite.eintraege();
    QTest::mouseClick(seite.windowHandle(), Qt::LeftButton, {},
                      t->viewport()->mapTo(&seite, aufZeile(*t, 0)));
    QTest::keyClick(seite.windowHandle(), Qt::Key_F2);
    QTest::keyClick(seite.windowHandle(), Qt::Key_End);
    Tastatur::tippen(seite.windowHandle(), "1");
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_TRUE(mausZiehen(*t, aufZeile(*t, 2), ueberZeile(*t, 0)));
    gespeichertWie({"C", "A1", "B"});
}

}  // namespace
