#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "model/DatenmodellZusatzfelder.h"
#include "model/KonfigurationZusatzfeld.h"
#include "platform/widgets/Abbauschutz.h"
#include "settings/SchrifteinstellungenController.h"
#include "views/DetailansichtProtokoll.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class Segmentschalter;
class SenkrechteBeschriftung;
class Zeilenlistenansicht;
class Zeilenlistenmodell;

// The custom fields page: one of the 16 custom fields at a time (active flag, caption with
// its font, template, selection list), a row of rotated caption labels over the field
// selector, and the display mode of the custom fields in the report. Works on 16 working
// copies filled by aktualisieren and written back by uebernehmen; the caption font goes to
// the model as soon as the font editor finishes. The selection list is a list model over the
// shown field's working list with the view's own editing; it ends the page's Tab order: Tab
// past it starts a new row, or takes the last one when it was begun and is still empty, as the
// list pages do (Seitenende).
class KonfigurationAktiveElementeZusatzfelderController : public QWidget,
                                                          public DetailansichtProtokoll,
                                                          public SchrifteinstellungenDelegat {
    Q_OBJECT
  public:
    static constexpr int kAnzahl = DatenmodellZusatzfelder::anzahl;

    explicit KonfigurationAktiveElementeZusatzfelderController(QWidget* eltern = nullptr);
    void aktualisieren() override;
    // As aktualisieren, but staying on the field shown.
    void aktualisierenNachSichern() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    void aktuellesAuswahlelementUebernehmen();
    void auswahlelementUeberschriftAnpassen(int k);
    void aktionAktuellesAuswahlelement();
    void aktionAktivierungAuswahlelement();
    void aktionSchrifteinstellungen();
    void schrifteinstellungFertig(SchrifteinstellungenController& editor) override;
    void aktionInfoAuswahlSchablone();
    void aktionVerknuepftMit();
    void aktionEintragNeu();

    static QString schabloneInfotext();

    int letztesAuswahlelement() const { return letztesAuswahlelement_; }
    const KonfigurationZusatzfeld& auswahl(int k) const { return auswahlen_.at(size_t(k)); }
    SenkrechteBeschriftung* beschriftung(int k) const { return beschriftungen_.at(size_t(k)); }

  protected:
    bool focusNextPrevChild(bool vor) override;

  private:
    // The refresh: the working copies from the model, field 1 shown (nachSichern: the field
    // shown so far).
    void fuellen(bool nachSichern);
    // Tab past the list: a new row with its field focused, or the last row when it is empty.
    void tabHinterDieListe();
    void tabelleLaden();
    // The "Neu" button below the rows.
    QWidget* neuzeile();
    void feldAnzeigen(int k);
    QList<QStringList>& liste() {
        return auswahlen_[size_t(letztesAuswahlelement_)].auswahlliste();
    }

    std::array<KonfigurationZusatzfeld, kAnzahl> auswahlen_;
    std::array<SenkrechteBeschriftung*, kAnzahl> beschriftungen_{};
    int letztesAuswahlelement_ = 0;
    // The field whose caption font the open font editor edits.
    int schriftfeld_ = 0;
    // The custom fields the working copies came from; written back there only.
    std::weak_ptr<DatenmodellZusatzfelder> quelle_;
    bool gefuellt_ = false;

    Segmentschalter* aktuellesAuswahlelement_ = nullptr;
    Zeilenlistenansicht* auswahlliste_ = nullptr;
    Zeilenlistenmodell* zeilen_ = nullptr;
    QCheckBox* auswahlAktiv_ = nullptr;
    QLineEdit* auswahlBezeichnung_ = nullptr;
    QLineEdit* auswahlSchablone_ = nullptr;
    Segmentschalter* auswahlelementanzeige_ = nullptr;
    QPushButton* verknuepftMit_ = nullptr;
    QPushButton* schabloneInfo_ = nullptr;
    QPushButton* schrift_ = nullptr;
    Abbauschutz abbauschutz_{this};
};
