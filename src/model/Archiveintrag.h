#pragma once

#include <QString>

// One archived report of the archive listing: the client folder it lies in, its PDF's
// file name and its report numbers. Texts start unset, the number at 0.
class Archiveintrag {
  public:
    Archiveintrag();

    const QString& auftraggeber() const { return auftraggeber_; }
    void setAuftraggeber(const QString& auftraggeber) { auftraggeber_ = auftraggeber; }
    const QString& dateiname() const { return dateiname_; }
    void setDateiname(const QString& dateiname) { dateiname_ = dateiname; }
    const QString& berichtNr() const { return berichtNr_; }
    void setBerichtNr(const QString& berichtNr) { berichtNr_ = berichtNr; }
    qint32 berichtNrOrig() const { return berichtNrOrig_; }
    void setBerichtNrOrig(qint32 berichtNrOrig) { berichtNrOrig_ = berichtNrOrig; }

  private:
    QString auftraggeber_;
    QString dateiname_;
    QString berichtNr_;
    qint32 berichtNrOrig_ = 0;
};
