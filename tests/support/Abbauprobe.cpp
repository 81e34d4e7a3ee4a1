/*
 * Helps tests destroy a page while one of its input fields has the cursor. For each field a fresh
 * page is built, shown, optionally filled, clicked, typed into and deleted. The names of the
 * fields that really had the focus go back to the caller, so a run that reached none can be told
 * from a real one.
 */
#include "support/Abbauprobe.h"
#include "support/Tastatur.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

// The fields of a page a click gives the cursor, in a fixed order.
QList<QWidget*> felder(const QWidget& seite) {
    QList<QWidget*> liste;
    for (QWidget* w : seite.findChildren<QWidget*>()) {
        const auto* zeile = qobject_cast<QLineEdit*>(w);
        const bool text =
            (zeile && !zeile->isReadOnly()) ||
            (qobject_cast<QPlainTextEdit*>(w) && !static_cast<QPlainTextEdit*>(w)->isReadOnly()) ||
            (qobject_cast<QTextEdit*>(w) && !static_cast<QTextEdit*>(w)->isReadOnly());
        // isVisibleTo asks about visibility relative to the page, so the answer does not depend on
        // the state of the window around it.
        if (text && w->isVisibleTo(&seite) && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            liste.append(w);
    }
    return liste;
}

}  // namespace

// With ImFenster the layout makes the page a child of the returned host. Otherwise the result is
// null, the page is its own window, and the caller alone owns it.
std::unique_ptr<QWidget> alsFensterZeigen(QWidget* seite, Abbauart art) {
    std::unique_ptr<QWidget> wirt;
    QWidget* fenster = seite;
    if (art == Abbauart::ImFenster) {
        wirt = std::make_unique<QWidget>();
        (new QVBoxLayout(wirt.get()))->addWidget(seite);
        fenster = wirt.get();
    }
    fenster->resize(1000, 700);
    fenster->show();
    fenster->activateWindow();
    // Offscreen windows may never report active; the probe works on either.
    (void)QTest::qWaitForWindowActive(fenster);
    return wirt;
}

QStringList mitFokusZerstoeren(const std::function<QWidget*()>& erzeugen, Abbauart art,
                               const std::function<void(QWidget&)>& fuellen) {
    QStringList gehabt;
    // The number of fields is known only once a page exists, so the loop ends inside: three fields
    // take four pages, the last one built just to find the end. The factory must build the same
    // fields each time, as i picks the field by position.
    for (int i = 0;; ++i) {
        QWidget* seite = erzeugen();
        const std::unique_ptr<QWidget> wirt = alsFensterZeigen(seite, art);
        if (fuellen) fuellen(*seite);
        const QList<QWidget*> liste = felder(*seite);
        if (i >= liste.size()) {
            delete seite;
            break;
        }
        QWidget* feld = liste.at(i);
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->rect().center());
        feld->setFocus(Qt::MouseFocusReason);
        Tastatur::tippen(feld, QStringLiteral("7"));
        if (feld->hasFocus())
            gehabt.append(feld->objectName().isEmpty()
                              ? QString::fromLatin1(feld->parentWidget()->metaObject()->className())
                              : feld->objectName());
        // The page goes before its host and leaves the host's children as it does, so the host
        // does not delete it a second time at the end of the pass.
        delete seite;
        QApplication::processEvents();
    }
    return gehabt;
}

void aufBeideArtenZerstoeren(const std::function<QWidget*()>& erzeugen,
                             const std::function<void(QWidget&)>& fuellen) {
    // An empty list means that no field got the focus and nothing was probed, which must not pass
    // as success.
    for (const Abbauart art : {Abbauart::EigenesFenster, Abbauart::ImFenster})
        EXPECT_FALSE(mitFokusZerstoeren(erzeugen, art, fuellen).isEmpty());
}

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const Seitenfall& fall, std::ostream* aus) { *aus << fall.name; }
