/*
 * Exercises how Applikationsansicht switches pages, asks its questions and opens its windows,
 * using recording pages in place of the real ones. A test builds workspace 0 or 1, whose
 * constructor already shows and fills a first page, then calls navigation with a path and compares
 * the shared protokollListe with the expected order of uebernehmen and aktualisieren. That list
 * lives for the whole process, so a test clears it just before the step it measures. Answers to
 * questions are queued beforehand or come from registered window handlers. The last two tests
 * check the splitter's column width and the program's own registration instead.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "AppTestHilfe.h"
#include "app/LeereSeite.h"
#include "app/Seiten.h"
#include "model/Stundenbericht.h"
#include "store/Berichtsliste.h"

namespace {

class ApplikationsansichtTest : public AppTest {
  protected:
    // The base set-up must run first, because it empties the configuration list and resets the
    // active application, which would undo the two steps below. The helper returns a model that is
    // not loaded yet, so loading is asserted here and a test body never starts on an unread model.
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("Baustelle");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        ASSERT_TRUE(k->datenmodellApplikationLaden());
    }
    std::shared_ptr<Applikationskonfiguration> k;
};

// Construction alone must fill the first page and then write it back once, in that order, without
// a navigation call.
TEST_F(ApplikationsansichtTest,
       NeuerArbeitsbereichZeigtSeineErsteSeiteGefuelltUndZurueckgeschrieben) {
    Applikationsansicht ansicht(0);
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());
    EXPECT_EQ(protokollListe(), QStringList({"aktualisieren:BearbeitenController",
                                             "uebernehmen:BearbeitenController"}));
    EXPECT_EQ(nibs, QStringList{"Bearbeiten"});

    // Drops the entries of the first workspace, which is still alive, so that the list below holds
    // only what building workspace 1 adds.
    protokollListe().clear();
    Applikationsansicht administration(1);
    EXPECT_EQ(administration.typ(), 1);
    EXPECT_EQ(administration.aktiveDetailansicht(),
              administration.seite("administrationServereinstellungen"));
    EXPECT_EQ(protokollListe(), QStringList({"aktualisieren:AdministrationServereinstellungen",
                                             "uebernehmen:AdministrationServereinstellungen"}));
}

// Three navigations give six entries, a write-back of the page being left and then a fill of the
// page being entered. The third call goes from the editor to the editor and still does both, so
// choosing the current page again is not a no-op.
TEST_F(ApplikationsansichtTest, JederSeitenwechselSchreibtZuerstZurueck) {
    Applikationsansicht ansicht(0);
    protokollListe().clear();
    ansicht.navigation("   Archiv");
    ansicht.navigation("Bearbeiten");
    ansicht.navigation("Bearbeiten");
    EXPECT_EQ(
        protokollListe(),
        QStringList({"uebernehmen:BearbeitenController", "aktualisieren:ArchivController",
                     "uebernehmen:ArchivController", "aktualisieren:BearbeitenController",
                     "uebernehmen:BearbeitenController", "aktualisieren:BearbeitenController"}));
    // Each page exists once.
    EXPECT_EQ(seiten.size(), 2);
}

// Paths must match a route exactly, including blanks and case: "   Archiv" has a route but
// "Archiv" does not, and a trailing blank is enough to miss "Datenbanken/Material". The write-back
// happens even then, while the page stays and is not filled again.
TEST_F(ApplikationsansichtTest, PfadeOhneRouteSchreibenNurZurueck) {
    Applikationsansicht ansicht(0);
    QWidget* vorher = ansicht.aktiveDetailansicht();
    for (const char* pfad : {"Servereinstellungen", "   Servereinstellungen", "Archiv", "",
                             "bearbeiten", "Datenbanken/Material "}) {
        protokollListe().clear();
        ansicht.navigation(QString::fromUtf8(pfad));
        EXPECT_EQ(protokollListe(), QStringList{"uebernehmen:BearbeitenController"}) << pfad;
        EXPECT_EQ(ansicht.aktiveDetailansicht(), vorher) << pfad;
    }
}

// The fixture registers five page classes and none for these routes, so each falls back to a
// LeereSeite. The field name in the table is the key under which seite() must return that same
// object.
TEST_F(ApplikationsansichtTest, RoutenOhneSeiteZeigenEineLeereSeiteMitIhremPfad) {
    Applikationsansicht ansicht(0);
    const struct {
        const char* pfad;
        const char* feld;
    } faelle[] = {
        {"Datenbanken/Material (Freitext)", "datenbankenMaterialFreitextController"},
        {"Datenbanken/Material", "datenbankenMaterialController"},
        {"   Stammdaten     Allgemein", "konfigurationStammdatenAllgemeinController"},
        {"   Stammdaten/x     Allgemein", "konfigurationStammdatenAllgemeinController"},
        {"   Beschriftungen     Allgemein", "konfigurationBeschriftungenAllgemeinController"},
        {"   Aktive Elemente     Allgemein", "konfigurationAktiveElementeAllgemeinController"},
        {"AktiveElemente/Materialerfassung",
         "konfigurationAktiveElementeMaterialerfassungController"},
        {"   Überstunden", "konfigurationBerechnungenUeberstundenController"},
        {"   Servereinstellungen/Administration/Anbindungen", "administrationServer"},
        {"     Material (Freitext)/Administration", "administrationMaterialFreitext"},
    };
    // The two Stammdaten rows name the same field, so the second visit must find the page of the
    // first. The title checked afterwards has lost the leading blanks of the path but keeps the
    // five inside it.
    for (const auto& f : faelle) {
        ansicht.navigation(QString::fromUtf8(f.pfad));
        auto* leer = qobject_cast<LeereSeite*>(ansicht.aktiveDetailansicht());
        ASSERT_NE(leer, nullptr) << f.pfad;
        EXPECT_EQ(leer, ansicht.seite(f.feld)) << f.pfad;
    }
    // A group route is one page, whatever general path opened it.
    EXPECT_EQ(ansicht.seite("konfigurationStammdatenAllgemeinController")
                  ->findChild<QLabel*>("titel")
                  ->text(),
              "Stammdaten     Allgemein");
    EXPECT_NE(ansicht.seite("datenbankenMaterialFreitextController"),
              ansicht.seite("datenbankenMaterialController"));
}

TEST_F(ApplikationsansichtTest, NeuerBerichtNachAntwort) {
    const auto modell = k->datenmodell();
    modell->stundenberichte()->clear();
    // Together with the clear before it, this gives exactly one open report, the base for the
    // counts in the table.
    modell->neuerBericht(false);
    Applikationsansicht ansicht(0);
    // The answer is the position of the button in Ja, Abbruch, Nein. The rows build on each other:
    // starting with one report, 1 cancels and leaves one, 0 keeps it and adds a second, and 2
    // replaces the current one, so the count stays at two. Reordering the rows changes the
    // expected counts.
    const struct {
        int antwort;
        qsizetype offen;
        bool vorherigerBleibt;
        bool neu;
    } faelle[] = {{1, 1, true, false}, {0, 2, true, true}, {2, 2, false, true}};
    for (const auto& f : faelle) {
        protokollListe().clear();
        const auto vorher = modell->aktuellerBericht();
        antworten = {f.antwort};
        ansicht.navigation("     Neu");
        // Asserted rather than expected because takeFirst below needs an entry. Taking it also
        // empties the list, so the next round can again expect a single question.
        ASSERT_EQ(alarme.size(), 1);
        EXPECT_EQ(alarme.takeFirst().knoepfe, QStringList({"Ja", "Abbruch", "Nein"}));
        EXPECT_EQ(modell->stundenberichte()->size(), f.offen) << f.antwort;
        EXPECT_EQ(modell->stundenberichte()->contains(vorher.get()), f.vorherigerBleibt);
        EXPECT_EQ(modell->aktuellerBericht() != vorher, f.neu);
        QStringList erwartet{"uebernehmen:BearbeitenController"};
        // A cancelled question still costs the write-back that comes before it, but the editor is
        // filled again only when there is a new report to show.
        if (f.neu) erwartet << "aktualisieren:BearbeitenController";
        EXPECT_EQ(protokollListe(), erwartet);
    }
}

TEST_F(ApplikationsansichtTest, EscapeAufDieFrageNachEinemNeuenBerichtBrichtAb) {
    // The real question, answered with the Escape key as the user presses it.
    const auto modell = k->datenmodell();
    modell->stundenberichte()->clear();
    modell->neuerBericht(false);
    Applikationsansicht ansicht(0);
    ansicht.resize(1000, 700);
    ansicht.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ansicht));
    // Removes the fixture's automatic answer so that a real message box opens. TearDown clears the
    // answerer anyway, so nothing has to be restored.
    Alerts::setBeantworter(nullptr);
    const auto vorher = modell->aktuellerBericht();
    QString gesehen;
    bool gedrueckt = false;
    // The navigation call blocks while the box is open, so the key press has to come from a timer
    // that fires inside the box's own event loop.
    QTimer druecker;
    druecker.setInterval(20);
    QObject::connect(&druecker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick may come before the box is visible or after Escape was sent. Both are skipped, so
        // the key is pressed once.
        if (!box || !box->isVisible() || gedrueckt) return;
        gesehen = box->text();
        gedrueckt = true;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    druecker.start();
    ansicht.navigation("     Neu");
    druecker.stop();
    EXPECT_TRUE(gedrueckt);
    EXPECT_EQ(gesehen, QStringLiteral("Neuen Bericht erstellen"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(modell->stundenberichte()->size(), 1);
    EXPECT_EQ(modell->aktuellerBericht(), vorher);
}

TEST_F(ApplikationsansichtTest, VorschauUndAdressbuchFensterNachIhrerAntwort) {
    QList<std::pair<bool, QString>> aufrufe;
    int antwort = 0;
    // The handler captures antwort by reference, so each assignment further down decides what the
    // next call of this window returns.
    Applikationsansicht::fensterklasseRegistrieren(
        "VorschauController", [&](const QString&, bool unterschrift, const QString& titel) {
            aufrufe.append({unterschrift, titel});
            return antwort;
        });
    Applikationsansicht::fensterklasseRegistrieren(
        "AdressbuchauswahlInternController",
        [&](const QString&, bool unterschrift, const QString& titel) {
            aufrufe.append({unterschrift, titel});
            return 2;
        });
    Applikationsansicht ansicht(0);
    ansicht.navigation("   Archiv");
    protokollListe().clear();
    antwort = 0;
    ansicht.navigation("Vorschau");
    // The page stays and is filled again, so later input on it is written back.
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:ArchivController", "aktualisieren:ArchivController"}));
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.archivController());

    // Answer 2 refills the archive page first and then moves on to the editor, hence two
    // write-backs of the archive with a fill between them.
    protokollListe().clear();
    antwort = 2;
    ansicht.navigation("Unterschreiben");
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:ArchivController", "aktualisieren:ArchivController",
                           "uebernehmen:ArchivController", "aktualisieren:BearbeitenController"}));

    // The previous answer ended on the editor, so the archive is opened again to give the third
    // case the same starting page.
    ansicht.navigation("   Archiv");
    protokollListe().clear();
    // Answer 1 also leads to the editor but skips the refill, so the two archive write-backs
    // follow each other directly.
    antwort = 1;
    ansicht.navigation("Vorschau");
    EXPECT_EQ(protokollListe(),
              QStringList({"uebernehmen:ArchivController", "uebernehmen:ArchivController",
                           "aktualisieren:BearbeitenController"}));

    protokollListe().clear();
    // This handler returns 2 as well, yet the page is just filled again: what an answer means
    // depends on the window that gave it.
    ansicht.navigation("   Internes Adressbuch");
    EXPECT_EQ(protokollListe(), QStringList({"uebernehmen:BearbeitenController",
                                             "aktualisieren:BearbeitenController"}));
    // Three preview calls and one address book call. The assertion protects the indexed reads
    // below; they show that only Unterschreiben sets the signature flag and that the address book
    // gets its whole path, leading blanks included, as title.
    ASSERT_EQ(aufrufe.size(), 4);
    EXPECT_EQ(aufrufe.at(0), std::make_pair(false, QString()));
    EXPECT_EQ(aufrufe.at(1), std::make_pair(true, QString()));
    EXPECT_EQ(aufrufe.at(3), std::make_pair(false, QString("   Internes Adressbuch")));
}

TEST_F(ApplikationsansichtTest, LoeschenNurWennDieGezeigteSeiteEsKann) {
    Applikationsansicht ansicht(0);
    auto* editor = seite("BearbeitenController");
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(ansicht.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    editor->loeschbar = true;
    EXPECT_TRUE(ansicht.respondsToSelector(Bearbeitungsbefehl::Loeschen));
    // Cut, copy and paste reach the page only when it answers them.
    EXPECT_FALSE(ansicht.respondsToSelector(Bearbeitungsbefehl::Kopieren));
    protokollListe().clear();
    // TestSeite logs "loeschen" for whatever command reaches it, so a forwarded Einfuegen would
    // show up as a second entry. The single entry proves that the workspace held it back.
    ansicht.bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    ansicht.bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);
    EXPECT_EQ(protokollListe(), QStringList{"loeschen:BearbeitenController"});
}

}  // namespace

// A wide page never narrows the navigation column, while it shows or afterwards.
TEST_F(ApplikationsansichtTest, NavigationsspalteBehaeltIhreBreite) {
    // Must be registered before the workspace is built and shown. A minimum width of 900 in a
    // window of 1000 leaves at most 100 pixels, far below the 230 expected for the column, so the
    // page really competes for its space.
    Applikationsansicht::seitenklasseRegistrieren(
        "AdministrationServer", [this](const QString&) -> QWidget* {
            auto* s = new TestSeite("AdministrationServer");
            s->setMinimumWidth(900);
            seiten.append(s);
            return s;
        });
    QWidget fenster;
    auto* layout = new QVBoxLayout(&fenster);
    auto* administration = new Applikationsansicht(1);
    layout->addWidget(administration);
    fenster.resize(1000, 600);
    fenster.show();
    QApplication::processEvents();
    // Measured only after the window is shown and its events are processed, since the layout has
    // not settled before that.
    const int breite = administration->navigationsansicht()->width();
    EXPECT_GE(breite, 230);
    // The wide page is entered twice with another page in between, so both entering and leaving it
    // are checked against the first width.
    for (const char* pfad : {"   Servereinstellungen/Administration/Anbindungen",
                             "   Softwareaktualisierung/Administration",
                             "   Servereinstellungen/Administration/Anbindungen",
                             "   Servereinstellungen/Administration"}) {
        administration->navigation(QString::fromUtf8(pfad));
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(administration->navigationsansicht()->width(), breite) << pfad;
    }
    // The user drags the column narrower: that width is kept from now on.
    QWidget* griff = administration->splitter()->handle(1);
    // Handle 1 of a QSplitter sits between its first and second widget. The drag goes 40 pixels to
    // the left; the checks accept a range from 170 to below the old width, not an exact result.
    const QPoint mitte = griff->rect().center();
    QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
    QTest::mouseMove(griff, mitte - QPoint(40, 0));
    QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte - QPoint(40, 0));
    QApplication::processEvents();
    const int schmaler = administration->navigationsansicht()->width();
    EXPECT_LT(schmaler, breite);
    EXPECT_GE(schmaler, 170);
    // Opens the wide page once more, now to show that it does not disturb the dragged width
    // either.
    administration->navigation("   Servereinstellungen/Administration/Anbindungen");
    QApplication::processEvents();
    EXPECT_EQ(administration->navigationsansicht()->width(), schmaler);
}

// The program's own registration: every route and every window the router opens has its real
// page or window, so no route of the program leads to the empty page.
TEST(ApplikationsansichtRouten, JedeRouteDesProgrammsHatIhreSeite) {
    // This test has no fixture, so it empties the registry itself. Otherwise test pages left
    // registered could satisfy the checks in place of the program's own.
    Applikationsansicht::registerLeeren();
    seitenRegistrieren();
    const QStringList klassen = Applikationsansicht::routenklassen();
    // Keeps the loop below from passing on an empty or badly shortened list.
    EXPECT_GE(klassen.size(), 40);
    for (const QString& klasse : klassen)
        EXPECT_TRUE(Applikationsansicht::seitenklasseVorhanden(klasse)) << klasse.toStdString();
    // Windows are kept apart from page classes and need their own lookup. Only the presence of a
    // handler is checked; none is called, so no window opens.
    for (const char* fenster :
         {"VorschauController", "AdressbuchauswahlInternController", "DirektversandController"})
        EXPECT_TRUE(Applikationsansicht::fensterklasse(QString::fromLatin1(fenster))) << fenster;
}
