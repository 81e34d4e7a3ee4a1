#include "app/Hauptansicht.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "app/Applikationsansicht.h"
#include "app/Applikationsauswahl.h"
#include "app/Hintergrundplaner.h"
#include "app/NavigationController.h"
#include "app/Navigationstabelle.h"
#include "app/Reiterleiste.h"
#include "files/Anbindungsart.h"
#include "files/Konfigurationsspeicher.h"
#include "platform/Benachrichtigungen.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"
#include "views/ApplikationBezeichnungAendern.h"

namespace {

QPointer<Hauptansicht>& instanz() {
    static QPointer<Hauptansicht> h;
    return h;
}

QString endung(const QString& pfad) { return QFileInfo(pfad).suffix().toLower(); }

}  // namespace

Hauptansicht* Hauptansicht::hauptansicht() { return instanz().data(); }

Hauptansicht::Hauptansicht(QWidget* eltern, Start start) : QMainWindow(eltern) {
    instanz() = this;
    anmelden(this);
    setObjectName(QStringLiteral("hauptansicht"));
    setWindowTitle(QStringLiteral("Velmora"));
    applikationsauswahl_ = new Applikationsauswahl(this);
    applikationsauswahl_->setObjectName(QStringLiteral("applikationsauswahl"));
    applikationsauswahl_->setDocumentMode(true);
    // Dragging the selected tab onto another moves it there; the selection stays.
    applikationsauswahl_->setMovable(true);
    applikationsauswahl_->tabBar()->installEventFilter(this);
    setCentralWidget(applikationsauswahl_);
    windowDidLoad(start);
}

Hauptansicht::~Hauptansicht() {
    // No reading outlives the window that waits for it.
    leser_.reset();
    Datenmodell::datenmodell().setVorbereitungAktivierung(nullptr);
    if (instanz() == this) instanz() = nullptr;
    abmelden(this);
}

void Hauptansicht::windowDidLoad(Start start) {
    start_ = start;
    Datenmodell& dm = Datenmodell::datenmodell();
    // Code that works in another configuration makes it active first (an archived report
    // taken up into it): it must find that configuration read, not read over its changes later.
    dm.setVorbereitungAktivierung(
        [this](const std::shared_ptr<Applikationskonfiguration>& k) { verbundLaden(k); });
    const auto gemerkt = dm.aktiveApplikation();
    Reiterleiste* leiste = applikationsauswahl_->reiterleiste();
    leiste->sammelnBeginnen();
    for (const auto& applikation : Datenmodell::Applikationsliste(dm.applikationen())) {
        if (!applikation) continue;
        platzhalterErzeugen(applikation);
        ausstehend_.append(applikation);
    }
    administrationErzeugen();
    leiste->sammelnBeenden();
    if (const int gemerkterTab = getTabViewItem(gemerkt.get()); gemerkterTab >= 0) {
        const QSignalBlocker sperre(applikationsauswahl_);
        applikationsauswahl_->setCurrentIndex(gemerkterTab);
    }
    connect(applikationsauswahl_, &QTabWidget::currentChanged, this, &Hauptansicht::tabGewaehlt);
    // The list of configurations is written as the user changes it, not only at the quit: a
    // crash must not lose a tab, nor bring one back.
    connect(applikationsauswahl_->tabBar(), &QTabBar::tabMoved, this,
            &Hauptansicht::reiterVerschoben);
    leser_ = std::make_unique<Konfigurationsleser>();
    connect(leser_.get(), &Konfigurationsleser::gelesen, this, &Hauptansicht::gelesenGemeldet);
    if (start == Start::NachDemErstenBild) {
        // Nothing is put in place before the window is on screen: the shown tab's configuration
        // comes first after its first paint (event), the others after it. A window that is not
        // painted soon (hidden, minimised) goes on all the same.
        ersteAnsichtAusstehend_ = true;
        QTimer::singleShot(kSpaetesterStart, this, [this] {
            startGeplant_ = true;
            lesenAnfordern();
            startFortsetzen();
        });
    } else {
        lesenAnfordern();
        // The tab shown has its workspace before the window appears.
        gezeigtenReiterLaden();
        // Reading goes on once the event loop has run once: the window is painted and the
        // requests of the start (files to open) are served first.
        if (ladenAusstehend())
            QTimer::singleShot(
                0, this, [this] { QTimer::singleShot(0, this, &Hauptansicht::startFortsetzen); });
        else
            ladenBeendet();
    }

    // The first-start question never comes up inside an open panel or alert.
    nachModal(2000, [this] {
        if (!Datenmodell::datenmodell().applikationen().isEmpty()) return;
        nachModal(2000, [this] { pruefungStartOhneApplikationskonfiguration(); });
    });
    // A save that wrote characters of a table as "?" says so once it is done, not inside it.
    // A scheduled save has nobody to click the alert away and must never wait on one: what it
    // found waits in its configuration and is told at the next save the user makes.
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::TabellenzeichenErsetzt, this, [this](QObject*) {
            if (hintergrundplaner_ && hintergrundplaner_->imTick()) return;
            // The quit's own save: the user was asked about these characters before it.
            if (geschlossen_ || beendet_ || beendenLaeuft_) return;
            nachModal(0, [this] {
                if (!geschlossen_ && !beendet_) ersetzteZeichenMelden();
            });
        });
    setAcceptDrops(true);
    hintergrundplaner_ = new Hintergrundplaner(*this);
    hintergrundplaner_->starten();
}

