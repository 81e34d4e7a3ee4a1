#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <optional>

#include "DispatchTestHilfe.h"
#include "app/AppDelegate.h"
#include "app/Seiten.h"
#include "dispatch/BerichtauswahlController.h"
#include "dispatch/BerichtauswahleintragView.h"
#include "exchange/XMLImport.h"
#include "model/Adressbucheintrag.h"
#include "store/Berichtauswahlliste.h"
#include "support/Speicherriegel.h"
#include "support/Tastatur.h"
#include "transfer/FTPAbgleichArbeitsauftraege.h"
#include "transfer/FTPSynchronisierung.h"
#include "views/Fensterrahmen.h"
#include "views/Segmentschalter.h"

namespace {

using namespace std::chrono_literals;

class BerichtauswahlTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        m->setUeberschriftStundenbericht("Arbeitsbericht");
        seite = std::make_unique<BerichtauswahlController>();
        seite->resize(900, 700);
        seite->show();
        seite->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(seite.get()));
    }
    void TearDown() override {
        seite.reset();
        DispatchTest::TearDown();
    }
    void offeneSetzen(const QList<Bericht>& berichte) {
        m->stundenberichte()->setListe(berichte);
        m->setAktuellerBericht(berichte.value(0));
    }
    static QStringList titel(const Berichtauswahlmodell& zeilen) {
        QStringList t;
        for (int r = 0; r < zeilen.size(); ++r) t << zeilen.at(r).text;
        return t;
    }
    // A point of a list's viewport in its row, given relative to the row, to its title or to
    // its button.
    static QPoint inDerZeile(const QTableView* liste, int zeile, QPoint punkt) {
        return liste->visualRect(liste->model()->index(zeile, 0)).topLeft() + punkt;
    }
    QPoint imTitel(const QTableView* liste, int zeile, QPoint punkt) const {
        return seite->zeilen(liste)
                   ->eintragRechteck(liste->visualRect(liste->model()->index(zeile, 0)))
                   .topLeft() +
               punkt;
    }
    QPoint aufDemKnopf(const QTableView* liste, int zeile) const {
        return seite->zeilen(liste)
            ->auswahlRechteck(liste->visualRect(liste->model()->index(zeile, 0)))
            .center();
    }
    // A click into a row's title, x from the title's left (the end of its first line when
    // negative): the title is then edited in its own text field, which has the focus.
    QTextEdit* titelAnklicken(QTableView* liste, int zeile, int x = -1) {
        liste->scrollTo(liste->model()->index(zeile, 0));
        const QRect titel = seite->zeilen(liste)->eintragRechteck(
            liste->visualRect(liste->model()->index(zeile, 0)));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          titel.topLeft() + QPoint(x < 0 ? titel.width() - 4 : x, 8));
        auto* feld = qobject_cast<QTextEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(feld && feld == seite->zeilen(liste)->eintrag());
        return feld;
    }
    QString status() const { return seite->findChild<QPlainTextEdit*>("status")->toPlainText(); }
    bool transferEnde() {
        return QTest::qWaitFor(
            [this] {
                return seite->findChild<QPushButton*>("offeneBerichteLaden")->isEnabled() &&
                       !seite->transferLaeuft();
            },
            30000);
    }
    void loeschen(QTableView* tabelle, int zeile) {
        tabelle->setFocus();
        tabelle->selectRow(zeile);
        ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
        seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    }
    // A report as a tablet leaves it: the title does not travel in the report XML, the
    // invoice address does.
    QByteArray tablettbericht(const QString& nummer, const QString& adresse) {
        auto b = bericht(nummer);
        b->setRechnungsadresse(adresse);
        return xml(b);
    }
    // One transfer of the open reports through the page's button, confirmed.
    void knopfLauf(bool download) {
        antworten = {0};  // "OK"
        seite->findChild<QPushButton*>(download ? "offeneBerichteLaden" : "offeneBerichteSpeichern")
            ->click();
        ASSERT_TRUE(transferEnde());
    }
    static QStringList adressen(const QList<Bericht>& berichte) {
        QStringList a;
        for (const auto& b : berichte) a << b->rechnungsadresse();
        return a;
    }
    std::unique_ptr<BerichtauswahlController> seite;
};

TEST_F(BerichtauswahlTest, SortierungNachDatumUndTitel) {
    auto a = bericht("1", "beta");
    auto b = bericht("2", "Alpha");
    auto c = bericht("3", "gamma");
    c->setDatum(QDateTime(QDate(2026, 5, 1), QTime(8, 0)));
    b->setDatum(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    offeneSetzen({a, b, c});
    m->setSortierungBerichtauswahl(0);
    seite->aktualisieren();
    EXPECT_EQ(titel(seite->offeneBerichteSortiert()), (QStringList{"Alpha", "beta", "gamma"}));
    auto* sortierung = seite->findChild<Segmentschalter*>("sortierung");
    sortierung->setSelectedSegment(1);
    seite->aktionSortierungGeaendert();
    // Dated first (earliest first), then the undated by title.
    EXPECT_EQ(titel(seite->offeneBerichteSortiert()), (QStringList{"gamma", "Alpha", "beta"}));
    seite->uebernehmen();
    EXPECT_EQ(m->sortierungBerichtauswahl(), 1);
}

TEST_F(BerichtauswahlTest, DuplizierenGibtNaechsteNummerUndLeerenTitel) {
    auto a = bericht("7", "Heizung");
    a->setRechnungsadresse("Firma Muster");
    offeneSetzen({a});
    m->setBerichtNr(20);
    seite->aktualisieren();
    seite->aktionOffenerBerichtAuswahl(0);
    EXPECT_EQ(seite->berichtKontext(), a);
    seite->menueOffeneBerichteAuswahl()->close();
    seite->aktionOffenerBerichtAuswahlDuplizieren();
    const auto liste = m->stundenberichte()->liste();
    ASSERT_EQ(liste.size(), 2);
    EXPECT_EQ(liste.at(1)->bezeichnung(), "");
    EXPECT_EQ(liste.at(1)->rechnungsadresse(), "Firma Muster");
    EXPECT_EQ(liste.at(1)->berichtNrAktuell(), m->getBerichtNr(20));
    EXPECT_EQ(m->berichtNr(), 21);
    EXPECT_EQ(m->aktuellerBericht(), a);
    EXPECT_EQ(seite->offeneBerichteSortiert().size(), 2);
}

TEST_F(BerichtauswahlTest, GetippterTitelUeberstehtDuplizieren) {
    auto a = bericht("1", "A");
    auto b = bericht("2", "B");
    offeneSetzen({a, b});
    seite->aktualisieren();
    QTextEdit* eintrag = titelAnklicken(seite->offeneBerichte(), 0);
    ASSERT_TRUE(eintrag);
    eintrag->moveCursor(QTextCursor::End);
    Tastatur::tippen(eintrag, " neu");
    EXPECT_TRUE(seite->offeneBerichteSortiert().at(0).geaendert);
    seite->aktionOffenerBerichtAuswahl(1);
    seite->menueOffeneBerichteAuswahl()->close();
    seite->aktionOffenerBerichtAuswahlDuplizieren();
    EXPECT_EQ(a->bezeichnung(), "A neu");
    EXPECT_EQ(b->bezeichnung(), "B");
}

TEST_F(BerichtauswahlTest, GetippterTitelUeberstehtErneutesZeigen) {
    auto a = bericht("1", "A");
    offeneSetzen({a});
    seite->aktualisieren();
    QTextEdit* eintrag = titelAnklicken(seite->offeneBerichte(), 0);
    ASSERT_TRUE(eintrag);
    eintrag->moveCursor(QTextCursor::End);
    eintrag->insertPlainText("2");
    seite->aktualisieren();
    EXPECT_EQ(a->bezeichnung(), "A2");
    EXPECT_EQ(seite->offeneBerichteSortiert().at(0).text, "A2");
}

TEST_F(BerichtauswahlTest, LetztenBerichtLoeschenHinterlaesstEinenNeuen) {
    auto a = bericht("1", "A");
    offeneSetzen({a});
    seite->aktualisieren();
    loeschen(seite->offeneBerichte(), 0);
    ASSERT_EQ(m->stundenberichte()->size(), 1);
    EXPECT_NE(m->stundenberichte()->at(0), a);
    EXPECT_EQ(m->aktuellerBericht(), m->stundenberichte()->at(0));
    EXPECT_EQ(seite->offeneBerichteSortiert().size(), 1);
}

TEST_F(BerichtauswahlTest, AktuellenLoeschenMachtErstenAktuell) {
    auto a = bericht("1", "A");
    auto b = bericht("2", "B");
    auto c = bericht("3", "C");
    offeneSetzen({a, b, c});
    m->setAktuellerBericht(b);
    seite->aktualisieren();
    seite->offeneBerichte()->setFocus();
    seite->offeneBerichte()->selectAll();
    EXPECT_FALSE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // A click beside a row's title selects the row and focuses its list.
    QTest::mouseClick(seite->offeneBerichte()->viewport(), Qt::LeftButton, {},
                      inDerZeile(seite->offeneBerichte(), 1, QPoint(3, 5)));
    EXPECT_TRUE(seite->offeneBerichte()->hasFocus());
    ASSERT_TRUE(seite->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(nummern(m->stundenberichte()->liste()), (QStringList{"1", "3"}));
    EXPECT_EQ(m->aktuellerBericht(), a);
    EXPECT_EQ(titel(seite->offeneBerichteSortiert()), (QStringList{"A", "C"}));
}

TEST_F(BerichtauswahlTest, ArbeitsauftragUebernehmenOeffnetDenEditor) {
    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("     Berichtauswahl");
    auto* s = dynamic_cast<BerichtauswahlController*>(ansicht.aktiveDetailansicht());
    ASSERT_NE(s, nullptr);
    auto auftrag = bericht("", "Auftrag");
    auftrag->setArbeitsauftrag(true);
    m->arbeitsauftraegeNeu()->setListe({auftrag});
    s->aktualisieren();
    ASSERT_EQ(s->arbeitsauftraegeNeuSortiert().size(), 1);
    const qint32 nr = m->berichtNr();
    QTest::mouseClick(s->arbeitsauftraegeNeu()->viewport(), Qt::LeftButton, {},
                      s->zeilen(s->arbeitsauftraegeNeu())
                          ->auswahlRechteck(s->arbeitsauftraegeNeu()->visualRect(
                              s->arbeitsauftraegeNeuSortiert().index(0)))
                          .center());
    EXPECT_TRUE(m->arbeitsauftraegeNeu()->isEmpty());
    EXPECT_TRUE(m->stundenberichte()->contains(auftrag.get()));
    EXPECT_EQ(m->aktuellerBericht(), auftrag);
    EXPECT_EQ(auftrag->berichtNrAktuell(), m->getBerichtNr(nr));
    EXPECT_TRUE(auftrag->arbeitsauftrag());
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());
}

// Each list is one Tab stop (its rows' titles and buttons are none), and Return on a selected
// row opens its report in the editor, which the navigation list then marks.
TEST_F(BerichtauswahlTest, EinTabJeListeUndReturnOeffnetDenBericht) {
    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("     Berichtauswahl");
    auto* s = dynamic_cast<BerichtauswahlController*>(ansicht.aktiveDetailansicht());
    ASSERT_NE(s, nullptr);
    offeneSetzen({bericht("1", "Alpha"), bericht("2", "Beta")});
    s->aktualisieren();
    ansicht.resize(900, 700);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    QWindow* fenster = ansicht.windowHandle();
    s->offeneBerichte()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(fenster, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->arbeitsauftraegeNeu());
    QTest::keyClick(fenster, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s->findChild<QPushButton*>("offeneBerichteLaden"));
    QTest::keyClick(fenster, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(fenster, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), s->offeneBerichte());

    ASSERT_EQ(s->offeneBerichteSortiert().size(), 2);
    QTest::keyClick(fenster, Qt::Key_Down);
    QTest::keyClick(fenster, Qt::Key_Down);
    const auto gewaehlt = s->offeneBerichte()->selectionModel()->selectedRows();
    ASSERT_EQ(gewaehlt.size(), 1);
    const auto bericht = s->offeneBerichteSortiert().at(gewaehlt.first().row()).bericht;
    m->setAktuellerBericht(m->stundenberichte()->at(gewaehlt.first().row() == 0 ? 1 : 0));
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_EQ(m->aktuellerBericht(), bericht);
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());
    // The navigation list marks the editor, with the focus elsewhere.
    const NavigationController& nav = *ansicht.navigationController();
    EXPECT_FALSE(nav.auswahl()->hasFocus());
    EXPECT_EQ(markierteZeilen(nav), QList<int>{navigationszeile(nav, "Bearbeiten")});
}

