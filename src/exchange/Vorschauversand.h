#pragma once

#include <QString>
#include <QStringList>

#include "platform/Mailprogramm.h"

class DatenmodellApplikation;
class Stundenbericht;

// The message that hands a report from the preview to the mail program, free of widgets: the
// recipients by the configuration's recipient mask, the copies of the archived files in the
// folder "Anhang" of the application's folder, and the attachments by the settings.
namespace Vorschauversand {

// Bits of the recipient mask `mailEmpfaenger`.
enum Empfaengerbit { Intern = 1, Bcc = 2, Rechnungsadresse = 4, Ausfuehrungsort = 8 };

// Internal addresses as to recipients (bit 1); the invoice (bit 4) and place-of-work (bit 8)
// e-mails, when not empty, as cc recipients when there is an internal one, else as to
// recipients; the Bcc addresses as blind copies (bit 2). Addresses as they are, duplicates stay.
void empfaengerSetzen(Mailnachricht& nachricht, qint32 maske, const QStringList& intern,
                      const QStringList& bcc, const QString& rechnungsadresseMail,
                      const QString& ausfuehrungsortMail);

// The name of an attachment copy, "<basis>_<archive name>", as one safe file-name component:
// control characters (NUL, CR, LF, ...), "/" and "\" of either part become "_", and the base is
// cut (at a character boundary) so that the name stays within the file systems' 255 bytes; an
// archive name too long on its own is cut before its ending and goes without the base.
QString anhangname(const QString& basis, const QString& archivname);

// Removes the folder "Anhang" in the application's folder with its contents (links inside are
// removed, never followed; a link in the folder's place is removed itself) and creates it
// again; its parent is not created. The folder's path, empty when it could not be made.
QString anhangordnerVorbereiten(const QString& datenordner);

// Copies the file into the folder under the name; the copy's path, empty when it failed (a
// name that would leave the folder is refused). The path is the folder and the name joined as
// they are: no name (one beginning with ":", say) changes its meaning.
QString kopieren(const QString& quelle, const QString& ordner, const QString& name);

// The regular files of the configuration folder (no sub-folders) whose names end in ".pdf",
// exact case, sorted by name.
QStringList zusatzanhaenge(const QString& konfigurationsordner);

// After a send: with neu a new empty report replaces the sent one; otherwise the sent report
// leaves the open reports and the last remaining one becomes current (a new one when none is
// left).
void naechsterBericht(DatenmodellApplikation& modell, bool neu);

}  // namespace Vorschauversand
