#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include "app/AppTestHilfe.h"
#include "app/Seiten.h"
#include "dispatch/EinstellungenServer.h"
#include "dispatch/KennwortView.h"
#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Zwischenablagedaten.h"
#include "support/Neugelesen.h"
#include "support/Tastatur.h"
#include "transfer/Serverschluesselablage.h"
#include "views/Fensterrahmen.h"

namespace {

class EinstellungenServerTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        server = k->datenmodell()->server();
        seite = std::make_unique<EinstellungenServer>();
        seite->resize(700, 900);
        seite->show();
        seite->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(seite.get()));
        tabelle = seite->mitarbeiterFTPtabelle();
    }
    void TearDown() override {
        seite.reset();
        AppTest::TearDown();
    }
    // Types into the text cell (table row, column) as a user does: select, type, Return.
    void zelleEditieren(int zeile, int spalte, const QString& text) {
        tabelle->setFocus();
        tabelle->setCurrentCell(zeile, spalte);
        tabelle->editItem(tabelle->item(zeile, spalte));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        Tastatur::tippen(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits from a queued call.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return tabelle->item(zeile, spalte)->text() == text; }, 30000));
    }
    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellServereinstellungen> server;
    std::unique_ptr<EinstellungenServer> seite;
    QTableWidget* tabelle = nullptr;
};

TEST_F(EinstellungenServerTest, IntervallAufDieGroessteWahlNichtDarueber) {
    server->setAktualisierungsintervallSynchronisierungGlobalSpeichern(1000);
    server->setAktualisierungsintervallSynchronisierungGlobalLaden(0);
    server->setAktualisierungsintervallSynchronisierungLokalSpeichern(604800);
    server->setAktualisierungsintervallAbgleichArbeitsauftraege(-5);
    seite->aktualisieren();
    auto* gs = seite->findChild<QComboBox*>("aktualisierungsintervallGlobalSpeichern");
    EXPECT_EQ(gs->count(), 16);
    EXPECT_EQ(gs->currentText(), "alle 15 min");
    EXPECT_EQ(seite->findChild<QComboBox*>("aktualisierungsintervallGlobalLaden")->currentText(),
              "Nein");
    EXPECT_EQ(seite->findChild<QComboBox*>("aktualisierungsintervallLokalSpeichern")->currentText(),
              "alle 7 d");
    seite->uebernehmen();
    EXPECT_EQ(server->aktualisierungsintervallSynchronisierungGlobalSpeichern(), 900.0);
    EXPECT_EQ(server->aktualisierungsintervallAbgleichArbeitsauftraege(), 0.0);
    EXPECT_EQ(server->aktualisierungsintervallSynchronisierungLokalSpeichern(), 604800.0);
}

TEST_F(EinstellungenServerTest, LetzteLaeufeUndTexteWieEingegeben) {
    const QDateTime lauf(QDate(2026, 3, 4), QTime(7, 5, 9));
    k->datenmodell()->setLetzteSynchronisierungLokalSpeichern(lauf);
    server->setSynchronisierungFTPlokal("ftp://127.0.0.1/");
    seite->aktualisieren();
    EXPECT_EQ(seite->findChild<QLabel*>("letzteSynchronisierungGlobalSpeichern")->text(), "");
    EXPECT_EQ(seite->findChild<QLabel*>("letzteSynchronisierungLokalSpeichern")->text(),
              "Letzte Synchronisierung: " + *Datenmodell::stringFromDateTimeLang(lauf));
    EXPECT_TRUE(
        seite->findChild<QLabel*>("letzteSynchronisierungLokalSpeichern")->text().contains("2026"));
    EXPECT_EQ(seite->findChild<QLineEdit*>("urlLokal")->text(), "ftp://127.0.0.1/");
    auto* user = seite->findChild<QLineEdit*>("userGlobal");
    user->setFocus();
    Tastatur::tippen(user, " hans ");
    auto* passwd = seite->findChild<QLineEdit*>("passwdGlobal");
    EXPECT_EQ(passwd->echoMode(), QLineEdit::Password);
    Tastatur::tippen(passwd, "x y");
    seite->uebernehmen();
    EXPECT_EQ(server->synchronisierungFTPglobalUser(), " hans ");
    EXPECT_EQ(server->synchronisierungFTPglobalPasswd(), "x y");
}

