/*
 * Builds a row of checkable buttons whose ids in one button group are the segment indexes, counted
 * from 0. That group holds the whole selection state: the methods look buttons up there, and an
 * index without a button finds none. A click passes through the group to geaendert().
 */
#include "views/Segmentschalter.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Segments share the width equally but never cut their titles.
void mindestbreite(QAbstractButton* knopf) {
    // The buttons' Ignored size policy disregards their size hint, so this minimum keeps the title
    // whole and must be set again with each new text: one 50 pixels wide gives 62.
    knopf->setMinimumWidth(knopf->fontMetrics().horizontalAdvance(knopf->text()) + 12);
}

}  // namespace

Segmentschalter::Segmentschalter(const QString& segment0, const QString& segment1, QWidget* eltern)
    : Segmentschalter(QStringList{segment0, segment1}, eltern) {}

Segmentschalter::Segmentschalter(const QStringList& segmente, QWidget* eltern)
    : QWidget(eltern), gruppe_(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int i = 0;
    for (const QString& titel : segmente) {
        auto* knopf = new QToolButton(this);
        knopf->setObjectName(QStringLiteral("segment%1").arg(i));
        knopf->setText(titel);
        mindestbreite(knopf);
        knopf->setCheckable(true);
        knopf->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        knopf->setToolButtonStyle(Qt::ToolButtonTextOnly);
        gruppe_->addButton(knopf, i++);
        // Equal segments, whatever their titles.
        layout->addWidget(knopf, 1);
    }
    gruppe_->setExclusive(true);
    // An empty list has no button 0 and so starts with nothing selected.
    if (auto* erster = gruppe_->button(0)) erster->setChecked(true);
    // idClicked follows clicks, also one on the segment already selected, but not setChecked(), so
    // selecting from code stays silent.
    connect(gruppe_, &QButtonGroup::idClicked, this, [this] { Q_EMIT geaendert(); });
}

QString Segmentschalter::titel(int segment) const {
    const auto* knopf = gruppe_->button(segment);
    return knopf ? knopf->text() : QString();
}

void Segmentschalter::setTitel(int segment, const QString& titel) {
    if (auto* knopf = gruppe_->button(segment)) {
        knopf->setText(titel);
        mindestbreite(knopf);
    }
}

int Segmentschalter::selectedSegment() const { return gruppe_->checkedId(); }

void Segmentschalter::setSelectedSegment(int segment) {
    if (auto* knopf = gruppe_->button(segment)) knopf->setChecked(true);
}

void Segmentschalter::auswahlAufheben() {
    // An exclusive group never unchecks its last button by itself.
    gruppe_->setExclusive(false);
    for (QAbstractButton* knopf : gruppe_->buttons()) knopf->setChecked(false);
    // Exclusive again, so that the next choice unchecks the one before it.
    gruppe_->setExclusive(true);
}

int Segmentschalter::segmentanzahl() const { return int(gruppe_->buttons().size()); }
