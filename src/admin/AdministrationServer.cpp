/*
 * Gives the shared base page the Server kind and a title.
 */
#include "admin/AdministrationServer.h"

AdministrationServer::AdministrationServer(QWidget* eltern)
    : AdministrationAnbindungsart(Anbindungsart::Server,
                                  QStringLiteral("Anbindung Servereinstellungen"), eltern) {}
