#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "transfer/Listingparser.h"

struct FTPAnfrage;

// The regular files of a folder with their sizes and modification times as the server states
// them, by the best way the server offers: MLSD where its FEAT names it, else the long listing's
// sizes and each file's MDTM (many to a request). A server that refused either as unknown is not
// sent it again in this run of the program. A time the server did not state is given as
// unknown (""); whether a stated time is too recent to keep is decided where a fetch is
// recorded. Runs on the caller's client under its FTP lock.
class Ordnerstaende {
  public:
    // Runs one request of the caller's client; true when it succeeded.
    using Ausfuehren = std::function<bool(FTPAnfrage& anfrage, const QUrl& url)>;
    // The long listing of a folder as the client reads it (its uploads' temporaries left out).
    using Listen = std::function<std::optional<Listingparser::Listing>(const QUrl& ordner)>;

    Ordnerstaende(Ausfuehren ausfuehren, Listen listen);

    // The folder's files (url ending in "/"); none when the server cannot say, or when the
    // folder holds an entry that is neither a file nor a folder (a link).
    std::optional<Listingparser::Staende> staende(const QUrl& ordner) const;
    // The modification times of files of a folder (MDTM), in the names' order: none for a file
    // the server gave none for (or whose name can go into no command). None as a whole when the
    // server could not be asked or refused MDTM as unknown.
    std::optional<QList<std::optional<QString>>> aenderungszeiten(const QUrl& ordner,
                                                                  const QStringList& namen) const;

  private:
    // The listing's sizes and each file's MDTM.
    std::optional<Listingparser::Staende> einzeln(const QUrl& ordner) const;

    Ausfuehren ausfuehren_;
    Listen listen_;
};
