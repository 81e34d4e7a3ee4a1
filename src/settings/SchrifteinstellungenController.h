#pragma once

#include <memory>

#include "settings/Stileditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class Schriftkonfiguration;
class SchrifteinstellungenController;

// The owner's answers; both optional.
class SchrifteinstellungenDelegat {
  public:
    virtual ~SchrifteinstellungenDelegat() = default;
    // The user finished: read schriftkonfiguration() (and schriftkonfiguration2()) and store
    // these copies into the model.
    virtual void schrifteinstellungFertig(SchrifteinstellungenController& editor) {
        Q_UNUSED(editor);
    }
    virtual void schrifteinstellungAbbruch(SchrifteinstellungenController& editor) {
        Q_UNUSED(editor);
    }
};

// The font editor: name, size and colour of one font setting, or of two (a heading and the
// text under it, one tab each), in a transient popover. It edits copies made in
// ansichtLaden(); the finish button tells the owner, which stores the copies; cancelling or a
// click outside leaves the model's objects alone. The colour is picked on a second page of
// the inner tab view (FarbauswahlController).
//
// Layouts: "SchrifteinstellungenController" (one setting) and "Schrifteinstellungen2Controller"
// (two settings, with the tab view tab2). The owner's steps: create, setSchriftkonfiguration
// (and setSchriftkonfiguration2) with the model's own objects, ansichtLaden(), setDelegate,
// createPopover()->zeigen(button); oeffnen() does all of them.
class SchrifteinstellungenController : public Stileditor {
    Q_OBJECT
  public:
    static inline const QString kLayout = QStringLiteral("SchrifteinstellungenController");
    static inline const QString kLayout2 = QStringLiteral("Schrifteinstellungen2Controller");

    explicit SchrifteinstellungenController(const QString& layout = kLayout,
                                            QWidget* eltern = nullptr);

    // The owner's steps in one: the two-setting layout when a second setting is given, the
    // editor's popover shown at the button. Returns the editor (owned by its popover).
    static SchrifteinstellungenController* oeffnen(QWidget* knopf,
                                                   std::shared_ptr<Schriftkonfiguration> erste,
                                                   std::shared_ptr<Schriftkonfiguration> zweite,
                                                   SchrifteinstellungenDelegat* delegat);

    QString layoutName() const { return layout_; }

    std::shared_ptr<Schriftkonfiguration> schriftkonfiguration() const { return erste_; }
    void setSchriftkonfiguration(std::shared_ptr<Schriftkonfiguration> s) { erste_ = std::move(s); }
    std::shared_ptr<Schriftkonfiguration> schriftkonfiguration2() const { return zweite_; }
    void setSchriftkonfiguration2(std::shared_ptr<Schriftkonfiguration> s) {
        zweite_ = std::move(s);
    }
    std::shared_ptr<Schriftkonfiguration> aktuelleSchriftkonfiguration() const { return aktuelle_; }

    // Replaces the settings by copies, fills the font list and shows the first copy.
    void ansichtLaden();

    SchrifteinstellungenDelegat* delegate() const { return delegate_; }
    void setDelegate(SchrifteinstellungenDelegat* delegat) { delegate_ = delegat; }

    QTabWidget* tab2() const { return tab2_; }

  public Q_SLOTS:
    void aktionSchriftartGeaendert();
    void aktionSchriftgroesseGeaendert();
    void aktionFertig() override;
    void aktionAbbruch() override;
    // tab2 selected the item of that index.
    void tabViewDidSelect(int index);
    void aktualisieren() override;

  protected:
    void farbeSetzen(const QColor& farbe) override;

  private:
    QString layout_;
    std::shared_ptr<Schriftkonfiguration> erste_;
    std::shared_ptr<Schriftkonfiguration> zweite_;
    std::shared_ptr<Schriftkonfiguration> aktuelle_;
    SchrifteinstellungenDelegat* delegate_ = nullptr;

    QTabWidget* tab2_ = nullptr;
    QComboBox* schriftart_ = nullptr;
    QSlider* schriftgroesse_ = nullptr;
    QLabel* schriftgroesseAktuell_ = nullptr;
    QLineEdit* schriftprobe_ = nullptr;
};
