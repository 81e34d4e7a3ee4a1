#pragma once

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "model/Zeilenspeicher.h"
#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"
#include "views/TextbausteinauswahlDelegat.h"

class QAction;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class QThreadPool;
class Suchmuster;

// The grouped list picker: rows of texts in a table, one group per tab, with a heading, a
// search field and a done button. As a picker it is shown in a popover beside a text field:
//
//     auto* picker = new Textbausteinauswahl;          // owned by its popover once shown
//     picker->setAuswahl({zeilen});                    // one row list per group
//     picker->setSpaltennamen({...});                  // optional; setGruppen for tabs
//     picker->aktualisieren();                         // sorts, builds tabs and columns
//     picker->setDelegate(this);                       // textbausteinauswahlFertig(row)
//     picker->ueberschrift()->setText(...); picker->suche()->setText(gespeicherterSuchtext);
//     picker->popoverZeigen(feld, 400);                // below/above the field
//
// A pick sends textbausteinauswahlFertig and closes the popover, which then deletes itself
// and the picker; closing it without a pick only closes it. The master-data list pages
// derive from it, set editierbar and loeschbar and write back getAuswahlGesamt().
class Textbausteinauswahl : public QWidget {
    Q_OBJECT
  public:
    using Zeilenliste = QList<QStringList>;

    explicit Textbausteinauswahl(QWidget* eltern = nullptr);
    ~Textbausteinauswahl() override;

    // The rows, one list per group in group order; sets the full lists and drops a search
    // filter. Takes effect on the screen with the next aktualisieren().
    void setAuswahl(const QList<Zeilenliste>& auswahl);
    // The rows shown (the matching rows while a search filter is active).
    QList<Zeilenliste> auswahl() const;
    // The full rows, also while a search filter is active.
    QList<Zeilenliste> getAuswahlGesamt() const;
    const QStringList& gruppen() const { return gruppen_; }
    void setGruppen(const QStringList& gruppen) { gruppen_ = gruppen; }
    const QStringList& spaltennamen() const { return spaltennamen_; }
    void setSpaltennamen(const QStringList& namen) { spaltennamen_ = namen; }

    TextbausteinauswahlDelegat* delegate() const { return delegate_; }
    void setDelegate(TextbausteinauswahlDelegat* delegat) { delegate_ = delegat; }
    // Rows may be deleted and cut; a paste replaces the selected rows.
    bool loeschbar() const { return loeschbar_; }
    void setLoeschbar(bool wert) { loeschbar_ = wert; }
    // Cells are editable and a new-entry row stands above the rows (table row 0).
    bool editierbar() const { return editierbar_; }
    void setEditierbar(bool wert);

    QLabel* ueberschrift() const { return ueberschrift_; }
    QLineEdit* suche() const { return suche_; }
    QTableView* tabelle() const { return tabelle_; }
    QTabWidget* gruppenauswahl() const { return gruppenauswahl_; }
    QPushButton* fertigKnopf() const { return fertig_; }
    QAction* menueGruppe() const { return menueGruppe_; }
    QAction* menueUGLImport() const { return menueUGLImport_; }
    QAction* menueCSVImport() const { return menueCSVImport_; }
    QPushButton* verknuepftMit() const { return verknuepftMit_; }

