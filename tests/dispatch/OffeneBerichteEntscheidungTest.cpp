#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "DispatchTestHilfe.h"
#include "dispatch/OffeneBerichteEntscheidung.h"
#include "files/OffeneBerichteVermerke.h"
#include "model/Adressbucheintrag.h"
#include "model/Stundenbericht.h"
#include "views/Fensterrahmen.h"

namespace {

class OffeneBerichteEntscheidungTest : public DispatchTest {
  protected:
    // What of the last file is longer than the window is wide.
    enum class Lang { Nichts, Adresse, Dateiname };
    // n report files a download found, each of its own report and content.
    static QList<OffeneBerichteEntscheidung::Kandidat> kandidaten(int n, Lang lang) {
        QList<OffeneBerichteEntscheidung::Kandidat> liste;
        for (int i = 0; i < n; ++i) {
            auto b = bericht(QString::number(100 + i));
            QString adresse = QStringLiteral("Łukasz Sánchez GmbH %1").arg(i);
            QString name = QStringLiteral("ipad-%1.xml").arg(100 + i);
            if (i == n - 1 && lang == Lang::Adresse) adresse += QString(200, QLatin1Char('x'));
            if (i == n - 1 && lang == Lang::Dateiname) name.prepend(QString(200, QLatin1Char('x')));
            b->setRechnungsadresse(adresse + QStringLiteral("\nHauptstraße 5"));
            b->setDatum(QDateTime(QDate(2026, 3, 1 + i % 28), QTime(8, 0)));
            liste.append({name, QByteArray::number(i), b});
        }
        return liste;
    }
};

// The choice window over a page in the main window's first size shows every file the user must
// decide on without scrolling: 1 and 6 in the size it opens with (also with a file name or an
// address wider than the window, the address putting a scroll bar below the list), 30 in a
// window as high as the screen's free area allows, whose list then scrolls. Its explanation
// shows whole in every case, down to its last words on what "Später entscheiden" does.
TEST_F(OffeneBerichteEntscheidungTest, ZeigtAlleDateienBisZurBildschirmhoehe) {
    QWidget seite;
    seite.resize(Fensterrahmen::KHauptfenster);
    seite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int n;
        Lang lang;
    } faelle[] = {{1, Lang::Nichts},  {1, Lang::Adresse},  {1, Lang::Dateiname},
                  {6, Lang::Nichts},  {6, Lang::Adresse},  {6, Lang::Dateiname},
                  {30, Lang::Nichts}, {30, Lang::Adresse}, {30, Lang::Dateiname}};
    for (const auto& [n, lang] : faelle) {
        SCOPED_TRACE(QStringLiteral("%1 Dateien, %2").arg(n).arg(int(lang)).toStdString());
        QPointer<OffeneBerichteEntscheidung> dialog =
            OffeneBerichteEntscheidung::oeffnen(&seite, k, kandidaten(n, lang), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::processEvents();
        QTableWidget* tabelle = dialog->tabelle();
        ASSERT_EQ(tabelle->rowCount(), n);
        EXPECT_TRUE(frei.contains(dialog->frameGeometry()));
        EXPECT_LE(dialog->minimumSizeHint().height(), frei.height());
        // The explanation has the height its lines need, lies inside the window, and its text
        // as the label draws it (wrapped, centred vertically) stays inside the label.
        const auto* hinweis = dialog->findChild<QLabel*>("hinweis");
        ASSERT_TRUE(hinweis);
        ASSERT_TRUE(hinweis->text().endsWith("fragt erneut."));
        const auto ganzerHinweis = [&] {
            QApplication::processEvents();
            EXPECT_TRUE(hinweis->isVisible());
            EXPECT_GE(hinweis->height(), hinweis->heightForWidth(hinweis->width()));
            EXPECT_TRUE(dialog->rect().contains(
                QRect(hinweis->mapTo(dialog.data(), QPoint(0, 0)), hinweis->size())));
            const QRect text = hinweis->fontMetrics().boundingRect(
                hinweis->contentsRect(), int(hinweis->alignment()) | Qt::TextWordWrap,
                hinweis->text());
            EXPECT_TRUE(hinweis->contentsRect().contains(text))
                << text.top() << ".." << text.bottom() << " in " << hinweis->height();
        };
        ganzerHinweis();
        // Rows whose tick box and number show whole.
        int ganz = 0;
        for (int r = 0; r < n; ++r)
            ganz +=
                tabelle->viewport()->rect().contains(tabelle->visualItemRect(tabelle->item(r, 0)));
        if (n <= 6) {
            EXPECT_EQ(ganz, n);
            EXPECT_FALSE(tabelle->verticalScrollBar()->isVisible());
            EXPECT_EQ(tabelle->horizontalScrollBar()->isVisible(), lang == Lang::Adresse);
        } else {
            EXPECT_GT(ganz, 6);
            EXPECT_TRUE(tabelle->verticalScrollBar()->isVisible());
            // The list took the room the screen has: the window stands on its full height.
            EXPECT_GE(dialog->frameGeometry().height(), frei.height() - 1);
        }
        // Made as small as the user can make it, the window still shows the whole text.
        dialog->resize(1, 1);
        ganzerHinweis();
        dialog->reject();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 30000));
    }
}

// A report taken in the choice window counts as put in both forms of its data: with the
// internal address book off, a later change of its address-book entry does not reach its file
// and so is no change of the office's (a tablet's rewrite of it stays); with the address book
// on it is.
TEST_F(OffeneBerichteEntscheidungTest, GenommenerBerichtZaehltInBeidenFormenAlsGesetzt) {
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Sánchez & Łukasz GmbH"));
    eintrag->setTelefon(QStringLiteral("0711 1111"));
    auto liste = kandidaten(1, Lang::Nichts);
    const auto b = liste.first().bericht;
    b->setRechnungsadresseAdressbucheintrag(eintrag);
    OffeneBerichteEntscheidung::anwenden(*k, liste, liste);

    const OffeneBerichteVermerke& vermerke = m->speicher().vermerke();
    const auto genommen = OffeneBerichteVermerke::berichtsstaende(*b);
    EXPECT_TRUE(vermerke.standBekannt(genommen, true));
    EXPECT_TRUE(vermerke.standBekannt(genommen, false));
    auto geaendert = eintrag->copyWithZone();
    geaendert->setTelefon(QStringLiteral("0711 2222"));
    b->setRechnungsadresseAdressbucheintrag(geaendert);
    const auto danach = OffeneBerichteVermerke::berichtsstaende(*b);
    EXPECT_TRUE(vermerke.standBekannt(danach, false));
    EXPECT_FALSE(vermerke.standBekannt(danach, true));
}

}  // namespace
