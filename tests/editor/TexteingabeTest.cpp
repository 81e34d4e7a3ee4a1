/*
 * Checks the small text input shown in a popover: which ways of ending it answer the delegate, and
 * that each one closes it. A test sets the delegate, lets the input create its popover, shows that
 * at an anchor widget and then ends it. The delegate is called back during the end, while the
 * widgets themselves are deleted later through the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "editor/Texteingabe.h"
#include "platform/widgets/Popover.h"
#include "support/Klartext.h"
#include "support/Tastatur.h"

namespace {

// Keeps every answer in a list, so a second call for the same end would show as well as a missing
// one.
class Besitzer : public TexteingabeDelegat {
  public:
    void texteingabeFertig(Texteingabe& t) override { antworten.append(t.eingabe()->text()); }
    QStringList antworten;
};

// Overrides nothing: a delegate may leave the answer out.
class OhneAntwort : public TexteingabeDelegat {};

enum class Ende { Fertig, Return, Abbruch, Escape, Aussen };

}  // namespace

TEST(Texteingabe, NurFertigAntwortetUndJedesEndeSchliesst) {
    const struct {
        Ende ende;
        const char* getippt;
        // An empty list means no answer; a list with one empty string means an answer with empty
        // text.
        QStringList erwartet;
    } faelle[] = {
        {Ende::Fertig, "Laenge", {QStringLiteral("Laenge")}},
        {Ende::Return, "Breite", {QStringLiteral("Breite")}},
        // An emptied field answers all the same.
        {Ende::Fertig, "", {QString()}},
        {Ende::Abbruch, "Hoehe", {}},
        {Ende::Escape, "Hoehe", {}},
        {Ende::Aussen, "Hoehe", {}},
    };
    for (const auto& f : faelle) {
        Besitzer besitzer;
        QWidget anker;
        anker.resize(100, 20);
        anker.show();
        // Input and popover are not deleted by the test; the QPointers turn null once they are
        // gone.
        QPointer<Texteingabe> t = new Texteingabe;
        t->setDelegate(&besitzer);
        t->titel()->setText(QStringLiteral("Überschrift"));
        t->eingabe()->setText(QStringLiteral("X"));
        QPointer<Popover> popover = t->createPopover();
        int geschlossen = 0;
        QObject::connect(popover, &Popover::geschlossen, [&] { geschlossen++; });
        popover->zeigen(&anker);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_EQ(popover->inhalt(), t.data());

        // With the preset "X" selected, typing replaces it and Delete empties the field.
        t->eingabe()->selectAll();
        if (*f.getippt)
            Tastatur::tippen(t->eingabe(), QString::fromUtf8(f.getippt));
        else
            QTest::keyClick(t->eingabe(), Qt::Key_Delete);
        switch (f.ende) {
            case Ende::Fertig:
                t->findChild<QPushButton*>(QStringLiteral("fertig"))->click();
                break;
            case Ende::Return:
                QTest::keyClick(t->eingabe(), Qt::Key_Return);
                break;
            case Ende::Abbruch:
                t->findChild<QPushButton*>(QStringLiteral("abbruch"))->click();
                break;
            case Ende::Escape:
                QTest::keyClick(t->eingabe(), Qt::Key_Escape);
                break;
            case Ende::Aussen:
                // Closes the popover itself, with no button or key of the input involved.
                popover->close();
                break;
        }
        EXPECT_EQ(besitzer.antworten, f.erwartet) << f.getippt;
        EXPECT_EQ(geschlossen, 1) << f.getippt;
        // Deferred deletions wait for an event loop, which does not run here, so they are carried
        // out by hand before the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(popover.isNull());
        EXPECT_TRUE(t.isNull());
    }
}

TEST(Texteingabe, BesitzerOhneAntwortBekommtKeineUndFertigSchliesst) {
    OhneAntwort besitzer;
    QWidget anker;
    QPointer<Texteingabe> t = new Texteingabe(&anker);
    t->setDelegate(&besitzer);
    QPointer<Popover> popover = t->createPopover();
    popover->zeigen(&anker);
    t->findChild<QPushButton*>(QStringLiteral("fertig"))->click();
    EXPECT_FALSE(popover->isVisible());
}

// A QLabel by default renders text that looks like markup as rich text; the empty result means no
// label was reported for that.
TEST(Texteingabe, TitelBleibtText) {
    Texteingabe t;
    EXPECT_EQ(labelsMitRichText(t), "");
}
