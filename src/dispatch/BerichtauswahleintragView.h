#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QPushButton;
class QTextEdit;
class Stundenbericht;

// One row of the report-selection lists: the report's title, several lines and editable, and
// the row's button. The row belongs to one report; geaendert tells that its title was edited
// since the row was built. In the title, Return ends the editing (Shift+Return breaks the
// line), Escape ends it with the title it had when the editing began, and the menu key acts
// as the row's menu key in its list.
class BerichtauswahleintragView : public QWidget {
    Q_OBJECT
  public:
    BerichtauswahleintragView(std::shared_ptr<Stundenbericht> bericht, const QString& text,
                              QWidget* eltern = nullptr);

    QTextEdit* eintrag() const { return eintrag_; }
    QPushButton* auswahl() const { return auswahl_; }
    const std::shared_ptr<Stundenbericht>& bericht() const { return bericht_; }
    bool geaendert() const { return geaendert_; }
    void setGeaendert(bool wert) { geaendert_ = wert; }
    // The height the row needs for its title.
    int hoehe() const;

  Q_SIGNALS:
    // The title was edited; the row's height may have changed.
    void textGeaendert();
    // A click beside the title and the button: the row is to be selected.
    void angeklickt();
    // The title took the focus for editing.
    void bearbeitungBegonnen();
    // Return or Escape ended the editing of the title.
    void bearbeitungBeendet();
    // The menu key was pressed in the title.
    void menuetaste();

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    std::shared_ptr<Stundenbericht> bericht_;
    QTextEdit* eintrag_ = nullptr;
    QPushButton* auswahl_ = nullptr;
    bool geaendert_ = false;
    // The editing under way, and what Escape puts back.
    bool bearbeitung_ = false;
    QString textVorher_;
    bool geaendertVorher_ = false;
};
