#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "platform/Dateistand.h"

// The image files of a configuration folder (`logo`, `hintergrund-folgeseiten`): written as
// PNG, read in any format the image decoders know.
class Bilddatei {
  public:
    // Largest decoded image accepted, in megabytes: a hostile or broken file must not
    // exhaust the memory.
    static constexpr int allokationsgrenzeMB = 256;

    enum class Status {
        Gelesen,
        Fehlt,     // no such file
        Unlesbar,  // there, but no image could be decoded from it
    };
    struct Ergebnis {
        Status status = Status::Fehlt;
        QImage bild;        // null unless Gelesen
        QByteArray format;  // what the file held ("png", "jpeg", ...), when Gelesen
    };

    // That a file holds an image as this program writes it (PNG): the image's identity
    // (QImage::cacheKey, which every change of the image changes) and the file's. While
    // both are the same, a save need not encode the image again to find the file unchanged.
    struct Abgleich {
        qint64 bild = 0;
        Dateistand datei;
    };
    // The match of bild with the file at pfad as it is now; none for no image, no file, or a
    // file changed within the last two seconds (a change in the same tick of the file
    // system's clock would not show in its times).
    static std::optional<Abgleich> abgleich(const QImage& bild, const QString& pfad);
    // Whether the file at pfad still holds bild by that match.
    static bool unveraendert(const Abgleich& abgleich, const QImage& bild, const QString& pfad);

    static Ergebnis laden(const QString& pfad);
    // An image from encoded data (a drop or the clipboard), with the same limit; null when
    // none can be decoded.
    static QImage ausDaten(const QByteArray& daten);
    // An image is written as PNG atomically (false when it gives no PNG or the write fails);
    // a null image removes the file (a failed removal is ignored) and gives true.
    static bool bildSpeichern(const QImage& bild, const QString& pfad);
};
