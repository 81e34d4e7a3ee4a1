#pragma once

#include <QString>
#include <QtGlobal>

// Writes every log line of the running program to a file in the user's state folder
// (~/.local/state/velmora/velmora.log, or below $XDG_STATE_HOME), besides the terminal, so
// that a program started from the menu still leaves a log a user can send when asking for
// help. Only one instance may exist at a time; it installs its handler when made and puts the
// previous one back when destroyed.
class Protokolldatei {
  public:
    // The file grows to this size; at the next start it is moved to "velmora.log.1".
    static constexpr qint64 KGroesstGroesse = 4 * 1024 * 1024;

    explicit Protokolldatei(const QString& pfad = standardpfad());
    ~Protokolldatei();
    Protokolldatei(const Protokolldatei&) = delete;
    Protokolldatei& operator=(const Protokolldatei&) = delete;

    // Whether the file could be opened for writing.
    bool offen() const;
    const QString& pfad() const { return m_pfad; }

    static QString standardpfad();

  private:
    QString m_pfad;
};
