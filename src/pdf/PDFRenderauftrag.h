#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>

#include "pdf/PDFSchnappschuss.h"

// One rendering of a report PDF on a worker thread, from inputs taken on the main thread
// (the snapshot of the report and settings, the signature images and the signers' names).
// The main thread polls laeuft() and reads the result only after the worker has ended.
class PDFRenderauftrag {
  public:
    struct Eingaben {
        std::shared_ptr<const PDFSchnappschuss> schnappschuss;
        // How many signature boxes the PDF has: 0, 1 or 2.
        int unterschriften = 0;
        QImage unterschrift1;
        QString unterzeichner1;
        QImage unterschrift2;
        QString unterzeichner2;
    };

    PDFRenderauftrag() = default;
    // Waits for a worker that still runs.
    ~PDFRenderauftrag();
    PDFRenderauftrag(const PDFRenderauftrag&) = delete;
    PDFRenderauftrag& operator=(const PDFRenderauftrag&) = delete;

    // The PDF of the inputs, on the calling thread; none when it could not be rendered.
    static std::optional<QByteArray> rendern(const Eingaben& eingaben);

    // Starts a rendering; false (nothing started) while one still runs.
    bool starten(Eingaben eingaben);
    bool laeuft() const { return thread_ && !thread_->isFinished(); }
    // Blocks until the worker has ended (at most ms milliseconds); true when it has.
    bool warten(int ms) const;
    // The result of the last finished rendering; none before one ended or when it failed.
    const std::optional<QByteArray>& ergebnis() const { return ergebnis_; }

  private:
    std::unique_ptr<QThread> thread_;
    std::optional<QByteArray> ergebnis_;
};
