/*
 * Renders a report to PDF, either directly on the calling thread or on a worker thread that runs
 * the same static function and stores its result in the object. The atomic flag marks a running
 * job, and the thread object is kept until the next start or destruction, both of which wait for
 * it first.
 */
#include "pdf/PDFRenderauftrag.h"

#include <QDeadlineTimer>

#include "platform/Logging.h"

PDFRenderauftrag::PDFRenderauftrag(QObject* eltern) : QObject(eltern) {}

PDFRenderauftrag::~PDFRenderauftrag() {
    // The worker uses this object's members, and a QThread must not be destroyed while it runs.
    if (thread_) thread_->wait();
}

std::optional<QByteArray> PDFRenderauftrag::rendern(
    const Eingaben& e, PDFGenerator::ErsteSeite ersteSeite,
    std::shared_ptr<const Zeichenprotokoll>* protokoll) {
    if (protokoll) protokoll->reset();
    if (!e.schnappschuss) return std::nullopt;
    PDFGenerator generator(e.schnappschuss);
    generator.setErsteSeite(std::move(ersteSeite));
    generator.setProtokollieren(protokoll != nullptr);
    std::optional<QByteArray> pdf;
    switch (e.unterschriften) {
        case 0:
            pdf = generator.generierePDF();
            break;
        case 1:
            pdf = generator.generierePDF(e.unterschrift1, e.unterzeichner1);
            break;
        // Any count other than 0 or 1 is rendered with two signatures.
        default:
            pdf = generator.generierePDF(e.unterschrift1, e.unterzeichner1, e.unterschrift2,
                                         e.unterzeichner2);
            break;
    }
    if (protokoll && pdf) *protokoll = generator.protokoll();
    return pdf;
}

bool PDFRenderauftrag::starten(Eingaben eingaben) {
    if (arbeitet_) return false;
    // The worker that reported its end may still be on its last instructions.
    if (thread_) thread_->wait();
    ergebnis_.reset();
    protokoll_.reset();
    arbeitet_ = true;
    // The worker writes only ergebnis_ and protokoll_, which the main thread reads after fertig.
    // The signals cross to this object's thread queued.
    thread_.reset(QThread::create([this, e = std::move(eingaben)] {
        ergebnis_ = rendern(
            e, [this](const QByteArray& pdf) { Q_EMIT ersteSeite(pdf); }, &protokoll_);
        if (!ergebnis_) qCWarning(lcPdf) << "PDFRenderauftrag:rendern kein PDF";
        // Cleared after the result is stored and before fertig, so that a slot may start the next
        // rendering at once.
        arbeitet_ = false;
        Q_EMIT fertig();
    }));
    thread_->start();
    return true;
}

bool PDFRenderauftrag::warten(int ms) const {
    return !thread_ || thread_->wait(QDeadlineTimer(ms));
}
