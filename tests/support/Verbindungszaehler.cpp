#include "support/Verbindungszaehler.h"

#include <sys/socket.h>
#include <unistd.h>

Verbindungszaehler::Verbindungszaehler(quint16 port)
    : annahme_(port, 64, [this](int verbindung) {
          ++verbindungen_;
          // Closed with a reset, as by a server that is gone.
          const linger sofort{1, 0};
          ::setsockopt(verbindung, SOL_SOCKET, SO_LINGER, &sofort, sizeof sofort);
          ::close(verbindung);
      }) {}
