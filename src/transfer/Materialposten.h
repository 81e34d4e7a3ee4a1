#pragma once

#include "transfer/Synchronisierungsposten.h"

// The material catalogue: the base file and one file per further group. A download takes every
// material file the server lists and drops local group files the server no longer has; an
// upload sends every group file and then deletes the server's files of groups that are gone.
class Materialposten : public Synchronisierungsposten {
  public:
    explicit Materialposten(const QString& basisname);

    // The base name and, in parentheses, the material files the run handled.
    QString bezeichnung(const FTPSynchronisierung& job) const override;
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;

  private:
    void herunterladen(Synchronisierungslauf& lauf, bool& ok);
    void hochladen(Synchronisierungslauf& lauf, bool& ok);

    const QString basisname_;
};
