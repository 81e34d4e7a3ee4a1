#pragma once

class QWidget;

// The last member of a page or window whose fields end an edit on focus-out (editingFinished,
// a focus-out filter, a committed cell editor, qApp's focusChanged). Members go before the
// widget's children, the last declared first: so this runs while the widget is still whole and
// from then on keeps every focus change of the teardown (~QWidget moving or clearing the focus,
// a closing window losing it) away from the widget and its parts. No handler then runs on a
// half-destroyed object. Work a page must do at its end belongs before its destruction.
class Abbauschutz {
  public:
    explicit Abbauschutz(QWidget* besitzer) : besitzer_(besitzer) {}
    ~Abbauschutz();
    Abbauschutz(const Abbauschutz&) = delete;
    Abbauschutz& operator=(const Abbauschutz&) = delete;

  private:
    QWidget* besitzer_;
};
