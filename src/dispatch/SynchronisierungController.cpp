/*
 * Runs uploads and downloads against a global and a local server from one page. A button leads
 * through aktion() to a question or a menu of accounts, which fills auftraege_;
 * synchronisierungsauftraegeStarten() then writes the controls to the model and saves, and
 * gesichert() starts the timer. From there timerSynchronisierung() drives the run: it starts the
 * jobs one after another on ftpSynchronisierung_, shows progress and ends in laufEnde(). laeuft()
 * covers the whole span and keeps a second run out. Cancelling stops the job and raises
 * abbruchanforderung_, which the save's end or a later tick acts on.
 */
#include "dispatch/SynchronisierungController.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "dispatch/OffeneBerichteEntscheidung.h"
#include "dispatch/Transferanzeige.h"
#include "exchange/Archiv.h"
#include "platform/Benachrichtigungen.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/Transferergebnis.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// Same bit as the "Archiv" box below; laufEnde() uses it to tell an archive download from the
// rest.
constexpr qint32 kArchiv = 0x100;

const QString kMenuStarten = QStringLiteral("Synchronisierung starten");

}  // namespace

SynchronisierungController::SynchronisierungController(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("synchronisierungController"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Synchronisierung"), this);
    layout->addWidget(titel);
    layout->addWidget(serverbereich(QStringLiteral("Globaler Server"), false));
    layout->addWidget(serverbereich(QStringLiteral("Lokaler Server"), true));

    auto* fortschritt = new QHBoxLayout;
    const auto balken = Transferanzeige::fortschrittsbalken(this, fortschritt);
    synchronisierungAktiv_ = balken.aktiv;
    fortschrittsanzeige_ = balken.anteil;
    abbruch_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbruch_->setObjectName(QStringLiteral("abbruch"));
    connect(abbruch_, &QPushButton::clicked, this, &SynchronisierungController::aktionAbbruch);
    fortschritt->addWidget(abbruch_);
    layout->addLayout(fortschritt);

    status_ = new QPlainTextEdit(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setReadOnly(true);
    layout->addWidget(status_, 1);

    // Created before the observers are registered: notificationAutoSynchronisierungBeendet() asks
    // laeuft(), which reads this timer. It polls the job ten times a second and runs only between
    // gesichert() and the end of a run.
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SynchronisierungController::timerSynchronisierung);
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruch_->setEnabled(false);

    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* objekt) { notificationBecomeFirstReponder(objekt); });
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::AutoSynchronisierungBeendet, this,
        [this](QObject*) { notificationAutoSynchronisierungBeendet(); });
    initFTPSynchronisierung();
}

// The observers and the check handed to Transferbelegung hold this page's pointer, so both are
// withdrawn first. The jobs, parked ones included, are told to stop while they still exist; the
// members are destroyed after this body.
SynchronisierungController::~SynchronisierungController() {
    Transferbelegung::freigeben(this);
    Benachrichtigungen::zentrale().entfernen(this);
    ftpSynchronisierung_->abbruch();
    for (auto& job : verworfen_) job->abbruch();
}

