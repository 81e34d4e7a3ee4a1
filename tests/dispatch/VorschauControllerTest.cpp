#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>

#include "VorschauTestHilfe.h"
#include "app/Applikationsansicht.h"
#include "app/Seiten.h"
#include "exchange/Archiv.h"
#include "platform/widgets/Alerts.h"
#include "support/Tastatur.h"
#include "views/Fensterrahmen.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

TEST_F(VorschauTest, SchlichteVorschauHatDieUnterschriftsfelder) {
    auto f = oeffnen();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Vorschau"));
    EXPECT_FALSE(feld<QPushButton>(*f, "unterschreiben")->isHidden());
    EXPECT_TRUE(feld<QWidget>(*f, "unterschrift1View")->isHidden());
    EXPECT_TRUE(feld<QWidget>(*f, "unterschrift2View")->isHidden());
    ASSERT_TRUE(f->bericht());
    EXPECT_EQ(f->dokument()->status(), QPdfDocument::Status::Ready);
    const QString text = PdfWerkzeuge::text(*f->bericht());
    EXPECT_TRUE(text.contains(QStringLiteral("2. Unterschrift")));
    EXPECT_TRUE(text.contains(QStringLiteral("Leitung verlegt")));
    EXPECT_EQ(bilder(*f->bericht()), 0);
    EXPECT_TRUE(feld<QPushButton>(*f, "absenden")->isEnabled());

    // The sign button: signing mode, pads as the configuration says, no new rendering.
    QTest::mouseClick(feld<QPushButton>(*f, "unterschreiben"), Qt::LeftButton);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Unterschreiben"));
    EXPECT_TRUE(feld<QPushButton>(*f, "unterschreiben")->isHidden());
    EXPECT_FALSE(feld<QWidget>(*f, "unterschrift1View")->isHidden());
    EXPECT_FALSE(f->rendertGerade());
    // The close box: result 0, nothing archived.
    f->close();
    EXPECT_EQ(f->result(), 0);
    EXPECT_FALSE(f->ablage().dateinamePDF());
}

TEST_F(VorschauTest, UnterschreibenOhneUnterschriftenZeigtKeinePads) {
    m->setUnterschriftAktiv(false);
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "unterschreiben"), Qt::LeftButton);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Unterschreiben"));
    EXPECT_TRUE(feld<QPushButton>(*f, "unterschreiben")->isHidden());
    EXPECT_TRUE(feld<QWidget>(*f, "unterschrift1View")->isHidden());
    EXPECT_TRUE(feld<QWidget>(*f, "unterschrift2View")->isHidden());
    // No signatures: no names go into the histories.
    m->historieUnterzeichner1()->clear();
    feld<TextFieldNotify>(*f, "unterzeichner1")->setText(QStringLiteral("Niemand"));
    f->uebernehmen();
    EXPECT_TRUE(m->historieUnterzeichner1()->isEmpty());
    f->reject();
}

TEST_F(VorschauTest, UnterschreibenZeigtDiePads) {
    struct Fall {
        bool aktiv, aktiv2;
        bool pad1, pad2;
        bool aktiv2Danach;
    };
    for (const Fall fall :
         {Fall{true, true, true, true, true}, Fall{true, false, true, false, false},
          Fall{false, true, false, false, false}}) {
        m->setUnterschriftAktiv(fall.aktiv);
        m->setUnterschrift2aktiv(fall.aktiv2);
        m->setUeberschriftUnterschrift(QStringLiteral("Kunde"));
        auto f = oeffnen(true);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Unterschreiben"));
        EXPECT_TRUE(feld<QPushButton>(*f, "unterschreiben")->isHidden());
        EXPECT_EQ(!feld<QWidget>(*f, "unterschrift1View")->isHidden(), fall.pad1);
        EXPECT_EQ(!feld<QWidget>(*f, "unterschrift2View")->isHidden(), fall.pad2);
        // Signature 2 without signature 1 is switched off in the model.
        EXPECT_EQ(m->unterschrift2aktiv(), fall.aktiv2Danach);
        if (fall.pad1) {
            EXPECT_EQ(feld<QLabel>(*f, "ueberschriftUnterschrift1")->text(),
                      QStringLiteral("Kunde"));
            auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
            EXPECT_EQ(pad->width() / 3, pad->height());
            EXPECT_LE(feld<QWidget>(*f, "unterschrift1View")->width(), 300);
        }
        f->resize(900, 700);
        QApplication::processEvents();
        if (fall.pad1) {
            auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
            EXPECT_EQ(pad->width() / 3, pad->height());
        }
        if (!fall.aktiv) {
            EXPECT_FALSE(PdfWerkzeuge::text(*f->bericht()).contains("Unterschrift"));
        }
        f->reject();
    }
}

