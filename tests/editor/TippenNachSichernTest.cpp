// Typing on while the program saves or reloads: the refresh that follows Ctrl+S or "Neu laden"
// leaves a field whose text it would not change as it is, so the next keys land where the
// caret was, and Ctrl+Z still takes back what was typed; a field whose text a reload changes
// keeps its caret at its place in the text. Driven in the program's main window, the keys
// sent to the window as the window system delivers them.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "admin/StammdatenTestHilfe.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Textbausteinzeilen.h"
#include "views/Segmentschalter.h"
#include "views/Textbausteinauswahl.h"
#include "views/Zeilenlistenansicht.h"

namespace {

// A text field of a page, read and written in the model as that page does.
struct Feld {
    const char* pfad;
    const char* name;
    QString (*lesen)(DatenmodellApplikation&);
    void (*schreiben)(DatenmodellApplikation&, const QString&);
};

const Feld kArbeiten{
    "Bearbeiten", "ausgefuehrteArbeiten",
    [](DatenmodellApplikation& m) { return m.aktuellerBericht()->arbeiten(); },
    [](DatenmodellApplikation& m, const QString& t) { m.aktuellerBericht()->setArbeiten(t); }};
const Feld kMaterialfreitext{
    "Bearbeiten", "materialfreitext",
    [](DatenmodellApplikation& m) { return m.aktuellerBericht()->material(); },
    [](DatenmodellApplikation& m, const QString& t) { m.aktuellerBericht()->setMaterial(t); }};
const Feld kBerichtnummer{
    "Bearbeiten", "berichtnummer",
    [](DatenmodellApplikation& m) { return m.aktuellerBericht()->berichtNrAktuell(); },
    [](DatenmodellApplikation& m, const QString& t) {
        m.aktuellerBericht()->setBerichtNrAktuell(t);
    }};
const Feld kFussnote{"     Layout", "fussnote",
                     [](DatenmodellApplikation& m) { return m.fussnote(); },
                     [](DatenmodellApplikation& m, const QString& t) { m.setFussnote(t); }};
const Feld kTelefon{
    "   Stammdaten     Allgemein", "telefon",
    [](DatenmodellApplikation& m) { return m.auftragnehmerTelefon(); },
    [](DatenmodellApplikation& m, const QString& t) { m.setAuftragnehmerTelefon(t); }};

const QString kLaden = QStringLiteral("aktionMenueApplikationskonfigurationLaden");

// The steps of a case: "Ende" (caret to the end), "Stelle7" (caret after the 7th
// character), "^S" (Ctrl+S), "^Z" (Ctrl+Z), "Laden..." (that reload of the configuration
// menu), else a text typed.
struct Fall {
    const Feld* feld;
    QStringList schritte;
    QString erwartet;
    // The keys come as from a fast typist: no turn of the event loop between them.
    bool ohnePause = false;
};

QString zehnMalGesichert(const QString& anfang = QStringLiteral("Leitung verlegt")) {
    QString t = anfang;
    for (int i = 0; i < 10; ++i) t += QStringLiteral(" k%1").arg(i);
    return t;
}

QStringList zehnMalSichern() {
    QStringList s{"Ende"};
    for (int i = 0; i < 10; ++i) s << QStringLiteral(" k%1").arg(i) << "^S";
    return s;
}

class TippenNachSichernTest : public StammdatenProgrammTest {
  protected:
    void SetUp() override {
        StammdatenProgrammTest::SetUp();
        // Saved once, so that every part reloads from its file.
        ASSERT_TRUE(a->datenmodell()->speichern(true));
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.applikationen() = {a};
        dm.setAktiveApplikation(a);
        haupt = programmStarten();
        ASSERT_TRUE(haupt->isActiveWindow());
        fenster = haupt->windowHandle();
        ansicht = qobject_cast<Applikationsansicht*>(a->ansicht());
        ASSERT_TRUE(ansicht);
        auto& m = *a->datenmodell();
        if (!m.aktuellerBericht()) {
            auto b = std::make_shared<Stundenbericht>();
            m.stundenberichte()->append(b);
            m.setAktuellerBericht(b);
        }
        alarme.clear();
    }

    // The field of the page shown, with the text the model gives it.
    QWidget* zeigen(const Feld& f, const QString& text) {
        // Shown first: leaving the page shown before writes it back.
        ansicht->navigation(QString::fromUtf8(f.pfad));
        f.schreiben(*a->datenmodell(), text);
        ansicht->aktualisieren();
        QApplication::processEvents();
        QWidget* seite = ansicht->aktiveDetailansicht();
        QWidget* feld = seite ? seite->findChild<QWidget*>(QString::fromLatin1(f.name)) : nullptr;
        EXPECT_TRUE(feld) << f.name;
        return feld;
    }

    void taste(Qt::Key k, Qt::KeyboardModifiers umschalter, const QString& text, bool pause) {
        if (pause) {
            QTest::keyClick(fenster, k, umschalter);
            QApplication::processEvents();
        } else {
            qt_handleKeyEvent(fenster, QEvent::KeyPress, k, umschalter, text);
            qt_handleKeyEvent(fenster, QEvent::KeyRelease, k, umschalter, text);
        }
    }

