/*
 * Keeps the full image and shows a scaled copy in a label, made anew by setBild and by each
 * resize. A drop goes through bildAus to setBild, and only then is bildAbgelegt emitted; setBild
 * alone emits nothing.
 */
#include "settings/Bildfeld.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

#include "files/Bilddatei.h"

Bildfeld::Bildfeld(QWidget* eltern) : QFrame(eltern) {
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(160, 120);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    anzeige_ = new QLabel(this);
    anzeige_->setAlignment(Qt::AlignCenter);
    anzeige_->setMinimumSize(1, 1);
    // A label's size hint follows its pixmap. Ignoring it lets the well shrink again and keeps a
    // new pixmap from enlarging it.
    anzeige_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(anzeige_);
}

void Bildfeld::setBild(const QImage& bild) {
    bild_ = bild;
    anzeigen();
}

void Bildfeld::anzeigen() {
    if (bild_.isNull()) {
        anzeige_->setPixmap(QPixmap());
        anzeige_->setText(QStringLiteral("Kein Bild"));
        return;
    }
    anzeige_->setText(QString());
    // Scales from bild_, not from the last pixmap, so repeated resizing loses no sharpness. A 400
    // x 200 image in a 152 x 112 label becomes 152 x 76.
    anzeige_->setPixmap(QPixmap::fromImage(bild_.scaled(
        anzeige_->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void Bildfeld::resizeEvent(QResizeEvent* ereignis) {
    QFrame::resizeEvent(ereignis);
    anzeigen();
}

// Tries local files first, then encoded image data, then a decoded image; the first source that
// gives an image wins, and a file that cannot be read just passes the turn on.
QImage Bildfeld::bildAus(const QMimeData* daten) {
    if (!daten) return {};
    if (daten->hasUrls()) {
        for (const QUrl& url : daten->urls()) {
            if (!url.isLocalFile()) continue;
            const Bilddatei::Ergebnis e = Bilddatei::laden(url.toLocalFile());
            if (e.status == Bilddatei::Status::Gelesen) return e.bild;
        }
    }
    for (const QString& format : daten->formats()) {
        if (!format.startsWith(QLatin1String("image/"))) continue;
        const QImage bild = Bilddatei::ausDaten(daten->data(format));
        if (!bild.isNull()) return bild;
    }
    // An image another program of this process put there is decoded already.
    if (daten->hasImage()) return qvariant_cast<QImage>(daten->imageData());
    return {};
}

void Bildfeld::dragEnterEvent(QDragEnterEvent* ereignis) {
    const QMimeData* daten = ereignis->mimeData();
    // Nothing is decoded during the drag: any local file is accepted here, and dropEvent finds out
    // whether it holds an image.
    bool passt = daten->hasImage();
    for (const QUrl& url : daten->urls()) passt = passt || url.isLocalFile();
    if (passt) ereignis->acceptProposedAction();
}

void Bildfeld::dropEvent(QDropEvent* ereignis) {
    const QImage bild = bildAus(ereignis->mimeData());
    if (bild.isNull()) return;
    ereignis->acceptProposedAction();
    setBild(bild);
    Q_EMIT bildAbgelegt();
}
