#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "store/Adressbuchformular.h"

class Adressbucheintrag;
class DatenmodellApplikation;
class QComboBox;

// The entry form of the internal address-book window: 34 captioned controls, top to bottom
// in a view 1113 high whose controls follow its width (Adressbuchformular holds the rows).
// It shows one entry's values and writes them back; the window decides which entry.
class Adressbucheingabe : public QWidget {
    Q_OBJECT
  public:
    // Captions with headings are taken from the model once (none: the default headings).
    explicit Adressbucheingabe(const DatenmodellApplikation* modell, QWidget* eltern = nullptr);

    // Shows the entry's values; the group box lists the groups given.
    void fuellen(const Adressbucheintrag& eintrag, const QStringList& gruppen);
    // Writes every control into the entry. A number field whose text is still the one it was
    // filled with keeps the entry's value as it is, so showing an entry never rounds it.
    void uebernehmen(Adressbucheintrag& eintrag) const;
    QString gruppentext() const;
    QComboBox* gruppe() const { return gruppe_; }
    // The control of a row by its name (eingabeNummer, ...); a text view's editor.
    QWidget* feld(const QString& name) const { return felder_.value(name); }
    const QList<Adressbuchformular::Zeile>& zeilen() const { return zeilen_; }

  protected:
    void resizeEvent(QResizeEvent* ereignis) override;

  private:
    QString feldtext(const Adressbuchformular::Zeile& zeile) const;
    void setFeldtext(const Adressbuchformular::Zeile& zeile, const QString& text);

    QList<Adressbuchformular::Zeile> zeilen_;
    QHash<QString, QWidget*> felder_;
    // The widget placed in the form per row (a text view's scroll area) and the separators.
    QList<QWidget*> platzierte_;
    QList<QWidget*> trenner_;
    QComboBox* gruppe_ = nullptr;
    // Left edge of the controls: right of the widest caption.
    int feldX_ = Adressbuchformular::feldX;
    // The texts of the number fields at the last fill.
    QHash<QString, QString> gefuellt_;
    // The groups the box was filled with.
    QStringList gruppenGefuellt_;
};