    // A click into the field, then the steps.
    void ausfuehren(QWidget* feld, const QStringList& schritte, bool ohnePause) {
        QWidget* ziel = qobject_cast<QPlainTextEdit*>(feld)
                            ? static_cast<QPlainTextEdit*>(feld)->viewport()
                            : feld;
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(ziel->mapToGlobal(ziel->rect().center())));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), feld);
        schritteAusfuehren(feld, schritte, ohnePause);
    }

    // The steps, typed into the field that has the focus.
    void schritteAusfuehren(QWidget* feld, const QStringList& schritte, bool ohnePause) {
        // Lines move with Home and End, text views to their start and end with Ctrl.
        const Qt::KeyboardModifiers ganz =
            qobject_cast<QLineEdit*>(feld) ? Qt::NoModifier : Qt::ControlModifier;
        for (const QString& s : schritte) {
            if (s == QLatin1String("Ende")) {
                taste(Qt::Key_End, ganz, {}, true);
            } else if (s.startsWith(QLatin1String("Stelle"))) {
                taste(Qt::Key_Home, ganz, {}, true);
                for (int i = s.mid(6).toInt(); i > 0; --i) taste(Qt::Key_Right, {}, {}, true);
            } else if (s == QLatin1String("^S")) {
                taste(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), !ohnePause);
            } else if (s == QLatin1String("^Z")) {
                taste(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), !ohnePause);
            } else if (s.startsWith(kLaden)) {
                delegate->aktion(s)->trigger();
                QApplication::processEvents();
            } else if (ohnePause) {
                Tastatur::tippenOhnePause(fenster, s);
            } else {
                Tastatur::tippen(fenster, s);
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
    }

    // A double click on a cell of the view, the steps typed into the editor it opens, then
    // Ctrl+S with the editor still open: the editor keeps the focus and its text.
    void tippenUndSichern(QAbstractItemView* sicht, const QRect& zelle, const QStringList& schritte,
                          bool ohnePause, const QString& erwartet) {
        QTest::mouseDClick(fenster, Qt::LeftButton, {},
                           fenster->mapFromGlobal(sicht->viewport()->mapToGlobal(zelle.center())));
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor) || qobject_cast<QPlainTextEdit*>(editor));
        ASSERT_TRUE(sicht->isAncestorOf(editor));
        schritteAusfuehren(editor, schritte, ohnePause);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(text(editor).toStdString(), erwartet.toStdString());
        taste(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), true);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(text(editor).toStdString(), erwartet.toStdString());
    }

    // The master-data list page of the path shown, its table in the model holding zeilen:
    // the list (its way into the model) and the page; none when either is missing.
    std::pair<const Liste*, Textbausteinauswahl*> stammdatenseite(const QString& pfad,
                                                                  const Zeilen& zeilen) {
        const auto liste = std::find_if(listen().cbegin(), listen().cend(),
                                        [&pfad](const Liste& l) { return l.pfad == pfad; });
        if (liste == listen().cend()) return {};
        ansicht->navigation(pfad);
        liste->schreiben(*a->datenmodell(), zeilen);
        ansicht->aktualisieren();
        QApplication::processEvents();
        auto* seite = dynamic_cast<Textbausteinauswahl*>(ansicht->aktiveDetailansicht());
        return seite ? std::pair{&*liste, seite} : std::pair<const Liste*, Textbausteinauswahl*>{};
    }

    // A settings page with lists of rows (path, object name of its switch between them),
    // its lists filled by fuellen, and the k-th of them (from 1) chosen with a click on the
    // switch: the page, the switch and the list.
    struct Listenansicht {
        QWidget* seite = nullptr;
        Segmentschalter* schalter = nullptr;
        Zeilenlistenansicht* liste = nullptr;
    };
    Listenansicht listenseite(const char* pfad, const char* schalterName, int k,
                              const std::function<void(DatenmodellApplikation&)>& fuellen) {
        ansicht->navigation(QString::fromUtf8(pfad));
        fuellen(*a->datenmodell());
        ansicht->aktualisieren();
        QApplication::processEvents();
        Listenansicht l;
        l.seite = dynamic_cast<QWidget*>(ansicht->aktiveDetailansicht());
        EXPECT_TRUE(l.seite);
        if (!l.seite) return {};
        l.schalter = l.seite->findChild<Segmentschalter*>(QString::fromLatin1(schalterName));
        EXPECT_TRUE(l.schalter);
        if (!l.schalter) return {};
        segmentKlicken(l.schalter, k - 1);
        EXPECT_EQ(l.schalter->selectedSegment(), k - 1);
        l.liste = l.seite->findChild<Zeilenlistenansicht*>();
        EXPECT_TRUE(l.liste);
        return l;
    }
    void segmentKlicken(Segmentschalter* schalter, int i) {
        auto* segment = schalter->findChild<QWidget*>(QStringLiteral("segment%1").arg(i));
        ASSERT_TRUE(segment);
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(segment->mapToGlobal(segment->rect().center())));
        QApplication::processEvents();
    }
    // A click into a widget of the window, as the user clicks.
    void klicken(QWidget* w) {
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(w->mapToGlobal(w->rect().center())));
        QApplication::processEvents();
    }
    // A double click on a row of a view, which opens its editor: the editor.
    QWidget* zeileOeffnen(QAbstractItemView* sicht, const QModelIndex& index) {
        sicht->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseDClick(fenster, Qt::LeftButton, {},
                           fenster->mapFromGlobal(
                               sicht->viewport()->mapToGlobal(sicht->visualRect(index).center())));
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        EXPECT_TRUE(editor && sicht->isAncestorOf(editor) &&
                    (qobject_cast<QLineEdit*>(editor) || qobject_cast<QPlainTextEdit*>(editor)));
        return editor && sicht->isAncestorOf(editor) ? editor : nullptr;
    }
    void sichern(bool pause = true) {
        taste(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), pause);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
    }

    static QString text(const QWidget* feld) {
        if (auto* t = qobject_cast<const QPlainTextEdit*>(feld)) return t->toPlainText();
        if (auto* z = qobject_cast<const QLineEdit*>(feld)) return z->text();
        return QStringLiteral("<kein Textfeld>");
    }

    Hauptansicht* haupt = nullptr;
    QWindow* fenster = nullptr;
    Applikationsansicht* ansicht = nullptr;
};

