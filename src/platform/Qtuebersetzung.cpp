/*
 * Loads Qt's own German texts from the installed translations folder and hands them to the
 * application; without them it logs a warning and installs nothing.
 */
#include "platform/Qtuebersetzung.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/Logging.h"

bool Qtuebersetzung::einrichten(QCoreApplication& app) {
    auto uebersetzung = std::make_unique<QTranslator>();
    const QString ordner = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                            QStringLiteral("_"), ordner)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Qtuebersetzung:einrichten qtbase_de fehlt in %1").arg(ordner);
        return false;
    }
    // The application owns it from here and removes it when it goes.
    uebersetzung->setParent(&app);
    // Released only once the parent owns it; on the early return above the unique_ptr deletes the
    // translator.
    return QCoreApplication::installTranslator(uebersetzung.release());
}
