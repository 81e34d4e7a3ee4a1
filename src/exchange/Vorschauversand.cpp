/*
 * Prepares what is needed to mail a report and moves on to the next one afterwards. Recipients are
 * sorted into a message by a bit mask, and attachments are copied under a cleaned name into a
 * folder that is emptied beforehand. anhangordnerVorbereiten supplies the folder for kopieren and
 * anhangname can supply the name; failures there come back as an empty string.
 */
#include "exchange/Vorschauversand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "platform/Utf8Kuerzung.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace Vorschauversand {

void empfaengerSetzen(Mailnachricht& n, qint32 maske, const QStringList& intern,
                      const QStringList& bcc, const QString& rechnungsadresseMail,
                      const QString& ausfuehrungsortMail) {
    if (maske & Intern) n.an.append(intern);
    // Chosen once, after the internal addresses: if there are any, both customer addresses go to
    // the copy, otherwise both become main recipients. Choosing again for the second address would
    // split them, as the first would already have filled n.an.
    QStringList& kunden = n.an.isEmpty() ? n.an : n.kopie;
    if ((maske & Rechnungsadresse) && !rechnungsadresseMail.isEmpty())
        kunden.append(rechnungsadresseMail);
    if ((maske & Ausfuehrungsort) && !ausfuehrungsortMail.isEmpty())
        kunden.append(ausfuehrungsortMail);
    if (maske & Bcc) n.blindkopie.append(bcc);
}

namespace {

// Characters that would split or hide parts of an attachment's file name.
QString sichererName(QStringView text) {
    QString sicher;
    sicher.reserve(text.size());
    for (const QChar c : text) {
        const bool ersetzen = c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
                              c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
                              c == QChar::ParagraphSeparator;
        sicher += ersetzen ? QChar(u'_') : c;
    }
    return sicher;
}

}  // namespace

// Joins base and archive name with "_" and keeps the result within the limit, counted in UTF-8
// bytes. The base gives way first: if the limit were 100 and "_" with the archive name took 40,
// the base would keep at most 60.
QString anhangname(const QString& basis, const QString& archivname) {
    constexpr qsizetype grenze = Datenmodell::maximaleNamenslaenge;
    const QString name = sichererName(archivname);
    const QString rest = QStringLiteral("_") + name;
    const qsizetype restBytes = Utf8Kuerzung::bytes(rest);
    if (restBytes > grenze) {
        // An archive name too long on its own (only a foreign file can be): the base goes, and
        // the name keeps its ending.
        const qsizetype punkt = name.lastIndexOf(u'.');
        // A dot at the very start does not count as the beginning of an ending; the whole name is
        // then the stem. The 1 taken off the limit below is the byte of the leading "_".
        const QStringView stamm = QStringView(name).left(punkt > 0 ? punkt : name.size());
        const QString endung =
            Utf8Kuerzung::gekuerzt(QStringView(name).mid(stamm.size()), grenze - 1);
        return QStringLiteral("_") +
               Utf8Kuerzung::gekuerzt(stamm, grenze - 1 - Utf8Kuerzung::bytes(endung)) + endung;
    }
    return Utf8Kuerzung::gekuerzt(sichererName(basis), grenze - restBytes) + rest;
}

QString anhangordnerVorbereiten(const QString& datenordner) {
    if (datenordner.isEmpty()) return {};
    const QString ordner = QDir(datenordner).filePath(QStringLiteral("Anhang"));
    const QFileInfo info(ordner);
    // The link is tested first because exists() follows it and is false for a dangling one.
    // Removing it deletes the link, not its target.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        QFile::remove(ordner);
    } else if (info.isDir()) {
        // QDir::removeRecursively removes links inside without following them.
        if (!QDir(ordner).removeRecursively())
            qCWarning(lcExchange) << "Vorschauversand:anhangordnerVorbereiten nicht geleert";
    }
    // mkdir also fails when the folder is still there because it could not be removed; a real
    // folder is then accepted, with what is left in it. A missing data folder is not created.
    if (!QDir(datenordner).exists() || !QDir(datenordner).mkdir(QStringLiteral("Anhang"))) {
        if (!QFileInfo(ordner).isDir() || QFileInfo(ordner).isSymLink()) return {};
    }
    return ordner;
}

QString kopieren(const QString& quelle, const QString& ordner, const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(u'/') || name.contains(QChar(0)) || ordner.isEmpty())
        return {};
    // Joined as text: QDir::filePath would take a name beginning with ":" for a resource.
    const QString ziel = ordner + u'/' + name;
    // Checks on the joined path that the target lies directly in the folder.
    if (QFileInfo(ziel).absolutePath() != QFileInfo(ordner).absoluteFilePath()) return {};
    // QFile::copy does not overwrite, so an older file must go first; if the copy then fails, that
    // file is gone.
    QFile::remove(ziel);
    if (!QFile::copy(quelle, ziel)) {
        qCWarning(lcExchange) << "Vorschauversand:kopieren fehlgeschlagen" << name;
        return {};
    }
    return ziel;
}

// Returns the regular PDF files directly in the folder, sorted by name. The ending is compared
// with case, so "agb.PDF" is left out, as are links.
QStringList zusatzanhaenge(const QString& konfigurationsordner) {
    QStringList pfade;
    if (konfigurationsordner.isEmpty()) return pfade;
    const QDir ordner(konfigurationsordner);
    const QFileInfoList eintraege =
        ordner.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : eintraege) {
        if (!info.fileName().endsWith(QLatin1String(".pdf"), Qt::CaseSensitive)) continue;
        if (!info.isFile() || info.isSymLink()) continue;
        qCInfo(lcExchange).noquote() << QStringLiteral("Zusatzanhang: %1").arg(info.fileName());
        pfade.append(konfigurationsordner + u'/' + info.fileName());
    }
    return pfade;
}

void naechsterBericht(DatenmodellApplikation& modell, bool neu) {
    const auto liste = modell.stundenberichte();
    if (neu || !liste) {
        modell.neuerBericht(true);
        return;
    }
    // Holding the pointer keeps the report alive while it is taken out of the list. With A, B and
    // C in the list and B current, A and C remain and C, the last, becomes current.
    const auto gesendet = modell.aktuellerBericht();
    if (gesendet) liste->removeOne(gesendet.get());
    if (liste->isEmpty()) {
        modell.neuerBericht(false);
        return;
    }
    modell.setAktuellerBericht(liste->at(liste->size() - 1));
}

}  // namespace Vorschauversand
