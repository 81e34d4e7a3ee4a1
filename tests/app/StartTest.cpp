#include <QDateTime>
#include <QDirIterator>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QThread>
#include <atomic>

#include "AppTestHilfe.h"
#include "app/AppDelegate.h"
#include "support/Neugelesen.h"
#include "support/Tastatur.h"

namespace {

// The log lines of the main thread while it lives; the workers that still read
// configurations log on their own threads and are left out.
class Hauptthreadprotokoll {
  public:
    Hauptthreadprotokoll() {
        liste().clear();
        vorher_ = qInstallMessageHandler(
            [](QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    liste().append(text);
                else if (const QtMessageHandler weiter = vorher())
                    weiter(typ, kontext, text);
            });
        vorher() = vorher_;
    }
    ~Hauptthreadprotokoll() { qInstallMessageHandler(vorher_); }
    Hauptthreadprotokoll(const Hauptthreadprotokoll&) = delete;
    Hauptthreadprotokoll& operator=(const Hauptthreadprotokoll&) = delete;
    QStringList zeilen() const { return liste(); }

  private:
    static QStringList& liste() {
        static QStringList zeilen;
        return zeilen;
    }
    static std::atomic<QtMessageHandler>& vorher() {
        static std::atomic<QtMessageHandler> handler = nullptr;
        return handler;
    }
    QtMessageHandler vorher_ = nullptr;
};

// The program's start with many configurations: the window comes first, the configurations
// are read after it (on worker threads) and fill their tabs one after another, and until one
// is in place nothing writes over its files.
class StartTest : public AppTest {
  protected:
    void TearDown() override {
        delegate.reset();
        haupt.reset();
        AppTest::TearDown();
    }

    // A configuration an earlier session saved with one employee named after it, listed in
    // the store and not read yet.
    std::shared_ptr<Applikationskonfiguration> konfigurationMitDaten(const QString& name) {
        auto k = gespeicherteKonfiguration(name);
        mitarbeiterSpeichern(*k, "Mitarbeiter " + name);
        return k;
    }
    // Writes a configuration's files with one employee, as another session would.
    static void mitarbeiterSpeichern(const Applikationskonfiguration& k, const QString& name) {
        auto schreiber = Applikationskonfiguration::init();
        schreiber->setName(k.name());
        schreiber->setApplikationsname("Velmora");
        schreiber->setPfad(k.pfad());
        schreiber->datenmodell()->setMitarbeiterauswahl(
            std::make_shared<DatenmodellApplikation::Zeilenliste>(
                DatenmodellApplikation::Zeilenliste{{name, "52,00", "", "", "17", ""}}));
        EXPECT_TRUE(schreiber->datenmodell()->speichern(true));
    }
    Datenmodell::Applikationsliste konfigurationen(int anzahl) {
        Datenmodell::Applikationsliste liste;
        for (int i = 1; i <= anzahl; ++i)
            liste.append(konfigurationMitDaten(QStringLiteral("K%1").arg(i, 2, 10, QChar('0'))));
        return liste;
    }

    // The first employee of a configuration as its files hold it now.
    static QString mitarbeiterAufDerPlatte(const Applikationskonfiguration& k) {
        const auto leser = neuGelesen(k.name(), k.pfad());
        if (!leser) return QStringLiteral("<unlesbar>");
        const auto zeilen = leser->datenmodell()->mitarbeiterauswahl();
        return zeilen && !zeilen->isEmpty() ? zeilen->first().value(0) : QString();
    }
    static QString mitarbeiterImSpeicher(const Applikationskonfiguration& k) {
        const auto zeilen = k.datenmodell()->mitarbeiterauswahl();
        return zeilen && !zeilen->isEmpty() ? zeilen->first().value(0) : QString();
    }

