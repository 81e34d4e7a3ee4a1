/*
 * Decodes images from files or memory under one size limit, writes them as PNG, and tells whether
 * a file still holds a given image. abgleich pairs the image's cache key with the file's state,
 * and unveraendert later compares both anew; the caller keeps that match in between.
 */
#include "files/Bilddatei.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include "platform/AtomicFile.h"

Bilddatei::Ergebnis Bilddatei::laden(const QString& pfad) {
    Ergebnis ergebnis;
    // The early return leaves the status at Fehlt, which tells a missing file from one that cannot
    // be decoded.
    if (!QFileInfo::exists(pfad)) return ergebnis;
    QImageReader leser(pfad);
    leser.setDecideFormatFromContent(true);
    leser.setAllocationLimit(allokationsgrenzeMB);
    // Known only before the reading.
    const QByteArray format = leser.format();
    ergebnis.bild = leser.read();
    ergebnis.status = ergebnis.bild.isNull() ? Status::Unlesbar : Status::Gelesen;
    if (ergebnis.status == Status::Gelesen) ergebnis.format = format;
    return ergebnis;
}

std::optional<Bilddatei::Abgleich> Bilddatei::abgleich(const QImage& bild, const QString& pfad) {
    if (bild.isNull()) return std::nullopt;
    const std::optional<Dateistand> stand = Dateistand::von(pfad);
    constexpr qint64 spanneNs = 2'000'000'000;
    // With the clock at 10 s the bound is 8 s: a file changed at 8.5 s gives no match, one changed
    // at 7.9 s does.
    if (!stand || stand->aenderungNs > QDateTime::currentMSecsSinceEpoch() * 1'000'000 - spanneNs)
        return std::nullopt;
    return Abgleich{bild.cacheKey(), *stand};
}

bool Bilddatei::unveraendert(const Abgleich& abgleich, const QImage& bild, const QString& pfad) {
    // A missing file has no state to compare equal, so it counts as changed.
    return !bild.isNull() && bild.cacheKey() == abgleich.bild &&
           Dateistand::von(pfad) == abgleich.datei;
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
    // Encoding finishes in memory first, so a failure here leaves the existing file untouched.
    if (!schreiber.write(bild) || png.isEmpty()) return false;
    return AtomicFile::write(pfad, png);
}
