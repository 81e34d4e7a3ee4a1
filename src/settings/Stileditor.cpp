/*
 * Builds the parts that style editors share and moves a colour between them. The constructor makes
 * the tab view and the swatch but puts neither in a layout: a subclass adds tab_ to its own and
 * calls farbzeileAnlegen() and knopfleisteAnlegen(). A press on the swatch opens the colour page
 * on the swatch's colour; on the way back the picked colour passes through farbeSetzen() into the
 * subclass's copy, and aktualisieren() shows it.
 */
#include "settings/Stileditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/Abschlussknoepfe.h"
#include "platform/widgets/Popover.h"
#include "settings/FarbauswahlController.h"
#include "settings/Farbknopf.h"
#include "settings/Farbseite.h"

Stileditor::Stileditor(const QString& objektname, const QString& popovername, QWidget* eltern)
    : QWidget(eltern), popovername_(popovername) {
    setObjectName(objektname);
    // Its tabs stay hidden: the editor switches the inner tab view itself.
    tab_ = new QTabWidget;
    tab_->setObjectName(QStringLiteral("tab"));
    tab_->tabBar()->hide();
    tab_->setDocumentMode(true);
    steuerung_ = new QWidget;
    // The layout installs itself on the page; steuerungLayout() casts that same layout back, so
    // the page must keep a QVBoxLayout.
    new QVBoxLayout(steuerung_);
    tab_->addTab(steuerung_, QString());
    farbseite_ = new Farbseite(
        tab_, [this] { aktionFarbauswahlZurueck(); }, this);
    farbe_ = new Farbknopf(steuerung_);
    farbe_->setObjectName(QStringLiteral("farbe"));
    farbe_->setFixedSize(48, 22);
    farbe_->setToolTip(QStringLiteral("Farbe wählen"));
    connect(farbe_, &QAbstractButton::pressed, this, &Stileditor::aktionFarbauswahl);
}

QVBoxLayout* Stileditor::steuerungLayout() const {
    return static_cast<QVBoxLayout*>(steuerung_->layout());
}

void Stileditor::farbzeileAnlegen() {
    auto* zeile = new QHBoxLayout;
    auto* titel = new QLabel(QStringLiteral("Farbe:"), steuerung_);
    titel->setBuddy(farbe_);
    zeile->addWidget(titel);
    zeile->addWidget(farbe_);
    zeile->addStretch();
    steuerungLayout()->addLayout(zeile);
}

void Stileditor::knopfleisteAnlegen(QVBoxLayout* layout) {
    auto* knoepfe = new QHBoxLayout;
    // The stretch comes first and takes the spare width, which pushes the buttons to the end of
    // the row.
    knoepfe->addStretch();
    Abschlussknoepfe::anhaengen(this, knoepfe, &Stileditor::aktionAbbruch,
                                &Stileditor::aktionFertig);
    layout->addLayout(knoepfe);
}

Popover* Stileditor::createPopover() {
    Popover* neu = Popover::ersetzen(this, popover_);
    neu->setObjectName(popovername_);
    return neu;
}

Popover* Stileditor::popover() const { return popover_; }

FarbauswahlController* Stileditor::farbauswahlController() const {
    return farbseite_->farbauswahlController();
}

void Stileditor::aktionFarbauswahl() { farbseite_->oeffnen(farbe_->farbe()); }

void Stileditor::aktionFarbauswahlZurueck() {
    // The colour is taken first, because farbeUebernehmen() does nothing once there is no picker;
    // aktualisieren() comes after it so that the swatch shows the new colour.
    farbeUebernehmen();
    farbseite_->schliessen();
    aktualisieren();
    farbe_->setFocus(Qt::TabFocusReason);
}

void Stileditor::farbeUebernehmen() {
    if (const FarbauswahlController* auswahl = farbseite_->farbauswahlController())
        farbeSetzen(auswahl->farbauswahl().qcolor());
}

bool Stileditor::farbseiteSichtbar() const { return farbseite_->sichtbar(); }

void Stileditor::schliessen() {
    // The QPointer is null before createPopover() and again once the popover is deleted.
    if (popover_) popover_->close();
}

void Stileditor::keyPressEvent(QKeyEvent* ereignis) {
    if (!Abschlussknoepfe::tasteBehandeln(ereignis, this, &Stileditor::aktionAbbruch,
                                          &Stileditor::aktionFertig))
        QWidget::keyPressEvent(ereignis);
}