    // Every file of a configuration (its folder and its folder in the data store) with its
    // bytes and time of change.
    QMap<QString, QPair<QByteArray, QDateTime>> dateien(const Applikationskonfiguration& k) const {
        QMap<QString, QPair<QByteArray, QDateTime>> stand;
        for (const QString& ordner : QStringList{
                 k.pfad(), Datenmodell::datenmodell().pfad() + "/applikationen/" + k.name()}) {
            QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString pfad = it.next();
                QFile f(pfad);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                stand.insert(pfad, {f.readAll(), QFileInfo(pfad).lastModified()});
            }
        }
        return stand;
    }

    QStringList reiter(const Hauptansicht& h) const {
        QStringList titel;
        for (int i = 0; i < h.applikationsauswahl()->count(); ++i)
            titel.append(h.applikationsauswahl()->tabText(i));
        return titel;
    }

    // A report file as the user opens it with the program.
    QString berichtdatei() {
        const QString pfad = wurzel.path() + "/bericht.xml";
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<stundenbericht/>");
        return pfad;
    }

    // Starts the program as main() does; returns its window.
    Hauptansicht* programmStarten() {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        return delegate->hauptansicht();
    }
    // Runs the event loop one pass at a time until k is read (each pass reads at most a few
    // configurations, so what comes later is still waiting).
    static bool gelesen(const Applikationskonfiguration& k) {
        for (int i = 0; i < 500 && !k.ansicht(); ++i) {
            QApplication::processEvents();
            if (!k.ansicht()) QTest::qSleep(2);
        }
        return k.ansicht() != nullptr;
    }

    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<Hauptansicht> haupt;
};

// The window with its tabs shows before any configuration is read; then the shown one is
// read first and made active, and the others fill their tabs while the window is there.
TEST_F(StartTest, FensterVorDenKonfigurationenDannDieGezeigteZuerst) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto liste = konfigurationen(30);
    dm.setAktiveApplikation(liste.at(16));
    QStringList erwartet{"Administration"};
    for (const auto& k : liste) erwartet.append(k->name());

    Hauptansicht* h = programmStarten();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(reiter(*h), erwartet);
    EXPECT_EQ(h->applikationsauswahl()->currentIndex(), h->getTabViewItem(liste.at(16).get()));
    EXPECT_EQ(dm.aktiveApplikation(), liste.at(16));
    for (const auto& k : liste) EXPECT_EQ(k->ansicht(), nullptr) << k->name().toStdString();
    EXPECT_TRUE(h->ladenAusstehend());

    ASSERT_TRUE(gelesen(*liste.at(16)));
    EXPECT_EQ(h->applikationsauswahl()->currentWidget(), liste.at(16)->ansicht());
    EXPECT_EQ(dm.aktiveApplikation(), liste.at(16));
    EXPECT_EQ(mitarbeiterImSpeicher(*liste.at(16)), "Mitarbeiter K17");
    // The others come after the shown one, while the window is already usable.
    EXPECT_TRUE(h->ladenAusstehend());
    EXPECT_EQ(liste.last()->ansicht(), nullptr);

    ASSERT_TRUE(allesGeladen(*h));
    EXPECT_EQ(reiter(*h), erwartet);
    for (const auto& k : liste) {
        ASSERT_NE(k->ansicht(), nullptr) << k->name().toStdString();
        EXPECT_EQ(h->applikationsauswahl()->widget(h->getTabViewItem(k.get())), k->ansicht());
        EXPECT_EQ(mitarbeiterImSpeicher(*k), "Mitarbeiter " + k->name());
    }
    EXPECT_NE(h->administration(), nullptr);
    EXPECT_EQ(h->applikationsauswahl()->currentWidget(), liste.at(16)->ansicht());
    EXPECT_EQ(h->aktiveApplikationsansicht(), liste.at(16)->ansicht());
    EXPECT_EQ(dm.aktiveApplikation(), liste.at(16));
    EXPECT_TRUE(alarme.isEmpty());
}

