#include "admin/AdministrationAnbindungen.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Applikationsansicht.h"
#include "editor/AuswahleintragView.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Seitenende.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Applikationskonfiguration.h"

namespace {

const char* const kZeile = "zeile";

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
            if (auto* ansicht = qobject_cast<Applikationsansicht*>(k->ansicht()))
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
}

bool AdministrationAnbindungen::focusNextPrevChild(bool vor) {
    return Seitenende::tab(this, vor) || QWidget::focusNextPrevChild(vor);
}

Datenmodell::Applikationsliste AdministrationAnbindungen::datenmodellApplikationen() const {
    return Datenmodell::datenmodell().applikationen();
}

void AdministrationAnbindungen::aktualisieren() {
    applikationen_ = datenmodellApplikationen();
    tabelleNeuLaden();
}

void AdministrationAnbindungen::tabelleNeuLaden() {
    const Datenmodell::Applikationsliste& gruppe = datenmodellAnbindungen();
    auswahl_->setRowCount(int(applikationen_.size()));
    for (int zeile = 0; zeile < applikationen_.size(); ++zeile) {
        auto* zelle = qobject_cast<AuswahleintragView*>(auswahl_->cellWidget(zeile, 0));
        if (!zelle) {
            zelle = new AuswahleintragView;
            zelle->setObjectName(QStringLiteral("zelle"));
            zelle->textField()->setReadOnly(true);
            zelle->textField()->setFocusPolicy(Qt::NoFocus);
            zelle->auswahl()->setCheckable(true);
            zelle->auswahl()->setFocusPolicy(Qt::StrongFocus);
            connect(zelle->auswahl(), &QToolButton::clicked, this,
                    [this, knopf = zelle->auswahl()] { aktionAuswahl(knopf); });
            auswahl_->setCellWidget(zeile, 0, zelle);
        }
        const auto& k = applikationen_.at(zeile);
        const bool mitglied = gruppe.contains(k);
        zelle->setProperty(kZeile, zeile);
        zelle->textField()->setText(k ? k->name() : QString());
        zelle->auswahl()->setIcon(auswahlbild(mitglied));
        zelle->auswahl()->setChecked(mitglied);
        zelle->auswahl()->setEnabled(auswahl_->isEnabled());
        zelle->auswahl()->setToolTip(k ? k->name() : QString());
    }
}

std::shared_ptr<Applikationskonfiguration>
AdministrationAnbindungen::applikationskonfigurationZuZeile(const QWidget* view) const {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (!qobject_cast<const AuswahleintragView*>(w)) continue;
        bool ok = false;
        const int zeile = w->property(kZeile).toInt(&ok);
        return ok ? applikationen_.value(zeile) : nullptr;
    }
    return nullptr;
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