// A title is edited as a user does it: a click puts the cursor into it; Return ends the
// editing without a line break and gives the report the title, and the list has the focus
// again with the row selected; Escape ends it with the title from before the editing.
TEST_F(BerichtauswahlTest, TitelbearbeitungEndetMitReturnUndEscape) {
    auto a = bericht("55", "Berichtnummer: 55");
    auto b = bericht("56", "Beta");
    offeneSetzen({a, b});
    seite->aktualisieren();
    QWindow* fenster = seite->windowHandle();
    QTableView* liste = seite->offeneBerichte();
    const auto gewaehlt = [liste] {
        QList<int> zeilen;
        for (const auto& i : liste->selectionModel()->selectedRows()) zeilen << i.row();
        return zeilen;
    };
    const auto titel = [this](int zeile) { return seite->offeneBerichteSortiert().at(zeile).text; };

    // Return in the middle of the text breaks no line and changes nothing.
    ASSERT_TRUE(titelAnklicken(liste, 0, liste->fontMetrics().horizontalAdvance("Berichtnu") + 4));
    EXPECT_EQ(gewaehlt(), QList<int>{0});
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_EQ(titel(0), "Berichtnummer: 55");
    EXPECT_EQ(QApplication::focusWidget(), liste);
    EXPECT_FALSE(seite->offeneBerichteSortiert().at(0).geaendert);

    // Typed and ended with Return: the report has the title at once.
    ASSERT_TRUE(titelAnklicken(liste, 0));
    Tastatur::tippen(QApplication::focusWidget(), " neu");
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_EQ(titel(0), "Berichtnummer: 55 neu");
    EXPECT_EQ(a->bezeichnung(), "Berichtnummer: 55 neu");
    EXPECT_EQ(QApplication::focusWidget(), liste);
    EXPECT_EQ(gewaehlt(), QList<int>{0});

    // Escape puts back the title of before the editing, and the list has the focus.
    ASSERT_TRUE(titelAnklicken(liste, 0));
    Tastatur::tippen(QApplication::focusWidget(), " und mehr");
    QTest::keyClick(fenster, Qt::Key_Escape);
    EXPECT_EQ(titel(0), "Berichtnummer: 55 neu");
    EXPECT_EQ(QApplication::focusWidget(), liste);

    // A title never edited before stays unedited after Escape: leaving writes nothing.
    ASSERT_TRUE(titelAnklicken(liste, 1));
    EXPECT_EQ(gewaehlt(), QList<int>{1});
    Tastatur::tippen(QApplication::focusWidget(), "xyz");
    QTest::keyClick(fenster, Qt::Key_Escape);
    EXPECT_EQ(titel(1), "Beta");
    EXPECT_FALSE(seite->offeneBerichteSortiert().at(1).geaendert);
    b->setBezeichnung("anders");
    seite->uebernehmen();
    EXPECT_EQ(b->bezeichnung(), "anders");
    EXPECT_EQ(a->bezeichnung(), "Berichtnummer: 55 neu");
}