// Builds one server's group; lokal picks the object-name suffix, the list of boxes, the members
// and the slots, so both groups share one layout. The constructor calls it once for each side.
QWidget* SynchronisierungController::serverbereich(const QString& titel, bool lokal) {
    auto* gruppe = new QGroupBox(titel, this);
    auto* zeile = new QHBoxLayout(gruppe);
    auto* links = new QWidget(gruppe);
    auto* rechts = new QWidget(gruppe);
    links->setObjectName(lokal ? QStringLiteral("lokalLinks") : QStringLiteral("globalLinks"));
    rechts->setObjectName(lokal ? QStringLiteral("lokalRechts") : QStringLiteral("globalRechts"));
    zeile->addWidget(links, 1);
    zeile->addWidget(rechts, 1);

    auto* linksLayout = new QVBoxLayout(links);
    auto* modus =
        new Segmentschalter(QStringLiteral("Automatisch"), QStringLiteral("Manuell"), links);
    auto* manuell = new TextFieldNotify(links);
    auto* automatisch = new QLineEdit(links);
    // Shows a name but holds no text: aktualisieren() puts the application name in as placeholder.
    // It shares its place with the manual field, and the segment decides which of the two is
    // visible.
    automatisch->setReadOnly(true);
    automatisch->setFocusPolicy(Qt::NoFocus);
    const QString s = lokal ? QStringLiteral("Lokal") : QStringLiteral("Global");
    modus->setObjectName(QStringLiteral("verzeichnisManuell") + s);
    manuell->setObjectName(QStringLiteral("verzeichnis") + s);
    automatisch->setObjectName(QStringLiteral("verzeichnis") + s + QStringLiteral("Automatisch"));
    linksLayout->addWidget(new QLabel(QStringLiteral("Verzeichnis:"), links));
    linksLayout->addWidget(modus);
    linksLayout->addWidget(manuell);
    linksLayout->addWidget(automatisch);
    auto* knoepfe = new QHBoxLayout;
    auto* laden = new QPushButton(QStringLiteral("Laden …"), links);
    auto* speichern = new QPushButton(QStringLiteral("Speichern …"), links);
    laden->setObjectName(QStringLiteral("synchronisierungLaden") + s);
    speichern->setObjectName(QStringLiteral("synchronisierungSpeichern") + s);
    knoepfe->addWidget(laden);
    knoepfe->addWidget(speichern);
    linksLayout->addLayout(knoepfe);
    linksLayout->addStretch(1);

    QList<Kaestchen>& liste = lokal ? lokalKaestchen_ : globalKaestchen_;
    // Each box is kept with its bit, so reading and writing the mask never depend on the order of
    // the boxes. The text is UTF-8 because of its umlauts, the object name plain Latin-1.
    const auto box = [&](const char* name, const char* text, qint32 bit) {
        auto* b = new QCheckBox(QString::fromUtf8(text), rechts);
        b->setObjectName(QString::fromLatin1(name) + s);
        liste.append({b, bit});
    };
    // The bits make up the exchange mask that uebernehmenLokal() stores and a run hands to
    // startTransfer(): with Zusatzfelder and Material ticked it is 0x002 | 0x008 = 0x00A.
    box("einstellungen", "Einstellungen", 0x001);
    box("zusatzfelder", "Zusatzfelder", 0x002);
    box("arbeiten", "Ausgeführte Arbeiten", 0x004);
    box("material", "Material", 0x008);
    box("materialFreitext", "Material (Freitext)", 0x010);
    box("mitarbeiter", "Mitarbeiter", 0x020);
    box("fahrtpauschalen", "Fahrtpauschalen", 0x040);
    box("adressbuch", "Adressbuch", 0x080);
    // The global side has no such boxes, so the mask this page stores for it never contains 0x100
    // or 0x200.
    if (lokal) {
        box("archiv", "Archiv", 0x100);
        box("offeneBerichte", "Offene Berichte", 0x200);
    }
    // Two columns, read downwards: a single column of ten made the page taller than a small
    // screen.
    auto* rechtsLayout = new QGridLayout(rechts);
    // Rounded up, so the left column takes the extra box of an odd count. Eight boxes give 4 rows,
    // ten give 5; index 7 of ten lands in row 2 of column 1.
    const qsizetype zeilen = (liste.size() + 1) / 2;
    for (qsizetype i = 0; i < liste.size(); ++i)
        rechtsLayout->addWidget(liste.at(i).box, int(i % zeilen), int(i / zeilen));
    rechtsLayout->setRowStretch(int(zeilen), 1);

    if (lokal) {
        verzeichnisLokal_ = manuell;
        verzeichnisLokalAutomatisch_ = automatisch;
        verzeichnisManuellLokal_ = modus;
        synchronisierungLadenLokal_ = laden;
        synchronisierungSpeichernLokal_ = speichern;
        connect(modus, &Segmentschalter::geaendert, this,
                &SynchronisierungController::aktionVerzeichnisManuellLokalGeaendert);
        connect(laden, &QPushButton::clicked, this,
                &SynchronisierungController::aktionSynchronisierungLadenLokal);
        connect(speichern, &QPushButton::clicked, this,
                &SynchronisierungController::aktionSynchronisierungSpeichernLokal);
    } else {
        verzeichnisGlobal_ = manuell;
        verzeichnisGlobalAutomatisch_ = automatisch;
        verzeichnisManuellGlobal_ = modus;
        synchronisierungLadenGlobal_ = laden;
        synchronisierungSpeichernGlobal_ = speichern;
        connect(modus, &Segmentschalter::geaendert, this,
                &SynchronisierungController::aktionVerzeichnisManuellGlobalGeaendert);
        connect(laden, &QPushButton::clicked, this,
                &SynchronisierungController::aktionSynchronisierungLadenGlobal);
        connect(speichern, &QPushButton::clicked, this,
                &SynchronisierungController::aktionSynchronisierungSpeichernGlobal);
    }
    return gruppe;
}

// ---- Page contract ----

