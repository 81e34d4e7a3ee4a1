/*
 * Draws each row of a list as a title, cut to fit, beside a push button, and runs the editing of
 * that title in place. The button is only painted: mouse events are tested against the same
 * rectangles that painting uses, and a press and release on one row's button emit auswahl. A click
 * on the title opens a text field through the view, and the field's changes go to the model as
 * they are typed. Return and Tab therefore keep the text, while Escape writes back the text and
 * changed flag recorded when the field was made. Pressed row and running edit are kept between
 * events.
 */
#include "dispatch/BerichtauswahleintragView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <QToolTip>
#include <algorithm>

#include "store/Berichtauswahlmodell.h"
#include "views/Feldinhalt.h"

namespace {

// The row's margins, the room between title and button, and the title's own margin (the
// text field's document margin, so that the drawn and the edited title stand alike).
constexpr int kLinks = 8;
constexpr int kOben = 2;
constexpr int kRechts = 2;
constexpr int kUnten = 2;
constexpr int kAbstand = 6;
constexpr int kTextrand = 4;

// One text serves both the measuring and the painting of the button, so the size always fits what
// is drawn.
const QString& knopftext() {
    static const QString text = QStringLiteral("Auswahl");
    return text;
}

// Return or Enter, without Shift: the key that ends the editing of a title.
bool endetaste(const QKeyEvent& taste) {
    // Enter on the number pad carries KeypadModifier, which is masked out here. Any other modifier
    // makes this false, so Shift+Return stays with the text field.
    return (taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter) &&
           !(taste.modifiers() & ~Qt::KeypadModifier);
}

bool abbruchtaste(const QKeyEvent& taste) {
    return taste.key() == Qt::Key_Escape && taste.modifiers() == Qt::NoModifier;
}

// Shift is left out of the excluded modifiers because Backtab is Shift+Tab and arrives with it.
bool tabtaste(const QKeyEvent& taste) {
    return (taste.key() == Qt::Key_Tab || taste.key() == Qt::Key_Backtab) &&
           !(taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// The list is both the Qt parent, which deletes the delegate, and the view whose font, style and
// viewport the methods use.
BerichtauswahleintragView::BerichtauswahleintragView(QAbstractItemView* liste)
    : QStyledItemDelegate(liste), liste_(liste) {
    setObjectName(QStringLiteral("Berichtauswahleintrag"));
}

QSize BerichtauswahleintragView::knopfgroesse() const {
    // Asked for every row when the list measures its rows: measured once per font and style.
    if (knopf_.schrift == liste_->font() && knopf_.stil == liste_->style()) return knopf_.groesse;
    QStyleOptionButton knopf;
    knopf.initFrom(liste_);
    knopf.text = knopftext();
    const QSize text = knopf.fontMetrics.size(Qt::TextShowMnemonic, knopf.text);
    knopf.rect.setSize(text);
    // Font and style are stored with the size they gave; the comparison at the top measures again
    // once either differs.
    knopf_ = {liste_->font(), liste_->style(),
              liste_->style()->sizeFromContents(QStyle::CT_PushButton, &knopf, text, liste_)};
    return knopf_.groesse;
}

// The title gets what the button and the margins leave. A row from x = 0, 300 wide, with a button
// 80 wide gives 300 - 8 - 2 - 6 - 80 = 204, so the title covers 8 to 211. In a row too narrow for
// both the width stops at 0, and the empty rectangle contains no click.
QRect BerichtauswahleintragView::eintragRechteck(const QRect& zeile) const {
    const int breite = zeile.width() - kLinks - kRechts - kAbstand - knopfgroesse().width();
    return {zeile.left() + kLinks, zeile.top() + kOben, std::max(0, breite),
            std::max(0, zeile.height() - kOben - kUnten)};
}

// QRect::right() is the last pixel inside, hence the + 1: in a row 300 wide from x = 0 a button of
// 80 starts at 299 - 2 - 80 + 1 = 218, six pixels after the title. The button keeps its own height
// at the top of the row, however many lines the title has.
QRect BerichtauswahleintragView::auswahlRechteck(const QRect& zeile) const {
    const QSize knopf = knopfgroesse();
    return {zeile.right() - kRechts - knopf.width() + 1, zeile.top() + kOben, knopf.width(),
            knopf.height()};
}

void BerichtauswahleintragView::knopfMalen(QPainter* maler, const QStyleOptionViewItem& option,
                                           const QRect& rechteck, bool gedrueckt) const {
    QStyleOptionButton knopf;
    knopf.rect = rechteck;
    knopf.text = knopftext();
    knopf.palette = option.palette;
    knopf.fontMetrics = option.fontMetrics;
    knopf.direction = option.direction;
    // Only the enabled and active flags come from the row; its selection, focus and hover would
    // otherwise show on the button too.
    knopf.state = (option.state & (QStyle::State_Enabled | QStyle::State_Active)) |
                  (gedrueckt ? QStyle::State_Sunken : QStyle::State_Raised);
    const QWidget* w = option.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &knopf, maler, w);
}

void BerichtauswahleintragView::paint(QPainter* maler, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QStyleOptionViewItem zeile = option;
    initStyleOption(&zeile, index);
    // With the text emptied the style draws the row without a title; the lines are drawn below,
    // one by one.
    zeile.text.clear();
    // The title as the model holds it: the style option's text has its line breaks turned
    // into line separators, which a single-line drawing cuts off after the first line.
    const QString text = index.data(Qt::DisplayRole).toString();
    const QWidget* w = option.widget;
    QStyle* stil = w ? w->style() : QApplication::style();
    // The row's background, selection and focus frame.
    stil->drawControl(QStyle::CE_ItemViewItem, &zeile, maler, w);

    const QRect titel = eintragRechteck(option.rect);
    const QRect textbereich = titel.adjusted(kTextrand, kTextrand, -kTextrand, 0);
    const QPalette::ColorGroup gruppe = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                        : (option.state & QStyle::State_Active)
                                            ? QPalette::Active
                                            : QPalette::Inactive;
    // Clip, font and pen are set for the title alone. Without the restore below, the clip would
    // cut away the button, which lies outside the title's rectangle.
    maler->save();
    maler->setClipRect(titel);
    maler->setFont(option.font);
    maler->setPen(option.palette.color(gruppe, option.state & QStyle::State_Selected
                                                   ? QPalette::HighlightedText
                                                   : QPalette::Text));
    const QFontMetrics& fm = option.fontMetrics;
    int y = textbereich.top();
    for (const QString& z : titelzeilen(text, fm, textbereich.width())) {
        // Lines that would start below the title's area are skipped; one that starts inside and
        // runs over is cut by the clip.
        if (y > titel.bottom()) break;
        maler->drawText(QRect(textbereich.left(), y, textbereich.width(), fm.lineSpacing()),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, z);
        y += fm.lineSpacing();
    }
    maler->restore();

    // The remembered row alone is not enough: the button is drawn sunken only while the left mouse
    // button is really down.
    const bool gedrueckt = gedrueckt_.isValid() && gedrueckt_ == index &&
                           (QApplication::mouseButtons() & Qt::LeftButton);
    knopfMalen(maler, option, auswahlRechteck(option.rect), gedrueckt);
}

// Each line is shortened by itself, without wrapping. An empty title still gives one empty line,
// and a line break at the end gives an empty last one, which matches the count in hoehe.
QStringList BerichtauswahleintragView::titelzeilen(const QString& titel,
                                                   const QFontMetrics& schrift, int breite) {
    QStringList zeilen = titel.split(u'\n');
    for (QString& z : zeilen) z = schrift.elidedText(z, Qt::ElideRight, breite);
    return zeilen;
}

// The height depends on the line breaks, not on the width, since nothing wraps. With a line
// spacing of 16 and a button 26 high, one line needs 16 + 8 = 24, so the button decides and the
// row is 26 + 4 = 30; three lines need 48 + 8 = 56, which makes 60.
int BerichtauswahleintragView::hoehe(const QString& titel, const QFontMetrics& schrift) const {
    const int zeilen = int(titel.count(u'\n')) + 1;
    return std::max(knopfgroesse().height(), zeilen * schrift.lineSpacing() + 2 * kTextrand) +
           kOben + kUnten;
}

// Measures with the list's own font, for callers that have no style option at hand.
int BerichtauswahleintragView::hoehe(const QModelIndex& zeile) const {
    return hoehe(zeile.data(Qt::DisplayRole).toString(), liste_->fontMetrics());
}

// The width is a minimum that ignores the title's length, as longer lines are cut short: with a
// button 80 wide it is 8 + 32 + 6 + 80 + 2 = 128.
QSize BerichtauswahleintragView::sizeHint(const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    return {kLinks + 8 * kTextrand + kAbstand + knopfgroesse().width() + kRechts,
            hoehe(index.data(Qt::DisplayRole).toString(), option.fontMetrics)};
}

QWidget* BerichtauswahleintragView::createEditor(QWidget* eltern, const QStyleOptionViewItem&,
                                                 const QModelIndex& index) const {
    auto* feld = new QTextEdit(eltern);
    feld->setObjectName(QStringLiteral("eintrag"));
    feld->setAcceptRichText(false);
    feld->setTabChangesFocus(true);
    // Without wrapping the field has as many lines as hoehe counts and paint draws, so opening it
    // does not shift the text.
    feld->setLineWrapMode(QTextEdit::NoWrap);
    feld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feld->setFrameShape(QFrame::NoFrame);
    // Reached by a click or F2 on its row, never by Tab.
    feld->setFocusPolicy(Qt::ClickFocus);
    feld->document()->setDocumentMargin(kTextrand);
    // Text and changed flag are recorded before anything can be typed. As typing goes straight to
    // the model, this is what Escape has to restore from.
    bearbeitung_ = {feld, index, index.data(Qt::EditRole).toString(),
                    index.data(Berichtauswahlmodell::GeaendertRolle).toBool()};
    // Every change reaches the model at once: the row grows with the text, and a refill of
    // the list finds what was typed.
    auto* selbst = const_cast<BerichtauswahleintragView*>(this);
    // commitData makes the view call setModelData. The delegate is the connection's context, so
    // the connection ends with it, and abbau_ holds back the signal.
    connect(feld, &QTextEdit::textChanged, selbst, [selbst, feld] {
        if (!selbst->abbau_) Q_EMIT selbst->commitData(feld);
    });
    return feld;
}

// The view may call this again while the field is open, when its row's data change, so the field
// can already hold typed text.
void BerichtauswahleintragView::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* feld = static_cast<QTextEdit*>(editor);
    Feldinhalt::setzen(feld, index.data(Qt::EditRole).toString());
}

// toPlainText separates the lines with a newline character, which titelzeilen splits at and hoehe
// counts.
void BerichtauswahleintragView::setModelData(QWidget* editor, QAbstractItemModel* modell,
                                             const QModelIndex& index) const {
    modell->setData(index, static_cast<QTextEdit*>(editor)->toPlainText(), Qt::EditRole);
}

// The field covers just the title's rectangle, so the painted button beside it stays visible and
// clickable during editing.
void BerichtauswahleintragView::updateEditorGeometry(QWidget* editor,
                                                     const QStyleOptionViewItem& option,
                                                     const QModelIndex&) const {
    editor->setGeometry(eintragRechteck(option.rect));
}

// The point is in coordinates of the list's viewport. Without one, the text cursor stays where
// opening the field left it.
void BerichtauswahleintragView::bearbeiten(const QModelIndex& zeile, std::optional<QPoint> klick) {
    if (!zeile.isValid() || !liste_->selectionModel()) return;
    liste_->selectionModel()->setCurrentIndex(
        zeile, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    liste_->edit(zeile);
    QTextEdit* feld = bearbeitung_.feld;
    // createEditor fills the record while edit() runs. If no field was opened for this row, the
    // record is empty or belongs to another row, and no cursor may be set.
    if (!feld || bearbeitung_.zeile != zeile) return;
    if (klick)
        feld->setTextCursor(
            feld->cursorForPosition(feld->viewport()->mapFrom(liste_->viewport(), *klick)));
}

// The view passes the mouse events of a row through here first. True marks an event as used up;
// what is neither the button's nor a plain click on the title goes to the base class.
bool BerichtauswahleintragView::editorEvent(QEvent* ereignis, QAbstractItemModel* modell,
                                            const QStyleOptionViewItem& option,
                                            const QModelIndex& index) {
    if (abbau_) return false;
    switch (ereignis->type()) {
        case QEvent::MouseButtonPress:
        // The second of two quick clicks arrives as a double click instead of a press, and must
        // count as a press for the button to act twice.
        case QEvent::MouseButtonDblClick: {
            const auto* maus = static_cast<QMouseEvent*>(ereignis);
            if (maus->button() != Qt::LeftButton) break;
            const QPoint punkt = maus->position().toPoint();
            if (auswahlRechteck(option.rect).contains(punkt)) {
                // The row of the button is the row the keys then act on.
                gedrueckt_ = index;
                liste_->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                liste_->viewport()->update(option.rect);
                return true;
            }
            // With Shift or Ctrl the click extends the selection instead.
            if (eintragRechteck(option.rect).contains(punkt) &&
                !(maus->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                bearbeiten(index, punkt);
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            // While the painted button is held, moves are used up here and do not reach the base
            // class.
            if (gedrueckt_.isValid()) return true;
            break;
        case QEvent::MouseButtonRelease: {
            if (!gedrueckt_.isValid()) break;
            // The button acts only if the release falls on the button of the row that was pressed;
            // dragging off it before letting go cancels.
            const bool knopf =
                gedrueckt_ == index &&
                auswahlRechteck(option.rect)
                    .contains(static_cast<QMouseEvent*>(ereignis)->position().toPoint());
            // The pressed row is repainted, which need not be the row under the mouse now.
            liste_->viewport()->update(liste_->visualRect(gedrueckt_));
            // Cleared before the signal goes out, so that whatever its receiver does finds no
            // button pressed.
            gedrueckt_ = QPersistentModelIndex();
            if (knopf) Q_EMIT auswahl(index);
            return true;
        }
        default:
            break;
    }
    return QStyledItemDelegate::editorEvent(ereignis, modell, option, index);
}

bool BerichtauswahleintragView::helpEvent(QHelpEvent* ereignis, QAbstractItemView* liste,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
    if (ereignis->type() == QEvent::ToolTip && index.isValid()) {
        // The whole title when a line of it is cut short.
        const QString text = index.data(Qt::DisplayRole).toString();
        // This is the text width that paint uses, so the tooltip appears just when a drawn line
        // was shortened.
        const int breite = eintragRechteck(option.rect).width() - 2 * kTextrand;
        if (titelzeilen(text, option.fontMetrics, breite) != text.split(u'\n')) {
            QToolTip::showText(ereignis->globalPos(), text, liste->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(ereignis, liste, option, index);
}

// Ends the editing, either keeping the text or restoring the earlier state. The row is copied
// first, as the signals may lead to a change of the record. Its end is announced once the model
// holds the final title and before the field is closed, and only if the row still exists.
void BerichtauswahleintragView::beenden(QTextEdit* feld, bool zuruecksetzen) {
    const QPersistentModelIndex zeile = bearbeitung_.zeile;
    if (zuruecksetzen) {
        if (QAbstractItemModel* modell = liste_->model(); modell && zeile.isValid()) {
            modell->setData(zeile, bearbeitung_.textVorher, Qt::EditRole);
            // The flag is written after the text, so its earlier value stands even if setting the
            // text marks the row as changed.
            modell->setData(zeile, bearbeitung_.geaendertVorher,
                            Berichtauswahlmodell::GeaendertRolle);
        }
    } else {
        Q_EMIT commitData(feld);
    }
    if (zeile.isValid()) Q_EMIT bearbeitungBeendet(zeile);
    Q_EMIT closeEditor(feld, QAbstractItemDelegate::NoHint);
}

bool BerichtauswahleintragView::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (abbau_) return false;
    auto* feld = qobject_cast<QTextEdit*>(objekt);
    if (!feld || feld != bearbeitung_.feld)
        return QStyledItemDelegate::eventFilter(objekt, ereignis);
    switch (ereignis->type()) {
        case QEvent::FocusOut: {
            // A menu or another window interrupts the editing; it goes on afterwards.
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
            // Returning here keeps the event from the base class, which would commit and close the
            // field on losing the focus.
            if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason) return false;
            break;
        }
        case QEvent::ShortcutOverride: {
            // These keys belong to the title while it is edited, not to a shortcut.
            auto* taste = static_cast<QKeyEvent*>(ereignis);
            if (endetaste(*taste) || abbruchtaste(*taste) || taste->key() == Qt::Key_Menu) {
                // Accepting the override makes Qt deliver the key as an ordinary key press, which
                // the next case handles, instead of triggering a shortcut.
                taste->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            if (abbruchtaste(*taste) || endetaste(*taste)) {
                beenden(feld, abbruchtaste(*taste));
                return true;
            }
            if (taste->key() == Qt::Key_Menu) {
                // Acts as the button of the edited row; the field is not closed here.
                Q_EMIT auswahl(bearbeitung_.zeile);
                return true;
            }
            if (tabtaste(*taste)) {
                // The title keeps what was typed; the focus goes on from the list.
                beenden(feld, false);
                // The key is sent on only after the field was told to close, so the list moves the
                // focus from its own place in the tab order, backwards for Backtab.
                QKeyEvent weiter(QEvent::KeyPress, taste->key(), taste->modifiers());
                QCoreApplication::sendEvent(liste_, &weiter);
                return true;
            }
            // Every other key is the text field's.
            return false;
        }
        case QEvent::ContextMenu:
            // The desktop follows the menu key with a context-menu request: the key has
            // already acted, the text's own menu stays for the mouse.
            if (static_cast<QContextMenuEvent*>(ereignis)->reason() == QContextMenuEvent::Keyboard)
                return true;
            break;
        default:
            break;
    }
    return QStyledItemDelegate::eventFilter(objekt, ereignis);
}
