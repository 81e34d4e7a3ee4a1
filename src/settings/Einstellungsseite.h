#pragma once

#include <QWidget>
#include <memory>

#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"

class DatenmodellApplikation;
class QComboBox;
class QLabel;
class Segmentschalter;

// Base of the settings pages of a configuration: aktualisieren fills the controls from the
// active configuration's model, uebernehmen writes them back, but only into the model it
// filled them from and only once per filling, so that controls left behind never overwrite
// what a reload or another page brought meanwhile.
class Einstellungsseite : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit Einstellungsseite(QWidget* eltern = nullptr);

    void aktualisieren() final;
    void uebernehmen() final;

    // The active configuration's model; none while there is no active configuration.
    static std::shared_ptr<DatenmodellApplikation> modell();

    // Helpers for the pages' controls: a segmented control or pop-up shows the index held
    // in the field (none selected when no segment has it).
    static void segmentWaehlen(Segmentschalter* schalter, int index);
    static void eintragWaehlen(QComboBox* auswahl, int index);
    // A text setting by its name in the settings table ("" for a name that is none).
    static QString textLesen(const DatenmodellApplikation& modell, const QString& name);
    static void textSchreiben(DatenmodellApplikation& modell, const QString& name,
                              const QString& text);

  protected:
    virtual void fuellen(DatenmodellApplikation& modell) = 0;
    virtual void schreiben(DatenmodellApplikation& modell) = 0;

    // The page's heading.
    QLabel* titel(const QString& text);
    // The model the controls were filled from, while it is still the active one and not
    // written back yet; none otherwise.
    std::shared_ptr<DatenmodellApplikation> gefuelltesModell() const;

  private:
    std::weak_ptr<DatenmodellApplikation> gefuellt_;
    Abbauschutz abbauschutz_{this};
};
