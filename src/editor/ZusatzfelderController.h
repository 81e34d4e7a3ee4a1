#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <array>

#include "model/Auswahleintrag.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TextFieldNotify;

// The modal window that edits every active custom field and the three selection-entry lists
// of the active configuration's current report. Opening it from the editor page (after the
// page wrote itself back; reload the page afterwards):
//
//     ZusatzfelderController::oeffnen(seite, nib);
//
// The values and lists reach the report only with "Übernehmen"; "Abbrechen" (or Escape, or
// the title bar's close button) leaves the report as it was. What a list picker changed at
// once stays: stored search texts, texts removed from histories, rows removed from
// selection lists. The window answers no result code (0 always) and keeps its frame.
class ZusatzfelderController : public QDialog {
    Q_OBJECT
  public:
    static constexpr int anzahl = 16;

    explicit ZusatzfelderController(QWidget* eltern = nullptr);
    ~ZusatzfelderController() override;

    // Runs the window modally (nib: the variant's layout name; one layout serves all).
    static int oeffnen(QWidget* eltern, const QString& nib);

    // The working copies of the report's three lists (k = 1 to 3).
    const QList<Auswahleintrag>& auswahleintraege(int k) const;

    void aktionUebernehmen();
    void aktionAbbrechen();
    // The adding row's button of the table that holds sender.
    void aktionAuswahleintragNeu(QObject* sender);
    // Edit > Delete: offered while a table has the focus and one entry row is selected.
    bool loeschenMoeglich() const;
    void loeschen();

    // The list picker's answers: a picked row with the picker's search text, a row about
    // to be deleted, and the picker's end.
    void auswahlFertig(const QStringList& eintrag, const QString& suchtext);
    void loeschungStarten(const QStringList& eintrag);
    void loeschungenStarten(const QList<QStringList>& eintraege);
    void auswahlGeschlossen();
    // The display number the open picker serves, 0 while none is open.
    int auswahlN() const { return zusatzfeldAuswahl_ ? zusatzfeldAuswahlN_ : 0; }

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* ereignis) override;

  private:
    void aufbauen();
    void tabelleNeuLaden(int k);
    // Tab order: the fields, each table followed by its rows' controls, then the buttons.
    void tabreihenfolgeSetzen();
    void notificationBecomeFirstReponder(QObject* sender);
    void eingabeZusatzfeld(int n);
    void schliessen();
    int tabelleMitFokus() const;

    std::array<TextFieldNotify*, anzahl> zusatzfelder_{};
    std::array<QLabel*, anzahl> titel_{};
    std::array<QList<Auswahleintrag>, 3> listen_;
    std::array<QTableWidget*, 3> tabellen_{};
    std::array<QLabel*, 3> ueberschriften_{};
    QWidget* zusatzfelderView_ = nullptr;
    QPushButton* buttonOK_ = nullptr;
    QPushButton* abbrechen_ = nullptr;
    QPointer<QWidget> zusatzfeldAuswahl_;
    int zusatzfeldAuswahlN_ = 0;
    int aktive_ = 0;
    bool geschlossen_ = false;
};
