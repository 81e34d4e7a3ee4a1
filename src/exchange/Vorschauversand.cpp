#include "exchange/Vorschauversand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "model/Stundenbericht.h"
#include "platform/Logging.h"
#include "store/Berichtsliste.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace Vorschauversand {

void empfaengerSetzen(Mailnachricht& n, qint32 maske, const QStringList& intern,
                      const QStringList& bcc, const QString& rechnungsadresseMail,
                      const QString& ausfuehrungsortMail) {
    if (maske & Intern) n.an.append(intern);
    QStringList& kunden = n.an.isEmpty() ? n.an : n.kopie;
    if ((maske & Rechnungsadresse) && !rechnungsadresseMail.isEmpty())
        kunden.append(rechnungsadresseMail);
    if ((maske & Ausfuehrungsort) && !ausfuehrungsortMail.isEmpty())
        kunden.append(ausfuehrungsortMail);
    if (maske & Bcc) n.blindkopie.append(bcc);
}

QString anhangname(const QString& basis, const QString& archivname) {
    QString sicher;
    for (const QChar c : basis) {
        const bool ersetzen = c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
                              c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
                              c == QChar::ParagraphSeparator;
        sicher += ersetzen ? QChar(u'_') : c;
    }
    const QString rest = QStringLiteral("_") + archivname;
    const qsizetype frei = Datenmodell::maximaleNamenslaenge - rest.toUtf8().size();
    while (sicher.toUtf8().size() > std::max<qsizetype>(frei, 0)) sicher.chop(1);
    // A cut surrogate pair would leave half a character.
    if (!sicher.isEmpty() && sicher.back().isHighSurrogate()) sicher.chop(1);
    return sicher + rest;
}

QString anhangordnerVorbereiten(const QString& datenordner) {
    if (datenordner.isEmpty()) return {};
    const QString ordner = QDir(datenordner).filePath(QStringLiteral("Anhang"));
    const QFileInfo info(ordner);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        QFile::remove(ordner);
    } else if (info.isDir()) {
        // QDir::removeRecursively removes links inside without following them.
        if (!QDir(ordner).removeRecursively())
            qCWarning(lcExchange) << "Vorschauversand:anhangordnerVorbereiten nicht geleert";
    }
    if (!QDir(datenordner).exists() || !QDir(datenordner).mkdir(QStringLiteral("Anhang"))) {
        if (!QFileInfo(ordner).isDir() || QFileInfo(ordner).isSymLink()) return {};
    }
    return ordner;
}

QString kopieren(const QString& quelle, const QString& ordner, const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(u'/') || name.contains(QChar(0)) || ordner.isEmpty())
        return {};
    const QString ziel = QDir(ordner).filePath(name);
    if (QFileInfo(ziel).absolutePath() != QFileInfo(ordner).absoluteFilePath()) return {};
    QFile::remove(ziel);
    if (!QFile::copy(quelle, ziel)) {
        qCWarning(lcExchange) << "Vorschauversand:kopieren fehlgeschlagen" << name;
        return {};
    }
    return ziel;
}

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
        pfade.append(ordner.filePath(info.fileName()));
    }
    return pfade;
}

void naechsterBericht(DatenmodellApplikation& modell, bool neu) {
    const auto liste = modell.stundenberichte();
    if (neu || !liste) {
        modell.neuerBericht(true);
        return;
    }
    const auto gesendet = modell.aktuellerBericht();
    if (gesendet) liste->removeOne(gesendet.get());
    if (liste->isEmpty()) {
        modell.neuerBericht(false);
        return;
    }
    modell.setAktuellerBericht(liste->at(liste->size() - 1));
}

}  // namespace Vorschauversand
