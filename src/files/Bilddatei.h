#pragma once

#include <QImage>
#include <QString>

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
        QImage bild;  // null unless Gelesen
    };

    static Ergebnis laden(const QString& pfad);
    // An image from encoded data (a drop or the clipboard), with the same limit; null when
    // none can be decoded.
    static QImage ausDaten(const QByteArray& daten);
    // An image is written as PNG atomically (false when it gives no PNG or the write fails);
    // a null image removes the file (a failed removal is ignored) and gives true.
    static bool bildSpeichern(const QImage& bild, const QString& pfad);
};
