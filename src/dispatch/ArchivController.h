#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "exchange/Archivliste.h"
#include "views/DetailansichtProtokoll.h"

class Archivsuche;
class ArchivTabellenmodell;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QTableView;

// The archive page: the active configuration's archived reports grouped by client folder or
// by date, with their dispatch and print state, the selected report's PDF beside them, a
// search over the reports' XML (run on a worker with progress), and the archive menu in the
// main menu while the page is shown: resend, print, delete, and reopen in a configuration.
// Dropped report files (XML, PDF, optional CSV) are archived here.
class ArchivController : public QWidget, public DetailansichtProtokoll, public ArchivDropZiel {
    Q_OBJECT
  public:
    explicit ArchivController(const QString& nibName = {}, QWidget* eltern = nullptr);
    ~ArchivController() override;

    void aktualisieren() override;
    void uebernehmen() override;
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;
    bool performDrop(const QByteArray& xml, const QByteArray& pdf,
                     const std::optional<QByteArray>& csv) override;

    // Rebuilds the lists when they are out of date (never filled, the archive's listing
    // dropped, the check box or search text differing from the stored settings).
    void archivAktualisieren();
    void aktionSortierungGeandert();
    // Selects the report's row (the selection then shows it); nothing when it is not listed.
    void berichtAuswaehlen(const QString& dateiname, const QString& auftraggeber);

    void aktionSuche();
    void aktionVersenden();
    void aktionDrucken();
    void aktionLoeschen();
    void aktionWeiterbearbeiten(const QString& konfigurationsname);
    // The Edit menu's Delete on the focused table.
    void loeschen();
    bool archivloeschung(const QList<Archiveintrag>& eintraege);

    // Where the archive menu goes (none: the main window's menu bar).
    void setHauptmenue(QMenuBar* leiste);
    const Archivliste& liste() const { return liste_; }
    bool sucheLaeuft() const { return bool(suche_); }
    // Whether the page is still reading the archive's listing or sorting its date list: on a
    // worker thread, while the window handles its events; the rows follow when it is done.
    bool fuellt() const { return fuellt_; }
    // How long the page does such work itself or waits for the worker before the window
    // handles its events again (0: every larger archive and date list on the worker).
    void setFuellscheibe(std::chrono::milliseconds scheibe) { fuellscheibe_ = scheibe; }
    // The report shown: its PDF's name and client folder; none when none is shown.
    const std::optional<QString>& anzeigekontextDateiname() const {
        return anzeigekontextDateiname_;
    }
    const QString& anzeigekontextAuftraggeber() const { return anzeigekontextAuftraggeber_; }
    QPdfDocument* dokument() const { return dokument_; }
    // Counts the rebuilds of the lists (a page shown again over an unchanged archive
    // rebuilds nothing).
    int aufbauzaehler() const { return aufbauzaehler_; }

  private:
    void aufbauen();
    void menueAufbauen();
    void neuAufbauen();
    // The next slice of the listing; the rows once it is read.
    void fuellenFortsetzen();
    void tabelleNeuLaden();
    void auswahlGeaendert();
    void anzeigeLeeren();
    void sucheAnhalten();
    void sucheAbfragen();
    void sucheBeendet();
    bool tabelleHatFokus() const;
    void umbenennen(const QString& auftraggeber, const QString& alt,
                    const std::optional<QString>& neu);
    void loeschfehler();
    // Removes a client folder that lists no report; false when it stays.
    bool leerenOrdnerLoeschen(const QString& auftraggeber);
    std::shared_ptr<class Archiv> archiv() const { return liste_.archiv(); }

    Archivliste liste_;
    ArchivTabellenmodell* modell_ = nullptr;
    QTableView* archiv_ = nullptr;
    QPdfView* pdf_ = nullptr;
    QPdfDocument* dokument_ = nullptr;
    QProgressBar* fortschritt_ = nullptr;
    QLineEdit* sucheFeld_ = nullptr;
    QCheckBox* sortierungChronologisch_ = nullptr;
    QMenu* archivmenue_ = nullptr;
    QAction* versenden_ = nullptr;
    QAction* drucken_ = nullptr;
    QAction* loeschen_ = nullptr;
    QMenu* weiterbearbeiten_ = nullptr;
    QPointer<QMenuBar> hauptmenue_;

    std::unique_ptr<Archivsuche> suche_;
    QTimer sucheTakt_;
    QTimer fuellTakt_;
    std::chrono::milliseconds fuellscheibe_{40};
    bool fuellt_ = false;
    // What waits for the listing: a search the user started, a report to select.
    bool sucheNachFuellen_ = false;
    std::optional<std::pair<QString, QString>> auswahlNachFuellen_;
    std::optional<QString> anzeigekontextDateiname_;
    QString anzeigekontextAuftraggeber_;
    bool initialisiert_ = false;
    // A search was running when the page was left.
    bool sucheFortsetzen_ = false;
    int aufbauzaehler_ = 0;
};
