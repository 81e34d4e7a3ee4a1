#include <QLineEdit>
#include <functional>

#include "EinstellungsseitenTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Hauptansicht.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "store/Speicherwarteschlange.h"
#include "support/Ordnerinhalt.h"
#include "support/Tastatur.h"
#include "views/Zeilenlistenansicht.h"

namespace {

// The two settings lists in the program's main window, driven through its window as the
// window system delivers the user's keys and clicks (Delete through the Edit menu's shortcut)
// and saved with Ctrl+S; the saved configuration is compared whole with the files of the
// model set by hand to what the user meant.
class ZeilenlistenTasten : public EinstellungsseitenTest {
  protected:
    void SetUp() override {
        EinstellungsseitenTest::SetUp();
        // The program reads the configuration from its folder at the start.
        ASSERT_TRUE(m->speichern(true));
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen() = {k};
        dm.setAktiveApplikation(k);
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        Hauptansicht* h = delegate->hauptansicht();
        ASSERT_TRUE(h);
        ASSERT_TRUE(QTest::qWaitFor([h] { return !h->ladenAusstehend(); }, 30000));
        h->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(h));
        fenster = h->windowHandle();
        ansicht = qobject_cast<Applikationsansicht*>(k->ansicht());
        ASSERT_TRUE(ansicht);
        m = k->datenmodell();
    }
    void TearDown() override {
        delegate.reset();
        EinstellungsseitenTest::TearDown();
    }

    struct Liste {
        const char* pfad;
        // Sets the model's list to the texts; `neu` entries at the end as the page makes them.
        std::function<void(const QStringList&, int neu)> setzen;
    };
    QList<Liste> listen() {
        return {
            {"     Auswahleinträge",
             [this](const QStringList& texte, int neu) {
                 QList<Auswahleintrag>& l = m->auswahleintraege()->auswahleintraege(1);
                 l.clear();
                 for (const QString& t : texte) {
                     Auswahleintrag e;
                     e.setBezeichnung(t);
                     e.setVordefiniert(l.size() >= texte.size() - neu);
                     l.append(e);
                 }
             }},
            {"     Zusatzfelder",
             [this](const QStringList& texte, int) {
                 QList<QStringList> zeilen;
                 for (const QString& t : texte) zeilen.append({t});
                 m->zusatzfelder()->setAuswahlliste(1, zeilen);
             }},
        };
    }
    // The list's page shown with these texts; its list view.
    Zeilenlistenansicht* zeigen(const Liste& l, const QStringList& texte) {
        // Shown first (the page shown so far writes back), then filled anew from the model.
        ansicht->navigation(QString::fromUtf8(l.pfad));
        auto* seite = dynamic_cast<QWidget*>(ansicht->aktiveDetailansicht());
        EXPECT_TRUE(seite);
        if (!seite) return nullptr;
        l.setzen(texte, 0);
        dynamic_cast<DetailansichtProtokoll*>(seite)->aktualisieren();
        QApplication::processEvents();
        return seite->findChild<Zeilenlistenansicht*>();
    }
    void taste(Qt::Key t, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(fenster, t, mod);
    }
    void klick(Zeilenlistenansicht* t, int zeile) {
        const QModelIndex index = t->model()->index(zeile, 0);
        t->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(
            fenster, Qt::LeftButton, {},
            fenster->mapFromGlobal(t->viewport()->mapToGlobal(t->visualRect(index).center())));
    }
    // Ctrl+S, then the files compared whole with those of the model set to `erwartet`.
    void gespeichertWie(const Liste& l, const QStringList& erwartet, int neu) {
        taste(Qt::Key_S, Qt::ControlModifier);
        // Ctrl+S writes on the save writer: the folder is read once the save is on disk.
        Speicherwarteschlange::zentrale().warten();
        const QMap<QString, QByteArray> gespeichert = ordnerinhalt(k->pfad());
        ASSERT_FALSE(gespeichert.isEmpty());
        l.setzen(erwartet, neu);
        ASSERT_TRUE(m->speichern(true));
        const QMap<QString, QByteArray> soll = ordnerinhalt(k->pfad());
        EXPECT_TRUE(gleicheDateien(gespeichert, soll));
    }
    static QStringList eintraege(int n) {
        QStringList texte;
        for (int i = 0; i < n; ++i)
            texte.append(QStringLiteral("§ %1 N%1").arg(i, 2, 10, QLatin1Char('0')));
        return texte;
    }

    std::unique_ptr<AppDelegate> delegate;
    QWindow* fenster = nullptr;
    Applikationsansicht* ansicht = nullptr;
};

