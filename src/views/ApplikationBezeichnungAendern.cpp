/*
 * Builds a window-modal dialog around a single text line and ends it with a numeric result. The
 * constructor connects both buttons straight to the two action methods instead of using the button
 * box's accepted and rejected signals. name() still works after the dialog has ended, because the
 * field is a child of the dialog and lives as long as it does.
 */
#include "views/ApplikationBezeichnungAendern.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ApplikationBezeichnungAendern::ApplikationBezeichnungAendern(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("applikationBezeichnungAendern"));
    setWindowTitle(QStringLiteral("Bezeichnung"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    titel_ = new QLabel(QStringLiteral("Bezeichnung der iPad-Applikationskonfiguration:"), this);
    titel_->setObjectName(QStringLiteral("titel"));
    layout->addWidget(titel_);
    bezeichnung_ = new QLineEdit(this);
    bezeichnung_->setObjectName(QStringLiteral("bezeichnung"));
    bezeichnung_->setMinimumWidth(320);
    layout->addWidget(bezeichnung_);
    auto* knoepfe = new QDialogButtonBox(this);
    QPushButton* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* abbrechen =
        knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    layout->addWidget(knoepfe);
    connect(ok, &QPushButton::clicked, this, &ApplikationBezeichnungAendern::aktionOK);
    connect(abbrechen, &QPushButton::clicked, this,
            &ApplikationBezeichnungAendern::aktionAbbrechen);
}

QString ApplikationBezeichnungAendern::name() const {
    // Only a length of zero selects the placeholder: a field holding just blanks returns those
    // blanks.
    return bezeichnung_->text().isEmpty() ? bezeichnung_->placeholderText() : bezeichnung_->text();
}

// The codes 1 and 0 equal QDialog::Accepted and QDialog::Rejected, so closing with Escape gives
// the same result as Abbrechen.
void ApplikationBezeichnungAendern::aktionOK() { done(1); }

void ApplikationBezeichnungAendern::aktionAbbrechen() { done(0); }
