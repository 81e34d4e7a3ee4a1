#include "app/AppDelegate.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "app/Applikationsansicht.h"
#include "app/Hauptansicht.h"
#include "app/Sicherungswarten.h"
#include "app/Startmeldung.h"
#include "files/Konfigurationsspeicher.h"
#include "platform/Benachrichtigungen.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/Wartearbeit.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Konfigurationsablage.h"
#include "store/RessourcenManager.h"
#include "transfer/Aktualisierungsuebergabe.h"
#include "transfer/AppAktualisierung.h"
#include "transfer/FTPServerablage.h"
#include "views/Fensterrahmen.h"

namespace {

std::shared_ptr<Applikationskonfiguration> aktiveApplikation() {
    return Datenmodell::datenmodell().aktiveApplikation();
}

const QString kLadefehler = QStringLiteral(
    "Beim Laden der aktuellen Applikationskonfiguration ist ein Fehler aufgetreten.  Bitte "
    "prüfen Sie den Verzeichnisinhalt im Dateimanager.");

}  // namespace

// Work the window waits for (a catalogue read anew) runs beside the turning event loop.
AppDelegate::AppDelegate() { Wartearbeit::setSchleife(&Sicherungswarten::stillWarten); }

AppDelegate::~AppDelegate() { Wartearbeit::setSchleife({}); }

void AppDelegate::applicationDidFinishLaunching(const std::function<void()>& vorDemZeigen) {
    // The window shows before any configuration is read: the shown tab's one follows its
    // first paint, the others come after it.
    hauptansicht_ = std::make_unique<Hauptansicht>(nullptr, Hauptansicht::Start::NachDemErstenBild);
    connect(hauptansicht_.get(), &Hauptansicht::ersteAnsichtGeladen, this,
            &AppDelegate::ausstehendeDateienOeffnen);
    menuesAufbauen();
    hauptansicht_->setBeendenSichern([this] { return beendenSichern(); });
    hauptansicht_->setGeometry(Fensterrahmen::oeffnen(Datenmodell::datenmodell().rectHauptfenster(),
                                                      Fensterrahmen::startwertHauptfenster(),
                                                      Fensterrahmen::KHauptfenster));
    Fensterrahmen::nachpassen(hauptansicht_.get());
    // The start-up measurements and the tests that start the program wait for these lines.
    if (Startmeldung::erwuenscht()) {
        Startmeldung::nachErstemMalen(hauptansicht_.get());
        if (hauptansicht_->ladenAusstehend())
            connect(hauptansicht_.get(), &Hauptansicht::konfigurationenGelesen, this,
                    [] { Startmeldung::zeile("gelesen"); });
        else
            QTimer::singleShot(0, this, [] { Startmeldung::zeile("gelesen"); });
    }
    if (vorDemZeigen) vorDemZeigen();
    hauptansicht_->show();
    aktualisierungsuebergabePruefen();
    anpassungMenue();
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::ApplikationskonfigurationAenderung,
                                              this, [this](QObject*) { anpassungMenue(); });
}

void AppDelegate::aktualisierungsuebergabePruefen() {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto text =
        Aktualisierungsuebergabe::startpruefung(dm.pfad(), AppAktualisierung::laufendeVersion());
    if (!text) return;
    // The offer stays: the next look does not wait for the period of the one that offered it.
    dm.setAppAktualisierungLetztePruefung(std::nullopt);
    aktualisierungsuebergabeMelden(*text);
}

void AppDelegate::aktualisierungsuebergabeMelden(const QString& text) {
    // Once the window is on screen and no other alert is open.
    QTimer::singleShot(Alerts::modalOffen() ? 200 : 0, this, [this, text] {
        if (!hauptansicht_ || !hauptansicht_->isVisible() || beendet_) return;
        if (Alerts::modalOffen()) {
            aktualisierungsuebergabeMelden(text);
            return;
        }
        Alerts::hinweis(hauptansicht_.get(),
                        QStringLiteral("Aktualisierung %1").arg(FTPServerablage::anzeigename()),
                        text);
    });
}

