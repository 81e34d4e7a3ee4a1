/*
 * Builds an entry form from a table of rows and moves texts between its controls and an
 * address-book entry. The constructor makes a caption and a control per row; texts reach the
 * controls by row name through felder_, while resizeEvent places them by row index, so platzierte_
 * must keep the order of zeilen_. fuellen shows an entry and remembers the texts of rows that are
 * neither text nor flag; uebernehmen reads the controls back and skips remembered texts that have
 * not changed.
 */
#include "addressbook/Adressbucheingabe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "model/Adressbucheintrag.h"

using Art = Adressbuchformular::Art;
using Wert = Adressbuchformular::Wert;

Adressbucheingabe::Adressbucheingabe(const DatenmodellApplikation* modell, QWidget* eltern)
    : QWidget(eltern), zeilen_(Adressbuchformular::zeilen(modell)) {
    setObjectName(QStringLiteral("eingabe"));
    setMinimumHeight(Adressbuchformular::formularhoehe);
    QWidget* vorher = nullptr;
    QList<QLabel*> beschriftungen;
    for (const Adressbuchformular::Zeile& z : std::as_const(zeilen_)) {
        if (z.trennerY >= 0) {
            auto* linie = new QFrame(this);
            linie->setFrameShape(QFrame::HLine);
            linie->setFrameShadow(QFrame::Sunken);
            trenner_.append(linie);
        }
        auto* beschriftung = new QLabel(z.beschriftung, this);
        beschriftung->setObjectName(z.feld + QStringLiteral("Beschriftung"));
        beschriftung->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (z.art == Art::Textansicht) beschriftung->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (z.kleineSchrift) {
            QFont f = beschriftung->font();
            f.setPointSize(9);
            beschriftung->setFont(f);
        }
        beschriftungen.append(beschriftung);

        QWidget* feld = nullptr;
        QWidget* platziert = nullptr;
        switch (z.art) {
            case Art::Textfeld:
                feld = platziert = new QLineEdit(this);
                break;
            case Art::Kombinationsfeld: {
                // fuellen and gruppentext use gruppe_ without a check, so the rows must include a
                // combination field; with two, gruppe_ would be the last.
                gruppe_ = new QComboBox(this);
                gruppe_->setEditable(true);
                // Otherwise Enter on a typed group would add it to the list, and the count check
                // in fuellen would refill the box.
                gruppe_->setInsertPolicy(QComboBox::NoInsert);
                feld = platziert = gruppe_;
                break;
            }
            case Art::Schalter:
                feld = platziert = new QCheckBox(QStringLiteral("aktiv"), this);
                break;
            case Art::Textansicht: {
                auto* text = new QPlainTextEdit(this);
                // Tab leaves the editor for the next row instead of typing a tab character.
                text->setTabChangesFocus(true);
                text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                feld = platziert = text;
                break;
            }
        }
        // A new kind of row needs its own case above: feld is used from here on without a check.
        feld->setObjectName(z.feld);
        beschriftung->setBuddy(feld);
        felder_.insert(z.feld, feld);
        platzierte_.append(platziert);
        if (vorher) setTabOrder(vorher, feld);
        vorher = feld;
    }
    // The captions column is as wide as its longest caption needs in the desktop's fonts (at
    // least the form's own width): a caption is never cut.
    int breite = Adressbuchformular::beschriftungsbreite;
    for (const QLabel* b : std::as_const(beschriftungen))
        breite = std::max(breite, b->sizeHint().width());
    // Keeps the form's own gap: if the caption width were 150 and feldX 160, a widest caption of
    // 180 would put the controls at 190.
    feldX_ = breite + (Adressbuchformular::feldX - Adressbuchformular::beschriftungsbreite);
    for (qsizetype i = 0; i < zeilen_.size(); ++i) {
        const Adressbuchformular::Zeile& z = zeilen_.at(i);
        beschriftungen.at(i)->setGeometry(0, z.y, breite, z.art == Art::Textansicht ? 22 : z.hoehe);
    }
    setMinimumWidth(feldX_ + 120);
}

