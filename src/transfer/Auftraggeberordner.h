#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "transfer/FTPClient.h"

// A client's folder in the server's "Archiv" as an upload finds it: the folder whose "_name_"
// holds the client's name; else a folder of the client's file-name form that an interrupted
// upload left without its "_name_" (a kill between its creation and its name, a full disk),
// when it holds nothing or only files equal to the client's own; else the first free name.
// A "_name_" the folder's listing does not show does not exist: it is not read (no attempts, no
// pauses), and its folder is no read error. One that is listed but cannot be read stops the
// choice, as before.
class Auftraggeberordner {
  public:
    enum class Zustand {
        Neu,        // to be created with its "_name_"
        Vorhanden,  // the client's folder
        OhneName,   // the client's folder once its missing "_name_" is written
    };
    struct Wahl {
        QString name;
        Zustand zustand = Zustand::Neu;
        // The folder's files as listed while choosing (existing folders); none when the
        // listing could not be read then.
        std::optional<QStringList> dateien;
    };

    // lokal: the client's local folder, whose files may prove a folder without "_name_" the
    // client's; none: no such folder is taken (for a caller that does not complete it). None
    // after a read error (the sentence in fehler) or a cancellation.
    static std::optional<Wahl> waehlen(const QString& auftraggeber,
                                       const std::optional<QString>& lokal,
                                       const QStringList& serververzeichnisse,
                                       const QUrl& urlArchiv, FTPClient& ftp, QStringList& fehler);
    // Creates a new client folder with its "_name_".
    static bool anlegen(const QUrl& url, const QString& auftraggeber, FTPClient& ftp,
                        QStringList& fehler);
    // Writes the client's name as the folder's "_name_".
    static bool nameSchreiben(const QUrl& url, const QString& auftraggeber, FTPClient& ftp,
                              QStringList& fehler);

  private:
    // Whether every entry of a folder without "_name_" is a file equal to one of the client's
    // local files (the same name, or for a PDF the same report in another state).
    static bool nurEigeneDateien(const FTPClient::Listing& listing, const QUrl& ordner,
                                 const QString& lokal, FTPClient& ftp);
    // Whether the rest of a folder name after the client's file-name form is a whole number
    // in its decimal form ("2" yes, "02" and "en" no).
    static bool istNummernsuffix(QStringView rest);
    static bool abgebrochen();
};
