#pragma once

#include "transfer/Synchronisierungsposten.h"

// An item of one master-data table (executed work, free-text materials, employees, travel
// allowances): the table file under its base name, named by the convention in force.
class Tabellenposten : public Synchronisierungsposten {
  public:
    Tabellenposten(qint32 bit, const QString& basisname);

    QString bezeichnung(const FTPSynchronisierung& job) const override;
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;

  protected:
    // The file on both sides under the names in force.
    virtual QString dateiname(const Synchronisierungslauf& lauf) const;
    const QString& basisname() const { return basisname_; }

  private:
    const QString basisname_;
};