void SynchronisierungController::aktualisieren() {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    if (!k) return;
    const auto modell = k->datenmodell();
    const qint32 global = modell->synchronisierungFTPglobalAustausch();
    for (const Kaestchen& kk : globalKaestchen_) kk.box->setChecked(global & kk.bit);
    Feldinhalt::setzen(verzeichnisGlobal_, modell->synchronisierungFTPglobalVerzeichnis());
    verzeichnisManuellGlobal_->setSelectedSegment(
        modell->synchronisierungFTPglobalVerzeichnisManuell() ? 1 : 0);
    verzeichnisGlobalAutomatisch_->setPlaceholderText(k->applikationsname());
    aktionVerzeichnisManuellGlobalGeaendert();
    const qint32 lokal = modell->synchronisierungFTPlokalAustausch();
    for (const Kaestchen& kk : lokalKaestchen_) kk.box->setChecked(lokal & kk.bit);
    Feldinhalt::setzen(verzeichnisLokal_, modell->synchronisierungFTPlokalVerzeichnis());
    verzeichnisManuellLokal_->setSelectedSegment(
        modell->synchronisierungFTPlokalVerzeichnisManuell() ? 1 : 0);
    verzeichnisLokalAutomatisch_->setPlaceholderText(k->applikationsname());
    aktionVerzeichnisManuellLokalGeaendert();
    statusZeigen(modell->letzteSynchronisierungStatus());
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruch_->setEnabled(false);
    // Last, once the controls mirror the model: only now may uebernehmenLokal() write them back.
    gefuellt_ = true;
}

// The order matters: the controls are written while gefuellt_ still allows it, then closed to
// writing until aktualisieren() fills them again. A run in progress is cancelled without a
// question.
void SynchronisierungController::uebernehmen() {
    uebernehmenLokal();
    gefuellt_ = false;
    synchronisierungAbbruch();
}

void SynchronisierungController::uebernehmenLokal() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Controls filled for another state never write over the model.
    if (!modell || !gefuellt_) return;
    // Built from the ticks alone: bits without a box on the page are dropped, not kept from the
    // old mask.
    const auto maske = [](const QList<Kaestchen>& liste) {
        qint32 m = 0;
        for (const Kaestchen& kk : liste)
            if (kk.box->checkState() == Qt::Checked) m |= kk.bit;
        return m;
    };
    modell->setSynchronisierungFTPglobalVerzeichnisManuell(
        verzeichnisManuellGlobal_->selectedSegment() == 1);
    modell->setSynchronisierungFTPglobalVerzeichnis(verzeichnisGlobal_->text());
    modell->setSynchronisierungFTPglobalAustausch(maske(globalKaestchen_));
    modell->setSynchronisierungFTPlokalVerzeichnisManuell(
        verzeichnisManuellLokal_->selectedSegment() == 1);
    modell->setSynchronisierungFTPlokalVerzeichnis(verzeichnisLokal_->text());
    modell->setSynchronisierungFTPlokalAustausch(maske(lokalKaestchen_));
    if (const auto h = modell->historieVerzeichnisManuellGlobal())
        DatenmodellApplikation::historieAktualisieren(*h, verzeichnisGlobal_->text());
    if (const auto h = modell->historieVerzeichnisManuellLokal())
        DatenmodellApplikation::historieAktualisieren(*h, verzeichnisLokal_->text());
}

void SynchronisierungController::aktionVerzeichnisManuellGlobalGeaendert() {
    const bool manuell = verzeichnisManuellGlobal_->selectedSegment() == 1;
    verzeichnisGlobalAutomatisch_->setVisible(!manuell);
    verzeichnisGlobal_->setVisible(manuell);
    if (!manuell) verzeichnisGlobal_->clearFocus();
}

void SynchronisierungController::aktionVerzeichnisManuellLokalGeaendert() {
    const bool manuell = verzeichnisManuellLokal_->selectedSegment() == 1;
    verzeichnisLokalAutomatisch_->setVisible(!manuell);
    verzeichnisLokal_->setVisible(manuell);
    if (!manuell) verzeichnisLokal_->clearFocus();
}

// ---- Folder histories ----

void SynchronisierungController::notificationBecomeFirstReponder(QObject* objekt) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    // The notice may name any object; others than the two folder fields are ignored. An open
    // picker blocks a second one for the same field.
    if (objekt == verzeichnisGlobal_ && !auswahlGlobal_) {
        const auto h = modell->historieVerzeichnisManuellGlobal();
        auswahlGlobal_ = historienauswahlEinblenden(verzeichnisGlobal_, h ? *h : QStringList(),
                                                    QStringLiteral("Verzeichnis"));
    } else if (objekt == verzeichnisLokal_ && !auswahlLokal_) {
        const auto h = modell->historieVerzeichnisManuellLokal();
        auswahlLokal_ = historienauswahlEinblenden(verzeichnisLokal_, h ? *h : QStringList(),
                                                   QStringLiteral("Verzeichnis"));
    }
}

// Returns null without opening anything when there is no earlier entry, so the caller's pointer
// stays free for the next focus. Otherwise the choice comes back through this page as the
// delegate, in textbausteinauswahlFertig() or loeschungStarten().
Textbausteinauswahl* SynchronisierungController::historienauswahlEinblenden(
    QLineEdit* feld, const QStringList& historie, const QString& ueberschrift) {
    if (historie.isEmpty() || !feld) return nullptr;
    QList<QStringList> zeilen;
    for (const QString& eintrag : historie) zeilen.append(QStringList{eintrag});
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setAuswahl({zeilen});
    auswahl->setLoeschbar(true);
    auswahl->aktualisieren();
    auswahl->setDelegate(this);
    auswahl->ueberschrift()->setText(ueberschrift);
    QFrame* popover = auswahl->createPopover();
    // Whichever picker closes, the next focus on a folder field opens a new one.
    connect(popover, &QObject::destroyed, this, [this] {
        auswahlGlobal_.clear();
        auswahlLokal_.clear();
    });
    // At most 300 px high, less when the space under the field is smaller; a field 200 px wide
    // gets a picker of 220 px.
    auswahl->popoverZeigen(feld, std::min(300, Textbausteinauswahl::hoeheUnter(feld)),
                           int(1.1 * feld->width()));
    return auswahl;
}

void SynchronisierungController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                           const QStringList& eintrag) {
    if (!auswahl) return;
    // The picker that answers tells which field is meant; one that is no longer tracked changes
    // nothing. value(0) gives an empty text for an empty entry.
    if (auswahl == auswahlGlobal_)
        verzeichnisGlobal_->setText(eintrag.value(0));
    else if (auswahl == auswahlLokal_)
        verzeichnisLokal_->setText(eintrag.value(0));
}

void SynchronisierungController::loeschungStarten(Textbausteinauswahl* auswahl,
                                                  const QStringList& eintrag) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!auswahl || !modell) return;
    std::shared_ptr<QStringList> h;
    if (auswahl == auswahlGlobal_)
        h = modell->historieVerzeichnisManuellGlobal();
    else if (auswahl == auswahlLokal_)
        h = modell->historieVerzeichnisManuellLokal();
    if (h) h->removeAll(eintrag.value(0));
}

void SynchronisierungController::notificationAutoSynchronisierungBeendet() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // The page's own run shows its own text.
    if (!modell || laeuft()) return;
    statusZeigen(modell->letzteSynchronisierungStatus());
}

void SynchronisierungController::statusZeigen(const QString& text) {
    Feldinhalt::setzen(status_, text);
    status_->verticalScrollBar()->setValue(status_->verticalScrollBar()->maximum());
}

// ---- The runs ----

void SynchronisierungController::initFTPSynchronisierung() {
    // A job that is not finished is parked in verworfen_ instead of being destroyed; the timer
    // removes it once it is finished. The page goes on with a new job object and never reads the
    // results of a parked one.
    if (ftpSynchronisierung_ && !ftpSynchronisierung_->fertig())
        verworfen_.push_back(std::move(ftpSynchronisierung_));
    ftpSynchronisierung_ = std::make_unique<FTPSynchronisierung>();
    ftpSynchronisierung_->ftp().setNWiederholungenGet(5);
    ftpSynchronisierung_->ftp().setTimeout(20.0);
}

// A run has two phases: the save (sichernAusstehend_) and the jobs (timer). gesichert() passes
// from one to the other in a single call, so no click can fall in between.
bool SynchronisierungController::laeuft() const { return timer_->isActive() || sichernAusstehend_; }

// Each of the four actions keeps its own set of ticked accounts, so that ticks for loading never
// steer saving. The key is the employee's name; nullopt stands for the server's own account.
std::shared_ptr<::Kontenmenge> SynchronisierungController::auswahlmenge() const {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return nullptr;
    switch (aktionsnummer_) {
        case 0:
            return modell->synchronisierungMitarbeiterFTPglobalLaden();
        case 1:
            return modell->synchronisierungMitarbeiterFTPglobalSpeichern();
        case 2:
            return modell->synchronisierungMitarbeiterFTPlokalLaden();
        default:
            return modell->synchronisierungMitarbeiterFTPlokalSpeichern();
    }
}

void SynchronisierungController::aktionSynchronisierungLadenGlobal() {
    // Set before aktion(), which picks its question by this number, as auswahlmenge() picks its
    // set: 0 and 1 are global, 2 and 3 local, the even ones load.
    aktionsnummer_ = 0;
    aktion(false, true, synchronisierungLadenGlobal_);
}

void SynchronisierungController::aktionSynchronisierungSpeichernGlobal() {
    aktionsnummer_ = 1;
    aktion(false, false, synchronisierungSpeichernGlobal_);
}

void SynchronisierungController::aktionSynchronisierungLadenLokal() {
    aktionsnummer_ = 2;
    aktion(true, true, synchronisierungLadenLokal_);
}

void SynchronisierungController::aktionSynchronisierungSpeichernLokal() {
    aktionsnummer_ = 3;
    aktion(true, false, synchronisierungSpeichernLokal_);
}

// Notes the direction and the server's account in members, because the menu path goes on only
// later, from a signal. With a list of employees the menu collects the jobs; without one a
// confirmed question yields a single job.
void SynchronisierungController::aktion(bool lokal, bool download, QPushButton* knopf) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || laeuft()) return;
    lokal_ = lokal;
    download_ = download;
    const auto server = modell->server();
    ftpURL_ = lokal ? server->synchronisierungFTPlokal() : server->synchronisierungFTPglobal();
    user_ =
        lokal ? server->synchronisierungFTPlokalUser() : server->synchronisierungFTPglobalUser();
    passwd_ = lokal ? server->synchronisierungFTPlokalPasswd()
                    : server->synchronisierungFTPglobalPasswd();
    if (!Datenmodell::datenmodell().mitarbeiterauswahlFTP().isEmpty()) {
        menueEinblenden(knopf);
        return;
    }
    static const char* const texte[] = {
        "Soll die ausgewählte Konfiguration aus dem globalen Verzeichnis geladen werden?",
        "Soll die ausgewählte Konfiguration im globalen Verzeichnis gespeichert werden?",
        "Soll die ausgewählte Konfiguration aus dem lokalen Verzeichnis geladen werden?",
        "Soll die ausgewählte Konfiguration im lokalen Verzeichnis gespeichert werden?",
    };
    if (Alerts::zeigen(this, QStringLiteral("Synchronisierung"),
                       QString::fromUtf8(texte[aktionsnummer_]),
                       {QStringLiteral("OK"), QStringLiteral("Abbruch")}) != 0)
        return;
    // Column order of a job: name, address, user, password. timerSynchronisierung() reads columns
    // 1 to 3 by position, and the rows of the employee list are used in the same order.
    auftraege_ = {{QString(), ftpURL_, user_, passwd_}};
    synchronisierungsauftraegeStarten();
}

void SynchronisierungController::menueEinblenden(QPushButton* knopf) {
    const auto menge = auswahlmenge();
    if (!menge) return;
    delete menue_.data();
    auto* menue = new QMenu(this);
    menue->setObjectName(QStringLiteral("mitarbeiterFTPauswahl"));
    // Must outlive its closing: synchronisierungStartenAusMenue() reads the ticks from the menu's
    // actions.
    menue->setAttribute(Qt::WA_DeleteOnClose, false);
    menue_ = menue;
    menue->addAction(QStringLiteral("Synchronisierung der ausgewählten Mitarbeiter:"))
        ->setEnabled(false);
    menue->addSeparator();
    // The row number travels in the action's data, -1 for the server's own account, since the
    // signal brings only the action. The initial tick comes from the stored set, so an earlier
    // choice shows again.
    const auto eintrag = [&](const QString& titel, const std::optional<QString>& schluessel,
                             int zeile) {
        QAction* a = menue->addAction(QStringLiteral("    ") + titel);
        a->setCheckable(true);
        a->setChecked(menge->contains(schluessel));
        a->setData(zeile);
        connect(a, &QAction::triggered, this, [this, a] { synchronisierungAuswahlAusMenue(a); });
    };
    if (!ftpURL_.isEmpty()) {
        eintrag(QStringLiteral("%1@%2").arg(user_, Transferanzeige::adresseOhneZugang(ftpURL_)),
                std::nullopt, -1);
        menue->addSeparator();
    }
    const auto zeilen = Datenmodell::datenmodell().mitarbeiterauswahlFTP();
    for (int i = 0; i < zeilen.size(); ++i) {
        const QStringList& z = zeilen.at(i);
        eintrag(QStringLiteral("%1 (%2@%3)")
                    .arg(z.value(0), z.value(2), Transferanzeige::adresseOhneZugang(z.value(1))),
                z.value(0), i);
    }
    // The last action can already be the separator after the server's account; a second one would
    // double the line. actions() is never empty, as the heading is always added.
    if (!menue->actions().last()->isSeparator()) menue->addSeparator();
    QAction* start = menue->addAction(kMenuStarten);
    start->setObjectName(QStringLiteral("synchronisierungStartenAusMenue"));
    connect(start, &QAction::triggered, this,
            &SynchronisierungController::synchronisierungStartenAusMenue);
    menue->popup(knopf ? knopf->mapToGlobal(QPoint(10, 10)) : QCursor::pos());
}

void SynchronisierungController::synchronisierungAuswahlAusMenue(QAction* eintrag) {
    const auto menge = auswahlmenge();
    if (!menge || !eintrag) return;
    const int zeile = eintrag->data().toInt();
    std::optional<QString> schluessel;
    if (zeile >= 0)
        schluessel = Datenmodell::datenmodell().mitarbeiterauswahlFTP().value(zeile).value(0);
    // The action has toggled its tick already: it tells the new state.
    if (eintrag->isChecked())
        menge->insert(schluessel);
    else
        menge->erase(schluessel);
}

void SynchronisierungController::synchronisierungStartenAusMenue() {
    if (!menue_) return;
    const auto zeilen = Datenmodell::datenmodell().mitarbeiterauswahlFTP();
    auftraege_.clear();
    for (const QAction* a : menue_->actions()) {
        // Heading, separators and the start entry are not checkable, so only account entries
        // become jobs, in menu order. Ticks on the server and employee row 2 give two jobs, the
        // server first. With no tick the list stays empty: the run then only saves and ends
        // without a transfer.
        if (!a->isCheckable() || !a->isChecked()) continue;
        const int zeile = a->data().toInt();
        if (zeile < 0) {
            auftraege_.append({QString(), ftpURL_, user_, passwd_});
        } else {
            QStringList auftrag = zeilen.value(zeile);
            while (auftrag.size() < 4) auftrag.append(QString());
            auftraege_.append(auftrag);
        }
    }
    synchronisierungsauftraegeStarten();
}

void SynchronisierungController::synchronisierungsauftraegeStarten() {
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    // Checked again, because a question or a menu lay between the click and this call.
    if (!k || laeuft()) return;
    // Before the save, so that the masks and folders on screen are saved, and the jobs, whose
    // masks come from the model, use what is ticked now.
    uebernehmenLokal();
    statusAuftraege_.clear();
    statusZeigen(QString());
    laufKonfiguration_ = k;
    hoechsterFortschritt_ = 0.0;
    abbruchanforderung_ = false;
    // From the click on the run counts as going (a second start is refused, the buttons show
    // it), and no other run of this kind starts on the configuration meanwhile.
    sichernAusstehend_ = true;
    Transferbelegung::belegen(this, k, Transferbelegung::Art::Synchronisierung, [this] {
        // Answers whether the configuration is still taken. An aborted job keeps it so beyond the
        // end of the run, until the job, parked or not, reports that it is finished.
        if (laeuft() || !ftpSynchronisierung_->fertig()) return true;
        return std::any_of(verworfen_.begin(), verworfen_.end(),
                           [](const auto& job) { return !job->fertig(); });
    });
    abbruch_->setEnabled(true);
    for (QPushButton* b : {synchronisierungLadenGlobal_, synchronisierungSpeichernGlobal_,
                           synchronisierungLadenLokal_, synchronisierungSpeichernLokal_})
        b->setEnabled(false);
    synchronisierungAktiv_->show();
    Transferanzeige::anteilZeigen(fortschrittsanzeige_, 0.0);
    fortschrittsanzeige_->show();
    // The run starts once its save is on disk: it never sends what is half written. The jobs
    // take their copies of the model at their start, from the model as it is then; what is
    // edited after the save goes with the next save and run.
    QPointer<SynchronisierungController> seite(this);
    // The save may end after the page is gone, so only the guarded pointer is used; k keeps the
    // configuration alive until then.
    k->datenmodellApplikationSichern([seite, k](const Konfigurationsablage::Sicherungsergebnis& e) {
        if (seite) seite->gesichert(k, e);
    });
}

void SynchronisierungController::gesichert(const std::shared_ptr<Applikationskonfiguration>& k,
                                           const Konfigurationsablage::Sicherungsergebnis& e) {
    sichernAusstehend_ = false;
    // The end of the save is where a run cancelled meanwhile stops, before any transfer. After a
    // failed save nothing is sent either, and the reason is shown.
    if (abbruchanforderung_ || !e.ok) {
        synchronisierungEnde();
        if (!e.ok) statusZeigen(Transferanzeige::speicherfehler(*k, e));
        return;
    }
    // laufEnde() empties these too, but a cancelled run leaves behind what its finished jobs had
    // brought; it must not reach this run.
    hinzu_.clear();
    entfernen_.clear();
    vermerke_.clear();
    kandidaten_.clear();
    auftragIdx_ = 0;
    auftragLaeuft_ = false;
    timer_->start();
}

bool SynchronisierungController::auftragEinsammeln() {
    // Collects each job once. While the next job has to wait, the ticks keep finding the old one
    // finished; without the flag its text and its reports would be added again every 100 ms. It
    // must run before startTransfer(), which reuses the same object.
    if (!auftragLaeuft_) return false;
    auftragLaeuft_ = false;
    FTPSynchronisierung& job = *ftpSynchronisierung_;
    if (!statusAuftraege_.isEmpty()) statusAuftraege_ += QLatin1Char('\n');
    statusAuftraege_ += job.statusText(false, false);
    statusZeigen(statusAuftraege_);
    // Every job's open reports arrive, in job order.
    entfernen_ += job.offeneBerichteRemove();
    hinzu_ += job.offeneBerichteAdd();
    if (job.download()) {
        OffeneBerichteVermerke::danach(vermerke_, job.vermerke());
        kandidaten_ += job.kandidaten();
    } else
        job.hochgeladenUebernehmen();
    return true;
}

void SynchronisierungController::timerSynchronisierung() {
    // Nothing moves while a question is open, such as the one in aktionAbbruch(): the job may go
    // on, but its result waits for a later tick.
    if (Alerts::modalOffen()) return;
    std::erase_if(verworfen_, [](const auto& job) { return job->fertig(); });
    const auto k = laufKonfiguration_;
    if (!k) return;
    if (abbruchanforderung_) {
        // synchronisierungEnde() lowers the flag, then a new job object replaces the cancelled
        // one. laufEnde() is not reached, so open reports already collected from finished jobs are
        // not put into the model and the stored status stays as it was.
        timer_->stop();
        synchronisierungEnde();
        initFTPSynchronisierung();
        Transferanzeige::tabFortschritt(*k, std::nullopt);
        return;
    }
    FTPSynchronisierung& job = *ftpSynchronisierung_;
    // At least 1, since an empty job list would divide by zero.
    const double n = double(std::max<qsizetype>(1, auftraege_.size()));
    if (job.fertig()) {
        auftragEinsammeln();
        if (auftragIdx_ < auftraege_.size()) {
            // Another run of this kind on the configuration (the scheduler's or the report
            // page's) goes first; this one waits for it.
            if (Transferanzeige::belegt(*k, Transferbelegung::Art::Synchronisierung, this)) return;
            const QStringList auftrag = auftraege_.at(auftragIdx_);
            job.setUser(auftrag.value(2));
            job.setPasswd(auftrag.value(3));
            job.setFtpURL(auftrag.value(1));
            const auto modell = k->datenmodell();
            const qint32 maske = lokal_ ? modell->synchronisierungFTPlokalAustausch()
                                        : modell->synchronisierungFTPglobalAustausch();
            // A refused start leaves the index as it is, and the same job is tried again at the
            // next tick. The mask is read from the model anew for each job.
            if (!job.startTransfer(lokal_, download_, maske, k, true)) return;
            // Counted up only after a start, so while a job runs its index is auftragIdx_ - 1,
            // which is also the number of jobs already finished.
            ++auftragIdx_;
            auftragLaeuft_ = true;
            hoechsterFortschritt_ = std::max(hoechsterFortschritt_, double(auftragIdx_ - 1) / n);
            Transferanzeige::tabFortschritt(*k, float(double(auftragIdx_ - 1) / n));
            return;
        }
        laufEnde();
        return;
    }
    const QString text = statusAuftraege_.isEmpty()
                             ? job.statusText(false, false)
                             : statusAuftraege_ + QLatin1Char('\n') + job.statusText(false, false);
    statusZeigen(text);
    const qint32 gesamt = job.dateianzahlGesamt();
    const double teil = Transferanzeige::anteil(job.dateianzahlTransferiert(), gesamt);
    // Finished jobs plus the part of the running one: the second of four jobs at half its files
    // gives (1 + 0.5) / 4 = 0.375.
    const double anteil = std::clamp((double(auftragIdx_ - 1) + teil) / n, 0.0, 1.0);
    hoechsterFortschritt_ = std::max(hoechsterFortschritt_, anteil);
    Transferanzeige::anteilZeigen(fortschrittsanzeige_, anteil);
    Transferanzeige::tabFortschritt(*k, float(anteil));
}

void SynchronisierungController::laufEnde() {
    const auto k = laufKonfiguration_;
    const auto modell = k->datenmodell();
    FTPSynchronisierung& job = *ftpSynchronisierung_;
    modell->setLetzteSynchronisierungStatus(statusAuftraege_);
    timer_->stop();
    synchronisierungEnde();
    Transferanzeige::tabFortschritt(*k, std::nullopt);
    if (auftraege_.isEmpty()) return;
    // job is the one used last; its requested mask stands for the whole run. The second mask,
    // offen, only goes into the log.
    const qint32 angefordert = lokal_ ? job.synchronisierungFTPlokalAustausch0()
                                      : job.synchronisierungFTPglobalAustausch0();
    const qint32 offen =
        lokal_ ? job.synchronisierungFTPlokalAustausch() : job.synchronisierungFTPglobalAustausch();
    const bool archiv = lokal_ && download_ && (angefordert & kArchiv);
    // The archive is handled apart from the model data. A local download of 0x101 sets both flags,
    // since 0x101 & ~0x100 = 0x001; one of 0x100 alone invalidates the archive and merges no
    // reports; an upload sets neither.
    const bool neuLaden = download_ && (lokal_ ? (angefordert & ~kArchiv) != 0 : angefordert != 0);
    qCInfo(lcGui).noquote() << QStringLiteral("Synchronisierung manuell %1 %2: 0x%3/0x%4")
                                   .arg(lokal_ ? QStringLiteral("lokal") : QStringLiteral("global"))
                                   .arg(download_ ? 1 : 0)
                                   .arg(quint32(angefordert), 0, 16)
                                   .arg(quint32(offen), 0, 16);
    if (archiv) modell->archiv()->invalidate();
    if (neuLaden && !Transferergebnis::offeneBerichte(*k, entfernen_, hinzu_, vermerke_))
        Transferanzeige::ladefehlerMelden(this, k->name());
    // Records that were lost: what the downloads found waits for the user's choice.
    if (!kandidaten_.isEmpty())
        OffeneBerichteEntscheidung::oeffnen(this, k, kandidaten_, [this, k](const QString& e) {
            const auto m = k->datenmodell();
            m->setLetzteSynchronisierungStatus(m->letzteSynchronisierungStatus() +
                                               QLatin1Char('\n') + e);
            // The answer may come after a run on another configuration has begun; its text then
            // goes into the model only, not on the page.
            if (laufKonfiguration_ == k) {
                statusAuftraege_ += QLatin1Char('\n') + e;
                statusZeigen(statusAuftraege_);
            }
        });
    // The sheet opened above has copies of the candidates, so emptying the list does not disturb
    // it.
    hinzu_.clear();
    entfernen_.clear();
    vermerke_.clear();
    kandidaten_.clear();
}

// Puts the controls back at rest and lowers the cancel flag. It neither stops the timer nor
// replaces the job; the callers do that where it is needed, and a run that failed in the save
// never started the timer.
void SynchronisierungController::synchronisierungEnde() {
    abbruch_->setEnabled(false);
    for (QPushButton* b : {synchronisierungLadenGlobal_, synchronisierungSpeichernGlobal_,
                           synchronisierungLadenLokal_, synchronisierungSpeichernLokal_})
        b->setEnabled(true);
    synchronisierungAktiv_->hide();
    fortschrittsanzeige_->hide();
    abbruchanforderung_ = false;
}

void SynchronisierungController::aktionAbbruch() {
    if (ftpSynchronisierung_->fertig() && !laeuft()) return;
    if (Alerts::zeigen(this, QStringLiteral("Synchronisierung abbrechen"),
                       QStringLiteral("Soll die laufende Synchronisierung abgebrochen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0)
        synchronisierungAbbruch();
}

void SynchronisierungController::synchronisierungAbbruch() {
    // Asked again, because the run may have ended while the question was open, for instance
    // through a failed save.
    if (!laeuft()) return;
    // A run whose save is still on its way does not start.
    ftpSynchronisierung_->abbruch();
    // Only a request: gesichert() or a later tick ends the run, so the start buttons stay disabled
    // until then.
    abbruchanforderung_ = true;
}