// A report file named on the command line (opened from the first pass of the event loop, as
// main() does) goes into the shown configuration's editor once that configuration is read.
TEST_F(StartTest, DateiVonDerBefehlszeileNachDemLesenImEditor) {
    const auto liste = konfigurationen(5);
    Datenmodell::datenmodell().setAktiveApplikation(liste.at(2));
    const QString xml = berichtdatei();
    Hauptansicht* h = programmStarten();
    EXPECT_TRUE(delegate->applicationOpenFile(xml));
    ASSERT_TRUE(allesGeladen(*h));
    EXPECT_TRUE(alarme.isEmpty());
    auto* ansicht = qobject_cast<Applikationsansicht*>(liste.at(2)->ansicht());
    ASSERT_NE(ansicht, nullptr);
    EXPECT_EQ(h->aktiveApplikationsansicht(), ansicht);
    EXPECT_EQ(ansicht->aktiveDetailansicht(), ansicht->bearbeitenController());
    auto* editor = dynamic_cast<TestSeite*>(ansicht->bearbeitenController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->drops, QList<QByteArray>{"<stundenbericht/>"});
    int drops = 0;
    for (const TestSeite* s : seiten) drops += int(s->drops.size());
    EXPECT_EQ(drops, 1);
}

// A quit while configurations are still waiting saves what was read and changed, and leaves
// every file of the others as it was, without reading them first.
TEST_F(StartTest, BeendenWaehrendDesLesensSpeichertNichtsUeberUngeleseneKonfigurationen) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto liste = konfigurationen(12);
    dm.setAktiveApplikation(liste.at(3));
    Hauptansicht* h = programmStarten();
    ASSERT_TRUE(gelesen(*liste.at(3)));
    ASSERT_TRUE(h->ladenAusstehend());
    Datenmodell::Applikationsliste ungelesen;
    QMap<QString, QMap<QString, QPair<QByteArray, QDateTime>>> vorher;
    for (const auto& k : liste)
        if (!k->ansicht()) {
            ungelesen.append(k);
            vorher.insert(k->name(), dateien(*k));
        }
    ASSERT_GE(ungelesen.size(), 8);
    liste.at(3)->datenmodell()->setMitarbeiterauswahl(
        std::make_shared<DatenmodellApplikation::Zeilenliste>(
            DatenmodellApplikation::Zeilenliste{{"Geändert", "52,00", "", "", "17", ""}}));
    QTest::qSleep(
        20);  // a later time of change would show a write (no events: nothing more is read)

    delegate->applicationWillTerminate();
    EXPECT_EQ(mitarbeiterAufDerPlatte(*liste.at(3)), "Geändert");
    for (const auto& k : ungelesen) {
        EXPECT_EQ(k->ansicht(), nullptr) << k->name().toStdString();
        EXPECT_EQ(dateien(*k), vorher.value(k->name())) << k->name().toStdString();
        EXPECT_EQ(mitarbeiterAufDerPlatte(*k), "Mitarbeiter " + k->name());
    }
    // The store still lists every configuration in its order, and the shown one is active.
    auto wieder = Datenmodell::init(dm.pfad());
    ASSERT_EQ(wieder->applikationen().size(), liste.size());
    for (qsizetype i = 0; i < liste.size(); ++i)
        EXPECT_EQ(wieder->applikationen().at(i)->name(), liste.at(i)->name());
    ASSERT_NE(wieder->aktiveApplikation(), nullptr);
    EXPECT_EQ(wieder->aktiveApplikation()->name(), liste.at(3)->name());
}