void Hauptansicht::gezeigtenReiterLaden() {
    ersteAnsichtAusstehend_ = false;
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto gemerkt = dm.aktiveApplikation();
    const int index = applikationsauswahl_->currentIndex();
    // The administration tab of a start that waited for its window fills once every
    // configuration is read (naechsteLaden), not in one stretch that freezes the window.
    if (start_ == Start::Sofort || index != getTabViewItemAdministration()) reiterLaden(index);
    dm.setAktiveApplikation(gemerkt);
    if (getTabViewItem(gemerkt.get()) >= 0)
        if (auto* ansicht =
                qobject_cast<Applikationsansicht*>(applikationsauswahl_->currentWidget()))
            ansicht->aktualisieren();
    vorherigeAnsicht_ = qobject_cast<Applikationsansicht*>(applikationsauswahl_->currentWidget());
    // The window opens with the navigation list focused, not the first text field of the
    // panel above it: typing straight away must not replace the report-number format. Where
    // the user has put the focus meanwhile, it stays.
    QWidget* fokus = QApplication::focusWidget();
    if (vorherigeAnsicht_ && (!fokus || fokus == this || !isAncestorOf(fokus)))
        vorherigeAnsicht_->navigationController()->auswahl()->setFocus();
    Q_EMIT ersteAnsichtGeladen();
}

void Hauptansicht::ersteAnsichtLaden() {
    if (ersteAnsichtAusstehend_) gezeigtenReiterLaden();
}

void Hauptansicht::startFortsetzen() {
    if (startFortgesetzt_ || beendet_ || geschlossen_) return;
    if (ersteAnsichtAusstehend_) {
        // The window stays responsive until the shown tab's reading is there (gelesen).
        const int index = applikationsauswahl_->currentIndex();
        if (index != getTabViewItemAdministration() &&
            !leser_->bereit(ausstehenderVerbund(konfigurationZuTab(index))))
            return;
        gezeigtenReiterLaden();
    }
    startFortgesetzt_ = true;
    if (ladenAusstehend())
        leseschrittPlanen();
    else
        ladenBeendet();
}

void Hauptansicht::lesenAnfordern() {
    // The shown tab's configurations first, then the others in tab order.
    for (const auto& k :
         ausstehenderVerbund(konfigurationZuTab(applikationsauswahl_->currentIndex())))
        leser_->anfordern(k);
    for (const auto& k : std::as_const(ausstehend_)) leser_->anfordern(k);
}

void Hauptansicht::gelesenGemeldet() {
    if (!startFortgesetzt_) {
        // Before the first paint nothing goes on; after it the shown tab may be read now.
        if (startGeplant_) startFortsetzen();
        return;
    }
    leseschrittPlanen();
}

void Hauptansicht::leseschrittPlanen(int ms) {
    if (schrittGeplant_ || beendet_) return;
    schrittGeplant_ = true;
    QTimer::singleShot(ms, this, [this] {
        schrittGeplant_ = false;
        naechsteLaden();
    });
}

bool Hauptansicht::event(QEvent* ereignis) {
    // The first paint of a start that waits for it: reading begins once it is on screen.
    if (ereignis->type() == QEvent::Paint && ersteAnsichtAusstehend_ && !startGeplant_) {
        startGeplant_ = true;
        // The workers begin once the paint is on screen: until then the window has the
        // machine (and the allocator) to itself.
        QTimer::singleShot(0, this, [this] {
            lesenAnfordern();
            startFortsetzen();
        });
    }
    return QMainWindow::event(ereignis);
}

Datenmodell::Applikationsliste Hauptansicht::ausstehenderVerbund(
    const std::shared_ptr<Applikationskonfiguration>& k) const {
    Datenmodell::Applikationsliste verbund;
    if (!k || !ausstehend_.contains(k)) return verbund;
    for (const auto& m : Datenmodell::datenmodell().anbindungsverbund(k))
        if (ausstehend_.contains(m)) verbund.append(m);
    return verbund;
}

void Hauptansicht::einsetzen(const QList<Konfigurationsleser::Ergebnis>& ergebnisse) {
    Datenmodell::Applikationsliste verbund;
    // Every model is in place before any is shared or shown: linked workspaces are built on
    // the shared sub-objects, never on ones about to be replaced.
    for (const auto& ergebnis : ergebnisse) {
        const auto& m = ergebnis.applikation;
        ausstehend_.removeAll(m);
        m->setDatenmodell(ergebnis.modell);
        if (!ergebnis.ok) fehlgeschlagen_.append(m);
        verbund.append(m);
        ansichtAusstehend_.append(m);
    }
    Anbindungsart::teilen(Datenmodell::datenmodell(), verbund);
}

void Hauptansicht::ansichtBauen(const std::shared_ptr<Applikationskonfiguration>& k) {
    // Taken off the list first: making it active below must not build it again.
    if (ansichtAusstehend_.removeAll(k) == 0) return;
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto gemerkt = dm.aktiveApplikation();
    dm.setAktiveApplikation(k);
    ansichtEinsetzen(k);
    dm.setAktiveApplikation(gemerkt);
    Q_EMIT konfigurationGelesen(k.get());
}

