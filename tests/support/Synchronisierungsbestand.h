#pragma once

#include <QString>

class DatenmodellApplikation;

// What the synchronisation benchmark moves, for it and for the tests against real servers:
// a material catalogue of 100,000 articles in 5 groups, full master data, 20 open reports,
// and an archive of 20 reports (PDF, XML, CSV each) in each of kunden client folders, below
// the configuration's folder.
class Synchronisierungsbestand {
  public:
    static void fuellen(DatenmodellApplikation& m, const QString& ordner, int kunden);
};
