#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

#include "model/Zeilenspeicher.h"
#include "platform/widgets/Abbauschutz.h"
#include "store/Materialerfassung.h"

class Applikationskonfiguration;
class DatenmodellApplikation;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TextFieldNotify;
class Texteingabe;

// The modal window in which the user enters or changes one material line of the current
// report of the active configuration. Opening it from the editor page:
//
//     const int ergebnis = MaterialerfassungController::oeffnen(seite, nib, zeile);
//
// zeile is the report's own line (edited in place when the user finishes), or none for a new
// line, which the window places in the report itself. The result is 1 when at least one line
// was committed ("Fertig"), 0 when the window was cancelled or closed; the page then reloads
// its material table. The window keeps its frame in the data store.
class MaterialerfassungController : public QDialog {
    Q_OBJECT
  public:
    // For the line of the active configuration's current report (none: a new line); the
    // window is loaded and filled at once. Without an active configuration with a report it
    // says so, opens nothing (exec answers 0) and works on an empty stand-in.
    explicit MaterialerfassungController(std::shared_ptr<Material> material,
                                         QWidget* eltern = nullptr);
    ~MaterialerfassungController() override;

    // Creates the window (nib: the variant's layout name, only one layout exists), runs it
    // modally and answers 1 after a commit, else 0.
    static int oeffnen(QWidget* eltern, const QString& nib,
                       const std::shared_ptr<Material>& material);

    // False when the window was made without an active configuration and opens nothing.
    bool bereit() const { return !ersatz_; }
    int exec() override;
    void setVisible(bool sichtbar) override;

    std::shared_ptr<Material> material() const;
    const Materialerfassung& erfassung() const { return *erfassung_; }

    // The two buttons.
    void aktionFertig();
    void aktionAbbrechen();
    // The check box of the computed total.
    void aktionBerechnungGesamtpreisGeaendert();
    // Adding the article to the material database: the button (group 0) and the group
    // pull-down (item i adds to group i - 1; the empty title item adds nothing).
    void aktionEintragAnlegen();
    void aktionEintragAnlegenMitGruppenauswahl(int index);
    void aktionInfoMengeneinheit();
    void aktionInfoArtikelUebernehmen();

    // Partial-quantity table: the new-entry button, Delete, drags and drops of rows and the
    // click on a column header.
    void aktionTeilmengeNeu();
    bool loeschenMoeglich() const;
    void loeschen();
    bool zeilenZiehen(const QList<int>& zeilen);
    bool ablageErlaubt(int zeile, bool oberhalb) const;
    bool ablegen(int zeile, bool oberhalb);
    void aktionTeilmengeAuswahl(int spalte);
    // The caption of a partial-quantity column (1, 3, 5, 7) as the header holds it.
    QString teilmengenspalte(int spalte) const;
    // The caption the text-entry popover confirmed for the clicked caption column.
    void texteingabeFertig(const QString& text);

    // A row picked in the open picker (column texts) with the picker's search text and the
    // group it showed, and a row about to be deleted in it.
    void auswahlFertig(const QStringList& eintrag, const QString& suchtext, int gruppe);
    void loeschungStarten(const QStringList& eintrag);
    void loeschungenStarten(const QList<QStringList>& eintraege);
    // The picker last opened: its anchor (none once it closed), whether it is still open,
    // its title, rows per group and whether rows may be deleted.
    QWidget* eingabekontext() const { return eingabekontext_; }
    bool auswahlOffen() const { return auswahlOffen_; }
    struct Angebot {
        QString titel;
        // Held compactly: the catalogue's own groups are shared, not copied row by row.
        QList<Zeilenspeicher> gruppen;
        bool loeschbar = false;
        int breite = 0;
    };
    const Angebot& angebot() const { return angebot_; }
    // The picker's end: it closed after a pick or without one.
    void auswahlGeschlossen();

    // The drag type of partial-quantity rows.
    static const QString kZiehtyp;