TEST_F(VorschauTest, NamenRendernNurBeiAenderung) {
    auto f = oeffnen(true);
    auto* name1 = feld<TextFieldNotify>(*f, "unterzeichner1");
    EXPECT_FALSE(f->unterzeichner1Aufnehmen(QString()));
    EXPECT_TRUE(f->unterzeichner1Aufnehmen(QStringLiteral("Max Muster")));
    EXPECT_TRUE(f->rendertGerade());
    // The name fields stay usable while the PDF is rendered; printing and sending wait.
    EXPECT_TRUE(name1->isEnabled());
    EXPECT_FALSE(feld<QPushButton>(*f, "absenden")->isEnabled());
    fertig(*f);
    EXPECT_TRUE(name1->isEnabled());
    EXPECT_FALSE(f->unterzeichner1Aufnehmen(QStringLiteral("Max Muster")));
    EXPECT_FALSE(f->rendertGerade());
    EXPECT_TRUE(PdfWerkzeuge::text(*f->bericht()).contains(QStringLiteral("Max Muster")));
    // Ending the editing of field 2 changes signer 2 only.
    auto* name2 = feld<TextFieldNotify>(*f, "unterzeichner2");
    name2->setText(QStringLiteral("Erika"));
    Q_EMIT name2->editingFinished();
    EXPECT_EQ(f->unterzeichner2Text(), QStringLiteral("Erika"));
    EXPECT_EQ(f->unterzeichner1Text(), QStringLiteral("Max Muster"));
    fertig(*f);
    f->reject();
}

TEST_F(VorschauTest, HistorieDerUnterzeichner) {
    auto h = m->historieUnterzeichner1();
    ASSERT_TRUE(h);
    h->clear();
    for (int i = 0; i < 20; ++i) h->append(QStringLiteral("Name %1").arg(i));
    auto f = oeffnen(true);
    feld<TextFieldNotify>(*f, "unterzeichner1")->setText(QStringLiteral("Name 7"));
    f->uebernehmen();
    EXPECT_FALSE(f->rendertGerade());
    EXPECT_EQ(h->size(), 20);
    EXPECT_EQ(h->first(), QStringLiteral("Name 7"));
    EXPECT_EQ(h->count(QStringLiteral("Name 7")), 1);
    feld<TextFieldNotify>(*f, "unterzeichner1")->setText(QStringLiteral("Neu"));
    f->uebernehmen();
    EXPECT_EQ(h->size(), 20);
    EXPECT_EQ(h->first(), QStringLiteral("Neu"));
    EXPECT_FALSE(h->contains(QStringLiteral("Name 19")));
    EXPECT_TRUE(PdfWerkzeuge::text(*f->bericht()).contains(QStringLiteral("Neu")));

    // The picker opens on focus, once, with the history; a pick takes the name.
    m->setSuchtextUnterzeichner1(QString());
    f->notificationBecomeFirstReponder(feld<TextFieldNotify>(*f, "unterzeichner1"));
    Textbausteinauswahl* auswahl = f->textauswahl();
    ASSERT_NE(auswahl, nullptr);
    EXPECT_EQ(auswahl->auswahl().value(0).size(), 20);
    f->notificationBecomeFirstReponder(feld<TextFieldNotify>(*f, "unterzeichner1"));
    EXPECT_EQ(f->textauswahl(), auswahl);
    auswahl->suche()->setText(QStringLiteral("Name 3"));
    f->textbausteinauswahlFertig(auswahl, {QStringLiteral("Name 3")});
    EXPECT_EQ(f->unterzeichner1Text(), QStringLiteral("Name 3"));
    EXPECT_EQ(m->suchtextUnterzeichner1(), QStringLiteral("Name 3"));
    auswahl->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f->textauswahl(); }, 30000));
    // An empty history opens nothing.
    m->historieUnterzeichner2()->clear();
    f->notificationBecomeFirstReponder(feld<TextFieldNotify>(*f, "unterzeichner2"));
    EXPECT_EQ(f->textauswahl(), nullptr);
    fertig(*f);
    f->reject();
}

// A signature finished while a rendering runs is rendered afterwards, and sending waits for it.
TEST_F(VorschauTest, UnterschriftWaehrendDesRenderns) {
    Mailattrappe mail;
    auto f = oeffnen(true);
    f->pdfAktualisieren();
    ASSERT_TRUE(f->rendertGerade());
    unterschreiben(feld<ScratchPadView>(*f, "unterschrift1"));
    unterschreiben(feld<ScratchPadView>(*f, "unterschrift2"));
    // The first rendering ends without the signatures; the one that follows has them.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f->rendertGerade(); }, 60000));
    EXPECT_EQ(bilder(*f->bericht()), 2);
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    EXPECT_EQ(f->result(), 2);
    const QStringList dateien = archivdateien();
    ASSERT_EQ(dateien.size(), 3) << dateien.join(u' ').toStdString();
    const QString name = dateien.filter(".pdf").value(0);
    const QByteArray pdf = PdfWerkzeuge::lesen(archivordner() + u'/' + name);
    EXPECT_FALSE(name.contains(QLatin1String(".NV")));
    EXPECT_EQ(bilder(pdf), 2);
}

