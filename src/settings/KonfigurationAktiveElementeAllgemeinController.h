#pragma once

#include <QWidget>
#include <array>

#include "views/DetailansichtProtokoll.h"

class QCheckBox;

// The report sections page: one switch per entry section of a report (work-done text, time
// entries, material lines, free-text material), each the inverse of the configuration's
// darstellungEntfall...View flag.
class KonfigurationAktiveElementeAllgemeinController : public QWidget,
                                                       public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit KonfigurationAktiveElementeAllgemeinController(QWidget* eltern = nullptr);
    void aktualisieren() override;
    void uebernehmen() override;

  private:
    std::array<QCheckBox*, 4> schalter_{};
    bool gefuellt_ = false;
};
