#include "platform/Protokolldatei.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRecursiveMutex>

namespace {

struct Ausgabe {
    QRecursiveMutex sperre;  // recursive: a warning raised while writing must not deadlock
    QFile datei;
    QtMessageHandler vorher = nullptr;
};

// The handler is a plain function: it reaches the file through this object, which outlives
// every Protokolldatei, so a thread still logging while one is destroyed finds a closed file.
Ausgabe& ausgabe() {
    static Ausgabe instanz;
    return instanz;
}

const char* stufe(QtMsgType typ) {
    switch (typ) {
        case QtDebugMsg:
            return "debug";
        case QtInfoMsg:
            return "info";
        case QtWarningMsg:
            return "warnung";
        case QtCriticalMsg:
            return "kritisch";
        case QtFatalMsg:
            return "fatal";
    }
    return "?";
}

// One line per message: a line break inside the text (a name from outside may hold any)
// would split an entry or forge another one. A line feed becomes a blank, every other
// character a reader may break a line at is escaped.
QString eineZeile(const QString& text) {
    QString zeile;
    zeile.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'\n':
                zeile += QLatin1Char(' ');
                break;
            case u'\r':
                zeile += QLatin1String("\\r");
                break;
            case u'\v':
                zeile += QLatin1String("\\v");
                break;
            case u'\f':
                zeile += QLatin1String("\\f");
                break;
            // File, group and record separators: Python's splitlines() and others end a
            // line there.
            case 0x1C:
            case 0x1D:
            case 0x1E:
            case 0x85:
            case 0x2028:
            case 0x2029:
                zeile += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                break;
            default:
                zeile += c;
        }
    }
    return zeile;
}

void schreiben(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
    Ausgabe& a = ausgabe();
    QtMessageHandler vorher = nullptr;
    {
        QMutexLocker lock(&a.sperre);
        vorher = a.vorher;
        if (a.datei.isOpen()) {
            const QString zeile = eineZeile(text);
            const QByteArray z = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() +
                                 ' ' + stufe(typ) + ' ' +
                                 (kontext.category ? kontext.category : "default") + ": " +
                                 zeile.toUtf8() + '\n';
            a.datei.write(z);
            a.datei.flush();
        }
    }
    if (vorher) vorher(typ, kontext, text);
}

}  // namespace

QString Protokolldatei::standardpfad() {
    QString basis = qEnvironmentVariable("XDG_STATE_HOME");
    if (basis.isEmpty() || !QDir::isAbsolutePath(basis))
        basis = QDir::homePath() + QStringLiteral("/.local/state");
    return basis + QStringLiteral("/velmora/velmora.log");
}

Protokolldatei::Protokolldatei(const QString& pfad) : m_pfad(pfad) {
    Ausgabe& a = ausgabe();
    const QFileInfo info(m_pfad);
    QDir().mkpath(info.absolutePath());
    if (info.exists() && info.size() > KGroesstGroesse) {
        const QString alt = m_pfad + QStringLiteral(".1");
        QFile::remove(alt);
        QFile::rename(m_pfad, alt);
    }
    QMutexLocker lock(&a.sperre);
    a.datei.setFileName(m_pfad);
    // Made with the owner's rights only, never readable by others for a moment; an older
    // file is narrowed as well.
    const auto nurEigentuemer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (a.datei.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, nurEigentuemer))
        a.datei.setPermissions(nurEigentuemer);
    a.vorher = qInstallMessageHandler(schreiben);
}

Protokolldatei::~Protokolldatei() {
    Ausgabe& a = ausgabe();
    QMutexLocker lock(&a.sperre);
    qInstallMessageHandler(a.vorher);
    a.vorher = nullptr;
    a.datei.close();
}

bool Protokolldatei::offen() const {
    QMutexLocker lock(&ausgabe().sperre);
    return ausgabe().datei.isOpen();
}