TEST_F(VorschauTest, AbsendenArchiviertUndUebergibt) {
    Mailattrappe mail;
    m->setVersandXML(true);
    m->setVersandCSV(true);
    m->setMailEmpfaenger(7);
    auto f = oeffnen(true);
    feld<TextFieldNotify>(*f, "unterzeichner1")->setText(QStringLiteral("Max Muster"));
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    EXPECT_EQ(f->result(), 2);
    EXPECT_TRUE(alarme.isEmpty()) << nachrichten().join(u'|').toStdString();

    const QStringList dateien = archivdateien();
    ASSERT_EQ(dateien.size(), 3);
    const QString basis = Archiv::entferneSuffix(dateien.filter(".pdf").value(0));
    EXPECT_EQ(dateien, (QStringList{basis + ".csv", basis + ".pdf", basis + ".xml"}));
    const QByteArray xml = PdfWerkzeuge::lesen(archivordner() + "/" + basis + ".xml");
    EXPECT_TRUE(xml.contains("<unterzeichner/>"));
    EXPECT_TRUE(xml.contains("<unterzeichner2/>"));
    EXPECT_FALSE(xml.contains("Max Muster"));
    const QByteArray csv = PdfWerkzeuge::lesen(archivordner() + "/" + basis + ".csv");
    EXPECT_TRUE(csv.contains("\nunterzeichner,\n"));
    EXPECT_TRUE(PdfWerkzeuge::text(PdfWerkzeuge::lesen(archivordner() + "/" + basis + ".pdf"))
                    .contains(QStringLiteral("Max Muster")));

    const QStringList kopien = QDir(anhangordner()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kopien, (QStringList{"Bericht_" + basis + ".NV.pdf", "Bericht_" + basis + ".csv",
                                   "Bericht_" + basis + ".xml"}));

    ASSERT_EQ(mail.aufrufe().size(), 1);
    const QStringList args = mail.letzterAufruf();
    EXPECT_EQ(Mailattrappe::werte(args, "--subject"), QStringList{"Ihr Bericht"});
    EXPECT_EQ(args.last(), QStringLiteral("mailto:buero@firma.de"));
    EXPECT_EQ(Mailattrappe::werte(args, "--cc"), QStringList{"kunde@bauherr.de"});
    EXPECT_EQ(Mailattrappe::werte(args, "--bcc"), QStringList{"ablage@firma.de"});
    EXPECT_EQ(Mailattrappe::werte(args, "--attach"),
              (QStringList{anhangordner() + "/Bericht_" + basis + ".NV.pdf",
                           anhangordner() + "/Bericht_" + basis + ".xml",
                           anhangordner() + "/Bericht_" + basis + ".csv"}));

    // The only open report was sent: a new empty one is current.
    EXPECT_EQ(m->letzteVersendeteBerichtNr(), QStringLiteral("R-1"));
    ASSERT_EQ(m->stundenberichte()->size(), 1);
    EXPECT_NE(m->aktuellerBericht(), bericht);
    EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());
}

TEST_F(VorschauTest, EmpfaengerUndAnhaengeNachEinstellung) {
    struct Fall {
        qint32 maske;
        QString intern;
        QString an;
        QStringList kopie;
    };
    const Fall faelle[] = {
        {1 | 4, QString(), "mailto:kunde@bauherr.de", {}},
        {0, "buero@firma.de", "mailto:", {}},
    };
    for (const Fall& fall : faelle) {
        Mailattrappe mail;
        m->setMailEmpfaenger(fall.maske);
        m->setAuftragnehmerMailIntern(fall.intern);
        m->setVersandXML(false);
        m->setVersandCSV(false);
        m->setAktuellerBericht(bericht);
        if (!m->stundenberichte()->contains(bericht.get())) m->stundenberichte()->append(bericht);
        auto f = oeffnen();
        QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
        EXPECT_EQ(f->result(), 2);
        const QStringList args = mail.letzterAufruf();
        EXPECT_EQ(args.value(args.size() - 1), fall.an);
        EXPECT_EQ(Mailattrappe::werte(args, "--cc"), fall.kopie);
        EXPECT_TRUE(Mailattrappe::werte(args, "--bcc").isEmpty());
        // Only the PDF is attached; the folder still holds all three copies.
        const QStringList anhaenge = Mailattrappe::werte(args, "--attach");
        ASSERT_EQ(anhaenge.size(), 1);
        EXPECT_TRUE(anhaenge[0].endsWith(QLatin1String(".NV.pdf")));
        EXPECT_EQ(QDir(anhangordner()).entryList(QDir::Files).size(), 3);
    }
}

