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
    p.setPageSize(QPageSize(papier, QPageSize::Point, QString(), QPageSize::ExactMatch));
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