// While a configuration waits to be read, neither a save of the whole store (as a job or the
// quit makes) nor the user's own save command writes its defaults over its files.
TEST_F(StartTest, SpeichernVorDemLesenUeberschreibtNichts) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto liste = konfigurationen(3);
    dm.setAktiveApplikation(liste.at(0));
    haupt = std::make_unique<Hauptansicht>();
    ASSERT_TRUE(haupt->ladenAusstehend());
    ASSERT_EQ(liste.at(1)->ansicht(), nullptr);
    ASSERT_EQ(liste.at(2)->ansicht(), nullptr);
    const auto vorher = dateien(*liste.at(1));
    QTest::qSleep(20);  // a later time of change would show a write (no events)

    dm.store();
    EXPECT_FALSE(liste.at(2)->datenmodell()->speichern(true));
    EXPECT_FALSE(liste.at(2)->datenmodell()->geladen());
    EXPECT_EQ(dateien(*liste.at(1)), vorher);
    EXPECT_EQ(mitarbeiterAufDerPlatte(*liste.at(1)), "Mitarbeiter K02");
    EXPECT_EQ(mitarbeiterAufDerPlatte(*liste.at(2)), "Mitarbeiter K03");

    // Once read, they save as before.
    ASSERT_TRUE(allesGeladen(*haupt));
    EXPECT_TRUE(liste.at(2)->datenmodell()->geladen());
    EXPECT_TRUE(dm.store());
    EXPECT_EQ(mitarbeiterAufDerPlatte(*liste.at(2)), "Mitarbeiter K03");
}

// The tabs fill in the order their configurations are read: the shown one with those linked
// to it first, then the others in tab order, the administration tab last.
TEST_F(StartTest, ReiterFuellenSichInDerReihenfolgeDesLesens) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto liste = konfigurationen(8);
    dm.anbindungenMaterial() = {liste.at(1), liste.at(5)};
    dm.setAktiveApplikation(liste.at(5));
    Hauptansicht* h = programmStarten();
    QStringList reihenfolge;
    QObject::connect(
        h, &Hauptansicht::konfigurationGelesen, h, [&reihenfolge, h](Applikationskonfiguration* k) {
            reihenfolge.append(k->name());
            EXPECT_EQ(h->applikationsauswahl()->widget(h->getTabViewItem(k)), k->ansicht());
            EXPECT_EQ(h->administration(), nullptr);
        });
    ASSERT_TRUE(allesGeladen(*h));
    ASSERT_EQ(reihenfolge.size(), 8);
    EXPECT_EQ(QSet<QString>(reihenfolge.begin(), reihenfolge.begin() + 2),
              QSet<QString>({"K02", "K06"}));
    EXPECT_EQ(reihenfolge.mid(2), QStringList({"K01", "K03", "K04", "K05", "K07", "K08"}));
    EXPECT_EQ(liste.at(1)->datenmodell()->material(), liste.at(5)->datenmodell()->material());
    EXPECT_NE(h->administration(), nullptr);
    EXPECT_EQ(dm.aktiveApplikation(), liste.at(5));
    EXPECT_EQ(h->aktiveApplikationsansicht(), liste.at(5)->ansicht());
}

// A file opened while the start has not read the shown configuration yet, and a quit right
// after: the file still goes into that configuration's editor before the quit's save, and
// nothing else is read.
TEST_F(StartTest, BeendenVorDemErstenLesenNimmtDieGeoeffneteDateiNochAuf) {
    const auto liste = konfigurationen(4);
    Datenmodell::datenmodell().setAktiveApplikation(liste.at(1));
    const QString xml = berichtdatei();
    Hauptansicht* h = programmStarten();
    ASSERT_TRUE(h->ersteAnsichtAusstehend());
    EXPECT_TRUE(delegate->applicationOpenFile(xml));
    EXPECT_TRUE(seiten.isEmpty());
    delegate->applicationWillTerminate();
    auto* ansicht = qobject_cast<Applikationsansicht*>(liste.at(1)->ansicht());
    ASSERT_NE(ansicht, nullptr);
    auto* editor = dynamic_cast<TestSeite*>(ansicht->bearbeitenController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->drops, QList<QByteArray>{"<stundenbericht/>"});
    for (const int i : {0, 2, 3}) EXPECT_EQ(liste.at(i)->ansicht(), nullptr) << i;
    EXPECT_TRUE(alarme.isEmpty());
}

