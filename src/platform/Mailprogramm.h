#pragma once

#include <QString>
#include <QStringList>

// One prepared message for the desktop's mail program: the user sends it from there.
struct Mailnachricht {
    QString betreff;
    QString inhalt;
    QStringList an;
    QStringList kopie;
    QStringList blindkopie;
    // Full paths of the files to attach.
    QStringList anhaenge;
};

// Hands a prepared message to the desktop's mail program with "xdg-email" (found on PATH,
// started with an argument list, never through a shell). The to recipients go inside the
// percent-encoded mailto: URI, copies and blind copies as --cc/--bcc, attachments as --attach.
// Addresses holding control characters are left out (they could add header lines); only
// attachments that exist as regular files are passed.
class Mailprogramm {
  public:
    // The arguments of the mail command for the message (without the command itself).
    static QStringList argumente(const Mailnachricht& nachricht);
    // The mailto: URI with the to recipients, percent-encoded and joined by commas.
    static QString mailtoAdresse(const QStringList& an);

    // Starts the mail command and waits up to `wartezeitMs` while the event loop keeps painting
    // (user input is held back). True when it started and either exited with 0 or is still
    // running at the end of the wait (a mail program that stays open counts as handed over);
    // false when it could not start, crashed or exited non-zero.
    static bool uebergeben(const Mailnachricht& nachricht, int wartezeitMs = KWartezeitMs);

    static constexpr int KWartezeitMs = 4000;
    static constexpr const char* KBefehl = "xdg-email";
};
