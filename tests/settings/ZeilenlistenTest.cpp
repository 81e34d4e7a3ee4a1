#include <functional>
#include <memory>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "support/Ordnerinhalt.h"
#include "support/Tastatur.h"
#include "views/Zeilenlistenansicht.h"

namespace {

// The two settings lists edited through the view's own editor: the selection entries (a tick
// and a text per row) and a custom field's selection list (a text per row).
class Zeilenlisten : public EinstellungsseitenTest {
  protected:
    struct Liste {
        const char* name;
        bool haken;
        // Fills the list with the texts and shows its page.
        std::function<std::unique_ptr<QWidget>(const QStringList&)> zeigen;
        // Row r's text and tick in the model.
        std::function<QString(int)> text;
        std::function<bool(int)> angehakt;
        // Sets the model's list to the texts, ticks at the rows given.
        std::function<void(const QStringList&, const QList<int>&)> setzen;
    };
    QList<Liste> listen() {
        auto eintraege = [this]() -> QList<Auswahleintrag>& {
            return m->auswahleintraege()->auswahleintraege(1);
        };
        auto eintraegeSetzen = [eintraege](const QStringList& texte, const QList<int>& haken) {
            eintraege().clear();
            for (const QString& t : texte) {
                Auswahleintrag e;
                e.setBezeichnung(t);
                e.setAusgewaehlt(haken.contains(int(eintraege().size())));
                eintraege().append(e);
            }
        };
        auto zeilenSetzen = [this](const QStringList& texte, const QList<int>&) {
            QList<QStringList> zeilen;
            for (const QString& t : texte) zeilen.append({t});
            m->zusatzfelder()->setAuswahlliste(1, zeilen);
        };
        return {
            {"Auswahleinträge", true,
             [this, eintraegeSetzen](const QStringList& texte) {
                 eintraegeSetzen(texte, {});
                 return gezeigt<KonfigurationAktiveElementeAuswahleintraegeController>();
             },
             [eintraege](int r) { return eintraege().value(r).bezeichnung(); },
             [eintraege](int r) { return eintraege().value(r).ausgewaehlt(); }, eintraegeSetzen},
            {"Zusatzfelder", false,
             [this, zeilenSetzen](const QStringList& texte) {
                 zeilenSetzen(texte, {});
                 return gezeigt<KonfigurationAktiveElementeZusatzfelderController>();
             },
             [this](int r) { return m->zusatzfelder()->auswahlliste(1).value(r).value(0); },
             [](int) { return false; }, zeilenSetzen},
        };
    }
    // A page of its own for each case.
    template <class Seite>
    static std::unique_ptr<QWidget> gezeigt() {
        auto seite = std::make_unique<Seite>();
        aktivZeigen(*seite);
        seite->aktualisieren();
        return seite;
    }
    static Zeilenlistenansicht* liste(const QWidget& seite) {
        return seite.findChild<Zeilenlistenansicht*>();
    }
    // Clicks through the window at a point of a row: its text, its left margin or its tick.
    enum class Stelle { Text, Rand, Haken };
    static void klick(QWidget& seite, int r, Stelle stelle) {
        Zeilenlistenansicht* t = liste(seite);
        const QModelIndex index = t->model()->index(r, 0);
        t->scrollTo(index);
        const QRect zeile = t->visualRect(index);
        QPoint punkt = zeile.center();
        if (stelle == Stelle::Rand) punkt = QPoint(zeile.left() + 1, zeile.center().y());
        if (stelle == Stelle::Haken) punkt = t->hakenRechteck(r).center();
        QTest::mouseClick(seite.windowHandle(), Qt::LeftButton, {},
                          t->viewport()->mapTo(&seite, punkt));
    }
    static void taste(QWidget& seite, Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(seite.windowHandle(), t, m);
    }
    QMap<QString, QByteArray> dateien() const { return ordnerinhalt(k->pfad()); }
    static QStringList eintraege(int n) {
        QStringList texte;
        for (int i = 0; i < n; ++i)
            texte.append(QStringLiteral("Eintrag %1").arg(i, 4, 10, QLatin1Char('0')));
        return texte;
    }
};

// A row's text edited and confirmed with Return, then a click on another row's tick or margin,
// then typing: the keys go to the row clicked (its tick toggled by the click on it, its text
// replaced by what is typed), never into the row edited before; the files saved hold exactly
// that, compared whole with the files of the model set to it by hand.
TEST_F(Zeilenlisten, TippenNachKlickAufEineAndereZeileLandetDort) {
    const QStringList original = eintraege(3000);
    const struct Weg {
        const char* name;
        Stelle stelle;
    } wege[] = {{"Haken", Stelle::Haken}, {"Rand", Stelle::Rand}, {"Text", Stelle::Text}};
    for (const Liste& l : listen())
        for (const Weg& weg : wege) {
            if (weg.stelle == Stelle::Haken && !l.haken) continue;
            SCOPED_TRACE(std::string(l.name) + ", " + weg.name);
            const std::unique_ptr<QWidget> gezeigteSeite = l.zeigen(original);
            QWidget& seite = *gezeigteSeite;
            klick(seite, 3, Stelle::Text);
            taste(seite, Qt::Key_F2);
            taste(seite, Qt::Key_End);
            Tastatur::tippen(seite.windowHandle(), "€5-a");
            taste(seite, Qt::Key_Return);
            klick(seite, 6, weg.stelle);
            Tastatur::tippen(seite.windowHandle(), "-x");
            dynamic_cast<DetailansichtProtokoll&>(seite).uebernehmen();
            EXPECT_EQ(l.text(3), "Eintrag 0003€5-a");
            EXPECT_EQ(l.text(6), "-x");
            EXPECT_EQ(l.angehakt(6), weg.stelle == Stelle::Haken);
            ASSERT_TRUE(m->speichern(true));
            const QMap<QString, QByteArray> gespeichert = dateien();

            QStringList erwartet = original;
            erwartet[3] = QStringLiteral("Eintrag 0003€5-a");
            erwartet[6] = QStringLiteral("-x");
            l.setzen(erwartet, weg.stelle == Stelle::Haken ? QList<int>{6} : QList<int>{});
            ASSERT_TRUE(m->speichern(true));
            const QMap<QString, QByteArray> soll = dateien();
            EXPECT_TRUE(gleicheDateien(gespeichert, soll));
        }
}

// Whatever its first key ("-" as "+", digits, letters, umlauts, AltGr), a text typed on a row
// reached by a click, by Tab into the list or by F2 lands there whole and in that very row
// after the write-back; the other rows keep their texts.
TEST_F(Zeilenlisten, ErsteTasteLandetInDerErreichtenZeile) {
    const QStringList texte{"-a", "-",     "-g",     "--", "+b", "7x", "0",
                            "x-", "äpfel", "Ölfass", "ß",  "€5", "@",  ":"};
    struct Weg {
        const char* name;
        std::function<void(QWidget& seite)> dahin;
        int zeile;
        // Whether the row keeps its text before what is typed (the caret at its end).
        bool vorher;
    };
    const Weg wege[] = {
        {"Klick auf die Zeile", [](QWidget& s) { klick(s, 1, Stelle::Text); }, 1, false},
        {"Klick auf den Rand", [](QWidget& s) { klick(s, 1, Stelle::Rand); }, 1, false},
        {"F2 und Ende",
         [](QWidget& s) {
             klick(s, 1, Stelle::Text);
             taste(s, Qt::Key_F2);
             taste(s, Qt::Key_End);
         },
         1, true},
        {"Tab in die Liste",
         [](QWidget& s) {
             QWidget* davor = liste(s)->previousInFocusChain();
             while (davor &&
                    !(davor->isVisible() && davor->isEnabled() &&
                      (davor->focusPolicy() & Qt::TabFocus) && !liste(s)->isAncestorOf(davor)))
                 davor = davor->previousInFocusChain();
             ASSERT_TRUE(davor);
             davor->setFocus(Qt::TabFocusReason);
             taste(s, Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), liste(s));
         },
         0, false},
        {"Doppelklick",
         [](QWidget& s) {
             Zeilenlistenansicht* t = liste(s);
             const QPoint punkt =
                 t->viewport()->mapTo(&s, t->visualRect(t->model()->index(1, 0)).center());
             QTest::mouseDClick(s.windowHandle(), Qt::LeftButton, {}, punkt);
             ASSERT_TRUE(qobject_cast<QLineEdit*>(t->cellWidget(1)));
         },
         1, false},
    };
    for (const Liste& l : listen())
        for (const Weg& weg : wege)
            for (const QString& getippt : texte) {
                SCOPED_TRACE(
                    QStringLiteral("%1, %2, \"%3\"")
                        .arg(QString::fromUtf8(l.name), QString::fromUtf8(weg.name), getippt)
                        .toStdString());
                const std::unique_ptr<QWidget> gezeigteSeite = l.zeigen({"E0", "E1", "E2"});
                QWidget& seite = *gezeigteSeite;
                weg.dahin(seite);
                Tastatur::tippen(seite.windowHandle(), getippt);
                const QString erwartet =
                    (weg.vorher ? QStringLiteral("E%1").arg(weg.zeile) : QString()) + getippt;
                auto* editor = qobject_cast<QLineEdit*>(liste(seite)->cellWidget(weg.zeile));
                ASSERT_TRUE(editor);
                EXPECT_EQ(editor->text().toStdString(), erwartet.toStdString());
                dynamic_cast<DetailansichtProtokoll&>(seite).uebernehmen();
                for (int r = 0; r < 3; ++r) {
                    EXPECT_EQ(
                        l.text(r).toStdString(),
                        (r == weg.zeile ? erwartet : QStringLiteral("E%1").arg(r)).toStdString())
                        << r;
                    EXPECT_FALSE(l.angehakt(r)) << r;
                }
            }
}