TEST_F(EinstellungenServerTest, UebernehmenNurNachAktualisieren) {
    seite->aktualisieren();
    seite->findChild<QLineEdit*>("urlGlobal")->setText("ftp://alt/");
    seite->uebernehmen();
    EXPECT_EQ(server->synchronisierungFTPglobal(), "ftp://alt/");
    // A reload brought another address: old controls do not write over it.
    server->setSynchronisierungFTPglobal("ftp://neu/");
    seite->uebernehmen();
    EXPECT_EQ(server->synchronisierungFTPglobal(), "ftp://neu/");
}

TEST_F(EinstellungenServerTest, NeuerZugangObenUndSortiertBeimNaechstenZeigen) {
    *server->mitarbeiterauswahlFTP() = {{"Zoe", "ftp://z/"}, {"anna", "ftp://a/", "u", "p"}};
    seite->aktualisieren();
    ASSERT_EQ(tabelle->rowCount(), 3);
    EXPECT_EQ(tabelle->item(1, 0)->text(), "anna");  // sorted, ignoring case
    auto* kennwort = qobject_cast<KennwortView*>(tabelle->cellWidget(1, 3));
    ASSERT_NE(kennwort, nullptr);
    EXPECT_EQ(kennwort->kennwort()->text(), "p");
    EXPECT_EQ(kennwort->kennwort()->echoMode(), QLineEdit::Password);
    auto* neu = tabelle->cellWidget(0, 0)->findChild<QPushButton*>("auswahl");
    ASSERT_NE(neu, nullptr);
    QTest::mouseClick(neu, Qt::LeftButton);
    ASSERT_EQ(server->mitarbeiterauswahlFTP()->size(), 3);
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(0), QStringList{""});
    EXPECT_EQ(tabelle->rowCount(), 4);
    EXPECT_TRUE(tabelle->selectionModel()->isRowSelected(1, {}));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    Tastatur::tippen(editor, "Bert");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabelle->item(1, 0)->text() == "Bert"; }, 30000));
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(0), QStringList{"Bert"});
    seite->aktualisieren();
    EXPECT_EQ(tabelle->item(1, 0)->text(), "anna");
    EXPECT_EQ(tabelle->item(2, 0)->text(), "Bert");
}

// A double click on "Neu", as the window system delivers it (press, release, press as a double
// click, release), begins one account with its name in editing; the name typed lands in it.
// A second "Neu" once the name is typed begins the next one.
TEST_F(EinstellungenServerTest, DoppelklickAufNeuBeginntEinenZugang) {
    *server->mitarbeiterauswahlFTP() = {{"Zoe", "ftp://z/"}};
    seite->aktualisieren();
    QApplication::processEvents();
    QWindow* fenster = seite->windowHandle();
    const auto aufNeu = [&] {
        auto* neu = tabelle->cellWidget(0, 0)->findChild<QPushButton*>("auswahl");
        return fenster->mapFromGlobal(neu->mapToGlobal(neu->rect().center()));
    };
    const auto tippen = [&](const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, fenster, Qt::Key(c.toUpper().unicode()), QString(c),
                                c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    };
    QTest::mouseDClick(fenster, Qt::LeftButton, {}, aufNeu());
    QApplication::processEvents();
    EXPECT_EQ(*server->mitarbeiterauswahlFTP(), QList<QStringList>({{""}, {"Zoe", "ftp://z/"}}));
    EXPECT_EQ(tabelle->rowCount(), 3);
    EXPECT_EQ(tabelle->currentRow(), 1);
    tippen("Bert");
    QTest::mouseDClick(fenster, Qt::LeftButton, {}, aufNeu());
    QApplication::processEvents();
    tippen("Cem");
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabelle->item(1, 0)->text() == "Cem"; }, 30000));
    EXPECT_EQ(*server->mitarbeiterauswahlFTP(),
              QList<QStringList>({{"Cem"}, {"Bert"}, {"Zoe", "ftp://z/"}}));
}

TEST_F(EinstellungenServerTest, EditierteZelleLandetInIhrerZeile) {
    *server->mitarbeiterauswahlFTP() = {{"a"}, {"b"}};
    seite->aktualisieren();
    tabelle->selectRow(1);
    // The edit begins in row 2 while row 1 is selected.
    zelleEditieren(2, 2, "benutzer");
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(0), QStringList{"a"});
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(1), (QStringList{"b", "", "benutzer"}));
    // A password typed into a name-only row pads the items before it.
    auto* kennwort = qobject_cast<KennwortView*>(tabelle->cellWidget(1, 3));
    kennwort->kennwort()->setFocus();
    Tastatur::tippen(kennwort->kennwort(), "geheim");
    QTest::keyClick(kennwort->kennwort(), Qt::Key_Return);
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(0), (QStringList{"a", "", "", "geheim"}));
}

