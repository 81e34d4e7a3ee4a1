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
    layout->addWidget(kennwort_);
    setFocusProxy(kennwort_);
}
