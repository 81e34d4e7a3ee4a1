#include <QTableWidget>
#include <functional>
#include <memory>

#include "EinstellungsseitenTestHilfe.h"
#include "editor/AuswahleintragView.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "support/Tastatur.h"

namespace {

// The two lists whose rows are fields: the selection entries (a tick and a text per row) and a
// custom field's selection list (a text per row), each with the rows "E0", "E1", "E2".
class Zeilenfeldlisten : public EinstellungsseitenTest {
  protected:
    struct Liste {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> zeigen;
        std::function<QString(int)> modell;  // row r's text in the model after the write-back
    };
    QList<Liste> listen() {
        return {
            {"Auswahleinträge",
             [this] {
                 auto& eintraege = m->auswahleintraege()->auswahleintraege(1);
                 eintraege.clear();
                 for (const char* text : {"E0", "E1", "E2"}) {
                     Auswahleintrag e;
                     e.setBezeichnung(QString::fromLatin1(text));
                     eintraege.append(e);
                 }
                 return gezeigt<KonfigurationAktiveElementeAuswahleintraegeController>();
             },
             [this](int r) {
                 return m->auswahleintraege()->auswahleintraege(1).value(r).bezeichnung();
             }},
            {"Zusatzfelder",
             [this] {
                 m->zusatzfelder()->setAuswahlliste(1, {{"E0"}, {"E1"}, {"E2"}});
                 return gezeigt<KonfigurationAktiveElementeZusatzfelderController>();
             },
             [this](int r) { return m->zusatzfelder()->auswahlliste(1).value(r).value(0); }},
        };
    }
    // A page of its own for each case: one left from a case before would write its open
    // field into the same list.
    template <class Seite>
    static std::unique_ptr<QWidget> gezeigt() {
        auto seite = std::make_unique<Seite>();
        aktivZeigen(*seite);
        seite->aktualisieren();
        return seite;
    }
    static QTableWidget* tabelle(const QWidget& seite) {
        return seite.findChildren<QTableWidget*>().value(0);
    }
    // The text field of a row.
    static QLineEdit* text(const QWidget& seite, int r) {
        QWidget* zelle = tabelle(seite)->cellWidget(r, 0);
        if (!zelle) return nullptr;
        auto* feld = qobject_cast<QLineEdit*>(zelle);
        return feld ? feld : zelle->findChild<QLineEdit*>(QStringLiteral("textField"));
    }
    static void klickAnsEnde(QWidget* feld) {
        ASSERT_TRUE(feld);
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(feld->width() - 3, feld->height() / 2));
    }
    static void tab(QWidget& seite) { QTest::keyClick(seite.windowHandle(), Qt::Key_Tab); }
};

// Whatever its first key ("-" as "+", digits, letters, umlauts, AltGr), a text typed into a
// row's field right after a click or Tab lands there whole, and in that very entry after the
// write-back; so does a text typed while the list itself or a row's tick has the keys: it goes
// into that row's text (the list's current row, the first one after Tab into the list).
TEST_F(Zeilenfeldlisten, ErsteTasteLandetImFeldDerZeile) {
    const QStringList texte{"-a", "-",     "-g",     "--", "+b", "7x", "0",
                            "x-", "äpfel", "Ölfass", "ß",  "€5", "@",  ":"};
    struct Weg {
        const char* name;
        // Where the keys go and the row they are for; vorher: what that row keeps before them.
        std::function<void(QWidget& seite)> dahin;
        int zeile;
        bool vorher;
        bool nurMitHaken;
    };
    const Weg wege[] = {
        {"Klick in den Text", [](QWidget& s) { klickAnsEnde(text(s, 1)); }, 1, true, false},
        // Reached with Tab the text is all selected, and typing replaces it.
        {"Tab in den Text",
         [](QWidget& s) {
             klickAnsEnde(text(s, 0));
             for (int i = 0; i < 2 && QApplication::focusWidget() != text(s, 1); ++i) tab(s);
         },
         1, false, false},
        {"Tab in die Liste",
         [](QWidget& s) {
             QWidget* davor = tabelle(s)->previousInFocusChain();
             while (davor &&
                    !(davor->isVisible() && davor->isEnabled() &&
                      (davor->focusPolicy() & Qt::TabFocus) && !tabelle(s)->isAncestorOf(davor)))
                 davor = davor->previousInFocusChain();
             ASSERT_TRUE(davor);
             davor->setFocus(Qt::TabFocusReason);
             tab(s);
         },
         0, true, false},
        {"Klick neben den Text",
         [](QWidget& s) {
             // In the row's margin, left of its tick, through the window as a user clicks.
             const QRect zeile = tabelle(s)->visualRect(tabelle(s)->model()->index(1, 0));
             QTest::mouseClick(
                 s.windowHandle(), Qt::LeftButton, {},
                 tabelle(s)->viewport()->mapTo(&s, QPoint(zeile.left() + 1, zeile.center().y())));
         },
         1, true, true},
        {"Tab auf den Haken",
         [](QWidget& s) {
             klickAnsEnde(text(s, 0));
             tab(s);
         },
         1, true, true},
    };
    for (const Liste& liste : listen())
        for (const Weg& weg : wege)
            for (const QString& getippt : texte) {
                const QString fall =
                    QStringLiteral("%1, %2, \"%3\"")
                        .arg(QString::fromUtf8(liste.name), QString::fromUtf8(weg.name), getippt);
                SCOPED_TRACE(fall.toStdString());
                const std::unique_ptr<QWidget> gezeigteSeite = liste.zeigen();
                QWidget& seite = *gezeigteSeite;
                if (weg.nurMitHaken &&
                    !qobject_cast<AuswahleintragView*>(tabelle(seite)->cellWidget(0, 0)))
                    continue;
                weg.dahin(seite);
                Tastatur::tippen(seite.windowHandle(), getippt);
                const QString erwartet =
                    (weg.vorher ? QStringLiteral("E%1").arg(weg.zeile) : QString()) + getippt;
                EXPECT_EQ(text(seite, weg.zeile)->text().toStdString(), erwartet.toStdString());
                dynamic_cast<DetailansichtProtokoll&>(seite).uebernehmen();
                for (int r = 0; r < 3; ++r)
                    EXPECT_EQ(
                        liste.modell(r).toStdString(),
                        (r == weg.zeile ? erwartet : QStringLiteral("E%1").arg(r)).toStdString())
                        << r;
            }
}

}  // namespace
