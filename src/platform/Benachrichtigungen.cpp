/*
 * Delivers all notifications through one Qt signal that carries the name; each observer is a
 * connection whose lambda compares names before it calls the reaction.
 */
#include "platform/Benachrichtigungen.h"

Benachrichtigungen& Benachrichtigungen::zentrale() {
    static Benachrichtigungen* instanz = new Benachrichtigungen;  // lives for the whole run
    return *instanz;
}

void Benachrichtigungen::beobachten(const QString& name, QObject* kontext,
                                    std::function<void(QObject* sender)> reaktion) {
    connect(this, &Benachrichtigungen::gepostet, kontext,
            [name, reaktion = std::move(reaktion)](const QString& gepostet, QObject* sender) {
                if (gepostet == name) reaktion(sender);
            });
}

void Benachrichtigungen::entfernen(QObject* kontext) {
    // Cuts the context's connections for every name, since they all hang on this one signal.
    disconnect(this, &Benachrichtigungen::gepostet, kontext, nullptr);
}

void Benachrichtigungen::posten(const QString& name, QObject* sender) {
    Q_EMIT gepostet(name, sender);
}
