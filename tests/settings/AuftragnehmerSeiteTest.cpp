/*
 * Drives the settings page KonfigurationStammdatenAllgemeinController through its widgets and
 * compares the outcome with the model. The usual path is to fill the model, load the page with
 * aktualisieren(), type, click or drop, and then store with uebernehmen(). The image tests tell
 * two places apart, the first image and the one for following pages, and use plain colours to see
 * which place was hit. The file choice and the address book are replaced by handlers that apply to
 * the whole program, so the tests that set them must take them away again before their local
 * variables go.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "SeitenTestHilfe.h"
#include "addressbook/AdressbuchauswahlController.h"
#include "editor/Erfassungsfenster.h"
#include "model/Schriftkonfiguration.h"
#include "platform/VCard.h"
#include "platform/widgets/Dateiauswahl.h"
#include "settings/Bildfeld.h"
#include "settings/KonfigurationStammdatenAllgemeinController.h"
#include "settings/Schriftknoepfe.h"
#include "support/Tastatur.h"
#include "support/Testdaten.h"

namespace {

class AuftragnehmerSeiteTest : public SeitenTest {
  protected:
    static QImage bild(QColor farbe) {
        QImage b(8, 8, QImage::Format_ARGB32);
        b.fill(farbe);
        return b;
    }
    // Images compared by their pixels, whatever format decoding gave them.
    static QImage pixel(const QImage& b) {
        // QImage's == treats images of different formats as unequal even if they look the same. A
        // null image stays null, so it matches only another missing image.
        return b.isNull() ? b : b.convertToFormat(QImage::Format_ARGB32);
    }
    // A drop of encoded image data onto the well.
    void ablegen(KonfigurationStammdatenAllgemeinController& s, const QImage& b) {
        auto* feld = kind<Bildfeld>(s, "bild");
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        b.save(&puffer, "PNG");
        // The event only points to this data and does not own it, so the data has to live until
        // the drop has been handled.
        QMimeData daten;
        daten.setData("image/png", png);
        QDropEvent ereignis(QPointF(feld->rect().center()), Qt::CopyAction, &daten, Qt::LeftButton,
                            Qt::NoModifier);
        abwurf(feld, ereignis);
    }
    // A folder with a yellow image file and a file that holds no image.
    struct Bilddateien {
        // The paths below are ready here, since members are initialised before this body runs. A
        // constructor cannot use ASSERT, so the result goes into bereit, which tests check first;
        // it is true only if both files were written. The class name before bild() is needed
        // because the member of the same name hides the function.
        Bilddateien() {
            QFile f(kaputt);
            bereit = AuftragnehmerSeiteTest::bild(Qt::yellow).save(bild, "PNG") &&
                     f.open(QIODevice::WriteOnly) && f.write("kein Bild") > 0;
        }
        // Must stay the first member, as both paths are built from it. The folder is deleted with
        // this object, so the object has to outlive every use of the files.
        QTemporaryDir ordner;
        QString bild = ordner.filePath("logo.png");
        // The name ends in .png but the content is text, so only an attempt to decode it shows
        // that it is no image.
        QString kaputt = ordner.filePath("kaputt.png");
        bool bereit = false;
    };
    // Without a drag in progress the application does not route drop events; the well's
    // own handling is what counts here.
    static void abwurf(QWidget* feld, QDropEvent& ereignis) {
        // event() is protected in QWidget but public in QObject; the cast makes the call possible,
        // and as the function is virtual the widget's own handling still runs.
        static_cast<QObject*>(feld)->event(&ereignis);
    }
};

// The two leading line breaks, the blanks before "Muster" and the last line break go, while the
// break between the two lines stays. The phone number is stored with its outer blanks, so the
// trimming must not spread to the single-line fields.
TEST_F(AuftragnehmerSeiteTest, AdresseAnDenEndenBeschnittenRestWieGetippt) {
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    auto* adresse = kind<QPlainTextEdit>(s, "adresse");
    adresse->setFocus();
    QTest::keyClick(adresse, Qt::Key_Return);
    QTest::keyClick(adresse, Qt::Key_Return);
    Tastatur::tippen(adresse, "  Muster GmbH");
    QTest::keyClick(adresse, Qt::Key_Return);
    Tastatur::tippen(adresse, "Hauptstr. 1");
    QTest::keyClick(adresse, Qt::Key_Return);
    kind<QLineEdit>(s, "telefon")->setText(" 0621 / 123 ");
    s.uebernehmen();
    EXPECT_EQ(modell->auftragnehmerAdresse(), "Muster GmbH\nHauptstr. 1");
    EXPECT_EQ(modell->auftragnehmerTelefon(), " 0621 / 123 ");
}

// Segment 0 of "bildverwendung" is the logo and 1 the background; segment 0 of "hintergundSeite"
// is the first page and 1 the following pages. The logo and the first page's background share one
// image, so changing the use loses nothing.
TEST_F(AuftragnehmerSeiteTest, BildplaetzeUndLoeschen) {
    const QImage rot = bild(Qt::red), blau = bild(Qt::blue), gruen = bild(Qt::green);
    modell->setAuftragnehmerLogo(rot);
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    auto* feld = kind<Bildfeld>(s, "bild");
    auto* seitenwahl = kind<Segmentschalter>(s, "hintergundSeite");
    EXPECT_EQ(pixel(feld->bild()), pixel(rot));
    EXPECT_FALSE(seitenwahl->isEnabled());

    // Logo mode: a drop becomes the first image whatever the page choice shows.
    seitenwahl->setSelectedSegment(1);
    ablegen(s, blau);
    EXPECT_EQ(pixel(s.logo()), pixel(blau));
    EXPECT_TRUE(s.hintergrundFolgeseiten().isNull());

    // Background mode, following pages: the drop and the delete act there only.
    segmentKlick(s, "bildverwendung", 1);
    // The page choice was set to segment 1 while it was disabled and has kept it. Background mode
    // therefore starts at the following pages without another click.
    EXPECT_TRUE(seitenwahl->isEnabled());
    EXPECT_TRUE(feld->bild().isNull());  // the following pages' image, none yet
    ablegen(s, gruen);
    EXPECT_EQ(pixel(s.hintergrundFolgeseiten()), pixel(gruen));
    EXPECT_EQ(pixel(s.logo()), pixel(blau));
    segmentKlick(s, "hintergundSeite", 0);
    EXPECT_EQ(pixel(feld->bild()), pixel(blau));
    segmentKlick(s, "hintergundSeite", 1);
    EXPECT_EQ(pixel(feld->bild()), pixel(gruen));

    // Logo and back keeps both.
    segmentKlick(s, "bildverwendung", 0);
    EXPECT_EQ(pixel(feld->bild()), pixel(blau));
    segmentKlick(s, "bildverwendung", 1);
    EXPECT_EQ(pixel(feld->bild()), pixel(gruen));
    // Delete clears the place the well is showing, here the following pages, and leaves the blue
    // first image alone.
    klick(kind<QPushButton>(s, "logoLoeschen"));
    EXPECT_TRUE(feld->bild().isNull());
    EXPECT_TRUE(s.hintergrundFolgeseiten().isNull());
    EXPECT_EQ(pixel(s.logo()), pixel(blau));
    s.uebernehmen();
    EXPECT_EQ(pixel(modell->auftragnehmerLogo()), pixel(blau));
    EXPECT_TRUE(modell->hintergrundFolgeseiten().isNull());
    EXPECT_EQ(modell->logoverwendung(), 1);
}

// Loading the page again keeps the page choice. If the well then showed the red first image while
// segment 1 was chosen, the user would see one image and delete the other.
TEST_F(AuftragnehmerSeiteTest, GeladenZeigtDasBildDesGewaehltenPlatzes) {
    const QImage rot = bild(Qt::red), gruen = bild(Qt::green);
    modell->setAuftragnehmerLogo(rot);
    modell->setHintergrundFolgeseiten(gruen);
    modell->setLogoverwendung(1);
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    segmentKlick(s, "hintergundSeite", 1);
    s.uebernehmen();
    // Shown again with the following pages still chosen: the well shows what a delete clears.
    s.aktualisieren();
    EXPECT_EQ(pixel(kind<Bildfeld>(s, "bild")->bild()), pixel(gruen));
    klick(kind<QPushButton>(s, "logoLoeschen"));
    s.uebernehmen();
    EXPECT_EQ(pixel(modell->auftragnehmerLogo()), pixel(rot));
    EXPECT_TRUE(modell->hintergrundFolgeseiten().isNull());
}

// The data claims to be a PNG but cannot be decoded. The drop must be refused and the earlier
// image kept, both in the well and in the page. The event is built here because its accepted state
// is checked afterwards.
TEST_F(AuftragnehmerSeiteTest, UnlesbarerAbwurfAendertNichts) {
    modell->setAuftragnehmerLogo(bild(Qt::red));
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    auto* feld = kind<Bildfeld>(s, "bild");
    QMimeData daten;
    daten.setData("image/png", "kein Bild");
    QDropEvent ereignis(QPointF(feld->rect().center()), Qt::CopyAction, &daten, Qt::LeftButton,
                        Qt::NoModifier);
    abwurf(feld, ereignis);
    EXPECT_FALSE(ereignis.isAccepted());
    EXPECT_EQ(pixel(feld->bild()), pixel(bild(Qt::red)));
    EXPECT_EQ(pixel(s.logo()), pixel(bild(Qt::red)));
}

TEST_F(AuftragnehmerSeiteTest, SchriftknopfDerMailBearbeitetNurDieMailschrift) {
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    // Read before the click, so that the finished edit can be shown to leave the fonts of the
    // neighbouring fields as they were.
    const auto adresse = modell->auftragnehmerAdresseSchriftkonfiguration();
    const auto telefon = modell->auftragnehmerTelefonSchriftkonfiguration();
    klick(kind<QToolButton>(s, "schrift_mail"));
    auto* editor = schrifteditor();
    ASSERT_TRUE(editor);
    klick(editor->findChild<QPushButton*>("fertig"));
    EXPECT_NE(modell->auftragnehmerMailSchriftkonfiguration(), nullptr);
    EXPECT_EQ(modell->auftragnehmerAdresseSchriftkonfiguration(), adresse);
    EXPECT_EQ(modell->auftragnehmerTelefonSchriftkonfiguration(), telefon);
    EXPECT_EQ(s.schriftknoepfe()->schrifteinstellungenKontext(), kind<QLineEdit>(s, "mail"));
}

TEST_F(AuftragnehmerSeiteTest, AuswaehlenOeffnetDieDateiauswahlFuerBilderPerTastatur) {
    const Bilddateien dateien;
    ASSERT_TRUE(dateien.bereit);
    const QString& pfad = dateien.bild;
    const QString& kaputt = dateien.kaputt;
    QStringList titel;
    // Empty means cancelled. The handler captures this by reference, so each new value below is
    // the answer to the next press of the button.
    std::optional<QString> antwort;
    Dateiauswahl::setBeantworter([&](const QString& t, const QString&) -> std::optional<QString> {
        titel.append(t);
        return antwort;
    });
    // Resets the handler even when an ASSERT leaves the test early. Being declared after titel and
    // antwort, this object is destroyed before them, so the handler never outlives the variables
    // it refers to.
    struct Panelzuruecksetzen {
        ~Panelzuruecksetzen() { Dateiauswahl::setBeantworter(nullptr); }
    } zuruecksetzen;

    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.activateWindow();
    // QApplication::focusWidget() names a widget only while a window of the application is active,
    // so the tabbing below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.aktualisieren();
    // From the last text field the user tabs on until the button has the focus.
    auto* knopf = kind<QPushButton>(s, "logoAuswaehlen");
    kind<QLineEdit>(s, "www")->setFocus(Qt::TabFocusReason);
    // The limit of 20 lets a button that Tab cannot reach fail at the check below instead of
    // looping for ever.
    for (int i = 0; i < 20 && QApplication::focusWidget() != knopf; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), knopf);
    const QString hinweis = QString::fromUtf8(
        "Zur Auswahl eines Bildes bitte das gewünschte Bild aus dem Dateimanager in dieses Feld "
        "hineinziehen.");

    // Cancelled: nothing changes.
    QTest::keyClick(knopf, Qt::Key_Space);
    EXPECT_EQ(titel, QStringList{hinweis});
    EXPECT_TRUE(s.logo().isNull());
    // A file that holds no image: a German alert, nothing taken.
    antwort = kaputt;
    QTest::keyClick(knopf, Qt::Key_Space);
    // Exactly one alert after two presses: the unreadable file raised it, and the cancelled choice
    // before raised none.
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_TRUE(alarme.first().text.contains(QStringLiteral("kaputt.png")));
    EXPECT_TRUE(s.logo().isNull());
    // An image: shown in the well and stored when the page is left.
    antwort = pfad;
    QTest::keyClick(knopf, Qt::Key_Space);
    // One title for each of the three presses, so the refused file did not open the choice a
    // second time by itself.
    EXPECT_EQ(titel.size(), 3);
    EXPECT_EQ(pixel(kind<Bildfeld>(s, "bild")->bild()), pixel(bild(Qt::yellow)));
    s.uebernehmen();
    EXPECT_EQ(pixel(modell->auftragnehmerLogo()), pixel(bild(Qt::yellow)));
    EXPECT_TRUE(modell->hintergrundFolgeseiten().isNull());
}

TEST_F(AuftragnehmerSeiteTest, AbgelegteBilddateiWirdDasLogo) {
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    const Bilddateien dateien;
    ASSERT_TRUE(dateien.bereit);
    const QString& pfad = dateien.bild;
    const QString& kaputt = dateien.kaputt;
    auto* feld = kind<Bildfeld>(s, "bild");
    QMimeData daten;
    // The unreadable file comes first on purpose: the drop has to pass over it and take the first
    // file that holds an image.
    daten.setUrls({QUrl::fromLocalFile(kaputt), QUrl::fromLocalFile(pfad)});
    QDropEvent ereignis(QPointF(feld->rect().center()), Qt::CopyAction, &daten, Qt::LeftButton,
                        Qt::NoModifier);
    abwurf(feld, ereignis);
    EXPECT_EQ(pixel(s.logo()), pixel(bild(Qt::yellow)));
    s.uebernehmen();
    EXPECT_EQ(pixel(modell->auftragnehmerLogo()), pixel(bild(Qt::yellow)));
}

TEST_F(AuftragnehmerSeiteTest, KontaktErsetztDieGanzeAdresse) {
    const auto personen = VCard::readPath(testdaten(QStringLiteral("/addressbook/kontakte")));
    ASSERT_TRUE(personen && !personen->isEmpty());
    // A copy that the handler below reads by reference at each call; emptying it later turns the
    // same handler into a cancelled choice.
    std::optional<VCard::Person> antwort = personen->at(0);
    QStringList titel;
    Erfassungsfenster::setAdressbuchSystem(
        [&](QWidget*, const QString& t) -> std::optional<VCard::Person> {
            titel << t;
            return antwort;
        });
    auto& s = seite<KonfigurationStammdatenAllgemeinController>();
    s.aktualisieren();
    auto* knopf = kind<QToolButton>(s, "adressauswahl");
    EXPECT_TRUE(knopf->isEnabled());
    kind<QPlainTextEdit>(s, "adresse")->setPlainText("Getippt\nvom Benutzer");
    kind<QLineEdit>(s, "telefon")->setText("0621 1");
    klick(knopf);
    EXPECT_EQ(titel, QStringList{"Adresse"});
    const QString adresse = kind<QPlainTextEdit>(s, "adresse")->toPlainText();
    EXPECT_EQ(adresse, AdressbuchauswahlController::postadresseZu(*antwort));
    // The expected text comes from the same function the page may use, so this fixed postcode and
    // town make sure it is not merely empty on both sides.
    EXPECT_TRUE(adresse.contains("80337 München")) << adresse.toStdString();
    EXPECT_FALSE(adresse.contains("Getippt"));
    // The contact replaces the address only; the phone number typed before stays.
    EXPECT_EQ(kind<QLineEdit>(s, "telefon")->text(), "0621 1");
    EXPECT_EQ(modell->auftragnehmerAdresse(), "");  // only when the page is left
    s.uebernehmen();
    EXPECT_EQ(modell->auftragnehmerAdresse(), adresse.trimmed());

    s.aktualisieren();
    // The text is compared in its trimmed form, because storing and loading the page in between
    // has cut its ends.
    antwort.reset();  // cancelled: the text stays
    klick(knopf);
    EXPECT_EQ(kind<QPlainTextEdit>(s, "adresse")->toPlainText(), adresse.trimmed());
    // Without an address book the button is disabled, but only once the page is loaded again. This
    // call also drops the handler while the local variables it refers to still exist.
    Erfassungsfenster::setAdressbuchSystem(nullptr);
    s.aktualisieren();
    EXPECT_FALSE(knopf->isEnabled());
}

}  // namespace
