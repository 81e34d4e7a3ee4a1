#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <utility>

// A desktop of the test's own for as long as the object lives: the system's applications and
// default-application lists are hidden (XDG_DATA_DIRS and XDG_CONFIG_DIRS point at empty
// folders, xdg-utils run in their generic mode), so no program is registered for any file
// type unless the test registers one. The environment is restored when the object goes.
class Desktopumgebung {
  public:
    Desktopumgebung();
    ~Desktopumgebung();
    Desktopumgebung(const Desktopumgebung&) = delete;
    Desktopumgebung& operator=(const Desktopumgebung&) = delete;

    bool ok() const { return ordner_.isValid(); }

    // Registers a desktop entry with this Exec as the default program for the MIME types.
    bool registrieren(const QString& id, const QString& exec, const QStringList& mimeTypen,
                      const QString& name = QStringLiteral("Testinstallation"));
    // A program (a shell script) that writes its arguments, one per line, into protokoll()
    // and ends; its path.
    QString aufzeichner() const;
    QString protokoll() const;

  private:
    QTemporaryDir ordner_;
    QList<std::pair<QByteArray, std::optional<QByteArray>>> vorher_;
};