    // Rebuilds tabs and columns from the lists, sorts every group, drops a search filter and
    // shows the first group. Subclasses fill the lists and then call this.
    virtual void aktualisieren();
    // What aktualisieren does, over the rows held, which the owner found to be the rows to
    // show (the refresh after the page wrote them back): a search filter dropped (its text
    // stays in the field), the rows put in order, the group shown kept. Done where the rows
    // stand rather than by a reload: an open cell editor with its caret, selection and undo
    // history, the current cell and the selection go with their rows, and the row being
    // edited, else the current one, is scrolled into view. The work grows with the rows
    // added or changed since the last sort, not with the rows held.
    void aktualisierenOhneNeufuellung();
    // setAuswahl and aktualisieren over compactly held rows. A long list is turned into rows
    // in slices between event-loop turns (gefuellt() once they are in). Meanwhile "Neu" makes
    // its row at once and its editor takes the keys; the rows made go in behind it. A key at
    // the table itself, which moves over, searches or picks the rows, has the rest made first.
    void aktualisierenAus(const QList<Zeilenspeicher>& gruppen);
    // Whether rows are still being made; fuellungAbbrechen drops those not yet in.
    bool fuellt() const { return bool(fuellung_); }
    void fuellungAbbrechen();
    // Makes the rows left at once, for a step that needs them all.
    void fuellungAbwarten();
    // Whether rows are still being made and the user has added rows meanwhile: a write-back
    // then waits for the rest, so that the page goes back whole with them.
    bool fuelltMitNeuenZeilen() const;
    // The thread that finds the order of a fill's rows. A fill ends only after its order is
    // found there, or when fuellungAbwarten sorts the rows itself: a task of a test's own
    // holding that thread keeps a fill in between.
    static QThreadPool& sortierfaeden();
    // The rows stay in the order given (a history, newest first) instead of being sorted.
    bool reihenfolgeBehalten() const { return reihenfolgeBehalten_; }
    void setReihenfolgeBehalten(bool wert) { reihenfolgeBehalten_ = wert; }

    int gruppe() const { return gruppe_; }
    // Shows a group; an index out of range or the group already shown changes nothing.
    void setGruppe(int index);

    // Puts the picker into a popover (a frameless popup closing on a click outside) and
    // returns it; the popover owns the picker from now on and deletes both when it closes.
    QFrame* createPopover();
    QFrame* popover() const { return popover_; }
    // Sizes the popover (height: the room above or below the anchor, at most maxHoehe;
    // width: breite, or 1.2 times the anchor's with at least 300) and shows it below the
    // anchor, or above it when it does not fit below. Creates the popover if needed.
    void popoverZeigen(QWidget* anker, int maxHoehe = 400, int breite = 0);
    // The same beside bereich (in anker's coordinates) instead of the anchor's own rectangle:
    // the popover keeps off all of bereich where the screen has room for it.
    void popoverZeigen(QWidget* anker, const QRect& bereich, int maxHoehe, int breite);
    // Free screen height above and below a widget minus 50.
    static int hoeheUeber(const QWidget* anker);
    // The free height above bereich (in anker's coordinates) minus 50.
    static int hoeheUeber(const QWidget* anker, const QRect& bereich);
    static int hoeheUnter(const QWidget* anker);

    // Inserts a picked text into a text view: over its selection, at the caret, or (without
    // anAktuellePosition) at the end on a line of its own; the caret follows the text.
    static void textEinfuegen(const QString& text, QPlainTextEdit* tv, bool anAktuellePosition);
    static void textEinfuegen(const QString& text, QTextEdit* tv, bool anAktuellePosition);

    // Edit-menu commands on the table's selected rows (see respondsToSelector).
    virtual bool respondsToSelector(Bearbeitungsbefehl befehl) const;
    virtual void bearbeitungsbefehl(Bearbeitungsbefehl befehl);
    void loeschen(bool ausschneiden);
    void copy();
    void paste();

    // Appends rows at the end of the shown group, also to its full rows while a search filter
    // is active (so they stay when the search changes), and reloads the table.
    void zeilenAnhaengen(const Zeilenliste& zeilen);
    // Drops every row (the groups stay, empty) and the search filter, and reloads the table:
    // for a page that was left and is filled anew when shown again.
    void zeilenFreigeben();
    // Whether rows dropped so are still being freed, in slices between event-loop turns.
    bool gibtFrei() const { return !freigabe_.isEmpty(); }

    // Group operations of the list pages (after asking the user).
    void gruppeNeu(const QString& name);
    void gruppeUmbenennen(const QString& name);
    void gruppeLoeschen(const QString& ersatzname);

    // When above 0 the search looks only at the first nSpalten cells of a row.
    int nSpalten() const { return nSpalten_; }

  Q_SIGNALS:
    // The rows of aktualisierenAus are in and shown.
    void gefuellt();

  public Q_SLOTS:
    void aktionTabelleDoppelklick();
    void aktionFertig();
    // Applies the search field's words now (see sucheGetippt for typing).
    void aktionSuche();
    void aktionEintragNeu();
    // Hooks of the list pages' group and import controls; nothing here.
    virtual void aktionGruppeNeu() {}
    virtual void aktionGruppeUmbenennen() {}
    virtual void aktionGruppeLoeschen() {}
    virtual void aktionEintraegeImportierenAusUGL() {}
    virtual void aktionEintraegeImportierenAusCSV() {}

