/*
 * Keeps one process-wide table from class name to window factory, created on first use so that it
 * exists whenever a registration arrives.
 */
#include "views/Fensterklassen.h"

#include <QHash>

namespace {

QHash<QString, Fensterklassen::Fabrik>& fensterregister() {
    static QHash<QString, Fensterklassen::Fabrik> register_;
    return register_;
}

}  // namespace

void Fensterklassen::registrieren(const QString& klasse, Fabrik fabrik) {
    // Registering a name again replaces its earlier factory.
    fensterregister().insert(klasse, std::move(fabrik));
}

Fensterklassen::Fabrik Fensterklassen::fabrik(const QString& klasse) {
    return fensterregister().value(klasse);
}

void Fensterklassen::leeren() { fensterregister().clear(); }
