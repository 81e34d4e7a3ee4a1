#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"

// One rendering of a report PDF on a worker thread, from inputs taken on the main thread
// (the snapshot of the report and settings, the signature images and the signers' names).
// Besides the PDF it keeps the PDF's drawing, so that a printout is drawn as the PDF is.
// It reports through its signals, delivered on the thread the object lives on: the first
// page of a longer report as soon as that page is rendered, and the end of the rendering.
// The result is read only after the end.
class PDFRenderauftrag : public QObject {
    Q_OBJECT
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

    explicit PDFRenderauftrag(QObject* eltern = nullptr);
    // Waits for a worker that still runs.
    ~PDFRenderauftrag() override;
    PDFRenderauftrag(const PDFRenderauftrag&) = delete;
    PDFRenderauftrag& operator=(const PDFRenderauftrag&) = delete;

    // The PDF of the inputs, on the calling thread; none when it could not be rendered.
    // ersteSeite, when given, receives page 1 alone first (reports of more than one page).
    // protokoll, when given, receives the drawing of the returned PDF (null without one).
    static std::optional<QByteArray> rendern(
        const Eingaben& eingaben, PDFGenerator::ErsteSeite ersteSeite = {},
        std::shared_ptr<const Zeichenprotokoll>* protokoll = nullptr);

    // Starts a rendering; false (nothing started) while one still runs.
    bool starten(Eingaben eingaben);
    // True from the start until the worker has stored its result.
    bool laeuft() const { return arbeitet_; }
    // Blocks until the worker has ended (at most ms milliseconds); true when it has.
    bool warten(int ms) const;
    // The result of the last finished rendering; none before one ended or when it failed.
    const std::optional<QByteArray>& ergebnis() const { return ergebnis_; }
    // The drawing of that PDF, for printing it as it is; null when there is no PDF.
    const std::shared_ptr<const Zeichenprotokoll>& protokoll() const { return protokoll_; }

  Q_SIGNALS:
    // Page 1 of a report of several pages, as a PDF of its own, while the rest is rendered.
    void ersteSeite(const QByteArray& pdf);
    // The rendering has ended; ergebnis() holds its PDF.
    void fertig();

  private:
    std::unique_ptr<QThread> thread_;
    std::optional<QByteArray> ergebnis_;
    std::shared_ptr<const Zeichenprotokoll> protokoll_;
    std::atomic<bool> arbeitet_ = false;
};
