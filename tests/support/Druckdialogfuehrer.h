#pragma once

#include <QString>
#include <QTimer>

// Fills the real print dialog as the user does, once it is open: the PDF printer ("In
// PDF-Datei drucken") chosen, the file name typed, "Drucken" clicked. Runs while it lives.
class Druckdialogfuehrer {
  public:
    explicit Druckdialogfuehrer(const QString& datei);
    ~Druckdialogfuehrer();
    Druckdialogfuehrer(const Druckdialogfuehrer&) = delete;
    Druckdialogfuehrer& operator=(const Druckdialogfuehrer&) = delete;

    // The printer chosen, or what was missing in the dialog (it was cancelled then); empty
    // while no dialog was seen.
    const QString& gesehen() const { return gesehen_; }

  private:
    void fuellen();

    QString datei_;
    QString gesehen_;
    QTimer zeitgeber_;
};
