#include "admin/AdministrationAnbindungen.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/AuswahleintragView.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Seitenende.h"
#include "platform/widgets/Seitentitel.h"
#include "settings/Zeilenfelddelegat.h"
#include "store/Applikationskonfiguration.h"
#include "views/Arbeitsbereich.h"

namespace {

// Made once: a refill sets one of the two on every row.
const QIcon& auswahlbild(bool aktiv) {
    static const QIcon an(QStringLiteral(":/images/AuswahlAktiv.png"));
    static const QIcon aus(QStringLiteral(":/images/AuswahlInaktiv.png"));
    return aktiv ? an : aus;
}

// Pages of a configuration that showed data it no longer uses must not write them back.
void seitenVerwerfen(const Datenmodell::Applikationsliste& konfigurationen) {
    for (const auto& k : konfigurationen)
        if (k)
            if (auto* ansicht = dynamic_cast<Arbeitsbereich*>(k->ansicht()))
                ansicht->seitenNichtAktualisiert();
}

}  // namespace

AdministrationAnbindungen::AdministrationAnbindungen(const QString& titel, const QString& hinweis,
                                                     QWidget* eltern)
    : QWidget(eltern) {
    layout_ = new QVBoxLayout(this);
    auto* kopf = Seitentitel::erzeugen(titel, this);
    kopf->setObjectName(QStringLiteral("ueberschrift"));
    layout_->addWidget(kopf);
    if (!hinweis.isEmpty()) {
        auto* text = new QLabel(hinweis, this);
        text->setWordWrap(true);
        layout_->addWidget(text);
    }
    auswahl_ = new QTableWidget(0, 1, this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    auswahl_->setHorizontalHeaderLabels({QStringLiteral("Applikationskonfiguration")});
    auswahl_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auswahl_->verticalHeader()->hide();
    auswahl_->setSelectionMode(QAbstractItemView::NoSelection);
    auswahl_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves through the rows' check buttons.
    auswahl_->setTabKeyNavigation(false);
    auswahl_->setFocusPolicy(Qt::NoFocus);
    layout_->addWidget(auswahl_, 1);
    // A row's cell is the editor of its row, open on the rows in view only. Cells of rows that left
    // the view show the rows that come into view.
    zellen_ = new Zeilenfelddelegat(
        auswahl_, [this](int zeile) { return zelle(zeile); },
        [this](QWidget* feld, int zeile) {
            if (auto* z = qobject_cast<AuswahleintragView*>(feld))
                zelleZeigen(*z, zeile, datenmodellAnbindungen());
        });
}

QList<QWidget*> AdministrationAnbindungen::seitenfelder() const {
    QList<QWidget*> felder;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && !auswahl_->isAncestorOf(w) && Seitenende::tabstopp(w))
            felder.append(w);
    return felder;
}

bool AdministrationAnbindungen::ersteZeile() {
    auto* z = qobject_cast<AuswahleintragView*>(zellen_->feld(0));
    if (!z || !Seitenende::tabstopp(z->auswahl())) return false;
    z->auswahl()->setFocus(Qt::TabFocusReason);
    return true;
}

