/*
 * Gives the configuration tests a model and a storage over throwaway folders, a way to restart on
 * the same files, and helpers for raw file access past the storage.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "files/Konfigurationsspeicher.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"

// A configuration model with its own configuration folder and application folder in a
// temporary directory, and the storage working on them.
struct Testkonfiguration {
    // Has to stay the first member: the two paths below are initialised from it.
    QTemporaryDir wurzel;
    QString ordner = wurzel.path() + QStringLiteral("/konfiguration");
    QString anwendung = wurzel.path() + QStringLiteral("/applikationen/Test");
    std::unique_ptr<DatenmodellApplikation> modell =
        std::make_unique<DatenmodellApplikation>(nullptr);
    std::unique_ptr<Konfigurationsspeicher> speicher = neuerSpeicher(*modell);

    // The application folder is not made here; saving makes it.
    Testkonfiguration() { QDir().mkpath(ordner); }

    Konfigurationsorte orte() const {
        return {ordner, anwendung, RessourcenManager::man()->applikationen().value(0)};
    }
    std::unique_ptr<Konfigurationsspeicher> neuerSpeicher(DatenmodellApplikation& m) const {
        // The callback captures this, so a storage made here must not be used after the struct is
        // gone.
        return std::make_unique<Konfigurationsspeicher>(m, [this] { return orte(); });
    }
    // A fresh model and storage over the same folders, as after a restart.
    void neuStarten() {
        // The storage goes before the model it was built on.
        speicher.reset();
        modell = std::make_unique<DatenmodellApplikation>(nullptr);
        speicher = neuerSpeicher(*modell);
    }

    QString datei(const QString& name) const { return ordner + QLatin1Char('/') + name; }
    QString anwendungsdatei(const QString& name) const {
        return anwendung + QLatin1Char('/') + name;
    }
};

// No value means the file could not be opened; an empty file gives empty bytes.
inline std::optional<QByteArray> dateiinhalt(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

inline bool schreibeDatei(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(inhalt) == inhalt.size();
}
