#include "dispatch/BerichtauswahleintragView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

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
    connect(eintrag_, &QTextEdit::textChanged, this, [this] {
        geaendert_ = true;
        Q_EMIT textGeaendert();
    });
}

void BerichtauswahleintragView::mousePressEvent(QMouseEvent* ereignis) {
    Q_EMIT angeklickt();
    ereignis->accept();
}

int BerichtauswahleintragView::hoehe() const {
    const int zeilen = std::max(1, eintrag_->document()->lineCount());
    return std::max(auswahl_->sizeHint().height(),
                    zeilen * eintrag_->fontMetrics().lineSpacing() +
                        2 * int(eintrag_->document()->documentMargin())) +
           4;
}
