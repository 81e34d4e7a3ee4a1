#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/BadgeIconView.h"
#include "platform/widgets/Abbauschutz.h"
#include "store/Navigationseintraege.h"
#include "views/Textbausteinauswahl.h"
#include "views/TextbausteinauswahlDelegat.h"

class Applikationsansicht;
class Applikationskonfiguration;
class DatenmodellApplikation;

class Navigationstabelle;
class QLabel;
class QLineEdit;

class QToolButton;
class QVariantAnimation;
class Segmentschalter;
class TextFieldNotify;

// The navigation list of a workspace: header rows and entries, filtered by the configuration's
// navigation-entry bits and address source, count badges on the report-selection row, and
// above it the direct-configuration panel with its handle. A 2 s tick keeps badges and panel
// current and rebuilds the list when the bits or the address source changed.
class NavigationController : public QWidget, public TextbausteinauswahlDelegat {
    Q_OBJECT
  public:
    explicit NavigationController(Applikationsansicht* applikationsansicht,
                                  QWidget* eltern = nullptr);

    Applikationsansicht* applikationsansicht() const { return applikationsansicht_; }

    // Rebuilds the rows from the active configuration (or the administration list).
    void aktualisieren();
    // Puts the list's mark (drawn whether or not the list has the focus, and its current row,
    // never a selection) on the entry row of the page shown, so that it does not stay on the
    // row chosen before; no row carries it when none matches.
    void markieren(const QString& pfad);
    // The tick: only while this workspace's tab is selected.
    void autoAktualisierung();
    // Badges and panel from the model.
    void aktualisierungBerichtanzahlDirektkonfiguration();

    // Panel actions.
    void aktionDatumAktuellBeiImportGeaendert();
    void aktionUebernahmeBerichtnummerGeaendert();
    void aktionInfoBerichtNrFormatvorlage();
    void aktionDirektkonfiguration();
    // End of editing of one of the three panel fields.
    void textShouldEndEditing(QLineEdit* feld);
    // The employee picker: opened when the default-employee field takes the focus (and no
    // picker is open), answered with one employee row and the picker's search text.
    void notificationBecomeFirstReponder(QObject* sender);
    void mitarbeiterauswahlEinblenden();
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    void textbausteinauswahlFertig(const QStringList& eintrag, const QString& suchtext);
    Textbausteinauswahl* textauswahl() const { return textauswahl_; }

    Navigationstabelle* auswahl() const { return auswahl_; }
    // The rows, in display order.
    const QList<Navigationseintraege::Zeile>& navigationseintraege() const;
    BadgeIconView* badgeIconOffeneBerichte() const { return badgeIconOffeneBerichte_; }
    BadgeIconView* badgeIconArbeitsauftraegeNeu() const { return badgeIconArbeitsauftraegeNeu_; }
    // What lies over the report-selection row: its count badges.
    QWidget* navigationBerichtauswahl() const { return navigationBerichtauswahl_; }
    QWidget* direktkonfiguration() const { return direktkonfiguration_; }
    QWidget* direktkonfigurationGriff() const { return direktkonfigurationGriff_; }
    // The tick, shared by every workspace of the window.
    QTimer* timer() const { return gemeinsamerTakt(); }
    static QTimer* gemeinsamerTakt();

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    // Shown (the window's first show, the user choosing the tab): rows, badges and panel parts
    // are those of the configuration before anything is painted, not from a later tick.
    void showEvent(QShowEvent* ereignis) override;

  private:
    // The configuration of this list (the one active when its workspace was made), none for
    // the administration workspace or once the configuration is gone.
    std::shared_ptr<Applikationskonfiguration> applikation() const;
    std::shared_ptr<DatenmodellApplikation> modell() const;
    // What a tick does in the selected workspace: badges and panel from the model, and the
    // list rebuilt when its bits or its address source changed.
    void auffrischen();
    // Lays the shown badges over the report-selection row where they leave its label free.
    void badgesLegen();
    void panelAufbauen();
    void panelLaden();
    void anzeigenBerichtnummer();
    void berichtnummerBearbeitenSeite();

    QPointer<Applikationsansicht> applikationsansicht_;
    std::weak_ptr<Applikationskonfiguration> applikation_;
    // Made with no active configuration (a workspace outside the main window): it follows the
    // active one.
    bool folgtAktiver_ = false;
    Navigationstabelle* auswahl_ = nullptr;
    Segmentschalter* datumAktuellBeiImport_ = nullptr;
    Segmentschalter* uebernahmeBerichtnummer_ = nullptr;
    TextFieldNotify* name_ = nullptr;
    QPointer<Textbausteinauswahl> textauswahl_;  // none once its popover has closed
    QLabel* letzteVersendeteBerichtNr_ = nullptr;
    QLineEdit* berichtNrFormatvorlage_ = nullptr;
    QLineEdit* berichtNr_ = nullptr;
    QWidget* direktkonfiguration_ = nullptr;
    QWidget* direktkonfigurationGriff_ = nullptr;
    QWidget* direktkonfigurationDatum_ = nullptr;
    QWidget* direktkonfigurationUebernahmeBeiImport_ = nullptr;
    QWidget* direktkonfigurationUebernahmeBerichtnummer_ = nullptr;
    QWidget* direktkonfigurationBerichtnummer_ = nullptr;
    QWidget* direktkonfigurationBerichtnummerformat_ = nullptr;
    QWidget* auswahlView_ = nullptr;
    QToolButton* infoBerichtnummerformat_ = nullptr;
    QPointer<BadgeIconView> badgeIconOffeneBerichte_;
    QPointer<BadgeIconView> badgeIconArbeitsauftraegeNeu_;
    QPointer<QWidget> navigationBerichtauswahl_;
    QString berichtauswahlBeschriftung_;
    bool navigationAdressbuchIntern_ = false;
    qint32 navigationEintraege_ = -1;
    QVariantAnimation* animation_ = nullptr;
    Abbauschutz abbauschutz_{this};
};
