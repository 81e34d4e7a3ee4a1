/*
 * Checks how a raw argument list becomes a decision: start with files, show version or help, or
 * refuse. Each test builds its list with zeile() and hands it to the static auswerten(), whose
 * result is asked for action, files, exit status and output text. A table of calls covers the
 * decisions; the tests after it compare the wording of the output.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/Befehlszeile.h"

namespace {

using Aktion = Befehlszeile::Aktion;

// Puts a program path in front, as argv has it. The expected file lists leave it out, so
// auswerten() has to skip the first element.
QStringList zeile(std::initializer_list<const char*> argumente) {
    QStringList liste{QStringLiteral("/usr/bin/velmora")};
    for (const char* a : argumente) liste.append(QString::fromUtf8(a));
    return liste;
}

}  // namespace

TEST(Befehlszeile, WasDerAufrufVerlangt) {
    struct Fall {
        // Refers to an array it does not own. Braced in place inside faelle, that array lives as
        // long as faelle; a Fall copied out would not keep it alive.
        std::initializer_list<const char*> argumente;
        Aktion aktion;
        // In the order typed. Empty for every action but Starten, even if a file came first:
        // "bericht.xml --version" expects none.
        QStringList dateien;
    };
    const Fall faelle[] = {
        {{}, Aktion::Starten, {}},
        {{"bericht.xml"}, Aktion::Starten, {"bericht.xml"}},
        {{"/a/1.xml", "2.xml"}, Aktion::Starten, {"/a/1.xml", "2.xml"}},
        {{"--version"}, Aktion::VersionZeigen, {}},
        {{"--help"}, Aktion::HilfeZeigen, {}},
        {{"-h"}, Aktion::HilfeZeigen, {}},
        {{"bericht.xml", "--version"}, Aktion::VersionZeigen, {}},
        // "--" ends the options: what follows is a file, whatever it looks like.
        {{"--", "-x.xml"}, Aktion::Starten, {"-x.xml"}},
        {{"--", "--version", "--", "-h"}, Aktion::Starten, {"--version", "--", "-h"}},
        {{"a.xml", "--", "-b.xml"}, Aktion::Starten, {"a.xml", "-b.xml"}},
        // A lone dash is an operand by the usual rule.
        {{"-"}, Aktion::Starten, {"-"}},
        {{"-x.xml"}, Aktion::Fehler, {}},
        {{"--versio"}, Aktion::Fehler, {}},
        {{"-version"}, Aktion::Fehler, {}},
        {{"--help=ja"}, Aktion::Fehler, {}},
        {{"a.xml", "-q"}, Aktion::Fehler, {}},
        // Qt's options pass through to Qt; their values are no files.
        {{"-platform", "offscreen", "a.xml"}, Aktion::Starten, {"a.xml"}},
        {{"--platform", "offscreen"}, Aktion::Starten, {}},
        {{"-style", "Fusion", "-reverse", "a.xml"}, Aktion::Starten, {"a.xml"}},
        {{"-style=Fusion", "a.xml"}, Aktion::Starten, {"a.xml"}},
        {{"-session", "1234", "a.xml"}, Aktion::Starten, {"a.xml"}},
        // A Qt option whose value is missing is refused, not fed the next option.
        {{"-platform"}, Aktion::Fehler, {}},
        {{"a.xml", "-style"}, Aktion::Fehler, {}},
        {{"-platform", "offscreen", "--", "-x.xml"}, Aktion::Starten, {"-x.xml"}},
    };
    for (const Fall& f : faelle) {
        const QStringList argumente = zeile(f.argumente);
        const Befehlszeile b = Befehlszeile::auswerten(argumente);
        // Names the failing row, since all rows share the same four checks.
        const std::string was = argumente.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(b.aktion(), f.aktion) << was;
        EXPECT_EQ(b.dateien(), f.dateien) << was;
        // Only a refused line gives 2; showing help or version counts as success and gives 0.
        EXPECT_EQ(b.status(), f.aktion == Aktion::Fehler ? 2 : 0) << was;
        // Starten must stay silent, and every other action must bring text to print.
        EXPECT_EQ(b.ausgabe().isEmpty(), f.aktion == Aktion::Starten) << was;
    }
}

TEST(Befehlszeile, VersionIstDieDesProjekts) {
    const Befehlszeile b = Befehlszeile::auswerten(zeile({"--version"}));
    // Only the shape is fixed, so a new version number needs no change here: "1.10" matches,
    // "1.2.3" does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))
                    .match(Befehlszeile::version())
                    .hasMatch())
        << Befehlszeile::version().toStdString();
    EXPECT_EQ(b.ausgabe(), QStringLiteral("Velmora ") + Befehlszeile::version() + "\n");
}

TEST(Befehlszeile, HilfeUndFehlerAufDeutsch) {
    const QString hilfe = Befehlszeile::auswerten(zeile({"--help"})).ausgabe();
    EXPECT_TRUE(hilfe.startsWith("Aufruf: velmora [OPTION]... [--] [DATEI]...\n"));
    EXPECT_TRUE(hilfe.contains("--version  die Version zeigen und beenden"));
    EXPECT_TRUE(hilfe.endsWith('\n'));

    // The message repeats the refused argument, then gives the usage line and the pointer to
    // --help.
    const QString unbekannt = Befehlszeile::auswerten(zeile({"-x.xml"})).ausgabe();
    EXPECT_EQ(unbekannt,
              "velmora: Unbekannte Option „-x.xml“.\n"
              "Aufruf: velmora [OPTION]... [--] [DATEI]...\n"
              "Mehr zeigt „velmora --help“.\n");
    // Here the option is known but ends the line, so the message differs from the one for an
    // unknown option.
    EXPECT_TRUE(Befehlszeile::auswerten(zeile({"-style"}))
                    .ausgabe()
                    .startsWith("velmora: Die Option „-style“ verlangt einen Wert.\n"));
    // An argument with a placeholder of its own stays as typed.
    EXPECT_TRUE(Befehlszeile::auswerten(zeile({"-%1%2"})).ausgabe().contains("„-%1%2“"));
}