TEST_F(VorschauTest, NaechsterBerichtUndArbeitsauftrag) {
    Mailattrappe mail;
    neuerBericht(QStringLiteral("Zweiter"), QStringLiteral("R-2"));
    const auto dritter = neuerBericht(QStringLiteral("Dritter"), QStringLiteral("R-3"));
    bericht->setArbeitsauftrag(true);
    antworten = {1};  // "Nein"
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    EXPECT_EQ(f->result(), 2);
    EXPECT_EQ(nachrichten(), QStringList{QStringLiteral("Fortsetzung der Bearbeitung")});
    EXPECT_EQ(alarme.value(0).text, QStringLiteral("Anlegen eines neuen Berichts?"));
    EXPECT_EQ(alarme.value(0).knoepfe, (QStringList{"Ja", "Nein"}));
    EXPECT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_FALSE(m->stundenberichte()->contains(bericht.get()));
    EXPECT_EQ(m->aktuellerBericht(), dritter);
    ASSERT_EQ(m->arbeitsauftraegeBearbeitet()->size(), 1);
    EXPECT_EQ(m->arbeitsauftraegeBearbeitet()->at(0), bericht);

    // "Ja": a new empty report.
    alarme.clear();
    antworten = {0};
    auto g = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*g, "absenden"), Qt::LeftButton);
    EXPECT_EQ(alarme.size(), 1);
    EXPECT_EQ(m->stundenberichte()->size(), 2);
    EXPECT_FALSE(m->stundenberichte()->contains(dritter.get()));
    EXPECT_EQ(m->aktuellerBericht()->berichtNrAktuell().isEmpty(), false);
}

TEST_F(VorschauTest, DruckenDannAbsenden) {
    Mailattrappe mail;
    QTemporaryDir druckordner;
    const QString druck = druckordner.filePath(QStringLiteral("druck.pdf"));
    int dialoge = 0;
    Druckeinstellungen::setDialogbeantworter([&](QPrinter& p) {
        ++dialoge;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(druck);
        return true;
    });
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
    EXPECT_EQ(dialoge, 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(PdfWerkzeuge::seitengroesse(PdfWerkzeuge::lesen(druck)), "595 x 842 pts (A4)");
    QStringList dateien = archivdateien();
    ASSERT_EQ(dateien.size(), 3);
    EXPECT_TRUE(dateien.filter(QStringLiteral(".NV-D.pdf")).size() == 1);
    // Printing again writes the same entry.
    QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
    EXPECT_EQ(archivdateien(), dateien);
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    dateien = archivdateien();
    ASSERT_EQ(dateien.size(), 3);
    const QString basis = Archiv::entferneSuffix(dateien.filter(".pdf").value(0));
    EXPECT_EQ(dateien, (QStringList{basis + ".D.pdf", basis + ".csv", basis + ".xml"}));
    EXPECT_TRUE(alarme.isEmpty());
}

TEST_F(VorschauTest, DruckAbbruchReserviertNichts) {
    Druckeinstellungen::setDialogbeantworter([](QPrinter&) { return false; });
    m->setPapierformat(1);
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "drucken"), Qt::LeftButton);
    EXPECT_FALSE(QDir(ordner.filePath("Archiv")).exists() && !archivdateien().isEmpty());
    EXPECT_FALSE(f->ablage().dateinamePDF());
    // The print settings follow the report's paper: US Letter by its name.
    EXPECT_EQ(Druckeinstellungen::drucker().pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_TRUE(alarme.isEmpty());
}

TEST_F(VorschauTest, MailfehlerMarkiertNichts) {
    Mailattrappe mail(1);
    bericht->setArbeitsauftrag(true);
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Fehler beim Mailversand"));
    EXPECT_EQ(alarme[0].text, QStringLiteral("Die Nachricht konnte nicht an das E-Mail-Programm "
                                             "übergeben werden. Der Bericht wird nicht als "
                                             "versendet markiert."));
    EXPECT_EQ(alarme[0].knoepfe, QStringList{"OK"});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->result(), 0);
    EXPECT_EQ(archivdateien().filter(QStringLiteral(".NV.pdf")).size(), 1);
    EXPECT_TRUE(m->letzteVersendeteBerichtNr().isEmpty());
    EXPECT_TRUE(m->arbeitsauftraegeBearbeitet()->isEmpty());
    EXPECT_EQ(m->aktuellerBericht(), bericht);
    f->reject();
}

TEST_F(VorschauTest, ArchivNichtBeschreibbar) {
    Mailattrappe mail;
    QDir(ordner.path()).mkdir(QStringLiteral("Archiv"));
    QFile datei(archivordner());
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    auto f = oeffnen();
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme[0].nachricht, QStringLiteral("Fehler bei der Archivierung"));
    EXPECT_EQ(alarme[0].text,
              QStringLiteral("Der Bericht konnte nicht im Archiv abgelegt werden. Bitte prüfen "
                             "Sie, dass das Verzeichnis '%1' beschrieben werden kann.")
                  .arg(archivordner()));
    EXPECT_TRUE(mail.aufrufe().isEmpty());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(m->aktuellerBericht(), bericht);
    f->reject();
}

TEST_F(VorschauTest, FensterrahmenBleibt) {
    auto f = oeffnen();
    f->setGeometry(120, 140, 640, 720);
    QApplication::processEvents();
    const QRect rahmen = f->geometry();
    QTest::mouseClick(feld<QPushButton>(*f, "bearbeiten"), Qt::LeftButton);
    EXPECT_EQ(f->result(), 1);
    EXPECT_EQ(Datenmodell::datenmodell().rectVorschau().toRect(), rahmen);
    auto g = oeffnen();
    EXPECT_EQ(g->geometry().size(), rahmen.size());
    g->reject();
}

