#pragma once

#include <QWidget>

#include "views/DetailansichtProtokoll.h"

class QCheckBox;

// The tablet feature switches of the active configuration: calendar appointments and the
// incremental archive upload (bits of `optionen`, other bits kept), and whether the tablet
// app offers its server and navigation settings. Written back when the page is left.
class AdministrationiPadFreigaben : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit AdministrationiPadFreigaben(QWidget* eltern = nullptr);
    void aktualisieren() override;
    void uebernehmen() override;

  private:
    QCheckBox* terminanlage_ = nullptr;
    QCheckBox* inkrementellerArchivUpload_ = nullptr;
    QCheckBox* server_ = nullptr;
    QCheckBox* navigation_ = nullptr;
    bool gefuellt_ = false;
};
