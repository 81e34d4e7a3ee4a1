#pragma once

#include <QPointer>
#include <QWidget>

class FarbauswahlController;
class Farbknopf;
class Farbseite;
class Popover;
class QTabWidget;
class QVBoxLayout;

// What the font and the line editor share: the inner tab view with the editor's controls
// on its first page and the colour picker on its second, the colour swatch that opens the
// picker, the finish and cancel buttons (Return and Escape), and the transient popover that
// owns the editor while it is shown.
class Stileditor : public QWidget {
    Q_OBJECT
  public:
    // A new transient popover with the editor as its content; it owns the editor.
    Popover* createPopover();
    Popover* popover() const;
    FarbauswahlController* farbauswahlController() const;
    QTabWidget* tab() const { return tab_; }

  public Q_SLOTS:
    // Opens the colour page on the swatch's colour.
    void aktionFarbauswahl();
    // The picked colour goes into the working copy, and the controls show again.
    void aktionFarbauswahlZurueck();
    virtual void aktionFertig() = 0;
    virtual void aktionAbbruch() = 0;
    virtual void aktualisieren() = 0;

  protected:
    Stileditor(const QString& objektname, const QString& popovername, QWidget* eltern);

    // The first page of the inner tab view, for the editor's own controls.
    QWidget* steuerung() const { return steuerung_; }
    QVBoxLayout* steuerungLayout() const;
    // Adds the colour swatch's row to the controls.
    void farbzeileAnlegen();
    // Adds the finish and cancel buttons below the given layout's content.
    void knopfleisteAnlegen(QVBoxLayout* layout);

    // The working copy takes this colour.
    virtual void farbeSetzen(const QColor& farbe) = 0;
    // The working copy takes the picker's colour (when there is a picker).
    void farbeUebernehmen();
    bool farbseiteSichtbar() const;
    void schliessen();

    void keyPressEvent(QKeyEvent* ereignis) override;

    Farbknopf* farbe_ = nullptr;
    QTabWidget* tab_ = nullptr;

  private:
    QString popovername_;
    QWidget* steuerung_ = nullptr;
    Farbseite* farbseite_ = nullptr;
    QPointer<Popover> popover_;
};
