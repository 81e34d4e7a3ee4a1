#pragma once

#include <QWidget>

#include "app/DetailansichtProtokoll.h"

class Kontentabelle;

// The application-wide employees' FTP accounts, whose servers the archive summary reads:
// every edit, new account, deletion and paste goes into the data store at once, so there is
// nothing to write back when the page is left. Tab stays on the page: past its last field it
// starts a new account, as the list pages start a new row, instead of moving on to the tab
// bar, where what is typed next would be lost.
class AdministrationServereinstellungen : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    explicit AdministrationServereinstellungen(QWidget* eltern = nullptr);

    void aktualisieren() override;
    void uebernehmen() override {}
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;

    void aktionMitarbeiterFTPNeu();
    Kontentabelle* mitarbeiterFTPtabelle() const { return tabelle_; }

  private:
    // Keeps the page's end after the table's last control in the Tab order (the table makes
    // its controls anew with every reload).
    void tabendeEinordnen();
    // Tab past the last field: a new account with its name in editing, or the name of the
    // first account when that one was begun and is still empty.
    void tabHinterDemLetztenFeld();

    Kontentabelle* tabelle_ = nullptr;
    QWidget* tabende_ = nullptr;
};
