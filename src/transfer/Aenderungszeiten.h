#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The modification times a server states one file at a time (MDTM, RFC 3659), for servers
// whose listing gives no exact time: reading the answers, the rule for a time too recent to be
// trusted, and which servers refused the command. A refusal is kept for the whole run of the
// program, so that the command is not sent to that server again.
class Aenderungszeiten {
  public:
    // "YYYYMMDDHHMMSS[.s...]" (UTC) of an answer line "213 YYYYMMDDHHMMSS[.s...]"; none for any
    // other line.
    static std::optional<QString> zeitAusAntwort(const QByteArray& zeile);
    // The times the last n answers of a request state, in order, when it ended with n commands
    // that each got one answer (the final line of each: a code and a blank); a refused command
    // gives none. Empty when the request holds fewer answers.
    static QList<std::optional<QString>> zeitenAusAntworten(const QList<QByteArray>& antworten,
                                                            qsizetype n);
    // Whether an answer code refuses a command as unknown (500, 502, 504).
    static bool unbekannt(long code);

    // A server's time as UTC; none when it does not read.
    static std::optional<QDateTime> alsZeitpunkt(const QString& zeit);
    // Whether a time is too close to the moment it was asked (to now, when that is not known) to
    // be trusted: the file may change again within the same second without its time showing
    // it. The earlier of the two counts. A server may state its local time as UTC, so the
    // moment is taken in every zone (whole quarter hours within 14 hours of UTC): a time within
    // two seconds of it in any of them is too recent, and so is a time ahead of it in all.
    static bool jung(const QDateTime& zeit, const QDateTime& gefragt = {});

    // Servers ("host:port") that refused MDTM as unknown.
    static bool abgelehnt(const QString& server);
    static void ablehnungMerken(const QString& server);
};
