#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

#include "files/CSVImportvorschau.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

// The CSV import dialog: previews a CSV file under the column names of the list its rows go
// into, with the separator, the encoding and the header row chosen by the user or by a
// preset. The owner sets pfad and spaltennamen, loads the window (false: the file cannot be
// read or is binary, the owner tells the user and runs no dialog), runs it modally and takes
// csv()'s rows after the result 1. The close box and Escape cancel (result 0).
class CSVImportController : public QDialog {
    Q_OBJECT
  public:
    explicit CSVImportController(QWidget* eltern = nullptr);
    ~CSVImportController() override;

    void setPfad(const QString& pfad) { pfad_ = pfad; }
    QString pfad() const { return pfad_; }
    void setSpaltennamen(const QStringList& namen) { spaltennamen_ = namen; }
    const QStringList& spaltennamen() const { return spaltennamen_; }

    // Reads the file once and sets the window up from the data store's last choices.
    bool windowDidLoad();
    // The parsed table; after the result 1 without the header row when it was marked.
    const CSVTabelle& csv() const;
    quint32 codierung() const;

    void aktionFertig();
    void aktionAbbrechen();
    void aktionSpaltentrenner();
    void aktionSpaltentrennerAndere();
    void aktionZeichensatzcodierung();
    void aktionErsteZeileUeberschrift();
    void aktionStandardeinstellungen(int position);

    // Shows a separator in the radio group (and the other choice's field) and takes it.
    void anpassungSpaltentrenner(const QString& trenner);
    void deselectSpaltentrenner();

  private:
    class Modell;

    void neuLaden();
    void spaltenAufbauen();
    void codierungZeigen();

    QString pfad_;
    QStringList spaltennamen_;
    std::unique_ptr<CSVImportvorschau> vorschau_;
    CSVTabelle leer_;
    Modell* modell_ = nullptr;
    QTableView* tabelle_ = nullptr;
    QButtonGroup* spaltentrenner_ = nullptr;
    QRadioButton* spaltentrennerSemikolon_ = nullptr;
    QRadioButton* spaltentrennerTabulator_ = nullptr;
    QRadioButton* spaltentrennerKomma_ = nullptr;
    QRadioButton* spaltentrennerAndere_ = nullptr;
    QLineEdit* spaltentrennerAndereText_ = nullptr;
    QCheckBox* ersteZeileUeberschrift_ = nullptr;
    QComboBox* zeichensatzcodierung_ = nullptr;
    QComboBox* standardeinstellungen_ = nullptr;
};
