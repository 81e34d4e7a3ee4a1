#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <functional>
#include <mutex>
#include <optional>

#include "transfer/Serverschluessel.h"

// The FTP servers' keys this office has seen: one small file of the program's own,
// "Serverschluessel.json" in the application data folder (the tablets never see it), written
// atomically and readable only by the user. Thread-safe: FTP workers use it.
//
// A file that exists but cannot be read is kept aside and reported, never taken as empty: a
// lost pin must not mean "trust anything". While it is unreadable, every server that offers
// TLS is refused (no key is pinned anew) and nothing is written over it.
//
// Every change posts `benachrichtigung` through Benachrichtigungen on the main thread (no
// sender): pages that show a server's key read it anew.
class Serverschluesselablage {
  public:
    static inline const QString benachrichtigung =
        QStringLiteral("NotificationServerschluesselAenderung");

    // The program's store in the application data folder as it is at each call (tests move
    // that folder with XDG_DATA_HOME).
    static Serverschluesselablage& standard();
    // A store in the given file (tests and tools).
    explicit Serverschluesselablage(QString datei);
    Serverschluesselablage(const Serverschluesselablage&) = delete;
    Serverschluesselablage& operator=(const Serverschluesselablage&) = delete;

    // "host:port" of a server URL, host lower-case, the port 21 (990 for "ftps") when absent.
    static QString serverKennung(const QUrl& url);

    std::optional<Serverschluessel> eintrag(const QString& server) const;
    QList<Serverschluessel> eintraege() const;
    // Whether the file could be read (an absent file can); when not, a German sentence why.
    bool lesbar() const;
    QString fehler() const;
    // The file this store keeps.
    QString datei() const;

    // The user compared fingerprints: the refused key replaces the pinned one and the refusal
    // is cleared. False when there is no refused key or the file cannot be written.
    bool neuenSchluesselAnnehmen(const QString& server);
    // The user accepts a server that no longer offers TLS: its record is forgotten.
    bool klartextErlauben(const QString& server);

    // For the FTP client. Each writes the file before it returns; false when it could not
    // (then nothing counts as remembered).
    // A TLS contact that succeeded: vouched for by the system, or with this pinned key.
    bool tlsGesehen(const QString& server, bool systemGeprueft, const QByteArray& schluessel);
    // A contact without TLS: noted for a server not seen before, so that its page can say the
    // connection is not encrypted; a record of a server that spoke TLS stays as it is.
    bool klartextGesehen(const QString& server);
    // A key that differs from the remembered one was refused.
    bool schluesselAbgelehnt(const QString& server, const QByteArray& neuerSchluessel);
    // A server that spoke TLS answered without it and was refused.
    bool klartextAbgelehntMerken(const QString& server);

  private:
    // Under lock_: reads the file when the path changed or it was not read yet.
    void laden() const;
    bool speichern(const QMap<QString, Serverschluessel>& neu);
    void melden() const;
    // Changes a server's record (anlegen: made when absent, else false) and writes the file
    // when the record changed.
    bool aendern(const QString& server, bool anlegen,
                 const std::function<void(Serverschluessel&)>& aenderung);

    QString festeDatei_;  // empty: the standard store's path at each call
    mutable std::recursive_mutex lock_;
    mutable QString geladenAus_;
    mutable bool geladen_ = false;
    mutable bool lesbar_ = true;
    mutable QString fehler_;
    mutable QMap<QString, Serverschluessel> eintraege_;
};
