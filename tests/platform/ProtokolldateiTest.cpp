#include <gtest/gtest.h>

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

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
        Protokolldatei protokoll(pfad);
        ASSERT_TRUE(protokoll.offen());
        qCWarning(lcProbe) << "Probe:lesen erste\nzweite Zeile";
        qCInfo(lcProbe, "Probe:lesen Łukasz €");
    }
    qCWarning(lcProbe, "nach dem Ende");  // no longer written to the file
    const QList<QByteArray> zeilen = lesen(pfad).split('\n');
    ASSERT_EQ(zeilen.size(), 3) << lesen(pfad).constData();
    EXPECT_TRUE(zeilen[0].contains("warnung velmora.probe: Probe:lesen erste zweite Zeile"));
    EXPECT_TRUE(
        zeilen[1].contains(QStringLiteral("info velmora.probe: Probe:lesen Łukasz €").toUtf8()));
    EXPECT_TRUE(zeilen[2].isEmpty());
    EXPECT_EQ(QFile(pfad).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST(Protokolldatei, EineGrosseDateiWirdBeimStartBeiseitegelegt) {
    QTemporaryDir ordner;
    const QString pfad = ordner.path() + QStringLiteral("/velmora.log");
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(Protokolldatei::KGroesstGroesse + 1, 'x'));
    }
    {
        Protokolldatei protokoll(pfad);
        qCWarning(lcProbe, "neu");
    }
    EXPECT_EQ(QFile(pfad + QStringLiteral(".1")).size(), Protokolldatei::KGroesstGroesse + 1);
    EXPECT_TRUE(lesen(pfad).endsWith("velmora.probe: neu\n"));
}

TEST(Protokolldatei, LiegtImZustandsordnerDesBenutzers) {
    qputenv("XDG_STATE_HOME", "/tmp/zustand");
    EXPECT_EQ(Protokolldatei::standardpfad(), QStringLiteral("/tmp/zustand/velmora/velmora.log"));
    qputenv("XDG_STATE_HOME", "relativ");
    EXPECT_TRUE(Protokolldatei::standardpfad().endsWith(
        QStringLiteral("/.local/state/velmora/velmora.log")));
    qunsetenv("XDG_STATE_HOME");
}
