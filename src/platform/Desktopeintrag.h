#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// A desktop entry (a ".desktop" file of the applications folders) as the desktop starts it:
// its [Desktop Entry] group with the string escapes resolved, its shown name in the user's
// language, and the command line of its Exec key for one file, with the quoting and field
// codes of the freedesktop desktop-entry format. Also which entry the desktop opens a MIME type
// with.
class Desktopeintrag {
  public:
    // The desktop entry ID the desktop opens files of this MIME type with, as
    // "xdg-mime query default" names it (no shell); none when none is registered, or xdg-mime is
    // missing or gives no answer (grund then says which, in German).
    static std::optional<QString> standardanwendung(const QString& mimeTyp,
                                                    QString* grund = nullptr);

    // The entry with this desktop entry ID from the applications folders (the user's, then the
    // system's); none when there is none or it cannot be read.
    static std::optional<Desktopeintrag> laden(const QString& id);
    // The entry from the file's text.
    static Desktopeintrag ausText(const QString& id, const QString& pfad, const QByteArray& text);

    QString id() const { return id_; }
    QString pfad() const { return pfad_; }
    // The value of a key, escapes resolved; empty when the key is missing.
    QString wert(const QString& schluessel) const { return werte_.value(schluessel); }
    // Name in the user's language where the entry has it; the ID without ".desktop" when the
    // entry has no name.
    QString name() const;
    bool imTerminal() const;

    // Program and arguments of Exec opening this local file (%f and %F as the path, %u and %U
    // as its file URL); none when Exec is missing or broken, or the entry opens no files.
    std::optional<QStringList> befehlszeile(const QString& datei) const;

    // Splits an Exec value into arguments (blanks separate, double quotes group, and inside
    // them a backslash escapes '"', '`', '$' and '\'); none when a quote is not closed.
    static std::optional<QStringList> argumente(const QString& exec);

  private:
    QString id_;
    QString pfad_;
    QHash<QString, QString> werte_;
};