void Hauptansicht::verbundLaden(const std::shared_ptr<Applikationskonfiguration>& k) {
    if (beendet_ || !k || (ausstehend_.isEmpty() && ansichtAusstehend_.isEmpty())) return;
    if (const auto verbund = ausstehenderVerbund(k); !verbund.isEmpty())
        einsetzen(leser_->abwarten(verbund));
    // Its workspace and those of the configurations linked to it are built now.
    Datenmodell::Applikationsliste ohneAnsicht;
    for (const auto& m : Datenmodell::datenmodell().anbindungsverbund(k))
        if (ansichtAusstehend_.contains(m)) ohneAnsicht.append(m);
    for (const auto& m : ohneAnsicht) ansichtBauen(m);
}

void Hauptansicht::reiterLaden(int index) {
    if (index == getTabViewItemAdministration())
        restlicheLaden();
    else
        verbundLaden(konfigurationZuTab(index));
}

void Hauptansicht::restlicheLaden() {
    if (beendet_ || !ladenAusstehend()) return;
    while (!ausstehend_.isEmpty()) verbundLaden(ausstehend_.first());
    while (!ansichtAusstehend_.isEmpty()) ansichtBauen(ansichtAusstehend_.first());
    administrationEinsetzen();
    ladenBeendet();
}

void Hauptansicht::nachModal(int ms, std::function<void()> wirkung) {
    QTimer::singleShot(ms, this, [this, wirkung = std::move(wirkung)] {
        if (Alerts::modalOffen()) return nachModal(100, wirkung);
        wirkung();
    });
}

namespace {

// The characters of every configuration for an alert: its name and folder, then its lines.
QString zeichenliste(const std::function<QStringList(Konfigurationsspeicher&)>& zeilenVon) {
    QString zeichen;
    for (const auto& k : Datenmodell::datenmodell().applikationen()) {
        if (!k || !k->datenmodell()) continue;
        const QStringList zeilen = zeilenVon(k->datenmodell()->speicher());
        if (zeilen.isEmpty()) continue;
        zeichen += QStringLiteral("%1 (%2):\n").arg(k->name(), k->pfad());
        for (const QString& zeile : zeilen) zeichen += QStringLiteral("     %1\n").arg(zeile);
    }
    return zeichen;
}

// The alerts' text about those characters; wann says when they stand there as "?".
QString zeichentext(const QString& wann, const QString& zeichen) {
    return QStringLiteral(
               "Folgende Zeichen können in der Zeichenkodierung der Tabellendateien "
               "(ISO 8859-15) nicht gespeichert werden und stehen %1als \"?\":\n\n%2"
               "\nMit der Zeichenkodierung UTF-8 (Datenformat der Stammdaten) bleiben "
               "alle Zeichen erhalten.")
        .arg(wann, zeichen);
}

}  // namespace

void Hauptansicht::ersetzteZeichenMelden() {
    const QString zeichen =
        zeichenliste([](Konfigurationsspeicher& s) { return s.ersetzteZeichenAbholen(); });
    if (zeichen.isEmpty()) return;
    Alerts::hinweis(this, QStringLiteral("Zeichen beim Speichern ersetzt"),
                    zeichentext(QStringLiteral("dort "), zeichen));
}

bool Hauptansicht::beendenBestaetigt() {
    // What the quit will save: the configurations read, the page shown written back. Those
    // still waiting are not read for it: the quit leaves their files as they are.
    Applikationsansicht* ansicht = aktiveApplikationsansicht();
    if (ansicht) ansicht->uebernehmen();
    const QString zeichen =
        zeichenliste([](Konfigurationsspeicher& s) { return s.ersetzungenVorschau(); });
    if (zeichen.isEmpty()) return true;
    // After the quit nothing holds these characters any more: asked before anything is
    // written, and the default button keeps the program open.
    const int antwort = Alerts::zeigen(
        this, QStringLiteral("Zeichen werden beim Speichern ersetzt"),
        zeichentext(QStringLiteral("nach dem Beenden dort "), zeichen) +
            QStringLiteral("\n\nSoll Velmora trotzdem beendet werden? Mit \"Nein\" bleibt "
                           "Velmora geöffnet, und die Einträge oder die Zeichenkodierung lassen "
                           "sich vorher ändern."),
        {QStringLiteral("Nein"), QStringLiteral("Ja")});
    if (antwort == 1) return true;
    // The page is filled again, so that it writes back what is typed from here on; as after
    // a save, an open row's editor stays with what was typed into it.
    if (ansicht) ansicht->aktualisierenNachSichern();
    return false;
}

void Hauptansicht::closeEvent(QCloseEvent* ereignis) {
    // The quit's save is being waited for with the event loop going on: that quit closes the
    // window once it is written; a second one (a signal meanwhile) adds nothing.
    if (beendenLaeuft_) {
        ereignis->ignore();
        return;
    }
    if (!beendenBestaetigt()) {
        ereignis->ignore();
        return;
    }
    // The quit's save, while the user can still stay when it fails.
    beendenLaeuft_ = true;
    const bool gesichert = !beendenSichern_ || beendenSichern_();
    beendenLaeuft_ = false;
    if (!gesichert) {
        ereignis->ignore();
        // The page is filled again, so that it writes back what is typed from here on; as
        // after a save, an open row's editor stays with what was typed into it.
        if (Applikationsansicht* ansicht = aktiveApplikationsansicht())
            ansicht->aktualisierenNachSichern();
        return;
    }
    // Nothing more is read or shown: the quit follows.
    geschlossen_ = true;
    QMainWindow::closeEvent(ereignis);
    Q_EMIT geschlossen();
}

