#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

#include "AdministrationTestHilfe.h"
#include "app/Navigationstabelle.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "store/AktiveKonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "support/Tastatur.h"

namespace {

// The pages whose last field is in a table or list, in the main window at the size of the
// screen the office uses, walked with keys only: from the navigation list with Tab to the
// table's last field, Tab past it, and typing. What is typed stays on the page, the page stays
// the one shown, and a list takes it as a new row in the saved model.
class TabAmSeitenendeTest : public AdministrationTest {
  protected:
    void SetUp() override {
        AdministrationTest::SetUp();
        k = konfiguration("Nord");
        konfiguration("Süd");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        starten();
        haupt->resize(1366, 768);
        haupt->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        // The previews show the current report's rows.
        auto bericht = std::make_shared<Stundenbericht>();
        auto t = std::make_shared<Taetigkeit>();
        t->setName(QStringLiteral("Krause"));
        bericht->taetigkeiten()->append(t);
        bericht->materialien()->append(std::make_shared<Material>(*AktiveKonfiguration::modell()));
        modell()->setAktuellerBericht(bericht);
    }

    std::shared_ptr<DatenmodellApplikation> modell() const { return k->datenmodell(); }

    // The page of a path, shown anew (its table filled from the model as it is now).
    QWidget* zeigen(const QString& pfad, bool administration) {
        if (administration) {
            haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
            ansicht_ = haupt->administration();
            ansicht_->navigation(QStringLiteral("   Softwareaktualisierung/Administration"));
            ansicht_->navigation(pfad);
        } else {
            haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItem(k.get()));
            haupt->navigation(k, QStringLiteral("   Archiv"));
            haupt->navigation(k, pfad);
            ansicht_ = haupt->aktiveApplikationsansicht();
        }
        QApplication::processEvents();
        return ansicht_->aktiveDetailansicht();
    }
    // Keys go to the window, which hands them to the focus widget, as the user's do.
    void taste(Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(haupt->windowHandle(), t, m);
        QApplication::processEvents();
    }
    void tippen(const QByteArray& text) {
        for (const char c : text) {
            Tastatur::tippen(haupt->windowHandle(), QString(QLatin1Char(c)));
            QApplication::processEvents();
        }
    }
    // From the navigation list with Tab to the field; false when Tab never reaches it.
    bool tabBis(const QWidget* feld) {
        ansicht_->navigationController()->auswahl()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60 && QApplication::focusWidget() != feld; ++i) taste(Qt::Key_Tab);
        return feld && QApplication::focusWidget() == feld;
    }
    static QString fokusname() {
        const QWidget* f = QApplication::focusWidget();
        return f ? QString::fromLatin1(f->metaObject()->className()) + ":" + f->objectName()
                 : QStringLiteral("<keiner>");
    }
    // The configuration as its files hold it after the configuration menu's save.
    std::shared_ptr<DatenmodellApplikation> gespeichert() {
        haupt->aktiveApplikationsansicht()->uebernehmen();
        EXPECT_TRUE(modell()->speichern(true));
        auto gelesen = Applikationskonfiguration::init();
        gelesen->setName(k->name());
        gelesen->setApplikationsname(k->applikationsname());
        gelesen->setPfad(k->pfad());
        EXPECT_TRUE(gelesen->datenmodellApplikationLaden());
        return gelesen->datenmodell();
    }

    std::shared_ptr<Applikationskonfiguration> k;
    Applikationsansicht* ansicht_ = nullptr;
};

// Tables with fixed rows (a tick per navigation entry or configuration, a preview of the
// current report): Tab past the last field goes back to the page's first field instead of
// to the tab bar, and a preview no longer keeps Tab walking its cells round and round.
TEST_F(TabAmSeitenendeTest, FesteZeilenFuehrenZumErstenFeld) {
    using Feld = std::function<QWidget*(QWidget&)>;
    const auto name = [](const char* n) -> Feld {
        return [n](QWidget& s) { return s.findChild<QWidget*>(QString::fromLatin1(n)); };
    };
    // A link page's table: one Tab stop, its rows reached with the arrow keys.
    const Feld tabelle = name("auswahl");
    const struct {
        const char* pfad;
        bool administration;
        Feld letztes;  // the table's last field
        Feld erstes;   // the page's first field
    } faelle[] = {
        {"   Navigation", false, name("auswahl"), name("direktkonfigurationGesamt")},
        {"     Zeiterfassung", false, name("tabelle"), name("datum")},
        {"AktiveElemente/Materialerfassung", false, name("tabelle"), name("position")},
        {"   Internes Adressbuch/Administration", true, tabelle, tabelle},
        {"   Zusatzfelder/Administration", true, tabelle, tabelle},
        {"   Auswahleinträge/Administration", true, tabelle, tabelle},
        {"   Servereinstellungen/Administration/Anbindungen", true, tabelle, tabelle},
        {"     Ausgeführte Arbeiten/Administration", true, tabelle, tabelle},
        {"     Material (Freitext)/Administration", true, tabelle, tabelle},
        {"     Material/Administration", true, tabelle, tabelle},
        {"     Mitarbeiter/Administration", true, tabelle, tabelle},
        {"     Fahrtpauschalen/Administration", true, tabelle, tabelle},
        {"   Archiv/Administration", true, tabelle, name("intervall")},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.pfad);
        QWidget* seite = zeigen(QString::fromUtf8(f.pfad), f.administration);
        ASSERT_TRUE(seite);
        QWidget* letztes = f.letztes(*seite);
        QWidget* erstes = f.erstes(*seite);
        ASSERT_TRUE(letztes && erstes);
        ASSERT_TRUE(tabBis(letztes)) << fokusname().toStdString();
        const int reiter = haupt->applikationsauswahl()->currentIndex();
        taste(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), erstes) << fokusname().toStdString();
        tippen("Sued");
        EXPECT_TRUE(seite->isAncestorOf(QApplication::focusWidget())) << fokusname().toStdString();
        EXPECT_EQ(ansicht_->aktiveDetailansicht(), seite);
        EXPECT_EQ(haupt->applikationsauswahl()->currentIndex(), reiter);
    }
}