// The router's "Vorschau" and "Unterschreiben" and the editor's button run the real window.
TEST_F(VorschauTest, RoutenOeffnenDasFenster) {
    seitenRegistrieren();
    Applikationsansicht ansicht(0);
    QStringList titel;
    QTimer beobachter;
    beobachter.setInterval(20);
    QObject::connect(&beobachter, &QTimer::timeout, [&titel] {
        auto* f = qobject_cast<VorschauController*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return;
        titel.append(f->windowTitle());
        f->findChild<QPushButton*>("bearbeiten")->click();
    });
    beobachter.start();
    ansicht.navigation(QStringLiteral("Vorschau"));
    ansicht.navigation(QStringLiteral("Unterschreiben"));
    EXPECT_EQ(titel, (QStringList{"Vorschau", "Unterschreiben"}));
    // Result 1 opens the editor page.
    EXPECT_EQ(ansicht.aktiveDetailansicht(), ansicht.bearbeitenController());
    auto* vorschau = ansicht.bearbeitenController()->findChild<QPushButton*>("aktionVorschau");
    ASSERT_NE(vorschau, nullptr);
    ASSERT_TRUE(vorschau->isEnabled());
    vorschau->click();
    EXPECT_EQ(titel, (QStringList{"Vorschau", "Unterschreiben", "Vorschau"}));
    beobachter.stop();
    Applikationsansicht::registerLeeren();
}

// A signature whose pad has not yet timed out is part of what is sent: sending ends it first.
TEST_F(VorschauTest, AbsendenKurzNachDerUnterschrift) {
    Mailattrappe mail;
    auto f = oeffnen(true);
    auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
    const int w = pad->width(), h = pad->height();
    strich(pad, {{w / 10, h / 2}, {w / 4, h / 5}, {w / 3, h * 4 / 5}, {w / 2, h / 2}});
    ASSERT_TRUE(pad->aktiv());
    QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
    EXPECT_EQ(f->result(), 2);
    const QString name = archivdateien().filter(".pdf").value(0);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(bilder(PdfWerkzeuge::lesen(archivordner() + u'/' + name)), 1);
}

// A tap on the pad without movement (an i-dot) is a dot in the PDF's signature, not nothing.
TEST_F(VorschauTest, EinPunktAufDemPadStehtImPDF) {
    auto f = oeffnen(true);
    auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
    const QPoint mitte(pad->width() / 2, pad->height() / 2);
    strich(pad, {mitte, mitte});
    pad->timerAktivitaetsueberwachung();
    fertig(*f);
    ASSERT_TRUE(f->bericht());
    // The signature's image at 900 x 300 and its mask: the dot is where the mask covers.
    int bilder900 = 0, gedeckt = 0;
    for (const QImage& bild : PdfWerkzeuge::bildinhalte(*f->bericht())) {
        if (bild.size() != QSize(900, 300)) continue;
        ++bilder900;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) gedeckt += qGray(bild.pixel(x, y)) > 0;
    }
    EXPECT_GE(bilder900, 1);
    EXPECT_GT(gedeckt, 4);
    EXPECT_LT(gedeckt, 100);
}

// No name was ever saved: the history comes back from the settings file as one empty line.
// Clicking the name field opens no picker, the typed name lands in the field and is taken,
// and the next click on the pad draws the first stroke of the signature.
TEST_F(VorschauTest, LeereHistorieOeffnetKeineAuswahl) {
    *m->historieUnterzeichner1() = QStringList{QString()};
    auto f = oeffnen(true);
    f->activateWindow();
    auto* name = feld<TextFieldNotify>(*f, "unterzeichner1");
    QTest::mouseClick(name, Qt::LeftButton);
    QApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(f->textauswahl(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    Tastatur::tippen(name, QStringLiteral("Erika Muster"));
    EXPECT_EQ(name->text(), QStringLiteral("Erika Muster"));

    auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
    const int w = pad->width(), h = pad->height();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(w / 10, h / 2));
    QTest::mouseMove(pad, QPoint(w / 3, h / 4));
    QTest::mouseMove(pad, QPoint(w / 2, h / 2));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(w / 2, h / 2));
    EXPECT_FALSE(pad->striche().leer());
    EXPECT_EQ(f->unterzeichner1Text(), QStringLiteral("Erika Muster"));
    fertig(*f);
    f->uebernehmen();
    EXPECT_EQ(*m->historieUnterzeichner1(), QStringList{QStringLiteral("Erika Muster")});
    EXPECT_TRUE(PdfWerkzeuge::text(*f->bericht()).contains(QStringLiteral("Erika Muster")));
    f->reject();
}

// The end of a rendering shows its PDF at once (the render job signals it; nothing polls),
// and the progress bar shows only while a rendering runs.
TEST_F(VorschauTest, PDFSofortNachDemRendern) {
    auto f = oeffnen();
    auto* anzeige = feld<QProgressBar>(*f, "aktivitaetsanzeige");
    EXPECT_TRUE(anzeige->isHidden());
    f->pdfAktualisieren();
    ASSERT_TRUE(f->rendertGerade());
    EXPECT_FALSE(anzeige->isHidden());
    ASSERT_TRUE(f->auftrag().warten(60000));
    QApplication::processEvents();
    EXPECT_FALSE(f->rendertGerade());
    EXPECT_TRUE(anzeige->isHidden());
    EXPECT_EQ(f->dokument()->status(), QPdfDocument::Status::Ready);
    EXPECT_TRUE(feld<QPushButton>(*f, "absenden")->isEnabled());
    f->reject();
}