// Keys typed while the new-entry row is current start a new entry with all that is typed,
// the first key included, whether the keys come 40 ms apart or in one burst with no turn of
// the event loop between them.
TEST_F(ZeilenlistenTasten, TippenAufDerNeuzeileBeginntEinenEintrag) {
    const QString getippt = QStringLiteral("+b Ölfass€5:x");
    for (const Liste& l : listen())
        for (const bool ohnePause : {false, true}) {
            SCOPED_TRACE(std::string(l.pfad) + (ohnePause ? ", 1 ms" : ", 40 ms"));
            Zeilenlistenansicht* t = zeigen(l, eintraege(3));
            ASSERT_TRUE(t);
            klick(t, 2);
            taste(Qt::Key_Down);
            ASSERT_EQ(t->currentRow(), 3);
            if (ohnePause) {
                Tastatur::tippenOhnePause(fenster, getippt);
            } else {
                for (const QChar c : getippt) {
                    Tastatur::tippen(fenster, QString(c));
                    QTest::qWait(40);
                }
            }
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->text().toStdString(), getippt.toStdString());
            taste(Qt::Key_Return);
            gespeichertWie(l, eintraege(3) << getippt, 1);
        }
}

// Return on the new-entry row, Escape (the new entry, still empty, goes again), Ctrl+Home, a
// click on row 17, Delete: row 17 is gone, the row after it is current with no editor open,
// and what is typed next replaces that row's text.
TEST_F(ZeilenlistenTasten, LoeschenNachEscapeInEinemNeuenEintrag) {
    for (const Liste& l : listen()) {
        SCOPED_TRACE(l.pfad);
        Zeilenlistenansicht* t = zeigen(l, eintraege(25));
        ASSERT_TRUE(t);
        klick(t, 3);
        taste(Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(t->currentRow(), 25);
        taste(Qt::Key_Return);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        taste(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), t);
        EXPECT_EQ(t->rowCount(), 26);
        taste(Qt::Key_Home, Qt::ControlModifier);
        klick(t, 17);
        ASSERT_EQ(t->currentRow(), 17);
        taste(Qt::Key_Delete);
        EXPECT_EQ(t->currentRow(), 17);
        EXPECT_EQ(QApplication::focusWidget(), t);
        EXPECT_EQ(t->model()->index(17, 0).data().toString(), QStringLiteral("§ 18 N18"));
        Tastatur::tippen(fenster, QStringLiteral("K1"));
        taste(Qt::Key_Return);
        QStringList erwartet = eintraege(25);
        erwartet.removeAt(17);
        erwartet[17] = QStringLiteral("K1");
        gespeichertWie(l, erwartet, 0);
    }
}

// Delete on the last entry makes the one before it current; Escape in a new entry after
// something was typed and erased again also takes it back.
TEST_F(ZeilenlistenTasten, LoeschenAmEndeUndEscapeNachGeloeschtemText) {
    for (const Liste& l : listen()) {
        SCOPED_TRACE(l.pfad);
        Zeilenlistenansicht* t = zeigen(l, eintraege(4));
        ASSERT_TRUE(t);
        klick(t, 3);
        taste(Qt::Key_Delete);
        EXPECT_EQ(t->currentRow(), 2);
        EXPECT_EQ(QApplication::focusWidget(), t);
        taste(Qt::Key_Down);
        ASSERT_EQ(t->currentRow(), 3);
        Tastatur::tippen(fenster, QStringLiteral("ab\b\b"));
        taste(Qt::Key_Escape);
        EXPECT_EQ(t->rowCount(), 4);
        Tastatur::tippen(fenster, QStringLiteral("Z"));
        taste(Qt::Key_Return);
        gespeichertWie(l, eintraege(3) << QStringLiteral("Z"), 1);
    }
}

// Home and End go to the first and the last row of the list (the new-entry row), so that
// what is typed next lands there and not in the row the keys left.
TEST_F(ZeilenlistenTasten, Pos1UndEndeGehenZurErstenUndLetztenZeile) {
    for (const Liste& l : listen()) {
        SCOPED_TRACE(l.pfad);
        Zeilenlistenansicht* t = zeigen(l, eintraege(6));
        ASSERT_TRUE(t);
        klick(t, 5);
        taste(Qt::Key_Home);
        EXPECT_EQ(t->currentRow(), 0);
        Tastatur::tippen(fenster, QStringLiteral("€5 H"));
        taste(Qt::Key_Return);
        klick(t, 2);
        taste(Qt::Key_End);
        EXPECT_EQ(t->currentRow(), 6);
        Tastatur::tippen(fenster, QStringLiteral("Ende"));
        taste(Qt::Key_Return);
        QStringList erwartet = eintraege(6);
        erwartet[0] = QStringLiteral("€5 H");
        gespeichertWie(l, erwartet << QStringLiteral("Ende"), 1);
    }
}

}  // namespace
