/*
 * Hands PDF bytes held in memory to the poppler-utils programs and turns what they print or write
 * into strings, numbers and images. Most functions go through ausfuehren, which stores the bytes
 * in a temporary file, runs one program on it and returns its output; bildinhalte runs its own
 * process because its result is files. A failing program shows as an empty result or -1, not as a
 * test failure, so the caller has to check.
 */
#include "support/PdfWerkzeuge.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/AtomicFile.h"

namespace PdfWerkzeuge {
namespace {

QString ausfuehren(const QString& programm, QStringList argumente, const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bericht.pdf"));
    if (!AtomicFile::write(pfad, pdf)) return {};
    argumente << pfad;
    // Without "-" pdftotext writes a text file beside the PDF and prints nothing.
    if (programm == QLatin1String("pdftotext")) argumente << QStringLiteral("-");
    if (programm == QLatin1String("pdfimages")) argumente.insert(0, QStringLiteral("-list"));
    QProcess p;
    p.start(programm, argumente);
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // gives an empty string too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString feld(const QString& info, const QString& name) {
    // The name goes into the pattern unescaped. With MultilineOption ^ and $ match at each line,
    // so for "Pages" the line "Pages:   3" gives "3".
    const QRegularExpression re(QStringLiteral("^") + name + QStringLiteral(":\\s*(.*)$"),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

QString info(const QByteArray& pdf) { return ausfuehren(QStringLiteral("pdfinfo"), {}, pdf); }

QString text(const QByteArray& pdf, int seite) {
    QStringList args{QStringLiteral("-layout")};
    if (seite > 0) {
        args << QStringLiteral("-f") << QString::number(seite) << QStringLiteral("-l")
             << QString::number(seite);
    }
    return ausfuehren(QStringLiteral("pdftotext"), args, pdf);
}

int seiten(const QByteArray& pdf) {
    bool ok = false;
    const int n = feld(info(pdf), QStringLiteral("Pages")).toInt(&ok);
    // An empty field, from a failed pdfinfo or a missing line, does not convert, so ok is false
    // and the result is -1.
    return ok ? n : -1;
}

QString seitengroesse(const QByteArray& pdf) {
    return feld(info(pdf), QStringLiteral("Page size"));
}

QStringList bilder(const QByteArray& pdf) {
    QStringList zeilen =
        ausfuehren(QStringLiteral("pdfimages"), {}, pdf).split(u'\n', Qt::SkipEmptyParts);
    // heading and dashes
    return zeilen.size() >= 2 ? zeilen.mid(2) : QStringList();
}

QList<QImage> bildinhalte(const QByteArray& pdf) {
    QList<QImage> ergebnis;
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bericht.pdf"));
    if (!AtomicFile::write(pfad, pdf)) return ergebnis;
    QProcess p;
    p.start(QStringLiteral("pdfimages"),
            {QStringLiteral("-png"), pfad, dir.filePath(QStringLiteral("bild"))});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return ergebnis;
    // pdfimages numbers its files with leading zeros (bild-000.png, bild-001.png), so sorting by
    // name gives the order of extraction. The images are loaded here, before the temporary folder
    // goes with dir.
    const QStringList namen =
        QDir(dir.path()).entryList({QStringLiteral("bild-*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : namen) ergebnis.append(QImage(dir.filePath(name)));
    return ergebnis;
}

QByteArray lesen(const QString& pfad) {
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

double wortOben(const QByteArray& pdf, const QString& wort, int seite) {
    const QString html =
        ausfuehren(QStringLiteral("pdftotext"),
                   {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(seite),
                    QStringLiteral("-l"), QString::number(seite)},
                   pdf);
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The whole word must match: "Summe" does not find "Summe:", as pdftotext splits words at
        // white space.
        if (m.captured(2) == wort) return m.captured(1).toDouble();
    }
    return -1;
}

}  // namespace PdfWerkzeuge
