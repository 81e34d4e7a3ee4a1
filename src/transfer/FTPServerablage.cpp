/*
 * Derives from a configuration where its data lies on an FTP server, and words the status
 * sentences for contents that cannot be carried there. The functions are static and keep no state:
 * a caller passes the configuration, a name or a mask and gets a value back. Folder names come
 * from the configuration's model with a fallback name, file names go through FTPClient's character
 * replacement, and the checks for group files and temporary files are passed on to the classes
 * that own those rules.
 */
#include "transfer/FTPServerablage.h"

#include <QGuiApplication>

#include "files/Stammdatentabellen.h"
#include "platform/AtomicFile.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "transfer/FTPClient.h"

const QString FTPServerablage::einstellungen = QStringLiteral("einstellungen");
const QString FTPServerablage::logo = QStringLiteral("logo");
const QString FTPServerablage::hintergrundFolgeseiten = QStringLiteral("hintergrund-folgeseiten");
const QString FTPServerablage::archiv = QStringLiteral("Archiv");
const QString FTPServerablage::offeneBerichte = QStringLiteral("OffeneBerichte");
const QString FTPServerablage::arbeitsauftraegeNeu = QStringLiteral("ArbeitsauftraegeNeu");
const QString FTPServerablage::arbeitsauftraegeBearbeitet =
    QStringLiteral("ArbeitsauftraegeBearbeitet");
const QString FTPServerablage::auftraggebername = QStringLiteral("_name_");

QString FTPServerablage::verzeichnisSynchronisierung(const Applikationskonfiguration& konfiguration,
                                                     bool lokal) {
    const auto modell = konfiguration.datenmodell();
    if (lokal && modell->synchronisierungFTPlokalVerzeichnisManuell())
        return modell->synchronisierungFTPlokalVerzeichnis();
    if (!lokal && modell->synchronisierungFTPglobalVerzeichnisManuell())
        return modell->synchronisierungFTPglobalVerzeichnis();
    // Each server looks at its own flag only: with just the global folder set by hand, the local
    // server still gets this name.
    return konfiguration.applikationsname();
}

QString FTPServerablage::verzeichnisArbeitsauftraege(
    const Applikationskonfiguration& konfiguration) {
    const auto modell = konfiguration.datenmodell();
    if (modell->synchronisierungFTPlokalVerzeichnisManuell())
        return modell->synchronisierungFTPlokalVerzeichnis();
    return anzeigename();
}

QString FTPServerablage::verzeichnisArchivzusammenfassung(
    const Applikationskonfiguration& konfiguration) {
    return verzeichnisSynchronisierung(konfiguration, true);
}

QString FTPServerablage::anzeigename() {
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Velmora") : name;
}

std::optional<QString> FTPServerablage::berichtDateiname(const QString& berichtNr) {
    if (berichtNr.trimmed().isEmpty()) return std::nullopt;
    // The untrimmed number is converted, so " 12" gives "_12.xml". Different numbers can meet in
    // one name: "12/24" and "12.24" both become "12_24.xml", the case gleicherDateiname words.
    return FTPClient::transformationDateiname(berichtNr) + QStringLiteral(".xml");
}

QString FTPServerablage::ohneBerichtsnummer() {
    return QStringLiteral(
        "Ein Bericht ohne Berichtsnummer wurde nicht auf den ftp-Server übertragen. Bitte "
        "vergeben Sie ihm eine Berichtsnummer.");
}

QString FTPServerablage::gleicherDateiname(const QString& art, const QStringList& nummern,
                                           const QString& ort, const QString& ausweg) {
    QStringList genannt;
    for (const QString& nummer : nummern)
        genannt.append(QLatin1Char('\'') + nummer + QLatin1Char('\''));
    // takeLast needs a non-empty list, so nummern must hold at least one number. Three numbers
    // give "'1', '2' und '3'".
    const QString letzte = genannt.takeLast();
    return QStringLiteral(
               "Die %1 %2 und %3 ergeben denselben ftp-Inhalt '%4' und wurden daher nicht auf "
               "den ftp-Server übertragen. ")
               .arg(art, genannt.join(QStringLiteral(", ")), letzte, ort) +
           (ausweg.isEmpty()
                ? QStringLiteral("Bitte vergeben Sie einem der %1 eine andere Berichtsnummer.")
                      .arg(art)
                : ausweg);
}

bool FTPServerablage::istMaterialdatei(const QString& name, const QString& material,
                                       const QString& materialFreitext) {
    // The free-text base name may itself begin with the material base name, hence the second test.
    // It is skipped for an empty name, because every string starts with the empty one and no file
    // would be left.
    return !material.isEmpty() && name.startsWith(material) &&
           !(!materialFreitext.isEmpty() && name.startsWith(materialFreitext));
}

bool FTPServerablage::istMaterialgruppendatei(const QString& name, const QString& material) {
    return Stammdatentabellen::istGruppendatei(name, material);
}

bool FTPServerablage::istUnterbrocheneSpeicherung(const QString& name) {
    return AtomicFile::isTemporary(name);
}

QString FTPServerablage::zuGross(const QString& url, qint64 grenze) {
    // The shift gives whole megabytes, rounded down: 64 << 20 bytes are shown as 64.
    return QStringLiteral(
               "Der ftp-Inhalt '%1' ist größer als %2 MB und wird daher nicht geladen. Bitte "
               "prüfen Sie die Datei am ftp-Server.")
        .arg(url, QString::number(grenze >> 20));
}

qint32 FTPServerablage::maskeFuerServer(qint32 maske, bool lokal) {
    // A mask of 0x304 becomes 0x004 on the global server and stays 0x304 on the local one.
    return lokal ? (maske & kLokal) : (maske & kGlobal);
}

std::optional<QStringList> FTPServerablage::ordnerpfad(const QString& pfad) {
    // Empty parts are kept on purpose: "/Nord", "Nord//Ost", "Nord/" and an empty path each yield
    // an empty segment and are refused below.
    const QStringList segmente = pfad.split(QLatin1Char('/'));
    for (const QString& segment : segmente) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        for (const QChar c : segment)
            if (c.category() == QChar::Other_Control || c == QLatin1Char('\\')) return std::nullopt;
    }
    return segmente;
}