// Tab order: the page's own fields, then the rows' buttons in row order (whichever cells are
// open, Tab scrolls to the next row), and past the last back to the first (Seitenende).
bool AdministrationAnbindungen::focusNextPrevChild(bool vor) {
    QWidget* fokus = window()->focusWidget();
    // Qt also moves the focus on from a hidden or disabled field, which is no Tab.
    if (!fokus || !isAncestorOf(fokus) || !fokus->isVisible() || !fokus->isEnabled())
        return QWidget::focusNextPrevChild(vor);
    const QList<QWidget*> felder = seitenfelder();
    const auto anfang = [this, &felder] {
        if (!felder.isEmpty())
            felder.first()->setFocus(Qt::TabFocusReason);
        else
            ersteZeile();
    };
    // Shift+Tab before the first row or the page's first field: on as Qt goes, over the rows.
    const auto zurueck = [this, fokus] {
        QWidget* w = Seitenende::naechsterTabstopp(fokus, false, auswahl_);
        if (w) w->setFocus(Qt::BacktabFocusReason);
        return w != nullptr;
    };
    if (const int zeile = zellen_->zeile(fokus); zeile >= 0) {
        if (vor || zeile > 0) return zellen_->tab(vor, anfang);
        if (felder.isEmpty()) return zurueck() || QWidget::focusNextPrevChild(vor);
        felder.last()->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype i = felder.indexOf(fokus);
    if (i < 0) return QWidget::focusNextPrevChild(vor);
    if (vor) {
        if (i + 1 < felder.size())
            felder.at(i + 1)->setFocus(Qt::TabFocusReason);
        else if (!ersteZeile())
            felder.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (i > 0) {
        felder.at(i - 1)->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return zurueck() || QWidget::focusNextPrevChild(vor);
}

Datenmodell::Applikationsliste AdministrationAnbindungen::datenmodellApplikationen() const {
    return Datenmodell::datenmodell().applikationen();
}

void AdministrationAnbindungen::aktualisieren() {
    applikationen_ = datenmodellApplikationen();
    tabelleNeuLaden();
}

void AdministrationAnbindungen::tabelleNeuLaden() {
    if (gezeigt_ == applikationen_ && auswahl_->rowCount() == applikationen_.size()) {
        // The same rows: their open cells show the membership in place, the focus stays.
        const Datenmodell::Applikationsliste& gruppe = datenmodellAnbindungen();
        for (const int zeile : zellen_->offeneZeilen())
            if (auto* z = qobject_cast<AuswahleintragView*>(zellen_->feld(zeile)))
                zelleZeigen(*z, zeile, gruppe);
        return;
    }
    // Other rows: all cells anew; a row's button with the focus keeps it on its row.
    const int fokuszeile = zellen_->zeile(window()->focusWidget());
    gezeigt_ = applikationen_;
    zellen_->neuLaden(int(applikationen_.size()));
    if (fokuszeile >= 0 && fokuszeile < applikationen_.size())
        if (auto* z = qobject_cast<AuswahleintragView*>(zellen_->feld(fokuszeile)))
            z->auswahl()->setFocus(Qt::OtherFocusReason);
}

QWidget* AdministrationAnbindungen::zelle(int zeile) {
    auto* zelle = new AuswahleintragView;
    zelle->setObjectName(QStringLiteral("zelle"));
    zelle->textField()->setReadOnly(true);
    zelle->textField()->setFocusPolicy(Qt::NoFocus);
    zelle->auswahl()->setCheckable(true);
    zelle->auswahl()->setFocusPolicy(Qt::StrongFocus);
    connect(zelle->auswahl(), &QToolButton::clicked, this,
            [this, knopf = zelle->auswahl()] { aktionAuswahl(knopf); });
    zelleZeigen(*zelle, zeile, datenmodellAnbindungen());
    return zelle;
}

void AdministrationAnbindungen::zelleZeigen(AuswahleintragView& zelle, int zeile,
                                            const Datenmodell::Applikationsliste& gruppe) const {
    const auto k = applikationen_.value(zeile);
    const bool mitglied = gruppe.contains(k);
    zelle.textField()->setText(k ? k->name() : QString());
    zelle.auswahl()->setIcon(auswahlbild(mitglied));
    zelle.auswahl()->setChecked(mitglied);
    zelle.auswahl()->setEnabled(auswahl_->isEnabled());
    zelle.auswahl()->setToolTip(k ? k->name() : QString());
}

std::shared_ptr<Applikationskonfiguration>
AdministrationAnbindungen::applikationskonfigurationZuZeile(const QWidget* view) const {
    const int zeile = zellen_->zeile(view);
    return zeile >= 0 ? applikationen_.value(zeile) : nullptr;
}

void AdministrationAnbindungen::aktionAuswahl(QWidget* sender) {
    const auto konf = applikationskonfigurationZuZeile(sender);
    if (!konf) return;
    // A configuration deleted while the page was shown joins nothing: its row goes.
    if (!Datenmodell::datenmodell().applikationen().contains(konf)) {
        applikationen_ = datenmodellApplikationen();
        tabelleNeuLaden();
        return;
    }
    Datenmodell::Applikationsliste& gruppe = datenmodellAnbindungen();
    const Datenmodell::Applikationsliste vorher = gruppe;
    const Anbindungsgruppe::Haken h = haken();
    const auto ergebnis = Anbindungsgruppe::umschalten(
        gruppe, konf, h, [this](const QString& titel, const QString& text) {
            return Alerts::zeigen(this, titel, text, {QStringLiteral("Ja"), QStringLiteral("Nein")},
                                  1) == 0;
        });
    // Only groups that share data change what the configurations' pages show.
    if (ergebnis != Anbindungsgruppe::Ergebnis::Abgelehnt && (h.anwahl || h.abwahl)) {
        Datenmodell::Applikationsliste betroffen = vorher;
        if (!betroffen.contains(konf)) betroffen.append(konf);
        seitenVerwerfen(betroffen);
    }
    tabelleNeuLaden();
}
