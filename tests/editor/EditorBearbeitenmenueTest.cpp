/*
 * Checks copy, paste, cut and delete on the editor page's two tables. A test selects rows, which
 * also moves the focus to their table, asks the page whether a command is offered, sends it and
 * reads the outcome mainly from the report behind the tables. The steps within a test build on one
 * another through the clipboard and the report, so moving one changes the values expected further
 * down.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTableWidget>

#include "EditorTestHilfe.h"
#include "store/Zwischenablagedaten.h"

namespace {

class EditorBearbeitenmenueTest : public EditorseitenTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The clipboard belongs to the whole application and outlives a fixture; content left by
        // an earlier test could otherwise be offered for pasting.
        QApplication::clipboard()->clear();
        seiteErzeugen();
        seite->show();
        seite->aktualisieren();
        zeit = seite->findChild<QTableWidget*>("zeiterfassung");
        mat = seite->findChild<QTableWidget*>("material");
    }
    // Select only adds to a selection, hence the clear first, and Rows widens the index in column
    // 0 to its whole row. The focus is set because the page's commands act on the table that holds
    // it.
    void waehlen(QTableWidget* t, std::initializer_list<int> zeilen) {
        t->clearSelection();
        for (int z : zeilen)
            t->selectionModel()->select(t->model()->index(z, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        t->setFocus();
    }
    // Initials in report order: Anna, Bert and Cora give "ABC".
    QString namen() const {
        QString s;
        for (const auto& t : *bericht->taetigkeiten()) s += t->name().left(1);
        return s;
    }
    bool kann(Bearbeitungsbefehl b) const { return seite->respondsToSelector(b); }

    QTableWidget* zeit = nullptr;
    QTableWidget* mat = nullptr;
};

TEST_F(EditorBearbeitenmenueTest, KopierenEinfuegenAusschneidenLoeschenInDerZeittabelle) {
    waehlen(zeit, {3});  // the new-entry row alone
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Kopieren));
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Einfuegen));  // nothing on the pasteboard

    // The new-entry row adds nothing to the copy, so pasting later brings a single B.
    waehlen(zeit, {1, 3});  // one entry and the new-entry row
    EXPECT_TRUE(kann(Bearbeitungsbefehl::Kopieren));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Kopieren);
    EXPECT_TRUE(
        QApplication::clipboard()->mimeData()->hasFormat(Zwischenablagedaten::typTaetigkeiten()));

    waehlen(zeit, {3});
    EXPECT_TRUE(kann(Bearbeitungsbefehl::Einfuegen));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);  // appended after the last
    EXPECT_EQ(namen(), QStringLiteral("ABCB"));
    // Compares the pointers, not the names: the pasted Bert must be an object of its own, or
    // editing one would change both.
    EXPECT_NE(bericht->taetigkeiten()->at(3), bericht->taetigkeiten()->at(1));
    EXPECT_EQ(zeit->rowCount(), 5);

    waehlen(zeit, {0});
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Ausschneiden);
    EXPECT_EQ(namen(), QStringLiteral("BCB"));
    // Row 2 is now the pasted Bert, since cutting Anna moved the others up.
    waehlen(zeit, {2});
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(namen(), QStringLiteral("BC"));
    // Material lines derived from time entries stay until the next commit.
    EXPECT_EQ(bericht->materialien()->size(), 3);

    // The material table does not take time entries.
    waehlen(mat, {1});
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Einfuegen));
}

TEST_F(EditorBearbeitenmenueTest, MaterialZeilenUndOhneFokus) {
    waehlen(mat, {1, 2});
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Kopieren);
    waehlen(mat, {0});
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Einfuegen);  // replaces the selected line
    // One line goes and two come, 3 - 1 + 2 = 4, in the order Kabel, Dose, Kabel, Dose. An ASSERT,
    // because at(3) below needs the fourth line.
    ASSERT_EQ(bericht->materialien()->size(), 4);
    EXPECT_EQ(bericht->materialien()->at(0)->bezeichnung(), QStringLiteral("Kabel"));
    EXPECT_EQ(bericht->materialien()->at(3)->bezeichnung(), QStringLiteral("Dose"));

    // Neither table in focus: the page offers no command, and one sent does nothing.
    seite->findChild<QWidget*>("berichtnummer")->setFocus();
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Loeschen));
    EXPECT_FALSE(kann(Bearbeitungsbefehl::Einfuegen));
    seite->bearbeitungsbefehl(Bearbeitungsbefehl::Loeschen);
    EXPECT_EQ(bericht->materialien()->size(), 4);
}

}  // namespace