void Hauptansicht::naechsteLaden() {
    if (beendet_ || geschlossen_ || !ladenAusstehend()) return;
    // Background work waits while a modal dialog runs (the whole program waits for it).
    if (Alerts::modalOffen()) {
        leseschrittPlanen(100);
        return;
    }
    // A few steps per pass, each a workspace, or the readings of the next configurations in
    // tab order once they are there, or at last the administration workspace. A pass stays
    // far below a stretch the user notices; fewer passes repaint the window fewer times.
    QElapsedTimer uhr;
    uhr.start();
    for (int schritt = 0;
         schritt < kSchritteJeDurchlauf && uhr.elapsed() < kDurchlaufMs && ladenAusstehend();
         ++schritt) {
        if (!ansichtAusstehend_.isEmpty()) {
            ansichtBauen(ansichtAusstehend_.first());
        } else if (!ausstehend_.isEmpty()) {
            const auto ergebnisse = leser_->abholen(ausstehenderVerbund(ausstehend_.first()));
            // Not read yet: the reader tells when it is.
            if (!ergebnisse) return;
            einsetzen(*ergebnisse);
        } else {
            administrationEinsetzen();
        }
    }
    if (ladenAusstehend())
        leseschrittPlanen();
    else
        ladenBeendet();
}

Datenmodell::Applikationsliste Hauptansicht::ungemeldeteLadefehler() const {
    Datenmodell::Applikationsliste liste;
    for (const auto& applikation : Datenmodell::datenmodell().applikationen())
        if (fehlgeschlagen_.contains(applikation)) liste.append(applikation);
    return liste;
}

void Hauptansicht::ladenBeendet() {
    Q_EMIT konfigurationenGelesen();
    QString fehler;
    for (const auto& applikation : ungemeldeteLadefehler()) {
        fehler += QStringLiteral("     %1 (%2)\n").arg(applikation->name(), applikation->pfad());
        for (const QString& meldung : applikation->datenmodell()->speicher().lademeldungen())
            fehler += QStringLiteral("          %1\n").arg(meldung);
    }
    startfehler_ = fehler;
    if (fehler.isEmpty()) {
        fehlgeschlagen_.clear();
        return;
    }
    // Shown once the window is on screen. A window closed meanwhile shows no alert that would
    // outlive it: the quit writes the failures to the log (applicationWillTerminate).
    QTimer::singleShot(0, this, [this, fehler] {
        if (geschlossen_ || beendet_ || fehlgeschlagen_.isEmpty()) return;
        fehlgeschlagen_.clear();
        Alerts::hinweis(this,
                        QStringLiteral("Fehler beim Laden der iPad-Applikationskonfigurationen"),
                        QStringLiteral("Folgende Konfigurationen der iPad-Applikationen konnten "
                                       "nicht geladen werden:\n\n%1\nBitte prüfen Sie die "
                                       "Verzeichnisinhalte im Dateimanager.")
                            .arg(fehler));
    });
}

void Hauptansicht::timerSynchronisierung() { hintergrundplaner_->timerSynchronisierung(); }

void Hauptansicht::archivzusammenfassung(bool starten) {
    hintergrundplaner_->archivzusammenfassung(starten);
}

bool Hauptansicht::archivzusammenfassungAktiv() const {
    return hintergrundplaner_->archivzusammenfassungAktiv();
}

// ---- What pages reach ----

QMenuBar* Hauptansicht::hauptmenueleiste() { return menuBar(); }

Arbeitsbereich* Hauptansicht::aktiverArbeitsbereich() const { return aktiveApplikationsansicht(); }

void Hauptansicht::reiterFortschritt(const Applikationskonfiguration& k,
                                     std::optional<float> anteil) {
    if (!applikationsauswahl_) return;
    const int index = getTabViewItem(&k);
    if (index < 0) return;
    const QString text =
        anteil ? QStringLiteral("%1 (sync %2%)")
                     .arg(k.name(), QString::number(Hintergrundplaner::prozent(*anteil)))
               : k.name();
    if (applikationsauswahl_->tabText(index) != text) applikationsauswahl_->setTabText(index, text);
}

bool Hauptansicht::hintergrundBelegt(const Applikationskonfiguration& k,
                                     Transferbelegung::Art art) const {
    return hintergrundplaner_ && hintergrundplaner_->belegt(&k, art);
}

void Hauptansicht::hauptfensterSchliessen() { close(); }

QWidget* Hauptansicht::neuerPlatzhalter() {
    auto* platzhalter = new QWidget;
    platzhalter->setObjectName(QStringLiteral("platzhalter"));
    return platzhalter;
}

void Hauptansicht::platzhalterErzeugen(const std::shared_ptr<Applikationskonfiguration>& k) {
    // Until its files are read, nothing saves over them (automatic saves, the quit, the
    // user's save command) and nothing tidies its folders.
    if (k->datenmodell()) k->datenmodell()->speicher().setWartetAufLesen(true);
    QWidget* platzhalter = neuerPlatzhalter();
    tabKonfiguration_.insert(platzhalter, k);
    const QSignalBlocker sperre(applikationsauswahl_);
    applikationsauswahl_->addTab(platzhalter, k->name());
}

void Hauptansicht::ansichtEinsetzen(const std::shared_ptr<Applikationskonfiguration>& k) {
    const int index = getTabViewItem(k.get());
    if (index < 0) return;
    QWidget* platzhalter = applikationsauswahl_->widget(index);
    // Made inside the window: a page of a tab not chosen knows it is not on screen.
    auto* ansicht = new Applikationsansicht(0, applikationsauswahl_);
    k->setAnsicht(ansicht);
    tabKonfiguration_.remove(platzhalter);
    tabKonfiguration_.insert(ansicht, k);
    reiterErsetzen(index, ansicht);
}

void Hauptansicht::administrationEinsetzen() {
    if (administration_) return;
    const int index = getTabViewItemAdministration();
    if (index < 0) return;
    administration_ = new Applikationsansicht(1);
    administrationsreiter_ = administration_;
    reiterErsetzen(index, administration_);
}

void Hauptansicht::reiterErsetzen(int index, QWidget* neu) {
    if (QWidget* alt = applikationsauswahl_->seiteErsetzen(index, neu)) {
        // Hidden now: removed at its size, it would have the tab's whole area painted again.
        alt->setGeometry(QRect());
        alt->deleteLater();
    }
}

int Hauptansicht::applikationsansichtErzeugen(const std::shared_ptr<Applikationskonfiguration>& k) {
    auto* ansicht = new Applikationsansicht(0);
    k->setAnsicht(ansicht);
    tabKonfiguration_.insert(ansicht, k);
    const int anzahl = applikationsauswahl_->count();
    const QSignalBlocker sperre(applikationsauswahl_);
    if (anzahl > 0 && administrationsreiter_ &&
        applikationsauswahl_->widget(anzahl - 1) == administrationsreiter_)
        return applikationsauswahl_->insertTab(anzahl - 1, ansicht, k->name());
    return applikationsauswahl_->addTab(ansicht, k->name());
}

void Hauptansicht::administrationErzeugen() {
    // Its workspace is built when the tab is first chosen or once the configurations are read.
    administrationsreiter_ = neuerPlatzhalter();
    const quint64 idx = Datenmodell::datenmodell().idxAdministration();
    const QSignalBlocker sperre(applikationsauswahl_);
    if (idx <= quint64(applikationsauswahl_->count()))
        applikationsauswahl_->insertTab(int(idx), administrationsreiter_,
                                        QStringLiteral("Administration"));
    else
        applikationsauswahl_->addTab(administrationsreiter_, QStringLiteral("Administration"));
}

void Hauptansicht::pruefungStartOhneApplikationskonfiguration() {
    if (!Datenmodell::datenmodell().applikationen().isEmpty()) return;
    const int antwort = Alerts::zeigen(
        this, QStringLiteral("Anlage einer iPad-Applikationskonfiguration"),
        QStringLiteral("Als erste Aktion ist die Anlage einer iPad-Applikationskonfiguration "
                       "erforderlich. Dazu folgt die Auswahl eines vorhandenen bzw. die Neuanlage "
                       "eines Verzeichnisses.\n\nSoll jetzt eine Konfiguration zur "
                       "iPad-Applikation 'Velmora' angelegt werden? Falls nicht, können als "
                       "nächstes unter 'Applikationskonfiguration' andere Applikationen zur "
                       "Anlage ausgewählt werden."),
        {QStringLiteral("Ja"), QStringLiteral("Nein")});
    const QStringList varianten = RessourcenManager::man()->applikationen();
    if (antwort == 0 && !varianten.isEmpty()) applikationHinzufuegen(varianten.first());
}

void Hauptansicht::applicationWillTerminate() {
    // What is not read yet stays as it is on disk: it has no workspace to write back, and
    // its configuration counts as not loaded, so the quit's save leaves its files alone.
    // Nothing more is read in this session.
    beendet_ = true;
    ersteAnsichtAusstehend_ = false;
    leser_->beenden();
    // Failures found before the quit that no alert told yet: the user has asked to quit and
    // is not held up by them; their files stay as they are and the next start tells them.
    for (const auto& k : ungemeldeteLadefehler()) {
        QStringList meldungen = k->datenmodell()->speicher().lademeldungen();
        for (QString& meldung : meldungen) meldung = meldung.simplified();
        qCWarning(lcApp).noquote()
            << QStringLiteral("Hauptansicht:applicationWillTerminate nicht geladen: %1 (%2) %3")
                   .arg(k->name(), k->pfad(), meldungen.join(QLatin1Char(' ')));
    }
    fehlgeschlagen_.clear();
    beendenZurueckschreiben();
}

void Hauptansicht::beendenZurueckschreiben() {
    // Read but without a workspace yet, nothing changed them: they stay as they are on disk.
    for (const auto& k : std::as_const(ansichtAusstehend_))
        k->datenmodell()->speicher().setWartetAufLesen(true);
    Datenmodell& dm = Datenmodell::datenmodell();
    reihenfolgeUebernehmen();
    dm.setRectHauptfenster(QRectF(geometry()));
    const auto gemerkt = dm.aktiveApplikation();
    for (const auto& k : dm.applikationen()) {
        auto* ansicht = qobject_cast<Applikationsansicht*>(k->ansicht());
        if (!ansicht) continue;
        k->setBreiteNavigation(ansicht->navigationsansicht()->width());
        dm.setAktiveApplikation(k);
        ansicht->uebernehmen();
    }
    dm.setAktiveApplikation(nullptr);
    if (administration_) administration_->uebernehmen();
    dm.setAktiveApplikation(gemerkt);
}

