/*
 * Checks the log file that a Protokolldatei writes while it exists. The tests send messages
 * through Qt's logging inside an inner block, so that the object is destroyed before the file is
 * read back. They cover the form of a line, the escaping of line breaks, the file's permissions,
 * the setting aside of a large file and the default path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <iterator>

#include "platform/Protokolldatei.h"

namespace {

Q_LOGGING_CATEGORY(lcProbe, "velmora.probe")

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Protokolldatei, SchreibtJedeMeldungAlsEineZeileUndNurFuerDenBenutzer) {
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + QStringLiteral("/velmora/velmora.log");
    {
        // The folder in this path doesn't exist yet, so opening the log has to create it.
        Protokolldatei protokoll(pfad);
        ASSERT_TRUE(protokoll.offen());
        qCWarning(lcProbe) << "Probe:lesen erste\nzweite Zeile";
        qCInfo(lcProbe, "Probe:lesen Łukasz €");
    }
    qCWarning(lcProbe, "nach dem Ende");  // no longer written to the file
    const QList<QByteArray> zeilen = lesen(pfad).split('\n');
    // Two messages, each ended by a newline, split into three pieces, the last one empty. The
    // message sent after the block would add a fourth.
    ASSERT_EQ(zeilen.size(), 3) << lesen(pfad).constData();
    EXPECT_TRUE(zeilen[0].contains("warnung velmora.probe: Probe:lesen erste zweite Zeile"));
    EXPECT_TRUE(
        zeilen[1].contains(QStringLiteral("info velmora.probe: Probe:lesen Łukasz €").toUtf8()));
    EXPECT_TRUE(zeilen[2].isEmpty());
    EXPECT_EQ(QFile(pfad).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

// A name from outside (a file name on a server, a report number) may hold any character a
// reader breaks a line at: each message stays one line, the break shown escaped, so no
// message can forge a second entry.
TEST(Protokolldatei, ZeilenumbruecheInDerMeldungWerdenMaskiert) {
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + QStringLiteral("/velmora.log");
    // Has the form of a real entry, so an unescaped break before it would make it look like one.
    const QString falsch = QStringLiteral("warnung velmora.probe: Datenmodell:store gefälscht");
    struct Fall {
        QChar zeichen;
        QString maskiert;
    };
    // The newline itself is missing here because it is replaced by a space, as the first test
    // shows.
    const Fall faelle[] = {
        {u'\r', QStringLiteral("\\r")},
        {u'\v', QStringLiteral("\\v")},
        {u'\f', QStringLiteral("\\f")},
        {QChar(0x1C), QStringLiteral("\\u001c")},
        {QChar(0x1D), QStringLiteral("\\u001d")},
        {QChar(0x1E), QStringLiteral("\\u001e")},
        {QChar(0x85), QStringLiteral("\\u0085")},
        {QChar(0x2028), QStringLiteral("\\u2028")},
        {QChar(0x2029), QStringLiteral("\\u2029")},
    };
    {
        Protokolldatei protokoll(pfad);
        ASSERT_TRUE(protokoll.offen());
        // noquote() matters: QDebug would otherwise quote the string and escape special characters
        // itself, and the raw character would not reach the log.
        for (const Fall& f : faelle)
            qCWarning(lcProbe).noquote()
                << QStringLiteral("Probe:laden Łukasz-€.xml") + f.zeichen + falsch;
    }
    // Split as a reader that knows every line break of Unicode splits it, and the separators
    // that Python's splitlines() breaks at besides.
    const QString text = QString::fromUtf8(lesen(pfad));
    // The pair \r\n stands first so that it counts as one break and not as two.
    static const QRegularExpression umbruch(
        QStringLiteral("\r\n|[\n\r\v\f\\x{1c}\\x{1d}\\x{1e}\u0085\u2028\u2029]"));
    const QStringList zeilen = text.split(umbruch);
    // Nine messages give nine lines and the empty rest after the last newline, ten pieces in all.
    ASSERT_EQ(zeilen.size(), std::size(faelle) + 1) << text.toStdString();
    for (size_t i = 0; i < std::size(faelle); ++i) {
        SCOPED_TRACE(faelle[i].maskiert.toStdString());
        EXPECT_TRUE(zeilen[qsizetype(i)].endsWith(
            QStringLiteral("warnung velmora.probe: Probe:laden Łukasz-€.xml") + faelle[i].maskiert +
            falsch))
            << zeilen[qsizetype(i)].toStdString();
    }
    EXPECT_TRUE(zeilen.last().isEmpty());
}

TEST(Protokolldatei, EineGrosseDateiWirdBeimStartBeiseitegelegt) {
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + QStringLiteral("/velmora.log");
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit is enough for the file to be moved aside at the next start.
        f.write(QByteArray(Protokolldatei::KGroesstGroesse + 1, 'x'));
    }
    {
        Protokolldatei protokoll(pfad);
        qCWarning(lcProbe, "neu");
    }
    // The old file keeps its full size under the added suffix ".1", so nothing of it is cut off.
    EXPECT_EQ(QFile(pfad + QStringLiteral(".1")).size(), Protokolldatei::KGroesstGroesse + 1);
    EXPECT_TRUE(lesen(pfad).endsWith("velmora.probe: neu\n"));
}

TEST(Protokolldatei, LiegtImZustandsordnerDesBenutzers) {
    qputenv("XDG_STATE_HOME", "/tmp/zustand");
    EXPECT_EQ(Protokolldatei::standardpfad(), QStringLiteral("/tmp/zustand/velmora/velmora.log"));
    // A relative value is ignored, and the path falls back to .local/state.
    qputenv("XDG_STATE_HOME", "relativ");
    EXPECT_TRUE(Protokolldatei::standardpfad().endsWith(
        QStringLiteral("/.local/state/velmora/velmora.log")));
    // The variable applies to the whole process, so it is removed for later tests.
    qunsetenv("XDG_STATE_HOME");
}