// F2 on the list's current row edits its title at once, also while no row is selected, and
// what is typed next lands in the title; the menu key in a title opens the row's menu, not
// the text's.
TEST_F(BerichtauswahlTest, F2BearbeitetSofortUndMenuetasteImTitelOeffnetDasZeilenmenue) {
    auto a = bericht("1", "Alpha");
    auto b = bericht("2", "Beta");
    offeneSetzen({a, b});
    seite->aktualisieren();
    QWindow* fenster = seite->windowHandle();
    QTableView* liste = seite->offeneBerichte();
    liste->setFocus(Qt::TabFocusReason);
    liste->selectionModel()->setCurrentIndex(liste->model()->index(1, 0),
                                             QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(liste->selectionModel()->selectedRows().isEmpty());
    QTest::keyClick(fenster, Qt::Key_F2);
    QTextEdit* titel = seite->zeilen(liste)->eintrag();
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->objectName(), "eintrag");
    EXPECT_EQ(QApplication::focusWidget(), titel);
    ASSERT_EQ(liste->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(liste->selectionModel()->selectedRows().first().row(), 1);
    QTest::keyClick(fenster, Qt::Key_End, Qt::ControlModifier);
    Tastatur::tippen(QApplication::focusWidget(), "X");
    EXPECT_EQ(titel->toPlainText(), "BetaX");

    // A text menu would run modally: whatever popup opens is closed again.
    QMenu* zeilenmenue = seite->menueOffeneBerichteAuswahl();
    bool zeilenmenueOffen = false;
    QTimer::singleShot(300, [&zeilenmenueOffen, zeilenmenue] {
        zeilenmenueOffen = QApplication::activePopupWidget() == zeilenmenue;
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::keyClick(fenster, Qt::Key_Menu);
    QTest::qWait(400);
    EXPECT_TRUE(zeilenmenueOffen);
    EXPECT_EQ(seite->berichtKontext(), b);
    EXPECT_EQ(QApplication::focusWidget(), titel);
    EXPECT_EQ(titel->toPlainText(), "BetaX");
}

TEST_F(BerichtauswahlTest, BestaetigungstexteUndAbbruchSpeichertNichts) {
    seite->aktualisieren();
    const QString einstellungen = k->pfad() + "/einstellungen";
    QFile::remove(einstellungen);
    antworten = {1, 1, 1, 1};
    seite->findChild<QPushButton*>("offeneBerichteLaden")->click();
    seite->findChild<QPushButton*>("offeneBerichteSpeichern")->click();
    seite->findChild<QPushButton*>("arbeitsauftraegeLaden")->click();
    seite->findChild<QPushButton*>("arbeitsauftraegeSpeichern")->click();
    ASSERT_EQ(alarme.size(), 4);
    EXPECT_EQ(alarme.at(0).nachricht, "Synchronisierung");
    EXPECT_EQ(alarme.at(0).knoepfe, (QStringList{"OK", "Abbruch"}));
    EXPECT_EQ(alarme.at(0).text,
              "Sollen die offenen Berichte aus dem lokalen Verzeichnis geladen werden?");
    EXPECT_EQ(alarme.at(1).text,
              "Sollen die offenen Berichte in das lokale Verzeichnis übertragen werden?");
    EXPECT_EQ(alarme.at(2).text, "Sollen die neuen Arbeitsaufträge geladen werden?");
    EXPECT_EQ(alarme.at(3).text, "Sollen die bearbeiteten Arbeitsaufträge übertragen werden?");
    EXPECT_FALSE(QFile::exists(einstellungen));
    EXPECT_FALSE(seite->transferLaeuft());
}

// The save before a transfer refuses a configuration with a damaged file: the page names the
// file and the way out, not a bare save error.
// "Offene Berichte speichern" starts its upload once the save is on disk: meanwhile the page
// shows the transfer going, a second click asks nothing and starts nothing, and nothing is on
// the server; then the reports go up once.
TEST_F(BerichtauswahlTest, UploadStartetErstWennGespeichertIst) {
    using namespace std::chrono_literals;
    serverEinrichten();
    offeneSetzen({bericht("41", "eins")});
    seite->aktualisieren();
    Speicherriegel riegel;
    // A safety valve: a start that waited for its save would otherwise wait for ever.
    riegel.spaeterOeffnen(30s);
    auto* knopf = seite->findChild<QPushButton*>("offeneBerichteSpeichern");
    antworten = {0};  // "OK"
    QTest::mouseClick(knopf, Qt::LeftButton);
    ASSERT_EQ(alarme.size(), 1);
    ASSERT_EQ(riegel.offen().wait_for(0s), std::future_status::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return riegel.haelt(); }, 20000));
    EXPECT_TRUE(seite->transferLaeuft());
    EXPECT_FALSE(knopf->isEnabled());
    antworten = {0};
    QTest::mouseClick(knopf, Qt::LeftButton);
    EXPECT_EQ(alarme.size(), 1);
    QTest::qWait(300);
    EXPECT_FALSE(server->existiert("Firma/OffeneBerichte"));

    riegel.oeffnen();
    ASSERT_TRUE(transferEnde());
    EXPECT_EQ(serverBerichte().size(), 1) << serverBerichte().join(' ').toStdString();
}

TEST_F(BerichtauswahlTest, SpeicherfehlerStartetNichts) {
    auto kaputt = kaputteKonfiguration("K");
    EXPECT_FALSE(kaputt->datenmodellApplikationLaden());
    Datenmodell::datenmodell().setAktiveApplikation(kaputt);
    seite->aktualisieren();
    seite->synchronisierungStarten(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->transferLaeuft(); }, 20000));
    const QString datei = kaputt->pfad() + "/einstellungen";
    EXPECT_EQ(status(),
              "Die Konfiguration wurde nicht vollständig geladen. Damit keine unlesbare Datei "
              "überschrieben wird, wird sie vor der Übertragung nicht gespeichert, und nichts "
              "wird übertragen.\n\nDie Datei '" +
                  datei +
                  "' kann nicht gelesen werden. Speichern Sie die Konfiguration, wird sie "
                  "beiseitegelegt ('" +
                  datei +
                  ".defekt-…') und durch den jetzt geladenen Stand ersetzt: ihr Inhalt fehlt "
                  "danach.\n\nBitte prüfen Sie die Dateien im Dateimanager und speichern Sie die "
                  "Konfiguration dann mit 'Speichern' im Menü 'Applikationskonfiguration' "
                  "(Strg+S).");
    EXPECT_FALSE(seite->transferLaeuft());
    EXPECT_TRUE(seite->findChild<QPushButton*>("offeneBerichteLaden")->isEnabled());
}

// A save before the upload that cannot be written starts nothing and names the file and the
// cause, as the configuration menu's save does.
TEST_F(BerichtauswahlTest, SchreibfehlerVorDemUploadNenntDateiUndUrsache) {
    serverEinrichten();
    offeneSetzen({bericht("41", "eins")});
    seite->aktualisieren();
    const QString datei =
        Konfigurationsorte::von(k.get()).anwendungsordner + "/" + Persistenzdaten::dateiname;
    QFile::remove(datei);
    ASSERT_TRUE(QDir().mkpath(datei + "/darin"));
    antworten = {0};  // "OK"
    QTest::mouseClick(seite->findChild<QPushButton*>("offeneBerichteSpeichern"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->transferLaeuft(); }, 20000));
    const QStringList zeilen = status().split('\n');
    ASSERT_GE(zeilen.size(), 3) << status().toStdString();
    EXPECT_EQ(zeilen.mid(0, 2),
              QStringList({"Fehler beim Speichern der aktuellen Einstellungen", ""}));
    EXPECT_TRUE(zeilen.contains(datei + ": An ihrer Stelle steht ein Ordner"))
        << status().toStdString();
    EXPECT_TRUE(seite->findChild<QPushButton*>("offeneBerichteSpeichern")->isEnabled());
    QTest::qWait(300);
    EXPECT_FALSE(server->existiert("Firma/OffeneBerichte"));
    QDir(datei).removeRecursively();
}

// Open-report records that cannot be read: "Offene Berichte laden" says so and what to do;
// after the user's save the download waits for the user's choice.
TEST_F(BerichtauswahlTest, VerloreneVermerkeWartenAufDieAuswahl) {
    seite->aktualisieren();
    vermerkeVerlieren([this](bool download) { knopfLauf(download); });
    knopfLauf(true);
    const QString datei =
        Konfigurationsorte::von(k.get()).anwendungsordner + QStringLiteral("/persistenzdaten");
    EXPECT_TRUE(status().contains("Die Datei '" + datei + "' kann nicht gelesen werden."))
        << status().toStdString();
    EXPECT_TRUE(status().contains(
        "die Aufzeichnung der bereits übertragenen offenen Berichte ist dann verloren. Danach "
        "übernimmt das Laden der offenen Berichte keinen Bericht vom Server, ohne dass Sie ihn "
        "ausgewählt haben."));
    EXPECT_TRUE(status().contains("(Strg+S)"));
    EXPECT_EQ(nummern(m->stundenberichte()->liste()), QStringList{"18"});
    ASSERT_TRUE(m->speichern(true));
    verloreneVermerkeEntscheiden(
        seite.get(), [this](bool download) { knopfLauf(download); }, [this] { return status(); });
}

// Lost records: neither Return nor Escape on the sheet decides anything, and files the user
// declines stay on the server, byte for byte.
TEST_F(BerichtauswahlTest, AbgelehnteDateienBleibenAufDemServer) {
    seite->aktualisieren();
    vermerkeVerlieren([this](bool download) { knopfLauf(download); });
    abgelehnteDateienBleiben(
        seite.get(), [this](bool download) { knopfLauf(download); }, [this] { return status(); });
}

TEST_F(BerichtauswahlTest, DownloadErsetztGleicheNummerUndBehaeltAktuellen) {
    serverEinrichten();
    auto a = bericht("5", "alt 5");
    auto b = bericht("6", "sechs");
    offeneSetzen({a, b});
    m->setAktuellerBericht(b);
    m->setBerichtNr(30);
    ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/5.xml", tablettbericht("5", "neu 5")));
    ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/9.xml", tablettbericht("9", "neun")));
    seite->aktualisieren();
    seite->findChild<QPushButton*>("offeneBerichteLaden")->click();
    ASSERT_TRUE(transferEnde());
    const auto liste = m->stundenberichte()->liste();
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste.at(0), b);
    QStringList neu = adressen(liste.mid(1));
    neu.sort();
    EXPECT_EQ(neu, (QStringList{"neu 5", "neun"}));
    EXPECT_EQ(m->aktuellerBericht(), b);
    EXPECT_TRUE(status().startsWith("Synchronisierung gestartet: "));
    EXPECT_EQ(m->letzteSynchronisierungStatus(), status());
    EXPECT_EQ(seite->offeneBerichteSortiert().size(), 3);
    // A number handed out during the transfer is not handed out again after the reload.
    EXPECT_GE(m->berichtNr(), 30);
}

