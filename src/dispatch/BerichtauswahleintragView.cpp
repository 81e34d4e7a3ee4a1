#include "dispatch/BerichtauswahleintragView.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

namespace {

// Return or Enter, without Shift: the key that ends the editing of a title.
bool endetaste(const QKeyEvent& taste) {
    return (taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter) &&
           !(taste.modifiers() & ~Qt::KeypadModifier);
}

bool abbruchtaste(const QKeyEvent& taste) {
    return taste.key() == Qt::Key_Escape && taste.modifiers() == Qt::NoModifier;
}

}  // namespace

BerichtauswahleintragView::BerichtauswahleintragView(std::shared_ptr<Stundenbericht> bericht,
                                                     const QString& text, QWidget* eltern)
    : QWidget(eltern), bericht_(std::move(bericht)) {
    setObjectName(QStringLiteral("Berichtauswahleintrag"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 2, 2);
    eintrag_ = new QTextEdit(this);
    eintrag_->setObjectName(QStringLiteral("eintrag"));
    eintrag_->setAcceptRichText(false);
    eintrag_->setTabChangesFocus(true);
    eintrag_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eintrag_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eintrag_->setFrameShape(QFrame::NoFrame);
    eintrag_->setPlainText(text);
    auswahl_ = new QPushButton(QStringLiteral("Auswahl"), this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    // The list is one Tab stop: its rows' title and button are reached by click, or from the
    // list with F2 (title), Return and the menu key (the row's action).
    eintrag_->setFocusPolicy(Qt::ClickFocus);
    auswahl_->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(eintrag_, 1);
    layout->addWidget(auswahl_, 0, Qt::AlignTop);
    eintrag_->installEventFilter(this);
    connect(eintrag_, &QTextEdit::textChanged, this, [this] {
        geaendert_ = true;
        Q_EMIT textGeaendert();
    });
}

void BerichtauswahleintragView::mousePressEvent(QMouseEvent* ereignis) {
    Q_EMIT angeklickt();
    ereignis->accept();
}

bool BerichtauswahleintragView::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != eintrag_) return QWidget::eventFilter(objekt, ereignis);
    switch (ereignis->type()) {
        case QEvent::FocusIn:
            // Back from a menu or another window the editing goes on with what Escape restores.
            if (!bearbeitung_) {
                bearbeitung_ = true;
                textVorher_ = eintrag_->toPlainText();
                geaendertVorher_ = geaendert_;
                Q_EMIT bearbeitungBegonnen();
            }
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
            if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
                bearbeitung_ = false;
            break;
        }
        case QEvent::ShortcutOverride: {
            // These keys belong to the title while it is edited, not to a shortcut.
            auto* taste = static_cast<QKeyEvent*>(ereignis);
            if (endetaste(*taste) || abbruchtaste(*taste) || taste->key() == Qt::Key_Menu) {
                taste->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            const bool abbruch = abbruchtaste(*taste);
            if (abbruch || endetaste(*taste)) {
                if (abbruch) {
                    if (eintrag_->toPlainText() != textVorher_) eintrag_->setPlainText(textVorher_);
                    geaendert_ = geaendertVorher_;
                }
                bearbeitung_ = false;
                Q_EMIT bearbeitungBeendet();
                return true;
            }
            if (taste->key() == Qt::Key_Menu) {
                Q_EMIT menuetaste();
                return true;
            }
            break;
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
    return QWidget::eventFilter(objekt, ereignis);
}

int BerichtauswahleintragView::hoehe() const {
    const int zeilen = std::max(1, eintrag_->document()->lineCount());
    return std::max(auswahl_->sizeHint().height(),
                    zeilen * eintrag_->fontMetrics().lineSpacing() +
                        2 * int(eintrag_->document()->documentMargin())) +
           4;
}
