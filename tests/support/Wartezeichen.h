#pragma once

#include <QRegularExpression>
#include <QStringList>

// The FTP client's log lines that tell of a wait for a time-out: a pause before a read is tried
// again, a close that waited out its limit for the server's end, a libcurl time-out (a
// connection, an answer or data that did not come in time), a data connection refused and
// tried again on a new connection. A step whose log shows none waited for nothing, however long
// a loaded machine took for it.
inline QStringList wartezeilen(const QStringList& log) {
    static const QRegularExpression muster(
        QStringLiteral(R"(^FTPClient:get\(.*\) - (Pause \d+ ms|\d+)$|^FTPClient:schliessen|)"
                       R"(^FTPClient:sitzung\(|timed out|timeout)"),
        QRegularExpression::CaseInsensitiveOption);
    return log.filter(muster);
}
