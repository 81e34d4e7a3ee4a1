/*
 * Operates a print dialog from a timer, which keeps firing while the dialog runs its own modal
 * event loop and the test's code waits. Each tick looks for the dialog; the first one found is
 * filled in and accepted, or rejected when a control or a PDF printer is missing, so that the test
 * does not hang in it.
 */
#include "support/Druckdialogfuehrer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>

#include "support/Tastatur.h"

Druckdialogfuehrer::Druckdialogfuehrer(const QString& datei) : datei_(datei) {
    zeitgeber_.setInterval(50);
    QObject::connect(&zeitgeber_, &QTimer::timeout, [this] { fuellen(); });
    zeitgeber_.start();
}

Druckdialogfuehrer::~Druckdialogfuehrer() { zeitgeber_.stop(); }

void Druckdialogfuehrer::fuellen() {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    // gesehen_ is set on each way out below, so only one dialog is handled.
    if (!d || !gesehen_.isEmpty()) return;
    auto* drucker = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* datei = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* knoepfe = d->findChild<QDialogButtonBox*>();
    if (!drucker || !datei || !knoepfe) {
        gesehen_ = QStringLiteral("Bedienelemente fehlen");
        d->reject();
        return;
    }
    int pdf = -1;
    // The last match wins; -1 stays when no entry names PDF.
    for (int i = 0; i < drucker->count(); ++i)
        if (drucker->itemText(i).contains(QLatin1String("PDF"))) pdf = i;
    gesehen_ = pdf < 0 ? QStringLiteral("kein PDF-Drucker") : drucker->itemText(pdf);
    if (pdf < 0) {
        d->reject();
        return;
    }
    drucker->setCurrentIndex(pdf);
    datei->setFocus();
    // Selected so that the typed path replaces the preset name.
    datei->selectAll();
    Tastatur::tippen(datei, datei_);
    QTest::mouseClick(knoepfe->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
