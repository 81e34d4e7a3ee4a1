#pragma once

#include <QWidget>
#include <memory>

#include "model/DatenmodellAuswahleintraege.h"
#include "platform/widgets/Abbauschutz.h"
#include "settings/SchrifteinstellungenController.h"
#include "views/DetailansichtProtokoll.h"

class DatenmodellApplikation;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Segmentschalter;
class Zeilenlistenansicht;
class Zeilenlistenmodell;

// The selection-entry lists page: the three lists of entries every new report receives,
// one at a time (heading, heading and label fonts, place in the report, the entries with
// add, rename, preset tick, delete and reordering by drag), and two switches for all lists.
// Entries and fonts change the model at once; heading, place and switches on write-back. The
// entries are a list model over the current list with the view's own editing (a row's tick
// and text); the list ends the page's Tab order: Tab past it starts a new entry, or takes the
// last one when it was begun and is still empty, as the list pages start a new row
// (Seitenende).
class KonfigurationAktiveElementeAuswahleintraegeController : public QWidget,
                                                              public DetailansichtProtokoll,
                                                              public SchrifteinstellungenDelegat {
    Q_OBJECT
  public:
    // The drag type of an entry moved within the table.
    static inline const QString kDragTyp =
        QStringLiteral("application/x-velmora-drag-auswahleintrag");

    explicit KonfigurationAktiveElementeAuswahleintraegeController(QWidget* eltern = nullptr);
    void aktualisieren() override;
    // As aktualisieren, but staying on the list shown.
    void aktualisierenNachSichern() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    // andereListe: the list shown changed (its rows are loaded anew, none current).
    void aktualisierenNachAuswahl(bool andereListe = false);
    void aktionAuswahlGeaendert();
    void aktionAuswahleintragAufnehmen();
    void aktionSchrifteinstellungen();
    void schrifteinstellungFertig(SchrifteinstellungenController& editor) override;
    void aktionVerknuepftMit();

    int aktuelleAuswahl() const { return aktuelleAuswahl_; }
    Zeilenlistenansicht* eintraege() const { return eintraege_; }

  protected:
    bool focusNextPrevChild(bool vor) override;

  private:
    // The refresh: the controls from the model, list 1 shown (nachSichern: the list shown so
    // far).
    void fuellen(bool nachSichern);
    // The fields of the current list.
    QList<Auswahleintrag>& getAuswahleintraege();
    QString getUeberschriftAusgabe(int liste) const;
    void ueberschriftGeaendert();
    void eintraegeLaden();
    // The button of the new-entry row.
    QWidget* neuzeile();
    // Tab past the list: a new entry being edited, or the last entry when it is empty.
    void tabHinterDieListe();
    // Heading, place and switches of the list being edited into the model.
    void schreiben();

    std::shared_ptr<DatenmodellAuswahleintraege> quelle_;
    std::weak_ptr<DatenmodellApplikation> modell_;
    int aktuelleAuswahl_ = 0;
    qsizetype dragRow_ = -1;
    // The list whose fonts the open font editor edits.
    int schriftliste_ = 0;
    bool gefuellt_ = false;

    Segmentschalter* auswahl_ = nullptr;
    QLineEdit* ueberschrift_ = nullptr;
    Segmentschalter* positionierung_ = nullptr;
    Zeilenlistenansicht* eintraege_ = nullptr;
    Zeilenlistenmodell* zeilen_ = nullptr;
    QCheckBox* auswahleintraegeEditierbar_ = nullptr;
    QCheckBox* auswahleintraegeUebernehmen_ = nullptr;
    QPushButton* verknuepftMit_ = nullptr;
    QPushButton* schrift_ = nullptr;
    Abbauschutz abbauschutz_{this};
};
