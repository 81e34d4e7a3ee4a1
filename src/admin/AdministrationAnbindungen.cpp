#include "admin/AdministrationAnbindungen.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widgets/Alerts.h"
#include "platform/widgets/Seitenende.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Applikationskonfiguration.h"
#include "views/Arbeitsbereich.h"
#include "views/Zeilenlistenansicht.h"
#include "views/Zeilenlistenmodell.h"

namespace {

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
    auswahl_ = new Zeilenlistenansicht(this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    zeilen_ = new Zeilenlistenmodell(
        {[this] { return int(applikationen_.size()); },
         [this](int zeile) {
             const auto k = applikationen_.value(zeile);
             return k ? k->name() : QString();
         },
         {},
         [this](int zeile) {
             return datenmodellAnbindungen().contains(applikationen_.value(zeile));
         },
         [this](int zeile, bool) { aktionAuswahl(zeile); }},
        false, this);
    zeilen_->setUeberschrift(QStringLiteral("Applikationskonfiguration"));
    auswahl_->setModel(zeilen_);
    auswahl_->horizontalHeader()->show();
    layout_->addWidget(auswahl_, 1);
}

QList<QWidget*> AdministrationAnbindungen::seitenfelder() const {
    QList<QWidget*> felder;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w != auswahl_ && !auswahl_->isAncestorOf(w) &&
            Seitenende::tabstopp(w))
            felder.append(w);
    return felder;
}

// Tab order: the page's own fields, then the table, and past it back to the first field
// (Seitenende); Shift+Tab the other way, and from the first field off the page as Qt goes.
bool AdministrationAnbindungen::focusNextPrevChild(bool vor) {
    QWidget* fokus = window()->focusWidget();
    // Qt also moves the focus on from a hidden or disabled field, which is no Tab.
    if (!fokus || !isAncestorOf(fokus) || !fokus->isVisible() || !fokus->isEnabled())
        return QWidget::focusNextPrevChild(vor);
    const QList<QWidget*> felder = seitenfelder();
    const bool tabelle = Seitenende::tabstopp(auswahl_);
    if (fokus == auswahl_) {
        if (vor) {
            if (!felder.isEmpty()) felder.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (felder.isEmpty()) return QWidget::focusNextPrevChild(vor);
        felder.last()->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    const qsizetype i = felder.indexOf(fokus);
    if (i < 0) return QWidget::focusNextPrevChild(vor);
    if (vor) {
        if (i + 1 < felder.size())
            felder.at(i + 1)->setFocus(Qt::TabFocusReason);
        else if (tabelle)
            auswahl_->setFocus(Qt::TabFocusReason);
        else
            felder.first()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (i > 0) {
        felder.at(i - 1)->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    QWidget* w = Seitenende::naechsterTabstopp(fokus, false, auswahl_);
    if (w) {
        w->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(vor);
}

Datenmodell::Applikationsliste AdministrationAnbindungen::datenmodellApplikationen() const {
    return Datenmodell::datenmodell().applikationen();
}

void AdministrationAnbindungen::aktualisieren() {
    applikationen_ = datenmodellApplikationen();
    tabelleNeuLaden();
}

void AdministrationAnbindungen::tabelleNeuLaden() {
    if (gezeigt_ == applikationen_ && zeilen_->anzahl() == applikationen_.size()) {
        // The same rows: they show the membership in place, the current row stays.
        zeilen_->zeilenGeaendert(0, zeilen_->anzahl() - 1);
        return;
    }
    // Other rows: the current row stays where it was, as far as there are rows.
    const int zeile = auswahl_->currentRow();
    gezeigt_ = applikationen_;
    zeilen_->neuLaden();
    if (zeile >= 0 && zeile < zeilen_->anzahl()) auswahl_->setCurrentIndex(zeilen_->index(zeile));
}

std::shared_ptr<Applikationskonfiguration>
AdministrationAnbindungen::applikationskonfigurationZuZeile(int zeile) const {
    return applikationen_.value(zeile);
}

void AdministrationAnbindungen::aktionAuswahl(int zeile) {
    const auto konf = applikationskonfigurationZuZeile(zeile);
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
