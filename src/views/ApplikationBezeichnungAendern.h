#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The name sheet: a window-modal dialog with the name field `bezeichnung` (its placeholder is
// the name taken when the field is left empty) and the title label `titel`. OK ends it with
// code 1, Abbrechen with code 0.
class ApplikationBezeichnungAendern : public QDialog {
    Q_OBJECT
  public:
    explicit ApplikationBezeichnungAendern(QWidget* eltern = nullptr);
    QLineEdit* bezeichnung() const { return bezeichnung_; }
    QLabel* titel() const { return titel_; }
    // The name: the field's text, or the placeholder when the field is empty.
    QString name() const;

    void aktionOK();
    void aktionAbbrechen();

  private:
    QLineEdit* bezeichnung_ = nullptr;
    QLabel* titel_ = nullptr;
};