QAction* AppDelegate::aktion(const QString& name) const {
    return hauptansicht_ ? hauptansicht_->findChild<QAction*>(name) : nullptr;
}

void AppDelegate::menuesAufbauen() {
    QMenuBar* leiste = hauptansicht_->menuBar();
    // The page shown at start may have put its menu into the bar already: the program's own
    // menus go before it, where a page's menu sits after Edit later on.
    QAction* vorne = leiste->actions().value(0);
    menueApplikationskonfiguration_ =
        new QMenu(QStringLiteral("&Applikationskonfiguration"), leiste);
    leiste->insertMenu(vorne, menueApplikationskonfiguration_);
    menueApplikationskonfiguration_->setObjectName(
        QStringLiteral("menueApplikationskonfiguration"));
    menueApplikationskonfigurationNeu_ =
        menueApplikationskonfiguration_->addMenu(QStringLiteral("Neu"));
    menueApplikationskonfigurationNeu_->setObjectName(
        QStringLiteral("menueApplikationskonfigurationNeu"));
    const auto eintrag = [this](QMenu* menue, const QString& name, const QString& titel,
                                auto wirkung) {
        QAction* a = menue->addAction(titel);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [a, wirkung] { wirkung(a->text().remove('&')); });
        return a;
    };
    eintrag(menueApplikationskonfiguration_,
            QStringLiteral("aktionMenueApplikationskonfigurationUmbennen"),
            QStringLiteral("Umbenennen …"),
            [this](const QString&) { aktionMenueApplikationskonfigurationUmbennen(); });
    eintrag(menueApplikationskonfiguration_,
            QStringLiteral("aktionMenueApplikationskonfigurationLoeschen"),
            QStringLiteral("Löschen …"),
            [this](const QString&) { aktionMenueApplikationskonfigurationLoeschen(); });
    menueApplikationskonfiguration_->addSeparator();
    eintrag(menueApplikationskonfiguration_,
            QStringLiteral("aktionMenueApplikationskonfigurationImFinderZeigen"),
            QStringLiteral("Im Dateimanager zeigen"),
            [this](const QString&) { aktionMenueApplikationskonfigurationImFinderZeigen(); });
    QAction* speichern = eintrag(menueApplikationskonfiguration_,
                                 QStringLiteral("aktionMenueApplikationskonfigurationSpeichern"),
                                 QStringLiteral("Speichern"), [this](const QString& titel) {
                                     aktionMenueApplikationskonfigurationSpeichern(titel);
                                 });
    speichern->setShortcut(QKeySequence::Save);
    QMenu* laden = menueApplikationskonfiguration_->addMenu(QStringLiteral("Neu laden"));
    laden->setObjectName(QStringLiteral("menueApplikationskonfigurationLaden"));
    eintrag(laden, QStringLiteral("aktionMenueApplikationskonfigurationLadenAdressbuch"),
            QStringLiteral("Internes Adressbuch laden"), [this](const QString& titel) {
                aktionMenueApplikationskonfigurationLadenAdressbuch(titel);
            });
    struct Laden {
        const char* name;
        const char* titel;
        bool (DatenmodellApplikation::*sel)();
    };
    static const Laden ladebefehle[] = {
        {"aktionMenueApplikationskonfigurationLadenMaterial", "Material laden",
         &DatenmodellApplikation::ladenMaterial},
        {"aktionMenueApplikationskonfigurationLadenMaterialFreitext", "Material (Freitext) laden",
         &DatenmodellApplikation::ladenMaterialFreitext},
        {"aktionMenueApplikationskonfigurationLadenArbeiten", "Ausgeführte Arbeiten laden",
         &DatenmodellApplikation::ladenArbeiten},
        {"aktionMenueApplikationskonfigurationLadenMitarbeiter", "Mitarbeiter laden",
         &DatenmodellApplikation::ladenMitarbeiter},
        {"aktionMenueApplikationskonfigurationLadenFahrtpauschalen", "Fahrtpauschalen laden",
         &DatenmodellApplikation::ladenFahrtpauschalen},
        {"aktionMenueApplikationskonfigurationLadenZusatzfelder", "Zusatzfelder laden",
         &DatenmodellApplikation::ladenZusatzfelder},
        {"aktionMenueApplikationskonfigurationLadenEinstellungen", "Einstellungen laden",
         &DatenmodellApplikation::ladenEinstellungen},
    };
    for (const Laden& l : ladebefehle) {
        const auto sel = l.sel;
        eintrag(laden, QString::fromLatin1(l.name), QString::fromUtf8(l.titel),
                [this, sel](const QString& titel) {
                    menueApplikationskonfigurationLaden(
                        titel, [sel](DatenmodellApplikation& m) { return (m.*sel)(); });
                });
    }
    menueApplikationskonfiguration_->addSeparator();
    QAction* beenden = menueApplikationskonfiguration_->addAction(QStringLiteral("Beenden"));
    beenden->setObjectName(QStringLiteral("beenden"));
    beenden->setShortcut(QKeySequence::Quit);
    beenden->setMenuRole(QAction::QuitRole);
    connect(beenden, &QAction::triggered, hauptansicht_.get(), &QWidget::close);

    menueBearbeiten_ = new QMenu(QStringLiteral("&Bearbeiten"), leiste);
    leiste->insertMenu(vorne, menueBearbeiten_);
    menueBearbeiten_->setObjectName(QStringLiteral("menueBearbeiten"));
    struct Befehl {
        const char* name;
        const char* titel;
        QKeySequence::StandardKey taste;
        Bearbeitungsbefehl befehl;
    };
    static const Befehl befehle[] = {
        {"cut", "Ausschneiden", QKeySequence::Cut, Bearbeitungsbefehl::Ausschneiden},
        {"copy", "Kopieren", QKeySequence::Copy, Bearbeitungsbefehl::Kopieren},
        {"paste", "Einfügen", QKeySequence::Paste, Bearbeitungsbefehl::Einfuegen},
        {"delete", "Löschen", QKeySequence::Delete, Bearbeitungsbefehl::Loeschen},
    };
    for (const Befehl& b : befehle) {
        QAction* a = menueBearbeiten_->addAction(QString::fromUtf8(b.titel));
        a->setObjectName(QString::fromLatin1(b.name));
        a->setShortcut(b.taste);
        const Bearbeitungsbefehl befehl = b.befehl;
        connect(a, &QAction::triggered, this, [this, befehl] {
            if (hauptansicht_) hauptansicht_->bearbeitungsbefehl(befehl);
        });
    }
    // The menu shows what its commands can do now. Their shortcuts stay on outside the open
    // menu: whether a command applies changes with a table's selection, which sends no
    // signal here, and a command that does not apply does nothing (bearbeitungsbefehl).
    connect(menueBearbeiten_, &QMenu::aboutToShow, this, &AppDelegate::bearbeitenAktualisieren);
    connect(menueBearbeiten_, &QMenu::aboutToHide, this, [this] {
        for (QAction* a : menueBearbeiten_->actions()) a->setEnabled(true);
    });
}

