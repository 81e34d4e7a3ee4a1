#include <gtest/gtest.h>

#include <QDir>

#include "platform/Desktopeintrag.h"
#include "platform/Installationsprogramm.h"

// Exec as the freedesktop desktop-entry format reads it: blanks separate, double quotes group (with
// their four escapes), the file field codes become the file or its URL, an entry that takes no
// file or whose quoting is broken gives no command line.
TEST(Desktopeintrag, BefehlszeileAusExec) {
    const QString datei = QStringLiteral("/home/anna/Meine Downloads/Velmora.deb");
    const QString url = QStringLiteral("file:///home/anna/Meine%20Downloads/Velmora.deb");
    const struct {
        const char* exec;
        std::optional<QStringList> zeile;
    } faelle[] = {
        {"gdebi-gtk %f", QStringList{"gdebi-gtk", datei}},
        {"installer --local-filename %F", QStringList{"installer", "--local-filename", datei}},
        {"qapt %U", QStringList{"qapt", url}},
        {"\"/opt/mein installer/bin\" %u", QStringList{"/opt/mein installer/bin", url}},
        {"sh -c \"echo \\\\\"\\$1\\\\\"\" x %f",
         QStringList{"sh", "-c", "echo \"$1\"", "x", datei}},
        {"prog  %i  %f", QStringList{"prog", "--icon", "paket-symbol", datei}},
        {"prog --name=%c %f", QStringList{"prog", "--name=Paketinstallation", datei}},
        {"prog 100%% %d %f", QStringList{"prog", "100%", datei}},
        {"prog --ohne-datei", std::nullopt},
        {"prog \"offen %f", std::nullopt},
        {"prog %x %f", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.exec);
        const QByteArray text = QByteArray("[Desktop Entry]\nName=Paketinstallation\n") +
                                "Icon=paket-symbol\nExec=" + fall.exec + "\n";
        const auto eintrag = Desktopeintrag::ausText("paket.desktop", "/x/paket.desktop", text);
        EXPECT_EQ(eintrag.befehlszeile(datei), fall.zeile);
    }
}

// The group [Desktop Entry] only, the first of a key, string escapes, the name in the user's
// language and the terminal flag.
TEST(Desktopeintrag, Werte) {
    const auto e = Desktopeintrag::ausText(
        "a-b.desktop", "/x/a-b.desktop",
        "# Kommentar\n[Desktop Entry]\nName=Install\nName[de]=Installieren\nName[fr]=Installer\n"
        "Comment=Zeile\\neins\\sund\\\\zwei\nTerminal=true\nName=Zweiter\n"
        "[Desktop Action neu]\nExec=falsch %f\n");
    EXPECT_EQ(e.name(), QStringLiteral("Installieren"));
    EXPECT_EQ(e.wert("Comment"), QStringLiteral("Zeile\neins und\\zwei"));
    EXPECT_TRUE(e.imTerminal());
    EXPECT_EQ(e.wert("Exec"), QString());
    EXPECT_EQ(Desktopeintrag::ausText("ohne-name.desktop", "", "[Desktop Entry]\n").name(),
              QStringLiteral("ohne-name"));
}

// The command that installs a package by hand, as a terminal takes it: below the home folder
// with "~/", quoted where the shell would split or expand the path.
TEST(Installationsprogramm, BefehlFuerDasTerminal) {
    const QString heim = QDir::homePath();
    ASSERT_NE(heim, QStringLiteral("/"));
    const struct {
        QString pfad;
        QString befehl;
    } faelle[] = {
        {heim + "/Downloads/Velmora.deb", "sudo apt-get install ~/Downloads/Velmora.deb"},
        {heim + "/Meine Downloads/Velmora-2.deb",
         "sudo apt-get install ~/'Meine Downloads/Velmora-2.deb'"},
        {heim + "/Down'loads/Velmora.deb", "sudo apt-get install ~/'Down'\\''loads/Velmora.deb'"},
        {heim + "/Übertragungen/Velmora.deb", "sudo apt-get install ~/'Übertragungen/Velmora.deb'"},
        {"/srv/pakete/Velmora.deb", "sudo apt-get install /srv/pakete/Velmora.deb"},
        {"/srv/$HOME/Velmora.deb", "sudo apt-get install '/srv/$HOME/Velmora.deb'"},
        {heim + "x/Velmora.deb", "sudo apt-get install " + heim + "x/Velmora.deb"},
    };
    for (const auto& fall : faelle)
        EXPECT_EQ(Installationsprogramm::befehl(fall.pfad), fall.befehl) << fall.pfad.toStdString();
}