TEST_F(BerichtauswahlTest, ErsetzterAktuellerMachtErstenAktuell) {
    serverEinrichten();
    auto a = bericht("5", "alt 5");
    auto b = bericht("6", "sechs");
    offeneSetzen({a, b});
    m->setAktuellerBericht(a);
    ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/5.xml", tablettbericht("5", "neu 5")));
    seite->aktualisieren();
    seite->synchronisierungStarten(true);
    ASSERT_TRUE(transferEnde());
    ASSERT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_EQ(m->stundenberichte()->at(0), b);
    EXPECT_EQ(m->stundenberichte()->at(1)->rechnungsadresse(), "neu 5");
    EXPECT_EQ(m->aktuellerBericht(), m->stundenberichte()->at(0));
}

TEST_F(BerichtauswahlTest, AbgebrochenerDownloadAendertNichts) {
    serverEinrichten();
    auto a = bericht("5", "alt 5");
    offeneSetzen({a});
    ASSERT_TRUE(server->schreiben("Firma/OffeneBerichte/5.xml", tablettbericht("5", "neu 5")));
    seite->aktualisieren();
    seite->synchronisierungStarten(true);
    seite->uebernehmen();  // leaving the page cancels
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return seite->findChild<QPushButton*>("offeneBerichteLaden")->isEnabled(); },
        30000));
    EXPECT_EQ(m->stundenberichte()->liste(), QList<Bericht>{a});
    EXPECT_EQ(m->aktuellerBericht(), a);
    ASSERT_TRUE(seite->ftpSynchronisierung().warten(30s));
}

TEST_F(BerichtauswahlTest, ArbeitsauftraegeLadenUndDuplikatUeberlebt) {
    serverEinrichten();
    auto a = bericht("1", "A");
    offeneSetzen({a});
    ASSERT_TRUE(
        server->schreiben("Firma/ArbeitsauftraegeNeu/x.xml", tablettbericht("X-1", "Auftrag x")));
    ASSERT_TRUE(
        server->schreiben("Firma/ArbeitsauftraegeNeu/y.xml", tablettbericht("Y-2", "Auftrag y")));
    seite->aktualisieren();
    seite->abgleichArbeitsauftraegeStarten(true);
    // A duplicate made while the exchange runs stays.
    seite->aktionOffenerBerichtAuswahl(0);
    seite->menueOffeneBerichteAuswahl()->close();
    seite->aktionOffenerBerichtAuswahlDuplizieren();
    const qint32 zaehler = m->berichtNr();
    ASSERT_TRUE(transferEnde());
    QStringList auftraege;
    for (const auto& r : m->arbeitsauftraegeNeu()->liste()) {
        auftraege << r->rechnungsadresse();
        EXPECT_TRUE(r->arbeitsauftrag());
    }
    auftraege.sort();
    EXPECT_EQ(auftraege, (QStringList{"Auftrag x", "Auftrag y"}));
    EXPECT_FALSE(server->existiert("Firma/ArbeitsauftraegeNeu/x.xml"));
    EXPECT_FALSE(server->existiert("Firma/ArbeitsauftraegeNeu/y.xml"));
    EXPECT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_EQ(m->berichtNr(), zaehler);
    EXPECT_EQ(seite->arbeitsauftraegeNeuSortiert().size(), 2);
    EXPECT_EQ(m->letzterAbgleichArbeitsauftraegeStatus(), status());
}

TEST_F(BerichtauswahlTest, HochladenAendertNichtsUndBearbeiteteGehenAufDenServer) {
    serverEinrichten();
    auto a = bericht("4", "vier");
    offeneSetzen({a});
    auto erledigt = bericht("E-1");
    erledigt->setArbeitsauftrag(true);
    m->arbeitsauftraegeBearbeitet()->setListe({erledigt});
    seite->aktualisieren();
    seite->synchronisierungStarten(false);
    ASSERT_TRUE(transferEnde());
    EXPECT_TRUE(server->existiert("Firma/OffeneBerichte/4.xml"));
    EXPECT_EQ(m->stundenberichte()->liste(), QList<Bericht>{a});
    EXPECT_EQ(m->aktuellerBericht(), a);
    EXPECT_TRUE(m->letzteSynchronisierungStatus().startsWith("Synchronisierung gestartet: "));
    seite->abgleichArbeitsauftraegeStarten(false);
    ASSERT_TRUE(transferEnde());
    EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());
    EXPECT_TRUE(m->arbeitsauftraegeNeu()->isEmpty());
    EXPECT_EQ(
        QDir(server->wurzel() + "/Firma/ArbeitsauftraegeBearbeitet").entryList(QDir::Files).size(),
        1);
    // Shown again, the page shows the text of the last work-order exchange.
    const QString text = m->letzterAbgleichArbeitsauftraegeStatus();
    seite->uebernehmen();
    seite->aktualisieren();
    EXPECT_EQ(status(), text);
}

TEST_F(BerichtauswahlTest, GesendeterTablettberichtKommtNichtWieder) {
    serverEinrichten();
    seite->aktualisieren();
    tablettberichtKommtNichtWieder([this](bool download) { knopfLauf(download); });
}

TEST_F(BerichtauswahlTest, GesendeterBueroberichtKommtNichtWieder) {
    serverEinrichten();
    seite->aktualisieren();
    bueroberichtKommtNichtWieder([this](bool download) { knopfLauf(download); });
}