// Keys typed after Ctrl+S or a reload land where the caret was, at the end or in the middle
// of the text, however fast; the model holds the field's text after the next write-back.
TEST_F(TippenNachSichernTest, TastenLandenWoDieEinfuegemarkeSteht) {
    const Fall faelle[] = {
        {&kArbeiten, {"Ende", " AAA", "^S", " BBB"}, "Leitung verlegt AAA BBB"},
        {&kArbeiten, {"Stelle7", " AAA", "^S", " BBB"}, "Leitung AAA BBB verlegt"},
        {&kArbeiten, zehnMalSichern(), zehnMalGesichert(), true},
        {&kMaterialfreitext, {"Ende", " AAA", "^S", " BBB"}, "Leitung verlegt AAA BBB"},
        {&kMaterialfreitext, {"Stelle7", " AAA", "^S", " BBB"}, "Leitung AAA BBB verlegt"},
        {&kMaterialfreitext, zehnMalSichern(), zehnMalGesichert(), true},
        {&kBerichtnummer, {"Ende", " AAA", "^S", " BBB"}, "Leitung verlegt AAA BBB"},
        {&kBerichtnummer, {"Stelle7", " AAA", "^S", " BBB"}, "Leitung AAA BBB verlegt"},
        {&kFussnote, {"Ende", " AAA", "^S", " BBB"}, "Leitung verlegt AAA BBB"},
        {&kFussnote, {"Stelle7", " AAA", "^S", " BBB"}, "Leitung AAA BBB verlegt"},
        {&kFussnote, zehnMalSichern(), zehnMalGesichert(), true},
        {&kTelefon, {"Ende", " AAA", "^S", " BBB"}, "Leitung verlegt AAA BBB"},
        {&kTelefon, {"Stelle7", " AAA", "^S", " BBB"}, "Leitung AAA BBB verlegt"},
        // A reload that leaves the text as it is.
        {&kArbeiten, {"Stelle7", " AAA", kLaden + "Arbeiten", " BBB"}, "Leitung AAA BBB verlegt"},
        {&kFussnote,
         {"Stelle7", " AAA", "^S", kLaden + "Einstellungen", " BBB"},
         "Leitung AAA BBB verlegt"},
        {&kTelefon,
         {"Ende", " AAA", "^S", kLaden + "Einstellungen", " BBB"},
         "Leitung verlegt AAA BBB"},
        // A reload that brings back the saved text: the caret stays at the end of what is
        // left of the typing.
        {&kFussnote,
         {"Ende", " AAA", "^S", " BBB", kLaden + "Einstellungen", " CCC"},
         "Leitung verlegt AAA CCC"},
        {&kTelefon,
         {"Stelle7", " AAA", "^S", " BBB", kLaden + "Einstellungen", " CCC"},
         "Leitung AAA CCC verlegt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString(QString::fromUtf8(f.feld->pfad) + "/" + f.feld->name + ": " +
                             f.schritte.join(QLatin1Char('|')))
                         .toStdString());
        QWidget* feld = zeigen(*f.feld, QStringLiteral("Leitung verlegt"));
        ASSERT_TRUE(feld);
        ASSERT_NO_FATAL_FAILURE(ausfuehren(feld, f.schritte, f.ohnePause));
        EXPECT_EQ(text(feld).toStdString(), f.erwartet.toStdString());
        EXPECT_EQ(QApplication::focusWidget(), feld);
        // Saved once more: what the field shows is what the model holds, and the field stays.
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        EXPECT_EQ(f.feld->lesen(*a->datenmodell()).toStdString(), f.erwartet.toStdString());
        EXPECT_EQ(text(feld).toStdString(), f.erwartet.toStdString());
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

// Ctrl+Z after Ctrl+S or a reload that left the text alone takes back the typing before it,
// as if there had been no save; the model follows at the next write-back.
TEST_F(TippenNachSichernTest, RueckgaengigNimmtDasGetippteZurueck) {
    const Fall faelle[] = {
        {&kArbeiten, {"Ende", " AAA", "^S", "^Z"}, "Leitung verlegt"},
        {&kArbeiten, {"Stelle7", " AAA", kLaden + "Arbeiten", "^Z"}, "Leitung verlegt"},
        {&kMaterialfreitext, {"Ende", " AAA", "^S", "^Z"}, "Leitung verlegt"},
        {&kBerichtnummer, {"Ende", " AAA", "^S", "^Z"}, "Leitung verlegt"},
        {&kFussnote, {"Stelle7", " AAA", "^S", "^Z"}, "Leitung verlegt"},
        {&kFussnote, {"Ende", " AAA", "^S", kLaden + "Einstellungen", "^Z"}, "Leitung verlegt"},
        {&kTelefon, {"Ende", " AAA", "^S", "^Z"}, "Leitung verlegt"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(QString(QString::fromUtf8(f.feld->pfad) + "/" + f.feld->name + ": " +
                             f.schritte.join(QLatin1Char('|')))
                         .toStdString());
        QWidget* feld = zeigen(*f.feld, QStringLiteral("Leitung verlegt"));
        ASSERT_TRUE(feld);
        ASSERT_NO_FATAL_FAILURE(ausfuehren(feld, f.schritte, false));
        EXPECT_EQ(text(feld).toStdString(), f.erwartet.toStdString());
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        Speicherwarteschlange::zentrale().warten();
        EXPECT_EQ(f.feld->lesen(*a->datenmodell()).toStdString(), f.erwartet.toStdString());
    }
}

// The steps in an open cell, as in Fall; the cell's text starts as "Elektrik".
struct Zellenfall {
    QStringList schritte;
    QString erwartet;
    bool ohnePause;
};

// A heading cell of the material table opened by a double-click: keys typed before and after
// Ctrl+S all go into that cell where the caret was, the save takes the cell's text as it
// stands (the file read back holds it while the cell is still open), and Return puts the
// whole text into that line alone.
TEST_F(TippenNachSichernTest, TastenBleibenImOffenenTabellenfeld) {
    const Zellenfall faelle[] = {
        {{"Ende", " AAA", "^S", " BBB"}, "Elektrik AAA BBB", false},
        {{"Ende", " AAA", "^S", " BBB"}, "Elektrik AAA BBB", true},
        {{"Stelle3", "AAA", "^S", "BBB"}, "EleAAABBBktrik", false},
        {{"Stelle3", "AAA", "^S", "BBB"}, "EleAAABBBktrik", true},
        {{"Stelle3", "AAA", "^S", "^S", "B", "^S", "B:"}, "EleAAABB:ktrik", true},
        // Ctrl+Z after Ctrl+S takes back the typing before it, as if there had been no save.
        {{"Stelle3", "AAA", "^S", "^Z"}, "Elektrik", false},
        // A reload that brings back the text the cell shows leaves it open.
        {{"Stelle3", "AAA", "^S", kLaden + "Arbeiten", "BBB"}, "EleAAABBBktrik", false},
        {zehnMalSichern(), zehnMalGesichert(QStringLiteral("Elektrik")), true},
        {zehnMalSichern(), zehnMalGesichert(QStringLiteral("Elektrik")), false},
    };
    auto& m = *a->datenmodell();
    const qsizetype berichtNr = m.stundenberichte()->indexOf(m.aktuellerBericht().get());
    ASSERT_GE(berichtNr, 0);
    for (const Zellenfall& f : faelle) {
        SCOPED_TRACE(QString(f.schritte.join(QLatin1Char('|')) +
                             (f.ohnePause ? " ohne Pause" : " mit Pause"))
                         .toStdString());
        ansicht->navigation(QStringLiteral("Bearbeiten"));
        auto liste = std::make_shared<MaterialListe>();
        auto kopf = std::make_shared<Material>(false);
        kopf->setUeberschrift(QStringLiteral("Elektrik"));
        auto zeile = std::make_shared<Material>(false);
        zeile->setBezeichnung(QStringLiteral("Kabel"));
        *liste << kopf << zeile;
        m.aktuellerBericht()->setMaterialien(liste);
        ansicht->aktualisieren();
        QApplication::processEvents();
        QWidget* seite = ansicht->aktiveDetailansicht();
        auto* tabelle =
            seite ? seite->findChild<QTableWidget*>(QStringLiteral("material")) : nullptr;
        ASSERT_TRUE(tabelle);
        // Saved with the cell still open: the file holds what the cell shows.
        ASSERT_NO_FATAL_FAILURE(tippenUndSichern(tabelle,
                                                 tabelle->visualItemRect(tabelle->item(0, 0)),
                                                 f.schritte, f.ohnePause, f.erwartet));
        const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        const auto berichte = gelesen->datenmodell()->stundenberichte();
        ASSERT_GT(berichte->size(), berichtNr);
        const auto gespeichert = berichte->at(berichtNr)->materialien();
        ASSERT_TRUE(gespeichert);
        ASSERT_EQ(gespeichert->size(), 2);
        EXPECT_EQ(gespeichert->at(0)->ueberschrift().toStdString(), f.erwartet.toStdString());
        EXPECT_EQ(gespeichert->at(1)->bezeichnung().toStdString(), "Kabel");

        taste(Qt::Key_Return, {}, {}, true);
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        EXPECT_FALSE(tabelle->isAncestorOf(QApplication::focusWidget()) &&
                     QApplication::focusWidget() != tabelle);
        const auto materialien = m.aktuellerBericht()->materialien();
        ASSERT_EQ(materialien->size(), 2);
        EXPECT_EQ(materialien->at(0)->ueberschrift().toStdString(), f.erwartet.toStdString());
        EXPECT_EQ(materialien->at(1)->ueberschrift().toStdString(), "");
        EXPECT_EQ(materialien->at(1)->bezeichnung().toStdString(), "Kabel");
        ASSERT_TRUE(tabelle->item(0, 0));
        EXPECT_EQ(tabelle->item(0, 0)->text().toStdString(), f.erwartet.toStdString());
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

// A settings page with a list of rows: where its lists are in the model (the k-th, from 1),
// and the object name of its switch between them.
struct Listenseite {
    const char* pfad;
    const char* schalter;
    void (*setzen)(DatenmodellApplikation&, int k, const QStringList& zeilen);
    QString (*ersteZeile)(const DatenmodellApplikation&, int k);
};

const Listenseite kAuswahleintraege{
    "     Auswahleinträge", "auswahl",
    [](DatenmodellApplikation& m, int k, const QStringList& zeilen) {
        QList<Auswahleintrag>& l = m.auswahleintraege()->auswahleintraege(k);
        l.clear();
        for (const QString& t : zeilen) {
            Auswahleintrag e;
            e.setBezeichnung(t);
            l.append(e);
        }
    },
    [](const DatenmodellApplikation& m, int k) {
        const QList<Auswahleintrag>& l = m.auswahleintraege()->auswahleintraege(k);
        return l.isEmpty() ? QStringLiteral("<leer>") : l.first().bezeichnung();
    }};
const Listenseite kZusatzfelder{"     Zusatzfelder", "aktuellesAuswahlelement",
                                [](DatenmodellApplikation& m, int k, const QStringList& zeilen) {
                                    QList<QStringList>& l = m.zusatzfelder()->auswahlliste(k);
                                    l.clear();
                                    for (const QString& t : zeilen) l.append(QStringList{t});
                                },
                                [](const DatenmodellApplikation& m, int k) {
                                    const QList<QStringList>& l = m.zusatzfelder()->auswahlliste(k);
                                    return l.isEmpty() ? QStringLiteral("<leer>")
                                                       : l.first().value(0);
                                }};

// The steps in the open first row of the k-th list, as in Fall; the row reads "Leitung".
struct Listenfall {
    const Listenseite* seite;
    int k;
    QStringList schritte;
    QString erwartet;
    bool ohnePause;
};

// The first row of a settings list opened by a double-click, in the list the user chose:
// keys typed before and after Ctrl+S all go into that row where the caret was, the save
// takes the row's text as it stands (the file read back holds it while the row is still
// open), and the page stays on the chosen list.
TEST_F(TippenNachSichernTest, TastenBleibenImOffenenListenfeld) {
    const Listenfall faelle[] = {
        {&kAuswahleintraege, 1, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", false},
        {&kAuswahleintraege, 2, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", false},
        {&kAuswahleintraege, 2, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", true},
        {&kAuswahleintraege, 3, {"Stelle3", "AAA", "^S", "BBB"}, "LeiAAABBBtung", false},
        {&kAuswahleintraege,
         1,
         {"Stelle3", "AAA", "^S", "^S", "B", "^S", "B:"},
         "LeiAAABB:tung",
         true},
        {&kAuswahleintraege, 2, zehnMalSichern(), zehnMalGesichert(QStringLiteral("Leitung")),
         true},
        {&kZusatzfelder, 1, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", false},
        {&kZusatzfelder, 3, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", true},
        {&kZusatzfelder, 2, {"Stelle3", "AAA", "^S", "BBB"}, "LeiAAABBBtung", false},
        {&kZusatzfelder, 2, {"Stelle3", "AAA", "^S", "^S", "B", "^S", "B:"}, "LeiAAABB:tung", true},
        {&kZusatzfelder, 4, zehnMalSichern(), zehnMalGesichert(QStringLiteral("Leitung")), true},
    };
    auto& m = *a->datenmodell();
    for (const Listenfall& f : faelle) {
        SCOPED_TRACE(QString(QString::fromUtf8(f.seite->pfad).trimmed() +
                             QStringLiteral(" %1: ").arg(f.k) + f.schritte.join(QLatin1Char('|')) +
                             (f.ohnePause ? " ohne Pause" : " mit Pause"))
                         .toStdString());
        const auto [seite, schalter, liste] =
            listenseite(f.seite->pfad, f.seite->schalter, f.k, [&f](DatenmodellApplikation& m) {
                for (int k = 1; k <= 3; ++k)
                    f.seite->setzen(m, k,
                                    {QStringLiteral("Leitung"), QStringLiteral("Rohr%1").arg(k)});
                f.seite->setzen(m, f.k, {QStringLiteral("Leitung"), QStringLiteral("Rohr")});
            });
        ASSERT_TRUE(liste);
        ASSERT_EQ(liste->model()->index(1, 0).data().toString().toStdString(), "Rohr");
        // Saved with the row still open: the file holds what the row shows, and the page
        // still shows the chosen list.
        ASSERT_NO_FATAL_FAILURE(tippenUndSichern(liste,
                                                 liste->visualRect(liste->model()->index(0, 0)),
                                                 f.schritte, f.ohnePause, f.erwartet));
        EXPECT_EQ(schalter->selectedSegment(), f.k - 1);
        EXPECT_EQ(liste->model()->index(1, 0).data().toString().toStdString(), "Rohr");
        const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(f.seite->ersteZeile(*gelesen->datenmodell(), f.k).toStdString(),
                  f.erwartet.toStdString());

        // Return closes the row; the list, the model and the next save hold its text.
        taste(Qt::Key_Return, {}, {}, true);
        EXPECT_EQ(QApplication::focusWidget(), liste);
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        EXPECT_EQ(schalter->selectedSegment(), f.k - 1);
        EXPECT_EQ(liste->model()->index(0, 0).data().toString().toStdString(),
                  f.erwartet.toStdString());
        EXPECT_EQ(f.seite->ersteZeile(m, f.k).toStdString(), f.erwartet.toStdString());
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

// The steps in the open first cell of a master-data list, as in Fall; its rows read
// "Leitung" and "Rohr".
struct Stammdatenfall {
    QString pfad;
    QStringList schritte;
    QString erwartet;
    bool ohnePause;
};

// A cell of a master-data list opened by a double-click: keys typed before and after Ctrl+S
// all go into that cell where the caret was, the save takes the cell's text as it stands (the
// file read back holds it while the cell is still open), and Return ends the cell with it.
TEST_F(TippenNachSichernTest, TastenBleibenImOffenenStammdatenfeld) {
    const QString arbeiten = QStringLiteral("Datenbanken/Ausgeführte Arbeiten");
    const Stammdatenfall faelle[] = {
        {"Datenbanken/Mitarbeiter", {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", false},
        {"Datenbanken/Mitarbeiter", {"Stelle3", "AAA", "^S", "BBB"}, "LeiAAABBBtung", true},
        {arbeiten, {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", true},
        {"Datenbanken/Fahrtpauschalen",
         {"Stelle3", "AAA", "^S", "^S", "B", "^S", "B:"},
         "LeiAAABB:tung",
         true},
        {"Datenbanken/Material (Freitext)", zehnMalSichern(),
         zehnMalGesichert(QStringLiteral("Leitung")), true},
        {"Datenbanken/Material", {"Ende", " AAA", "^S", " BBB"}, "Leitung AAA BBB", false},
        {"Datenbanken/Material", {"Stelle3", "AAA", "^S", "BBB"}, "LeiAAABBBtung", true},
        {"Datenbanken/Material", zehnMalSichern(), zehnMalGesichert(QStringLiteral("Leitung")),
         true},
        // Ctrl+Z after Ctrl+S takes back the typing before it, as if there had been no save.
        {"Datenbanken/Mitarbeiter", {"Stelle3", "AAA", "^S", "^Z"}, "Leitung", false},
        {"Datenbanken/Material", {"Ende", " AAA", "^S", "^Z"}, "Leitung", false},
    };
    for (const Stammdatenfall& f : faelle) {
        SCOPED_TRACE(QString(f.pfad + QStringLiteral(": ") + f.schritte.join(QLatin1Char('|')) +
                             (f.ohnePause ? " ohne Pause" : " mit Pause"))
                         .toStdString());
        const auto [liste, seite] = stammdatenseite(f.pfad, Zeilen{{"Leitung"}, {"Rohr"}});
        ASSERT_TRUE(liste);
        QTableView* tabelle = seite->tabelle();
        ASSERT_EQ(tabelle->model()->index(1, 0).data().toString().toStdString(), "Leitung");
        ASSERT_NO_FATAL_FAILURE(tippenUndSichern(tabelle,
                                                 tabelle->visualRect(tabelle->model()->index(1, 0)),
                                                 f.schritte, f.ohnePause, f.erwartet));
        const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(liste->lesen(*gelesen->datenmodell()),
                  (Zeilen{{f.erwartet}, {QStringLiteral("Rohr")}}));

        // Return ends the cell; the table, the model and the next save hold its text.
        taste(Qt::Key_Return, {}, {}, true);
        EXPECT_EQ(QApplication::focusWidget(), tabelle);
        QTest::keyClick(fenster, Qt::Key_S, Qt::ControlModifier);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        EXPECT_EQ(tabelle->model()->index(1, 0).data().toString().toStdString(),
                  f.erwartet.toStdString());
        EXPECT_EQ(liste->lesen(*a->datenmodell()),
                  (Zeilen{{f.erwartet}, {QStringLiteral("Rohr")}}));
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

// A new row of a master-data list saved before its first key: the file holds no empty row,
// the row stays open, and what is typed after Ctrl+S lands in it and is saved with it.
TEST_F(TippenNachSichernTest, NeueStammdatenzeileBleibtUeberStrgSOffen) {
    for (const QString& pfad :
         {QStringLiteral("Datenbanken/Mitarbeiter"), QStringLiteral("Datenbanken/Material")}) {
        SCOPED_TRACE(pfad.toStdString());
        const auto [liste, seite] = stammdatenseite(pfad, Zeilen{{"Rohr"}});
        ASSERT_TRUE(liste);
        auto* neu = seite->tabelle()->findChild<QWidget*>(QStringLiteral("neu"));
        ASSERT_TRUE(neu);
        QTest::mouseClick(fenster, Qt::LeftButton, {},
                          fenster->mapFromGlobal(neu->mapToGlobal(neu->rect().center())));
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(editor));
        taste(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), true);
        Speicherwarteschlange::zentrale().warten();
        QApplication::processEvents();
        auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(liste->lesen(*gelesen->datenmodell()), (Zeilen{{"Rohr"}}));
        ASSERT_EQ(QApplication::focusWidget(), editor);

        Tastatur::tippenOhnePause(fenster, QStringLiteral("Carl: Geselle"));
        taste(Qt::Key_S, Qt::ControlModifier, QStringLiteral("\x13"), false);
        Tastatur::tippenOhnePause(fenster, QStringLiteral(" B"));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(text(editor).toStdString(), "Carl: Geselle B");
        Speicherwarteschlange::zentrale().warten();
        gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        EXPECT_EQ(liste->lesen(*gelesen->datenmodell()), (Zeilen{{"Carl: Geselle"}, {"Rohr"}}));
        taste(Qt::Key_Return, {}, {}, true);
        ansicht->navigation(QStringLiteral("Datenbanken/Fahrtpauschalen"));
        EXPECT_EQ(liste->lesen(*a->datenmodell()), (Zeilen{{"Carl: Geselle B"}, {"Rohr"}}));
    }
}

// The program ending while the catalogue page is shown with a cell being edited: the page is
// written back and saved, and the window goes down with it whole (nothing rebuilds the page's
// table on the way: that crashed).
TEST_F(TippenNachSichernTest, EndeAufDerKatalogseiteMitOffenerZelle) {
    const auto [liste, seite] =
        stammdatenseite(QStringLiteral("Datenbanken/Material"), Zeilen{{"Leitung"}, {"Rohr"}});
    ASSERT_TRUE(liste);
    QTableView* tabelle = seite->tabelle();
    const QRect zelle = tabelle->visualRect(tabelle->model()->index(1, 0));
    QTest::mouseDClick(fenster, Qt::LeftButton, {},
                       fenster->mapFromGlobal(tabelle->viewport()->mapToGlobal(zelle.center())));
    QApplication::processEvents();
    ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
    schritteAusfuehren(QApplication::focusWidget(), {"Ende", " AAA"}, false);
    delegate->applicationWillTerminate();
    delegate.reset();
    Speicherwarteschlange::zentrale().warten();
    const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(liste->lesen(*gelesen->datenmodell()), (Zeilen{{"Leitung AAA"}, {"Rohr"}}));
}

using Zeilen = DatenmodellApplikation::Zeilenliste;

// The rows "Wert<k> 0001/0 ä" to "Wert<k> 0040/0 ä", sorted: more than a list shows at once.
Zeilen wertzeilen(int k) {
    Zeilen z;
    for (int i = 1; i <= 40; ++i)
        z.append({QStringLiteral("Wert%1 %2/0 ä").arg(k).arg(i, 4, 10, QLatin1Char('0'))});
    return z;
}

QStringList ersteZellen(const Zeilen& zeilen) {
    QStringList t;
    for (const QStringList& z : zeilen) t.append(z.value(0));
    return t;
}

// The texts a list view shows, the new-entry row left out.
QStringList gezeigt(const QAbstractItemView* sicht, int erste, int anzahl) {
    QStringList t;
    for (int r = erste; r < erste + anzahl; ++r)
        t.append(sicht->model()->index(r, 0).data().toString());
    return t;
}

// An edit of a row that the sort moves: the path of its page, the field (from 1) of
// "Zusatzfelder" or 0 for a master-data list, and the steps (as in Fall) typed into the
// row "Wert<k> 0005/0 ä".
struct Wanderfall {
    QString pfad;
    int k;
    QStringList schritte;
    QString gesichert;  // the row's text as Ctrl+S took it
    QString erwartet;   // the editor's text at the end
    bool nachOben;      // the save sorted the row first, else last
    bool ohnePause;
};

// A row opened by a double-click and edited so that the sort moves it, up or down, then
// Ctrl+S with its editor open: the row stands where the sort put it, in view, its editor still
// open and current with the caret where it was, and the keys typed next go on in it (Ctrl+Z
// takes back the typing before the save); Return ends it there. The file holds every other
// row unchanged, and the rows sorted after the next Ctrl+S.
TEST_F(TippenNachSichernTest, OffeneZeileGehtMitDerSortierung) {
    const QString zusatzfelder = QString::fromUtf8(kZusatzfelder.pfad);
    const QStringList rauf{"Stelle0", "A", "^S", "BBB"};
    const QStringList runter{"Stelle0", "Z", "^S", "BBB"};
    std::vector<Wanderfall> faelle{
        {zusatzfelder, 1, rauf, "AWert1 0005/0 ä", "ABBBWert1 0005/0 ä", true, false},
        {zusatzfelder, 1, rauf, "AWert1 0005/0 ä", "ABBBWert1 0005/0 ä", true, true},
        {zusatzfelder, 3, runter, "ZWert3 0005/0 ä", "ZBBBWert3 0005/0 ä", false, false},
        {zusatzfelder, 3, runter, "ZWert3 0005/0 ä", "ZBBBWert3 0005/0 ä", false, true},
        {zusatzfelder,
         2,
         {"Stelle0", "Z", "^S", "^Z"},
         "ZWert2 0005/0 ä",
         "Wert2 0005/0 ä",
         false,
         false},
    };
    for (const auto& l : listen()) {
        for (const bool ohnePause : {false, true}) {
            faelle.push_back(
                {l.pfad, 0, rauf, "AWert1 0005/0 ä", "ABBBWert1 0005/0 ä", true, ohnePause});
            faelle.push_back(
                {l.pfad, 0, runter, "ZWert1 0005/0 ä", "ZBBBWert1 0005/0 ä", false, ohnePause});
        }
        faelle.push_back({l.pfad,
                          0,
                          {"Stelle0", "A", "^S", "^Z"},
                          "AWert1 0005/0 ä",
                          "Wert1 0005/0 ä",
                          true,
                          false});
    }
    for (const Wanderfall& f : faelle) {
        SCOPED_TRACE(QString(f.pfad.trimmed() + QStringLiteral(" %1: ").arg(f.k) +
                             f.schritte.join(QLatin1Char('|')) +
                             (f.ohnePause ? " ohne Pause" : " mit Pause"))
                         .toStdString());
        const int k = std::max(f.k, 1);
        const Liste* stammdaten = nullptr;
        QAbstractItemView* sicht = nullptr;
        // The first data row of the view: the master-data lists have the new-entry row first.
        int erste = 0;
        if (f.k > 0) {
            const auto l = listenseite(kZusatzfelder.pfad, kZusatzfelder.schalter, f.k,
                                       [](DatenmodellApplikation& m) {
                                           for (int i = 1; i <= 3; ++i)
                                               m.zusatzfelder()->auswahlliste(i) = wertzeilen(i);
                                       });
            ASSERT_TRUE(l.liste);
            sicht = l.liste;
        } else {
            const auto [liste, seite] = stammdatenseite(f.pfad, wertzeilen(1));
            ASSERT_TRUE(liste);
            stammdaten = liste;
            sicht = seite->tabelle();
            erste = 1;
        }
        const Zeilen vorher = wertzeilen(k);
        ASSERT_EQ(gezeigt(sicht, erste, 40), ersteZellen(vorher));
        QWidget* editor = zeileOeffnen(sicht, sicht->model()->index(erste + 4, 0));
        ASSERT_TRUE(editor);
        ASSERT_NO_FATAL_FAILURE(schritteAusfuehren(editor, f.schritte, f.ohnePause));

        // The row where the sort put it, with its editor, current and in view.
        const int zeile = erste + (f.nachOben ? 0 : 39);
        const QModelIndex index = sicht->model()->index(zeile, 0);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        EXPECT_EQ(text(editor).toStdString(), f.erwartet.toStdString());
        EXPECT_EQ(index.data().toString().toStdString(), f.gesichert.toStdString());
        EXPECT_EQ(sicht->indexWidget(index), editor);
        EXPECT_EQ(sicht->currentIndex().row(), zeile);
        EXPECT_TRUE(sicht->viewport()->rect().contains(sicht->visualRect(index).center()));
        EXPECT_TRUE(editor->isVisible());

        // Return ends the row there. The save writes the rows in the order shown, its refresh
        // sorts them again (the row taken back to its text before), and the next save writes
        // that order.
        taste(Qt::Key_Return, {}, QStringLiteral("\r"), true);
        EXPECT_EQ(QApplication::focusWidget(), sicht);
        sichern();
        sichern();
        Zeilen nachher = vorher;
        nachher[4] = {f.erwartet};
        Textbausteinzeilen::sortieren(nachher);
        EXPECT_EQ(gezeigt(sicht, erste, 40), ersteZellen(nachher));
        const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
        ASSERT_TRUE(gelesen);
        if (stammdaten) {
            EXPECT_EQ(stammdaten->lesen(*gelesen->datenmodell()), nachher);
        } else {
            // The other fields' lists as they were.
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(gelesen->datenmodell()->zusatzfelder()->auswahlliste(i),
                          i == k ? nachher : wertzeilen(i))
                    << i;
        }
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

// A row made with "Neu" and typed in goes where the sort puts it at the save: with Return
// before Ctrl+S, and with its editor still open, which goes with it and takes the keys typed
// after Ctrl+S. The second save writes the rows as the page shows them, sorted.
TEST_F(TippenNachSichernTest, NeueZeileWirdBeimSichernEinsortiert) {
    for (const auto& l : listen())
        for (const bool zeilenende : {true, false}) {
            SCOPED_TRACE(QString(l.pfad + (zeilenende ? " mit Return" : " offen")).toStdString());
            const auto [liste, seite] = stammdatenseite(l.pfad, Zeilen{{"Albers"}, {"Weber"}});
            ASSERT_TRUE(liste);
            QTableView* tabelle = seite->tabelle();
            auto* neu = tabelle->findChild<QWidget*>(QStringLiteral("neu"));
            ASSERT_TRUE(neu);
            klicken(neu);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(editor));
            Tastatur::tippen(fenster, QStringLiteral("Zander"));
            if (zeilenende) taste(Qt::Key_Return, {}, QStringLiteral("\r"), true);
            sichern();
            EXPECT_EQ(gezeigt(tabelle, 1, 3), (QStringList{"Albers", "Weber", "Zander"}));
            if (!zeilenende) {
                ASSERT_EQ(QApplication::focusWidget(), editor);
                EXPECT_EQ(tabelle->indexWidget(tabelle->model()->index(3, 0)), editor);
                EXPECT_EQ(tabelle->currentIndex().row(), 3);
                Tastatur::tippen(fenster, QStringLiteral(" B"));
                taste(Qt::Key_Return, {}, QStringLiteral("\r"), true);
            }
            sichern();
            const QString zander = zeilenende ? "Zander" : "Zander B";
            const QStringList sortiert{"Albers", "Weber", zander};
            EXPECT_EQ(gezeigt(tabelle, 1, 3), sortiert);
            const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
            ASSERT_TRUE(gelesen);
            const Zeilen gespeichert{{"Albers"}, {"Weber"}, {zander}};
            EXPECT_EQ(liste->lesen(*gelesen->datenmodell()), gespeichert);
            EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
        }
}

// A search that narrows a master-data list is dropped by the refresh after Ctrl+S: every row
// shows, sorted, while the search text stays in its field; a row being edited meanwhile goes
// with its editor to where the sort puts it among all rows, and the keys typed after Ctrl+S
// go on in it.
TEST_F(TippenNachSichernTest, SucheFaelltBeimSichernWeg) {
    for (const auto& l : listen())
        for (const bool editieren : {false, true}) {
            SCOPED_TRACE(QString(l.pfad + (editieren ? " mit offener Zeile" : "")).toStdString());
            const auto [liste, seite] =
                stammdatenseite(l.pfad, Zeilen{{"Kabel"}, {"Leitung"}, {"Rohr"}});
            ASSERT_TRUE(liste);
            QTableView* tabelle = seite->tabelle();
            // Over the search text the page stored before.
            klicken(seite->suche());
            taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), true);
            Tastatur::tippen(fenster, QStringLiteral("l"));
            QApplication::processEvents();
            ASSERT_EQ(gezeigt(tabelle, 1, tabelle->model()->rowCount() - 1),
                      (QStringList{"Kabel", "Leitung"}));
            QWidget* editor = nullptr;
            if (editieren) {
                editor = zeileOeffnen(tabelle, tabelle->model()->index(2, 0));
                ASSERT_TRUE(editor);
                ASSERT_NO_FATAL_FAILURE(schritteAusfuehren(editor, {"Stelle0", "Z"}, false));
            }
            sichern();
            EXPECT_EQ(seite->suche()->text().toStdString(), "l");
            const QStringList alle = editieren ? QStringList{"Kabel", "Rohr", "ZLeitung"}
                                               : QStringList{"Kabel", "Leitung", "Rohr"};
            EXPECT_EQ(gezeigt(tabelle, 1, tabelle->model()->rowCount() - 1), alle);
            if (editieren) {
                ASSERT_EQ(QApplication::focusWidget(), editor);
                EXPECT_EQ(tabelle->indexWidget(tabelle->model()->index(3, 0)), editor);
                Tastatur::tippen(fenster, QStringLiteral("BBB"));
                taste(Qt::Key_Return, {}, QStringLiteral("\r"), true);
                EXPECT_EQ(tabelle->model()->index(3, 0).data().toString().toStdString(),
                          "ZBBBLeitung");
                sichern();
            }
            const auto gelesen = neuGelesen(a->name(), a->pfad(), a->applikationsname());
            ASSERT_TRUE(gelesen);
            const Zeilen gespeichert = editieren ? Zeilen{{"Kabel"}, {"Rohr"}, {"ZBBBLeitung"}}
                                                 : Zeilen{{"Kabel"}, {"Leitung"}, {"Rohr"}};
            EXPECT_EQ(liste->lesen(*gelesen->datenmodell()), gespeichert);
            EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
        }
}

// "Zusatzfelder" and "Auswahleinträge" show one field or list of several: shown again after
// the user left the page, or after a reload, they show the first; after Ctrl+S they stay on
// the one the user chose, and the keys typed after it go on in its caption or heading. After a
// reload the keys typed reach no row: the row the user typed in belongs to a field not shown.
TEST_F(TippenNachSichernTest, ListenseiteZeigtNachDemSichernIhreListe) {
    struct Seitenfall {
        const Listenseite* seite;
        const char* beschriftung;  // the caption or heading field
        QString (*lesen)(const DatenmodellApplikation&, int k);
    };
    const Seitenfall faelle[] = {
        {&kZusatzfelder, "auswahlBezeichnung",
         [](const DatenmodellApplikation& m, int k) {
             return m.zusatzfelder()->auswahllisteBezeichnung(k);
         }},
        {&kAuswahleintraege, "ueberschrift",
         [](const DatenmodellApplikation& m, int k) {
             return m.auswahleintraege()->auswahleintraegeueberschrift(k);
         }},
    };
    auto& m = *a->datenmodell();
    for (const Seitenfall& f : faelle) {
        SCOPED_TRACE(QString::fromUtf8(f.seite->pfad).trimmed().toStdString());
        const auto fuellen = [&f](DatenmodellApplikation& m) {
            for (int k = 1; k <= 3; ++k)
                f.seite->setzen(m, k, {QStringLiteral("Leitung"), QStringLiteral("Rohr%1").arg(k)});
        };
        auto l = listenseite(f.seite->pfad, f.seite->schalter, 3, fuellen);
        ASSERT_TRUE(l.liste);

        // Left and shown again: the first list.
        ansicht->navigation(QStringLiteral("     Layout"));
        ansicht->navigation(QString::fromUtf8(f.seite->pfad));
        QApplication::processEvents();
        EXPECT_EQ(l.schalter->selectedSegment(), 0);
        EXPECT_EQ(l.liste->model()->index(1, 0).data().toString().toStdString(), "Rohr1");

        // Ctrl+S while the caption of list 3 is typed: list 3 stays, the caption goes on.
        segmentKlicken(l.schalter, 2);
        auto* beschriftung = l.seite->findChild<QLineEdit*>(QString::fromLatin1(f.beschriftung));
        ASSERT_TRUE(beschriftung);
        klicken(beschriftung);
        ASSERT_EQ(QApplication::focusWidget(), beschriftung);
        Tastatur::tippen(fenster, QStringLiteral("Kol"));
        sichern();
        EXPECT_EQ(l.schalter->selectedSegment(), 2);
        ASSERT_EQ(QApplication::focusWidget(), beschriftung);
        Tastatur::tippen(fenster, QStringLiteral("onne"));
        EXPECT_EQ(beschriftung->text().toStdString(), "Kolonne");
        EXPECT_EQ(l.liste->model()->index(1, 0).data().toString().toStdString(), "Rohr3");
        sichern();
        EXPECT_EQ(f.lesen(m, 3).toStdString(), "Kolonne");
        EXPECT_EQ(f.lesen(m, 1).toStdString(), "");

        // A reload shows the first list again; the row of list 3 being typed in was saved,
        // and the keys typed after the reload change no row.
        QWidget* editor = zeileOeffnen(l.liste, l.liste->model()->index(0, 0));
        ASSERT_TRUE(editor);
        ASSERT_NO_FATAL_FAILURE(schritteAusfuehren(editor, {"Ende", " AAA", "^S"}, false));
        ASSERT_EQ(QApplication::focusWidget(), editor);
        if (f.seite == &kZusatzfelder) {
            delegate->aktion(kLaden + "Zusatzfelder")->trigger();
        } else {
            // No reload of the lists of their own: the settings are read anew.
            delegate->aktion(kLaden + "Einstellungen")->trigger();
        }
        QApplication::processEvents();
        EXPECT_EQ(l.schalter->selectedSegment(), 0);
        Tastatur::tippen(fenster, QStringLiteral(" BBB"));
        QApplication::processEvents();
        ansicht->uebernehmen();
        EXPECT_EQ(f.seite->ersteZeile(m, 1).toStdString(), "Leitung");
        EXPECT_EQ(f.seite->ersteZeile(m, 3).toStdString(), "Leitung AAA");
        EXPECT_EQ(l.liste->model()->index(0, 0).data().toString().toStdString(), "Leitung");
        EXPECT_EQ(l.liste->model()->index(1, 0).data().toString().toStdString(), "Rohr1");
        EXPECT_TRUE(nachrichten().isEmpty()) << nachrichten().join('\n').toStdString();
    }
}

}  // namespace