void Hauptansicht::reihenfolgeUebernehmen() {
    Datenmodell& dm = Datenmodell::datenmodell();
    Datenmodell::Applikationsliste liste;
    for (int i = 0; i < applikationsauswahl_->count(); ++i) {
        QWidget* w = applikationsauswahl_->widget(i);
        if (w == administrationsreiter_)
            dm.setIdxAdministration(quint64(i));
        else if (const auto k = tabKonfiguration_.value(w))
            liste.append(k);
    }
    dm.applikationen() = liste;
}

void Hauptansicht::reiterVerschoben() {
    reihenfolgeUebernehmen();
    Datenmodell::datenmodell().listeSichern();
}

void Hauptansicht::beendenAbgebrochen() {
    for (const auto& k : std::as_const(ansichtAusstehend_))
        k->datenmodell()->speicher().setWartetAufLesen(false);
}

Applikationsansicht* Hauptansicht::aktiveApplikationsansicht() const {
    return qobject_cast<Applikationsansicht*>(applikationsauswahl_->currentWidget());
}

int Hauptansicht::getTabViewItem(const Applikationskonfiguration* k) const {
    if (!k) return -1;
    for (int i = 0; i < applikationsauswahl_->count(); ++i)
        if (tabKonfiguration_.value(applikationsauswahl_->widget(i)).get() == k) return i;
    return -1;
}

int Hauptansicht::getTabViewItemAdministration() const {
    return administrationsreiter_ ? applikationsauswahl_->indexOf(administrationsreiter_) : -1;
}

std::shared_ptr<Applikationskonfiguration> Hauptansicht::konfigurationZuTab(int index) const {
    return tabKonfiguration_.value(applikationsauswahl_->widget(index));
}

void Hauptansicht::navigation(const std::shared_ptr<Applikationskonfiguration>& k,
                              const std::optional<QString>& eintrag) {
    if (auto* ansicht = aktiveApplikationsansicht()) ansicht->uebernehmen();
    const int index = getTabViewItem(k.get());
    if (index >= 0) applikationsauswahl_->setCurrentIndex(index);
    if (eintrag)
        if (auto* ansicht = aktiveApplikationsansicht()) ansicht->navigation(*eintrag);
}

// ---- Tab switching ----

void Hauptansicht::tabGewaehlt(int index) {
    // A moved tab keeps its selection: nothing to switch.
    if (applikationsauswahl_->widget(index) == vorherigeAnsicht_.data()) return;
    // Qt reports the change afterwards: the workspace left writes back first.
    if (vorherigeAnsicht_) vorherigeAnsicht_->uebernehmen();
    tabAktivieren(index);
}

void Hauptansicht::tabAktivieren(int index) {
    reiterLaden(index);
    // A tab the user chose before the start read the shown one is the first view.
    const bool erste = std::exchange(ersteAnsichtAusstehend_, false);
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.setAktiveApplikation(konfigurationZuTab(index));
    const auto aktiv = dm.aktiveApplikation();
    qCInfo(lcApp).noquote() << QStringLiteral("aktiveApplikation: %1")
                                   .arg(aktiv ? aktiv->name() : QStringLiteral("(null)"));
    auto* ansicht = qobject_cast<Applikationsansicht*>(applikationsauswahl_->widget(index));
    vorherigeAnsicht_ = ansicht;
    if (ansicht) ansicht->aktualisieren();
    if (erste) Q_EMIT ersteAnsichtGeladen();
}

// ---- Adding, renaming, deleting ----

void Hauptansicht::applikationHinzufuegen(const QString& applikationsname) {
    const std::optional<QString> ordner = Alerts::verzeichnisWaehlen(
        this, QStringLiteral("Verzeichnisauswahl iPad-Applikationskonfiguration"),
        QStringLiteral("Auswahl des Verzeichnisses der Konfiguration zur iPad-Applikation '%1'.")
            .arg(applikationsname));
    if (!ordner || ordner->isEmpty()) return;
    if (const auto fehler = Datenmodell::datenmodell().ordnerfehler(*ordner)) {
        Alerts::hinweis(this, QStringLiteral("iPad-Applikationskonfiguration"), *fehler);
        return;
    }
    auto k = Applikationskonfiguration::init();
    k->setApplikationsname(applikationsname);
    k->setPfad(*ordner);
    if (applikationsbezeichnungAendern_) applikationsbezeichnungAendern_->deleteLater();
    applikationsbezeichnungAendern_ = new ApplikationBezeichnungAendern(this);
    applikationsbezeichnungAendern_->bezeichnung()->setPlaceholderText(applikationsname);
    connect(applikationsbezeichnungAendern_, &QDialog::finished, this,
            [this, k](int code) { applikationHinzufuegenSheetDidEnd(code, k); });
    applikationsbezeichnungAendern_->open();
}

