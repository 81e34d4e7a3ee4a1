/*
 * Adds an interval choice, a line for the last summary and a start/stop pair of buttons to the
 * link page. aktualisieren() fills these from the data store, and uebernehmen() writes the
 * interval back once per fill. A click does not switch the buttons itself: it asks the shell to
 * start or stop the run, and the notifications that follow let anpassungStartStopp() show the
 * button that fits.
 */
#include "admin/AdministrationArchiv.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Alerts.h"
#include "store/Datenmodell.h"
#include "views/Shellzugang.h"

AdministrationArchiv::AdministrationArchiv(QWidget* eltern)
    : AdministrationAnbindungen(
          QStringLiteral("Archiv"),
          QStringLiteral("Die Archive der ftp-Server der Mitarbeiter werden in die lokalen "
                         "Archive der ausgewählten Applikationskonfigurationen übernommen."),
          eltern) {
    auto* form = new QFormLayout;
    intervall_ = new QComboBox(this);
    intervall_->setObjectName(QStringLiteral("intervall"));
    form->addRow(QStringLiteral("Automatische Zusammenfassung:"), intervall_);
    letzteZusammenfassung_ = new QLabel(this);
    letzteZusammenfassung_->setObjectName(QStringLiteral("letzteZusammenfassung"));
    letzteZusammenfassung_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString(), letzteZusammenfassung_);
    seitenlayout()->addLayout(form);

    auto* knoepfe = new QHBoxLayout;
    start_ = new QPushButton(QStringLiteral("Zusammenfassung starten"), this);
    start_->setObjectName(QStringLiteral("start"));
    stopp_ = new QPushButton(QStringLiteral("Zusammenfassung stoppen"), this);
    stopp_->setObjectName(QStringLiteral("stopp"));
    connect(start_, &QPushButton::clicked, this, &AdministrationArchiv::aktionStart);
    connect(stopp_, &QPushButton::clicked, this, &AdministrationArchiv::aktionStopp);
    knoepfe->addWidget(start_);
    knoepfe->addWidget(stopp_);
    knoepfe->addStretch(1);
    seitenlayout()->addLayout(knoepfe);

    Benachrichtigungen& zentrale = Benachrichtigungen::zentrale();
    // A start only swaps the buttons. The end also rereads the time of the last summary, since the
    // finished run may have moved it.
    zentrale.beobachten(Benachrichtigung::AutoSynchronisierungStart, this,
                        [this](QObject*) { anpassungStartStopp(); });
    zentrale.beobachten(Benachrichtigung::AutoSynchronisierungBeendet, this, [this](QObject*) {
        letzteZusammenfassungZeigen();
        anpassungStartStopp();
    });
    // Without this first call both buttons would be visible until a notification or a fill
    // arrives.
    anpassungStartStopp();
}

Datenmodell::Applikationsliste& AdministrationArchiv::datenmodellAnbindungen() const {
    return Datenmodell::datenmodell().archivzusammenfassungen();
}

void AdministrationArchiv::letzteZusammenfassungZeigen() {
    // When the conversion gives no text the label is emptied, so the prefix never stands alone
    // without a time.
    const auto text = Datenmodell::stringFromDateTimeLang(
        Datenmodell::datenmodell().letzteArchivzusammenfassung());
    letzteZusammenfassung_->setText(text ? QStringLiteral("Letzte Synchronisierung: %1").arg(*text)
                                         : QString());
}

void AdministrationArchiv::aktualisieren() {
    letzteZusammenfassungZeigen();
    // The choices go in before the index is looked up, because the index set here and the one read
    // in uebernehmen() are both positions in the list held by aktualisierungsintervall_.
    aktualisierungsintervall_.setAuswahl(*intervall_, kMindestzeit);
    intervall_->setCurrentIndex(aktualisierungsintervall_.aktualisierungsintervallIdxZuIntervall(
        Datenmodell::datenmodell().archivzusammenfassungIntervall()));
    anpassungStartStopp();
    AdministrationAnbindungen::aktualisieren();
    gefuellt_ = true;
}

void AdministrationArchiv::uebernehmen() {
    // Before a fill the combo box is empty and its index is -1, so writing back would store an
    // interval nobody picked. Clearing the flag makes a second call do nothing until the next
    // aktualisieren().
    if (!gefuellt_) return;
    gefuellt_ = false;
    Datenmodell::datenmodell().setArchivzusammenfassungIntervall(
        aktualisierungsintervall_.aktualisierungsintervalle().value(intervall_->currentIndex()));
}

void AdministrationArchiv::anpassungStartStopp() {
    const Shellzugang* shell = Shellzugang::zugang();
    // Without a shell the page counts as idle: start is shown and stop is hidden.
    const bool aktiv = shell && shell->archivzusammenfassungAktiv();
    start_->setVisible(!aktiv);
    stopp_->setVisible(aktiv);
}

void AdministrationArchiv::aktionStart() {
    // Without a ticked configuration the scheduler would never start the run: say so.
    const Datenmodell& dm = Datenmodell::datenmodell();
    const auto& gewaehlt = dm.archivzusammenfassungen();
    // Null entries and configurations that are not among applikationen() do not count as ticked. A
    // list with one such leftover entry gets the notice just as an empty list does.
    if (std::none_of(gewaehlt.cbegin(), gewaehlt.cend(),
                     [&dm](const auto& k) { return k && dm.applikationen().contains(k); })) {
        Alerts::hinweis(window(), QStringLiteral("Zusammenfassung starten"),
                        QStringLiteral("Bitte wählen Sie mindestens eine "
                                       "Applikationskonfiguration aus, in deren Archiv die "
                                       "Berichte übernommen werden sollen."));
        return;
    }
    if (Shellzugang* shell = Shellzugang::zugang()) shell->archivzusammenfassung(true);
}

void AdministrationArchiv::aktionStopp() {
    if (Shellzugang* shell = Shellzugang::zugang()) shell->archivzusammenfassung(false);
}