// Lists a user adds to (a custom field's selection list, a selection-entry list): the list
// ends the page, and Tab past its last entry, also after Return, or past its new-entry button
// when it has none, starts a new entry that takes what is typed, as the list pages start a new
// row; an entry begun and still empty takes it instead of a second one. The page's other
// fields come before the list, so Tab reaches every one of them on the way.
TEST_F(TabAmSeitenendeTest, ListenBeginnenEinenNeuenEintrag) {
    using Liste = QStringList;
    const auto zusatzfeld = [](const DatenmodellApplikation& m) {
        Liste texte;
        for (const QStringList& zeile : m.zusatzfelder()->auswahlliste(1)) texte << zeile.value(0);
        return texte;
    };
    const auto auswahleintraege = [](const DatenmodellApplikation& m) {
        Liste texte;
        for (const Auswahleintrag& e : m.auswahleintraege()->auswahleintraege(1))
            texte << e.bezeichnung();
        return texte;
    };
    const std::vector<Qt::Key> tab{Qt::Key_Tab}, returnTab{Qt::Key_Return, Qt::Key_Tab},
        tabTab{Qt::Key_Tab, Qt::Key_Tab};
    const struct {
        bool zusatzfelder;  // the custom fields page, else the selection-entry lists page
        Liste vorher;
        std::vector<Qt::Key> verlassen;
        Liste nachher;
    } faelle[] = {
        {true, {"eins"}, tab, {"eins", "Zone"}},
        {true, {"eins"}, returnTab, {"eins", "Zone"}},
        {true, {}, tab, {"Zone"}},
        {true, {"eins"}, tabTab, {"eins", "Zone"}},
        {false, {"alpha"}, tab, {"alpha", "Zone"}},
        {false, {"alpha"}, returnTab, {"alpha", "Zone"}},
        {false, {}, tab, {"Zone"}},
        {false, {"alpha", ""}, tab, {"alpha", "Zone"}},
        {false, {"alpha"}, tabTab, {"alpha", "Zone"}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE((f.zusatzfelder ? "Zusatzfelder " : "Auswahleinträge ") +
                     f.vorher.join('|').toStdString() + " " + std::to_string(f.verlassen.size()));
        // Written while another page is shown: a list page writes its rows back when left.
        zeigen(QStringLiteral("   Archiv"), false);
        QList<QStringList> zeilen;
        QList<Auswahleintrag> eintraege;
        for (const QString& text : f.vorher) {
            zeilen << QStringList{text};
            Auswahleintrag e;
            e.setBezeichnung(text);
            eintraege << e;
        }
        if (f.zusatzfelder)
            modell()->zusatzfelder()->setAuswahlliste(1, zeilen);
        else
            modell()->auswahleintraege()->auswahleintraege(1) = eintraege;
        QWidget* seite = zeigen(f.zusatzfelder ? QStringLiteral("     Zusatzfelder")
                                               : QStringLiteral("     Auswahleinträge"),
                                false);
        ASSERT_TRUE(seite);
        // The list's one Tab stop: the list itself.
        QWidget* letztes = seite->findChild<Zeilenlistenansicht*>(
            f.zusatzfelder ? QStringLiteral("auswahlliste") : QStringLiteral("eintraege"));
        ASSERT_TRUE(letztes);
        // On the way every field of the page before the list.
        const QStringList felder =
            f.zusatzfelder
                ? QStringList{"auswahlAktiv", "auswahlBezeichnung", "aktionSchrifteinstellungen",
                              "auswahlSchablone"}
                : QStringList{"ueberschrift", "aktionSchrifteinstellungen",
                              "auswahleintraegeEditierbar", "auswahleintraegeUebernehmen"};
        QStringList weg;
        ansicht_->navigationController()->auswahl()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60 && QApplication::focusWidget() != letztes; ++i) {
            taste(Qt::Key_Tab);
            if (seite->isAncestorOf(QApplication::focusWidget())) weg << fokusname();
        }
        ASSERT_EQ(QApplication::focusWidget(), letztes) << weg.join(" > ").toStdString();
        for (const QString& feld : felder)
            EXPECT_TRUE(weg.filter(":" + feld).size() == 1) << feld.toStdString();

        for (const Qt::Key t : f.verlassen) taste(t);
        tippen("Zone");
        taste(Qt::Key_Return);
        EXPECT_TRUE(seite->isAncestorOf(QApplication::focusWidget())) << fokusname().toStdString();
        EXPECT_EQ(ansicht_->aktiveDetailansicht(), seite);
        const auto lesen = f.zusatzfelder ? zusatzfeld : auswahleintraege;
        // The page's lists write back on leaving; the selection entries as they are typed.
        EXPECT_EQ(lesen(*gespeichert()), f.nachher);
        EXPECT_EQ(lesen(*modell()), f.nachher);
        // Back to the navigation list, from where the user chooses the next page.
        ansicht_->navigationController()->auswahl()->setFocus(Qt::BacktabFocusReason);
    }
}

}  // namespace
