/*
 * Checks how the default calendar application is found and how a calendar file is handed over. The
 * first test writes a desktop entry and a mimeapps.list and expects the entry's name back; the
 * second swaps in its own functions. That replacement is static state, so it must be reset before
 * other tests run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/Kalenderanbindung.h"

namespace {

void schreiben(const QString& pfad, const QByteArray& inhalt) {
    // Drops the last path part: "/d/applications/x.desktop" gives "/d/applications".
    QDir().mkpath(pfad.section(u'/', 0, -2));
    QFile f(pfad);
    // A failure here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

}  // namespace

// The desktop's default for calendar files, as xdg-mime reads it from the user's folders
// (the test's own XDG folders).
TEST(Kalenderanbindung, StandardanwendungDesDesktops) {
    const QString konfig = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString daten = qEnvironmentVariable("XDG_DATA_HOME");
    // With an empty variable the paths below would start at the root folder.
    ASSERT_FALSE(konfig.isEmpty());
    ASSERT_FALSE(daten.isEmpty());
    schreiben(daten + "/applications/velmora-testkalender.desktop",
              "[Desktop Entry]\nType=Application\nName=Testkalender\nName[de]=Testkalender DE\n"
              "Exec=/bin/true %f\nMimeType=text/calendar;\n[Desktop Action neu]\nName=Neu\n");
    schreiben(konfig + "/mimeapps.list",
              "[Default Applications]\ntext/calendar=velmora-testkalender.desktop\n");
    // The German name wins over the plain one, and the action group's "Neu" must not count.
    EXPECT_EQ(Kalenderanbindung::kalenderanwendung(), QStringLiteral("Testkalender DE"));
    QFile::remove(konfig + "/mimeapps.list");
    QFile::remove(daten + "/applications/velmora-testkalender.desktop");
}

TEST(Kalenderanbindung, ErsatzFuerTests) {
    QStringList uebergeben;
    Kalenderanbindung::setErsatz(Kalenderanbindung::Ersatz{[] { return std::optional<QString>(); },
                                                           [&uebergeben](const QString& p) {
                                                               uebergeben.append(p);
                                                               return true;
                                                           }});
    EXPECT_FALSE(Kalenderanbindung::kalenderanwendung());
    EXPECT_TRUE(Kalenderanbindung::uebergeben(QStringLiteral("/tmp/x.ics")));
    EXPECT_EQ(uebergeben, QStringList{QStringLiteral("/tmp/x.ics")});
    Kalenderanbindung::setErsatz(std::nullopt);
}