// A report of several pages shows its page 1 while the other pages are still rendered; the
// whole PDF follows, its page 1 the same. Rendered again, the report on screen stays until
// the new one is complete.
TEST_F(VorschauTest, ErsteSeiteVorDemRest) {
    QString text;
    for (int i = 0; i < 900; ++i)
        text += QStringLiteral("Leitung verlegt, Dose gesetzt und geprüft (%1). ").arg(i);
    bericht->setArbeiten(text);
    auto f = std::make_unique<VorschauController>();
    QList<int> frueh;
    QString frueheSeite1;
    QObject::connect(&f->auftrag(), &PDFRenderauftrag::ersteSeite, f.get(), [&] {
        frueh.append(f->dokument()->pageCount());
        if (frueheSeite1.isEmpty()) frueheSeite1 = f->dokument()->getAllText(0).text();
        EXPECT_TRUE(f->rendertGerade());
        EXPECT_FALSE(feld<QPushButton>(*f, "absenden")->isEnabled());
    });
    f->open();
    fertig(*f);
    const int seiten = f->dokument()->pageCount();
    ASSERT_GT(seiten, 2);
    EXPECT_EQ(frueh, QList<int>{1});
    EXPECT_EQ(frueheSeite1, f->dokument()->getAllText(0).text());
    // What is archived is the whole PDF.
    EXPECT_EQ(PdfWerkzeuge::seiten(*f->bericht()), seiten);

    f->pdfAktualisieren();
    fertig(*f);
    EXPECT_EQ(frueh, (QList<int>{1, seiten}));
    EXPECT_EQ(f->dokument()->pageCount(), seiten);
    f->reject();
}

// Never placed by the user (the data store's start value), the preview opens at a size that
// shows a page at a readable width; a frame the user gave is kept (FensterrahmenBleibt).
TEST_F(VorschauTest, ErsteGroesseZeigtDenInhalt) {
    Datenmodell::datenmodell().setRectVorschau(Fensterrahmen::startwertVorschau());
    auto f = oeffnen();
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f->size(), Fensterrahmen::KVorschau.boundedTo(flaeche.size()));
    EXPECT_TRUE(flaeche.contains(f->geometry()));
    EXPECT_LE(Fensterrahmen::KVorschau.width(), 1366);
    EXPECT_LE(Fensterrahmen::KVorschau.height() + 60, 768);
    f->reject();
}

// Both pads signed and both names typed while the PDF is rendered again: the click into the
// second name field gives it the focus and every key typed lands in the field the user is in
// (the blank of "Hans Meier" presses no button), with or without a picker of earlier names.
// What is sent carries both signatures and both names.
TEST_F(VorschauTest, NamenTippenWaehrendDesRenderns) {
    struct Fall {
        const char* name;
        bool rendernAbwarten;  // the user writes the first name only once the pads are rendered
        QStringList historie;
    };
    for (const Fall& fall :
         {Fall{"nach dem Rendern der Unterschriften", true, {}},
          Fall{"gleich nach den Unterschriften", false, {}},
          Fall{"mit Auswahl früherer Namen", true, {QStringLiteral("Erika Früher")}}}) {
        SCOPED_TRACE(fall.name);
        Mailattrappe mail;
        *m->historieUnterzeichner1() = fall.historie;
        *m->historieUnterzeichner2() = fall.historie;
        auto f = oeffnenZumTippen(true);
        auto* name1 = feld<TextFieldNotify>(*f, "unterzeichner1");
        auto* name2 = feld<TextFieldNotify>(*f, "unterzeichner2");
        unterschreiben(feld<ScratchPadView>(*f, "unterschrift1"));
        unterschreiben(feld<ScratchPadView>(*f, "unterschrift2"));
        EXPECT_TRUE(f->rendertGerade());
        if (fall.rendernAbwarten) fertig(*f);

        klickenUndTippen(name1, QStringLiteral("Anna Alt"));
        // Leaving the first field renders the PDF again with its name.
        ereignisseVerarbeiten();
        QTest::mouseClick(name2, Qt::LeftButton);
        EXPECT_TRUE(f->rendertGerade());
        ereignisseVerarbeiten();
        EXPECT_EQ(f->textauswahl() != nullptr, !fall.historie.isEmpty());
        tastenTippen(QStringLiteral("Hans Meier"));
        ASSERT_TRUE(f->isVisible());
        EXPECT_EQ(f->result(), 0);
        EXPECT_TRUE(name2->hasFocus());
        EXPECT_EQ(name1->text(), QStringLiteral("Anna Alt"));
        EXPECT_EQ(name2->text(), QStringLiteral("Hans Meier"));

        gesendetMitBeidenNamen(*f, QStringLiteral("Anna Alt"), QStringLiteral("Hans Meier"));
    }
}