// Fifty configurations, one of them damaged: the window shows before they are read, the tabs
// fill in tab order after the shown one, which stays the active one; what the user types into
// the shown page while the others load all arrives there; the damaged one stays not loaded,
// is reported, and neither the start nor the quit writes over its files.
TEST_F(StartTest, VieleKonfigurationenTastaturBleibtBeimNutzer) {
    // The editor page of this test holds a text field.
    Applikationsansicht::seitenklasseRegistrieren(
        "BearbeitenController", [this](const QString&) -> QWidget* {
            auto* s = new TestSeite("BearbeitenController");
            (new QLineEdit(s))->setObjectName("eingabe");
            seiten.append(s);
            return s;
        });
    Datenmodell& dm = Datenmodell::datenmodell();
    Datenmodell::Applikationsliste liste;
    for (int i = 1; i <= 50; ++i) {
        const QString name = QStringLiteral("K%1").arg(i, 2, 10, QChar('0'));
        liste.append(i == 31 ? kaputteKonfiguration(name) : konfigurationMitDaten(name));
    }
    const auto kaputt = liste.at(30);
    const auto kaputtVorher = dateien(*kaputt);
    const auto gezeigt = liste.at(7);
    dm.setAktiveApplikation(gezeigt);
    QTest::qSleep(20);  // a later time of change would show a write

    Hauptansicht* h = programmStarten();
    QStringList reihenfolge;
    QObject::connect(
        h, &Hauptansicht::konfigurationGelesen, h,
        [&reihenfolge](Applikationskonfiguration* k) { reihenfolge.append(k->name()); });
    h->activateWindow();
    QApplication::setActiveWindow(h);
    EXPECT_TRUE(h->isVisible());
    for (const auto& k : liste) EXPECT_EQ(k->ansicht(), nullptr) << k->name().toStdString();

    ASSERT_TRUE(gelesen(*gezeigt));
    EXPECT_EQ(dm.aktiveApplikation(), gezeigt);
    EXPECT_TRUE(h->ladenAusstehend());
    auto* feld = gezeigt->ansicht()->findChild<QLineEdit*>("eingabe");
    ASSERT_NE(feld, nullptr);
    feld->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), feld);

    // One key per pass of the event loop for as long as tabs are loading, as a typing user
    // meets them.
    const QString zeilen = QStringLiteral("Kunde Müller: Rohr/Muffe 12 ÄÖÜ ");
    QString text;
    for (int i = 0; h->ladenAusstehend() && i < 5000; ++i) {
        const QChar zeichen = zeilen.at(i % zeilen.size());
        Tastatur::tippen(h->windowHandle(), QString(zeichen));
        text += zeichen;
        QApplication::processEvents();
    }
    EXPECT_GE(text.size(), 5);
    ASSERT_TRUE(allesGeladen(*h));
    EXPECT_EQ(feld->text(), text);
    EXPECT_EQ(QApplication::focusWidget(), feld);
    EXPECT_EQ(h->applikationsauswahl()->currentWidget(), gezeigt->ansicht());
    EXPECT_EQ(dm.aktiveApplikation(), gezeigt);

    QStringList erwartet{gezeigt->name()};
    for (const auto& k : liste)
        if (k != gezeigt) erwartet.append(k->name());
    EXPECT_EQ(reihenfolge, erwartet);
    for (const auto& k : liste) {
        ASSERT_NE(k->ansicht(), nullptr) << k->name().toStdString();
        EXPECT_EQ(h->applikationsauswahl()->widget(h->getTabViewItem(k.get())), k->ansicht());
        if (k != kaputt) {
            EXPECT_EQ(mitarbeiterImSpeicher(*k), "Mitarbeiter " + k->name());
        }
    }

    EXPECT_FALSE(kaputt->datenmodell()->geladen());
    EXPECT_TRUE(h->startfehler().contains(kaputt->name())) << h->startfehler().toStdString();
    ASSERT_EQ(alarme.size(), 1);
    EXPECT_EQ(alarme.first().nachricht, "Fehler beim Laden der iPad-Applikationskonfigurationen");
    delegate->applicationWillTerminate();
    EXPECT_EQ(dateien(*kaputt), kaputtVorher);
}

