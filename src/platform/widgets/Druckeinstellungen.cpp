#include "platform/widgets/Druckeinstellungen.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QPrinter>& druckerhalter() {
    static std::unique_ptr<QPrinter> drucker;
    return drucker;
}

Druckeinstellungen::Dialogbeantworter& beantworter() {
    static Druckeinstellungen::Dialogbeantworter b;
    return b;
}

void druckerFreigeben() { druckerhalter().reset(); }

}  // namespace

QPageSize Druckeinstellungen::papierformat(const QSizeF& papier) {
    // The report's sizes are the standard papers to a point or two (595 x 841 is A4, 611 x 791
    // US Letter): the printer gets the standard paper by its name, which the print dialog
    // keeps for every printer, also "In PDF-Datei drucken". A size of its own would be
    // replaced there by the printer's default paper.
    const QPageSize standard(papier, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    if (standard.id() != QPageSize::Custom) return QPageSize(standard.id());
    return QPageSize(papier, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

QPrinter& Druckeinstellungen::drucker() {
    auto& drucker = druckerhalter();
    if (!drucker) {
        drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer must go before the application's print support does.
        qAddPostRoutine(druckerFreigeben);
    }
    return *drucker;
}

void Druckeinstellungen::einrichten(const QSizeF& papier) {
    QPrinter& p = drucker();
    p.setFullPage(true);
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageSize(papierformat(papier));
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    p.setPrintRange(QPrinter::AllPages);
    p.setFromTo(0, 0);
}

bool Druckeinstellungen::dialogZeigen(QWidget* eltern, int seiten) {
    if (beantworter()) return beantworter()(drucker());
    QPrintDialog dialog(&drucker(), eltern);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, std::max(1, seiten));
    return dialog.exec() == QDialog::Accepted;
}

void Druckeinstellungen::setDialogbeantworter(Dialogbeantworter b) { beantworter() = std::move(b); }