// A button that goes away under the focus passes it to the PDF view, not to the next button:
// a blank typed after "Unterschreiben" or while printing waits for a rendering presses nothing.
TEST_F(VorschauTest, KeinKnopfErbtDenFokus) {
    // Should a key press "Drucken …", its dialog is cancelled.
    Druckeinstellungen::setDialogbeantworter([](QPrinter&) { return false; });
    auto f = oeffnenZumTippen(false);
    auto* unterschreibenKnopf = feld<QPushButton>(*f, "unterschreiben");
    unterschreibenKnopf->setFocus(Qt::TabFocusReason);
    tastenTippen(QStringLiteral(" "));
    EXPECT_TRUE(unterschreibenKnopf->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), feld<QWidget>(*f, "pdf"));
    tastenTippen(QStringLiteral(" "));

    auto* absenden = feld<QPushButton>(*f, "absenden");
    absenden->setFocus(Qt::TabFocusReason);
    f->pdfAktualisieren();
    EXPECT_EQ(QApplication::focusWidget(), feld<QWidget>(*f, "pdf"));
    tastenTippen(QStringLiteral(" \r"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->result(), 0);
    EXPECT_FALSE(f->ablage().dateinamePDF());
    fertig(*f);
    f->reject();
}

// Signers typed one after the other and taken by sending: the picker lists the latest first,
// and it leaves the pad above the name field in sight.
TEST_F(VorschauTest, UnterzeichnerauswahlNeuesteZuerst) {
    Mailattrappe mail;
    m->historieUnterzeichner1()->clear();
    for (const QString& name : {QStringLiteral("Anna"), QStringLiteral("Bernd")}) {
        auto f = oeffnenZumTippen(true);
        klickenUndTippen(feld<TextFieldNotify>(*f, "unterzeichner1"), name);
        QTest::mouseClick(feld<QPushButton>(*f, "absenden"), Qt::LeftButton);
        ASSERT_EQ(f->result(), 2);
    }
    EXPECT_EQ(*m->historieUnterzeichner1(), (QStringList{"Bernd", "Anna"}));

    auto f = oeffnen(true);
    auto* name1 = feld<TextFieldNotify>(*f, "unterzeichner1");
    QTest::mouseClick(name1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f->textauswahl() != nullptr; }, 30000));
    const QAbstractItemModel* zeilen = f->textauswahl()->tabelle()->model();
    ASSERT_EQ(zeilen->rowCount(), 2);
    EXPECT_EQ(zeilen->index(0, 0).data().toString(), QStringLiteral("Bernd"));
    EXPECT_EQ(zeilen->index(1, 0).data().toString(), QStringLiteral("Anna"));

    auto* pad = feld<ScratchPadView>(*f, "unterschrift1");
    const QRect padGlobal(pad->mapToGlobal(QPoint(0, 0)), pad->size());
    const QRect picker = f->textauswahl()->window()->frameGeometry();
    EXPECT_FALSE(picker.intersects(padGlobal))
        << "picker " << picker.y() << "+" << picker.height() << ", pad " << padGlobal.y() << "+"
        << padGlobal.height();
    f->textauswahl()->window()->close();
    f->reject();
}

namespace {

// A key as the user presses it: to an open picker's popup, else to the focused control.
void tasteDruecken(Qt::Key taste, Qt::KeyboardModifiers modifikatoren = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), taste, modifikatoren);
}

QString fokusName() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(kein Fokus)");
}

}  // namespace