// The window closed while configurations are still loading, with a damaged one already
// read: the quit reads nothing more, no alert comes up once the window has gone (nobody could
// see it, and it would hold the program open), and the failure goes to the log instead. The
// damaged files stay as they are.
TEST_F(StartTest, SchliessenWaehrendDesLesensMeldetLadefehlerImProtokoll) {
    enum class Weg { Fenster, Menue };
    for (const Weg weg : {Weg::Fenster, Weg::Menue}) {
        SCOPED_TRACE(weg == Weg::Fenster ? "Fenster" : "Menue");
        Datenmodell& dm = Datenmodell::datenmodell();
        dm.setAktiveApplikation(nullptr);
        dm.applikationen().clear();
        QDir(dm.pfad() + "/applikationen").removeRecursively();
        alarme.clear();
        Datenmodell::Applikationsliste liste;
        for (int i = 1; i <= 20; ++i) {
            const QString name = QStringLiteral("K%1").arg(i, 2, 10, QChar('0'));
            liste.append(i == 1 ? kaputteKonfiguration(name) : konfigurationMitDaten(name));
        }
        const auto kaputt = liste.first();
        const auto kaputtVorher = dateien(*kaputt);
        dm.setAktiveApplikation(kaputt);

        Hauptansicht* h = programmStarten();
        ASSERT_TRUE(gelesen(*kaputt));
        ASSERT_TRUE(h->ladenAusstehend());
        EXPECT_FALSE(kaputt->datenmodell()->geladen());
        QSignalSpy geschlossen(h, &Hauptansicht::geschlossen);
        const Hauptthreadprotokoll protokoll;
        if (weg == Weg::Fenster)
            EXPECT_TRUE(h->close());
        else
            delegate->aktion("beenden")->trigger();
        EXPECT_FALSE(h->isVisible());
        EXPECT_EQ(geschlossen.count(), 1);
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QTest::qSleep(2);
        }
        EXPECT_TRUE(alarme.isEmpty()) << alarme.value(0).nachricht.toStdString();
        int ungelesen = 0;
        for (const auto& k : liste) ungelesen += k->ansicht() ? 0 : 1;
        EXPECT_GE(ungelesen, 10);

        delegate->applicationWillTerminate();
        EXPECT_TRUE(alarme.isEmpty());
        const QStringList zeilen = protokoll.zeilen().filter("nicht geladen");
        ASSERT_EQ(zeilen.size(), 1) << protokoll.zeilen().join('\n').toStdString();
        EXPECT_TRUE(zeilen.first().startsWith("Hauptansicht:applicationWillTerminate"));
        EXPECT_TRUE(zeilen.first().contains("K01 (" + kaputt->pfad() + ")"));
        EXPECT_TRUE(zeilen.first().contains("einstellungen")) << zeilen.first().toStdString();
        EXPECT_FALSE(zeilen.first().contains('\n'));
        EXPECT_EQ(dateien(*kaputt), kaputtVorher);
        delegate.reset();
    }
}

// A configuration whose files change on disk after a worker read them is read again: the
// tab shows what the files hold when it is put in place.
TEST_F(StartTest, GeaenderteDateienNachDemLesenWerdenNeuGelesen) {
    Datenmodell& dm = Datenmodell::datenmodell();
    const auto liste = konfigurationen(3);
    dm.setAktiveApplikation(liste.at(0));
    haupt = std::make_unique<Hauptansicht>();
    // No event passes: the others' readings are done on their threads, none is put in place.
    QTest::qSleep(500);
    ASSERT_EQ(liste.at(2)->ansicht(), nullptr);
    mitarbeiterSpeichern(*liste.at(2), "Neu auf der Platte");

    ASSERT_TRUE(allesGeladen(*haupt));
    EXPECT_EQ(mitarbeiterImSpeicher(*liste.at(2)), "Neu auf der Platte");
    EXPECT_EQ(mitarbeiterImSpeicher(*liste.at(1)), "Mitarbeiter K02");
    EXPECT_TRUE(liste.at(2)->datenmodell()->geladen());
}

}  // namespace
