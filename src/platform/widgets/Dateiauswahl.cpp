/*
 * Asks for one existing file, through the installed answerer if there is one, else through Qt's
 * file dialog; both functions share one function-local answerer, which setBeantworter replaces.
 */
#include "platform/widgets/Dateiauswahl.h"

#include <QFileDialog>

namespace {

Dateiauswahl::Beantworter& beantworter() {
    static Dateiauswahl::Beantworter b;
    return b;
}

}  // namespace

std::optional<QString> Dateiauswahl::oeffnen(QWidget* eltern, const QString& titel,
                                             const QString& nachricht, const QStringList& filter) {
    // The answerer sees only title and message; parent and filters matter to the real dialog
    // alone.
    if (beantworter()) return beantworter()(titel, nachricht);
    QFileDialog dialog(eltern, titel);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (!filter.isEmpty()) dialog.setNameFilters(filter);
    dialog.setLabelText(QFileDialog::LookIn, nachricht);
    dialog.setToolTip(nachricht);
    // Accepting without a selection counts as cancelling, so first() never meets an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void Dateiauswahl::setBeantworter(Beantworter b) { beantworter() = std::move(b); }