TEST_F(BerichtauswahlTest, AbbruchNachEinerDateiBehaeltSie) {
    serverEinrichten();
    for (const char* n : {"a", "b", "c"})
        ASSERT_TRUE(server->schreiben(QStringLiteral("Firma/ArbeitsauftraegeNeu/%1.xml").arg(n),
                                      tablettbericht(n, n)));
    seite->aktualisieren();
    auto& job = seite->ftpAbgleichArbeitsauftraege();
    job.setNachLoeschen([&job](const QString&) { job.abbruch(); });
    seite->abgleichArbeitsauftraegeStarten(true);
    ASSERT_TRUE(transferEnde());
    ASSERT_EQ(m->arbeitsauftraegeNeu()->size(), 1);
    const QString geladen = m->arbeitsauftraegeNeu()->at(0)->rechnungsadresse();
    EXPECT_FALSE(
        server->existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/%1.xml").arg(geladen)));
    int uebrig = 0;
    for (const char* n : {"a", "b", "c"})
        uebrig += server->existiert(QStringLiteral("Firma/ArbeitsauftraegeNeu/%1.xml").arg(n));
    EXPECT_EQ(uebrig, 2);
}

// Processed work orders that the upload holds back (two of one number, two of one file name,
// one without a number) stay stuck unless the user can renumber one: the upload's status names
// the page and its button, the button opens a sheet listing them, and the user gives one a new
// number, taking the proposal with Return or typing one (a number of another order's or an
// open report's file name is refused, Escape changes nothing). Only that order's current number
// changes, a taken proposal is handed out by the numbering, the change survives the save
// before the next transfer and a reload, and the next upload puts every order, none lost.
TEST_F(BerichtauswahlTest, ZurueckgehalteneArbeitsauftraegeWerdenUmnummeriertUndUebertragen) {
    const struct {
        QStringList nummern;
        const char* satz;
        bool getippt;
    } faelle[] = {
        {{"5", "5"}, "Die Arbeitsaufträge '5' und '5' ergeben denselben ftp-Inhalt", false},
        {{"5", "5"}, "Die Arbeitsaufträge '5' und '5' ergeben denselben ftp-Inhalt", true},
        {{"7", "r1", "R1"},
         "Die Arbeitsaufträge 'r1' und 'R1' ergeben denselben ftp-Inhalt",
         false},
        {{"", "7"}, "Ein bearbeiteter Arbeitsauftrag ohne Berichtsnummer wurde nicht", false},
    };
    const QString ordner = QStringLiteral("Firma/ArbeitsauftraegeBearbeitet");
    const auto dateien = [&] {
        QStringList namen = QDir(server->wurzel() + '/' + ordner).entryList(QDir::Files);
        namen.sort();
        return namen;
    };
    const auto umnummerierung = [this]() -> QPointer<QDialog> {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* d = seite->findChild<QDialog*>("arbeitsauftraegeUmnummerierung");
        return d && d->isVisible() ? d : nullptr;
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummern.join('/').toStdString() + (f.getippt ? " getippt" : ""));
        server.reset();
        serverEinrichten();
        offeneSetzen({bericht("1", "offen")});
        m->setBerichtNr(12);
        QList<Bericht> auftraege;
        for (qsizetype i = 0; i < f.nummern.size(); ++i) {
            auto b = bericht(f.nummern.at(i));
            b->setRechnungsadresse(QStringLiteral("Auftrag %1\nHauptstraße %1").arg(i));
            b->setBerichtNrOrig(qint32(100 + i));
            b->setArbeitsauftrag(true);
            auftraege.append(b);
        }
        m->arbeitsauftraegeBearbeitet()->setListe(auftraege);
        seite->aktualisieren();
        const qsizetype zurueck = f.nummern.contains("7") ? f.nummern.size() - 1 : 2;
        // What stays among the processed orders: "7" goes up at once.
        const auto ohneSieben = [](QStringList liste) {
            liste.removeAll("7");
            return liste;
        };

        // The upload holds them back and names the way out.
        antworten = {0};
        seite->findChild<QPushButton*>("arbeitsauftraegeSpeichern")->click();
        ASSERT_TRUE(transferEnde());
        EXPECT_EQ(m->arbeitsauftraegeBearbeitet()->size(), zurueck);
        EXPECT_TRUE(status().contains(QString::fromUtf8(f.satz))) << status().toStdString();
        EXPECT_TRUE(
            status().contains("auf der Seite 'Berichtauswahl' mit 'Arbeitsaufträge "
                              "umnummerieren…'"))
            << status().toStdString();
        // Held back on purpose: no repetition and no server setting helps.
        EXPECT_TRUE(status().endsWith("Bitte beachten Sie die Hinweise oben.\n"))
            << status().toStdString();
        EXPECT_FALSE(status().contains("ftp-Servereinstellungen")) << status().toStdString();
        auto* knopf = seite->findChild<QPushButton*>("arbeitsauftraegeUmnummerieren");
        ASSERT_TRUE(knopf);
        EXPECT_EQ(knopf->text(), "Arbeitsaufträge umnummerieren…");
        EXPECT_TRUE(knopf->isVisible());
        EXPECT_TRUE(knopf->isEnabled());
        EXPECT_LE(seite->minimumSizeHint().width(), 1366 - 250);

        // The button opens the sheet from the keyboard.
        knopf->setFocus(Qt::TabFocusReason);
        QTest::keyClick(knopf, Qt::Key_Space);
        QPointer<QDialog> dialog = umnummerierung();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_LE(dialog->minimumSizeHint().width(), 1366);
        EXPECT_LE(dialog->minimumSizeHint().height(), 768);
        QTableWidget* tabelle = dialog->findChild<QTableWidget*>("auftraege");
        QLineEdit* feld = dialog->findChild<QLineEdit*>("berichtNr");
        ASSERT_TRUE(tabelle && feld);
        ASSERT_EQ(tabelle->rowCount(), zurueck);
        QStringList gezeigt;
        for (int r = 0; r < tabelle->rowCount(); ++r)
            gezeigt << tabelle->item(r, 0)->text() + '|' + tabelle->item(r, 1)->text();
        QStringList erwartet;
        for (qsizetype i = 0; i < f.nummern.size(); ++i)
            if (f.nummern.at(i) != "7")
                erwartet << f.nummern.at(i) + QStringLiteral("|Auftrag %1").arg(i);
        EXPECT_EQ(gezeigt, erwartet);
        const QString vorschlag = m->getBerichtNr(12);
        EXPECT_EQ(feld->text(), vorschlag);
        EXPECT_EQ(dialog->focusWidget(), tabelle);
        // The last row's order gets the new number.
        const int zeile = tabelle->rowCount() - 1;
        const Bericht gewaehlt = [&] {
            for (const Bericht& b : auftraege)
                if (b->rechnungsadresse().startsWith(tabelle->item(zeile, 1)->text())) return b;
            return Bericht();
        }();
        ASSERT_TRUE(gewaehlt);
        QString neu = vorschlag;
        if (!f.getippt) {
            for (int r = 0; r < zeile; ++r) QTest::keyClick(tabelle, Qt::Key_Down);
            QTest::keyClick(tabelle, Qt::Key_Return);
        } else {
            // Escape changes nothing.
            QTest::keyClick(tabelle, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
            EXPECT_EQ(nummern(m->arbeitsauftraegeBearbeitet()->liste()), ohneSieben(f.nummern));
            EXPECT_EQ(m->berichtNr(), 12);
            QTest::mouseClick(knopf, Qt::LeftButton);
            dialog = umnummerierung();
            ASSERT_TRUE(dialog);
            tabelle = dialog->findChild<QTableWidget*>("auftraege");
            feld = dialog->findChild<QLineEdit*>("berichtNr");
            ASSERT_TRUE(tabelle && feld);
            tabelle->setFocus();
            for (int r = 0; r < zeile; ++r) QTest::keyClick(tabelle, Qt::Key_Down);
            QTest::keyClick(tabelle, Qt::Key_Tab);
            ASSERT_EQ(dialog->focusWidget(), feld);
            // Another processed order's file name, then an open report's: refused.
            for (const char* belegt : {"5", "1"}) {
                alarme.clear();
                feld->selectAll();
                Tastatur::tippen(feld, belegt);
                QTest::keyClick(feld, Qt::Key_Return);
                ASSERT_EQ(alarme.size(), 1);
                EXPECT_TRUE(alarme.at(0).text.contains(QStringLiteral("'%1.xml'").arg(belegt)))
                    << alarme.at(0).text.toStdString();
                EXPECT_TRUE(dialog && dialog->isVisible());
                EXPECT_EQ(nummern(m->arbeitsauftraegeBearbeitet()->liste()), ohneSieben(f.nummern));
            }
            neu = QStringLiteral("5-B");
            feld->selectAll();
            Tastatur::tippen(feld, neu);
            QTest::mouseClick(dialog->findChild<QPushButton*>("vergeben"), Qt::LeftButton);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 30000));
        QStringList nachher = f.nummern;
        nachher[auftraege.indexOf(gewaehlt)] = neu;
        EXPECT_EQ(nummern(m->arbeitsauftraegeBearbeitet()->liste()), ohneSieben(nachher));
        for (qsizetype i = 0; i < auftraege.size(); ++i) {
            EXPECT_EQ(auftraege.at(i)->berichtNrOrig(), 100 + i);
            EXPECT_EQ(auftraege.at(i)->rechnungsadresse(),
                      QStringLiteral("Auftrag %1\nHauptstraße %1").arg(i));
        }
        EXPECT_EQ(m->berichtNr(), f.getippt ? 12 : 13);
        EXPECT_FALSE(knopf->isVisible());
        EXPECT_TRUE(status().contains(QStringLiteral("die Berichtsnummer '%1' erhalten.").arg(neu)))
            << status().toStdString();

        // The save before a transfer keeps the change: read back from the files.
        knopfLauf(false);
        ASSERT_TRUE(k->datenmodellApplikationLaden());
        EXPECT_EQ(nummern(m->arbeitsauftraegeBearbeitet()->liste()), ohneSieben(nachher));
        EXPECT_EQ(m->berichtNr(), f.getippt ? 12 : 13);

        // The next upload puts every order, each under its own number with its own content.
        seite->aktualisieren();
        antworten = {0};
        seite->findChild<QPushButton*>("arbeitsauftraegeSpeichern")->click();
        ASSERT_TRUE(transferEnde());
        EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());
        EXPECT_TRUE(status().contains("erfolgreich")) << status().toStdString();
        QStringList erwarteteDateien;
        for (const QString& n : nachher) erwarteteDateien << n + ".xml";
        erwarteteDateien.sort();
        EXPECT_EQ(dateien(), erwarteteDateien);
        XMLImport leser(m);
        for (qsizetype i = 0; i < nachher.size(); ++i) {
            const auto gelesen =
                leser.erzeugeBerichtAusXML(server->lesen(ordner + '/' + nachher.at(i) + ".xml"));
            ASSERT_TRUE(gelesen);
            EXPECT_EQ(gelesen->berichtNrAktuell(), nachher.at(i));
            EXPECT_EQ(gelesen->rechnungsadresse(),
                      QStringLiteral("Auftrag %1\nHauptstraße %1").arg(i));
        }
    }
}

