/*
 * Tests how Datenmodell keeps its configurations: storing and reloading the list, the active one
 * and the link groups, as well as names, lookup and activation. The fixture gives each test its
 * own temporary folder, and a second starten() on it sees only what store() or archivSchreiben()
 * put there. Hand-written archives serve for contents the normal way of storing would not produce,
 * such as an index outside the list. Configurations made by konfiguration() can't be saved in
 * their own folder, so store() fails for them while the archive with the list is still written.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <thread>

#include "platform/KeyedArchive.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"

namespace {

// A folder below a regular file: saving such a configuration always fails, and tests never
// write outside their temporary folder.
const QString& unmoeglicherOrdner() {
    // The folder has to be declared before the path, whose initialiser creates a file in it. Both
    // are static, so the file stays in place for the whole run.
    static QTemporaryDir ordner;
    static const QString pfad = []() -> QString {
        QFile datei(ordner.path() + QStringLiteral("/datei"));
        datei.open(QIODevice::WriteOnly);
        // The added slash makes the file look like a folder, so a name can be appended directly;
        // no folder can be created below it.
        return datei.fileName() + QStringLiteral("/");
    }();
    return pfad;
}

std::shared_ptr<Applikationskonfiguration> konfiguration(const QString& name) {
    auto a = Applikationskonfiguration::init();
    a->setName(name);
    a->setApplikationsname(QStringLiteral("Velmora"));
    a->setPfad(unmoeglicherOrdner() + name);
    a->setBreiteNavigation(170);
    return a;
}

// Keeps the order of the list, so comparing the result checks the order as well. The entries must
// not be null.
QStringList namen(const Datenmodell::Applikationsliste& liste) {
    QStringList ergebnis;
    for (const auto& a : liste) ergebnis << a->name();
    return ergebnis;
}

// The archive has two layers: the map is archived to bytes, and these bytes are archived once more
// as a single value. A reader has to undo both. ASSERT_TRUE needs a void function and leaves only
// this helper, so the calling test carries on after a failure to open the file.
void archivSchreiben(const QString& pfad, const KeyedArchiveWriter& innen) {
    QFile f(pfad + QStringLiteral("/datenmodell"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(innen.map()))));
}

// Gives the form in which a configuration sits inside the "applikationen" list, so that archives
// can be put together by hand.
QCborMap kodiert(const std::shared_ptr<Applikationskonfiguration>& a) {
    KeyedArchiveWriter w;
    a->encodeWithCoder(w);
    return w.map();
}

class DatenmodellApplikationen : public ::testing::Test {
  protected:
    // Created anew for each test and removed after it, so no test sees another's archive.
    QTemporaryDir ordner;
    std::unique_ptr<Datenmodell> starten() const { return Datenmodell::init(ordner.path()); }
};

// The inner block ends the life of the first model and its configurations, so whatever is compared
// after it must have come from the archive.
TEST_F(DatenmodellApplikationen, ConfigurationsActiveOneAndGroupsRoundTrip) {
    {
        const auto dm = starten();
        const auto a = konfiguration(QStringLiteral("Alpha"));
        const auto b = konfiguration(QStringLiteral("Beta"));
        const auto c = konfiguration(QStringLiteral("Gamma/Delta"));
        dm->applikationen() = {a, b, c};
        dm->setAktiveApplikation(b);
        dm->setIdxAdministration(1);
        // Deliberately not in list order, to show that a group keeps its own order.
        dm->anbindungenMaterial() = {b, a};
        dm->anbindungenServer() = {c};
        dm->archivzusammenfassungen() = {a, c};
        // The result is ignored because the configurations' own folder can't be written; what
        // counts here is the archive.
        dm->store();
    }
    const auto dm = starten();
    EXPECT_EQ(namen(dm->applikationen()),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                           QStringLiteral("Gamma/Delta")}));
    const auto& liste = dm->applikationen();
    EXPECT_EQ(liste[1]->pfad(), unmoeglicherOrdner() + QStringLiteral("Beta"));
    EXPECT_EQ(liste[1]->breiteNavigation(), 170);
    // Compares pointers: the active configuration is the object in the list, not an equal copy.
    EXPECT_EQ(dm->aktiveApplikation(), liste[1]);
    EXPECT_EQ(dm->idxAdministration(), 1u);
    // Group members are the very configurations of the list.
    EXPECT_EQ(dm->anbindungenMaterial(), (Datenmodell::Applikationsliste{liste[1], liste[0]}));
    EXPECT_EQ(dm->anbindungenServer(), (Datenmodell::Applikationsliste{liste[2]}));
    EXPECT_EQ(dm->archivzusammenfassungen(), (Datenmodell::Applikationsliste{liste[0], liste[2]}));
    EXPECT_TRUE(dm->anbindungenZusatzfelder().isEmpty());
}

// A configuration that cannot be saved fails the store, but the archive before it and the
// configurations and the accounts file after it are still written.
TEST_F(DatenmodellApplikationen, AFailedConfigurationSaveFailsTheStoreOnly) {
    {
        const auto dm = starten();
        dm->applikationen() = {konfiguration(QStringLiteral("A")),
                               konfiguration(QStringLiteral("B"))};
        dm->setMitarbeiterauswahlFTP({{QStringLiteral("Meier")}});
        // Both configurations fail to save, yet the names and the employee selection are there
        // after the reload below.
        EXPECT_FALSE(dm->store());
    }
    const auto dm = starten();
    EXPECT_EQ(namen(dm->applikationen()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(dm->mitarbeiterauswahlFTP(), (QList<QStringList>{{QStringLiteral("Meier")}}));
}

TEST_F(DatenmodellApplikationen, NoActiveConfigurationMakesTheFirstActiveNextTime) {
    {
        const auto dm = starten();
        dm->applikationen() = {konfiguration(QStringLiteral("A")),
                               konfiguration(QStringLiteral("B"))};
        // No configuration was made active before storing. That differs from an archive without
        // any index, which leaves none active, as the cases of AktiveApplikation show.
        dm->store();
    }
    const auto dm = starten();
    EXPECT_EQ(dm->aktiveApplikation(), dm->applikationen().first());
}

// An empty "aktiv" means that the index is not written to the archive at all, which is a different
// case from an index of -1.
struct Aktivfall {
    int anzahl;
    std::optional<qint32> aktiv;
    int erwartet;  // -1: none
};
// GoogleTest finds this by argument type, so it has to stay in the same namespace as Aktivfall.
// Without it, failing cases would be printed as raw bytes; -999 is shown when there is no index.
void PrintTo(const Aktivfall& f, std::ostream* os) {
    *os << f.anzahl << " configurations, index " << (f.aktiv ? *f.aktiv : -999);
}

class AktiveApplikation : public DatenmodellApplikationen,
                          public ::testing::WithParamInterface<Aktivfall> {};

// Writes the archive by hand, so that the index can be missing or lie outside the list.
TEST_P(AktiveApplikation, OnlyAPositionInsideTheListIsActive) {
    KeyedArchiveWriter innen;
    QCborArray liste;
    for (int i = 0; i < GetParam().anzahl; ++i)
        liste.append(kodiert(konfiguration(QStringLiteral("K%1").arg(i))));
    innen.encodeValue(QStringLiteral("applikationen"), liste);
    if (GetParam().aktiv) innen.encodeInt32(QStringLiteral("aktiveApplikation"), *GetParam().aktiv);
    archivSchreiben(ordner.path(), innen);

    const auto dm = starten();
    // Must stop the test on a mismatch, since at() below needs the position to exist.
    ASSERT_EQ(dm->applikationen().size(), GetParam().anzahl);
    if (GetParam().erwartet < 0)
        EXPECT_FALSE(dm->aktiveApplikation());
    else
        EXPECT_EQ(dm->aktiveApplikation(), dm->applikationen().at(GetParam().erwartet));
    // Without a stored index the administration tab comes after all configuration tabs.
    EXPECT_EQ(dm->idxAdministration(), quint64(GetParam().anzahl));
}

// Valid positions run from 0 to one less than the number of configurations. With three of them, 2
// is the last valid index, while 3 and -1 give none; in an empty list even 0 is outside.
INSTANTIATE_TEST_SUITE_P(Faelle, AktiveApplikation,
                         ::testing::Values(Aktivfall{3, 2, 2}, Aktivfall{3, 0, 0},
                                           Aktivfall{3, -1, -1}, Aktivfall{3, 3, -1},
                                           Aktivfall{0, 0, -1}, Aktivfall{0, std::nullopt, -1},
                                           Aktivfall{2, std::nullopt, -1}));

TEST_F(DatenmodellApplikationen, GroupNamesOfMissingConfigurationsAreDropped) {
    KeyedArchiveWriter innen;
    innen.encodeValue(QStringLiteral("applikationen"),
                      QCborArray{kodiert(konfiguration(QStringLiteral("A"))),
                                 kodiert(konfiguration(QStringLiteral("B")))});
    // "weg" names no configuration and 7 is not a string; both are dropped, and the rest keeps its
    // order B, A.
    innen.encodeValue(
        QStringLiteral("anbindungenAdressbuchIntern"),
        QCborArray{QStringLiteral("B"), QStringLiteral("weg"), 7, QStringLiteral("A")});
    innen.encodeValue(QStringLiteral("archivzusammenfassungen"), QCborArray{QStringLiteral("weg")});
    archivSchreiben(ordner.path(), innen);
    {
        const auto dm = starten();
        EXPECT_EQ(namen(dm->anbindungenAdressbuchIntern()),
                  (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        EXPECT_TRUE(dm->archivzusammenfassungen().isEmpty());
        // Groups are written back from what was resolved on loading, so the dropped entries
        // disappear from the file as well.
        dm->store();
    }
    // Undoes the two layers: the inner call yields the bytes of the wrapped archive, the outer one
    // the map itself. The file is read directly because a reload would drop unknown names again
    // and so hide whether they were stored.
    const auto wieder =
        KeyedArchive::unarchive(KeyedArchive::unarchive([&] {
                                    QFile f(ordner.path() + QStringLiteral("/datenmodell"));
                                    f.open(QIODevice::ReadOnly);
                                    return f.readAll();
                                }())
                                    ->toByteArray());
    ASSERT_TRUE(wieder);
    EXPECT_EQ(KeyedArchiveReader(*wieder).decodeList(QStringLiteral("anbindungenAdressbuchIntern")),
              (QCborArray{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST_F(DatenmodellApplikationen, LookupByNameFindsTheFirstExactMatch) {
    const auto dm = starten();
    const auto erste = konfiguration(QStringLiteral("Gleich"));
    const auto zweite = konfiguration(QStringLiteral("Gleich"));
    // The lower-case name stands first, so a lookup that ignored case would return it instead of
    // "erste".
    dm->applikationen() = {konfiguration(QStringLiteral("gleich")), erste, zweite};
    EXPECT_EQ(dm->applikationVorhanden(QStringLiteral("Gleich")), erste);
    EXPECT_FALSE(dm->applikationVorhanden(QStringLiteral("GLEICH")));
    EXPECT_FALSE(dm->applikationVorhanden(QStringLiteral("")));
}

TEST_F(DatenmodellApplikationen, NamesThatCannotNameAFolderAreRefused) {
    const auto dm = starten();
    const auto vorhanden = konfiguration(QStringLiteral("Firma/Nord"));
    dm->applikationen() = {vorhanden};
    // Empty names, the two folder names with a special meaning and names with control characters
    // each give an error text.
    for (const char* name : {"", ".", "..", "Zeile\nUmbruch", "Tab\tname"})
        EXPECT_TRUE(dm->namensfehler(QString::fromUtf8(name))) << name;
    // A folder name holds at most 255 bytes.
    const struct {
        QString name;
        bool abgelehnt;
    } laengen[] = {
        {QString(255, u'x'), false}, {QString(256, u'x'), true},
        {QString(300, u'x'), true},  {QString(127, u'ä'), false},  // 254 bytes
        {QString(128, u'ä'), true},                                // 256 bytes
        {QString(200, u'/'), false},
    };
    for (const auto& l : laengen)
        EXPECT_EQ(dm->namensfehler(l.name).has_value(), l.abgelehnt) << l.name.size();
    // The message quotes the refused name in full, however long it is.
    EXPECT_EQ(*dm->namensfehler(QString(300, u'x')),
              QStringLiteral("Der Bezeichner '%1' kann nicht als Name einer Konfiguration "
                             "verwendet werden. Bitte wählen Sie einen anderen Bezeichner.")
                  .arg(QString(300, u'x')));
    // Same folder as an existing configuration.
    EXPECT_TRUE(dm->namensfehler(QStringLiteral("Firma_Nord")));
    EXPECT_TRUE(dm->namensfehler(QStringLiteral("Firma/Nord")));
    // The second argument leaves one configuration out of the comparison, so it doesn't collide
    // with its own name.
    EXPECT_FALSE(dm->namensfehler(QStringLiteral("Firma/Nord"), vorhanden.get()));
    // "a/../../b" is allowed because its slashes are replaced, which leaves one plain folder name
    // with no way upwards. "..." is an ordinary name, unlike "..".
    for (const char* name : {"Firma Süd", ".versteckt", "a:b", "...", "a/../../b"})
        EXPECT_FALSE(dm->namensfehler(QString::fromUtf8(name))) << name;
    EXPECT_EQ(*dm->namensfehler(QStringLiteral("Firma_Nord")),
              QStringLiteral("Es existiert bereits eine Konfiguration einer iPad-Applikation "
                             "'Firma_Nord'. Der gewählte Bezeichner muss jedoch eindeutig sein."));
}

// Names read from a stored data store that would share one folder: the first in tab order
// keeps it, a later one gets a free name (numbered), and the groups follow it.
TEST_F(DatenmodellApplikationen, StoredNamesThatShareAFolderAreMadeDistinct) {
    // In the second case "K_x" collides with "K/x" and would become "K_x 2", but a later entry
    // already holds that name, so it moves on to "K_x 3" and the later entry keeps its own. In the
    // last case "a/b" and "A_b" differ in case and count as distinct.
    const struct {
        const char* fall;
        QStringList gespeichert;
        QStringList erwartet;
    } faelle[] = {
        {"Schrägstrich und Unterstrich",
         {"Kollision/x", "Kollision_x"},
         {"Kollision/x", "Kollision_x 2"}},
        {"Nummer schon vergeben", {"K/x", "K_x", "K_x 2"}, {"K/x", "K_x 3", "K_x 2"}},
        {"derselbe Name zweimal",
         {"Gleich", "Gleich", "Gleich"},
         {"Gleich", "Gleich 2", "Gleich 3"}},
        {"ohne Kollision", {"a/b", "a_c", "A_b"}, {"a/b", "a_c", "A_b"}},
    };
    for (const auto& f : faelle) {
        // Hides the fixture's folder, so each case starts with an empty one and reads only its own
        // archive.
        QTemporaryDir ordner;
        KeyedArchiveWriter innen;
        QCborArray liste;
        for (const QString& name : f.gespeichert) liste.append(kodiert(konfiguration(name)));
        innen.encodeValue(QStringLiteral("applikationen"), liste);
        // Last name first, so a group that was rebuilt in list order would be noticed.
        innen.encodeValue(QStringLiteral("anbindungenServer"),
                          QCborArray{f.gespeichert.last(), f.gespeichert.first()});
        archivSchreiben(ordner.path(), innen);

        const auto dm = Datenmodell::init(ordner.path());
        EXPECT_EQ(namen(dm->applikationen()), f.erwartet) << f.fall;
        // A set drops duplicates, so it is as large as the list only when all folder forms differ.
        QSet<QString> formen;
        for (const auto& a : dm->applikationen())
            formen.insert(Datenmodell::transformationDateiname(a->name()));
        EXPECT_EQ(formen.size(), dm->applikationen().size()) << f.fall;
        // The groups hold the configurations they named when they were stored.
        ASSERT_EQ(dm->anbindungenServer().size(), 2) << f.fall;
        // indexOf finds the first position of the stored name. For "Gleich" three times that is 0,
        // so both group entries must point to the first configuration; for "Kollision_x" it is 1,
        // the one that has been renamed.
        EXPECT_EQ(dm->anbindungenServer().at(0),
                  dm->applikationen().at(f.gespeichert.indexOf(f.gespeichert.last())))
            << f.fall;
        EXPECT_EQ(dm->anbindungenServer().at(1), dm->applikationen().first()) << f.fall;
    }
}

}  // namespace

// What must be read together: everything a chain of link groups ties to a configuration.
// Names whose folder forms collide ("Kollision/x", "Kollision_x") never reach the store
// through the windows; should they meet all the same, the second is not written over the
// first's reports and passwords.
TEST_F(DatenmodellApplikationen, AConfigurationIsNeverSavedIntoAnothersFolder) {
    // This path belongs to the global Datenmodell, not to the fixture's folder. Leftovers of an
    // earlier run are removed first, since they could change the outcome.
    const QString daten = Datenmodell::datenmodell().pfad() + QStringLiteral("/applikationen/");
    QDir(daten + QStringLiteral("Kollision_x")).removeRecursively();
    QDir(daten + QStringLiteral("Kollision_x 2")).removeRecursively();
    QTemporaryDir ordnerA, ordnerB;
    // Unlike konfiguration(), this uses folders that can be written, so that a failed store points
    // to the name collision. The password serves as a mark that shows whose data was saved.
    const auto mit = [](const QString& name, const QString& pfad, const QString& passwort) {
        auto k = Applikationskonfiguration::init();
        k->setName(name);
        k->setApplikationsname(QStringLiteral("Velmora"));
        k->setPfad(pfad);
        k->datenmodell()->server()->setSynchronisierungFTPglobalPasswd(passwort);
        return k;
    };
    const auto dm = starten();
    // Filling the list directly goes past namensfehler(), which is the only way to get both names
    // in here.
    dm->applikationen() = {mit(QStringLiteral("Kollision/x"), ordnerA.path(), QStringLiteral("A")),
                           mit(QStringLiteral("Kollision_x"), ordnerB.path(), QStringLiteral("B"))};
    EXPECT_FALSE(dm->store());
    // The first keeps its folder and what it saved there.
    auto gelesen = mit(QStringLiteral("Kollision/x"), ordnerA.path(), QString());
    EXPECT_TRUE(gelesen->datenmodellApplikationLaden());
    EXPECT_EQ(gelesen->datenmodell()->server()->synchronisierungFTPglobalPasswd(),
              QStringLiteral("A"));
    // The second is not saved at all (it is logged, and the store reports the failure).
    EXPECT_TRUE(QDir(ordnerB.path()).isEmpty());
    // The folder lies outside the temporary ones and has to be removed by hand.
    QDir(daten + QStringLiteral("Kollision_x")).removeRecursively();
}

TEST_F(DatenmodellApplikationen, LinkClosureFollowsChainsOfGroups) {
    auto dm = starten();
    const auto a = konfiguration(QStringLiteral("A"));
    const auto b = konfiguration(QStringLiteral("B"));
    const auto c = konfiguration(QStringLiteral("C"));
    const auto d = konfiguration(QStringLiteral("D"));
    const auto fremd = konfiguration(QStringLiteral("Fremd"));
    dm->applikationen() = {a, b, c, d};
    dm->anbindungenMaterial() = {c, b};
    dm->anbindungenServer() = {a, b};
    dm->anbindungenMitarbeiter() = {d, fremd};
    // A shares a group with B, and B shares another with C, so C belongs to A's set without any
    // direct link. The starting configuration comes first, the others follow in list order: from C
    // the result is C, A, B.
    EXPECT_EQ(namen(dm->anbindungsverbund(a)), QStringList({"A", "B", "C"}));
    EXPECT_EQ(namen(dm->anbindungsverbund(c)), QStringList({"C", "A", "B"}));
    // A member outside the configuration list comes last.
    EXPECT_EQ(namen(dm->anbindungsverbund(d)), QStringList({"D", "Fremd"}));
    // Without its only group, a configuration is left with just itself.
    dm->anbindungenMitarbeiter().clear();
    EXPECT_EQ(namen(dm->anbindungsverbund(d)), QStringList({"D"}));
    EXPECT_TRUE(dm->anbindungsverbund(nullptr).isEmpty());
}

// The preparation before a configuration becomes active runs on the main thread only, and
// not for "none".
TEST_F(DatenmodellApplikationen, PreparationBeforeActivationOnTheMainThreadOnly) {
    auto dm = starten();
    const auto a = konfiguration(QStringLiteral("A"));
    const auto b = konfiguration(QStringLiteral("B"));
    QStringList vorbereitet;
    // The callback holds a reference to the local list, so the list must outlive every activation
    // that can still call it.
    dm->setVorbereitungAktivierung(
        [&](const std::shared_ptr<Applikationskonfiguration>& k) { vorbereitet << k->name(); });
    dm->setAktiveApplikation(a);
    dm->setAktiveApplikation(nullptr);
    // Joined at once, so the activation has finished before the checks and nothing runs at the
    // same time.
    std::thread([&] { dm->setAktiveApplikation(b); }).join();
    // Only the first of the three calls was prepared. The one from the other thread skipped the
    // preparation, but B still became active.
    EXPECT_EQ(vorbereitet, QStringList{"A"});
    EXPECT_EQ(dm->aktiveApplikation(), b);
    // A null callback switches the preparation off, and activating a configuration afterwards
    // still works.
    dm->setVorbereitungAktivierung(nullptr);
    dm->setAktiveApplikation(a);
    EXPECT_EQ(vorbereitet, QStringList{"A"});
}
