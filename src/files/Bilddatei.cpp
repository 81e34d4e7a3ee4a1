#include "files/Bilddatei.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "platform/AtomicFile.h"

Bilddatei::Ergebnis Bilddatei::laden(const QString& pfad) {
    Ergebnis ergebnis;
    if (!QFileInfo::exists(pfad)) return ergebnis;
    QImageReader leser(pfad);
    leser.setDecideFormatFromContent(true);
    leser.setAllocationLimit(allokationsgrenzeMB);
    ergebnis.bild = leser.read();
    ergebnis.status = ergebnis.bild.isNull() ? Status::Unlesbar : Status::Gelesen;
    return ergebnis;
}

QImage Bilddatei::ausDaten(const QByteArray& daten) {
    QBuffer puffer;
    puffer.setData(daten);
    if (!puffer.open(QIODevice::ReadOnly)) return {};
    QImageReader leser(&puffer);
    leser.setDecideFormatFromContent(true);
    leser.setAllocationLimit(allokationsgrenzeMB);
    return leser.read();
}

bool Bilddatei::bildSpeichern(const QImage& bild, const QString& pfad) {
    if (bild.isNull()) {
        QFile::remove(pfad);
        return true;
    }
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    QImageWriter schreiber(&puffer, "png");
    if (!schreiber.write(bild) || png.isEmpty()) return false;
    return AtomicFile::write(pfad, png);
}
