#pragma once

#include <QWidget>

#include "views/DetailansichtProtokoll.h"

class Kontentabelle;
class Verbindungsschutzanzeige;

// The application-wide employees' FTP accounts, whose servers the archive summary reads:
// every edit, new account, deletion and paste goes into the data store at once, so there is
// nothing to write back when the page is left. The accounts table ends the page: Tab past its
// last field stays on the page (Kontentabelle). Above the table, a line tells whether the
// connection to the selected account's server is encrypted.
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
    Kontentabelle* tabelle_ = nullptr;
    Verbindungsschutzanzeige* verbindungsschutz_ = nullptr;
};
