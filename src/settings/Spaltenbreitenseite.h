#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <span>

#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"

class DatenmodellApplikation;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class Stundenbericht;

// One column of a column page: its switch, and for a row column its width field and split
// weight (switch-only columns have no width field).
struct Spaltenbeschreibung {
    const char* schalter;
    const char* titel;
    const char* breitenfeld;  // nullptr: a switch-only column
    qint32 gewicht;
    bool (DatenmodellApplikation::*lesen)() const;
    void (DatenmodellApplikation::*schreiben)(bool);
};

// What a column page edits: its columns, its width-editing flag and its width list.
struct Spaltenseitenart {
    std::span<const Spaltenbeschreibung> spalten;
    const char* aenderungName;
    bool (DatenmodellApplikation::*aenderungLesen)() const;
    void (DatenmodellApplikation::*aenderungSchreiben)(bool);
    std::shared_ptr<QList<qint32>> (DatenmodellApplikation::*listeLesen)() const;
    void (DatenmodellApplikation::*listeSchreiben)(std::shared_ptr<QList<qint32>>);
};

// The common page of the time-table and material-table column pages: switches for the
// columns, a width field per row column in the width panel, the sum of the widths in its
// colour, the automatic split, and a preview table of the current report with the columns
// and widths the editor's table uses. Every change is written into the model at once. The
// preview is one Tab stop and ends the page: Tab past it goes back to the first switch
// (Seitenende).
class Spaltenbreitenseite : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    void aktualisieren() override;
    // Writes the flags and the width list; a width still being edited that is no number,
    // 0 or less is stored as 10, one that leaves the other columns no room is refused.
    void uebernehmen() override;

    // The change handler of the switches and of the end of a width edit.
    void aktionSpaltenaktivierungGeaendert();
    // Asks, then splits 100 percent over the switched-on row columns by their weights.
    void aktionAutomatischeAufteilung();

    // The list built from the width fields (switched-off columns contribute nothing).
    QList<qint32> spaltenbreitenErstellen() const;

  protected:
    Spaltenbreitenseite(const Spaltenseitenart& art, QWidget* eltern);

    // The preview's columns for the active configuration, and the rows of a report.
    virtual void vorschauspaltenErzeugen(QTableWidget* tabelle) const = 0;
    virtual int vorschauzeilen(const Stundenbericht& bericht) const = 0;
    virtual void vorschauzelleFuellen(QTableWidgetItem* zelle, int col,
                                      const Stundenbericht& bericht, int zeile) const = 0;
    // The panel beside the switches of the row columns that holds further switches; none by
    // default.
    QWidget* knoepfeRechts() const { return knoepfeRechts_; }
    // Call at the end of the subclass' constructor.
    void aufbauen(bool mitKnoepfenRechts);

    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    bool focusNextPrevChild(bool vor) override;

  private:
    // A typed width that leaves the other shown columns no room gives the stored one back,
    // with an alert.
    void breitePruefen(QLineEdit* feld);
    void schreiben();
    void vorschauAufbauen();
    void frameDidChange();

    Spaltenseitenart art_;
    QList<QCheckBox*> schalter_;
    // Parallel to schalter_; nullptr for switch-only columns.
    QList<QLineEdit*> breitenfelder_;
    QCheckBox* aenderungAktiv_ = nullptr;
    QWidget* spaltenbreitenView_ = nullptr;
    QLineEdit* spaltenbreiteSumme_ = nullptr;
    QPushButton* aufteilung_ = nullptr;
    QWidget* knoepfeRechts_ = nullptr;
    QTableWidget* tabelle_ = nullptr;
    bool gefuellt_ = false;
    Abbauschutz abbauschutz_{this};
};
