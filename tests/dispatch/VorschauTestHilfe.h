#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "dispatch/ScratchPadView.h"
#include "dispatch/VorschauController.h"
#include "model/Stundenbericht.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Druckeinstellungen.h"
#include "store/Applikationskonfiguration.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "support/Mailattrappe.h"
#include "support/PdfWerkzeuge.h"
#include "support/Tastatur.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* aus) {
    *aus << '"' << text.toStdString() << '"';
}

// The preview tests: an active configuration in a temporary folder (its archive there) whose
// current report is the only open one, answered alerts and a recording stand-in mail command.
class VorschauTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Alerts::setBeantworter([this](const Alarm& a) {
            alarme.append(a);
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });
        app = Applikationskonfiguration::init();
        app->setName(QStringLiteral("Vorschau"));
        app->setApplikationsname(QStringLiteral("Velmora"));
        app->setPfad(ordner.path());
        Datenmodell::datenmodell().setAktiveApplikation(app);
        m = app->datenmodell();
        m->stundenberichte()->clear();
        bericht = neuerBericht(QStringLiteral("Bauherr GmbH\nAm Markt 3"), QStringLiteral("R-1"));
        m->setAktuellerBericht(bericht);
        m->setAuftragnehmerMailIntern(QStringLiteral("buero@firma.de"));
        m->setAuftragnehmerMailBcc(QStringLiteral("ablage@firma.de"));
        m->setNachrichtenbetreffMail(QStringLiteral("Ihr Bericht"));
        m->setNachrichtenanhangMail(QStringLiteral("Bericht"));
        m->setUnterschriftAktiv(true);
        m->setUnterschrift2aktiv(true);
    }
    void TearDown() override {
        Alerts::setBeantworter(nullptr);
        Druckeinstellungen::setDialogbeantworter(nullptr);
        Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    }

    std::shared_ptr<Stundenbericht> neuerBericht(const QString& adresse, const QString& nr) {
        auto b = std::make_shared<Stundenbericht>();
        b->setRechnungsadresse(adresse);
        b->setBerichtNrAktuell(nr);
        b->setRechnungsadresseMail(QStringLiteral("kunde@bauherr.de"));
        b->setArbeiten(QStringLiteral("Leitung verlegt"));
        m->stundenberichte()->append(b);
        return b;
    }

    // Shows the preview as the program does (modal) and waits for its first rendering.
    std::unique_ptr<VorschauController> oeffnen(bool mitUnterschrift = false) {
        auto f = std::make_unique<VorschauController>();
        f->setMitUnterschrift(mitUnterschrift);
        f->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        fertig(*f);
        return f;
    }
    // The same, and active, so that the keys typed reach it.
    std::unique_ptr<VorschauController> oeffnenZumTippen(bool mitUnterschrift) {
        auto f = oeffnen(mitUnterschrift);
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    static void fertig(VorschauController& f) {
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.rendertGerade(); }, 60000));
    }
    template <class T>
    static T* feld(const QWidget& f, const char* name) {
        auto* w = f.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Drags one stroke through the points (in the pad's pixels).
    static void strich(QWidget* pad, const QList<QPoint>& punkte) {
        const auto senden = [pad](QEvent::Type typ, QPoint p, Qt::MouseButtons knoepfe) {
            QMouseEvent e(typ, QPointF(p), pad->mapToGlobal(QPointF(p)), Qt::LeftButton, knoepfe,
                          Qt::NoModifier);
            QApplication::sendEvent(pad, &e);
        };
        senden(QEvent::MouseButtonPress, punkte.first(), Qt::LeftButton);
        for (qsizetype i = 1; i + 1 < punkte.size(); ++i)
            senden(QEvent::MouseMove, punkte[i], Qt::LeftButton);
        senden(QEvent::MouseButtonRelease, punkte.last(), Qt::NoButton);
    }
    // A signature of two strokes, finished as the inactivity timer finishes it.
    static void unterschreiben(ScratchPadView* pad) {
        const int w = pad->width(), h = pad->height();
        strich(pad, {{w / 10, h / 2}, {w / 4, h / 5}, {w / 3, h * 4 / 5}, {w / 2, h / 2}});
        strich(pad, {{w / 2, h / 3}, {w * 9 / 10, h / 3}});
        pad->timerAktivitaetsueberwachung();
    }

    // Keys as the user types them, to no widget chosen by the test: QTest gives them to an
    // open picker's popup, else to the window that has the focus and so to its focus widget.
    static void tastenTippen(const QString& text) {
        for (const QChar zeichen : text) {
            if (!QApplication::activePopupWidget() && !QGuiApplication::focusWindow() &&
                !QApplication::focusWidget() && !QApplication::activeWindow()) {
                ADD_FAILURE() << "no window takes the keys";
                return;
            }
            Tastatur::tippen(static_cast<QWidget*>(nullptr), QString(zeichen));
        }
    }
    // What is waiting, as between a user's clicks and keys (a picker that closed goes, one
    // opened by a click shows), without waiting for a rendering.
    static void ereignisseVerarbeiten() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    static void klickenUndTippen(QWidget* feld, const QString& text) {
        ereignisseVerarbeiten();
        QTest::mouseClick(feld, Qt::LeftButton);
        ereignisseVerarbeiten();
        tastenTippen(text);
    }

    // The rows of "pdfimages -list" that are images (not soft masks).
    static int bilder(const QByteArray& pdf) {
        int n = 0;
        for (const QString& zeile : PdfWerkzeuge::bilder(pdf))
            n += zeile.simplified().section(u' ', 2, 2) == QLatin1String("image");
        return n;
    }

    // Sends the report once its rendering is done: the PDF holds both signatures and both
    // signers' names, and the second name leads its history.
    void gesendetMitBeidenNamen(VorschauController& f, const QString& name1, const QString& name2) {
        fertig(f);
        QTest::mouseClick(feld<QPushButton>(f, "absenden"), Qt::LeftButton);
        ASSERT_EQ(f.result(), 2);
        const QByteArray pdf = PdfWerkzeuge::lesen(f.ablage().pdfPfad());
        EXPECT_EQ(bilder(pdf), 2);
        const QString text = PdfWerkzeuge::text(pdf);
        EXPECT_TRUE(text.contains(name1)) << text.toStdString();
        EXPECT_TRUE(text.contains(name2)) << text.toStdString();
        EXPECT_EQ(m->historieUnterzeichner2()->value(0), name2);
    }

    QStringList nachrichten() const {
        QStringList t;
        for (const auto& a : alarme) t.append(a.nachricht);
        return t;
    }
    QString archivordner() const { return ordner.filePath(QStringLiteral("Archiv/Bauherr GmbH")); }
    QStringList archivdateien() const {
        return QDir(archivordner()).entryList(QDir::Files, QDir::Name);
    }
    QString anhangordner() const {
        return QDir(Datenmodell::datenmodell().pfad()).filePath(QStringLiteral("Anhang"));
    }

    QTemporaryDir ordner;
    std::shared_ptr<Applikationskonfiguration> app;
    std::shared_ptr<DatenmodellApplikation> m;
    std::shared_ptr<Stundenbericht> bericht;
    QList<Alarm> alarme;
    QList<int> antworten;
};