TEST_F(EinstellungenServerTest, KopierenUndEinfuegenNurVerdeckt) {
    *server->mitarbeiterauswahlFTP() = {{"a", "ftp://a/", "ua", "KLARTEXT"}, {"b"}, {"c"}};
    seite->aktualisieren();
    tabelle->setFocus();
    // Only the placeholder row selected: nothing to delete, copy or cut.
    tabelle->selectRow(0);
    EXPECT_FALSE(seite->respondsToSelector(Bearbeitungsbefehl::Kopieren));
    EXPECT_FALSE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    tabelle->selectRow(1);
    ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Kopieren));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Kopieren);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->formats(), QStringList{EinstellungenServer::kPasteboardTyp});
    EXPECT_FALSE(mime->data(EinstellungenServer::kPasteboardTyp).contains("KLARTEXT"));
    EXPECT_FALSE(mime->text().contains("KLARTEXT"));
    // Unscrambled data of that type pastes nothing.
    QByteArray verdeckt = mime->data(EinstellungenServer::kPasteboardTyp);
    // Paste over rows 2 and 3: the one pasted row replaces b, c leaves.
    tabelle->clearSelection();
    tabelle->selectionModel()->select(tabelle->model()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tabelle->selectionModel()->select(tabelle->model()->index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Einfuegen));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    ASSERT_EQ(server->mitarbeiterauswahlFTP()->size(), 2);
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->at(1),
              (QStringList{"a", "ftp://a/", "ua", "KLARTEXT"}));
    // Plain (unscrambled) data under the type is refused.
    const auto klar = Zwischenablagedaten::verpacken(
        {Zwischenablagedaten::kodieren(QStringList{"x", "", "", "y"})}, false);
    auto* falsch = new QMimeData;
    falsch->setData(EinstellungenServer::kPasteboardTyp, klar);
    QApplication::clipboard()->setMimeData(falsch);
    tabelle->clearSelection();
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->size(), 2);
    Q_UNUSED(verdeckt)
    // Cut removes the selected data rows only (placeholder row selected with them).
    tabelle->selectRow(0);
    tabelle->selectionModel()->select(tabelle->model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Ausschneiden);
    EXPECT_EQ(server->mitarbeiterauswahlFTP()->size(), 1);
    EXPECT_EQ(tabelle->rowCount(), 2);
}

TEST_F(EinstellungenServerTest, VerknuepfteKonfigurationenImPopover) {
    auto b = gespeicherteKonfiguration("B");
    seite->aktualisieren();
    auto* knopf = seite->findChild<QPushButton*>("verknuepftMit");
    EXPECT_FALSE(knopf->isVisible());
    Datenmodell::datenmodell().anbindungenServer() = {k, b};
    seite->aktualisieren();
    ASSERT_TRUE(knopf->isVisible());
    QTest::mouseClick(knopf, Qt::LeftButton);
    QWidget* popover = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            popover = seite->findChild<QWidget*>("infoPopover");
            return popover && popover->isVisible();
        },
        30000));
    auto* text = popover->findChild<QTextEdit*>("infotext");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().endsWith("Dies sind:\n\nA\nB\n"));
    popover->close();
}

TEST_F(EinstellungenServerTest, ZweiKonfigurationenEinerGruppeTeilenDieEinstellungen) {
    auto b = gespeicherteKonfiguration("B");
    b->datenmodell()->setServer(server);
    seite->aktualisieren();
    seite->findChild<QLineEdit*>("urlLokal")->setText("ftp://gemeinsam/");
    seite->uebernehmen();
    Datenmodell::datenmodell().setAktiveApplikation(b);
    EinstellungenServer andere;
    andere.aktualisieren();
    EXPECT_EQ(andere.findChild<QLineEdit*>("urlLokal")->text(), "ftp://gemeinsam/");
}

TEST_F(EinstellungenServerTest, RouteZeigtDieEchteSeite) {
    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("   Server");
    EXPECT_NE(dynamic_cast<EinstellungenServer*>(ansicht.aktiveDetailansicht()), nullptr);
}

}  // namespace