// Tab walks what the user sees from top to bottom: the PDF, each shown pad with the name field
// below it, then the buttons from left to right; Shift+Tab walks back. A rendering takes out
// only the buttons it disables, and the pad rows the settings or the sign button show fit in
// at their place.
TEST_F(VorschauTest, TabfolgeWieAufDemSchirm) {
    struct Fall {
        const char* name;
        bool mitUnterschrift;
        bool zweiUnterzeichner;
        bool knopfUnterschreiben;
        bool rendern;
        QStringList folge;
    };
    const QStringList zweiPads{"pdf", "unterschrift1", "unterzeichner1", "unterschrift2",
                               "unterzeichner2"};
    const QStringList einPad{"pdf", "unterschrift1", "unterzeichner1"};
    const QStringList ohnePads{"pdf"};
    const QStringList knoepfe{"bearbeiten", "drucken", "absenden"};
    // A report long enough that its rendering is still running when the walk is done.
    const QString kurz = bericht->arbeiten();
    QString lang;
    for (int i = 0; i < 900; ++i)
        lang += QStringLiteral("Leitung verlegt, Dose gesetzt und geprüft (%1). ").arg(i);
    for (const Fall& fall : {
             Fall{"schlichte Vorschau", false, true, false, false,
                  ohnePads + QStringList{"bearbeiten", "unterschreiben", "drucken", "absenden"}},
             Fall{"schlichte Vorschau beim Rendern", false, true, false, true,
                  ohnePads + QStringList{"bearbeiten", "unterschreiben"}},
             Fall{"zwei Unterzeichner", true, true, false, false, zweiPads + knoepfe},
             Fall{"zwei Unterzeichner beim Rendern", true, true, false, true,
                  zweiPads + QStringList{"bearbeiten"}},
             Fall{"ein Unterzeichner", true, false, false, false, einPad + knoepfe},
             Fall{"ein Unterzeichner beim Rendern", true, false, false, true,
                  einPad + QStringList{"bearbeiten"}},
             Fall{"Knopf Unterschreiben, zwei Unterzeichner", false, true, true, false,
                  zweiPads + knoepfe},
             Fall{"Knopf Unterschreiben, ein Unterzeichner, beim Rendern", false, false, true, true,
                  einPad + QStringList{"bearbeiten"}},
         }) {
        SCOPED_TRACE(fall.name);
        m->historieUnterzeichner1()->clear();
        m->historieUnterzeichner2()->clear();
        m->setUnterschrift2aktiv(fall.zweiUnterzeichner);
        bericht->setArbeiten(kurz);
        auto f = oeffnenZumTippen(fall.mitUnterschrift);
        if (fall.knopfUnterschreiben)
            QTest::mouseClick(feld<QPushButton>(*f, "unterschreiben"), Qt::LeftButton);
        if (fall.rendern) {
            bericht->setArbeiten(lang);
            f->pdfAktualisieren();
        }
        ASSERT_EQ(fokusName(), QStringLiteral("pdf"));

        QStringList vor, zurueck;
        for (qsizetype i = 0; i < fall.folge.size(); ++i) {
            tasteDruecken(Qt::Key_Tab);
            vor.append(fokusName());
        }
        for (qsizetype i = 0; i < fall.folge.size(); ++i) {
            tasteDruecken(Qt::Key_Backtab, Qt::ShiftModifier);
            zurueck.append(fokusName());
        }
        EXPECT_EQ(f->rendertGerade(), fall.rendern);
        EXPECT_EQ(vor, fall.folge.mid(1) + QStringList{"pdf"});
        QStringList rueckwaerts(fall.folge.rbegin(), fall.folge.rend() - 1);
        EXPECT_EQ(zurueck, rueckwaerts + QStringList{"pdf"});
        fertig(*f);
        f->reject();
    }
}

// "Hans Meier" typed after Tab from the first signer's name, or after signing on pad 2, lands
// in the second name field and goes out with the report: the pad takes no text, so what is
// typed on it goes with the focus to the name field below it, without opening the picker of
// earlier names (the user is typing one).
TEST_F(VorschauTest, TippenNachTabOderAufDemPadLandetImNamen) {
    enum class Weg { Tab, Unterschrift };
    struct Fall {
        const char* name;
        Weg weg;
        bool rendernAbwarten;  // the first name is typed only once the pads are rendered
        QStringList historie;
    };
    for (const Fall& fall : {
             Fall{"Tab nach dem Rendern", Weg::Tab, true, {}},
             Fall{"Tab während des Renderns", Weg::Tab, false, {}},
             Fall{"Tab mit Auswahl früherer Namen", Weg::Tab, true, {"Erika Früher"}},
             Fall{"zweite Unterschrift, dann der Name", Weg::Unterschrift, true, {}},
             Fall{"zweite Unterschrift mit Auswahl früherer Namen",
                  Weg::Unterschrift,
                  false,
                  {"Erika Früher"}},
         }) {
        SCOPED_TRACE(fall.name);
        Mailattrappe mail;
        *m->historieUnterzeichner1() = fall.historie;
        *m->historieUnterzeichner2() = fall.historie;
        auto f = oeffnenZumTippen(true);
        auto* name1 = feld<TextFieldNotify>(*f, "unterzeichner1");
        auto* name2 = feld<TextFieldNotify>(*f, "unterzeichner2");
        auto* pad2 = feld<ScratchPadView>(*f, "unterschrift2");
        unterschreiben(feld<ScratchPadView>(*f, "unterschrift1"));
        if (fall.weg == Weg::Tab) unterschreiben(pad2);
        if (fall.rendernAbwarten) fertig(*f);

        klickenUndTippen(name1, QStringLiteral("Anna Alt"));
        ereignisseVerarbeiten();
        if (fall.weg == Weg::Tab)
            tasteDruecken(Qt::Key_Tab);
        else
            unterschreiben(pad2);
        EXPECT_EQ(fokusName(), QStringLiteral("unterschrift2"));
        EXPECT_TRUE(f->rendertGerade());
        ereignisseVerarbeiten();
        tastenTippen(QStringLiteral("Hans"));
        ereignisseVerarbeiten();
        tastenTippen(QStringLiteral(" Meier"));
        ereignisseVerarbeiten();
        EXPECT_EQ(f->textauswahl(), nullptr);
        EXPECT_EQ(fokusName(), QStringLiteral("unterzeichner2"));
        EXPECT_EQ(name1->text(), QStringLiteral("Anna Alt"));
        EXPECT_EQ(name2->text(), QStringLiteral("Hans Meier"));

        gesendetMitBeidenNamen(*f, QStringLiteral("Anna Alt"), QStringLiteral("Hans Meier"));
    }
}
