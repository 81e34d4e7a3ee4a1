#pragma once

#include <memory>

#include "settings/Stileditor.h"

class QLabel;
class QSlider;
class Strichkonfiguration;
class StricheinstellungenController;

// The owner's answers; both optional.
class StricheinstellungenDelegat {
  public:
    virtual ~StricheinstellungenDelegat() = default;
    // The user finished: read strichkonfiguration() and store this copy into the model.
    virtual void stricheinstellungFertig(StricheinstellungenController& editor) {
        Q_UNUSED(editor);
    }
    virtual void stricheinstellungAbbruch(StricheinstellungenController& editor) {
        Q_UNUSED(editor);
    }
};

// The line editor: width (millimetres, single precision) and colour of one line setting in a
// transient popover. Like the font editor it edits the copy made in ansichtLaden(), tells its
// owner when the user finishes and leaves the model alone otherwise; the colour is picked on
// the second page of its inner tab view.
//
// The owner's steps: create, setStrichkonfiguration with the model's own object,
// ansichtLaden(), setDelegate, createPopover()->zeigen(button); oeffnen() does all of them.
class StricheinstellungenController : public Stileditor {
    Q_OBJECT
  public:
    explicit StricheinstellungenController(QWidget* eltern = nullptr);

    static StricheinstellungenController* oeffnen(QWidget* knopf,
                                                  std::shared_ptr<Strichkonfiguration> strich,
                                                  StricheinstellungenDelegat* delegat);

    std::shared_ptr<Strichkonfiguration> strichkonfiguration() const { return strich_; }
    void setStrichkonfiguration(std::shared_ptr<Strichkonfiguration> s) { strich_ = std::move(s); }

    // Replaces the setting by a copy and shows it.
    void ansichtLaden();

    StricheinstellungenDelegat* delegate() const { return delegate_; }
    void setDelegate(StricheinstellungenDelegat* delegat) { delegate_ = delegat; }

  public Q_SLOTS:
    void aktionStrichstaerkeGeaendert();
    void aktionFertig() override;
    void aktionAbbruch() override;
    void aktualisieren() override;

  protected:
    void farbeSetzen(const QColor& farbe) override;

  private:
    std::shared_ptr<Strichkonfiguration> strich_;
    StricheinstellungenDelegat* delegate_ = nullptr;
    QSlider* strichstaerke_ = nullptr;
    QLabel* strichstarkeAktuell_ = nullptr;
};
