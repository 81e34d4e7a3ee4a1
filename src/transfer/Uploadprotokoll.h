#pragma once

#include <curl/curl.h>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "transfer/Uploadreste.h"

struct FTPAnfrage;

// How a file is put on a server so that it is the old or the new one at every moment: written
// under a temporary name in the same folder (recorded in Uploadreste before it is written),
// renamed into place only once the server holds all of it (SIZE, else the folder's listing: a
// server may answer 226 to a data connection that was cut short), and the temporary file deleted
// when the put failed. An account that refuses the temporary name or the rename gets the file
// written in place, from then on at once. Runs on the caller's client under its FTP lock.
class Uploadprotokoll {
  public:
    struct Lauf {
        // Runs one request of the client; true when it succeeded.
        std::function<bool(FTPAnfrage& anfrage, const QUrl& url)> ausfuehren;
        // The server is neither gone nor refused by the client (it may be asked further).
        std::function<bool()> erreichbar;
        // The server is not gone and its connection's protection was not refused (a temporary
        // file may be deleted there).
        std::function<bool()> loeschbar;
    };
    struct Ergebnis {
        bool ok = false;
        // The temporary name could not be recorded (nothing was sent): why.
        std::optional<QString> vermerkfehler;
        // The temporary file's URL where one was used.
        std::optional<QUrl> temporaer;
        // The last request's outcome, for the log.
        CURLcode ergebnis = CURLE_OK;
        QString fehlertext;
    };

    explicit Uploadprotokoll(Lauf lauf);

    // Puts the data as the file name in ordner (url: that file) for the account server
    // ("user@host:port").
    Ergebnis ablegen(const QUrl& ordner, const QString& name, const QUrl& url,
                     const QByteArray& daten, const QString& server, Uploadreste& reste) const;

    // The size a SIZE answer line states: exactly "213 <digits>", else none.
    static std::optional<qint64> groesseAusAntwort(const QByteArray& zeile);
    // A temporary name: the uploads' prefix and a random part.
    static QString neuerUploadname();

  private:
    // Whether the server holds the file name in ordner at that size (SIZE, else the folder's
    // listing); the file's path for the log.
    bool groesseStimmt(const QUrl& ordner, const QString& name, qint64 erwartet,
                       const QString& pfad) const;

    Lauf lauf_;
};
