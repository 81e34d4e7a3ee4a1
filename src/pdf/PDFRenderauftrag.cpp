#include "pdf/PDFRenderauftrag.h"

#include <QDeadlineTimer>

#include "pdf/PDFGenerator.h"
#include "platform/Logging.h"

PDFRenderauftrag::~PDFRenderauftrag() {
    if (thread_) thread_->wait();
}

std::optional<QByteArray> PDFRenderauftrag::rendern(const Eingaben& e) {
    if (!e.schnappschuss) return std::nullopt;
    PDFGenerator generator(e.schnappschuss);
    switch (e.unterschriften) {
        case 0:
            return generator.generierePDF();
        case 1:
            return generator.generierePDF(e.unterschrift1, e.unterzeichner1);
        default:
            return generator.generierePDF(e.unterschrift1, e.unterzeichner1, e.unterschrift2,
                                          e.unterzeichner2);
    }
}

bool PDFRenderauftrag::starten(Eingaben eingaben) {
    if (laeuft()) return false;
    if (thread_) thread_->wait();
    ergebnis_.reset();
    // The worker writes only ergebnis_, which the main thread reads after it has ended.
    thread_.reset(QThread::create([this, e = std::move(eingaben)] {
        ergebnis_ = rendern(e);
        if (!ergebnis_) qCWarning(lcPdf) << "PDFRenderauftrag:rendern kein PDF";
    }));
    thread_->start();
    return true;
}

bool PDFRenderauftrag::warten(int ms) const {
    return !thread_ || thread_->wait(QDeadlineTimer(ms));
}
