#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTextEdit>

#include "app/AppTestHilfe.h"
#include "editor/Erfassungsfenster.h"
#include "platform/widgets/Popover.h"
#include "settings/SchrifteinstellungenController.h"
#include "views/Segmentschalter.h"

// A saved configuration made active, and pages shown in a window of their own.
class SeitenTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        k = gespeicherteKonfiguration("A");
        Datenmodell::datenmodell().setAktiveApplikation(k);
        modell = k->datenmodell();
    }
    void TearDown() override {
        // Popovers and editors left open belong to the page's window.
        seiten_.clear();
        Erfassungsfenster::leeren();
        AppTest::TearDown();
    }

    template <typename Seite>
    Seite& seite() {
        auto s = std::make_unique<Seite>();
        Seite& ref = *s;
        s->resize(900, 800);
        s->show();
        seiten_.push_back(std::move(s));
        return ref;
    }

    template <typename T>
    static T* kind(const QWidget& w, const char* name) {
        T* t = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(t) << name;
        return t;
    }
    // A click where the control reacts: on a check box's indicator, else in the middle.
    static void klick(QWidget* w) {
        ASSERT_TRUE(w);
        const QPoint punkt =
            qobject_cast<QCheckBox*>(w) ? QPoint(8, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, punkt);
    }
    static void segmentKlick(const QWidget& seite, const char* schalter, int segment) {
        auto* s = kind<Segmentschalter>(seite, schalter);
        ASSERT_TRUE(s);
        klick(s->findChild<QAbstractButton*>(QStringLiteral("segment%1").arg(segment)));
    }
    // The visible popover of this object name (the newest), none when there is none.
    static Popover* popover(const char* name) {
        Popover* gefunden = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<Popover*>(w);
                p && p->isVisible() && p->objectName() == QLatin1String(name))
                gefunden = p;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<Popover*>(w);
                p && p->isVisible() && p->objectName() == QLatin1String(name))
                gefunden = p;
        return gefunden;
    }
    static QString infotext() {
        Popover* p = popover("infoPopover");
        if (!p) return QStringLiteral("<kein Popover>");
        auto* text = p->findChild<QTextEdit*>(QStringLiteral("infotext"));
        return text ? text->toPlainText() : QStringLiteral("<kein Text>");
    }
    // The font editor opened by the last click, none when none opened.
    static SchrifteinstellungenController* schrifteditor() {
        Popover* p = popover("schrifteinstellungenPopover");
        return p ? qobject_cast<SchrifteinstellungenController*>(p->inhalt()) : nullptr;
    }
    static void allePopoverSchliessen() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<Popover*>(w); p && p->isVisible()) p->close();
        QApplication::processEvents();
    }

    std::shared_ptr<Applikationskonfiguration> k;
    std::shared_ptr<DatenmodellApplikation> modell;
    std::vector<std::unique_ptr<QWidget>> seiten_;
};
