/*
 * Defines the categories the header declares; the strings are the names that Qt filter rules such
 * as "velmora.store.debug=false" match.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcModel, "velmora.model")
Q_LOGGING_CATEGORY(lcStore, "velmora.store")
Q_LOGGING_CATEGORY(lcExchange, "velmora.exchange")
Q_LOGGING_CATEGORY(lcFiles, "velmora.files")
Q_LOGGING_CATEGORY(lcPdf, "velmora.pdf")
Q_LOGGING_CATEGORY(lcTransfer, "velmora.transfer")
Q_LOGGING_CATEGORY(lcPlatform, "velmora.platform")
Q_LOGGING_CATEGORY(lcApp, "velmora.app")
Q_LOGGING_CATEGORY(lcGui, "velmora.gui")
