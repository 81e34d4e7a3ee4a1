#pragma once

#include <QString>
#include <QStringList>

// The error sentences of a transfer run, in the order they arose, with those that hold
// something back on purpose (refusals: the sentence says why and what the user does) told
// apart from failures of the server or the transfer. A run left incomplete only by refusals
// closes by pointing to its sentences: neither a repetition nor the server settings change
// what it held back. Not locked: the job that keeps it guards it.
class Fehlersaetze {
  public:
    void fehler(const QString& satz);
    void verweigerung(const QString& satz);
    void leeren();

    const QStringList& saetze() const { return saetze_; }
    // There are sentences and every one is a refusal.
    bool nurVerweigerungen() const;

    // The closing sentence of a run left incomplete: unvollstaendig ("Der Abgleich … konnte
    // nicht vollständig durchgeführt werden.") and where the user goes from there; nurVerweigert
    // when only refusals kept it from completing.
    static QString abschluss(const QString& unvollstaendig, bool nurVerweigert);

    // The refusals of an FTP server's connection (server: "host:port"; fingerprints as
    // Serverschluessel gives them, an empty former one for a certificate the system vouched
    // for).
    static QString schluesselGeaendert(const QString& server, const QString& bisher,
                                       const QString& jetzt);
    static QString klartextAbgelehnt(const QString& server);
    // A server with a key the system does not vouch for, while the remembered keys cannot be
    // read or written (grund: why, or the file).
    static QString schluesselUnbekannt(const QString& server, const QString& grund);
    // A server that refused a data connection because it did not resume the control
    // connection's TLS session (also on a new connection).
    static QString sitzungNichtFortgesetzt(const QString& server);
    // An upload not made because the record of its temporary name could not be written.
    static QString vermerkNichtGeschrieben(const QString& datei, const QString& grund);
    // What the server page shows of a connection's protection.
    static inline const QString verschluesselt = QStringLiteral("verschlüsselt");
    static inline const QString unverschluesselt = QStringLiteral("unverschlüsselt");
    static QString unverschluesseltHinweis();

  private:
    QStringList saetze_;
    qsizetype verweigerungen_ = 0;
};
