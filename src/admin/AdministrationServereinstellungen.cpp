#include "admin/AdministrationServereinstellungen.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "dispatch/Kontentabelle.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Datenmodell.h"

namespace {

// A Tab stop without size at the end of a page: the focus that Tab brings here goes on into
// the page (weiter), any other focus back to the control before.
class Tabende : public QWidget {
  public:
    Tabende(QWidget* eltern, std::function<void()> weiter)
        : QWidget(eltern), weiter_(std::move(weiter)) {
        setObjectName(QStringLiteral("tabende"));
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(0, 0);
    }

  protected:
    void focusInEvent(QFocusEvent* ereignis) override {
        QWidget::focusInEvent(ereignis);
        if (ereignis->reason() == Qt::TabFocusReason)
            weiter_();
        else
            focusNextPrevChild(false);
    }

  private:
    std::function<void()> weiter_;
};

}  // namespace

AdministrationServereinstellungen::AdministrationServereinstellungen(QWidget* eltern)
    : QWidget(eltern) {
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Servereinstellungen"), this);
    layout->addWidget(titel);
    layout->addWidget(new QLabel(
        QStringLiteral("ftp-Zugänge der Mitarbeiter für die Archivzusammenfassung:"), this));
    tabelle_ = new Kontentabelle(this);
    layout->addWidget(tabelle_, 1);
    // Outside the layout: it takes no room.
    tabende_ = new Tabende(this, [this] { tabHinterDemLetztenFeld(); });
    connect(tabelle_, &Kontentabelle::geaendert, this, [this] {
        if (const auto konten = tabelle_->konten())
            Datenmodell::datenmodell().setMitarbeiterauswahlFTP(*konten);
        tabendeEinordnen();
    });
    tabendeEinordnen();
}

void AdministrationServereinstellungen::aktualisieren() {
    tabelle_->setKonten(
        std::make_shared<QList<QStringList>>(Datenmodell::datenmodell().mitarbeiterauswahlFTP()));
    tabendeEinordnen();
}

void AdministrationServereinstellungen::tabendeEinordnen() {
    QWidget* letztes = tabelle_;
    if (const QWidget* zeile = tabelle_->cellWidget(0, 0))
        if (auto* neu = zeile->findChild<QPushButton*>(QStringLiteral("auswahl"))) letztes = neu;
    setTabOrder(letztes, tabende_);
}

void AdministrationServereinstellungen::tabHinterDemLetztenFeld() {
    const auto konten = tabelle_->konten();
    const bool ersteLeer = konten && !konten->isEmpty() &&
                           std::all_of(konten->first().cbegin(), konten->first().cend(),
                                       [](const QString& text) { return text.isEmpty(); });
    if (!konten || !ersteLeer) {
        tabelle_->kontoNeu();
        if (!konten) tabelle_->setFocus(Qt::TabFocusReason);
        return;
    }
    tabelle_->clearSelection();
    tabelle_->selectRow(1);
    tabelle_->setCurrentCell(1, 0);
    tabelle_->setFocus(Qt::TabFocusReason);
    tabelle_->editItem(tabelle_->item(1, 0));
}

void AdministrationServereinstellungen::aktionMitarbeiterFTPNeu() { tabelle_->kontoNeu(); }

bool AdministrationServereinstellungen::respondsToSelector(Bearbeitungsbefehl befehl) const {
    return tabelle_->respondsToSelector(befehl);
}

void AdministrationServereinstellungen::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    tabelle_->bearbeitungsbefehl(befehl);
}