// The page in the real main window at the size it first opens with on the 1366 x 768 screen,
// beside the navigation column: with a processed order held back (its button shown), the
// controls of a running transfer and a long status, every control shows its text whole inside
// the page's room, nothing scrolls sideways, the status wraps inside it, and Tab goes through
// the buttons in the order they stand.
TEST_F(BerichtauswahlTest, SeitePasstInDieErsteGroesseDesHauptfensters) {
    seite.reset();
    seitenRegistrieren();
    QList<Bericht> auftraege;
    for (int i = 0; i < 2; ++i) {
        auftraege.append(bericht("5"));
        auftraege.last()->setArbeitsauftrag(true);
    }
    m->arbeitsauftraegeBearbeitet()->setListe(auftraege);
    const QString url = "ftp://127.0.0.1:2121/" + QString(20, 'N') +
                        "/ArbeitsauftraegeBearbeitet/" + QString(120, 'x') + ".xml";
    m->setLetzterAbgleichArbeitsauftraegeStatus(
        "Die Arbeitsaufträge '5' und '5' ergeben denselben ftp-Inhalt '" + url +
        "' und wurden daher nicht auf den ftp-Server übertragen.\n\nDer Abgleich der "
        "Arbeitsaufträge konnte nicht vollständig durchgeführt werden.");
    ASSERT_TRUE(k->datenmodellApplikationSpeichern());

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Hauptansicht* haupt = delegate.hauptansicht();
    ASSERT_TRUE(allesGeladen(*haupt));
    ASSERT_EQ(haupt->size(), Fensterrahmen::KHauptfenster);
    haupt->activateWindow();
    QApplication::setActiveWindow(haupt);
    Applikationsansicht* ansicht = haupt->aktiveApplikationsansicht();
    ASSERT_TRUE(ansicht);
    ansicht->navigation("     Berichtauswahl");
    auto* s = dynamic_cast<BerichtauswahlController*>(ansicht->aktiveDetailansicht());
    ASSERT_TRUE(s);
    // A running transfer shows these as well.
    for (const char* name : {"abbruch", "synchronisierungAktiv", "fortschrittsanzeige"})
        s->findChild<QWidget*>(name)->show();
    QApplication::processEvents();

    auto* bereich = ansicht->findChild<QScrollArea*>("detailbereich");
    ASSERT_TRUE(bereich);
    EXPECT_FALSE(bereich->horizontalScrollBar()->isVisible());
    const QRect sichtbar = bereich->viewport()->rect();
    const auto ganzSichtbar = [&](const QWidget* w) {
        return sichtbar.contains(QRect(w->mapTo(bereich->viewport(), QPoint(0, 0)), w->size()));
    };
    ASSERT_TRUE(s->findChild<QPushButton*>("arbeitsauftraegeUmnummerieren")->isVisible());
    int knoepfe = 0;
    for (const QPushButton* k : s->findChildren<QPushButton*>()) {
        if (!k->isVisible()) continue;
        ++knoepfe;
        SCOPED_TRACE(k->text().toStdString());
        EXPECT_LE(k->sizeHint().width(), k->width());
        EXPECT_TRUE(ganzSichtbar(k));
    }
    // The rows' buttons are drawn by the lists: each row's button stands whole in its list.
    for (const QTableView* liste : {s->offeneBerichte(), s->arbeitsauftraegeNeu()}) {
        for (int r = 0; r < liste->model()->rowCount(); ++r) {
            const QRect knopf =
                s->zeilen(liste)->auswahlRechteck(liste->visualRect(liste->model()->index(r, 0)));
            if (!liste->viewport()->rect().intersects(knopf)) continue;
            ++knoepfe;
            EXPECT_TRUE(liste->viewport()->rect().contains(knopf)) << r;
            EXPECT_TRUE(sichtbar.contains(QRect(
                liste->viewport()->mapTo(bereich->viewport(), knopf.topLeft()), knopf.size())))
                << r;
            EXPECT_GE(knopf.width(), liste->fontMetrics().horizontalAdvance("Auswahl")) << r;
        }
    }
    EXPECT_GE(knoepfe, 7);
    for (const QLabel* l : s->findChildren<QLabel*>()) {
        if (!l->isVisible()) continue;
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_EQ(l->fontMetrics().elidedText(l->text(), Qt::ElideRight, l->contentsRect().width()),
                  l->text());
        EXPECT_TRUE(ganzSichtbar(l));
    }
    auto* status = s->findChild<QPlainTextEdit*>("status");
    EXPECT_TRUE(ganzSichtbar(status));
    EXPECT_FALSE(status->horizontalScrollBar()->isVisible());
    EXPECT_LE(status->document()->documentLayout()->documentSize().width(),
              status->viewport()->width());
    EXPECT_TRUE(status->toPlainText().contains(url));

    QWindow* fenster = haupt->windowHandle();
    s->arbeitsauftraegeNeu()->setFocus(Qt::TabFocusReason);
    QStringList reihenfolge;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(fenster, Qt::Key_Tab);
        reihenfolge << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                    : QString());
    }
    EXPECT_EQ(reihenfolge, (QStringList{"offeneBerichteLaden", "offeneBerichteSpeichern",
                                        "arbeitsauftraegeLaden", "arbeitsauftraegeSpeichern",
                                        "arbeitsauftraegeUmnummerieren", "abbruch"}));
}

