/*
 * Measures whether texts fit their widgets, for four views of the editor combined with four sets
 * of column headings. Each case first writes its headings into the data model, then opens its view
 * with filled fields, and compares the widths of the visible line edits and labels with what their
 * fonts need. Last it holds the size of the window against the screen. The list of cases also
 * names the fields that have to be found filled, so a renamed or empty field fails instead of
 * slipping through.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <sstream>
#include <vector>

#include "EditorTestHilfe.h"
#include "editor/MaterialerfassungController.h"
#include "editor/ZeiterfassungController.h"
#include "editor/ZeiterfassungErweitertController.h"
#include "store/Einstellung.h"

// The editor page and the entry windows at the 1366 x 768 screen, with the program's own
// headings and with long ones: every field is at least as wide as its content needs, every
// caption the program gives is shown whole, and the window still fits the screen.

namespace {

// The values index the name table in the output operator below, so both must keep the same order.
enum class Ansicht { Editor, Zeiterfassung, ZeiterfassungErweitert, Materialerfassung };
// From the headings as they are, through one long date heading and all headings long, to all at
// 40000 characters. The order must match the second name table below.
enum class Ueberschriften { Standard, Datum111, Alle111, Alle40000 };

// One combination of view and headings. The members are filled by position in faelle(), so their
// order matters there.
struct Fall {
    Ansicht ansicht;
    Ueberschriften ueberschriften;
    // Fields that must show a content here, so that the width check has something to check.
    std::vector<const char*> gefuellt;
};

// Gives a case its readable name, such as "Editor_Datum111", which also becomes part of the test's
// name. It may therefore hold only letters, digits and underscores, and must differ from case to
// case.
std::ostream& operator<<(std::ostream& aus, const Fall& f) {
    static const char* const ansichten[] = {"Editor", "Zeiterfassung", "ZeiterfassungErweitert",
                                            "Materialerfassung"};
    static const char* const texte[] = {"Standard", "Datum111", "Alle111", "Alle40000"};
    return aus << ansichten[int(f.ansicht)] << "_" << texte[int(f.ueberschriften)];
}

// A heading a user may type: words, 111 characters.
QString lang111() {
    // The phrase has 41 characters with its closing space; three make 123, cut to 111, which ends
    // inside the word "Kunden". The length has to stay above the 100 characters up to which the
    // test checks captions.
    return QStringLiteral("Datum der Ausführung beim Kunden vor Ort ").repeated(3).left(111);
}

// The room a field's text has: the field less its frame, its margins and the line edit's
// own 2 px on either side.
int noetig(const QLineEdit* feld) {
    const QMargins t = feld->textMargins();
    const QMargins c = feld->contentsMargins();
    // A field without a frame counts 0 here; otherwise the style gives the width of one side.
    const int rahmen = feld->hasFrame()
                           ? feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, feld)
                           : 0;
    // The result is the full width the field must have, not the room left for text. A text of 60
    // px in a field with a 1 px frame and no margins needs 60 + 4 + 2 = 66 px.
    return feld->fontMetrics().horizontalAdvance(feld->text()) + 2 * 2 + t.left() + t.right() +
           c.left() + c.right() + 2 * rahmen;
}

// Whether a widget lies inside a table (cell editors follow the column widths), belongs to
// a combo box or to a picker that opened over the window.
bool eingebettet(const QWidget* w, const QWidget* fenster) {
    // A picker is a window of its own, so its fields report another window than the one under
    // test.
    if (w->window() != fenster) return true;
    // Goes up parent by parent and ends at the window itself, so a table or combo box at any depth
    // in between is found.
    for (const QWidget* p = w->parentWidget(); p && p != fenster; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// Derives from the plain fixture because only one of the four views is the editor page; oeffnen
// makes whichever the case needs.
class FeldbreitenTest : public EditorTest, public ::testing::WithParamInterface<Fall> {
  protected:
    void ueberschriftenSetzen(Ueberschriften u) {
        if (u == Ueberschriften::Standard) return;
        if (u == Ueberschriften::Datum111) {
            // Only this one heading becomes long, which shows a layout that copes with long
            // headings only when all of them are long.
            m->setUeberschriftDatum(lang111());
            return;
        }
        // W is among the widest letters, and without spaces the text offers no place to break a
        // line.
        const QString lang =
            u == Ueberschriften::Alle111 ? lang111() : QString(40000, QLatin1Char('W'));
        // Finds the headings by the prefix of the setting's name instead of listing them, so a new
        // heading setting with that prefix is covered too. Settings that hold no string or cannot
        // be written are passed over; the null check must come before the look at schreiben.
        for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
            const auto* text = e.zugriffAls<QString>();
            if (!QString::fromLatin1(e.name).startsWith(QLatin1String("ueberschrift")) || !text ||
                !text->schreiben)
                continue;
            text->schreiben(*m, lang);
        }
    }

    // The window or page of the case, shown with a filled entry.
    std::unique_ptr<QWidget> oeffnen(Ansicht ansicht) {
        // Owns the window until it is handed to the test body, where it is destroyed before
        // TearDown drops the configuration and before the menu bar goes.
        std::unique_ptr<QWidget> fenster;
        switch (ansicht) {
            case Ansicht::Editor: {
                auto seite = std::make_unique<BearbeitenController>();
                seite->setHauptmenue(&leiste);
                // The page's room in the main window's first frame beside the navigation.
                seite->resize(860, 620);
                seite->show();
                seite->aktualisieren();
                fenster = std::move(seite);
                break;
            }
            case Ansicht::Zeiterfassung: {
                auto t = std::make_shared<Taetigkeit>();
                t->setDatum(QDateTime(QDate(2026, 12, 28), QTime(7, 0)));
                t->setName(QStringLiteral("Anna Beispiel"));
                t->setArbeitszeitBeginn(QDateTime(QDate(2026, 12, 28), QTime(7, 45)));
                t->setArbeitszeitEnde(QDateTime(QDate(2026, 12, 28), QTime(16, 30)));
                // Matches the times above: 7:45 to 16:30 is 8 h 45 min, or 31500 seconds, with the
                // break not taken off. Travel from 6:55 to 7:40 gives the 45 minutes below.
                t->setArbeitszeit(8 * 3600 + 45 * 60);
                t->setFahrzeitAbfahrt(QDateTime(QDate(2026, 12, 28), QTime(6, 55)));
                t->setFahrzeitAnkunft(QDateTime(QDate(2026, 12, 28), QTime(7, 40)));
                t->setFahrzeit(45 * 60);
                t->setFahrstrecke(QStringLiteral("128,5"));
                t->setAnfahrtpauschale(QStringLiteral("Zone 2"));
                t->setPausenzeitBeginn(QDateTime(QDate(2026, 12, 28), QTime(12, 0)));
                t->setPausenzeitEnde(QDateTime(QDate(2026, 12, 28), QTime(12, 30)));
                t->setPausenzeit(30 * 60);
                t->setArbeitszeitStundensatz(1234.5);
                t->setFahrzeitStundensatz(48.9);
                t->setFahrstreckePauschale(0.85);
                // The entry joins the report as its fourth before the window opens on it.
                bericht->taetigkeiten()->append(t);
                auto f = std::make_unique<ZeiterfassungController>();
                f->setTaetigkeit(t);
                // open() returns at once; exec() would wait for the user and the test would hang.
                f->open();
                fenster = std::move(f);
                break;
            }
            case Ansicht::ZeiterfassungErweitert: {
                auto f = std::make_unique<ZeiterfassungErweitertController>();
                // Each field gets a string object of its own.
                const auto text = [](const char* t) {
                    return std::make_shared<QString>(QString::fromUtf8(t));
                };
                f->setNormalstundenText(text("8:00"));
                f->setUeberstunden1Text(text("2:15"));
                f->setUeberstunden2Text(text("0:45"));
                f->setUeberstunden3Text(text("12:30"));
                f->setUeberstunden4Text(text("1:00"));
                f->setSpesenText(text("Zone 2"));
                f->setPersonalnummerText(text("P-10477"));
                f->open();
                fenster = std::move(f);
                break;
            }
            case Ansicht::Materialerfassung: {
                const auto zeile = bericht->materialien()->at(1);
                zeile->setPosition(QStringLiteral("10.2"));
                zeile->setArtikelnr(QStringLiteral("NYM-J 3x1,5"));
                zeile->setMenge(1250.5);
                zeile->setVerpackungseinheit(QStringLiteral("Rolle"));
                zeile->setEinzelpreis(QStringLiteral("1.234,56"));
                // Equals 1250.5 x 1234.56 and is the longest of the amounts, so it puts the most
                // strain on its field.
                zeile->setGesamtpreis(QStringLiteral("1.543.817,28"));
                zeile->setSteuersatz(QStringLiteral("19 %"));
                zeile->setAufschlag(12.5);
                zeile->setOrt(QStringLiteral("Keller"));
                fenster = std::make_unique<MaterialerfassungController>(zeile);
                // The pointer is kept as a QWidget, which has no open(), hence the cast back to
                // the dialog.
                static_cast<QDialog*>(fenster.get())->open();
                break;
            }
        }
        fenster->activateWindow();
        // Widths mean little until the window is on screen and its pending layout events have run.
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
        QApplication::processEvents();
        return fenster;
    }

    QMenuBar leiste;
};

}  // namespace

// Runs once per case. The fields are checked first, then the captions, then the window's size, as
// fields could easily be wide enough in a window too large for the screen.
TEST_P(FeldbreitenTest, FelderUndBeschriftungenBleibenLesbar) {
    const Fall& fall = GetParam();
    // Comes before the window is opened, so that it is built and laid out with these headings.
    ueberschriftenSetzen(fall.ueberschriften);
    const std::unique_ptr<QWidget> fenster = oeffnen(fall.ansicht);

    for (const char* name : fall.gefuellt) {
        auto* feld = fenster->findChild<QLineEdit*>(QString::fromLatin1(name));
        // Stops here for a missing field, because the next lines use the pointer.
        ASSERT_NE(feld, nullptr) << name;
        EXPECT_TRUE(feld->isVisibleTo(fenster.get())) << name;
        EXPECT_FALSE(feld->text().isEmpty()) << name;
    }

    // Every field shows its content whole.
    int felder = 0;
    for (const QLineEdit* feld : fenster->findChildren<QLineEdit*>()) {
        // Hidden fields have no width worth checking, and embedded ones follow their table or
        // combo box.
        if (!feld->isVisibleTo(fenster.get()) || eingebettet(feld, fenster.get())) continue;
        ++felder;
        EXPECT_GE(feld->width(), noetig(feld))
            << feld->objectName().toStdString() << " \"" << feld->text().toStdString() << "\"";
    }
    // Guards against a loop that skipped nearly everything and so passed: the material window, for
    // example, must yield at least its nine named fields.
    EXPECT_GE(felder, int(fall.gefuellt.size()));

    // Every caption short enough to be one of the program's is shown whole; a long heading
    // may be cut.
    for (const QLabel* label : fenster->findChildren<QLabel*>()) {
        // The limit of 100 leaves out the headings of 111 and 40000 characters but keeps short
        // captions in the check. Wrapped labels may use several lines, so a width on one line says
        // nothing about them.
        if (!label->isVisibleTo(fenster.get()) || eingebettet(label, fenster.get()) ||
            label->wordWrap() || label->text().size() > 100)
            continue;
        // As the label draws it: elidedText measures finer than horizontalAdvance rounds.
        const int platz = label->contentsRect().width() - 2 * label->margin();
        // elidedText returns the text unchanged when it fits, so any difference means the label
        // would be cut.
        EXPECT_EQ(label->fontMetrics().elidedText(label->text(), Qt::ElideRight, platz),
                  label->text())
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
    }

    // The window still fits the screen; the page fits beside the navigation column.
    const QRect flaeche = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen with 1366 px available, the page may need at most 1366 - 230 = 1136 px.
    const int breite = fall.ansicht == Ansicht::Editor ? flaeche.width() - 230 : flaeche.width();
    // The hint is what the layout asks for, minimumWidth and minimumHeight are limits set on the
    // widget itself; either could force the window beyond the screen.
    EXPECT_LE(fenster->minimumSizeHint().width(), breite);
    EXPECT_LE(fenster->minimumSizeHint().height(), flaeche.height());
    EXPECT_LE(fenster->minimumWidth(), breite);
    EXPECT_LE(fenster->minimumHeight(), flaeche.height());
    // The page stands alone only in this test, so its position is not checked. For the entry
    // windows the frame counts as well, title bar included.
    if (fall.ansicht != Ansicht::Editor) {
        EXPECT_TRUE(flaeche.contains(fenster->frameGeometry()))
            << fenster->frameGeometry().x() << "," << fenster->frameGeometry().y() << " "
            << fenster->frameGeometry().width() << "x" << fenster->frameGeometry().height();
    }
}

namespace {

// Four views times four heading sets give 16 cases. The entries are the object names that
// findChild looks up; as string literals they outlive every case that points to them.
std::vector<Fall> faelle() {
    const std::vector<const char*> editor{"berichtnummer", "datum"};
    const std::vector<const char*> zeit{"datum",
                                        "name",
                                        "fahrzeitAb",
                                        "fahrzeitAn",
                                        "fahrzeit",
                                        "fahrstrecke",
                                        "anfahrtpauschale",
                                        "arbeitszeitBeginn",
                                        "arbeitszeitEnde",
                                        "arbeitszeit",
                                        "arbeitszeitStundensatz",
                                        "fahrstreckeStundensatz",
                                        "fahrstreckePauschale",
                                        "pausenzeitBeginn",
                                        "pausenzeitEnde",
                                        "pausenzeit"};
    // One name for each of the seven texts that oeffnen sets for this window; a field added here
    // needs a value there, or the check for empty text fails.
    const std::vector<const char*> erweitert{"normalstunden", "ueberstunden1", "ueberstunden2",
                                             "ueberstunden3", "ueberstunden4", "spesen",
                                             "personalnummer"};
    const std::vector<const char*> material{"position", "ort",        "artikelnummer",
                                            "menge",    "einheit",    "einzelpreis",
                                            "zuschlag", "steuersatz", "gesamtpreis"};
    std::vector<Fall> f;
    // A new heading set has to be added here as well as to the enum and its name table.
    for (const Ueberschriften u : {Ueberschriften::Standard, Ueberschriften::Datum111,
                                   Ueberschriften::Alle111, Ueberschriften::Alle40000}) {
        f.push_back({Ansicht::Editor, u, editor});
        f.push_back({Ansicht::Zeiterfassung, u, zeit});
        f.push_back({Ansicht::ZeiterfassungErweitert, u, erweitert});
        f.push_back({Ansicht::Materialerfassung, u, material});
    }
    return f;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Ansichten, FeldbreitenTest, ::testing::ValuesIn(faelle()),
                         [](const ::testing::TestParamInfo<Fall>& info) {
                             // Builds the name with the output operator, so a failing case reads
                             // "Materialerfassung_Alle111" instead of a bare index.
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });
