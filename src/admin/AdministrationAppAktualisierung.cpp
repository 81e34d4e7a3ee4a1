#include "admin/AdministrationAppAktualisierung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Aktualisierungseinstellungen.h"
#include "store/Datenmodell.h"
#include "transfer/AppAktualisierung.h"
#include "transfer/FTPServerablage.h"
#include "views/Bearbeitungsende.h"
#include "views/Shellzugang.h"

namespace {

AdministrationAppAktualisierung::Fabrik& fabrik() {
    static AdministrationAppAktualisierung::Fabrik f;
    return f;
}

std::function<void()>& beenden() {
    static std::function<void()> b;
    return b;
}

AdministrationAppAktualisierung::Dateiwahl& dateiwahl() {
    static AdministrationAppAktualisierung::Dateiwahl d;
    return d;
}

const QString kAbgebrochen = QStringLiteral("Aktualisierung abgebrochen");

// A control that comes and goes keeps its space in the layout while hidden.
void platzHalten(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

void AdministrationAppAktualisierung::setAktualisierungFabrik(Fabrik f) { fabrik() = std::move(f); }
void AdministrationAppAktualisierung::setBeenden(std::function<void()> b) {
    beenden() = std::move(b);
}
void AdministrationAppAktualisierung::setDateiwahl(Dateiwahl d) { dateiwahl() = std::move(d); }

AdministrationAppAktualisierung::AdministrationAppAktualisierung(QWidget* eltern)
    : QWidget(eltern) {
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Softwareaktualisierung"), this);
    layout->addWidget(titel);

    auto* form = new QFormLayout;
    aktualisierungAutomatisch_ =
        new QCheckBox(QStringLiteral("Automatisch nach Aktualisierungen suchen"), this);
    aktualisierungAutomatisch_->setObjectName(QStringLiteral("aktualisierungAutomatisch"));
    form->addRow(aktualisierungAutomatisch_);
    aktualisierungIntervall_ = new QComboBox(this);
    aktualisierungIntervall_->setObjectName(QStringLiteral("aktualisierungIntervall"));
    aktualisierungIntervall_->addItems({QStringLiteral("einmal täglich"),
                                        QStringLiteral("einmal wöchentlich"),
                                        QStringLiteral("alle 30 Tage")});
    form->addRow(QStringLiteral("Suche:"), aktualisierungIntervall_);
    aktualisierungLetzteSuche_ = new QLabel(this);
    aktualisierungLetzteSuche_->setObjectName(QStringLiteral("aktualisierungLetzteSuche"));
    form->addRow(QStringLiteral("Letzte Suche:"), aktualisierungLetzteSuche_);
    layout->addLayout(form);

    auto* server = new QGroupBox(QStringLiteral("Aktualisierungsserver"), this);
    auto* serverSpalte = new QVBoxLayout(server);
    serverHinweis_ =
        new QLabel(QStringLiteral("Es ist kein Aktualisierungsserver eingestellt."), server);
    serverHinweis_->setObjectName(QStringLiteral("aktualisierungServerHinweis"));
    // The hint goes once the address is confirmed: its line stays (a form layout would drop
    // it), so that the fields below do not move under the user's next click.
    platzHalten(serverHinweis_);
    serverSpalte->addWidget(serverHinweis_);
    auto* serverForm = new QFormLayout;
    serverSpalte->addLayout(serverForm);
    const auto feld = [server](const char* name) {
        auto* f = new QLineEdit(server);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };
    url_ = feld("appAktualisierungURL");
    url_->setPlaceholderText(QStringLiteral("https://"));
    schluesseldatei_ = feld("appAktualisierungSchluesseldatei");
    fingerabdruck_ = feld("appAktualisierungFingerabdruck");
    serverForm->addRow(QStringLiteral("Adresse:"), url_);
    auto* datei = new QHBoxLayout;
    datei->addWidget(schluesseldatei_, 1);
    auto* auswahl = new QPushButton(QStringLiteral("Auswählen…"), server);
    auswahl->setObjectName(QStringLiteral("aktionSchluesseldateiAuswahl"));
    connect(auswahl, &QPushButton::clicked, this,
            &AdministrationAppAktualisierung::aktionSchluesseldateiAuswahl);
    datei->addWidget(auswahl);
    serverForm->addRow(QStringLiteral("Schlüsseldatei:"), datei);
    serverForm->addRow(QStringLiteral("Fingerabdruck:"), fingerabdruck_);
    connect(url_, &QLineEdit::editingFinished, this,
            &AdministrationAppAktualisierung::urlGeaendert);
    connect(fingerabdruck_, &QLineEdit::editingFinished, this,
            &AdministrationAppAktualisierung::fingerabdruckGeaendert);
    connect(schluesseldatei_, &QLineEdit::editingFinished, this,
            &AdministrationAppAktualisierung::schluesseldateiGeaendert);
    layout->addWidget(server);

    auto* suche = new QHBoxLayout;
    aktualisierungJetzt_ = new QPushButton(QStringLiteral("Jetzt suchen"), this);
    aktualisierungJetzt_->setObjectName(QStringLiteral("aktualisierungJetzt"));
    connect(aktualisierungJetzt_, &QPushButton::clicked, this,
            &AdministrationAppAktualisierung::aktionAktualisierungJetzt);
    aktualisierungFortschrittSuche_ = new QProgressBar(this);
    aktualisierungFortschrittSuche_->setObjectName(
        QStringLiteral("aktualisierungFortschrittSuche"));
    // No share is known: the indicator only shows that the look goes on.
    aktualisierungFortschrittSuche_->setRange(0, 0);
    aktualisierungFortschrittSuche_->setMaximumWidth(120);
    aktualisierungAktuelleSuche_ = new GekuerzteBeschriftung(this);
    // The status names the update server's version text: never rich text, and however long
    // it is, it neither widens the window nor moves the controls beside it.
    aktualisierungAktuelleSuche_->setTextFormat(Qt::PlainText);
    aktualisierungAktuelleSuche_->setObjectName(QStringLiteral("aktualisierungAktuelleSuche"));
    aktualisierungAbbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    aktualisierungAbbrechen_->setObjectName(QStringLiteral("aktualisierungAbbrechen"));
    connect(aktualisierungAbbrechen_, &QPushButton::clicked, this,
            &AdministrationAppAktualisierung::aktionAktualisierungAbbrechen);
    // Below the fields, so that what a look shows moves none of them; the controls that come
    // and go keep their place in the row.
    platzHalten(aktualisierungAbbrechen_);
    platzHalten(aktualisierungFortschrittSuche_);
    platzHalten(aktualisierungAktuelleSuche_);
    suche->addWidget(aktualisierungJetzt_);
    suche->addWidget(aktualisierungAbbrechen_);
    suche->addWidget(aktualisierungFortschrittSuche_);
    suche->addWidget(aktualisierungAktuelleSuche_, 1);
    layout->addLayout(suche);
    // How much of the package has come, or why it did not load.
    aktualisierungGeladen_ = new QLabel(this);
    aktualisierungGeladen_->setObjectName(QStringLiteral("aktualisierungGeladen"));
    aktualisierungGeladen_->setTextFormat(Qt::PlainText);
    aktualisierungGeladen_->setWordWrap(true);
    layout->addWidget(aktualisierungGeladen_);

    versionInfoView_ = new QGroupBox(QStringLiteral("Neuerungen"), this);
    versionInfoView_->setObjectName(QStringLiteral("versionInfoView"));
    auto* infoLayout = new QVBoxLayout(versionInfoView_);
    versionInfo_ = new QTextEdit(versionInfoView_);
    versionInfo_->setObjectName(QStringLiteral("versionInfo"));
    versionInfo_->setReadOnly(true);
    infoLayout->addWidget(versionInfo_);
    layout->addWidget(versionInfoView_, 2);

    layout->addStretch(1);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this,
            &AdministrationAppAktualisierung::timerAppAktualisierung);
    ruhe();
}

AdministrationAppAktualisierung::~AdministrationAppAktualisierung() = default;

void AdministrationAppAktualisierung::ruhe() {
    aktualisierungFortschrittSuche_->hide();
    aktualisierungAktuelleSuche_->clear();
    aktualisierungAktuelleSuche_->hide();
    aktualisierungGeladen_->clear();
    aktualisierungGeladen_->hide();
    aktualisierungAbbrechen_->hide();
    versionInfoView_->hide();
    aktualisierungJetzt_->setEnabled(true);
}

void AdministrationAppAktualisierung::serverHinweis() {
    serverHinweis_->setVisible(
        Datenmodell::datenmodell().appAktualisierungURL().trimmed().isEmpty());
}

void AdministrationAppAktualisierung::aktualisieren() {
    const Datenmodell& dm = Datenmodell::datenmodell();
    aktualisierungAutomatisch_->setChecked(!dm.appAktualisierungManuell());
    aktualisierungIntervall_->setCurrentIndex(dm.appAktualisierungModus());
    aktualisierungLetzteSuche_->setText(
        Aktualisierungseinstellungen::letztePruefung(dm.appAktualisierungLetztePruefung()));
    ruhe();
    url_->setText(dm.appAktualisierungURL());
    schluesseldatei_->setText(dm.appAktualisierungSchluesseldatei());
    fingerabdruck_->setText(dm.appAktualisierungFingerabdruck());
    serverHinweis();
    gefuellt_ = true;
}

void AdministrationAppAktualisierung::uebernehmen() {
    if (gefuellt_) {
        gefuellt_ = false;
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAppAktualisierungManuell(!aktualisierungAutomatisch_->isChecked());
        if (aktualisierungIntervall_->currentIndex() >= 0)
            dm.setAppAktualisierungModus(aktualisierungIntervall_->currentIndex());
        // Typed but not yet confirmed: stored only when valid. A refused text is dropped, the
        // rest taken over; its notice came or comes with the end of the edit, and the page
        // shows the stored value when it is filled again.
        if (!Aktualisierungseinstellungen::urlFehler(url_->text()))
            dm.setAppAktualisierungURL(url_->text().trimmed());
        if (!Aktualisierungseinstellungen::fingerabdruckFehler(fingerabdruck_->text()))
            dm.setAppAktualisierungFingerabdruck(
                Aktualisierungseinstellungen::fingerabdruck(fingerabdruck_->text()));
        dm.setAppAktualisierungSchluesseldatei(schluesseldatei_->text().trimmed());
    }
    // A look still running is no longer followed.
    timer_->stop();
    appAktualisierung_.reset();
}

void AdministrationAppAktualisierung::urlGeaendert() {
    // A question of the background check coming up while the address is typed does not end
    // its edit: the half-typed address is neither refused nor stored, the typing goes on.
    if (pruefend_ || !Bearbeitungsende::beendet(url_)) return;
    if (const auto fehler = Aktualisierungseinstellungen::urlFehler(url_->text())) {
        ablehnen(url_, QStringLiteral("Aktualisierungsserver"), *fehler);
        return;
    }
    Datenmodell::datenmodell().setAppAktualisierungURL(url_->text().trimmed());
    serverHinweis();
}

void AdministrationAppAktualisierung::fingerabdruckGeaendert() {
    if (pruefend_ || !Bearbeitungsende::beendet(fingerabdruck_)) return;
    if (const auto fehler =
            Aktualisierungseinstellungen::fingerabdruckFehler(fingerabdruck_->text())) {
        ablehnen(fingerabdruck_, QStringLiteral("Fingerabdruck"), *fehler);
        return;
    }
    Datenmodell::datenmodell().setAppAktualisierungFingerabdruck(
        Aktualisierungseinstellungen::fingerabdruck(fingerabdruck_->text()));
}

void AdministrationAppAktualisierung::ablehnen(QLineEdit* feld, const QString& nachricht,
                                               const QString& fehler) {
    // Nothing is stored and the line keeps every key typed: after the notice the focus is
    // back in it with its text selected, as a refused entry is offered for correcting. The
    // focus leaving for the notice and coming back does not end the edit again.
    pruefend_ = true;
    Alerts::hinweis(this, nachricht, fehler);
    // A line not on screen (its page hidden while it was typed in, or never shown) is left
    // alone: made its window's focus, it would take the focus when shown, and its next edit
    // would look interrupted to Bearbeitungsende and be neither read nor refused.
    if (feld->isVisible()) {
        feld->setFocus(Qt::OtherFocusReason);
        feld->selectAll();
    }
    pruefend_ = false;
}

void AdministrationAppAktualisierung::schluesseldateiGeaendert() {
    if (!Bearbeitungsende::beendet(schluesseldatei_)) return;
    Datenmodell::datenmodell().setAppAktualisierungSchluesseldatei(
        schluesseldatei_->text().trimmed());
}

void AdministrationAppAktualisierung::aktionSchluesseldateiAuswahl() {
    const QString start = schluesseldatei_->text().trimmed();
    const QString pfad =
        dateiwahl()
            ? dateiwahl()(this, start)
            : QFileDialog::getOpenFileName(
                  this, QStringLiteral("Schlüsseldatei"), start,
                  QStringLiteral("Öffentliche Schlüssel (*.gpg *.asc *.pgp);;Alle Dateien (*)"));
    if (pfad.isEmpty()) return;
    schluesseldatei_->setText(pfad);
    schluesseldateiGeaendert();
}

void AdministrationAppAktualisierung::aktionAktualisierungJetzt() {
    aktualisierungFortschrittSuche_->setRange(0, 0);
    aktualisierungFortschrittSuche_->show();
    aktualisierungAktuelleSuche_->setText(QStringLiteral("Suche gestartet..."));
    aktualisierungAktuelleSuche_->show();
    aktualisierungGeladen_->clear();
    aktualisierungGeladen_->hide();
    aktualisierungAbbrechen_->setEnabled(true);
    aktualisierungAbbrechen_->show();
    aktualisierungJetzt_->setEnabled(false);
    versionInfoView_->hide();
    // A job left from an earlier look ends first (its destructor waits for its worker).
    appAktualisierung_.reset();
    appAktualisierung_ = fabrik() ? fabrik()() : std::make_unique<AppAktualisierung>();
    gefragt_ = false;
    if (!appAktualisierung_) {
        ruhe();
        return;
    }
    appAktualisierung_->start();
    timer_->start();
}

void AdministrationAppAktualisierung::aktionAktualisierungAbbrechen() {
    if (!appAktualisierung_ || appAktualisierung_->fertig()) return;
    // The worker stops its download; the tick sees it end and brings the controls to rest.
    appAktualisierung_->abbrechen();
    aktualisierungAbbrechen_->setEnabled(false);
    aktualisierungAktuelleSuche_->setText(kAbgebrochen);
}

void AdministrationAppAktualisierung::timerAppAktualisierung() {
    // The tick waits while an alert or a modal window is open.
    if (Alerts::modalOffen()) return;
    if (!appAktualisierung_) {
        timer_->stop();
        return;
    }
    Datenmodell& dm = Datenmodell::datenmodell();
    // Ended first, then the state: a job that ends between the two reads is seen in its
    // final state, and its question is not lost.
    const bool fertig = appAktualisierung_->fertig();
    const qint32 zustand = appAktualisierung_->zustand();
    if (appAktualisierung_->abgebrochen()) {
        // Cancelled by the user: nothing is recorded and nothing offered.
        if (!fertig) return;
        timer_->stop();
        aktualisierungAktuelleSuche_->setText(kAbgebrochen);
        aktualisierungFortschrittSuche_->hide();
        aktualisierungAbbrechen_->hide();
        aktualisierungJetzt_->setEnabled(true);
        return;
    }
    aktualisierungAktuelleSuche_->setText(Aktualisierungseinstellungen::statustext(
        zustand, appAktualisierung_->versionAktuell(), appAktualisierung_->versionServer()));
    if (zustand == AppAktualisierung::PaketWirdGeladen) {
        const qint64 geladen = appAktualisierung_->geladen();
        const qint64 erwartet = appAktualisierung_->erwartet();
        aktualisierungGeladen_->setText(Aktualisierungseinstellungen::menge(geladen, erwartet));
        aktualisierungGeladen_->show();
        if (erwartet > 0) {
            aktualisierungFortschrittSuche_->setRange(0, 1000);
            aktualisierungFortschrittSuche_->setValue(
                int(std::clamp<qint64>(geladen * 1000 / erwartet, 0, 1000)));
        }
    } else if (zustand == AppAktualisierung::PaketFehlt &&
               !appAktualisierung_->fehler().isEmpty()) {
        aktualisierungGeladen_->setText(appAktualisierung_->fehler());
        aktualisierungGeladen_->show();
    } else {
        aktualisierungGeladen_->hide();
    }
    if (zustand == AppAktualisierung::KeineNeuereVersion ||
        zustand == AppAktualisierung::PaketGeladen) {
        dm.setAppAktualisierungLetztePruefung(QDateTime::currentDateTime());
        aktualisierungLetzteSuche_->setText(
            Aktualisierungseinstellungen::letztePruefung(dm.appAktualisierungLetztePruefung()));
    }
    if (zustand == AppAktualisierung::PaketGeladen) {
        const QString info = appAktualisierung_->versionInfo();
        if (!info.isEmpty()) {
            versionInfo_->setPlainText(info);
            versionInfoView_->show();
        }
    }
    if (!fertig) return;
    timer_->stop();
    aktualisierungFortschrittSuche_->hide();
    aktualisierungAbbrechen_->hide();
    aktualisierungJetzt_->setEnabled(true);
    // Once per look, after the job has ended.
    if (zustand == AppAktualisierung::PaketGeladen && !gefragt_) {
        gefragt_ = true;
        frage();
    }
}

void AdministrationAppAktualisierung::frage() {
    const QString text =
        QStringLiteral(
            "Soll die Aktualisierung von %1 auf %2 jetzt durchgeführt werden? Falls ja, wird "
            "Velmora jetzt automatisch beendet und durch die neue Version ersetzt.")
            .arg(appAktualisierung_->versionAktuell(), appAktualisierung_->versionServer());
    const int antwort = Alerts::zeigen(
        this, QStringLiteral("Aktualisierung %1").arg(FTPServerablage::anzeigename()), text,
        {QStringLiteral("Ja"), QStringLiteral("Nein")}, 1);
    if (antwort != 0) {
        aktualisierungAktuelleSuche_->setText(kAbgebrochen);
        return;
    }
    QString grund;
    if (!appAktualisierung_->applikationAktualisieren(&grund)) {
        // One log line, also for a reason that gives a command on a line of its own.
        qCWarning(lcGui).noquote()
            << QStringLiteral("AdministrationAppAktualisierung:frage %1").arg(grund.simplified());
        // Why, in the user's words: a changed package, another key, no installer (then with
        // the command that installs the verified package).
        Alerts::hinweis(
            this, QStringLiteral("Aktualisierung"),
            AppAktualisierung::ablehnung(grund, QStringLiteral("Velmora wird nicht beendet.")));
        aktualisierungAktuelleSuche_->setText(kAbgebrochen);
        return;
    }
    if (beenden()) {
        beenden()();
    } else if (Shellzugang* shell = Shellzugang::zugang()) {
        shell->hauptfensterSchliessen();
    }
}
