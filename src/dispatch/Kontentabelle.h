#pragma once

#include <QStringList>
#include <QTableWidget>
#include <memory>

#include "platform/widgets/Abbauschutz.h"
#include "views/DetailansichtProtokoll.h"
#include "views/Zwischenablage.h"

class QPushButton;

// The table of employees' FTP accounts (name, server, user name, masked password) over a
// list that it changes in place: row 0 adds an account at the top, a cell edit goes into the
// row of the edited cell, and the Edit menu cuts, copies, pastes and deletes whole accounts
// through the pasteboard, always scrambled. Every change of the list is announced. Tab and
// Shift+Tab in a cell being edited walk every cell of the accounts, the password included;
// Shift+Tab before the first one leaves the table for the control before it.
// The table ends its page: Tab goes from the table to "Neu", and Tab past the last field (the
// last password, or "Neu") stays on the page and starts a new account, or edits the first
// account when that one was begun and is still empty, as the list pages start a new row,
// instead of moving on to the tab bar, where what is typed next would be lost.
class Kontentabelle : public QTableWidget {
    Q_OBJECT
  public:
    // The pasteboard type of account rows.
    static const QString kPasteboardTyp;

    explicit Kontentabelle(QWidget* eltern = nullptr);

    // Shows the list (none: only the new-account row).
    void setKonten(std::shared_ptr<QList<QStringList>> konten);
    std::shared_ptr<QList<QStringList>> konten() const { return zwischenablage_.tabelle(); }

    // Inserts an empty account at the top and starts editing its name; an account at the top
    // begun and still empty is taken instead of a second one.
    void kontoNeu();

    // The Edit menu, while the table has the focus.
    bool respondsToSelector(Bearbeitungsbefehl befehl) const;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl);

  Q_SIGNALS:
    void geaendert();

  protected:
    bool focusNextPrevChild(bool vor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hinweis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    // The cell after (vor) or before the account cell (zeile, spalte) in Tab order, or an
    // invalid index past the last or before the first account cell.
    QModelIndex nachbarzelle(int zeile, int spalte, bool vor) const;
    // Edits the cell (the password in its own field); past the last cell it goes on as Tab
    // past the last field, before the first one out of the table.
    void zelleBetreten(const QModelIndex& zelle, bool vor);
    // Tab past the last field: a new account with its name in editing, or the name of the
    // first account when that one was begun and is still empty.
    void tabHinterDemLetztenFeld();
    // Whether the first account was begun and is still empty.
    bool erstesKontoLeer() const;
    // The button of the new-account row.
    QPushButton* neuKnopf() const;
    void neuLaden();
    // Writes an edited cell into the row it belongs to (table row zeile, column spalte).
    void zelleGeaendert(int zeile, int spalte, const QString& text);

    Zwischenablage<QStringList> zwischenablage_;
    bool neuLaden_ = false;
    Abbauschutz abbauschutz_{this};
};