namespace {

// The preview opened from the navigation over the server page and closed: the page is still
// shown, and what is typed into it afterwards reaches the settings when it is left.
TEST_F(EinstellungenServerTest, NachGeschlossenerVorschauGehenEingabenNichtVerloren) {
    seitenRegistrieren();
    Applikationsansicht::fensterklasseRegistrieren(
        "VorschauController", [](const QString&, bool, const QString&) { return 0; });
    Applikationsansicht ansicht;
    ansicht.navigation("   Server");
    auto* s = dynamic_cast<EinstellungenServer*>(ansicht.aktiveDetailansicht());
    ASSERT_NE(s, nullptr);
    ansicht.navigation("Vorschau");
    EXPECT_EQ(ansicht.aktiveDetailansicht(), s);
    s->findChild<QLineEdit*>("urlGlobal")->setText("ftp://danach/");
    ansicht.navigation("   Synchronisierung");
    EXPECT_EQ(server->synchronisierungFTPglobal(), "ftp://danach/");
}

}  // namespace

namespace {

// The server page in the real main window with the program's pages.
class EinstellungenServerImHauptfensterTest : public HauptfensterTest {
  protected:
    void SetUp() override {
        HauptfensterTest::SetUp();
        Applikationsansicht::registerLeeren();
        seitenRegistrieren();
    }
};

// Keys only, from the navigation list: Tab walks the page's fields and ends in the accounts
// table; Tab past its last field (the last account's password, or "Neu" when there is no
// account) stays on the page and starts a new account, or takes the first account when it was
// begun and is still empty. What is typed then is the account's name in the saved accounts
// file, never lost on the tab bar. Shift+Tab goes back to the page's fields.
TEST_F(EinstellungenServerImHauptfensterTest, TabHinterDemLetztenFeldBleibtAufDerSeite) {
    using Konten = QList<QStringList>;
    const QStringList anna{"Anna", "ftp://a.example/", "anna", "geheim"};
    // Through the cells the last password is typed anew.
    const QStringList annaNeu{"Anna", "ftp://a.example/", "anna", "neu"};
    const struct {
        Konten vorher;
        bool ueberDieZellen;  // from the last account's name through its cells, or from "Neu"
        Konten nachher;
    } faelle[] = {
        {{anna}, true, {{"Hanna"}, annaNeu}},
        {{anna, {""}}, true, {{"Hanna"}, annaNeu}},
        {{}, false, {{"Hanna"}}},
        {{anna}, false, {{"Hanna"}, anna}},
    };
    auto k = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(k);
    starten();
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    QWindow* fenster = haupt->windowHandle();
    const auto taste = [&](Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(fenster, t, m);
        QApplication::processEvents();
    };
    const auto fokusname = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                           : QStringLiteral("<keiner>");
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::to_string(f.vorher.size()) + " " + std::to_string(f.ueberDieZellen));
        k->datenmodell()->server()->setMitarbeiterauswahlFTP(
            std::make_shared<DatenmodellServereinstellungen::Zeilenliste>(f.vorher));
        haupt->navigation(k, QStringLiteral("   Archiv"));
        haupt->navigation(k, QStringLiteral("   Server"));
        auto* seite = qobject_cast<EinstellungenServer*>(
            haupt->aktiveApplikationsansicht()->aktiveDetailansicht());
        ASSERT_TRUE(seite);
        Kontentabelle* tabelle = seite->mitarbeiterFTPtabelle();
        haupt->aktiveApplikationsansicht()->navigationController()->auswahl()->setFocus();
        // From the navigation list through the page's fields into the table, its last control.
        QStringList weg;
        for (int i = 0; i < 20 && QApplication::focusWidget() != tabelle; ++i) {
            taste(Qt::Key_Tab);
            if (seite->isAncestorOf(QApplication::focusWidget())) weg << fokusname();
        }
        ASSERT_EQ(QApplication::focusWidget(), tabelle);
        EXPECT_EQ(weg, (QStringList{"urlGlobal", "userGlobal", "passwdGlobal",
                                    "aktualisierungsintervallGlobalSpeichern",
                                    "aktualisierungsintervallGlobalLaden", "urlLokal", "userLokal",
                                    "passwdLokal", "aktualisierungsintervallLokalSpeichern",
                                    "aktualisierungsintervallAbgleichArbeitsauftraege",
                                    "mitarbeiterFTPtabelle"}));
        // Back to the field before the table, and into it again.
        taste(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(fokusname(), "aktualisierungsintervallAbgleichArbeitsauftraege");
        taste(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), tabelle);
        if (f.ueberDieZellen) {
            // The last account's name.
            taste(Qt::Key_End, Qt::ControlModifier);
            taste(Qt::Key_Home);
            ASSERT_EQ(tabelle->currentRow(), tabelle->rowCount() - 1);
            ASSERT_EQ(tabelle->currentColumn(), 0);
            taste(Qt::Key_F2);
            // Name, server, user to the password, which takes a typed one, and past it.
            for (int i = 0; i < 3; ++i) taste(Qt::Key_Tab);
            ASSERT_EQ(fokusname(), "kennwort");
            Tastatur::tippen(fenster, QStringLiteral("neu"));
            taste(Qt::Key_Tab);
        } else {
            taste(Qt::Key_Tab);
            ASSERT_EQ(fokusname(), "auswahl");
            // Shift+Tab from "Neu" goes back to the table, Tab to "Neu" again.
            taste(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), tabelle);
            taste(Qt::Key_Tab);
            ASSERT_EQ(fokusname(), "auswahl");
            taste(Qt::Key_Tab);
        }
        ASSERT_TRUE(seite->isAncestorOf(QApplication::focusWidget())) << fokusname().toStdString();
        Tastatur::tippen(fenster, QStringLiteral("Hanna"));
        taste(Qt::Key_Return);
        EXPECT_EQ(tabelle->item(1, 0)->text(), "Hanna");
        EXPECT_TRUE(seite->isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(*k->datenmodell()->server()->mitarbeiterauswahlFTP(), f.nachher);

        // Saved as the configuration menu does, and read back from the files.
        haupt->aktiveApplikationsansicht()->uebernehmen();
        ASSERT_TRUE(k->datenmodell()->speichern(true));
        const auto gelesen = neuGelesen(k->name(), k->pfad(), k->applikationsname());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(*gelesen->datenmodell()->server()->mitarbeiterauswahlFTP(), f.nachher);
    }
}

