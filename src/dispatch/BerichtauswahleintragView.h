#pragma once

#include <QWidget>
#include <memory>

class QPushButton;
class QTextEdit;
class Stundenbericht;

// One row of the report-selection lists: the report's title, several lines and editable, and
// the row's button. The row belongs to one report; geaendert tells that its title was edited
// since the row was built.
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

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;

  private:
    std::shared_ptr<Stundenbericht> bericht_;
    QTextEdit* eintrag_ = nullptr;
    QPushButton* auswahl_ = nullptr;
    bool geaendert_ = false;
};