// With thousands of rows in both lists the page does what it does with a few: the rows come
// sorted, the keys move and extend the selection, the Edit menu's delete is offered for one
// selected row and removes its report, the menu key opens the row's menu for the report of
// the selected row, a duplicate refills the list with the selected report still selected,
// another sort order keeps it selected too, F2 edits its title, Return opens it, and the
// button of a work order far down the list takes that order over.
TEST_F(BerichtauswahlTest, TausendeZeilenTastaturAuswahlUndKnoepfe) {
    constexpr int kOffen = 3000;
    constexpr int kAuftraege = 2000;
    QList<Bericht> offene(kOffen);
    for (int i = 0; i < kOffen; ++i) {
        // The model's order is neither the title order nor the date order.
        const int n = (i * 7) % kOffen;
        offene[i] =
            bericht(QString::number(n + 1), QStringLiteral("Bericht %1").arg(n, 4, 10, QChar('0')));
        offene[i]->setDatum(
            QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(60 * ((n * 37) % kOffen)));
    }
    QList<Bericht> auftraege;
    for (int i = 0; i < kAuftraege; ++i) {
        auftraege.append(bericht("", QStringLiteral("Auftrag %1").arg(i, 4, 10, QChar('0'))));
        auftraege.last()->setArbeitsauftrag(true);
    }
    offeneSetzen(offene);
    m->arbeitsauftraegeNeu()->setListe(auftraege);
    m->setSortierungBerichtauswahl(0);

    seitenRegistrieren();
    Applikationsansicht ansicht;
    ansicht.navigation("     Berichtauswahl");
    auto* s = dynamic_cast<BerichtauswahlController*>(ansicht.aktiveDetailansicht());
    ASSERT_NE(s, nullptr);
    ansicht.resize(1100, 700);
    ansicht.show();
    ansicht.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ansicht));
    const auto gefuellt = [s] {
        return QTest::qWaitFor([s] { return !s->fuellungLaeuft(); }, 30000);
    };
    ASSERT_TRUE(gefuellt());
    QWindow* fenster = ansicht.windowHandle();
    QTableView* liste = s->offeneBerichte();
    const Berichtauswahlmodell& zeilen = s->offeneBerichteSortiert();
    ASSERT_EQ(liste->model()->rowCount(), kOffen);
    ASSERT_EQ(s->arbeitsauftraegeNeu()->model()->rowCount(), kAuftraege);
    QStringList erwartet;
    for (int n = 0; n < kOffen; ++n)
        erwartet << QStringLiteral("Bericht %1").arg(n, 4, 10, QChar('0'));
    EXPECT_EQ(titel(zeilen), erwartet);
    const auto gewaehlt = [liste] {
        QList<int> r;
        for (const auto& i : liste->selectionModel()->selectedRows()) r << i.row();
        return r;
    };

    // Ctrl+End goes to the last row, Up one back; Shift+Up extends the selection to two rows,
    // for which delete is not offered; Down selects one again.
    liste->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fenster, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(fenster, Qt::Key_Up);
    EXPECT_EQ(gewaehlt(), QList<int>{kOffen - 2});
    QTest::keyClick(fenster, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(gewaehlt().size(), 2);
    EXPECT_FALSE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    QTest::keyClick(fenster, Qt::Key_Down);
    EXPECT_EQ(gewaehlt(), QList<int>{kOffen - 2});
    ASSERT_TRUE(s->respondsToSelector(Bearbeitungsbefehl::Loeschen));
    const Bericht weg = zeilen.at(kOffen - 2).bericht;
    EXPECT_EQ(weg->bezeichnung(), "Bericht 2998");
    s->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_FALSE(m->stundenberichte()->contains(weg.get()));
    EXPECT_EQ(m->stundenberichte()->size(), kOffen - 1);
    ASSERT_EQ(liste->model()->rowCount(), kOffen - 1);
    EXPECT_EQ(zeilen.at(kOffen - 3).text, "Bericht 2997");
    EXPECT_EQ(zeilen.at(kOffen - 2).text, "Bericht 2999");

    // The menu key on a row in the middle opens its menu; "Duplizieren" from the keyboard
    // refills the list, and the row's report is still the one selected.
    liste->selectRow(1500);
    const Bericht auswahl = zeilen.at(1500).bericht;
    QTest::keyClick(fenster, Qt::Key_Menu);
    QMenu* menue = s->menueOffeneBerichteAuswahl();
    ASSERT_EQ(QApplication::activePopupWidget(), menue);
    EXPECT_EQ(s->berichtKontext(), auswahl);
    QTest::keyClick(menue, Qt::Key_Down);
    QTest::keyClick(menue, Qt::Key_Down);
    QTest::keyClick(menue, Qt::Key_Return);
    ASSERT_TRUE(gefuellt());
    EXPECT_EQ(m->stundenberichte()->size(), kOffen);
    EXPECT_EQ(liste->model()->rowCount(), kOffen);
    ASSERT_EQ(gewaehlt().size(), 1);
    EXPECT_EQ(zeilen.at(gewaehlt().first()).bericht, auswahl);
    EXPECT_EQ(QApplication::focusWidget(), liste);

    // By date: another order, the same report selected.
    QTest::mouseClick(s->findChild<Segmentschalter*>("sortierung")->findChild<QWidget*>("segment1"),
                      Qt::LeftButton);
    ASSERT_EQ(gewaehlt().size(), 1);
    EXPECT_EQ(zeilen.at(gewaehlt().first()).bericht, auswahl);
    for (int r = 1; r < zeilen.size(); ++r) {
        const auto& vorher = zeilen.at(r - 1).bericht;
        const auto& jetzt = zeilen.at(r).bericht;
        ASSERT_TRUE(!jetzt->datum().isValid() ||
                    (vorher->datum().isValid() && vorher->datum() <= jetzt->datum()))
            << r;
    }

    // F2 edits the selected row's title; Return gives it to the report; Return again opens
    // the report in the editor.
    liste->setFocus(Qt::TabFocusReason);
    const QString vorher = auswahl->bezeichnung();
    QTest::keyClick(fenster, Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget(), s->zeilen(liste)->eintrag());
    QTest::keyClick(fenster, Qt::Key_End, Qt::ControlModifier);
    Tastatur::tippen(QApplication::focusWidget(), " Keller");
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_EQ(auswahl->bezeichnung(), vorher + " Keller");
    EXPECT_EQ(QApplication::focusWidget(), liste);
    QTest::keyClick(fenster, Qt::Key_Return);
    EXPECT_EQ(m->aktuellerBericht(), auswahl);
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());

    // The button of a work order far down the list takes it over.
    ansicht.navigation("     Berichtauswahl");
    ASSERT_TRUE(gefuellt());
    QTableView* auftragliste = s->arbeitsauftraegeNeu();
    const QModelIndex weit = auftragliste->model()->index(1234, 0);
    auftragliste->scrollTo(weit);
    const Bericht auftrag = s->arbeitsauftraegeNeuSortiert().at(1234).bericht;
    EXPECT_EQ(auftrag->bezeichnung(), "Auftrag 1234");
    QTest::mouseClick(
        auftragliste->viewport(), Qt::LeftButton, {},
        s->zeilen(auftragliste)->auswahlRechteck(auftragliste->visualRect(weit)).center());
    EXPECT_EQ(m->arbeitsauftraegeNeu()->size(), kAuftraege - 1);
    EXPECT_FALSE(m->arbeitsauftraegeNeu()->contains(auftrag.get()));
    EXPECT_TRUE(m->stundenberichte()->contains(auftrag.get()));
    EXPECT_EQ(m->aktuellerBericht(), auftrag);
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());
}

// The window stays responsive while the page fills with 2,000 open reports: an event posted
// right after the fill began is delivered before the list holds its rows, and the event loop
// turns several times until it does.
TEST_F(BerichtauswahlTest, FuellenMitZweitausendBerichtenLaesstEreignisseDurch) {
    QList<Bericht> offene;
    for (int i = 0; i < 2000; ++i)
        offene.append(bericht(QString::number(i + 1), QStringLiteral("Bericht %1").arg(i)));
    offeneSetzen(offene);
    const QAbstractItemModel* zeilen = seite->offeneBerichte()->model();
    int zeilenBeimEreignis = -1;
    int runden = 0;
    QTimer zaehler;
    zaehler.setInterval(0);
    QObject::connect(&zaehler, &QTimer::timeout, [&] {
        if (zeilen->rowCount() < 2000) ++runden;
    });
    zaehler.start();
    seite->aktualisieren();
    QTimer::singleShot(0, seite.get(), [&] { zeilenBeimEreignis = zeilen->rowCount(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return zeilen->rowCount() == 2000; }, 30000));
    EXPECT_EQ(zeilenBeimEreignis, 0);
    EXPECT_GE(runden, 3);
}

// Records the texts a widget draws, each with the start of its baseline, its box and the
// clip it was drawn in (none: not clipped), in the widget's coordinates: a paint device of its
// own, rendered to as to a printer.
class Textaufzeichnung : public QPaintDevice {
  public:
    struct Text {
        QString text;
        QPointF ort;
        QRectF kasten;
        std::optional<QRectF> schnitt;
    };
    Textaufzeichnung(QSize groesse, int dpi) : groesse_(groesse), dpi_(dpi) {}
    ~Textaufzeichnung() override = default;
    QPaintEngine* paintEngine() const override { return &maschine_; }
    const QList<Text>& texte() const { return maschine_.texte; }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return groesse_.width();
            case PdmHeight:
                return groesse_.height();
            case PdmWidthMM:
                return groesse_.width() * 254 / (10 * dpi_);
            case PdmHeightMM:
                return groesse_.height() * 254 / (10 * dpi_);
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return dpi_;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return std::numeric_limits<int>::max();
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }

  private:
    class Maschine : public QPaintEngine {
      public:
        Maschine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& punkt, const QTextItem& text) override {
            const QTransform abbildung = painter()->deviceTransform();
            const QRectF kasten(punkt.x(), punkt.y() - text.ascent(), text.width(),
                                text.ascent() + text.descent());
            std::optional<QRectF> schnitt;
            if (painter()->hasClipping())
                schnitt = abbildung.mapRect(painter()->clipBoundingRect());
            texte.append({text.text(), abbildung.map(punkt), abbildung.mapRect(kasten), schnitt});
        }
        Type type() const override { return QPaintEngine::User; }

        QList<Text> texte;
    };
    QSize groesse_;
    int dpi_;
    mutable Maschine maschine_;
};

// Every line of a title, an empty one too, in order; only a line wider than the room is cut,
// with an ellipsis at its end.
TEST(BerichtauswahleintragView, TitelzeilenAlleUndNurZuBreiteGekuerzt) {
    const QFontMetrics schrift(QApplication::font());
    const QString lang = QStringLiteral("Sánchez & Łukasz Gebäudetechnik GmbH, Niederlassung Süd");
    const int breite = schrift.horizontalAdvance(lang) / 2;
    ASSERT_GT(breite, schrift.horizontalAdvance(QStringLiteral("Weg 1 §")));
    struct Fall {
        const char* name;
        QString titel;
        QStringList zeilen;  // "…" ends a line that is cut
    };
    const Fall faelle[] = {
        {"eine Zeile", "Arbeitsbericht", {"Arbeitsbericht"}},
        {"mehrere Zeilen", "Halle 3\nWeg 1 §", {"Halle 3", "Weg 1 §"}},
        {"erste Zeile leer", "\nBericht-Nr.: 12\n", {"", "Bericht-Nr.: 12", ""}},
        {"leere Zeile in der Mitte", "A\n\n€ 5", {"A", "", "€ 5"}},
        {"zu breite Zeile", lang + "\nWeg 1 §\n", {"…", "Weg 1 §", ""}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QStringList zeilen = BerichtauswahleintragView::titelzeilen(f.titel, schrift, breite);
        ASSERT_EQ(zeilen.size(), f.zeilen.size()) << zeilen.join('|').toStdString();
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            EXPECT_LE(schrift.horizontalAdvance(zeilen[i]), breite) << i;
            if (f.zeilen[i] != "…") {
                EXPECT_EQ(zeilen[i], f.zeilen[i]) << i;
                continue;
            }
            // Cut: the beginning of the line, then the ellipsis.
            ASSERT_TRUE(zeilen[i].endsWith(QChar(0x2026))) << zeilen[i].toStdString();
            EXPECT_GT(zeilen[i].size(), 5);
            EXPECT_TRUE(lang.startsWith(zeilen[i].chopped(1))) << zeilen[i].toStdString();
        }
    }
}

