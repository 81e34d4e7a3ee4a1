#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QWindow>

#include "AdministrationTestHilfe.h"
#include "admin/AdministrationServereinstellungen.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "dispatch/KennwortView.h"
#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "support/Tastatur.h"
#include "transfer/Serverschluesselablage.h"

namespace {

class AdministrationServereinstellungenTest : public AdministrationTest {
  protected:
    void SetUp() override {
        AdministrationTest::SetUp();
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        ansicht = std::make_unique<Applikationsansicht>(1);
        ansicht->resize(900, 600);
        ansicht->show();
        ansicht->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ansicht.get()));
        seite = qobject_cast<AdministrationServereinstellungen*>(ansicht->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        tabelle = seite->mitarbeiterFTPtabelle();
    }
    void TearDown() override {
        ansicht.reset();
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP({});
        AdministrationTest::TearDown();
    }
    static QList<QStringList> konten() {
        return Datenmodell::datenmodell().mitarbeiterauswahlFTP();
    }
    void zeigen(const QList<QStringList>& k) {
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP(k);
        ansicht->navigation("   Archiv/Administration");
        ansicht->navigation("   Servereinstellungen/Administration");
    }
    void zeilenWaehlen(const QList<int>& zeilen) {
        tabelle->setFocus();
        tabelle->clearSelection();
        for (int z : zeilen)
            tabelle->selectionModel()->select(
                tabelle->model()->index(z, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Types into a text cell as a user does: current cell, type, Return.
    void tippen(int zeile, int spalte, const QString& text) {
        tabelle->setFocus();
        tabelle->setCurrentCell(zeile, spalte, QItemSelectionModel::NoUpdate);
        tabelle->editItem(tabelle->item(zeile, spalte));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Tastatur::tippen(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return tabelle->item(zeile, spalte)->text() == text; }, 30000));
    }
    std::unique_ptr<Applikationsansicht> ansicht;
    AdministrationServereinstellungen* seite = nullptr;
    Kontentabelle* tabelle = nullptr;
};

TEST_F(AdministrationServereinstellungenTest, NeuerZugangObenMitDemFokusUndNurDerBenutzer) {
    zeigen({{"Anna", "ftp://a.example/", "anna", "geheim"}});
    EXPECT_EQ(tabelle->rowCount(), 2);
    // Only the new-account row selected: nothing to delete, copy or cut.
    zeilenWaehlen({0});
    EXPECT_FALSE(ansicht->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(ansicht->respondsToSelector(Bearbeitungsbefehl::Kopieren));

    auto* neu = tabelle->cellWidget(0, 0)->findChild<QPushButton*>("auswahl");
    ASSERT_TRUE(neu);
    QTest::mouseClick(neu, Qt::LeftButton);
    EXPECT_EQ(konten(), (QList<QStringList>{{""}, {"Anna", "ftp://a.example/", "anna", "geheim"}}));
    EXPECT_TRUE(tabelle->selectionModel()->isRowSelected(1, {}));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);

    // Only the user name typed: three elements, the password cell empty and masked.
    tippen(1, 2, "bert");
    EXPECT_EQ(konten().at(0), (QStringList{"", "", "bert"}));
    auto* kennwort = qobject_cast<KennwortView*>(tabelle->cellWidget(1, 3));
    ASSERT_TRUE(kennwort);
    EXPECT_EQ(kennwort->kennwort()->text(), QString());
    EXPECT_EQ(kennwort->kennwort()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(qobject_cast<KennwortView*>(tabelle->cellWidget(2, 3))->kennwort()->echoMode(),
              QLineEdit::Password);
}

TEST_F(AdministrationServereinstellungenTest, EditInEinerNichtGewaehltenZeileLandetInIhrerZeile) {
    zeigen({{"a"}, {"b"}, {"c"}});
    zeilenWaehlen({1});
    tippen(3, 1, "ftp://c.example/");
    EXPECT_EQ(konten(), (QList<QStringList>{{"a"}, {"b"}, {"c", "ftp://c.example/"}}));
    auto* kennwort = qobject_cast<KennwortView*>(tabelle->cellWidget(2, 3));
    kennwort->kennwort()->setFocus();
    Tastatur::tippen(kennwort->kennwort(), "pw");
    QTest::keyClick(kennwort->kennwort(), Qt::Key_Return);
    EXPECT_EQ(konten().at(1), (QStringList{"b", "", "", "pw"}));
    EXPECT_EQ(konten().at(0), QStringList{"a"});
}

// Tab from a cell being edited walks name, server, user, password and on to the next
// account, as a user types a new account in one go; Shift+Tab goes back, and Tab after the
// last password starts a new account instead of leaving the page.
TEST_F(AdministrationServereinstellungenTest, TabErreichtJedeZelleUndDasKennwort) {
    zeigen({{"Anna", "ftp://a.example/", "anna", "geheim"}});
    QWindow* fenster = ansicht->windowHandle();
    const auto tippenUndTab = [&](const QString& text, bool zurueck = false) {
        Tastatur::tippen(fenster, text);
        if (zurueck)
            QTest::keyClick(fenster, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(fenster, Qt::Key_Tab);
        QApplication::processEvents();
    };
    QTest::mouseClick(tabelle->cellWidget(0, 0)->findChild<QPushButton*>("auswahl"),
                      Qt::LeftButton);
    tippenUndTab("Bernd");
    tippenUndTab("ftp://b.example/");
    tippenUndTab("bernd");
    auto* kennwort = qobject_cast<KennwortView*>(tabelle->cellWidget(1, 3));
    ASSERT_TRUE(kennwort);
    EXPECT_EQ(QApplication::focusWidget(), kennwort->kennwort());
    tippenUndTab("pw1");
    EXPECT_EQ(konten(), (QList<QStringList>{{"Bernd", "ftp://b.example/", "bernd", "pw1"},
                                            {"Anna", "ftp://a.example/", "anna", "geheim"}}));
    // On in the next account: its name is being edited.
    EXPECT_EQ(tabelle->currentRow(), 2);
    EXPECT_EQ(tabelle->currentColumn(), 0);
    EXPECT_TRUE(tabelle->isAncestorOf(QApplication::focusWidget()));
    // Back into the password before it.
    tippenUndTab("", true);
    EXPECT_EQ(QApplication::focusWidget(), kennwort->kennwort());
    // Forward through the last account to its password, which takes a typed one, and on to
    // a new account at the top, whose name is being edited.
    for (int i = 0; i < 4; ++i) tippenUndTab("");
    auto* letztes = qobject_cast<KennwortView*>(tabelle->cellWidget(2, 3));
    ASSERT_TRUE(letztes);
    EXPECT_EQ(QApplication::focusWidget(), letztes->kennwort());
    letztes->kennwort()->selectAll();
    tippenUndTab("neu");
    ASSERT_EQ(konten().size(), 3);
    EXPECT_EQ(konten().at(0), QStringList{""});
    EXPECT_EQ(konten().at(2), (QStringList{"Anna", "ftp://a.example/", "anna", "neu"}));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(tabelle->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(tabelle->currentRow(), 1);
    EXPECT_EQ(tabelle->currentColumn(), 0);
}

// In the main window, keys only: Tab past the page's last field (the last account's password,
// or the new-account button when there is no account) stays on the page and starts a new
// account, as the list pages start a new row; an account begun and still empty takes what is
// typed instead of a second one. What is typed then is in the data store's accounts, never
// lost on the tab bar.
class ServereinstellungenImHauptfensterTest : public AdministrationTest {};

TEST_F(ServereinstellungenImHauptfensterTest, TabHinterDemLetztenFeldBleibtAufDerSeite) {
    using Konten = QList<QStringList>;
    const QStringList anna{"Anna", "ftp://a.example/", "anna", "geheim"};
    const struct {
        Konten vorher;
        bool ueberDieZellen;  // from the first account's name through its cells, or from "Neu"
        Konten nachher;
    } faelle[] = {
        {{anna}, true, {{"Bernd"}, anna}},
        {{{""}, anna}, true, {{"Bernd"}, anna}},
        {{}, false, {{"Bernd"}}},
        {{anna}, false, {{"Bernd"}, anna}},
    };
    konfiguration("Nord");
    starten();
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    QWindow* fenster = haupt->windowHandle();
    const auto taste = [&](Qt::Key k) {
        QTest::keyClick(fenster, k);
        QApplication::processEvents();
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.vorher.size()) + " " + std::to_string(f.ueberDieZellen));
        Datenmodell::datenmodell().setMitarbeiterauswahlFTP(f.vorher);
        haupt->applikationsauswahl()->setCurrentIndex(haupt->getTabViewItemAdministration());
        haupt->administration()->navigation("   Archiv/Administration");
        haupt->administration()->navigation("   Servereinstellungen/Administration");
        auto* seite = qobject_cast<AdministrationServereinstellungen*>(
            haupt->administration()->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        Kontentabelle* tabelle = seite->mitarbeiterFTPtabelle();
        haupt->administration()->navigationController()->auswahl()->setFocus();
        // From the navigation list into the page.
        for (int i = 0; i < 6 && QApplication::focusWidget() != tabelle; ++i) taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tabelle);
        if (f.ueberDieZellen) {
            // The last account's name.
            QTest::keyClick(fenster, Qt::Key_End, Qt::ControlModifier);
            taste(Qt::Key_Home);
            ASSERT_EQ(tabelle->currentRow(), tabelle->rowCount() - 1);
            ASSERT_EQ(tabelle->currentColumn(), 0);
            taste(Qt::Key_F2);
            // Name, server, user, password, and past it.
            for (int i = 0; i < 4; ++i) taste(Qt::Key_Tab);
        } else {
            taste(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget()->objectName(), "auswahl");
            taste(Qt::Key_Tab);
        }
        QWidget* fokus = QApplication::focusWidget();
        ASSERT_TRUE(fokus);
        EXPECT_TRUE(seite->isAncestorOf(fokus));
        Tastatur::tippen(fenster, QStringLiteral("Bernd"));
        taste(Qt::Key_Return);
        EXPECT_EQ(Datenmodell::datenmodell().mitarbeiterauswahlFTP(), f.nachher);
        EXPECT_EQ(tabelle->item(1, 0)->text(), "Bernd");
        EXPECT_TRUE(seite->isAncestorOf(QApplication::focusWidget()));
    }
}

TEST_F(AdministrationServereinstellungenTest, ZweiEingefuegteAufDreiGewaehlte) {
    zeigen({{"a", "ftp://a/", "ua", "KLARTEXT"}, {"b"}, {"c"}, {"d"}, {"e"}});
    zeilenWaehlen({1, 2});
    ASSERT_TRUE(ansicht->respondsToSelector(Bearbeitungsbefehl::Kopieren));
    ansicht->bearbeitungsbefehl(Bearbeitungsbefehl::Kopieren);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->formats(), QStringList{Kontentabelle::kPasteboardTyp});
    EXPECT_FALSE(mime->data(Kontentabelle::kPasteboardTyp).contains("KLARTEXT"));

    zeilenWaehlen({3, 4, 5});
    ASSERT_TRUE(ansicht->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
    ansicht->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    EXPECT_EQ(konten(), (QList<QStringList>{{"a", "ftp://a/", "ua", "KLARTEXT"},
                                            {"b"},
                                            {"a", "ftp://a/", "ua", "KLARTEXT"},
                                            {"b"}}));
    // Nothing selected: pasted accounts are appended.
    zeilenWaehlen({});
    ansicht->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    EXPECT_EQ(konten().size(), 6);
    // Cut takes the accounts off the list, never the new-account row.
    zeilenWaehlen({0, 1});
    ansicht->bearbeitungsbefehl(Bearbeitungsbefehl::Ausschneiden);
    EXPECT_EQ(konten().size(), 5);
    EXPECT_EQ(tabelle->rowCount(), 6);
    // Plain text on the pasteboard is not pasted here.
    QApplication::clipboard()->setText("x\ty");
    zeilenWaehlen({1});
    EXPECT_FALSE(ansicht->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
}

}  // namespace

namespace {

// Above the accounts, the line of the selected account's server: its remembered key's
// fingerprint, or that it was never reached; nothing on the new-account row.
TEST_F(AdministrationServereinstellungenTest, ZeileZeigtDenSchutzDesGewaehltenZugangs) {
    auto& ablage = Serverschluesselablage::standard();
    for (const auto& e : ablage.eintraege()) ablage.klartextErlauben(e.server);
    const QByteArray schluessel("schluessel-von-anna");
    ASSERT_TRUE(ablage.tlsGesehen(QStringLiteral("anna.example:2121"), false, schluessel));
    zeigen({{"Anna", "ftp://anna.example:2121/", "anna", "geheim"},
            {"Bert", "bert.example", "bert", "geheim"}});
    auto* zeile = seite->findChild<Verbindungsschutzanzeige*>("verbindungsschutzKonto");
    ASSERT_TRUE(zeile);
    auto* zustand = zeile->findChild<QLabel*>("zustand");
    auto* fingerabdruck = zeile->findChild<QLineEdit*>("fingerabdruck");
    tabelle->setFocus();
    tabelle->setCurrentCell(0, 0);
    EXPECT_FALSE(zustand->isVisible());
    QTest::keyClick(tabelle, Qt::Key_Down);
    EXPECT_EQ(zustand->text(), "verschlüsselt");
    EXPECT_EQ(fingerabdruck->text(), Serverschluessel::fingerabdruckVon(schluessel));
    QTest::keyClick(tabelle, Qt::Key_Down);
    EXPECT_EQ(zustand->text(), "noch nicht verbunden");
    EXPECT_FALSE(fingerabdruck->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), tabelle);
    for (const auto& e : ablage.eintraege()) ablage.klartextErlauben(e.server);
}

}  // namespace
