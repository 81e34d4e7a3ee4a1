#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/KeyedArchive.h"

class DatenmodellApplikation;
class OffeneBerichteVermerke;

// What a configuration keeps on this computer only, in its folder of the application's data
// folder: the archive `persistenzdaten` (open reports, numbering, server access with
// scrambled passwords, synchronisation and dispatch state, search texts, work orders) and the
// configuration's employees' FTP accounts `MitarbeiterFTP`, scrambled as a whole. Both files
// hold passwords: they are created 0600 in a folder made 0700.
class Persistenzdaten {
  public:
    static const QString dateiname;                // "persistenzdaten"
    static const QString dateinameMitarbeiterFTP;  // "MitarbeiterFTP"
    // The key of the open-report records (OffeneBerichteVermerke) in the archive.
    static const QString schluesselVermerke;
    // Beside them: whether the records were lost (OffeneBerichteVermerke::verloren), and the
    // contents of server files the user declined (OffeneBerichteVermerke::abgelehnte).
    static const QString schluesselVermerkeVerloren;
    static const QString schluesselVermerkeAbgelehnt;

    // How opening or reading a file went.
    enum class Status {
        Gelesen,
        Fehlt,        // no such file
        Beschaedigt,  // there, but it (or a part of it) cannot be read
    };

    // The whole archive file: an outer archive whose root is the inner archive's bytes.
    static QByteArray archivieren(const DatenmodellApplikation& modell);
    // Creates the folder (0700) and writes the archive atomically (0600).
    static bool speichern(const DatenmodellApplikation& modell, const QString& anwendungsordner);

    // The inner archive of the file; none when the file is missing or unreadable.
    static std::optional<KeyedArchiveReader> oeffnen(const QString& anwendungsordner,
                                                     Status* status);
    // Everything but the selection lists' search texts, each missing key with its fallback;
    // the model's desktop-side state must just have been reset. Always leaves a current
    // report among the open reports. Beschaedigt when a report list or a password is there
    // but cannot be read.
    static Status lesen(DatenmodellApplikation& modell, const KeyedArchiveReader& archiv);
    // The open-report records with the declined contents beside them: Fehlt (and none) when
    // the archive has no records (written by an earlier version), Beschaedigt when they or the
    // declined contents are there but cannot be read (what can be read is given).
    static Status lesenVermerke(const KeyedArchiveReader& archiv, OffeneBerichteVermerke& vermerke);
    // Whether the archive says the records were lost; a mark that is there but cannot be read
    // says so too.
    static bool vermerkeVerloren(const KeyedArchiveReader& archiv);
    // The sixteen search texts of the custom fields' selection lists ("" when missing).
    static void lesenSuchtexteAuswahllisten(DatenmodellApplikation& modell,
                                            const KeyedArchiveReader& archiv);
    // The fallbacks of an archive that is missing or unreadable: the report counter (1 when
    // none was stored) and one new empty open report, current, numbered from it.
    static void lesenOhneArchiv(DatenmodellApplikation& modell, qint32 berichtNr = 1);

    // The employees' FTP accounts: the table text, always UTF-8 (no password character is
    // lost to an encoding), scrambled, written atomically 0600.
    static bool mitarbeiterFTPSpeichern(const DatenmodellApplikation& modell,
                                        const QString& anwendungsordner);
    // Replaces the server settings' account list by the file's rows. Fehlt leaves the list
    // as it is; Beschaedigt when the file cannot be unscrambled or decoded.
    static Status mitarbeiterFTPLaden(DatenmodellApplikation& modell,
                                      const QString& anwendungsordner);

    // A password as stored: UTF-16 with a byte-order mark, scrambled.
    static std::optional<QByteArray> passwortVerschluesseln(const QString& passwort);
    // None when the bytes cannot be unscrambled or are no UTF-16 text.
    static std::optional<QString> passwortEntschluesseln(const QByteArray& daten);
};
