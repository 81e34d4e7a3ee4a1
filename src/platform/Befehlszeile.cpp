/*
 * Sorts the arguments in one pass into files, the program's own options and Qt's options. Files
 * collect in the result, while help, version or a refused option ends the pass at once through
 * antwort(). Qt's options are only recognised and stepped over here, so the tables must say
 * correctly which of them take a value.
 */
#include "platform/Befehlszeile.h"

#include <array>

#include "Version.h"

namespace {

// Qt's own options, which QGuiApplication and QApplication take from the command line.
constexpr std::array kQtOptionenMitWert = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "name",          "title",  "visual",
};
// The argument after one of these is judged on its own. An option that takes a value must not
// stand here, or its value would be opened as a file.
constexpr std::array kQtOptionenOhneWert = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// Qt's options that carry their value after "=".
constexpr std::array kQtOptionenMitGleich = {"style=", "stylesheet=", "qmljsdebugger="};

const QString& aufruf() {
    static const QString text = QStringLiteral("Aufruf: velmora [OPTION]... [--] [DATEI]...\n");
    return text;
}

QString hilfe() {
    return aufruf() +
           QStringLiteral(
               "Stundenberichte der Tablets vorbereiten, vervollständigen und versenden.\n"
               "\n"
               "Jede DATEI ist ein Stundenbericht (XML), den Velmora nach dem Start in die\n"
               "gewählte Applikationskonfiguration importiert. Läuft Velmora schon, übernimmt\n"
               "das laufende Programm die Dateien.\n"
               "\n"
               "Optionen:\n"
               "  -h, --help     diese Hilfe zeigen und beenden\n"
               "      --version  die Version zeigen und beenden\n"
               "      --         Ende der Optionen: alle folgenden Argumente sind Dateien,\n"
               "                 auch wenn sie mit „-“ beginnen\n"
               "\n"
               "Dazu die Optionen von Qt, z. B. -platform NAME oder -style NAME.\n");
}

QString fehler(const QString& text) {
    return QStringLiteral("velmora: ") + text + QLatin1Char('\n') + aufruf() +
           QStringLiteral("Mehr zeigt „velmora --help“.\n");
}

template <std::size_t N>
bool enthaelt(const std::array<const char*, N>& namen, const QString& name) {
    for (const char* n : namen)
        if (name == QLatin1String(n)) return true;
    return false;
}

// The entries end in "=", so "style=fusion" matches while "styles" does not.
template <std::size_t N>
bool beginntMit(const std::array<const char*, N>& namen, const QString& name) {
    for (const char* n : namen)
        if (name.startsWith(QLatin1String(n))) return true;
    return false;
}

}  // namespace

Befehlszeile Befehlszeile::antwort(Aktion aktion, QString ausgabe) {
    Befehlszeile ergebnis;
    ergebnis.aktion_ = aktion;
    ergebnis.ausgabe_ = std::move(ausgabe);
    return ergebnis;
}

QString Befehlszeile::version() { return QStringLiteral(VELMORA_VERSION); }

Befehlszeile Befehlszeile::auswerten(const QStringList& argumente) {
    Befehlszeile ergebnis;
    bool optionenEnden = false;
    // Index 0 is the program's own name. With nothing after it the result stays at Starten without
    // files.
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& argument = argumente.at(i);
        // A lone "-" is an operand by the usual rule, not an option.
        if (optionenEnden || !argument.startsWith(QLatin1Char('-')) || argument.size() == 1) {
            ergebnis.dateien_.append(argument);
            continue;
        }
        // Only the first "--" is consumed. A second one is caught by the branch above and counts
        // as a file.
        if (argument == QLatin1String("--")) {
            optionenEnden = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return antwort(Aktion::HilfeZeigen, hilfe());
        if (argument == QLatin1String("--version"))
            return antwort(Aktion::VersionZeigen,
                           QStringLiteral("Velmora ") + version() + QLatin1Char('\n'));
        // Qt takes its options with one dash or two.
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        // The value is part of the same argument here: "--style=fusion" becomes "style=fusion" and
        // is passed over as a whole.
        if (enthaelt(kQtOptionenOhneWert, name) || beginntMit(kQtOptionenMitGleich, name)) continue;
        // The value is the next argument, whatever it looks like. In "-platform offscreen a.xml"
        // the index moves past "offscreen" and only "a.xml" becomes a file; in "-style --help" the
        // "--help" is the style's value and shows no help.
        if (enthaelt(kQtOptionenMitWert, name)) {
            if (i + 1 >= argumente.size())
                return antwort(Aktion::Fehler, fehler(QStringLiteral("Die Option „%1“ verlangt "
                                                                     "einen Wert.")
                                                          .arg(argument)));
            ++i;
            continue;
        }
        return antwort(Aktion::Fehler,
                       fehler(QStringLiteral("Unbekannte Option „%1“.").arg(argument)));
    }
    return ergebnis;
}
