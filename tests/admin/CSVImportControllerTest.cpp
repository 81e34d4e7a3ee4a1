/*
 * Opens the CSV import window on small files made by the tests, works it with clicks and keys, and
 * compares the preview, the rows handed over and the stored settings. SetUp() puts known settings
 * into the shared Datenmodell, dialog() loads and shows a window that reads them, and vorschau()
 * reads the preview back column by column. The settings have to be stored before dialog() is
 * called. Ending with the import button gives result 1 and writes the settings back. Cancelling or
 * closing gives 0 and leaves them alone.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "StammdatenTestHilfe.h"
#include "admin/CSVImportController.h"
#include "support/Tastatur.h"

namespace {

class CSVImportControllerTest : public StammdatenTest {
  protected:
    // Datenmodell is reached through a static accessor, so each test starts from the same two
    // values, semicolon and no heading row. The cancel test compares against exactly these.
    void SetUp() override {
        StammdatenTest::SetUp();
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setCsvImportTrennzeichen(";");
        dm.setCsvImportErsteZeileUeberschrift(0);
    }
    // The path is set before windowDidLoad(), which returns false when the file is missing. open()
    // returns at once, unlike exec(), so the test can work the window itself, and processEvents()
    // lets it be shown first. The default names become the preview's column headers.
    std::unique_ptr<CSVImportController> dialog(const QByteArray& inhalt,
                                                const QStringList& namen = {"Bezeichnung",
                                                                            "Nummer"}) {
        auto d = std::make_unique<CSVImportController>();
        d->setPfad(testdatei(inhalt));
        d->setSpaltennamen(namen);
        // EXPECT, as the ASSERT macros need a function returning void.
        EXPECT_TRUE(d->windowDidLoad());
        d->open();
        QApplication::processEvents();
        return d;
    }
    template <class T>
    static T* feld(const QWidget& d, const char* name) {
        // Looks the widget up by object name and exact use of T. The name goes into the message
        // because callers use the pointer straight away, and a null one would otherwise end the
        // test without a hint.
        auto* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A click on the box itself (its label ends before the widget's middle).
    static void ankreuzen(QAbstractButton* knopf) {
        QTest::mouseClick(knopf, Qt::LeftButton, {}, QPoint(6, knopf->height() / 2));
    }
    // c is the model's column, counted from 0. The list has one entry per preview row, so its size
    // also checks the number of rows, and a cell without data comes out as an empty string.
    static QStringList vorschau(const CSVImportController& d, int c = 0) {
        const auto* m = feld<QTableView>(d, "tabelle")->model();
        QStringList t;
        for (int r = 0; r < m->rowCount(); ++r) t.append(m->index(r, c).data().toString());
        return t;
    }
};

TEST_F(CSVImportControllerTest, GespeicherterTrennerWaehltSeineWahl) {
    // Only the three exact one-character texts have a button of their own. Everything else belongs
    // to the other separator: the empty text, "|", and also ";,", which begins with a semicolon
    // but is compared as a whole.
    const struct {
        const char* trenner;
        const char* wahl;
    } faelle[] = {{";", "spaltentrennerSemikolon"}, {"\t", "spaltentrennerTabulator"},
                  {",", "spaltentrennerKomma"},     {"", "spaltentrennerAndere"},
                  {"|", "spaltentrennerAndere"},    {";,", "spaltentrennerAndere"}};
    for (const auto& f : faelle) {
        Datenmodell::datenmodell().setCsvImportTrennzeichen(QString::fromLatin1(f.trenner));
        const auto d = dialog("a|b;c,d\n");
        // All four buttons are checked in each case, so a second one left on would show. qstrcmp()
        // compares the characters, as equal literals need not share an address.
        for (const char* name : {"spaltentrennerSemikolon", "spaltentrennerTabulator",
                                 "spaltentrennerKomma", "spaltentrennerAndere"})
            EXPECT_EQ(feld<QRadioButton>(*d, name)->isChecked(), qstrcmp(name, f.wahl) == 0)
                << f.trenner << " " << name;
        const bool andere = qstrcmp(f.wahl, "spaltentrennerAndere") == 0;
        EXPECT_EQ(feld<QLineEdit>(*d, "spaltentrennerAndereText")->text(),
                  andere ? QString::fromLatin1(f.trenner) : QString());
        // The preset pop-up shows no choice when the window opens.
        EXPECT_EQ(feld<QComboBox>(*d, "standardeinstellungen")->currentIndex(), -1);
    }
}

TEST_F(CSVImportControllerTest, KopfzeileEntferntGenauDieErsteZeile) {
    // The rows have two, eight and two fields, while only two columns are named. This shows later
    // that surplus fields are neither dropped nor added to short rows.
    const auto d = dialog("Bezeichnung;Nr\nTür;1;x;y;z;u;v;w\nRohr;2\n");
    EXPECT_EQ(vorschau(*d), QStringList({"Bezeichnung", "Tür", "Rohr"}));
    EXPECT_EQ(feld<QComboBox>(*d, "zeichensatzcodierung")->currentText(), "Unicode/UTF 8");
    // The header shows the name given to the window, not "Nr" from the heading row.
    EXPECT_EQ(feld<QTableView>(*d, "tabelle")->model()->headerData(1, Qt::Horizontal).toString(),
              "Nummer");
    auto* kopf = feld<QCheckBox>(*d, "ersteZeileUeberschrift");
    ankreuzen(kopf);
    EXPECT_TRUE(kopf->isChecked());
    EXPECT_EQ(vorschau(*d), QStringList({"Tür", "Rohr"}));
    EXPECT_EQ(vorschau(*d, 1), QStringList({"1", "2"}));
    // A moved column shows the field of its new place under its own header.
    auto* kopfleiste = feld<QTableView>(*d, "tabelle")->horizontalHeader();
    kopfleiste->moveSection(0, 1);
    EXPECT_EQ(vorschau(*d, 0), QStringList({"1", "2"}));
    EXPECT_EQ(vorschau(*d, 1), QStringList({"Tür", "Rohr"}));
    // Moved back, so that the rows expected after the import button stand in the file's order.
    kopfleiste->moveSection(1, 0);
    QTest::mouseClick(feld<QPushButton>(*d, "fertig"), Qt::LeftButton);
    EXPECT_EQ(d->result(), 1);
    // The heading row is gone, the long row keeps all eight fields and the short one is not padded
    // to match.
    EXPECT_EQ(d->csv().zeilen(),
              QList<QStringList>({{"Tür", "1", "x", "y", "z", "u", "v", "w"}, {"Rohr", "2"}}));
    EXPECT_EQ(Datenmodell::datenmodell().csvImportErsteZeileUeberschrift(), 1);
    EXPECT_EQ(Datenmodell::datenmodell().rectCSVImport(), QRectF(d->geometry()));
}

TEST_F(CSVImportControllerTest, VoreinstellungenZweiUndDreiSindUTF8) {
    // "|" selects the other separator and fills its text field. The semicolon button and the empty
    // field expected below can therefore only come from the preset.
    Datenmodell::datenmodell().setCsvImportTrennzeichen("|");
    Datenmodell::datenmodell().setCsvImportErsteZeileUeberschrift(1);
    for (int position : {2, 3, 1, 0}) {
        const auto d = dialog("A;B\nT\xC3\xBCr;1\n");
        auto* voreinstellung = feld<QComboBox>(*d, "standardeinstellungen");
        voreinstellung->setCurrentIndex(position);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is sent by hand.
        Q_EMIT voreinstellung->activated(position);
        const quint32 erwartet = position >= 2   ? CSVTabelle::CodierungUTF8
                                 : position == 1 ? CSVTabelle::CodierungDOSLatin1
                                                 : CSVTabelle::CodierungMacRoman;
        EXPECT_EQ(d->codierung(), erwartet) << position;
        EXPECT_EQ(feld<QComboBox>(*d, "zeichensatzcodierung")->currentText(),
                  CSVTabelle::zeichensatzcodierungen().value(erwartet));
        EXPECT_TRUE(feld<QRadioButton>(*d, "spaltentrennerSemikolon")->isChecked());
        EXPECT_EQ(feld<QLineEdit>(*d, "spaltentrennerAndereText")->text(), "");
        EXPECT_TRUE(feld<QCheckBox>(*d, "ersteZeileUeberschrift")->isChecked());
        // Plain ASCII reads the same in all three encodings, so this column is compared for every
        // preset. The single entry also shows that the heading row is left out.
        EXPECT_EQ(vorschau(*d, 1), QStringList{"1"});
        // The single-byte encodings read C3 BC as two characters, so "Tür" is expected only where
        // UTF-8 is chosen.
        if (position >= 2) {
            EXPECT_EQ(vorschau(*d), QStringList{"Tür"});
        }
    }
}

TEST_F(CSVImportControllerTest, AbbrechenUndSchliessenSpeichernNichts) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const QRectF rahmen = dm.rectCSVImport();
    for (bool schliessen : {false, true}) {
        const auto d = dialog("a,b\n");
        ankreuzen(feld<QRadioButton>(*d, "spaltentrennerKomma"));
        EXPECT_EQ(vorschau(*d, 1), QStringList{"b"});
        ankreuzen(feld<QCheckBox>(*d, "ersteZeileUeberschrift"));
        // Shows that the click took effect, so the unchanged settings below mean that the window
        // dropped a real change.
        EXPECT_TRUE(feld<QCheckBox>(*d, "ersteZeileUeberschrift")->isChecked());
        if (schliessen)
            d->close();
        else
            QTest::mouseClick(feld<QPushButton>(*d, "abbrechen"), Qt::LeftButton);
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(dm.csvImportTrennzeichen(), ";");
        EXPECT_EQ(dm.csvImportErsteZeileUeberschrift(), 0);
        EXPECT_EQ(dm.rectCSVImport(), rahmen);
    }
}

TEST_F(CSVImportControllerTest, LeererAndererTrennerWirdGespeichert) {
    {
        const auto d = dialog("a;b\n");
        ankreuzen(feld<QRadioButton>(*d, "spaltentrennerAndere"));
        // Nothing has been typed yet, and the preview still splits at the semicolon: "b" remains
        // in the second column.
        EXPECT_EQ(vorschau(*d, 1), QStringList{"b"});
        Tastatur::tippen(feld<QLineEdit>(*d, "spaltentrennerAndereText"), "b");
        EXPECT_EQ(vorschau(*d, 0), QStringList{"a;"});
        // clear() changes the text without textEdited(), the signal for user input. Typing "x" and
        // deleting it again empties the field the way a user does.
        feld<QLineEdit>(*d, "spaltentrennerAndereText")->clear();
        Tastatur::tippen(feld<QLineEdit>(*d, "spaltentrennerAndereText"), "x");
        QTest::keyClick(feld<QLineEdit>(*d, "spaltentrennerAndereText"), Qt::Key_Backspace);
        QTest::mouseClick(feld<QPushButton>(*d, "fertig"), Qt::LeftButton);
        EXPECT_EQ(d->result(), 1);
    }
    EXPECT_EQ(Datenmodell::datenmodell().csvImportTrennzeichen(), "");
    // A second window, opened after the first is gone, must take the stored empty text for the
    // other separator.
    const auto d = dialog("a;b\n");
    EXPECT_TRUE(feld<QRadioButton>(*d, "spaltentrennerAndere")->isChecked());
    EXPECT_EQ(feld<QLineEdit>(*d, "spaltentrennerAndereText")->text(), "");
}

TEST_F(CSVImportControllerTest, VorschauZeigtDenAnfangLangerFelderUndTrennerTippen) {
    // 5 + 4194304 characters in one field. The stored separator is the semicolon, so "|x" still
    // belongs to that field at first.
    const QByteArray riesig = "Rohr " + QByteArray(4 << 20, 'r');
    const auto d = dialog(riesig + "|x;1\nKabel|y;2\n");
    const QStringList gezeigt = vorschau(*d);
    ASSERT_EQ(gezeigt.size(), 2);
    EXPECT_EQ(gezeigt.at(0), QString::fromLatin1(riesig.first(CSVImportvorschau::Zellenlaenge)));
    EXPECT_EQ(gezeigt.at(1), "Kabel|y");
    // Painting the window runs the drawing of the very long cell too.
    d->grab();
    // Typed key by key, the other separator splits at its first character.
    ankreuzen(feld<QRadioButton>(*d, "spaltentrennerAndere"));
    Tastatur::tippen(feld<QLineEdit>(*d, "spaltentrennerAndereText"), "|#");
    EXPECT_EQ(vorschau(*d, 0).at(1), "Kabel");
    EXPECT_EQ(vorschau(*d, 1), QStringList({"x;1", "y;2"}));
    QTest::mouseClick(feld<QPushButton>(*d, "fertig"), Qt::LeftButton);
    // Both typed characters are stored, although the split uses only "|".
    EXPECT_EQ(Datenmodell::datenmodell().csvImportTrennzeichen(), "|#");
    // The shortening applies to the preview alone: the row handed over holds all 4194309
    // characters.
    EXPECT_EQ(d->csv().zeilen().at(0), QStringList({QString::fromLatin1(riesig), "x;1"}));
}

// "ISO Latin 1 (ISO 8859-1)" reads the encoding the program writes its own tables in
// (ISO 8859-15): such a table comes back byte for byte, "€" included, and a UTF-8 "ü" read
// with that choice shows as "Ãœ".
TEST_F(CSVImportControllerTest, IsoLatin1TitelLiestDieEigenenTabellen) {
    CSVTabelle eigene;
    eigene.zeilen() = {{"Rohr", "12,50 €"}, {"Tür", "3,00 €"}};
    // In this encoding "ü" and "€" are single bytes above 7F, which do not form valid UTF-8 here,
    // so the window can tell the two encodings apart.
    const QByteArray bytes = eigene.speichernMitCodierung(CSVTabelle::CodierungISOLatin9);
    {
        const auto d = dialog(bytes);
        EXPECT_EQ(feld<QComboBox>(*d, "zeichensatzcodierung")->currentText(),
                  "ISO Latin 1 (ISO 8859-1)");
        EXPECT_EQ(vorschau(*d, 1), QStringList({"12,50 €", "3,00 €"}));
        QTest::mouseClick(feld<QPushButton>(*d, "fertig"), Qt::LeftButton);
        EXPECT_EQ(d->result(), 1);
        EXPECT_EQ(d->csv().zeilen(), eigene.zeilen());
        EXPECT_EQ(d->csv().speichernMitCodierung(CSVTabelle::CodierungISOLatin9), bytes);
    }
    const auto d = dialog("T\xC3\xBCr;1\n");
    auto* codierung = feld<QComboBox>(*d, "zeichensatzcodierung");
    EXPECT_EQ(codierung->currentText(), "Unicode/UTF 8");
    EXPECT_EQ(vorschau(*d), QStringList{"Tür"});
    codierung->setFocus();
    // Two entries up from UTF-8. Arrow keys count as a user's choice in a combo box, so no signal
    // has to be sent by hand.
    QTest::keyClick(codierung, Qt::Key_Up);
    QTest::keyClick(codierung, Qt::Key_Up);
    ASSERT_EQ(codierung->currentText(), "ISO Latin 1 (ISO 8859-1)");
    // The bytes C3 BC are "Ã" and "Œ" in ISO 8859-15. The rows taken over below follow this choice
    // and not the encoding recognised at loading.
    EXPECT_EQ(vorschau(*d), QStringList{"TÃŒr"});
    QTest::mouseClick(feld<QPushButton>(*d, "fertig"), Qt::LeftButton);
    EXPECT_EQ(d->csv().zeilen(), QList<QStringList>({{"TÃŒr", "1"}}));
}

TEST_F(CSVImportControllerTest, UnlesbareDateiMeldetDasLaden) {
    // Built without dialog(), which expects loading to succeed.
    CSVImportController d;
    d.setPfad(wurzel.filePath("fehlt.csv"));
    EXPECT_FALSE(d.windowDidLoad());
    EXPECT_TRUE(d.csv().zeilen().isEmpty());
}

// The preview is one Tab stop: Tab and Shift+Tab leave it for the window's other controls
// (walking its cells, Tab wrapped round at the last one and never reached the import button).
TEST_F(CSVImportControllerTest, TabVerlaesstDieVorschau) {
    const auto d = dialog("Tür;1\nRohr;2\n");
    d->activateWindow();
    // Without an active window there is no focus widget to send the keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    auto* tabelle = feld<QTableView>(*d, "tabelle");
    for (const bool vor : {true, false}) {
        SCOPED_TRACE(vor ? "Tab" : "Shift+Tab");
        tabelle->setFocus(Qt::OtherFocusReason);
        QStringList weg;
        // Twenty is only a limit, so that a focus that never comes back to the table ends the
        // loop.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), vor ? Qt::Key_Tab : Qt::Key_Backtab,
                            vor ? Qt::NoModifier : Qt::ShiftModifier);
            if (QApplication::focusWidget() == tabelle) break;
            weg << QApplication::focusWidget()->objectName();
        }
        // One full round must end at the table and pass the import button and the separator field.
        // If Tab walked the cells instead, the loop would stop at once with an empty list and the
        // two checks below would fail.
        EXPECT_EQ(QApplication::focusWidget(), tabelle) << weg.join(" > ").toStdString();
        EXPECT_TRUE(weg.contains("fertig")) << weg.join(" > ").toStdString();
        EXPECT_TRUE(weg.contains("spaltentrennerAndereText")) << weg.join(" > ").toStdString();
    }
}

}  // namespace
