#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "editor/Datumauswahl.h"
#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"
#include "views/Textbausteinauswahl.h"
#include "views/TextbausteinauswahlDelegat.h"
#include "views/Zwischenablage.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class Editortabelle;
class Material;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class Stundenbericht;
class Taetigkeit;
class TextFieldNotify;

// The editor page of the current report of the active configuration: addresses, report
// number, date, the first seven active custom fields, work text, time table, material table
// and free-text material. aktualisieren() fills the controls from the report; uebernehmen()
// writes back what the user changed on the page into that same report, and nothing else.
// While the page shows, its report menu stands in the main menu.
class BearbeitenController : public QWidget,
                             public DetailansichtProtokoll,
                             public BerichtDropZiel,
                             public BearbeitenSchnittstelle,
                             public TextbausteinauswahlDelegat,
                             public DatumauswahlDelegat {
    Q_OBJECT
  public:
    static constexpr int anzahlZusatzfelder = 7;
    // The drag types of the two tables (only ever read by the table itself).
    static const QString dragTypTaetigkeit;
    static const QString dragTypMaterial;

    // Sofort: the controls are made at once. BeimZeigen (a workspace's page): while the page
    // sits hidden in a window on screen, they are made when it is first shown; until then it
    // writes nothing back, and it fills from the data of that moment.
    enum class Aufbau { Sofort, BeimZeigen };

    explicit BearbeitenController(const QString& nibName = QStringLiteral("Bearbeiten"),
                                  QWidget* eltern = nullptr, Aufbau aufbau = Aufbau::Sofort);
    ~BearbeitenController() override;

    // The page contract.
    void aktualisieren() override;
    void uebernehmen() override;
    // The Edit menu on the focused table.
    bool respondsToSelector(Bearbeitungsbefehl befehl) const override;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl) override;
    // A report XML file becomes a new open report and the current one; false (and nothing
    // changed) for data that are no importable report.
    bool performDrop(const QByteArray& xml) override;
    // Shows the current report's number again.
    void aktualisierungBerichtnummer() override;

    // The columns and cells of the time and material tables, also for the settings pages'
    // preview tables. The switches and headings are the active configuration's.
    static void tabellenspaltenErzeugen(QTableWidget* tabelle, const QStringList& ueberschriften);
    static void tabellenspaltenZeiterfassungErzeugen(QTableWidget* tabelle);
    static void tabellenspaltenMaterialErzeugen(QTableWidget* tabelle);
    static void tabellenspaltenBreitenanpassung(QTableWidget* tabelle,
                                                const QList<qint32>& spaltenbreiten);
    static void tabellenzelleZeiterfassungFuellen(QTableWidgetItem* zelle, int col,
                                                  const Taetigkeit& taetigkeit);
    static void tabellenzelleMaterialFuellen(QTableWidgetItem* zelle, int col,
                                             const Material& material);

    // Entry windows.
    void aktionZeiterfassungNeu();
    void aktionZeiterfassungAuswahl();
    void aktionMaterialNeu();
    void aktionMaterialAuswahl();
    void aktionZusatzfelder();
    void aktionVorschau();
    void aktionDirektversand();

    // Addresses.
    void aktionRechnungsadresseAuswahl();
    void aktionAusfuehrungsortAuswahl();
    void eingabeRechnungsadresse();
    void eingabeAusfuehrungsort();
    void aktionRechnungsadresseUebernehmen();

    // Text pickers, custom-field pickers and the date popover.
    void aktionAusgefuehrteArbeitenAuswahl();
    void aktionMaterialFreitextAuswahl();
    void eingabeZusatzfeld(int n);
    void datumauswahlEinblenden();
    // The answers of the pickers.
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override;
    void loeschungStarten(Textbausteinauswahl* auswahl, const QStringList& eintrag) override;
    void loeschungenStarten(Textbausteinauswahl* auswahl,
                            const QList<QStringList>& eintraege) override;
    void datumauswahlFertig(Datumauswahl& auswahl) override;
    // A popover of the page has closed; the focus is back where it was (a field whose
    // picker closed keeps it, and the next Tab moves on).
    void popoverDidClose();
    // The open pickers (none while closed).
    Textbausteinauswahl* zusatzfeldAuswahl() const { return zusatzfeldAuswahl_; }
    int zusatzfeldAuswahlN() const { return zusatzfeldAuswahlN_; }
    Textbausteinauswahl* ausgefuehrteArbeitenAuswahl() const {
        return ausgefuehrteArbeitenAuswahl_;
    }
    Textbausteinauswahl* materialFreitextAuswahl() const { return materialFreitextAuswahl_; }
    Datumauswahl* datumauswahl() const { return datumauswahl_; }
    // The width of a custom field's picker for a field this wide: 1.1 times the width when
    // that is above 200, else 200, cut to a whole number.
    static int zusatzfeldAuswahlBreite(double feldbreite);

    // The tables' drag and drop: whether a drag of these rows may start (and records the
    // row), whether a drop above row r from quelle is valid, and performing it.
    bool zeilenSchreiben(QTableWidget* tabelle, const QList<int>& zeilen);
    bool dropPruefen(QTableWidget* tabelle, QObject* quelle, int r) const;
    bool dropAnnehmen(QTableWidget* tabelle, QObject* quelle, int r);
    qint64 dragRow() const { return dragRow_; }

    // Opens the picker of a focused field of this page; other objects change nothing.
    void notificationBecomeFirstReponder(QObject* objekt);

    // The menu bar that receives the report menu (default: the main window's).
    void setHauptmenue(QMenuBar* leiste);
    QMenu* menueAktuellerBericht() const { return menueAktuellerBericht_; }

    // Lays the page out: custom-field row, lower blocks, column widths.
    void frameDidChange();
    // Whether the controls exist.
    bool aufgebaut() const { return aufgebaut_; }

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

  private:
    struct Geladen {
        QString berichtnummer, rechnungsadresse, ausfuehrungsort, arbeiten, materialfreitext;
        std::array<QString, anzahlZusatzfelder> zusatzfelder;
    };

    void aufbauen();
    void aufbauenFallsNoetig();
    void menueAufbauen();
    void menueEinfuegen();
    void menueEntfernen();
    QMenuBar* hauptmenue() const;
    void zeilenLaden(QTableWidget* tabelle);
    void zusatzfeldzeileAnordnen();
    void aktionenFreigeben();
    void ueberschriftGeaendert(QTableWidgetItem* zelle);
    void geladenMerken();
    void adresseAuswaehlen(bool rechnung);
    void adresseEingeben(bool rechnung);
    void adresseSetzen(bool rechnung, const std::shared_ptr<class Adressbucheintrag>& eintrag);
    bool tabelleMitFokus(QTableWidget* tabelle) const;
    // Shows a list picker at its anchor; oben: preferably above it.
    void auswahlZeigen(Textbausteinauswahl* auswahl, QWidget* anker, int breite, int hoehe,
                       bool oben);
    Textbausteinauswahl* textauswahlOeffnen(const QList<QStringList>& zeilen,
                                            const QString& suchtext, const QString& ueberschrift);

    QString nibName_;
    QPointer<QMenuBar> hauptmenue_;

    // Controls.
    QWidget* kundennummerView_ = nullptr;
    QLineEdit* kundennummer_ = nullptr;
    QWidget* rechnungsadresseView_ = nullptr;
    QPlainTextEdit* rechnungsadresse_ = nullptr;
    QLabel* rechnungsadresseUeberschrift_ = nullptr;
    QToolButton* rechnungsadresseUebernehmen_ = nullptr;
    QWidget* berichtnummerView_ = nullptr;
    QLineEdit* berichtnummer_ = nullptr;
    QLabel* berichtnummerUeberschrift_ = nullptr;
    TextFieldNotify* datum_ = nullptr;
    QLabel* datumUeberschrift_ = nullptr;
    QWidget* ausfuehrungsortView_ = nullptr;
    QPlainTextEdit* ausfuehrungsort_ = nullptr;
    QLabel* ausfuehrungsortUeberschrift_ = nullptr;
    QWidget* zusatzfelderView_ = nullptr;
    QWidget* zusatzfeldeingabenView_ = nullptr;
    std::array<QWidget*, anzahlZusatzfelder> zusatzfeldViews_{};
    std::array<TextFieldNotify*, anzahlZusatzfelder> zusatzfelder_{};
    std::array<QLabel*, anzahlZusatzfelder> zusatzfeldUeberschriften_{};
    QList<QWidget*> aktiveZusatzfeldViews_;
    QWidget* ausgefuehrteArbeitenView_ = nullptr;
    QPlainTextEdit* ausgefuehrteArbeiten_ = nullptr;
    QLabel* ausgefuehrteArbeitenUeberschrift_ = nullptr;
    QWidget* zeiterfassungView_ = nullptr;
    Editortabelle* zeiterfassung_ = nullptr;
    QWidget* materialView_ = nullptr;
    Editortabelle* material_ = nullptr;
    QLabel* materialUeberschrift_ = nullptr;
    QWidget* materialfreitextView_ = nullptr;
    QPlainTextEdit* materialfreitext_ = nullptr;
    QLabel* materialfreitextUeberschrift_ = nullptr;
    QWidget* unsichtbarerFokus_ = nullptr;
    QMenu* menueAktuellerBericht_ = nullptr;
    QPushButton* knopfZusatzfelder_ = nullptr;
    QPushButton* knopfVorschau_ = nullptr;
    QPushButton* knopfDirektversand_ = nullptr;
    QAction* aktionZeiterfassungNeu_ = nullptr;
    QAction* aktionMaterialNeu_ = nullptr;
    QAction* aktionZusatzfelder_ = nullptr;
    QAction* aktionVorschau_ = nullptr;
    QAction* aktionDirektversand_ = nullptr;

    // State.
    bool aufgebaut_ = false;
    // A fill asked for before the controls existed, and the configuration active then.
    bool fuellenAusstehend_ = false;
    std::weak_ptr<Applikationskonfiguration> fuellenFuer_;
    std::weak_ptr<Stundenbericht> geladenerBericht_;
    Geladen geladen_;
    bool gefuellt_ = false;
    bool zeilenLaden_ = false;
    qint64 dragRow_ = -1;
    Zwischenablage<std::shared_ptr<Taetigkeit>> zwischenablageTaetigkeiten_;
    Zwischenablage<std::shared_ptr<Material>> zwischenablageMaterial_;
    QPointer<Datumauswahl> datumauswahl_;
    std::weak_ptr<Stundenbericht> datumBericht_;
    QPointer<Textbausteinauswahl> zusatzfeldAuswahl_;
    int zusatzfeldAuswahlN_ = 0;
    bool zusatzfeldAusHistorie_ = false;
    QPointer<Textbausteinauswahl> ausgefuehrteArbeitenAuswahl_;
    QPointer<Textbausteinauswahl> materialFreitextAuswahl_;
    bool textbausteinauswahlFokusBeiAuswahl_ = false;
    Abbauschutz abbauschutz_{this};
};