void Hauptansicht::applikationHinzufuegenSheetDidEnd(
    int code, const std::shared_ptr<Applikationskonfiguration>& k) {
    if (code != 1 || !applikationsbezeichnungAendern_) return;
    const QString name = applikationsbezeichnungAendern_->name();
    Datenmodell& dm = Datenmodell::datenmodell();
    if (const auto fehler = dm.namensfehler(name)) {
        Alerts::hinweis(this, QStringLiteral("iPad-Applikationskonfiguration"), *fehler);
        return;
    }
    // Checked again as it is added: the list may have changed while the sheet was open.
    if (const auto fehler = dm.ordnerfehler(k->pfad())) {
        Alerts::hinweis(this, QStringLiteral("iPad-Applikationskonfiguration"), *fehler);
        return;
    }
    k->setName(name);
    const auto aktiv = dm.aktiveApplikation();
    k->setBreiteNavigation(aktiv ? aktiv->breiteNavigation() : 170);
    qCInfo(lcApp).noquote() << QStringLiteral("Neue iPad-Konfiguration %1/%2: %3")
                                   .arg(k->applikationsname(), k->name(), k->pfad());
    const QDir ordner(k->pfad());
    const bool leer =
        !ordner.exists() ||
        ordner.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .isEmpty();
    const bool geladen = k->datenmodellApplikationLaden();
    if (!leer && !geladen) {
        Alerts::hinweis(
            this, QStringLiteral("Fehler beim Laden der iPad-Applikationskonfiguration"),
            QStringLiteral("Die Konfiguration zur iPad-Applikation '%1' aus '%2' konnte "
                           "nicht geladen werden. Bitte prüfen Sie den "
                           "Verzeichnisinhalt im Dateimanager.")
                .arg(k->name(), k->pfad()));
        return;
    }
    dm.setAktiveApplikation(k);
    dm.applikationen().append(k);
    const int index = applikationsansichtErzeugen(k);
    dm.setAktiveApplikation(aktiv);
    applikationsauswahl_->setCurrentIndex(index);
    reihenfolgeUebernehmen();
    dm.listeSichern();
    Benachrichtigungen::zentrale().posten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                          this);
}

void Hauptansicht::applikationUmbennenen() {
    auto* ansicht = aktiveApplikationsansicht();
    const auto k = konfigurationZuTab(applikationsauswahl_->currentIndex());
    if (!ansicht || ansicht->typ() != 0 || !k) return;
    if (applikationsbezeichnungAendern_) applikationsbezeichnungAendern_->deleteLater();
    applikationsbezeichnungAendern_ = new ApplikationBezeichnungAendern(this);
    applikationsbezeichnungAendern_->bezeichnung()->setText(k->name());
    applikationsbezeichnungAendern_->bezeichnung()->setPlaceholderText(k->applikationsname());
    connect(applikationsbezeichnungAendern_, &QDialog::finished, this,
            &Hauptansicht::applikationUmbennenSheetDidEnd);
    applikationsbezeichnungAendern_->open();
}

void Hauptansicht::applikationUmbennenSheetDidEnd(int code) {
    if (code != 1 || !applikationsbezeichnungAendern_) return;
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    if (!k) return;
    const QString name = applikationsbezeichnungAendern_->name();
    // The own name counts as taken too: a rename must change something.
    if (const auto fehler = Datenmodell::datenmodell().namensfehler(name)) {
        Alerts::hinweis(this, QStringLiteral("iPad-Applikationskonfiguration"), *fehler);
        return;
    }
    k->setName(name);
    const int index = getTabViewItem(k.get());
    if (index >= 0) applikationsauswahl_->setTabText(index, name);
    // Its files are written under the new name first; the folder under the old one stays
    // until the quit.
    Datenmodell::datenmodell().listeSichern();
}

void Hauptansicht::applikationLoeschen() {
    auto* ansicht = aktiveApplikationsansicht();
    const int index = applikationsauswahl_->currentIndex();
    const auto k = konfigurationZuTab(index);
    if (!ansicht || ansicht->typ() != 0 || !k) return;
    const int antwort = Alerts::zeigen(
        this, QStringLiteral("Löschung iPad-Applikationskonfiguration"),
        QStringLiteral("Soll die ausgewählte iPad-Applikation '%1' aus der Berichtvorbereitung "
                       "entfernt werden?")
            .arg(k->name()),
        {QStringLiteral("OK"), QStringLiteral("Abbruch")});
    if (antwort != 0) return;
    Datenmodell& dm = Datenmodell::datenmodell();
    dm.applikationen().removeAll(k);
    ausstehend_.removeAll(k);
    ansichtAusstehend_.removeAll(k);
    dm.anbindungenAdressbuchIntern().removeAll(k);
    dm.anbindungenZusatzfelder().removeAll(k);
    dm.anbindungenAuswahleintraege().removeAll(k);
    dm.anbindungenMaterial().removeAll(k);
    dm.anbindungenMitarbeiter().removeAll(k);
    dm.anbindungenMaterialFreitext().removeAll(k);
    dm.anbindungenAusgefuehrteArbeiten().removeAll(k);
    dm.anbindungenFahrtpauschalen().removeAll(k);
    dm.anbindungenServer().removeAll(k);
    {
        const QSignalBlocker sperre(applikationsauswahl_);
        applikationsauswahl_->removeTab(index);
        tabKonfiguration_.remove(ansicht);
        vorherigeAnsicht_ = nullptr;
        ansicht->deleteLater();
        dm.setAktiveApplikation(nullptr);
        if (applikationsauswahl_->count() > 0) applikationsauswahl_->setCurrentIndex(0);
    }
    if (applikationsauswahl_->count() > 0) tabAktivieren(0);
    reihenfolgeUebernehmen();
    dm.listeSichern();
    Benachrichtigungen::zentrale().posten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                          this);
}

