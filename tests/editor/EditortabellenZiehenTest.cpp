#include <QDir>
#include <QGuiApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "EditorTestHilfe.h"
#include "support/Mausziehen.h"
#include "support/Ordnerinhalt.h"

namespace {

// The editor page's time entries and material lines reordered with the mouse, as the user
// drags them: a press on a row, a move, and the release above another row, on an X server
// (the drag runs its own loop). What the saved configuration holds afterwards is compared
// whole with what it holds when the report is put in that order by hand.
class EditortabellenZiehenX11 : public EditorseitenTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "braucht einen X-Server: mit --x11 starten, wie ctest es tut";
        EditorseitenTest::SetUp();
        ASSERT_TRUE(ordner.isValid());
        k->setPfad(ordner.path());
        seiteErzeugen();
        seite->resize(1100, 700);
        seite->show();
        seite->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(seite.get()));
        seite->aktualisieren();
        QApplication::processEvents();
    }
    // Every file the program keeps for the configuration, after a save.
    QMap<QString, QByteArray> gespeichert() {
        EXPECT_TRUE(m->speichern(true));
        QMap<QString, QByteArray> dateien = ordnerinhalt(ordner.path());
        const QString daten = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QMap<QString, QByteArray> programm = ordnerinhalt(daten);
        for (auto it = programm.cbegin(); it != programm.cend(); ++it)
            dateien.insert(it.key(), it.value());
        return dateien;
    }
    // The report made the current one and shown.
    void zeigen(std::shared_ptr<Stundenbericht> b) {
        bericht = std::move(b);
        m->stundenberichte()->clear();
        m->stundenberichte()->append(bericht);
        m->setAktuellerBericht(bericht);
        seite->aktualisieren();
        QApplication::processEvents();
    }
    // The sample report with its first two time entries and material lines.
    std::shared_ptr<Stundenbericht> bericht2() {
        auto b = beispielbericht();
        b->taetigkeiten()->removeLast();
        b->materialien()->removeLast();
        return b;
    }
    QTemporaryDir ordner;
};

TEST_F(EditortabellenZiehenX11, ZeileAnEineAndereStelleGezogen) {
    struct Tabelle {
        const char* name;
        // The entries' names in their order, and the order set by hand.
        std::function<QString(const Stundenbericht&)> namen;
        std::function<void(Stundenbericht&, const QList<int>&)> ordnen;
    };
    const Tabelle tabellen[] = {
        {"zeiterfassung",
         [](const Stundenbericht& b) {
             QStringList n;
             for (const auto& t : *b.taetigkeiten()) n.append(t->name());
             return n.join(QLatin1Char(','));
         },
         [](Stundenbericht& b, const QList<int>& ordnung) {
             TaetigkeitListe alt = *b.taetigkeiten();
             for (int i = 0; i < ordnung.size(); ++i) (*b.taetigkeiten())[i] = alt.at(ordnung[i]);
         }},
        {"material",
         [](const Stundenbericht& b) {
             QStringList n;
             for (const auto& mat : *b.materialien())
                 n.append(mat->bezeichnung().isEmpty() ? mat->ueberschrift() : mat->bezeichnung());
             return n.join(QLatin1Char(','));
         },
         [](Stundenbericht& b, const QList<int>& ordnung) {
             MaterialListe alt = *b.materialien();
             for (int i = 0; i < ordnung.size(); ++i) (*b.materialien())[i] = alt.at(ordnung[i]);
         }},
    };
    // Two entries (the material's first a heading), so that both rows and the new-entry row
    // stand in the table's view, away from the edges where a drag scrolls it.
    const struct Fall {
        int von;
        int nach;
        bool auf;            // onto the row rather than above it
        QList<int> ordnung;  // the rows' former places after the move
    } faelle[] = {
        {0, 2, false, {1, 0}},  // above the new-entry row: to the end
        {1, 0, false, {1, 0}},
        {0, 1, false, {0, 1}},  // above the row below it: no move
        {1, 0, true, {0, 1}},   // onto a row: no move
    };
    for (const Tabelle& tab : tabellen)
        for (const Fall& f : faelle) {
            SCOPED_TRACE(QStringLiteral("%1: %2 %3 %4")
                             .arg(QString::fromLatin1(tab.name))
                             .arg(f.von)
                             .arg(f.auf ? "auf" : "über")
                             .arg(f.nach)
                             .toStdString());
            zeigen(bericht2());
            auto* t = seite->findChild<QTableWidget*>(QString::fromLatin1(tab.name));
            ASSERT_TRUE(t);
            const QString vorher = tab.namen(*bericht);
            EXPECT_TRUE(mausZiehen(*t, aufZeile(*t, f.von),
                                   f.auf ? aufZeile(*t, f.nach) : ueberZeile(*t, f.nach)));
            const QMap<QString, QByteArray> nachDemZiehen = gespeichert();
            const QString gezogen = tab.namen(*bericht);

            auto vonHand = bericht2();
            tab.ordnen(*vonHand, f.ordnung);
            EXPECT_EQ(gezogen.toStdString(), tab.namen(*vonHand).toStdString())
                << vorher.toStdString();
            zeigen(vonHand);
            const QMap<QString, QByteArray> soll = gespeichert();
            EXPECT_TRUE(gleicheDateien(nachDemZiehen, soll));
        }
}

// A row dragged from one table onto the other is refused: both keep their rows, and the
// saved files are those of the report as it was.
TEST_F(EditortabellenZiehenX11, ZeileInDieAndereTabelleAbgewiesen) {
    zeigen(bericht2());
    auto* zeit = seite->findChild<QTableWidget*>(QStringLiteral("zeiterfassung"));
    auto* mat = seite->findChild<QTableWidget*>(QStringLiteral("material"));
    ASSERT_TRUE(zeit && mat);
    const QMap<QString, QByteArray> vorher = gespeichert();
    const auto ueber = [](QTableWidget* von, QTableWidget* nach, int zeile) {
        return von->viewport()->mapFromGlobal(
            nach->viewport()->mapToGlobal(ueberZeile(*nach, zeile)));
    };
    EXPECT_TRUE(mausZiehen(*zeit, aufZeile(*zeit, 0), ueber(zeit, mat, 1)));
    EXPECT_TRUE(mausZiehen(*mat, aufZeile(*mat, 1), ueber(mat, zeit, 0)));
    EXPECT_EQ(bericht->taetigkeiten()->size(), 2);
    EXPECT_EQ(bericht->materialien()->size(), 2);
    EXPECT_EQ(bericht->taetigkeiten()->at(0)->name(), "Anna");
    EXPECT_EQ(bericht->materialien()->at(1)->bezeichnung(), "Kabel");
    const QMap<QString, QByteArray> nachher = gespeichert();
    EXPECT_TRUE(gleicheDateien(nachher, vorher));
}

}  // namespace
