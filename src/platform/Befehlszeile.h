#pragma once

#include <QString>
#include <QStringList>

// The program's command line: whether to start, to answer --version or --help, or to refuse
// an option, and the report files to open. Read before the application object exists, so
// that --version and --help answer without a display. Qt's own options (-platform NAME,
// -style NAME, ...) pass through to Qt; "--" ends the options, so every argument after it is
// a file, whatever it begins with.
class Befehlszeile {
  public:
    enum class Aktion { Starten, VersionZeigen, HilfeZeigen, Fehler };

    // The arguments as the program got them, its own name first.
    static Befehlszeile auswerten(const QStringList& argumente);

    Aktion aktion() const { return aktion_; }
    // The files to open, in the order given (only for Starten).
    const QStringList& dateien() const { return dateien_; }
    // What to print: the version or the help for standard output, the message for standard
    // error; each ends with a line break. Empty for Starten.
    const QString& ausgabe() const { return ausgabe_; }
    // The exit status for a command line that does not start the program: 0, or 2 for a
    // refused one (the usual status of a usage error).
    int status() const { return aktion_ == Aktion::Fehler ? 2 : 0; }

    // "major.minor" of this build.
    static QString version();

  private:
    // A command line answered without starting: no files.
    static Befehlszeile antwort(Aktion aktion, QString ausgabe);

    Aktion aktion_ = Aktion::Starten;
    QStringList dateien_;
    QString ausgabe_;
};
