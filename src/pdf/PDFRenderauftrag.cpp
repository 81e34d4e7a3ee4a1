#include "pdf/PDFRenderauftrag.h"

#include <QDeadlineTimer>

#include "platform/Logging.h"

PDFRenderauftrag::PDFRenderauftrag(QObject* eltern) : QObject(eltern) {}

PDFRenderauftrag::~PDFRenderauftrag() {
    if (thread_) thread_->wait();
}

std::optional<QByteArray> PDFRenderauftrag::rendern(const Eingaben& e,
                                                    PDFGenerator::ErsteSeite ersteSeite) {
    if (!e.schnappschuss) return std::nullopt;
    PDFGenerator generator(e.schnappschuss);
    generator.setErsteSeite(std::move(ersteSeite));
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
    if (arbeitet_) return false;
    // The worker that reported its end may still be on its last instructions.
    if (thread_) thread_->wait();
    ergebnis_.reset();
    arbeitet_ = true;
    // The worker writes only ergebnis_, which the main thread reads after fertig. The
    // signals cross to this object's thread queued.
    thread_.reset(QThread::create([this, e = std::move(eingaben)] {
        ergebnis_ = rendern(e, [this](const QByteArray& pdf) { Q_EMIT ersteSeite(pdf); });
        if (!ergebnis_) qCWarning(lcPdf) << "PDFRenderauftrag:rendern kein PDF";
        arbeitet_ = false;
        Q_EMIT fertig();
    }));
    thread_->start();
    return true;
}

bool PDFRenderauftrag::warten(int ms) const {
    return !thread_ || thread_->wait(QDeadlineTimer(ms));
}