void AppDelegate::bearbeitenAktualisieren() {
    if (!hauptansicht_ || !menueBearbeiten_) return;
    const std::pair<const char*, Bearbeitungsbefehl> befehle[] = {
        {"cut", Bearbeitungsbefehl::Ausschneiden},
        {"copy", Bearbeitungsbefehl::Kopieren},
        {"paste", Bearbeitungsbefehl::Einfuegen},
        {"delete", Bearbeitungsbefehl::Loeschen},
    };
    for (const auto& [name, befehl] : befehle)
        if (QAction* a = aktion(QString::fromLatin1(name)))
            a->setEnabled(hauptansicht_->respondsToSelector(befehl));
}

void AppDelegate::anpassungMenue() {
    if (!menueApplikationskonfigurationNeu_) return;
    menueApplikationskonfigurationNeu_->clear();
    QStringList namen = RessourcenManager::man()->applikationen();
    QCollator collator{QLocale()};
    std::sort(namen.begin(), namen.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    for (const QString& name : namen) {
        QAction* a = menueApplikationskonfigurationNeu_->addAction(name);
        a->setObjectName(QStringLiteral("neu:") + name);
        connect(a, &QAction::triggered, this,
                [this, name] { aktionMenueApplikationskonfigurationNeu(name); });
    }
}

bool AppDelegate::applicationOpenFile(const QString& pfad) {
    Hauptansicht* haupt = Hauptansicht::hauptansicht();
    // A file opened during the start goes to the shown configuration once that is read.
    if (haupt && haupt->ersteAnsichtAusstehend()) {
        dateienAusstehend_.append(pfad);
        return true;
    }
    if (!haupt || !aktiveApplikation()) {
        Alerts::hinweis(haupt, QStringLiteral("Velmora Berichtimport"),
                        QStringLiteral("Zum Import eines Berichts muss Velmora bereits gestartet "
                                       "und der gewünschte Reiter der Applikationskonfiguration "
                                       "ausgewählt sein. Bitte wählen Sie die "
                                       "Applikationskonfiguration zur Aufnahme des Berichts und "
                                       "wiederholen Sie die Öffnung."));
        return false;
    }
    auto* ansicht = qobject_cast<Applikationsansicht*>(aktiveApplikation()->ansicht());
    if (!ansicht) return false;
    if (!ansicht->bearbeitenController() ||
        ansicht->aktiveDetailansicht() != ansicht->bearbeitenController())
        ansicht->navigation(QStringLiteral("Bearbeiten"));
    const std::optional<QByteArray> daten =
        FileBytes::read(pfad, Hauptansicht::kHoechstgroesseBericht);
    auto* ziel = dynamic_cast<BerichtDropZiel*>(ansicht->bearbeitenController());
    // A file that cannot be read is reported like one that holds no report: the user asked
    // for an import and must learn that none happened.
    if (!daten || !ziel || !ziel->performDrop(*daten)) Hauptansicht::importfehlerMelden(haupt);
    return true;
}

void AppDelegate::ausstehendeDateienOeffnen() {
    for (const QString& pfad : std::exchange(dateienAusstehend_, {})) applicationOpenFile(pfad);
}

void AppDelegate::applicationWillTerminate() {
    if (beendet_) return;
    beendet_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    // Files the user opened before the quit came are taken in and saved with the rest.
    if (hauptansicht_ && !dateienAusstehend_.isEmpty()) hauptansicht_->ersteAnsichtLaden();
    if (hauptansicht_) hauptansicht_->applicationWillTerminate();
    Datenmodell& dm = Datenmodell::datenmodell();
    // Save first: the old folder of a renamed configuration goes only once the new one is
    // written, and nothing is tidied when any file could not be read or written. After the
    // close of the window saved, this save writes only what changed since (as a rule
    // nothing); it waits for every save still running: the process ends with all on disk.
    const bool gespeichert = dm.store();
    if (gespeichert && dm.aufraeumenErlaubt()) aufraeumenApplikationen();
}

bool AppDelegate::beendenSichern() {
    if (!hauptansicht_ || beendet_) return true;
    if (!dateienAusstehend_.isEmpty()) hauptansicht_->ersteAnsichtLaden();
    hauptansicht_->beendenZurueckschreiben();
    Datenmodell::Sicherungsergebnis ergebnis;
    Datenmodell::datenmodell().sichern(
        [&ergebnis](const Datenmodell::Sicherungsergebnis& e) { ergebnis = e; });
    // A save still waiting takes this state in: the quit waits for the one being written
    // and for the newest state once.
    Sicherungswarten::abwarten(hauptansicht_.get());
    if (ergebnis.fehler.isEmpty()) return true;
    for (const auto& f : ergebnis.fehler)
        qCWarning(lcApp).noquote()
            << QStringLiteral("AppDelegate:beenden nicht gespeichert: '%1' %2")
                   .arg(f.konfiguration, f.dateien.join(QStringLiteral(", ")));
    // The default keeps the program open with everything in memory; nothing written before
    // was touched by the failed writes.
    const int antwort = Alerts::zeigen(hauptansicht_.get(), QStringLiteral("Fehler beim Speichern"),
                                       beendenFehlertext(ergebnis.fehler),
                                       {QStringLiteral("Nein"), QStringLiteral("Ja")});
    if (antwort == 1) {
        qCWarning(lcApp).noquote() << QStringLiteral(
            "AppDelegate:beenden trotz nicht gespeicherter Daten auf Wunsch des Benutzers");
        return true;
    }
    hauptansicht_->beendenAbgebrochen();
    return false;
}

QString AppDelegate::beendenFehlertext(const QList<Datenmodell::Sicherungsfehler>& fehler) {
    QStringList abschnitte;
    for (const auto& f : fehler) {
        const QString wer =
            f.konfiguration.isEmpty()
                ? QStringLiteral(
                      "Die Liste der Konfigurationen und die ftp-Zugänge der Mitarbeiter "
                      "konnten nicht gespeichert werden:")
                : QStringLiteral("Die Konfiguration '%1' konnte nicht gespeichert werden:")
                      .arg(f.konfiguration);
        abschnitte.append(wer + QLatin1Char('\n') + f.dateien.join(QLatin1Char('\n')));
    }
    return abschnitte.join(QStringLiteral("\n\n")) +
           QStringLiteral(
               "\n\nDie zuvor gespeicherten Dateien sind unverändert. Wird Velmora jetzt "
               "beendet, fehlen die Änderungen seit dem letzten Speichern. Mit \"Nein\" bleibt "
               "Velmora geöffnet und alle Daten bleiben erhalten; nach dem Freigeben von "
               "Speicherplatz lässt sich erneut speichern oder beenden.\n\nSoll Velmora "
               "trotzdem beendet werden?");
}

void AppDelegate::aufraeumenApplikationen() {
    const Datenmodell& dm = Datenmodell::datenmodell();
    if (dm.pfad().isEmpty()) return;
    QDir ordner(dm.pfad() + QStringLiteral("/applikationen"));
    if (!ordner.exists()) return;
    QStringList eintraege =
        ordner.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const auto& k : dm.applikationen()) {
        if (!k) continue;
        eintraege.removeAll(Datenmodell::transformationDateiname(k->name()));
        // A configuration whose files could not be read keeps whatever lies there.
        if (k->datenmodell() && !k->datenmodell()->geladen()) return;
    }
    for (const QString& eintrag : eintraege) {
        const QString pfad = ordner.filePath(eintrag);
        const QFileInfo info(pfad);
        // A link is removed itself, never what it points to.
        if (info.isDir() && !info.isSymLink())
            QDir(pfad).removeRecursively();
        else
            QFile::remove(pfad);
    }
}