  protected:
    // A save while a cell is being edited: the editor's text goes into its row and the editor
    // stays open with its caret, selection and undo history, so the keys typed next land in it.
    void offenenEditorUebernehmen();
    // The full rows as a page writes them back, also while a search filter is active: a new
    // row still empty is left out (it was never made), also while its editor is open.
    QList<Zeilenliste> zeilenZumZurueckschreiben() const;
    // The same held compactly, made without a list of rows in between. stand: the rows as
    // they stood when last given or written back, if the caller holds them; where only cells
    // were edited since, only their rows are encoded and the others taken from it.
    QList<Zeilenspeicher> zeilenZumZurueckschreibenKompakt(
        const QList<Zeilenspeicher>* stand = nullptr) const;
    // The rows were just written back and equal the model's: no longer changed.
    void alsZurueckgeschriebenMerken() {
        geaendert_ = false;
        geaenderteZeilen_.emplace();
        herkunft_.clear();
    }
    // Whether the rows differ from those setAuswahl or aktualisierenAus gave: a row edited,
    // added, deleted or pasted, the order changed by the sort, a group added, renamed or
    // deleted; a cell ended as it was is no change. A page writes back only then (after
    // offenenEditorUebernehmen).
    bool geaendert() const { return geaendert_; }
    void resizeEvent(QResizeEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

    QAction* menueGruppe_ = nullptr;
    QAction* menueUGLImport_ = nullptr;
    QAction* menueCSVImport_ = nullptr;

  private:
    class Modell;
    class Zellendelegat;
    class Tabelle;
    using Zeile = std::shared_ptr<QStringList>;
    using Gruppe = QList<Zeile>;

    // Table row <-> index in the shown group (the new-entry row has none).
    qsizetype listenindex(int tabellenzeile) const;
    int tabellenzeile(qsizetype listenindex) const;
    Gruppe* gezeigteGruppe();
    Gruppe* volleGruppe();
    QList<int> selektierteTabellenzeilen() const;
    // The rows of the selected data rows, in table order.
    Gruppe selektierteZeilen() const;
    bool tabelleHatFokus() const;
    // Whether any row, shown or not, or still being made, holds a text to pick.
    bool etwasZuWaehlen() const;
    // The rows of more than one line and their heights.
    using Zeilenhoehen = QHash<const QStringList*, int>;
    static Zeilenhoehen zeilenhoehenMessen(const Gruppe& gruppe);
    // hoehen: the shown group's row heights measured beforehand, when at hand.
    void tabelleNeuLaden(const Zeilenhoehen* hoehen = nullptr);
    // Whether the sort changed the order of any group.
    bool gruppenSortieren(QList<Gruppe>& gruppen) const;
    struct Fuellung;
    void fuellschritt(const Fuellung* fuellung, bool inScheiben = true);
    void fuellungBeenden();
    // The rows of the group that match the search words, in their order.
    Gruppe treffer(const Gruppe& quelle, const QStringList& woerter) const;
    // Looks at the rows von .. bis - 1 of quelle, on several threads: appends those the
    // pattern matches (every row without one) to treffer, and the heights of those found
    // that are more than one line high to hoehen, each where given.
    static void durchsuchen(const Suchmuster* muster, int nSpalten, const Gruppe& quelle,
                            qsizetype von, qsizetype bis, Gruppe* treffer, Zeilenhoehen* hoehen);
    // A key typed into the search field: a short list is searched at once; over a long one
    // the search runs in slices between event-loop turns, and the rows found are shown in
    // one step once it is through. A key typed meanwhile starts it anew on the whole text.
    void sucheGetippt();
    // A search typed and still running ends now: before anything acts on the rows shown.
    void sucheAbwarten();
    // Whether a search typed is still running.
    bool sucheWartet() const;
    struct Suchlauf;
    // Begins a search for the words over the rows held; sucheSchritt runs it on.
    void sucheBeginnen(const QStringList& woerter);
    void sucheSchritt(quint64 nummer, bool inScheiben = true);
    void sucheInScheiben();
    void sucheAnwenden();
    void freigabeschritt();
    // Rows no longer shown: a long list goes in slices between event-loop turns.
    void spaeterFreigeben(QList<Gruppe> alt, std::optional<QList<Gruppe>> altUngefiltert);
    void zeilenhoehenSetzen(const Zeilenhoehen& hoehen);
    void spaltenbreitenSetzen();
    void tabGewaehlt(int index);
    void waehlen(int tabellenzeile);
    void zwischenablageFuellen(const Gruppe& zeilen);
    // Takes the rows out of the shown group and its full list.
    void entfernen(const Gruppe& zeilen);
    // A cell still being edited keeps what was typed: its editor is committed and closed, and
    // a new row left empty goes (before a step that rebuilds the table or changes the group).
    void editierenAbschliessen();
    // Cell editing: begin remembers the cell, end writes the text into the row.
    void editierenBeginnt(int zeile, int spalte);
    void editierenEndet(const QString& text);
    // Where Tab (zurueck: Shift+Tab) from a cell goes, being edited or not: where the view
    // takes it, nowhere (the cell stays), or into a new row started as its button starts one.
    enum class Tabziel { Ansicht, Bleiben, NeueZeile };
    Tabziel tabziel(int zeile, int spalte, bool zurueck);
    // Whether a table row is the row added last by the new-entry button or Tab, and that row
    // holds nothing yet.
    bool leereNeueZeile(int tabellenzeile);
    bool istLeereNeueZeile(const Zeile& zeile) const;
    // The new row, when it holds nothing and no editor is open in it, goes: it was never made.
    void leereNeueZeileVerwerfen();
    // The cell editor open in the table, if any.
    QWidget* offenerEditor() const;
    // Re-measures the height of an edited row, found where it was edited or else wherever it
    // stands in the group shown.
    void editierkontextAktualisieren(int bearbeitet, const Zeile& zeile);

    QLabel* ueberschrift_ = nullptr;
    QLineEdit* suche_ = nullptr;
    QTabWidget* gruppenauswahl_ = nullptr;
    QWidget* tabelleView_ = nullptr;
    QTableView* tabelle_ = nullptr;
    QPushButton* fertig_ = nullptr;
    QPushButton* verknuepftMit_ = nullptr;
    Modell* modell_ = nullptr;  // owned as a child

    QList<Gruppe> auswahl_;
    std::optional<QList<Gruppe>> auswahlUngefiltert_;
    int nSpalten_ = 0;
    int gruppe_ = 0;
    QStringList gruppen_;
    QStringList spaltennamen_;
    QPointer<QFrame> popover_;
    TextbausteinauswahlDelegat* delegate_ = nullptr;
    bool loeschbar_ = false;
    bool editierbar_ = false;
    bool aufbau_ = false;
    bool reihenfolgeBehalten_ = false;
    quint64 editierkontextRow_ = 0;
    quint64 editierkontextCol_ = 0;
    // The row the new-entry button or Tab past the last cell added last.
    std::weak_ptr<QStringList> neueZeile_;
    std::unique_ptr<Fuellung> fuellung_;
    QList<Gruppe> freigabe_;
    // The search typed and still running, and the number of the last one begun.
    std::unique_ptr<Suchlauf> laufendeSuche_;
    quint64 suchlaeufe_ = 0;
    bool geaendert_ = false;
    // Rows that may stand out of order: added, or their first cell changed, since the groups
    // were last sorted (the other rows stand sorted).
    QSet<const QStringList*> unsortiert_;
    // The rows whose cells alone were edited since the rows were given or written back; none
    // once anything else changed (rows added, deleted, pasted or sorted, groups).
    std::optional<QSet<const QStringList*>> geaenderteZeilen_{std::in_place};
    // Per group, while only cells were edited: where each row stood when the rows were last
    // given or written back, the refresh having sorted it elsewhere (empty: where it stands).
    QList<std::vector<qsizetype>> herkunft_;
    void zeilenGeaendert() {
        geaendert_ = true;
        geaenderteZeilen_.reset();
        herkunft_.clear();
    }
    // The words of the active filter: a search whose words narrow them looks only at the rows
    // shown.
    QStringList filterwoerter_;
    Abbauschutz abbauschutz_{this};
};