bool Hauptansicht::eventFilter(QObject* objekt, QEvent* ereignis) {
    QTabBar* leiste = applikationsauswahl_ ? applikationsauswahl_->tabBar() : nullptr;
    if (objekt == leiste && ereignis->type() == QEvent::MouseButtonPress) {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        leiste->setMovable(leiste->tabAt(maus->position().toPoint()) == leiste->currentIndex());
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// ---- Edit menu ----

bool Hauptansicht::respondsToSelector(Bearbeitungsbefehl befehl) const {
    if (isActiveWindow() || !QApplication::activeWindow()) {
        const auto* ansicht = aktiveApplikationsansicht();
        return ansicht && ansicht->respondsToSelector(befehl);
    }
    const auto* ziel = dynamic_cast<const DetailansichtProtokoll*>(QApplication::activeWindow());
    return ziel && ziel->respondsToSelector(befehl);
}

void Hauptansicht::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!respondsToSelector(befehl)) return;
    if (isActiveWindow() || !QApplication::activeWindow()) {
        if (auto* ansicht = aktiveApplikationsansicht()) ansicht->bearbeitungsbefehl(befehl);
        return;
    }
    if (auto* ziel = dynamic_cast<DetailansichtProtokoll*>(QApplication::activeWindow()))
        ziel->bearbeitungsbefehl(befehl);
}

// ---- Drops ----

bool Hauptansicht::editorSeiteGezeigt() const {
    const auto* ansicht = aktiveApplikationsansicht();
    return ansicht && ansicht->aktiveDetailansicht() &&
           ansicht->aktiveDetailansicht() == ansicht->bearbeitenController();
}

bool Hauptansicht::archivSeiteGezeigt() const {
    const auto* ansicht = aktiveApplikationsansicht();
    return ansicht && ansicht->aktiveDetailansicht() &&
           ansicht->aktiveDetailansicht() == ansicht->archivController();
}

bool Hauptansicht::dropAnnehmen() const { return editorSeiteGezeigt() || archivSeiteGezeigt(); }

void Hauptansicht::importfehlerMelden(QWidget* eltern) {
    Alerts::hinweis(eltern, QStringLiteral("Fehler beim Import"),
                    QStringLiteral("Beim vorliegenden XML-Dokument handelt es sich nicht um "
                                   "einen mit dieser Applikation importierbaren Bericht."));
}

bool Hauptansicht::prepareForDragOperation(const QStringList& pfade) const {
    if (editorSeiteGezeigt())
        return pfade.size() == 1 && endung(pfade.first()) == QLatin1String("xml");
    if (archivSeiteGezeigt()) {
        bool xml = false;
        bool pdf = false;
        for (const QString& p : pfade) {
            xml = xml || endung(p) == QLatin1String("xml");
            pdf = pdf || endung(p) == QLatin1String("pdf");
        }
        return xml && pdf;
    }
    return false;
}

bool Hauptansicht::performDragOperation(const QStringList& pfade) {
    if (!prepareForDragOperation(pfade)) return false;
    const auto* ansicht = aktiveApplikationsansicht();
    // Every file is read first, within the size cap of opened files.
    QHash<QString, QByteArray> inhalte;
    for (const QString& p : pfade) {
        const std::optional<QByteArray> daten = FileBytes::read(p, kHoechstgroesseBericht);
        if (!daten) {
            importfehlerMelden(this);
            return false;
        }
        inhalte.insert(p, *daten);
    }
    const auto lesen = [&inhalte](const QString& pfad) { return inhalte.value(pfad); };
    if (editorSeiteGezeigt()) {
        auto* ziel = dynamic_cast<BerichtDropZiel*>(ansicht->bearbeitenController());
        return ziel && ziel->performDrop(lesen(pfade.first()));
    }
    auto* ziel = dynamic_cast<ArchivDropZiel*>(ansicht->archivController());
    if (!ziel) return false;
    QByteArray xml;
    QByteArray pdf;
    std::optional<QByteArray> csv;
    for (const QString& p : pfade) {
        const QString e = endung(p);
        if (e == QLatin1String("xml"))
            xml = lesen(p);
        else if (e == QLatin1String("pdf"))
            pdf = lesen(p);
        else if (e == QLatin1String("csv"))
            csv = lesen(p);
    }
    return ziel->performDrop(xml, pdf, csv);
}

namespace {
QStringList dateipfade(const QMimeData* daten) {
    QStringList pfade;
    if (!daten) return pfade;
    for (const QUrl& url : daten->urls())
        if (url.isLocalFile()) pfade.append(url.toLocalFile());
    return pfade;
}
}  // namespace

void Hauptansicht::dragEnterEvent(QDragEnterEvent* ereignis) {
    if (dropAnnehmen() && ereignis->mimeData()->hasUrls()) {
        ereignis->setDropAction(Qt::CopyAction);
        ereignis->accept();
    } else {
        ereignis->ignore();
    }
}

void Hauptansicht::dragMoveEvent(QDragMoveEvent* ereignis) {
    if (dropAnnehmen()) {
        ereignis->setDropAction(Qt::CopyAction);
        ereignis->accept();
    } else {
        ereignis->ignore();
    }
}

void Hauptansicht::dropEvent(QDropEvent* ereignis) {
    const QStringList pfade = dateipfade(ereignis->mimeData());
    if (performDragOperation(pfade)) {
        ereignis->setDropAction(Qt::CopyAction);
        ereignis->accept();
    } else {
        ereignis->ignore();
    }
}