  protected:
    // Escape cancels as the cancel button does, and so does the title bar's close button
    // (QDialog::closeEvent rejects and keeps the window open when it stays).
    void reject() override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    void aufbauen();
    void aktualisierung();
    Materialeingaben eingaben() const;
    void anzeigen(const Materialeingaben& e);
    void teilmengenNeuLaden();
    void teilmengenzeileNeuLaden(int zeile);
    void beschriftungenAnzeigen();
    void spaltenbreitenSetzen();
    void teilmengenAenderung(bool ganzeTabelle);
    void zelleGeaendert(QTableWidgetItem* item);
    void bearbeitungBeginnt(QObject* feld);
    void bearbeitungEndet(QObject* feld);
    void notificationBecomeFirstReponder(QObject* sender);
    void eintragAnlegen(qint64 gruppe);
    void schliessen(int ergebnis);

    // Pickers (a picker opens only while none is open).
    void materialauswahlEinblenden(QWidget* feld);
    void historienauswahlEinblenden(QWidget* anker, const QRect& rechteck,
                                    const std::shared_ptr<QStringList>& historie,
                                    const QString& suchtext, int kante, bool loeschbar,
                                    const QString& titel);
    void ueberschriftauswahlEinblenden();
    void auswahlZeigen(QWidget* anker, const QRect& rechteck, int kante,
                       const QList<Zeilenspeicher>& gruppen, const QStringList& gruppennamen,
                       const QStringList& spaltennamen, const QString& titel,
                       const std::optional<QString>& suchtext, bool loeschbar, int breite,
                       int gruppe);
    void texteingabeEinblenden(const QRect& rechteck);

    DatenmodellApplikation& konfiguration() const;

    // Stands in for the active configuration when there is none (the window opens nothing).
    std::shared_ptr<Applikationskonfiguration> ersatz_;
    std::unique_ptr<Materialerfassung> erfassung_;
    std::array<QString, 4> beschriftungen_;
    QString letzteEingabe_;
    QPointer<QWidget> eingabekontext_;
    QPointer<QWidget> textauswahl_;
    QPointer<Texteingabe> texteingabe_;
    Angebot angebot_;
    bool auswahlOffen_ = false;
    int dragRow_ = -1;
    bool aufbau_ = false;
    bool uebernommen_ = false;
    bool geschlossen_ = false;

    TextFieldNotify* ueberschrift_ = nullptr;
    TextFieldNotify* position_ = nullptr;
    TextFieldNotify* ort_ = nullptr;
    TextFieldNotify* artikelnummer_ = nullptr;
    QPlainTextEdit* artikelbezeichnung_ = nullptr;
    QLineEdit* menge_ = nullptr;
    TextFieldNotify* einheit_ = nullptr;
    QLineEdit* einzelpreis_ = nullptr;
    TextFieldNotify* gesamtpreis_ = nullptr;
    QLineEdit* steuersatz_ = nullptr;
    QLineEdit* zuschlag_ = nullptr;
    QCheckBox* gesamtpreisberechnung_ = nullptr;
    QCheckBox* zwischensumme_ = nullptr;
    QTableWidget* teilmengen_ = nullptr;
    QPushButton* fertig_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPushButton* eintragAnlegen_ = nullptr;
    QComboBox* eintragAnlegenMitGruppenauswahl_ = nullptr;
    QPushButton* infoMengeneinheit_ = nullptr;
    QPushButton* infoArtikelUebernehmen_ = nullptr;
    QLabel* ueberschriftPosition_ = nullptr;
    QLabel* ueberschriftOrt_ = nullptr;
    QLabel* ueberschriftArtikelnummer_ = nullptr;
    QLabel* ueberschriftArtikelbezeichnung_ = nullptr;
    QLabel* ueberschriftMenge_ = nullptr;
    QLabel* ueberschriftEinzelpreis_ = nullptr;
    QLabel* ueberschriftGesamtpreis_ = nullptr;
    QLabel* ueberschriftMengeneinheit_ = nullptr;
    QLabel* ueberschriftSteuersatz_ = nullptr;
    QLabel* ueberschriftUeberschrift_ = nullptr;
    QLabel* ueberschriftZuschlag_ = nullptr;
    QWidget* unsichtbarerFokus_ = nullptr;
    Abbauschutz abbauschutz_{this};
};