void Adressbucheingabe::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    const int breite = std::max(0, width() - feldX_);
    qsizetype t = 0;
    for (qsizetype i = 0; i < zeilen_.size(); ++i) {
        const Adressbuchformular::Zeile& z = zeilen_.at(i);
        // trenner_ holds separators only for rows that have one, so t runs apart from i: if just
        // rows 3 and 7 have one, they take separators 0 and 1.
        if (z.trennerY >= 0 && t < trenner_.size())
            trenner_.at(t++)->setGeometry(0, z.trennerY, width(), 2);
        // The check box keeps its own width.
        const int w = z.art == Art::Schalter ? platzierte_.at(i)->sizeHint().width() : breite;
        platzierte_.at(i)->setGeometry(feldX_, z.y, w, z.hoehe);
    }
}

QString Adressbucheingabe::feldtext(const Adressbuchformular::Zeile& z) const {
    QWidget* f = felder_.value(z.feld);
    if (auto* l = qobject_cast<QLineEdit*>(f)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(f)) return c->currentText();
    if (auto* t = qobject_cast<QPlainTextEdit*>(f)) return t->toPlainText();
    if (auto* k = qobject_cast<QCheckBox*>(f))
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Also reached for a name without a control: value gives null then, and qobject_cast passes
    // null on.
    return QString();
}

void Adressbucheingabe::setFeldtext(const Adressbuchformular::Zeile& z, const QString& text) {
    QWidget* f = felder_.value(z.feld);
    if (auto* l = qobject_cast<QLineEdit*>(f)) {
        l->setText(text);
        // setText leaves the cursor at the end; moved to the start, a long text shows its
        // beginning.
        l->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(f)) {
        // Changes only the edit line, so a group missing from the list is shown without being
        // added.
        c->setEditText(text);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(f)) {
        t->setPlainText(text);
    } else if (auto* k = qobject_cast<QCheckBox*>(f)) {
        k->setChecked(text == QLatin1String("1"));
    }
}

void Adressbucheingabe::fuellen(const Adressbucheintrag& eintrag, const QStringList& gruppen) {
    // The same groups as at the last fill stay in the box (a book has hundreds of groups, and
    // every entry shown fills the form); the box is then as a fresh fill leaves it.
    if (gruppen != gruppenGefuellt_ || gruppe_->count() != gruppen.size()) {
        gruppe_->clear();
        gruppe_->addItems(gruppen);
        gruppenGefuellt_ = gruppen;
    } else {
        // Filling an emptied box selects its first item, hence 0, or -1 without groups. This must
        // precede the loop below, since a change of index rewrites the edit line.
        gruppe_->setCurrentIndex(gruppen.isEmpty() ? -1 : 0);
    }
    gefuellt_.clear();
    for (const Adressbuchformular::Zeile& z : std::as_const(zeilen_)) {
        const QString text = Adressbuchformular::text(eintrag, z.feld);
        setFeldtext(z, text);
        if (z.wert != Wert::Text && z.wert != Wert::Flag) gefuellt_.insert(z.feld, text);
    }
}

void Adressbucheingabe::uebernehmen(Adressbucheintrag& eintrag) const {
    for (const Adressbuchformular::Zeile& z : std::as_const(zeilen_)) {
        const QString text = feldtext(z);
        const auto gefuellt = gefuellt_.constFind(z.feld);
        // If 2.345 is shown as 2.35, an untouched field still reads 2.35 and the entry keeps
        // 2.345; typing 2.4 is written. The entry should be the one last shown: another would keep
        // its own numbers wherever the fields are untouched.
        if (gefuellt != gefuellt_.cend() && *gefuellt == text) continue;
        Adressbuchformular::setzen(eintrag, z.feld, text);
    }
}

QString Adressbucheingabe::gruppentext() const { return gruppe_->currentText(); }