// ---- Configuration menu ----

void AppDelegate::aktionMenueApplikationskonfigurationNeu(const QString& applikationsname) {
    if (hauptansicht_) hauptansicht_->applikationHinzufuegen(applikationsname);
}

void AppDelegate::aktionMenueApplikationskonfigurationLoeschen() {
    if (hauptansicht_) hauptansicht_->applikationLoeschen();
}

void AppDelegate::aktionMenueApplikationskonfigurationUmbennen() {
    if (hauptansicht_) hauptansicht_->applikationUmbennenen();
}

void AppDelegate::aktionMenueApplikationskonfigurationImFinderZeigen() {
    const auto k = aktiveApplikation();
    if (!k) return;
    const QFileInfo info(k->pfad());
    if (!k->pfad().isEmpty() && info.isDir()) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        return;
    }
    Alerts::hinweis(hauptansicht_.get(),
                    QStringLiteral("Verzeichnis iPad-Applikationskonfiguration"),
                    QStringLiteral("Das Verzeichnis der Konfiguration zur iPad-Applikation '%1' "
                                   "existiert nicht. Bitte prüfen Sie die Lokalisierung im "
                                   "Dateimanager.")
                        .arg(k->pfad()));
}

void AppDelegate::aktionMenueApplikationskonfigurationSpeichern(const QString& titel) {
    const auto k = aktiveApplikation();
    if (!k || !hauptansicht_) return;
    Applikationsansicht* ansicht = hauptansicht_->aktiveApplikationsansicht();
    if (ansicht) ansicht->uebernehmen();
    // The user's own save: also a configuration whose files could not be read is written.
    // The model is copied now; the files are written on the save writer while the window
    // goes on, and a failure is told once they are.
    k->datenmodell()->ablage().sichern(
        Konfigurationsablage::Anlass::Bewusst,
        [haupt = QPointer<Hauptansicht>(hauptansicht_.get()),
         titel](const Konfigurationsablage::Sicherungsergebnis& e) {
            if (e.ok || !haupt) return;
            Alerts::hinweis(
                haupt, titel,
                Konfigurationsablage::fehlertext(
                    QStringLiteral("Fehler beim Speichern der aktuellen Applikationskonfiguration"),
                    e));
        });
    // The list of configurations goes with it when it differs from the one on disk (a tab
    // added, moved, renamed or deleted since): after a crash the tabs are as saved.
    Datenmodell::datenmodell().listeSichern([haupt = QPointer<Hauptansicht>(hauptansicht_.get()),
                                             titel](const Datenmodell::Sicherungsergebnis& e) {
        if (e.fehler.isEmpty() || !haupt) return;
        QStringList dateien;
        for (const auto& f : e.fehler) dateien += f.dateien;
        Alerts::hinweis(haupt, titel,
                        QStringLiteral("Die Liste der Konfigurationen konnte nicht "
                                       "gespeichert werden:\n%1")
                            .arg(dateien.join(QLatin1Char('\n'))));
    });
    if (ansicht) ansicht->aktualisierenNachSichern();
}

