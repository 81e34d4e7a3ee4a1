#include "dispatch/KennwortView.h"

#include <QHBoxLayout>
#include <QLineEdit>

KennwortView::KennwortView(const QString& text, QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("Kennwort"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    kennwort_ = new QLineEdit(text, this);
    kennwort_->setObjectName(QStringLiteral("kennwort"));
    kennwort_->setEchoMode(QLineEdit::Password);
    kennwort_->setFrame(false);
    // Tab reaches it through its table's walk over the cells, not as a stop of its own.
    kennwort_->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(kennwort_);
    setFocusProxy(kennwort_);
}