// Whether a line shows its whole text: with the caret at its end the text has not scrolled.
bool zeigtGanz(QLineEdit* feld) {
    const auto caret = [feld] { return feld->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    feld->setCursorPosition(0);
    feld->repaint();
    const int anfang = caret().center().x();
    feld->setCursorPosition(int(feld->text().size()));
    feld->repaint();
    const QRect ende = caret();
    feld->setCursorPosition(0);
    feld->repaint();
    return ende.center().x() - anfang >= feld->fontMetrics().horizontalAdvance(feld->text()) - 1 &&
           ende.right() <= feld->width();
}

// In the main window at the size it first opens with on the 1366 x 768 screen, a refused key's
// fingerprints (32 pairs each) show whole on the server page, and the page needs no sideways
// scrolling for them.
TEST_F(EinstellungenServerImHauptfensterTest, FingerabdrueckeGanzInDerErstenFenstergroesse) {
    Serverschluesselablage& ablage = Serverschluesselablage::standard();
    // The store forgets the server again, also when a check below stops the test.
    const auto vergessen = [&ablage] {
        for (const auto& e : ablage.eintraege()) ablage.klartextErlauben(e.server);
    };
    const std::unique_ptr<void, std::function<void(void*)>> aufraeumen(
        &ablage, [vergessen](void*) { vergessen(); });
    vergessen();
    const QString kennung = QStringLiteral("ftp.beispiel.de:21");
    ASSERT_TRUE(ablage.tlsGesehen(kennung, false, "alt"));
    ASSERT_TRUE(ablage.schluesselAbgelehnt(kennung, "neu"));
    auto k = gespeicherteKonfiguration("A");
    Datenmodell::datenmodell().setAktiveApplikation(k);
    starten();
    haupt->resize(Fensterrahmen::KHauptfenster);
    k->datenmodell()->server()->setSynchronisierungFTPglobal(
        QStringLiteral("ftp://ftp.beispiel.de/"));
    Applikationsansicht* ansicht = haupt->aktiveApplikationsansicht();
    ASSERT_TRUE(ansicht);
    ansicht->navigation("   Server");
    auto* s = dynamic_cast<EinstellungenServer*>(ansicht->aktiveDetailansicht());
    ASSERT_TRUE(s);
    QApplication::processEvents();
    auto* bereich = ansicht->findChild<QScrollArea*>("detailbereich");
    ASSERT_TRUE(bereich);
    EXPECT_FALSE(bereich->horizontalScrollBar()->isVisible());
    auto* global = s->findChild<Verbindungsschutzanzeige*>("verbindungsschutzGlobal");
    ASSERT_TRUE(global);
    for (const char* name : {"fingerabdruck", "neuerFingerabdruck"}) {
        SCOPED_TRACE(name);
        auto* feld = global->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(feld);
        EXPECT_TRUE(feld->isVisible());
        EXPECT_EQ(feld->text().count(u':'), 31);
        EXPECT_TRUE(zeigtGanz(feld)) << feld->width();
    }
}

}  // namespace
