#pragma once

#include <QPointer>
#include <QWidget>

class Texteingabe;
class Popover;
class QLabel;
class QLineEdit;

// The owner's answer; optional (the default does nothing).
class TexteingabeDelegat {
  public:
    virtual ~TexteingabeDelegat() = default;
    // Confirmed; read the text from eingabe() (it may be empty).
    virtual void texteingabeFertig(Texteingabe& texteingabe) { Q_UNUSED(texteingabe); }
};

// Asks for one line of text in a transient popover: a title ("titel") above a one-line
// entry ("eingabe"), "Fertig" (or Return) answers and closes, "Abbrechen" (or Escape) and a
// click outside only close.
//
// Use: create it, setDelegate, set titel()'s and eingabe()'s texts,
// createPopover()->zeigen(anker). The popover owns the controller from createPopover on
// and deletes both after closing: hold it in a QPointer.
class Texteingabe : public QWidget {
    Q_OBJECT
  public:
    explicit Texteingabe(QWidget* eltern = nullptr);

    QLabel* titel() const;
    QLineEdit* eingabe() const;

    TexteingabeDelegat* delegate() const;
    // Not owned; the owner outlives the controller.
    void setDelegate(TexteingabeDelegat* delegat);

    // A new transient popover with this as its content (one made before is released).
    Popover* createPopover();
    Popover* popover() const;

  public Q_SLOTS:
    // Answers texteingabeFertig, then closes the popover.
    void aktionFertig();
    // Closes the popover without an answer.
    void aktionAbbruch();

  protected:
    void keyPressEvent(QKeyEvent* ereignis) override;

  private:
    QLabel* titel_ = nullptr;
    QLineEdit* eingabe_ = nullptr;
    TexteingabeDelegat* delegate_ = nullptr;
    QPointer<Popover> popover_;
};