// Space on a row with a tick ticks it and types nothing; on a row without one it opens the
// editor without a blank. A click on the tick ticks that row; Space then unticks it.
TEST_F(Zeilenlisten, LeertasteUndKlickAufDenHaken) {
    for (const Liste& l : listen()) {
        SCOPED_TRACE(l.name);
        const std::unique_ptr<QWidget> gezeigteSeite = l.zeigen({"E0", "E1", "E2"});
        QWidget& seite = *gezeigteSeite;
        klick(seite, 2, Stelle::Text);
        taste(seite, Qt::Key_Space);
        EXPECT_EQ(l.angehakt(2), l.haken);
        EXPECT_FALSE(l.angehakt(1));
        if (l.haken) {
            EXPECT_EQ(QApplication::focusWidget(), liste(seite));
            klick(seite, 1, Stelle::Haken);
            EXPECT_TRUE(l.angehakt(1));
            EXPECT_EQ(liste(seite)->currentRow(), 1);
            taste(seite, Qt::Key_Space);
            EXPECT_FALSE(l.angehakt(1));
            EXPECT_TRUE(l.angehakt(2));
        } else {
            auto* editor = qobject_cast<QLineEdit*>(liste(seite)->cellWidget(2));
            ASSERT_TRUE(editor);
            EXPECT_EQ(QApplication::focusWidget(), editor);
            EXPECT_EQ(editor->text(), "E2");
        }
        dynamic_cast<DetailansichtProtokoll&>(seite).uebernehmen();
        for (int r = 0; r < 3; ++r) EXPECT_EQ(l.text(r), QStringLiteral("E%1").arg(r));
    }
}

