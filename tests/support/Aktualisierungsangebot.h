#pragma once

#include <QByteArray>
#include <QString>

class HTTPTestServer;
class Testschluessel;

// The update server's folder as the maker fills it for the next major version after the
// running one: "velmora.upd" (with the release notes), the package and, with a key, the
// package's detached signature by it. Returns the offered version ("<major + 1>.0").
QString neuereVersionAnbieten(const HTTPTestServer& server, const Testschluessel* schluessel,
                              const QByteArray& hinweise = {});

// The maker's signing key of the tests, made once per test program.
const Testschluessel& herstellerschluessel();

// The data store's update server, key file and fingerprint emptied, and its last look and a
// recorded hand-over forgotten.
void aktualisierungseinstellungenLeeren();
