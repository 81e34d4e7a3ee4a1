#pragma once

#include <QPointer>

#include "admin/KonfigurationDatenbanken.h"

class ApplikationBezeichnungAendern;
class DatenmodellMaterial;
class QMenu;
class QMenuBar;

// The material catalogue page: the articles of the configuration's catalogue in named
// categories (one tab each), with a group menu in the main menu while the page is shown to
// create, rename and delete categories and to import articles from UGL and CSV files into
// the current category.
class KonfigurationDatenbankenMaterial : public KonfigurationDatenbanken {
    Q_OBJECT
  public:
    explicit KonfigurationDatenbankenMaterial(QWidget* eltern = nullptr);
    ~KonfigurationDatenbankenMaterial() override;

    void aktualisieren() override;
    void uebernehmen() override;

    void aktionGruppeNeu() override;
    void aktionGruppeUmbenennen() override;
    void aktionGruppeLoeschen() override;
    void aktionEintraegeImportierenAusUGL() override;
    void aktionEintraegeImportierenAusCSV() override;
    void gruppeNeuSheetDidEnd(int returnCode);
    void gruppeUmbennenenSheetDidEnd(int returnCode);

    // The menu bar the group menu goes into (none: the main window's).
    void setHauptmenue(QMenuBar* leiste) { hauptmenue_ = leiste; }
    QMenu* gruppenmenue() const { return gruppenmenue_; }
    // The name sheet while it is open.
    ApplikationBezeichnungAendern* namensblatt() const { return namensblatt_; }

  protected:
    const Datenmodell::Applikationsliste& anbindung() const override;
    void hideEvent(QHideEvent* ereignis) override;

  private:
    QMenuBar* hauptmenue() const;
    ApplikationBezeichnungAendern* namensblattOeffnen(const QString& text);
    // The name the sheet ended with, checked; none when it is refused.
    std::optional<QString> gepruefterName(const QStringList& andere);
    void tabsAnpassen();
    void importiert(const QString& nachricht, const QString& datei, qsizetype anzahl);
    // The page's categories and rows into the catalogue's own lists.
    void katalogZurueckschreiben(DatenmodellMaterial& material);
    // Drops the rows shown: the model holds the catalogue from one visit to the next.
    void freigeben();

    // The catalogue as the page last filled it or wrote it back (copies share its bytes).
    std::optional<QList<Zeilenspeicher>> abgleich_;
    QMenu* gruppenmenue_ = nullptr;
    QPointer<QMenuBar> hauptmenue_;
    QPointer<ApplikationBezeichnungAendern> namensblatt_;
};