// The list is one Tab stop and ends the page: Tab into it, Shift+Tab back out, Tab in its
// editor commits the row and goes past the list, which starts a new row; Tab from that new
// row while it is empty stays in it.
TEST_F(Zeilenlisten, TabReihenfolge) {
    for (const Liste& l : listen()) {
        SCOPED_TRACE(l.name);
        const std::unique_ptr<QWidget> gezeigteSeite = l.zeigen({"E0", "E1"});
        QWidget& seite = *gezeigteSeite;
        Zeilenlistenansicht* t = liste(seite);
        QWidget* davor = t->previousInFocusChain();
        while (davor && !(davor->isVisible() && davor->isEnabled() &&
                          (davor->focusPolicy() & Qt::TabFocus) && !t->isAncestorOf(davor)))
            davor = davor->previousInFocusChain();
        ASSERT_TRUE(davor);
        davor->setFocus(Qt::TabFocusReason);
        taste(seite, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), t);
        taste(seite, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), davor);
        taste(seite, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), t);
        taste(seite, Qt::Key_Down);
        taste(seite, Qt::Key_F2);
        taste(seite, Qt::Key_End);
        Tastatur::tippen(seite.windowHandle(), "z");
        taste(seite, Qt::Key_Tab);
        EXPECT_EQ(t->model()->index(1, 0).data().toString(), "E1z");
        ASSERT_EQ(t->rowCount(), 4);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(t->cellWidget(2)));
        EXPECT_EQ(QApplication::focusWidget(), t->cellWidget(2));
        taste(seite, Qt::Key_Tab);
        EXPECT_EQ(t->rowCount(), 4);
        ASSERT_TRUE(qobject_cast<QLineEdit*>(t->cellWidget(2)));
        EXPECT_EQ(QApplication::focusWidget(), t->cellWidget(2));
        Tastatur::tippen(seite.windowHandle(), "Neu");
        taste(seite, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), t);
        dynamic_cast<DetailansichtProtokoll&>(seite).uebernehmen();
        EXPECT_EQ(l.text(0), "E0");
        EXPECT_EQ(l.text(1), "E1z");
        EXPECT_EQ(l.text(2), "Neu");
    }
}

}  // namespace
