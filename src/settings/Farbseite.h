#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "model/Farbe.h"

class FarbauswahlController;
class QTabWidget;

// The colour page of a style editor's inner tab view: the first item holds the editor's
// controls, the second the colour picker of the last opening. Each opening makes a new
// picker from the starting colour and replaces the previous page.
class Farbseite : public QObject {
    Q_OBJECT
  public:
    // zurueck runs when the picker's back button is pressed.
    Farbseite(QTabWidget* tab, std::function<void()> zurueck, QObject* eltern);

    void oeffnen(const Farbe& startfarbe);
    // Back to the editor's controls; the picker's item stays, deselected.
    void schliessen();
    // Whether the colour page is the item shown.
    bool sichtbar() const;
    FarbauswahlController* farbauswahlController() const { return farbauswahlController_; }

  private:
    QTabWidget* tab_;
    std::function<void()> zurueck_;
    QPointer<FarbauswahlController> farbauswahlController_;
};