void AppDelegate::aktionMenueApplikationskonfigurationLadenAdressbuch(const QString& titel) {
    const auto k = aktiveApplikation();
    if (!k) return;
    // A save still on its way lands first: the file read is the one saved last.
    Sicherungswarten::abwarten(hauptansicht_.get());
    if (!k->datenmodell()->ladenAdressbuch()) {
        QStringList texte{kLadefehler};
        texte += k->datenmodell()->speicher().lademeldungen();
        Alerts::hinweis(hauptansicht_.get(), titel, texte.join(QStringLiteral("\n\n")));
    }
}

void AppDelegate::menueApplikationskonfigurationLaden(
    const QString& titel, const std::function<bool(DatenmodellApplikation&)>& sel) {
    const auto k = aktiveApplikation();
    if (!k || !hauptansicht_) return;
    Applikationsansicht* ansicht = hauptansicht_->aktiveApplikationsansicht();
    if (ansicht) ansicht->uebernehmen();
    // A save still on its way lands first: the files read are the ones saved last.
    Sicherungswarten::abwarten(hauptansicht_.get());
    const bool ok = sel(*k->datenmodell());
    if (ansicht) ansicht->aktualisieren();
    if (!ok) Alerts::hinweis(hauptansicht_.get(), titel, kLadefehler);
}