// The rows of the page draw every line of their titles, in the five forms a title takes (a
// title of its own; the report heading of a new report; no title and no address, so an empty
// first line, with a number or a date; address, number, customer number and date), each
// line where it belongs in a row high enough for all of them; only a line wider than the row
// is cut.
TEST_F(BerichtauswahlTest, ZeilenZeigenJedeZeileDesTitels) {
    m->setUeberschriftBerichtNr("Bericht-Nr.");
    const QDateTime datum(QDate(2026, 3, 4), QTime(7, 5));
    const QString lang = QStringLiteral(
        "Sánchez & Łukasz Gebäudetechnik GmbH, Niederlassung Süd, Abteilung Kältetechnik und "
        "Lüftung, Gebäude 7");
    auto eigenerTitel = bericht("1", "Halle 3\nWeg 1 §\nTor €");
    auto neu = bericht("");
    auto nurNummer = bericht("12");
    auto nurDatum = bericht("");
    nurDatum->setDatum(datum);
    auto alles = bericht("5");
    alles->setRechnungsadresse(lang + "\n12345 Ort");
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setNr("K-9");
    alles->setRechnungsadresseAdressbucheintrag(eintrag);
    alles->setDatum(datum.addDays(1));
    offeneSetzen({eigenerTitel, neu, nurNummer, nurDatum, alles});
    seite->aktualisieren();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !seite->fuellungLaeuft(); }, 30000));
    QTableView* liste = seite->offeneBerichte();
    const Berichtauswahlmodell& zeilen = seite->offeneBerichteSortiert();
    ASSERT_EQ(zeilen.size(), 5);
    const auto titelVon = [&](const Bericht& b) {
        return zeilen.at(zeilen.zeileVon(b.get())).text;
    };
    ASSERT_EQ(titelVon(neu), "Arbeitsbericht");
    ASSERT_EQ(titelVon(nurNummer), "\nBericht-Nr.: 12\n");
    ASSERT_TRUE(titelVon(nurDatum).startsWith('\n'));
    ASSERT_EQ(titelVon(nurDatum).count('\n'), 2);
    ASSERT_TRUE(titelVon(alles).contains("\nBericht-Nr.: 5\nNummer: K-9\n"));
    ASSERT_EQ(titelVon(alles).count('\n'), 5);

    // Drawn sorted by title, and again after the rows moved to their order by date.
    const auto pruefen = [&] {
        QWidget* flaeche = liste->viewport();
        Textaufzeichnung aufzeichnung(flaeche->size(), flaeche->logicalDpiY());
        flaeche->render(&aufzeichnung);
        // The lines drawn: texts on one baseline joined from left to right; the rows' buttons
        // left out.
        QMap<qreal, QList<Textaufzeichnung::Text>> grundlinien;
        for (const auto& t : aufzeichnung.texte())
            if (t.text != "Auswahl") grundlinien[t.ort.y()].append(t);
        struct Linie {
            QString text;
            QPointF ort;
        };
        QList<Linie> linien;
        for (auto& teile : grundlinien) {
            std::sort(teile.begin(), teile.end(),
                      [](const auto& a, const auto& b) { return a.ort.x() < b.ort.x(); });
            Linie l{QString(), teile.first().ort};
            for (const auto& t : teile) {
                l.text += t.text;
                // Seen whole, not cut by a clip.
                const QRectF sichtbar = t.schnitt.value_or(t.kasten).adjusted(-0.5, -0.5, 0.5, 0.5);
                EXPECT_TRUE(sichtbar.contains(t.kasten)) << t.text.toStdString();
            }
            linien.append(l);
        }

        const QFontMetrics schrift = liste->fontMetrics();
        BerichtauswahleintragView* zeichner = seite->zeilen(liste);
        // Where the first line of a title begins below its row's top: as in the row of the new
        // report, whose one line is never empty.
        const QRect neuZeile =
            liste->visualRect(liste->model()->index(zeilen.zeileVon(neu.get()), 0));
        const auto neuLinie = std::find_if(linien.cbegin(), linien.cend(), [](const Linie& l) {
            return l.text == "Arbeitsbericht";
        });
        ASSERT_NE(neuLinie, linien.cend());
        const qreal abstand = neuLinie->ort.y() - neuZeile.top();
        QList<Linie> erwartet;
        for (int r = 0; r < zeilen.size(); ++r) {
            SCOPED_TRACE(zeilen.at(r).text.toStdString());
            const QRect zeile = liste->visualRect(liste->model()->index(r, 0));
            const QRect titel = zeichner->eintragRechteck(zeile);
            const QStringList teile = zeilen.at(r).text.split('\n');
            // The row holds all of the title's lines.
            EXPECT_GE(titel.height(), teile.size() * schrift.lineSpacing());
            EXPECT_EQ(liste->rowHeight(r), zeichner->hoehe(liste->model()->index(r, 0)));
            for (qsizetype i = 0; i < teile.size(); ++i) {
                if (teile[i].isEmpty()) continue;
                const qreal y = zeile.top() + abstand + i * schrift.lineSpacing();
                EXPECT_LE(y + schrift.descent(), titel.bottom() + 1) << i;
                const auto linie =
                    std::find_if(linien.cbegin(), linien.cend(),
                                 [y](const Linie& l) { return qAbs(l.ort.y() - y) < 0.5; });
                ASSERT_NE(linie, linien.cend()) << "Zeile " << i << ": " << teile[i].toStdString();
                if (teile[i] == lang) {
                    // Wider than the row: its beginning, then the ellipsis, within the title.
                    EXPECT_TRUE(linie->text.endsWith(QChar(0x2026))) << linie->text.toStdString();
                    EXPECT_TRUE(lang.startsWith(linie->text.chopped(1)))
                        << linie->text.toStdString();
                    EXPECT_LE(schrift.horizontalAdvance(linie->text), titel.width());
                } else {
                    EXPECT_EQ(linie->text, teile[i]) << i;
                }
                erwartet.append(*linie);
            }
        }
        // Nothing else drawn: no line twice, none out of its place.
        EXPECT_EQ(erwartet.size(), linien.size());
    };
    pruefen();
    QTest::mouseClick(
        seite->findChild<Segmentschalter*>("sortierung")->findChild<QWidget*>("segment1"),
        Qt::LeftButton);
    ASSERT_EQ(zeilen.at(0).bericht, nurDatum);
    pruefen();
}

// What the user types into a title and the row selected survive a refill that runs while
// the user types (2,000 reports arriving, as at the end of a download): the title's text
// field stays open with the focus and every key, and the row stays selected, now at its
// place among the new rows.
TEST_F(BerichtauswahlTest, EingabeUndAuswahlUeberstehenEinNeuesFuellen) {
    auto a = bericht("1", "Alpha");
    auto b = bericht("2", "Beta");
    offeneSetzen({a, b});
    seite->aktualisieren();
    QTableView* liste = seite->offeneBerichte();
    QTextEdit* feld = titelAnklicken(liste, 1);
    ASSERT_TRUE(feld);
    feld->moveCursor(QTextCursor::End);

    QList<Bericht> alle{a, b};
    for (int i = 0; i < 2000; ++i)
        alle.append(bericht(QString::number(i + 3),
                            QStringLiteral("Bericht %1").arg(i, 4, 10, QChar('0'))));
    m->stundenberichte()->setListe(alle);
    seite->aktualisierung();
    ASSERT_TRUE(seite->fuellungLaeuft());
    QString getippt;
    while (seite->fuellungLaeuft()) {
        Tastatur::tippen(QApplication::focusWidget(), "x");
        getippt += 'x';
        QCoreApplication::processEvents();
    }
    Tastatur::tippen(QApplication::focusWidget(), "y");
    getippt += 'y';
    EXPECT_GE(getippt.size(), 3);
    ASSERT_EQ(liste->model()->rowCount(), 2002);
    EXPECT_EQ(QApplication::focusWidget(), feld);
    const Berichtauswahlmodell& zeilen = seite->offeneBerichteSortiert();
    const int zeile = zeilen.zeileVon(b.get());
    EXPECT_EQ(zeile, 2001);
    EXPECT_EQ(zeilen.at(zeile).text, "Beta" + getippt);
    EXPECT_EQ(feld->toPlainText(), "Beta" + getippt);
    const auto gewaehlt = liste->selectionModel()->selectedRows();
    ASSERT_EQ(gewaehlt.size(), 1);
    EXPECT_EQ(gewaehlt.first().row(), zeile);
    QTest::keyClick(feld, Qt::Key_Return);
    EXPECT_EQ(b->bezeichnung(), "Beta" + getippt);
    EXPECT_EQ(a->bezeichnung(), "Alpha");
}

}  // namespace
