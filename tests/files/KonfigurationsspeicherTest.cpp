/*
 * Runs the configuration storage against real folders and checks what reaches the disk and what
 * comes back. Many tests follow one path: fill a model, save, perhaps tamper with a file, restart
 * with a fresh model over the same folders, load and compare. The restart matters because the old
 * model would still hold the values and hide a load that reads nothing. Others watch inodes, file
 * bytes and notification counts to tell a skipped write from a repeated one. State the storage
 * keeps between calls is tested as well: whether it counts as loaded, which files are damaged, and
 * which replaced characters wait to be collected.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QMap>

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>

#include "KonfigurationTestHilfe.h"
#include "files/Adressbuch.h"
#include "files/Bilddatei.h"
#include "files/Einstellungsdatei.h"
#include "files/Persistenzdaten.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/Benachrichtigungen.h"
#include "platform/KeyedArchive.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"

namespace {

using Zeilen = QList<QStringList>;

// A picture of 4 by 3 pixels in one colour; the last valid pixel is (3, 2), which a later test
// changes alone.
QImage bild(QColor farbe) {
    QImage b(4, 3, QImage::Format_ARGB32);
    b.fill(farbe);
    return b;
}

// A configuration with something in every file.
void fuellen(DatenmodellApplikation& m) {
    // The ampersand has to be escaped in the XML of the settings file and the ß encoded, so this
    // text also tests that way there and back.
    m.setFussnote(QStringLiteral("Fuß & Note"));
    m.setSteuersatz(7.0);
    *m.mitarbeiterauswahl() = Zeilen{{"Anna", "45,00"}, {"Bernd", "40,00"}};
    *m.arbeitenauswahl() = Zeilen{{"Montage"}};
    *m.materialfreitextauswahl() = Zeilen{{"Kleinteile"}};
    *m.fahrtpauschalenauswahl() = Zeilen{{"Zone 1", "10,00"}};
    m.zusatzfelder()->setAuswahlliste(4, Zeilen{{"rot"}, {"blau"}});
    // The space in "Kupfer Rohre" becomes an underscore in the file name Material-Kupfer_Rohre, so
    // the group's real name cannot be regained from the file name alone.
    m.material()->setMaterialauswahlGruppen({"Standard", "Kupfer Rohre", "Rohr-DN20"});
    // Rows belong to the groups above by position. The third group is empty on purpose: it must
    // come back as a group without rows and not vanish.
    m.material()->setMaterialauswahl({Zeilen{{"1", "Schraube"}}, Zeilen{{"2", "Rohr"}}, Zeilen{}});
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Müller GmbH"));
    m.adressbuch()->eintraege().append(eintrag);
    m.setAuftragnehmerLogo(bild(Qt::red));
    m.server()->setSynchronisierungFTPglobalPasswd(QStringLiteral("geheim"));
    m.server()->setMitarbeiterauswahlFTP(
        std::make_shared<DatenmodellServereinstellungen::Zeilenliste>(
            DatenmodellServereinstellungen::Zeilenliste{{"Anna", "ftp", "a", "pw"}}));
    // One report object is both the list's entry and the current report. The counter stands on 18,
    // one past the report's own 17, so a load that mixed up the two numbers would be noticed.
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(QStringLiteral("17"));
    m.stundenberichte()->setListe({b});
    m.setAktuellerBericht(b);
    m.setBerichtNr(18);
}

// Names of the plain files in sorted order; hidden files are left out.
QStringList dateien(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(KonfigurationsspeicherTest, GanzeKonfigurationUebersteht) {
    // The loop value sets both the naming convention and the address book format, so the two
    // change together from one pass to the next.
    for (int konvention : {0, 1}) {
        Testkonfiguration k;
        fuellen(*k.modell);
        k.modell->setDateinamenkonventionTextbausteine(konvention);
        k.modell->setAdressbuchSpeicherformat(konvention);
        ASSERT_TRUE(k.speicher->speichern()) << konvention;
        // The settings text serves as a fingerprint of the model: rendered again after the load it
        // must be identical, which covers the settings without comparing them one by one.
        const QString einstellungen = Einstellungsdatei::erzeugen(*k.modell);

        k.neuStarten();
        ASSERT_TRUE(k.speicher->laden()) << konvention;
        const DatenmodellApplikation& m = *k.modell;
        EXPECT_TRUE(k.speicher->geladen());
        EXPECT_EQ(Einstellungsdatei::erzeugen(m), einstellungen);
        EXPECT_EQ(*m.mitarbeiterauswahl(), (Zeilen{{"Anna", "45,00"}, {"Bernd", "40,00"}}));
        EXPECT_EQ(*m.arbeitenauswahl(), Zeilen{{"Montage"}});
        EXPECT_EQ(*m.materialfreitextauswahl(), Zeilen{{"Kleinteile"}});
        EXPECT_EQ(*m.fahrtpauschalenauswahl(), (Zeilen{{"Zone 1", "10,00"}}));
        EXPECT_EQ(m.zusatzfelder()->auswahlliste(4), (Zeilen{{"rot"}, {"blau"}}));
        EXPECT_EQ(m.material()->materialauswahlGruppen(),
                  (QStringList{"Standard", "Kupfer Rohre", "Rohr-DN20"}));
        EXPECT_EQ(m.material()->materialauswahl(),
                  (QList<DatenmodellMaterial::Gruppe>{Zeilen{{"1", "Schraube"}},
                                                      Zeilen{{"2", "Rohr"}}, Zeilen{}}));
        // Asserted, not just expected, because at(0) on the next line needs an entry to be there.
        ASSERT_EQ(m.adressbuch()->eintraege().size(), 1);
        EXPECT_EQ(m.adressbuch()->eintraege().at(0)->firma(), QStringLiteral("Müller GmbH"));
        EXPECT_EQ(m.auftragnehmerLogo().pixelColor(1, 1), QColor(Qt::red));
        // Nothing ever set this picture, so its file is missing; that must give a null image and
        // must not fail the load.
        EXPECT_TRUE(m.hintergrundFolgeseiten().isNull());
        EXPECT_EQ(m.server()->synchronisierungFTPglobalPasswd(), QStringLiteral("geheim"));
        EXPECT_EQ(m.server()->mitarbeiterauswahlFTP()->size(), 1);
        EXPECT_EQ(m.aktuellerBericht()->berichtNrAktuell(), QStringLiteral("17"));
        EXPECT_EQ(m.berichtNr(), 18);
    }
}

// A save rewrites only the files whose bytes change; a changed list is always written.
TEST(KonfigurationsspeicherTest, SpeichernSchreibtNurGeaenderteDateien) {
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    // Maps each file's path to its inode and its bytes. A new inode under the same path shows that
    // the file was replaced even if the bytes are equal, which comparing contents alone would
    // miss.
    const auto stand = [&] {
        QMap<QString, std::pair<ino_t, QByteArray>> dateien;
        for (const QString& ordner : {k.ordner, k.anwendung})
            for (const QFileInfo& info : QDir(ordner).entryInfoList(QDir::Files)) {
                // lstat looks at the entry itself and does not follow a symbolic link.
                struct stat st {};
                ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
                dateien.insert(info.filePath(), {st.st_ino, *dateiinhalt(info.filePath())});
            }
        return dateien;
    };
    const auto vorher = stand();
    // Makes sure that both folders together really hold a good number of files; with hardly any,
    // the comparison below would prove nothing.
    ASSERT_GT(vorher.size(), 10);

    *k.modell->mitarbeiterauswahl() = Zeilen{{"Anna", "45,00"}, {"Berta", "40,00"}};
    ASSERT_TRUE(k.speicher->speichern());
    const auto nachher = stand();
    // The second save may neither add nor remove a file, so every old path can be looked up in the
    // new state.
    ASSERT_EQ(nachher.keys(), vorher.keys());
    EXPECT_NE(nachher.value(k.datei("Mitarbeiter")).second,
              vorher.value(k.datei("Mitarbeiter")).second);
    int unveraendert = 0;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        // A file with changed bytes had to be written and is left out; the inode must stay the
        // same just for those whose bytes did.
        if (nachher.value(it.key()).second != it->second) continue;
        EXPECT_EQ(nachher.value(it.key()).first, it->first) << it.key().toStdString();
        ++unveraendert;
    }
    // Up to three files may change, the employee table among them. With 12 files, for example, at
    // least 9 must have kept their bytes, so a save that alters everything cannot pass by skipping
    // the loop's check.
    EXPECT_GE(unveraendert, vorher.size() - 3);

    k.neuStarten();
    ASSERT_TRUE(k.speicher->laden());
    EXPECT_EQ(*k.modell->mitarbeiterauswahl(), (Zeilen{{"Anna", "45,00"}, {"Berta", "40,00"}}));
}

// Takes one folder through convention 1, then 0, then 1 again. Each successful save removes the
// files named by the convention it leaves; otherwise a table would lie there twice, one copy out
// of date and ready to be read after the next switch.
TEST(KonfigurationsspeicherTest, NachErfolgreichemSpeichernIstDieAndereKonventionWeg) {
    Testkonfiguration k;
    fuellen(*k.modell);
    k.modell->setDateinamenkonventionTextbausteine(1);
    ASSERT_TRUE(k.speicher->speichern());
    EXPECT_TRUE(QFile::exists(k.datei("Mitarbeiter.csv")));
    EXPECT_TRUE(QFile::exists(k.datei("Material-Kupfer_Rohre.csv")));
    k.modell->setDateinamenkonventionTextbausteine(0);
    ASSERT_TRUE(k.speicher->speichern());
    // An empty result here means that no file of convention 1 is left, whatever table it belonged
    // to.
    EXPECT_EQ(dateien(k.ordner).filter(QStringLiteral(".csv")), QStringList());
    EXPECT_TRUE(QFile::exists(k.datei("Mitarbeiter")));
    EXPECT_TRUE(QFile::exists(k.datei("Material-Kupfer_Rohre")));
    EXPECT_TRUE(QFile::exists(k.datei("Auswahl16")));
    k.modell->setDateinamenkonventionTextbausteine(1);
    ASSERT_TRUE(k.speicher->speichern());
    EXPECT_FALSE(QFile::exists(k.datei("Mitarbeiter")));
    EXPECT_FALSE(QFile::exists(k.datei("Material-Kupfer_Rohre")));
    EXPECT_FALSE(QFile::exists(k.datei("Auswahl16")));
}

TEST(KonfigurationsspeicherTest, NeueKonfigurationOhneDateien) {
    Testkonfiguration k;
    // Nothing there yet: the load fails (the address book is missing, among others) but
    // nothing counts as damaged, so the first save may write everything.
    EXPECT_FALSE(k.speicher->laden());
    EXPECT_TRUE(k.speicher->geladen());
    // A load that finds no report makes one itself, puts it in the list and makes it the current
    // one, so the model is never left without a current report here.
    EXPECT_EQ(k.modell->stundenberichte()->size(), 1);
    EXPECT_EQ(k.modell->aktuellerBericht(), k.modell->stundenberichte()->at(0));
    // The first report has the first number; the counter stands on the next.
    EXPECT_EQ(k.modell->aktuellerBericht()->berichtNrAktuell(), QStringLiteral("1"));
    EXPECT_EQ(k.modell->berichtNr(), 2);
    EXPECT_TRUE(k.modell->arbeitsauftraegeNeu()->isEmpty());
    EXPECT_EQ(k.modell->server()->synchronisierungFTPglobal(), QString());
    // The group "Standard" is there without a material file, too.
    EXPECT_EQ(k.modell->material()->materialauswahlGruppen(), QStringList{"Standard"});
    // As geladen() is true, this plain save is not held back. It writes the files whose absence
    // failed the first load, and so the next load succeeds.
    EXPECT_TRUE(k.speicher->speichern());
    EXPECT_TRUE(k.speicher->laden());

    // Only the address book missing: still a failure.
    QFile::remove(k.datei(k.modell->dateinameAdressbuch()));
    EXPECT_FALSE(k.speicher->laden());
    // The two answers part here: laden() reports the missing file, while geladen() would turn
    // false just for a damaged one and block automatic saves.
    EXPECT_TRUE(k.speicher->geladen());
}

// A null image in the model stands for "no picture". The save has to remove the file then, or the
// old logo would be back after the next load.
TEST(KonfigurationsspeicherTest, OhneBildWirdDieBilddateiEntfernt) {
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    ASSERT_TRUE(QFile::exists(k.datei("logo")));
    k.modell->setAuftragnehmerLogo(QImage());
    EXPECT_TRUE(k.speicher->speichern());
    EXPECT_FALSE(QFile::exists(k.datei("logo")));
}

// The file's inode number, or 0 if the path cannot be examined. Comparing it before and after a
// save shows whether the file was replaced.
ino_t inode(const QString& pfad) {
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_ino : 0;
}

// An image file read and still holding the model's image is neither encoded nor written
// again; every change of the image, or of the file behind the program's back, is written.
TEST(KonfigurationsspeicherTest, BilddateiNurBeiAenderungGeschrieben) {
    const QDateTime vorEinerStunde = QDateTime::currentDateTime().addSecs(-3600);
    // The file as the load finds it, old enough that its times tell every later change.
    const auto gealtert = [&](Testkonfiguration& k) {
        // ReadWrite without Truncate gives the open handle that setFileTime needs and leaves the
        // bytes as they are.
        QFile f(k.datei("logo"));
        // This sets the modification time alone. The system moves the change time on by itself and
        // offers no call to set it back, so a file altered after the load still differs in that
        // from the one that was read.
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(vorEinerStunde, QFileDevice::FileModificationTime);
    };
    // Encodes a picture in memory so that the test can put a valid PNG in place by itself, past
    // the storage.
    const auto pngVon = [](const QImage& b) {
        QByteArray png;
        QBuffer puffer(&png);
        puffer.open(QIODevice::WriteOnly);
        b.save(&puffer, "png");
        return png;
    };
    const struct {
        const char* fall;
        // Returns nothing because the ASSERT macros used inside require a void function. A failed
        // one ends the callback, not the test around it.
        std::function<void(Testkonfiguration&)> aenderung;
        QColor erwartet;  // what the file holds after the save
    } faelle[] = {
        {"new image", [&](Testkonfiguration& k) { k.modell->setAuftragnehmerLogo(bild(Qt::blue)); },
         Qt::blue},
        {"one pixel of the image",
         [&](Testkonfiguration& k) {
             // Changes just the last pixel. The colour check reads (0, 0), which stays red, so it
             // is the comparison of the whole images further down that shows whether this change
             // reached the file.
             QImage b = k.modell->auftragnehmerLogo();
             b.setPixelColor(3, 2, Qt::blue);
             k.modell->setAuftragnehmerLogo(b);
         },
         Qt::red},
        {"file rewritten in place, its time set back",
         [&](Testkonfiguration& k) {
             // Writes over the existing file, so its place in the folder stays the same and its
             // modification time is set back as well. The model still holds the red logo, and the
             // save must put it in place of the green one.
             ASSERT_TRUE(schreibeDatei(k.datei("logo"), pngVon(bild(Qt::green))));
             ASSERT_TRUE(gealtert(k));
         },
         Qt::red},
        {"file replaced, its time set back",
         [&](Testkonfiguration& k) {
             // Removing the file first makes the next line create a new one, unlike the case
             // above, which writes into the old one.
             ASSERT_TRUE(QFile::remove(k.datei("logo")));
             ASSERT_TRUE(schreibeDatei(k.datei("logo"), pngVon(bild(Qt::green))));
             ASSERT_TRUE(gealtert(k));
         },
         Qt::red},
    };
    for (const auto& f : faelle) {
        Testkonfiguration k;
        fuellen(*k.modell);
        ASSERT_TRUE(k.speicher->speichern()) << f.fall;
        ASSERT_TRUE(gealtert(k)) << f.fall;
        k.neuStarten();
        ASSERT_TRUE(k.speicher->laden()) << f.fall;
        // Unchanged, the file stays as it is.
        const ino_t vorher = inode(k.datei("logo"));
        ASSERT_TRUE(k.speicher->speichern()) << f.fall;
        // Writing the same picture again would leave an equal image behind, so the inode is what
        // tells that the save left the file alone.
        ASSERT_EQ(inode(k.datei("logo")), vorher) << f.fall;

        f.aenderung(k);
        ASSERT_TRUE(k.speicher->speichern()) << f.fall;
        const Bilddatei::Ergebnis gelesen = Bilddatei::laden(k.datei("logo"));
        ASSERT_EQ(gelesen.status, Bilddatei::Status::Gelesen) << f.fall;
        EXPECT_EQ(gelesen.bild.pixelColor(0, 0), f.erwartet) << f.fall;
        // QImage counts images of different pixel formats as unequal. The file may come back in
        // another format than the model's ARGB32, so the model's image is converted before the
        // comparison.
        EXPECT_EQ(gelesen.bild,
                  k.modell->auftragnehmerLogo().convertToFormat(gelesen.bild.format()))
            << f.fall;
    }

    // A file in another format is written as PNG at the next save, as before.
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    // The name "logo" has no suffix from which the format could be taken, so it is passed
    // explicitly.
    ASSERT_TRUE(bild(Qt::red).save(k.datei("logo"), "jpeg"));
    ASSERT_TRUE(gealtert(k));
    k.neuStarten();
    ASSERT_TRUE(k.speicher->laden());
    ASSERT_TRUE(k.speicher->speichern());
    // An unchanged model is not enough to keep the file: the format found at the load counts as
    // well.
    EXPECT_EQ(Bilddatei::laden(k.datei("logo")).format, QByteArray("png"));
}

TEST(KonfigurationsspeicherTest, UnlesbaresBildBleibtUnberuehrt) {
    Testkonfiguration k;
    ASSERT_TRUE(k.speicher->speichern());
    ASSERT_TRUE(schreibeDatei(k.datei("logo"), "%PDF-1.4 kein Bild für uns"));
    k.speicher->laden();
    EXPECT_TRUE(k.modell->auftragnehmerLogo().isNull());
    // The model has no logo, which normally makes the save remove the file. Here the load found
    // something it could not read, so the content must stay. That this plain save succeeds also
    // shows that an unreadable picture does not block saving, unlike a damaged table.
    EXPECT_TRUE(k.speicher->speichern());
    EXPECT_EQ(dateiinhalt(k.datei("logo")), QByteArray("%PDF-1.4 kein Bild für uns"));
    // A new logo replaces it.
    k.modell->setAuftragnehmerLogo(bild(Qt::blue));
    EXPECT_TRUE(k.speicher->speichern());
    EXPECT_EQ(Bilddatei::laden(k.datei("logo")).status, Bilddatei::Status::Gelesen);
}

// The two folders are treated apart. With the configuration folder gone, the save reports a
// failure and does not make the folder again, but it still writes the reports and the access data
// to the application folder, so they are not lost along with it.
TEST(KonfigurationsspeicherTest, FehlenderKonfigurationsordner) {
    Testkonfiguration k;
    fuellen(*k.modell);
    k.modell->setDateinamenkonventionTextbausteine(1);
    ASSERT_TRUE(QDir(k.ordner).removeRecursively());
    EXPECT_FALSE(k.speicher->speichern());
    EXPECT_FALSE(QFileInfo::exists(k.ordner));
    EXPECT_TRUE(QFile::exists(k.anwendungsdatei(Persistenzdaten::dateiname)));
    EXPECT_TRUE(QFile::exists(k.anwendungsdatei(Persistenzdaten::dateinameMitarbeiterFTP)));
}

// Writing a file never makes up its folder: a vanished configuration folder (a deleted one,
// an unmounted share) gets no lone file, and each writer reports the failure.
TEST(KonfigurationsspeicherTest, SchreiberLegenKeinenOrdnerAn) {
    QTemporaryDir wurzel;
    // Only a path; the folder must stay missing until all the cases below have run.
    const QString weg = wurzel.path() + QStringLiteral("/weg");
    const struct {
        const char* fall;
        std::function<bool()> schreiben;
    } faelle[] = {
        {"Tabelle",
         [&] {
             return Stammdatentabellen::speichern(weg + QStringLiteral("/Mitarbeiter"),
                                                  Zeilen{{"Anna"}}, 0);
         }},
        {"Bild",
         [&] { return Bilddatei::bildSpeichern(bild(Qt::red), weg + QStringLiteral("/logo")); }},
        {"Material",
         [&] {
             DatenmodellMaterial material;
             material.setMaterialauswahlGruppen({"Standard", "Kupfer"});
             material.setMaterialauswahl({Zeilen{{"1"}}, Zeilen{{"2"}}});
             return Stammdatentabellen::materialSpeichern(
                 material, weg,
                 Stammdatentabellen::Basisnamen::zuApplikation(
                     RessourcenManager::man()->applikationen().value(0)),
                 0, 0);
         }},
    };
    for (const auto& f : faelle) {
        // Both checks are needed: the writer has to report the failure, and it must not have made
        // the folder on the way, which would also let the following cases succeed.
        EXPECT_FALSE(f.schreiben()) << f.fall;
        EXPECT_FALSE(QFileInfo::exists(weg)) << f.fall;
    }
    // The application folder is the program's own: saving makes it.
    DatenmodellApplikation modell(nullptr);
    // Comes last because it makes the folder that the cases above need missing. The path lies two
    // levels deeper, so three folders have to be made in one go.
    EXPECT_TRUE(Persistenzdaten::speichern(modell, weg + QStringLiteral("/a/b")));
    EXPECT_TRUE(QFileInfo::exists(weg + QStringLiteral("/a/b/persistenzdaten")));
}

TEST(KonfigurationsspeicherTest, FehlgeschlagenesSpeichernLaesstDieAndereKonventionStehen) {
    Testkonfiguration k;
    ASSERT_TRUE(schreibeDatei(k.datei("Mitarbeiter"), "alt"));
    k.modell->setDateinamenkonventionTextbausteine(1);
    // A folder under the table's own name makes this one write fail while the other tables can
    // still be written.
    ASSERT_TRUE(QDir(k.ordner).mkdir(QStringLiteral("Arbeiten.csv")));  // cannot be written
    EXPECT_FALSE(k.speicher->speichern());
    // Tidying up depends on the whole save, not on the single table: Mitarbeiter.csv was written,
    // and the old Mitarbeiter stays all the same because Arbeiten.csv failed. Removing old files
    // table by table would leave the folder split between the two conventions.
    EXPECT_TRUE(QFile::exists(k.datei("Mitarbeiter")));
    EXPECT_TRUE(QFile::exists(k.datei("Mitarbeiter.csv")));
}

// Each damaged file: the load fails, the configuration counts as not loaded, automatic
// saves write nothing, the user's own save writes and ends the state.
TEST(KonfigurationsspeicherTest, BeschaedigteDateienWerdenNieDurchStandardwerteErsetzt) {
    const struct {
        const char* fall;
        // Chooses the folder of the damaged file: true for the application folder, false for the
        // configuration folder.
        bool anwendungsordner;
        QString datei;
        // The short byte strings end with the first byte of a two-byte UTF-8 character whose
        // second byte is missing, so the text breaks off inside a character.
        QByteArray inhalt;
        // Cases that give four values keep this default; those that damage the address book as a
        // table name the CSV format.
        int adressbuchSpeicherformat = Adressbuch::SpeicherformatXCard;
    } faelle[] = {
        {"Einstellungen", false, QStringLiteral("einstellungen"), "<einstellungen><version>"},
        {"Einstellungen leer", false, QStringLiteral("einstellungen"), ""},
        {"Tabelle", false, QStringLiteral("Mitarbeiter"), "Anna;\xC3\xA4\xC3"},
        {"Materialgruppe", false, QStringLiteral("Material-Kupfer_Rohre"), "\xC3\xA4\xC3"},
        {"Auswahlliste", false, QStringLiteral("Auswahl7"), "\xC3\xA4\xC3"},
        {"Adressbuch", false, QStringLiteral("adressbuch"), "<?xml version=\"1.0\"?><vcards><"},
        {"Persistenzdaten", true, Persistenzdaten::dateiname, "kein Archiv"},
        {"Zugänge", true, Persistenzdaten::dateinameMitarbeiterFTP, "nicht verdeckt"},
        // Zero-filled files, as a crash can leave them, are damaged too.
        {"Tabelle genullt", false, QStringLiteral("Mitarbeiter"), QByteArray(300, '\0')},
        {"Materialgruppe genullt", false, QStringLiteral("Material-Kupfer_Rohre"),
         QByteArray(300, '\0')},
        {"Auswahlliste genullt", false, QStringLiteral("Auswahl7"), QByteArray(30, '\0')},
        {"Adressbuch genullt", false, QStringLiteral("adressbuch"), QByteArray(300, '\0')},
        {"Adressbuch als Tabelle genullt", false, QStringLiteral("adressbuch"),
         QByteArray(300, '\0'), Adressbuch::SpeicherformatCSV},
        {"Adressbuch als Tabelle mit genulltem Ende", false, QStringLiteral("adressbuch"),
         QByteArray("Firma;Name\nM\xC3\xBCller GmbH;\n") + QByteArray(64, '\0'),
         Adressbuch::SpeicherformatCSV},
    };
    for (const auto& f : faelle) {
        Testkonfiguration k;
        fuellen(*k.modell);
        k.modell->setAdressbuchSpeicherformat(f.adressbuchSpeicherformat);
        // A complete, valid save comes first, so that the one file overwritten next is the sole
        // damage in each case.
        ASSERT_TRUE(k.speicher->speichern()) << f.fall;
        const QString pfad = f.anwendungsordner ? k.anwendungsdatei(f.datei) : k.datei(f.datei);
        ASSERT_TRUE(schreibeDatei(pfad, f.inhalt)) << f.fall;
        // Read after the damage was done. In the cases that damage Mitarbeiter or einstellungen
        // these already hold the broken bytes, and the comparison after the refused save covers
        // them too.
        const auto mitarbeiterVorher = dateiinhalt(k.datei("Mitarbeiter"));
        const auto einstellungenVorher = dateiinhalt(k.datei("einstellungen"));

        k.neuStarten();
        EXPECT_FALSE(k.speicher->laden()) << f.fall;
        EXPECT_FALSE(k.speicher->geladen()) << f.fall;
        EXPECT_EQ(k.speicher->beschaedigteDateien(), QStringList{pfad}) << f.fall;

        // Without an argument the save counts as an automatic one and is refused as a whole: the
        // intact files are not written either, as the comparisons below show.
        EXPECT_FALSE(k.speicher->speichern()) << f.fall;
        EXPECT_EQ(dateiinhalt(pfad), f.inhalt) << f.fall;
        EXPECT_EQ(dateiinhalt(k.datei("Mitarbeiter")), mitarbeiterVorher) << f.fall;
        EXPECT_EQ(dateiinhalt(k.datei("einstellungen")), einstellungenVorher) << f.fall;

        EXPECT_TRUE(k.speicher->speichern(Konfigurationsspeicher::Anlass::Bewusst)) << f.fall;
        EXPECT_TRUE(k.speicher->geladen()) << f.fall;
        EXPECT_NE(dateiinhalt(pfad), f.inhalt) << f.fall;
        // The damaged file was moved aside first, not replaced or removed.
        const QFileInfo info(pfad);
        // Exactly one file may match the pattern. None would mean that the damaged content is
        // gone, more than one that it was put aside repeatedly.
        const QStringList beiseite = QDir(info.absolutePath())
                                         .entryList({info.fileName() + QStringLiteral(".defekt-*")},
                                                    QDir::Files | QDir::Hidden);
        ASSERT_EQ(beiseite.size(), 1) << f.fall;
        EXPECT_EQ(dateiinhalt(info.absolutePath() + QLatin1Char('/') + beiseite.first()), f.inhalt)
            << f.fall;
    }
}

// The load's messages say what the user's save puts in place of a file it could not read: of
// a halved persistent data file a new empty report, numbers counted anew, and the open-report
// records lost; of garbled records, or of the declined contents beside them, that they are lost.
TEST(KonfigurationsspeicherTest, LademeldungenSagenWasDasSpeichernErsetzt) {
    // The closing sentence shared by all expected messages below.
    const QString aufzeichnung = QStringLiteral(
        "Danach übernimmt das Laden der offenen Berichte keinen Bericht vom Server, ohne dass Sie "
        "ihn ausgewählt haben.");
    // The archive with a number in place of what the key held.
    const auto verfaelscht = [](const QString& schluessel) {
        return [schluessel](const QByteArray& d) {
            // The file is an archive inside an archive: the outer one holds bytes that are an
            // archive again, and its map has the keys. So two unpackings lead to the key, and two
            // packings lead back to a file the load can open.
            QCborMap innen =
                KeyedArchive::unarchive(KeyedArchive::unarchive(d).value().toByteArray())
                    .value()
                    .toMap();
            // A number is valid in the archive but of the wrong type for this key, so the file as
            // a whole stays readable and just this entry fails.
            innen.insert(schluessel, 7);
            return KeyedArchive::archivedData(
                QCborValue(KeyedArchive::archivedData(QCborValue(innen))));
        };
    };
    const struct {
        const char* fall;
        std::function<QByteArray(const QByteArray&)> aendern;
        QString folge;  // after the file's name; %1: the current report's number
    } faelle[] = {
        {"Persistenzdaten halbiert", [](const QByteArray& d) { return d.left(d.size() / 2); },
         QStringLiteral(": an Stelle ihrer offenen Berichte steht ein neuer, leerer Bericht '%1', "
                        "die Berichtsnummern zählen von dort an neu, ihre Arbeitsaufträge und die "
                        "Zugangsdaten der ftp-Server fehlen, und die Aufzeichnung der bereits "
                        "übertragenen offenen Berichte ist verloren. ") +
             aufzeichnung},
        {"Vermerke verfälscht", verfaelscht(Persistenzdaten::schluesselVermerke),
         QStringLiteral(": die Aufzeichnung der bereits übertragenen offenen Berichte ist dann "
                        "verloren. ") +
             aufzeichnung},
        {"Abgelehnte verfälscht", verfaelscht(Persistenzdaten::schluesselVermerkeAbgelehnt),
         QStringLiteral(": die Aufzeichnung der bereits übertragenen offenen Berichte ist dann "
                        "verloren. ") +
             aufzeichnung},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        Testkonfiguration k;
        fuellen(*k.modell);
        ASSERT_TRUE(k.speicher->speichern());
        const QString pfad = k.anwendungsdatei(Persistenzdaten::dateiname);
        ASSERT_TRUE(schreibeDatei(pfad, f.aendern(dateiinhalt(pfad).value())));
        k.neuStarten();
        EXPECT_FALSE(k.speicher->laden());
        // False in all three cases, also in those where the report itself could still be read.
        EXPECT_FALSE(k.speicher->vermerkeLesbar());
        // Halved, the file gave no report: a new one stands in for 17.
        const QString nummer = k.modell->aktuellerBericht()->berichtNrAktuell();
        // Ties the number to the message. Without %1 in the expected text the report was read and
        // must still be 17; with it a new report stands there, whose number must be a different
        // one.
        EXPECT_EQ(nummer == QStringLiteral("17"), !f.folge.contains(QStringLiteral("%1")));
        // The path is filled in before the second part is appended, since arg would otherwise put
        // it in place of that part's %1 as well. The second arg is called only if there is a place
        // for the number, because arg on a text without one prints a warning.
        EXPECT_EQ(
            k.speicher->lademeldungen(),
            QStringList{QStringLiteral("Die Datei '%1' kann nicht gelesen werden. Speichern "
                                       "Sie die Konfiguration, wird sie beiseitegelegt "
                                       "('%1.defekt-…') und durch den jetzt geladenen "
                                       "Stand ersetzt")
                            .arg(pfad) +
                        (f.folge.contains(QStringLiteral("%1")) ? f.folge.arg(nummer) : f.folge)});
    }
}

// A report whose nested time entries or material lines cannot be decoded makes the whole
// archive damaged: never read as a report without entries and saved over.
TEST(KonfigurationsspeicherTest, UnlesbareEintraegeEinesBerichtsSindBeschaedigung) {
    // Opens both layers of the archive, passes the bytes stored under schluessel in the first
    // report through aendern and packs everything again. The CBOR containers are copied as values,
    // so every changed level has to be put back into the one above it: the report into the array,
    // the array into the map.
    const auto berichtAendern = [](const QByteArray& datei, const QString& schluessel,
                                   const std::function<QByteArray(QByteArray)>& aendern) {
        const QCborValue aussen = KeyedArchive::unarchive(datei).value();
        QCborMap innen = KeyedArchive::unarchive(aussen.toByteArray()).value().toMap();
        QCborArray berichte = innen.value(QStringLiteral("stundenberichte")).toArray();
        QCborMap b = berichte.at(0).toMap();
        b.insert(schluessel, aendern(b.value(schluessel).toByteArray()));
        berichte[0] = b;
        innen.insert(QStringLiteral("stundenberichte"), berichte);
        return KeyedArchive::archivedData(QCborValue(KeyedArchive::archivedData(innen)));
    };
    const struct {
        const char* fall;
        // Emptied bytes are the subtle case: they must count as damage and not as a list without
        // entries.
        std::function<QByteArray(QByteArray)> aendern;
    } faelle[] = {
        {"abgeschnitten", [](QByteArray d) { return d.left(d.size() - 3); }},
        {"geleert", [](QByteArray) { return QByteArray(); }},
        {"genullt", [](QByteArray d) { return QByteArray(d.size(), '\0'); }},
        {"verdorben",
         [](QByteArray d) {
             // Changes the bytes 0, 3, 6 and so on. The mask is not zero, so each of them really
             // differs afterwards, while the length stays the same.
             for (qsizetype i = 0; i < d.size(); i += 3) d[i] = static_cast<char>(d[i] ^ 0xA5);
             return d;
         }},
    };
    for (const char* schluessel : {"taetigkeiten", "materialien"}) {
        for (const auto& f : faelle) {
            Testkonfiguration k;
            fuellen(*k.modell);
            // Gives the report one entry in either list, so that the bytes to be damaged stand for
            // something that could be lost.
            k.modell->aktuellerBericht()->taetigkeiten()->append(std::make_shared<Taetigkeit>());
            k.modell->aktuellerBericht()->materialien()->append(
                std::make_shared<Material>(*AktiveKonfiguration::modell()));
            ASSERT_TRUE(k.speicher->speichern()) << f.fall;
            const QString pfad = k.anwendungsdatei(Persistenzdaten::dateiname);
            const QByteArray kaputt =
                berichtAendern(dateiinhalt(pfad).value(), QLatin1String(schluessel), f.aendern);
            ASSERT_TRUE(schreibeDatei(pfad, kaputt));

            k.neuStarten();
            EXPECT_FALSE(k.speicher->laden()) << schluessel << ": " << f.fall;
            EXPECT_FALSE(k.speicher->geladen()) << schluessel << ": " << f.fall;
            EXPECT_EQ(k.speicher->beschaedigteDateien(), QStringList{pfad})
                << schluessel << ": " << f.fall;
            EXPECT_FALSE(k.speicher->speichern()) << schluessel << ": " << f.fall;
            // The refused save must leave even the broken bytes as they are, since the rest of the
            // report may still be in them.
            EXPECT_EQ(dateiinhalt(pfad), kaputt) << schluessel << ": " << f.fall;
        }
    }
}

// Follows the damage mark of a single table through the partial loads: set by a failed one,
// untouched by the load of another table, and lifted as soon as the same table is read well.
TEST(KonfigurationsspeicherTest, TeilladerErneuertNurSeinenZustand) {
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    ASSERT_TRUE(schreibeDatei(k.datei("Arbeiten"), "\xC3\xA4\xC3"));
    EXPECT_FALSE(k.speicher->ladenArbeiten());
    EXPECT_FALSE(k.speicher->geladen());
    // The failed load leaves the list empty and does not keep "Montage". That is why the mark
    // matters: an automatic save would otherwise write this empty list over the file.
    EXPECT_TRUE(k.modell->arbeitenauswahl()->isEmpty());
    EXPECT_TRUE(k.speicher->ladenMitarbeiter());
    // Mitarbeiter was read well, but that says nothing about Arbeiten, so the configuration still
    // counts as not loaded.
    EXPECT_FALSE(k.speicher->geladen());
    // Repairs the file past the storage, which learns of it only through the next load.
    ASSERT_TRUE(Stammdatentabellen::speichern(k.datei("Arbeiten"), Zeilen{{"Neu"}}, 0));
    EXPECT_TRUE(k.speicher->ladenArbeiten());
    EXPECT_TRUE(k.speicher->geladen());
    EXPECT_EQ(*k.modell->arbeitenauswahl(), Zeilen{{"Neu"}});
}

// A load has to fill the list objects that are already there and not put new ones in their place.
// Whoever holds one of these shared pointers then sees the fresh rows; with new objects they would
// go on working on a list the model no longer uses.
TEST(KonfigurationsspeicherTest, GeteilteListenBleibenDieselbenObjekte) {
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    const auto mitarbeiter = k.modell->mitarbeiterauswahl();
    const auto material = k.modell->material();
    // Emptied through the shared pointer, so the two rows found at the end can come from nowhere
    // but the load.
    mitarbeiter->clear();
    ASSERT_TRUE(k.speicher->laden());
    EXPECT_EQ(k.modell->mitarbeiterauswahl(), mitarbeiter);
    EXPECT_EQ(mitarbeiter->size(), 2);
    EXPECT_EQ(k.modell->material(), material);
}

// Groups by themselves do not count as a material selection: two empty ones give false, and a
// single row, here in the second group, is enough for true.
TEST(KonfigurationsspeicherTest, MaterialauswahlVorhanden) {
    Testkonfiguration k;
    k.modell->material()->setMaterialauswahlGruppen({"Standard", "A"});
    k.modell->material()->setMaterialauswahl({Zeilen{}, Zeilen{}});
    EXPECT_FALSE(k.modell->materialauswahlVorhanden());
    k.modell->material()->materialauswahl()[1].append({"x"});
    EXPECT_TRUE(k.modell->materialauswahlVorhanden());
}

// Material groups whose names are longer than a file name may be are saved, and after a
// restart come back whole, with their rows, under either naming convention.
TEST(KonfigurationsspeicherTest, MaterialgruppenMitLangenNamenUeberstehenDenNeustart) {
    // The limit is counted in bytes: 150 times "ä" is 150 characters but 300 bytes in UTF-8. The
    // last two names agree in their first 255 characters and differ only after them, so merely
    // cutting them off would give both groups the same file.
    const QStringList gruppen = {"Standard", QString(300, u'x'), QString(150, u'ä'),
                                 QString(255, u'x') + "eins", QString(255, u'x') + "zwei"};
    // Every group has rows of its own, so two groups sharing or swapping their files would show in
    // the comparison.
    const QList<DatenmodellMaterial::Gruppe> zeilen = {
        Zeilen{{"1", "Schraube"}}, Zeilen{{"2", "Rohr"}}, Zeilen{{"3", "Muffe"}},
        Zeilen{{"4", "Bogen"}}, Zeilen{{"5", "Schelle"}, {"6", "Dübel"}}};
    for (int konvention : {0, 1}) {
        Testkonfiguration k;
        fuellen(*k.modell);
        k.modell->setDateinamenkonventionTextbausteine(konvention);
        k.modell->material()->setMaterialauswahlGruppen(gruppen);
        k.modell->material()->setMaterialauswahl(zeilen);
        ASSERT_TRUE(k.speicher->speichern()) << konvention;
        // Covers all files in the folder, among them those of the groups whose names are far
        // beyond the limit.
        for (const QString& datei : dateien(k.ordner))
            EXPECT_LE(datei.toUtf8().size(), Datenmodell::maximaleNamenslaenge);

        k.neuStarten();
        ASSERT_TRUE(k.speicher->laden()) << konvention;
        EXPECT_EQ(k.modell->material()->materialauswahlGruppen(), gruppen) << konvention;
        EXPECT_EQ(k.modell->material()->materialauswahl(), zeilen) << konvention;
        // A second save finds the same files and leaves every group in place.
        ASSERT_TRUE(k.speicher->speichern()) << konvention;
        k.neuStarten();
        ASSERT_TRUE(k.speicher->laden()) << konvention;
        EXPECT_EQ(k.modell->material()->materialauswahl(), zeilen) << konvention;
    }
}

// Goes through Applikationskonfiguration, where the application folder follows from the
// configuration's name. Saving must bring the files to both folders, and loading must find them
// again.
TEST(KonfigurationsspeicherTest, AnwendungsordnerNachDemNamenDerKonfiguration) {
    QTemporaryDir dir;
    auto a = Applikationskonfiguration::init();
    a->setName(QStringLiteral("Büro/Nord"));
    a->setPfad(dir.path());
    a->setApplikationsname(RessourcenManager::man()->applikationen().value(0));
    a->datenmodell()->server()->setSynchronisierungFTPlokalUser(QStringLiteral("nord"));
    ASSERT_TRUE(a->datenmodellApplikationSpeichern());
    // The slash in "Büro/Nord" would make two nested folders, so it becomes an underscore; the ü
    // stays.
    const QString ordner =
        Datenmodell::datenmodell().pfad() + QStringLiteral("/applikationen/Büro_Nord");
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/persistenzdaten")));
    EXPECT_TRUE(QFile::exists(ordner + QStringLiteral("/MitarbeiterFTP")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("einstellungen"))));
    // Emptied in the model, so that "nord" can come back only from the file.
    a->datenmodell()->server()->setSynchronisierungFTPlokalUser(QString());
    ASSERT_TRUE(a->datenmodellApplikationLaden());
    EXPECT_EQ(a->datenmodell()->server()->synchronisierungFTPlokalUser(), QStringLiteral("nord"));

    // Names that make no single folder name get no application folder at all.
    for (const QString& name : {QString(), QStringLiteral(".."), QStringLiteral("a\nb")}) {
        // An empty name, the parent folder and a name with a line break all give an empty folder
        // path. The save then has to fail, and nothing may be written to some other place, such as
        // the folder above.
        a->setName(name);
        EXPECT_TRUE(Konfigurationsorte::von(a.get()).anwendungsordner.isEmpty());
        EXPECT_FALSE(a->datenmodellApplikationSpeichern());
    }
    // Without a configuration the places are empty as well, and the call must cope with the null
    // pointer.
    EXPECT_TRUE(Konfigurationsorte::von(nullptr).konfigurationsordner.isEmpty());
}

// A NUL reaches the model through pasting, imports and cards; the files are written without
// it and the configuration loads at the next start, whole.
TEST(KonfigurationsspeicherTest, NulImModellMachtKeineTabelleUnlesbar) {
    // Built from a QChar because a plain C string literal would end at the NUL and give an empty
    // string.
    const QString nul(QChar(0));
    // Runs all four combinations of address book format and table encoding, since each pairing has
    // to drop the NUL.
    for (const int format : {Adressbuch::SpeicherformatCSV, Adressbuch::SpeicherformatXCard}) {
        for (const int datenformat : {0, 1}) {
            Testkonfiguration k;
            fuellen(*k.modell);
            k.modell->setAdressbuchSpeicherformat(format);
            k.modell->setDatenformatTextbausteine(datenformat);
            *k.modell->mitarbeiterauswahl() = Zeilen{{"An" + nul + "na", "45,00" + nul}};
            // The NUL stands at the start here, and in the middle, at the end and doubled
            // elsewhere, so trimming the ends of a cell would not be enough.
            k.modell->zusatzfelder()->setAuswahlliste(4, Zeilen{{nul + "rot"}});
            k.modell->material()->setMaterialauswahl(
                {Zeilen{{"1", "Schraube" + nul + nul}}, Zeilen{{"2", "Rohr"}}, Zeilen{}});
            k.modell->adressbuch()->eintraege().at(0)->setFirma("Müller" + nul + " GmbH");
            ASSERT_TRUE(k.speicher->speichern()) << format << datenformat;

            k.neuStarten();
            ASSERT_TRUE(k.speicher->laden()) << format << datenformat;
            const DatenmodellApplikation& m = *k.modell;
            EXPECT_EQ(*m.mitarbeiterauswahl(), (Zeilen{{"Anna", "45,00"}}));
            EXPECT_EQ(m.zusatzfelder()->auswahlliste(4), Zeilen{{"rot"}});
            // Compares the first group alone, the one that had two NULs in a row.
            EXPECT_EQ(m.material()->materialauswahl().value(0),
                      Zeilenspeicher(Zeilen{{"1", "Schraube"}}));
            ASSERT_EQ(m.adressbuch()->eintraege().size(), 1);
            EXPECT_EQ(m.adressbuch()->eintraege().at(0)->firma(), QStringLiteral("Müller GmbH"));
        }
    }
}

// Characters the ISO 8859-15 tables cannot hold: typographic ones in their plain forms, the
// rest as "?", and the save tells once which tables and characters.
TEST(KonfigurationsspeicherTest, ZeichenOhnePlatzImZeichensatzWerdenGemeldet) {
    Testkonfiguration k;
    fuellen(*k.modell);
    // In CSV form the address book is a table like the others, so its characters can be replaced
    // and reported too.
    k.modell->setAdressbuchSpeicherformat(Adressbuch::SpeicherformatCSV);
    *k.modell->mitarbeiterauswahl() =
        Zeilen{{QStringLiteral("„Dichtheit“ – ½"), QStringLiteral("✓ geprüft ✓")}};
    k.modell->adressbuch()->eintraege().at(0)->setZusatz1(QStringLiteral("Ω-Weg"));
    QObject beobachter;
    int meldungen = 0;
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::TabellenzeichenErsetzt, &beobachter,
                                              [&](QObject*) { ++meldungen; });
    ASSERT_TRUE(k.speicher->speichern());
    // One notification for the whole save, although two files had characters replaced.
    EXPECT_EQ(meldungen, 1);
    // The ✓ occurs twice in its cell but is named once. The quotes, the dash and the ½ have a
    // plain form and are not reported at all.
    EXPECT_EQ(k.speicher->ersetzteZeichenAbholen(),
              (QStringList{QStringLiteral("Mitarbeiter: ✓"), QStringLiteral("adressbuch: Ω")}));
    // Collecting hands the list over and empties it, so a second call has nothing left.
    EXPECT_TRUE(k.speicher->ersetzteZeichenAbholen().isEmpty());

    k.neuStarten();
    ASSERT_TRUE(k.speicher->laden());
    // The replacement is final: after the restart each ✓ is a question mark of its own, and the ½
    // has become the three characters 1/2.
    EXPECT_EQ(*k.modell->mitarbeiterauswahl(),
              (Zeilen{{QStringLiteral("\"Dichtheit\" - 1/2"), QStringLiteral("? geprüft ?")}}));

    // In UTF-8 every character is kept, and nothing is reported.
    *k.modell->mitarbeiterauswahl() = Zeilen{{QStringLiteral("„Dichtheit“ – ½ ✓")}};
    k.modell->setDatenformatTextbausteine(1);
    ASSERT_TRUE(k.speicher->speichern());
    // Still the one notification of the first save, so the save in UTF-8 sent none.
    EXPECT_EQ(meldungen, 1);
    EXPECT_TRUE(k.speicher->ersetzteZeichenAbholen().isEmpty());
    k.neuStarten();
    ASSERT_TRUE(k.speicher->laden());
    EXPECT_EQ(*k.modell->mitarbeiterauswahl(), (Zeilen{{QStringLiteral("„Dichtheit“ – ½ ✓")}}));
}

// A replaced character is handed out once per file: saves that replace it again add nothing,
// a new character or a new file comes out alone, and what nobody collected waits, with what
// later saves add, for the next collection.
TEST(KonfigurationsspeicherTest, ErsetzteZeichenEinmalJeDateiUndZeichen) {
    Testkonfiguration k;
    fuellen(*k.modell);
    QObject beobachter;
    int meldungen = 0;
    Benachrichtigungen::zentrale().beobachten(Benachrichtigung::TabellenzeichenErsetzt, &beobachter,
                                              [&](QObject*) { ++meldungen; });
    const struct {
        Zeilen mitarbeiter;
        Zeilen arbeiten;
        // False leaves the replaced characters waiting in the storage, to come out with a later
        // step.
        bool abholen;
        int meldungen;  // notifications so far
        // Looked at only where abholen is true; the empty lists of the other steps expect nothing.
        QStringList abgeholt;
    } schritte[] = {
        {{{"✓"}}, {{"Montage"}}, true, 1, {"Mitarbeiter: ✓"}},
        {{{"✓"}}, {{"Montage"}}, true, 1, {}},
        {{{"✓ geprüft"}}, {{"Montage"}}, true, 1, {}},
        {{{"✓ Ω"}}, {{"Montage"}}, true, 2, {"Mitarbeiter: Ω"}},
        {{{"✓ Ω"}}, {{"✓ Montage"}}, true, 3, {"Arbeiten: ✓"}},
        // Not collected: each save says that some wait, and the next collection has them all.
        {{{"♥ ✓ Ω"}}, {{"✓"}}, false, 4, {}},
        {{{"♥ ☎"}}, {{"✓ Ω"}}, false, 5, {}},
        {{{"♥ ☎"}}, {{"✓ Ω"}}, true, 6, {"Mitarbeiter: ♥ ☎", "Arbeiten: Ω"}},
        {{{"♥ ☎ Ω ✓"}}, {{"✓ Ω"}}, true, 6, {}},
    };
    int schritt = 0;
    // All steps share one storage, so their order matters. Step 4 adds Ω to a table whose ✓ was
    // handed out before, and Ω comes alone. Step 5 brings a ✓ again, this time in Arbeiten, and it
    // is reported because the file counts as well as the character.
    for (const auto& s : schritte) {
        ++schritt;
        *k.modell->mitarbeiterauswahl() = s.mitarbeiter;
        *k.modell->arbeitenauswahl() = s.arbeiten;
        ASSERT_TRUE(k.speicher->speichern()) << schritt;
        // Step 8 replaces nothing new, yet the count rises to 6, because ♥, ☎ and Ω still wait
        // from the two steps before. Step 9 brings back Ω and ✓, both handed out earlier for this
        // file, so nothing waits and the count stays at 6.
        EXPECT_EQ(meldungen, s.meldungen) << schritt;
        if (s.abholen) {
            EXPECT_EQ(k.speicher->ersetzteZeichenAbholen(), s.abgeholt) << schritt;
        }
    }
    // Every save wrote what it could not hold as "?".
    k.neuStarten();
    ASSERT_TRUE(k.speicher->laden());
    // The last step's four characters all became question marks: one that was reported before is
    // still replaced, just not named again.
    EXPECT_EQ(*k.modell->mitarbeiterauswahl(), (Zeilen{{"? ? ? ?"}}));
}

// An address book beyond any real size is not read (minutes and gigabytes): the
// configuration says why, and the file stays as it is.
TEST(KonfigurationsspeicherTest, ZuGrossesAdressbuchBleibtUngeladenUndUnberuehrt) {
    Testkonfiguration k;
    fuellen(*k.modell);
    // The CSV form lets the test make the file grow by simply appending lines.
    k.modell->setAdressbuchSpeicherformat(Adressbuch::SpeicherformatCSV);
    ASSERT_TRUE(k.speicher->speichern());
    const QString pfad = k.datei(QStringLiteral("adressbuch"));
    {
        // The inner block closes the file at its end, so everything appended is on disk before the
        // bytes are read back.
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::Append));
        const QByteArray zeile("1;Kunden;;Firma mit einem langen Namen;;;;;;;;;;;;;;;;;;;;;;;;;\n");
        // Puts 16384 lines into one write. The loop adds whole blocks until the size is past the
        // limit, so the file ends up at most one block above it.
        const QByteArray block = zeile.repeated(1 << 14);
        while (datei.size() <= Adressbuch::kGroessteDateigroesse) ASSERT_GT(datei.write(block), 0);
    }
    const auto vorher = dateiinhalt(pfad);

    k.neuStarten();
    EXPECT_FALSE(k.speicher->laden());
    EXPECT_EQ(k.speicher->beschaedigteDateien(), QStringList{pfad});
    // The size gets a message of its own in place of the general one about a file that cannot be
    // read.
    EXPECT_EQ(k.speicher->lademeldungen(), QStringList{Adressbuch::zuGross(pfad)});
    EXPECT_TRUE(Adressbuch::zuGross(pfad).contains(QStringLiteral("größer als 32 MB")));
    // The book is refused as a whole: not even the entry saved at the start is taken over from it.
    EXPECT_TRUE(k.modell->adressbuch()->eintraege().isEmpty());
    // As with a damaged file, the automatic save is refused; otherwise the empty address book in
    // the model would replace the large one.
    EXPECT_FALSE(k.speicher->speichern());
    EXPECT_EQ(dateiinhalt(pfad), vorher);
}
