/*
 * Checks how row tables are stored as files in a folder, and how a catalogue of material groups
 * maps onto such files and back. Small helpers build base names, rows and catalogues, and the
 * tests then save, list the folder, load and compare. A convention number runs through nearly all
 * of it: 1 stands for names ending in .csv and 0 for bare names. The first part tests the naming
 * rules as plain functions, and the parameterised part repeats the save and load scenarios under
 * both conventions. Tests that touch files work in a temporary folder of their own, so exact
 * folder listings can be compared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KonfigurationTestHilfe.h"
#include "files/Stammdatentabellen.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "support/Protokoll.h"

namespace {

using S = Stammdatentabellen;

// The free-text name here has no hyphen after "Material", so it cannot clash with a group file,
// whose name starts with "Material-". Tests that need such a clash overwrite materialFreitext in
// their own copy.
S::Basisnamen basis() {
    return {QStringLiteral("Mitarbeiter"), QStringLiteral("Arbeiten"), QStringLiteral("Material"),
            QStringLiteral("MaterialFreitext"), QStringLiteral("Fahrtpauschalen")};
}

// Gives nested braces a definite type: {{"a", "b"}, {"ä"}} becomes two rows, the first with two
// cells and the second with one.
S::Zeilen zeilen(std::initializer_list<QStringList> z) { return S::Zeilen(z); }

// Lists plain files only, so folders created by a test do not show up. The result is sorted by
// name, which is why expected lists are sorted before they are compared.
QStringList dateien(const QString& ordner) {
    QStringList namen = QDir(ordner).entryList(QDir::Files, QDir::Name);
    return namen;
}

// Group names and row tables are two parallel lists joined only by their index. Appending to both
// in the same pass keeps entry n of one belonging to entry n of the other, and two groups may
// share a name.
DatenmodellMaterial katalog(const QList<std::pair<QString, S::Zeilen>>& gruppen) {
    DatenmodellMaterial m = DatenmodellMaterial::initOhneInhalt();
    for (const auto& [name, z] : gruppen) {
        m.materialauswahlGruppen().append(name);
        m.materialauswahl().append(z);
    }
    return m;
}

}  // namespace

TEST(StammdatentabellenTest, DateinameUndCodierungNachKonvention) {
    // Only convention 1 adds the extension. An unknown number such as 7 falls back to the bare
    // name, just as 0 does.
    EXPECT_EQ(S::csvDateiname(QStringLiteral("Auswahl3"), 1), QStringLiteral("Auswahl3.csv"));
    EXPECT_EQ(S::csvDateiname(QStringLiteral("Auswahl3"), 0), QStringLiteral("Auswahl3"));
    EXPECT_EQ(S::csvDateiname(QStringLiteral("Auswahl3"), 7), QStringLiteral("Auswahl3"));
    // The coding follows the same split: UTF-8 for convention 1, ISO Latin 9 for the other values
    // tried.
    EXPECT_EQ(S::csvCodierung(1), CSVTabelle::CodierungUTF8);
    EXPECT_EQ(S::csvCodierung(0), CSVTabelle::CodierungISOLatin9);
    EXPECT_EQ(S::csvCodierung(2), CSVTabelle::CodierungISOLatin9);
}

TEST(StammdatentabellenTest, BasisnamenAusDerTexttabelle) {
    const S::Basisnamen b =
        S::Basisnamen::zuApplikation(RessourcenManager::man()->applikationen().value(0));
    EXPECT_EQ(b.alle(), basis().alle());
}

TEST(StammdatentabellenTest, MaterialDateinamenMitGleichenNamenUndFreitextKollision) {
    const QStringList gruppen = {QStringLiteral("Standard"),  QStringLiteral("Kupfer"),
                                 QStringLiteral("Kupfer"),    QStringLiteral("Kupfer Rohre"),
                                 QStringLiteral("Rohr-DN20"), QStringLiteral("Größe")};
    // The group at index 0 takes the bare base name whatever it is called, so "Standard" does not
    // appear. The second "Kupfer" gets a 2, and a blank or a non-ASCII letter becomes one
    // underscore each: "Größe" turns into "Gr__e". A hyphen stays.
    EXPECT_EQ(S::materialauswahlDateinamen(gruppen, basis(), 0),
              (QStringList{"Material", "Material-Kupfer", "Material-Kupfer2",
                           "Material-Kupfer_Rohre", "Material-Rohr-DN20", "Material-Gr__e"}));
    // The distinguishing number belongs to the name and therefore stands before the extension.
    EXPECT_EQ(
        S::materialauswahlDateinamen(gruppen, basis(), 1),
        (QStringList{"Material.csv", "Material-Kupfer.csv", "Material-Kupfer2.csv",
                     "Material-Kupfer_Rohre.csv", "Material-Rohr-DN20.csv", "Material-Gr__e.csv"}));

    // A group whose base is the free-text materials' base name goes to that name with 2.
    S::Basisnamen b = basis();
    b.materialFreitext = QStringLiteral("Material-Freitext");
    EXPECT_EQ(S::materialauswahlDateinamen({"Standard", "Freitext"}, b, 0),
              (QStringList{"Material", "Material-Freitext2"}));
    // A generated name can take the one a later group would have had. The second "A" becomes
    // Material-A2, so the group really called "A2" finds that taken and gets a further 2, giving
    // Material-A22.
    EXPECT_EQ(
        S::materialauswahlDateinamen({"Standard", "A", "A", "A2"}, b, 1),
        (QStringList{"Material.csv", "Material-A.csv", "Material-A2.csv", "Material-A22.csv"}));
}

TEST(StammdatentabellenTest, GruppennamenGanzMitBindestrichUndNieDieBasisnamen) {
    S::Basisnamen b = basis();
    b.materialFreitext = QStringLiteral("Material-Freitext");
    // Covers the kinds of entry to tell apart: the base names with and without extension, a group
    // present in both forms, groups present in one form only, a foreign extension, an empty group
    // name after the hyphen, and a name that merely begins with "Material".
    const QStringList eintraege = {
        "Material",           "Material.csv",        "Material-Freitext", "Material-Freitext.csv",
        "Material-Rohr-DN20", "Material-Kupfer.csv", "Material-Kupfer",   "Material-Preise.pdf",
        "Material-",          "Materialien-X",       "Auswahl1",          "Material-Alt.csv"};
    // Convention 0: the files without extension, and other-convention files standing in for
    // a group that has no file of this convention.
    EXPECT_EQ(S::materialauswahlGruppennamenExtrahieren(eintraege, b, 0),
              (QStringList{"Rohr-DN20", "Kupfer", "Alt"}));
    // The result follows the order of the entries, not own convention first: "Rohr-DN20" exists
    // only as a bare file, yet still leads under convention 1. "Kupfer" has both files and is
    // reported once.
    EXPECT_EQ(S::materialauswahlGruppennamenExtrahieren(eintraege, b, 1),
              (QStringList{"Rohr-DN20", "Kupfer", "Alt"}));
}

// A group whose file name would not fit a folder entry (with the save's temporary ending)
// gets a cut one, kept unique; the group keeps its name and its rows.
TEST(StammdatentabellenTest, GruppennamenMitZuLangemDateinamen) {
    // "Material-" is 9 bytes, ".csv" 4, the temporary ending 15: 231 bytes are left.
    const auto k = [](qsizetype n, char16_t c = u'k') { return QString(n, QChar(c)); };
    // The cases sit on both sides of the limit. Without extension 231 characters fit and the 232nd
    // is cut; with ".csv" the limit drops by 4 to 227. Since "ä" is replaced by a one-byte
    // underscore, 231 of them still fit. In "a/../../b" the seven characters between the letters
    // all become underscores, so no path separator remains.
    const struct {
        QString gruppe;
        int konvention;
        QString datei;
    } faelle[] = {
        {QStringLiteral("Kupfer"), 0, QStringLiteral("Material-Kupfer")},
        {k(231), 0, "Material-" + k(231)},
        {k(232), 0, "Material-" + k(231)},
        {k(227), 1, "Material-" + k(227) + ".csv"},
        {k(228), 1, "Material-" + k(227) + ".csv"},
        {k(300), 0, "Material-" + k(231)},
        {k(231, u'ä'), 0, "Material-" + k(231, u'_')},  // the file-name form is ASCII
        {k(300, u'ä'), 1, "Material-" + k(227, u'_') + ".csv"},
        {QStringLiteral("a/../../b"), 0, QStringLiteral("Material-a_______b")},
    };
    // The tested group goes in second place, because the first one would receive the base name and
    // never show its own.
    for (const auto& f : faelle)
        EXPECT_EQ(S::materialauswahlDateinamen({"Standard", f.gruppe}, basis(), f.konvention),
                  (QStringList{S::csvDateiname("Material", f.konvention), f.datei}))
            << f.gruppe.size() << " " << f.konvention;
    // Names alike in their first 231 bytes stay apart, numbered within the limit.
    EXPECT_EQ(
        S::materialauswahlDateinamen({"Standard", k(300) + "a", k(300) + "b", k(231)}, basis(), 0),
        (QStringList{"Material", "Material-" + k(231), "Material-" + k(230) + "2",
                     "Material-" + k(230) + "3"}));

    // Written and read back under their full names.
    for (int konvention : {0, 1}) {
        QTemporaryDir dir;
        // Three of the names begin with at least 255 times "x" and so shorten to the same text,
        // while 150 times "ä" fits once it is replaced by underscores.
        DatenmodellMaterial m = katalog({{QStringLiteral("Standard"), zeilen({{"1"}})},
                                         {k(300, u'x'), zeilen({{"2"}})},
                                         {k(150, u'ä'), zeilen({{"3"}})},
                                         {k(255, u'x') + "eins", zeilen({{"4"}})},
                                         {k(255, u'x') + "zwei", zeilen({{"5"}})}});
        ASSERT_TRUE(
            S::materialSpeichern(m, dir.path(), basis(), konvention, CSVTabelle::CodierungUTF8))
            << konvention;
        // Five groups must give five files. If two shortened names coincided, one group would
        // overwrite the other and the count would drop.
        EXPECT_EQ(dateien(dir.path()).size(), 5);
        DatenmodellMaterial gelesen;
        // The full names have to be supplied before loading. The files carry only shortened and
        // replaced forms, from which the names could not be recovered.
        gelesen.materialauswahlGruppen() = m.materialauswahlGruppen();
        EXPECT_TRUE(S::materialLaden(gelesen, dir.path(), basis(), konvention).ok);
        EXPECT_EQ(gelesen.materialauswahlGruppen(), m.materialauswahlGruppen());
        EXPECT_EQ(gelesen.materialauswahl(), m.materialauswahl());
    }
}

TEST(StammdatentabellenTest, TabelleLadenUnterscheidetFehlendUndBeschaedigt) {
    QTemporaryDir dir;
    const QString gut = dir.filePath(QStringLiteral("gut"));
    // Rows of unequal length and a non-ASCII letter must survive. The later load call names no
    // coding, only the path.
    ASSERT_TRUE(S::speichern(gut, zeilen({{"a", "b"}, {"ä"}}), CSVTabelle::CodierungUTF8));
    const S::Tabelle t = S::laden(gut);
    EXPECT_EQ(t.status, S::Lesestatus::Gelesen);
    EXPECT_EQ(t.zeilen, zeilen({{"a", "b"}, {"ä"}}));
    // A missing file has a status of its own, so callers can tell "nothing there yet" from "there
    // but unreadable".
    EXPECT_EQ(S::laden(dir.filePath(QStringLiteral("fehlt"))).status, S::Lesestatus::Fehlt);
    // A folder in place of the file cannot be read.
    QDir(dir.path()).mkdir(QStringLiteral("ordner"));
    EXPECT_EQ(S::laden(dir.filePath(QStringLiteral("ordner"))).status, S::Lesestatus::Beschaedigt);
}

TEST(StammdatentabellenTest, LeerGeleseneDateiMitGespeichertenZeilenWirdProtokolliert) {
    QTemporaryDir dir;
    const QString voll = dir.filePath(QStringLiteral("Mitarbeiter"));
    const QString leer = dir.filePath(QStringLiteral("Arbeiten"));
    ASSERT_TRUE(S::speichern(voll, zeilen({{"Anna"}, {"Bernd"}}), CSVTabelle::CodierungUTF8));
    // The counterpart to the first file: a table saved without rows, for which reading nothing is
    // the expected outcome.
    ASSERT_TRUE(S::speichern(leer, zeilen({}), CSVTabelle::CodierungUTF8));
    // Replaces the two saved rows with bare line breaks, so the file still exists and can be read
    // but yields no row.
    ASSERT_TRUE(schreibeDatei(voll, "\n\r\n"));

    // Keeps only messages of the load function, so that other log entries do not disturb the
    // count.
    const auto meldungen = [] {
        return Protokoll::zeilen().filter(QStringLiteral("Stammdatentabellen:laden"));
    };
    Protokoll protokoll;
    // The empty table is loaded first, while the log must still be free of load messages. After
    // that, the single message can only come from the second file.
    EXPECT_TRUE(S::laden(leer).gelesen());
    EXPECT_TRUE(meldungen().isEmpty()) << meldungen().join(u'|').toStdString();
    const S::Tabelle t = S::laden(voll);
    EXPECT_TRUE(t.gelesen());
    EXPECT_TRUE(t.zeilen.isEmpty());
    // Has to be an ASSERT, because first() below needs a non-empty list.
    ASSERT_EQ(meldungen().size(), 1);
    EXPECT_TRUE(meldungen().first().contains(voll));
    // The count of two cannot come from the overwritten content, which holds no rows; it must have
    // been kept from the save.
    EXPECT_TRUE(meldungen().first().contains(QStringLiteral("2 Zeilen")));
}

// Runs each test once per convention. The fixture is built anew for every run, so the folder
// starts empty each time.
class MaterialgruppenTest : public ::testing::TestWithParam<int> {
  protected:
    QTemporaryDir dir;
    int konvention() const { return GetParam(); }
    QString name(const QString& basisname) const {
        return S::csvDateiname(basisname, konvention());
    }

    // Only the group names are handed to the second model, so rows that match afterwards must have
    // come from the files. EXPECT is used since ASSERT cannot return from a function with a
    // result.
    DatenmodellMaterial speichernUndLaden(const DatenmodellMaterial& m) {
        EXPECT_TRUE(
            S::materialSpeichern(m, dir.path(), basis(), konvention(), CSVTabelle::CodierungUTF8));
        DatenmodellMaterial gelesen;
        gelesen.setMaterialauswahlGruppen(m.materialauswahlGruppen());
        EXPECT_TRUE(S::materialLaden(gelesen, dir.path(), basis(), konvention()).ok);
        return gelesen;
    }
};

TEST_P(MaterialgruppenTest, GruppenKommenUnveraendertZurueck) {
    // Same names twice, a blank, a hyphen, a name like group 0, letters beyond ASCII.
    const DatenmodellMaterial m = katalog({{"Standard", zeilen({{"S1"}})},
                                           {"Kupfer", zeilen({{"K1"}})},
                                           {"Kupfer", zeilen({{"K2"}, {"K3"}})},
                                           {"Kupfer Rohre", zeilen({{"R"}})},
                                           {"Rohr-DN20", zeilen({{"D"}})},
                                           {"Standard", zeilen({{"S2"}})},
                                           {"Größe", zeilen({})}});
    // The second round saves over the files of the first. Names already in the folder must not
    // push the numbering on, so "Kupfer2" stays and no "Kupfer3" appears.
    for (int runde = 0; runde < 2; ++runde) {
        const DatenmodellMaterial gelesen = speichernUndLaden(m);
        EXPECT_EQ(gelesen.materialauswahlGruppen(), m.materialauswahlGruppen());
        EXPECT_EQ(gelesen.materialauswahl(), m.materialauswahl());
    }
    // Seven groups, seven files: the empty group "Größe" gets one too, and the later "Standard"
    // becomes Material-Standard since only index 0 uses the base name.
    QStringList erwartet = {
        name("Material"),         name("Material-Gr__e"),        name("Material-Kupfer"),
        name("Material-Kupfer2"), name("Material-Kupfer_Rohre"), name("Material-Rohr-DN20"),
        name("Material-Standard")};
    // The order depends on the convention: bare "Material" sorts first, but "Material.csv" comes
    // after "Material-Kupfer.csv", as a hyphen sorts before a dot.
    erwartet.sort();
    EXPECT_EQ(dateien(dir.path()), erwartet);
}

TEST_P(MaterialgruppenTest, UebrigeDateienWerdenGruppenGruppenOhneDateiEntfallen) {
    ASSERT_TRUE(S::speichern(dir.filePath(name("Material")), zeilen({{"S"}}), 0));
    ASSERT_TRUE(S::speichern(dir.filePath(name("Material-Alt")), zeilen({{"A"}}), 0));
    // The other convention's file of a group with no file of this convention.
    ASSERT_TRUE(S::speichern(dir.filePath(S::csvDateiname("Material-Neu", 1 - konvention())),
                             zeilen({{"N"}}), 0));
    DatenmodellMaterial m;
    m.setMaterialauswahlGruppen({"Standard", "Fehlt"});
    const S::Ergebnis e = S::materialLaden(m, dir.path(), basis(), konvention());
    EXPECT_TRUE(e.ok);
    // Known groups with a file keep their place, and groups found in the folder follow. "Fehlt" is
    // dropped together with its rows, which does not count as a failure.
    EXPECT_EQ(m.materialauswahlGruppen(), (QStringList{"Standard", "Alt", "Neu"}));
    EXPECT_EQ(m.materialauswahl(), (QList<DatenmodellMaterial::Gruppe>{
                                       zeilen({{"S"}}), zeilen({{"A"}}), zeilen({{"N"}})}));
}

TEST_P(MaterialgruppenTest, SpeichernEntferntNurUngenutzteGruppendateien) {
    for (const QString& n :
         {name("Material-Alt"), S::csvDateiname("Material-Alt2", 1 - konvention()),
          QStringLiteral("Material-Preise.pdf"), name("MaterialFreitext"),
          QStringLiteral("Material-mit Blank")})
        ASSERT_TRUE(S::speichern(dir.filePath(n), zeilen({{"x"}}), 0));
    const DatenmodellMaterial m = katalog({{"Standard", zeilen({})}, {"Neu", zeilen({{"n"}})}});
    ASSERT_TRUE(S::materialSpeichern(m, dir.path(), basis(), konvention(), 0));
    // Both unused group files go, whichever convention they follow. The PDF, the free-text table
    // and the name with a blank stay; a generated group name would have an underscore in place of
    // that blank.
    QStringList erwartet = {name("Material"), name("Material-Neu"), name("MaterialFreitext"),
                            QStringLiteral("Material-Preise.pdf"),
                            QStringLiteral("Material-mit Blank")};
    erwartet.sort();
    EXPECT_EQ(dateien(dir.path()), erwartet);
}

TEST_P(MaterialgruppenTest, FehlgeschlagenesSchreibenEntferntNichts) {
    ASSERT_TRUE(S::speichern(dir.filePath(name("Material-Alt")), zeilen({{"A"}}), 0));
    // A folder where a group file has to go makes that write fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(name("Material-Neu")));
    const DatenmodellMaterial m = katalog({{"Standard", zeilen({})}, {"Neu", zeilen({{"n"}})}});
    EXPECT_FALSE(S::materialSpeichern(m, dir.path(), basis(), konvention(), 0));
    // "Alt" is no longer in the catalogue and would normally be removed. Clean-up must not happen
    // after a failed write, or its rows would be lost without the new state being complete.
    EXPECT_TRUE(QFile::exists(dir.filePath(name("Material-Alt"))));
}

TEST_P(MaterialgruppenTest, BeschaedigteGruppendateiLaesstDasLadenScheitern) {
    ASSERT_TRUE(S::speichern(dir.filePath(name("Material")), zeilen({{"S"}}), 0));
    ASSERT_TRUE(QDir(dir.path()).mkdir(name("Material-Kaputt")));  // cannot be read
    DatenmodellMaterial m;
    m.setMaterialauswahlGruppen({"Standard", "Kaputt"});
    const S::Ergebnis e = S::materialLaden(m, dir.path(), basis(), konvention());
    // Unlike a missing file, an unreadable one must not make its group vanish quietly: the load
    // fails and reports the full path.
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.beschaedigt, QStringList{dir.filePath(name("Material-Kaputt"))});
}

INSTANTIATE_TEST_SUITE_P(Konventionen, MaterialgruppenTest, ::testing::Values(0, 1));

// Convention 1 removes the bare tables and 0 the .csv ones, while 2 removes nothing. The address
// book keeps its .csv form only if both convention and address book format are 1. Group files such
// as Material-X are left alone throughout.
TEST(StammdatentabellenTest, LoeschungDerAnderenKonvention) {
    const struct {
        int konvention;
        int adressbuchformat;
        QStringList bleiben;
    } faelle[] = {
        {1, 0, {"Auswahl1.csv", "Mitarbeiter.csv", "adressbuch", "Material-X"}},
        {1, 1, {"Auswahl1.csv", "Mitarbeiter.csv", "adressbuch.csv", "Material-X"}},
        {0, 0, {"Auswahl1", "Mitarbeiter", "adressbuch", "Material-X"}},
        {0, 1, {"Auswahl1", "Mitarbeiter", "adressbuch", "Material-X"}},
        {2,
         0,
         {"Auswahl1", "Auswahl1.csv", "Mitarbeiter", "Mitarbeiter.csv", "adressbuch",
          "adressbuch.csv", "Material-X"}},
    };
    for (const auto& f : faelle) {
        QTemporaryDir dir;
        for (const char* n : {"Auswahl1", "Auswahl1.csv", "Mitarbeiter", "Mitarbeiter.csv",
                              "adressbuch", "adressbuch.csv", "Material-X"})
            ASSERT_TRUE(schreibeDatei(dir.filePath(QLatin1String(n)), "x"));
        S::loeschungCSVDateien(dir.path(), basis(), f.konvention, f.adressbuchformat);
        QStringList bleiben = f.bleiben;
        bleiben.sort();
        EXPECT_EQ(dateien(dir.path()), bleiben) << f.konvention << "/" << f.adressbuchformat;
    }
}
