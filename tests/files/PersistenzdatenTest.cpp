/*
 * Checks that a configuration's persistent data survive being written to the archive and read
 * back, and that absent or damaged parts are reported by the right status. Tests that need the
 * file on disk go through a Testkonfiguration: they fill its model, save, restart and read into a
 * fresh model. Tests of single keys skip the file, build a map with KeyedArchiveWriter and hand it
 * straight to Persistenzdaten::lesen. Further tests cover the password coding, the encrypted staff
 * table and the report states, which have to be equal before and after a restart.
 */
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QFileInfo>

#include "platform/AtomicFile.h"

#include "KonfigurationTestHilfe.h"
#include "files/OffeneBerichteVermerke.h"
#include "files/Persistenzdaten.h"
#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "platform/KeyedArchive.h"
#include "store/AktiveKonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"

namespace {

// The text is derived from the number, so a report read back can be checked for its contents as
// well: number "8" carries "Arbeit 8".
std::shared_ptr<Stundenbericht> bericht(const QString& nummer) {
    auto b = std::make_shared<Stundenbericht>();
    b->setBerichtNrAktuell(nummer);
    b->setArbeiten(QStringLiteral("Arbeit ") + nummer);
    return b;
}

// Keeps the list's order, so comparing the result checks sequence and duplicates as well as
// membership.
QStringList nummern(const std::shared_ptr<Berichtsliste>& liste) {
    QStringList n;
    for (const auto& b : liste->liste()) n.append(b->berichtNrAktuell());
    return n;
}

// Writes the archive of m and reads it into a fresh model as loading does.
Persistenzdaten::Status speichernUndLesen(Testkonfiguration& k) {
    // EXPECT rather than ASSERT throughout this helper: a fatal gtest assertion returns without a
    // value and does not compile in a function that returns a status.
    EXPECT_TRUE(Persistenzdaten::speichern(*k.modell, k.anwendung));
    // The restart has to come between writing and reading. Otherwise the values checked later
    // could still be those set in memory, and a key that was never written would go unnoticed.
    k.neuStarten();
    k.modell->initIntern();
    // Starts on a value other than the expected one, so the check below fails if opening leaves
    // the status untouched.
    Persistenzdaten::Status status = Persistenzdaten::Status::Fehlt;
    const auto archiv = Persistenzdaten::oeffnen(k.anwendung, &status);
    EXPECT_EQ(status, Persistenzdaten::Status::Gelesen);
    // Without an archive there is nothing to dereference below; the caller gets the status that
    // opening gave.
    if (!archiv) return status;
    status = Persistenzdaten::lesen(*k.modell, *archiv);
    // A separate pass over the same archive. Its outcome does not enter the returned status, which
    // is that of lesen alone.
    Persistenzdaten::lesenSuchtexteAuswahllisten(*k.modell, *archiv);
    return status;
}

// Works on its own copy, so the caller's bytes stay as they are. XOR with 0x10 flips exactly one
// bit and therefore changes the byte whatever it held: 0x41 becomes 0x51. The index must lie
// inside the array.
QByteArray mitGekipptemByte(QByteArray daten, qsizetype i) {
    daten[i] = static_cast<char>(daten[i] ^ 0x10);
    return daten;
}

// Neither group nor others may do anything with it.
bool nurBesitzer(const QString& pfad) {
    const QFileDevice::Permissions andere = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions p = QFileInfo(pfad).permissions();
    // The owner's bits are required too, because a path with no permissions at all would pass the
    // first test alone. Execution by the owner is left open, which lets the same check serve files
    // and folders: modes 0600 and 0700 pass, 0640 does not.
    return (p & andere) == 0 && (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner);
}

}  // namespace

TEST(PersistenzdatenTest, BerichteZugaengeUndZustandUeberstehenSpeichernUndLesen) {
    Testkonfiguration k;
    DatenmodellApplikation& m = *k.modell;
    m.setBerichtNr(42);
    m.stundenberichte()->setListe({bericht("7"), bericht("8")});
    // The second report is made the current one, so a reader that simply fell back to the first
    // would be caught.
    m.setAktuellerBericht(m.stundenberichte()->at(1));
    m.arbeitsauftraegeNeu()->setListe({bericht("A1")});
    m.arbeitsauftraegeBearbeitet()->setListe({bericht("B1"), bericht("B2")});
    m.setLetzteVersendeteBerichtNr(QStringLiteral("6"));
    const auto server = m.server();
    server->setSynchronisierungFTPglobal(QStringLiteral("ftp.example.invalid"));
    server->setSynchronisierungFTPglobalUser(QStringLiteral("büro"));
    // Cyrillic, the euro sign, Chinese and a character beyond the 16-bit range, which takes two
    // UTF-16 units. A coding limited to one code page or to single units would lose part of it.
    server->setSynchronisierungFTPglobalPasswd(QStringLiteral("Пароль€密码🔑"));
    server->setSynchronisierungFTPlokalPasswd(QString());
    m.setMitarbeiterFTPversandPasswd(QStringLiteral("ß&\"x"));
    m.setSynchronisierungFTPlokalAustausch(0x1F);
    m.setSynchronisierungFTPglobalVerzeichnisManuell(true);
    m.setSynchronisierungFTPlokalVerzeichnis(QStringLiteral("/berichte"));
    // An entry without a name is a member of the set in its own right, distinct from every named
    // one, and has to come back beside "Anna".
    m.synchronisierungMitarbeiterFTPlokalSpeichern()->insert(std::nullopt);
    m.synchronisierungMitarbeiterFTPlokalSpeichern()->insert(QStringLiteral("Anna"));
    const QDateTime zeit(QDate(2026, 3, 4), QTime(5, 6, 7));
    m.setLetzteSynchronisierungGlobalLaden(zeit);
    m.setSuchtextArchiv(QStringLiteral("Müller"));
    m.setSuchtextAuswahlliste16(QStringLiteral("rot"));
    m.setMaterialauswahlGruppe(3);

    ASSERT_EQ(speichernUndLesen(k), Persistenzdaten::Status::Gelesen);
    // The reference m was bound before the restart, so the model is fetched again from k for the
    // checks.
    const DatenmodellApplikation& g = *k.modell;
    EXPECT_EQ(g.berichtNr(), 42);
    EXPECT_EQ(nummern(g.stundenberichte()), (QStringList{"7", "8"}));
    // Compares the pointers, not the contents: the current report has to be the very object in the
    // list. With an equal copy, edits to the current report would not reach the list.
    EXPECT_EQ(g.aktuellerBericht(), g.stundenberichte()->at(1));
    EXPECT_EQ(g.aktuellerBericht()->arbeiten(), QStringLiteral("Arbeit 8"));
    EXPECT_EQ(nummern(g.arbeitsauftraegeNeu()), QStringList{"A1"});
    EXPECT_EQ(nummern(g.arbeitsauftraegeBearbeitet()), (QStringList{"B1", "B2"}));
    EXPECT_EQ(g.letzteVersendeteBerichtNr(), QStringLiteral("6"));
    EXPECT_EQ(g.server()->synchronisierungFTPglobal(), QStringLiteral("ftp.example.invalid"));
    EXPECT_EQ(g.server()->synchronisierungFTPglobalUser(), QStringLiteral("büro"));
    EXPECT_EQ(g.server()->synchronisierungFTPglobalPasswd(), QStringLiteral("Пароль€密码🔑"));
    EXPECT_EQ(g.server()->synchronisierungFTPlokalPasswd(), QString());
    EXPECT_EQ(g.mitarbeiterFTPversandPasswd(), QStringLiteral("ß&\"x"));
    EXPECT_EQ(g.synchronisierungFTPlokalAustausch(), 0x1F);
    EXPECT_TRUE(g.synchronisierungFTPglobalVerzeichnisManuell());
    EXPECT_EQ(g.synchronisierungFTPlokalVerzeichnis(), QStringLiteral("/berichte"));
    EXPECT_EQ(*g.synchronisierungMitarbeiterFTPlokalSpeichern(),
              (Kontenmenge{std::nullopt, QStringLiteral("Anna")}));
    // This set and the time two lines below were not filled above; they check that what is unset
    // comes back unset, and not with a neighbour's value.
    EXPECT_TRUE(g.synchronisierungMitarbeiterFTPglobalLaden()->empty());
    EXPECT_EQ(g.letzteSynchronisierungGlobalLaden(), zeit);
    EXPECT_FALSE(g.letzteSynchronisierungLokalSpeichern().has_value());
    EXPECT_EQ(g.suchtextArchiv(), QStringLiteral("Müller"));
    EXPECT_EQ(g.suchtextAuswahlliste16(), QStringLiteral("rot"));
    EXPECT_EQ(g.materialauswahlGruppe(), 3);
}

TEST(PersistenzdatenTest, ArchivHaeltKeinPasswortImKlartextUndLetzteAenderungOhneWert) {
    Testkonfiguration k;
    k.modell->server()->setSynchronisierungFTPglobalPasswd(QStringLiteral("geheim123"));
    // Yields the archive's bytes in memory, so their contents can be examined before anything is
    // written to disk.
    const QByteArray daten = Persistenzdaten::archivieren(*k.modell);
    EXPECT_FALSE(daten.contains("geheim123"));
    EXPECT_FALSE(daten.contains(QStringLiteral("geheim123").toUtf8()));
    // The archive has two layers: the outer one holds a byte array, and that array is itself an
    // archive whose value is the map of keys. Both have to be unpacked before a key can be looked
    // up.
    const auto aussen = KeyedArchive::unarchive(daten);
    ASSERT_TRUE(aussen && aussen->isByteArray());
    const auto innen = KeyedArchive::unarchive(aussen->toByteArray());
    ASSERT_TRUE(innen);
    const KeyedArchiveReader archiv(innen->toMap());
    EXPECT_TRUE(archiv.isNull(QStringLiteral("letzteAenderungKonfiguration")));
    // The two key names differ by the trailing "c". The bytes of the covered password stand under
    // the longer name, and the shorter one must not appear at all.
    EXPECT_FALSE(archiv.containsKey(QStringLiteral("synchronisierungFTPglobalPasswd")));
    EXPECT_TRUE(archiv.decodeData(QStringLiteral("synchronisierungFTPglobalPasswdc")).has_value());

    ASSERT_TRUE(Persistenzdaten::speichern(*k.modell, k.anwendung));
    EXPECT_TRUE(nurBesitzer(k.anwendungsdatei(Persistenzdaten::dateiname)));
    // The folder is checked as well as the file, since rights on a folder decide who can list or
    // replace what lies in it.
    EXPECT_TRUE(nurBesitzer(k.anwendung));
}

TEST(PersistenzdatenTest, OhneAktuellenBerichtKommtEinNeuerLeererHinzu) {
    Testkonfiguration k;
    k.modell->stundenberichte()->setListe({bericht("1")});
    // This report is current but not in the list. After reading, the list has two entries: the
    // stored "1" and a new one at index 1, which becomes the current report.
    k.modell->setAktuellerBericht(bericht("fremd"));
    ASSERT_EQ(speichernUndLesen(k), Persistenzdaten::Status::Gelesen);
    ASSERT_EQ(k.modell->stundenberichte()->size(), 2);
    EXPECT_EQ(k.modell->aktuellerBericht(), k.modell->stundenberichte()->at(1));
    // The new report takes the counter's next number, as every new report does.
    EXPECT_EQ(k.modell->aktuellerBericht()->berichtNrAktuell(),
              k.modell->getBerichtNr(k.modell->berichtNr() - 1));
    // The comparison above would also hold if both sides were empty, so an empty number is ruled
    // out separately.
    EXPECT_FALSE(k.modell->aktuellerBericht()->berichtNrAktuell().isEmpty());
}

TEST(PersistenzdatenTest, FehlendeSchluesselGebenDieErsatzwerte) {
    const struct {
        const char* fall;
        // No value means that the key is left out of the map, which differs from a stored 0.
        std::optional<qint32> berichtNr;
        bool mitBerichten;
        const char* erwarteteNummer;
        // One past the number given to the new report: a stored 57 gives report "57" and counter
        // 58. With neither key, counting starts at 1 and ends on 2. With reports but no counter,
        // the number is 0 and the counter ends on 1.
        qint32 erwarteterZaehler;
    } faelle[] = {
        // A stored counter stays even without the open reports: no number comes twice. The
        // new empty report takes the counter's next number, as every new report does.
        {"Zähler ohne Berichte", 57, false, "57", 58},
        {"weder noch", std::nullopt, false, "1", 2},
        {"Berichte ohne Zähler", std::nullopt, true, "0", 1},
    };
    for (const auto& f : faelle) {
        KeyedArchiveWriter w;
        if (f.berichtNr) w.encodeInt32(QStringLiteral("berichtNr"), *f.berichtNr);
        // The key is present but its list is empty, so the one report found afterwards is the
        // newly created one in these cases too.
        if (f.mitBerichten) w.encodeValue(QStringLiteral("stundenberichte"), QCborArray());
        // A password stored as null is a valid state: it reads as an empty password and the status
        // stays Gelesen.
        w.encodeNull(QStringLiteral("synchronisierungFTPglobalPasswdc"));
        DatenmodellApplikation m(nullptr);
        m.initIntern();
        EXPECT_EQ(Persistenzdaten::lesen(m, KeyedArchiveReader(w.map())),
                  Persistenzdaten::Status::Gelesen)
            << f.fall;
        EXPECT_EQ(m.berichtNr(), f.erwarteterZaehler) << f.fall;
        // Fatal, because the lines below access the first element.
        ASSERT_EQ(m.stundenberichte()->size(), 1) << f.fall;
        EXPECT_EQ(m.aktuellerBericht(), m.stundenberichte()->at(0)) << f.fall;
        EXPECT_EQ(m.aktuellerBericht()->berichtNrAktuell(), QLatin1String(f.erwarteteNummer))
            << f.fall;
        EXPECT_TRUE(m.arbeitsauftraegeNeu()->isEmpty()) << f.fall;
        EXPECT_EQ(m.server()->synchronisierungFTPglobalPasswd(), QString()) << f.fall;
    }
}

TEST(PersistenzdatenTest, UnlesbareTeileMeldenBeschaedigung) {
    // Each case spoils a single key and leaves the others out. Absent keys read without complaint,
    // as the test before shows, so the damage reported comes from the spoiled key.
    const struct {
        const char* fall;
        QString schluessel;
        QCborValue wert;
    } faelle[] = {
        {"Berichte kein Liste", QStringLiteral("stundenberichte"), QCborValue(7)},
        {"Bericht kein Eintrag", QStringLiteral("arbeitsauftraegeNeu"), QCborArray{QCborValue(1)}},
        {"Passwort verdorben", QStringLiteral("synchronisierungFTPlokalPasswdc"),
         QCborValue(QByteArray("\x01\x02\x03\x04"))},
        // A check that fails (changed masks, a changed byte) is damage, never "no password".
        {"Passwort Prüfung falsch", QStringLiteral("synchronisierungFTPglobalPasswdc"),
         QCborValue(mitGekipptemByte(
             *Persistenzdaten::passwortVerschluesseln(QStringLiteral("geheim")), 1))},
        {"Versandpasswort Prüfung falsch", QStringLiteral("mitarbeiterFTPversandPasswdc"),
         QCborValue(mitGekipptemByte(
             *Persistenzdaten::passwortVerschluesseln(QStringLiteral("geheim")), 0))},
        {"Passwort als Text", QStringLiteral("synchronisierungFTPlokalPasswdc"),
         QCborValue(QStringLiteral("geheim"))},
        {"Passwort als Zahl", QStringLiteral("mitarbeiterFTPversandPasswdc"), QCborValue(7)},
    };
    for (const auto& f : faelle) {
        KeyedArchiveWriter w;
        w.encodeInt32(QStringLiteral("berichtNr"), 9);
        w.encodeValue(f.schluessel, f.wert);
        DatenmodellApplikation m(nullptr);
        m.initIntern();
        // Damage does not end the reading early: the model still gets a current report, numbered 9
        // from the stored counter, which then moves on to 10.
        EXPECT_EQ(Persistenzdaten::lesen(m, KeyedArchiveReader(w.map())),
                  Persistenzdaten::Status::Beschaedigt)
            << f.fall;
        // The stored counter stays: the new empty report takes its number.
        ASSERT_NE(m.aktuellerBericht(), nullptr) << f.fall;
        EXPECT_EQ(m.aktuellerBericht()->berichtNrAktuell(), QStringLiteral("9")) << f.fall;
        EXPECT_EQ(m.berichtNr(), 10) << f.fall;
    }
}

// The contents of server files the user declined stand beside the open-report records under a
// key of their own: written with them, read back as they were, never counted as known. A value
// there that is not such a set is damage (what the records hold is still given), and an
// archive without it (an earlier version's) declines nothing.
TEST(PersistenzdatenTest, AbgelehnteDateienStehenNebenDenVermerken) {
    const QByteArray genommen = OffeneBerichteVermerke::pruefsumme("17.xml von Sánchez");
    const OffeneBerichteVermerke::Pruefsummen abgelehnt = {
        OffeneBerichteVermerke::pruefsumme("T907.xml § 5"),
        OffeneBerichteVermerke::pruefsumme("Łukasz €")};
    Testkonfiguration k;
    // One checksum is entered as seen and two as declined, so the checks can tell the two groups
    // apart after reading.
    k.modell->speicher().vermerkeEntschieden(OffeneBerichteVermerke::gesehen({genommen}),
                                             abgelehnt);
    ASSERT_TRUE(Persistenzdaten::speichern(*k.modell, k.anwendung));
    Persistenzdaten::Status status = Persistenzdaten::Status::Fehlt;
    const auto archiv = Persistenzdaten::oeffnen(k.anwendung, &status);
    ASSERT_TRUE(archiv);
    // Has to hold before the table below is built, since its first case takes the value under this
    // key as the reference.
    ASSERT_TRUE(archiv->containsKey(Persistenzdaten::schluesselVermerkeAbgelehnt));

    // The checksum at hand is hex text. It is turned into bytes and cut to 31, so the entry has
    // the right type and fails by its length alone; the case with the text covers the wrong type.
    QCborArray zuKurz{QByteArray::fromHex(genommen).left(31)};
    const struct {
        const char* fall;
        std::optional<QCborValue> wert;  // none: the key is left out
        Persistenzdaten::Status status;
        OffeneBerichteVermerke::Pruefsummen abgelehnt;
    } faelle[] = {
        {"wie geschrieben", archiv->value(Persistenzdaten::schluesselVermerkeAbgelehnt),
         Persistenzdaten::Status::Gelesen, abgelehnt},
        {"fehlt", std::nullopt, Persistenzdaten::Status::Gelesen, {}},
        {"leer", QCborArray(), Persistenzdaten::Status::Gelesen, {}},
        {"Zahl", QCborValue(7), Persistenzdaten::Status::Beschaedigt, {}},
        {"Prüfsumme zu kurz", zuKurz, Persistenzdaten::Status::Beschaedigt, {}},
        {"Prüfsumme als Text",
         QCborArray{QString::fromLatin1(genommen)},
         Persistenzdaten::Status::Beschaedigt,
         {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // A fresh copy for each case, so that a key replaced or removed in one does not carry over
        // to the next. The other records stay in the map, which is why the seen checksum must be
        // known in every case.
        QCborMap map = archiv->map();
        if (f.wert)
            map.insert(Persistenzdaten::schluesselVermerkeAbgelehnt, *f.wert);
        else
            map.remove(Persistenzdaten::schluesselVermerkeAbgelehnt);
        OffeneBerichteVermerke vermerke;
        EXPECT_EQ(Persistenzdaten::lesenVermerke(KeyedArchiveReader(map), vermerke), f.status);
        EXPECT_TRUE(vermerke.bekannt(genommen));
        EXPECT_EQ(vermerke.abgelehnte(), f.abgelehnt);
        // Runs over the declined checksums from the top of the test, not over the case's
        // expectation. They must count as unknown even where they were stored and read correctly.
        for (const QByteArray& summe : abgelehnt) EXPECT_FALSE(vermerke.bekannt(summe));
    }
}

// A new configuration (no archive yet) starts with its first report numbered, formatted
// with its template, and the counter on the next number.
TEST(PersistenzdatenTest, ErsterBerichtEinerNeuenKonfigurationHatEineNummer) {
    DatenmodellApplikation m(nullptr);
    m.initIntern();
    // Has to be set before the next call, which already formats the first number: %03d pads 1 to
    // three digits, giving "B-001".
    m.setBerichtNrFormatvorlage(QStringLiteral("B-%03d"));
    Persistenzdaten::lesenOhneArchiv(m);
    ASSERT_EQ(m.stundenberichte()->size(), 1);
    EXPECT_EQ(m.aktuellerBericht(), m.stundenberichte()->at(0));
    EXPECT_EQ(m.aktuellerBericht()->berichtNrAktuell(), QStringLiteral("B-001"));
    // The plain number is kept beside the formatted text.
    EXPECT_EQ(m.aktuellerBericht()->berichtNrOrig(), 1);
    EXPECT_EQ(m.berichtNr(), 2);
}

TEST(PersistenzdatenTest, DateiFehltOderIstUnlesbar) {
    Testkonfiguration k;
    // Preset to the opposite of what is expected, so that opening must really set it.
    Persistenzdaten::Status status = Persistenzdaten::Status::Gelesen;
    EXPECT_FALSE(Persistenzdaten::oeffnen(k.anwendung, &status));
    EXPECT_EQ(status, Persistenzdaten::Status::Fehlt);
    // Nothing has been saved in this test, so the folder is created before a file is written into
    // it directly.
    ASSERT_TRUE(AtomicFile::ensureFolder(k.anwendung));
    // Three kinds of unreadable file: empty, not an archive, and a well-formed archive whose value
    // is a number where the outer layer should hold a byte array. A file that exists but cannot be
    // used counts as Beschaedigt, not as Fehlt.
    for (const QByteArray& inhalt :
         {QByteArray(), QByteArray("kein Archiv"), KeyedArchive::archivedData(QCborValue(5))}) {
        ASSERT_TRUE(AtomicFile::write(k.anwendungsdatei(Persistenzdaten::dateiname), inhalt));
        EXPECT_FALSE(Persistenzdaten::oeffnen(k.anwendung, &status));
        EXPECT_EQ(status, Persistenzdaten::Status::Beschaedigt);
    }
}

TEST(PersistenzdatenTest, PasswortFormen) {
    for (const QString& p : {QString(), QStringLiteral("a"), QStringLiteral("Ωmega€🔑")}) {
        const auto verdeckt = Persistenzdaten::passwortVerschluesseln(p);
        ASSERT_TRUE(verdeckt);
        EXPECT_EQ(Persistenzdaten::passwortEntschluesseln(*verdeckt), p);
    }
    // Big-endian with its mark, and UTF-16 without one (read big-endian).
    const auto be = Datenmodell::absicherung(1, QByteArray("\xFE\xFF\x00\x41\x00\xDF", 6));
    EXPECT_EQ(Persistenzdaten::passwortEntschluesseln(*be), QStringLiteral("Aß"));
    const auto ohne = Datenmodell::absicherung(1, QByteArray("\x00\x41", 2));
    EXPECT_EQ(Persistenzdaten::passwortEntschluesseln(*ohne), QStringLiteral("A"));
    // The mark FF FE is followed by a single byte, half a UTF-16 unit. That gives no value instead
    // of a shortened password.
    const auto ungerade = Datenmodell::absicherung(1, QByteArray("\xFF\xFE\x41", 3));
    EXPECT_FALSE(Persistenzdaten::passwortEntschluesseln(*ungerade));
}

TEST(PersistenzdatenTest, MitarbeiterFTPImmerUTF8UndPrivat) {
    Testkonfiguration k;
    // The semicolon, the quotation mark and the empty fields try the table's quoting. The Chinese
    // password has no form in ISO 8859-15, so it would be lost if the table followed the format
    // set below.
    const DatenmodellServereinstellungen::Zeilenliste konten = {
        {"Anna", "ftp.example.invalid", "anna", "Zöllner;\"Ł€"}, {"Bernd", "", "", "密码"}};
    k.modell->server()->setMitarbeiterauswahlFTP(
        std::make_shared<DatenmodellServereinstellungen::Zeilenliste>(konten));
    k.modell->setDatenformatTextbausteine(0);  // tables in ISO 8859-15
    ASSERT_TRUE(Persistenzdaten::mitarbeiterFTPSpeichern(*k.modell, k.anwendung));
    const QString pfad = k.anwendungsdatei(Persistenzdaten::dateinameMitarbeiterFTP);
    EXPECT_TRUE(nurBesitzer(pfad));
    const auto roh = dateiinhalt(pfad);
    ASSERT_TRUE(roh);
    EXPECT_FALSE(roh->contains("anna"));
    // The first argument gives the direction: 0 turns the file's bytes back into the plain table,
    // while the password test above uses 1 to cover them.
    const auto klar = Datenmodell::absicherung(0, *roh);
    ASSERT_TRUE(klar);
    EXPECT_EQ(CSVTabelle::zeichensatzcodierung(*klar), CSVTabelle::CodierungUTF8);

    // Restarts first, so that the accounts compared below come from the file and not from the
    // model that wrote them.
    k.neuStarten();
    EXPECT_EQ(Persistenzdaten::mitarbeiterFTPLaden(*k.modell, k.anwendung),
              Persistenzdaten::Status::Gelesen);
    EXPECT_EQ(*k.modell->server()->mitarbeiterauswahlFTP(), konten);

    // Plain text put in place of the covered table has to be reported as damage. Once the file is
    // removed below, the answer changes to Fehlt, so the two cases stay distinguishable.
    ASSERT_TRUE(schreibeDatei(pfad, "kaputt"));
    EXPECT_EQ(Persistenzdaten::mitarbeiterFTPLaden(*k.modell, k.anwendung),
              Persistenzdaten::Status::Beschaedigt);
    QFile::remove(pfad);
    EXPECT_EQ(Persistenzdaten::mitarbeiterFTPLaden(*k.modell, k.anwendung),
              Persistenzdaten::Status::Fehlt);
}

// What tells whether the office changed a report is its own data: the same after a deep copy
// (a job's snapshot) and after the persistent data were written and read again (the next
// start), other when the user changed what reaches the report's file, the same when only its
// title in the office's list changed.
TEST(PersistenzdatenTest, BerichtsstandUeberstehtKopieUndNeustart) {
    Testkonfiguration k;
    DatenmodellApplikation& m = *k.modell;
    auto b = bericht(QStringLiteral("2026/7"));
    b->setRechnungsadresse(QStringLiteral("Sánchez GmbH\nWeißer Weg 5 § 2"));
    // The dates carry milliseconds, here 123 and below 7. If saving cut them to whole seconds, the
    // state after the restart could differ although nobody had changed the report.
    b->setDatum(QDateTime(QDate(2026, 12, 16), QTime(9, 15, 42, 123)));
    auto zeit = std::make_shared<Taetigkeit>();
    zeit->setDatum(QDateTime(QDate(2026, 12, 15), QTime(7, 30, 1, 7)));
    zeit->setArbeitszeit(2.5 * 3600);
    zeit->setFahrstrecke(QStringLiteral("12,5 km"));
    b->taetigkeiten()->append(zeit);
    // The active configuration's model is dereferenced here, so one has to be set when this line
    // runs.
    auto material = std::make_shared<Material>(*AktiveKonfiguration::modell());
    material->setBezeichnung(QStringLiteral("Rohr € DN20"));
    // One third has no exact binary form, so a number written with too few digits would come back
    // slightly different.
    material->setMenge(1.0 / 3.0);
    b->materialien()->append(material);
    // A report without date, activities or material, to cover the state of one whose optional
    // parts were not filled in.
    auto undatiert = bericht(QStringLiteral("8"));
    m.stundenberichte()->setListe({b, undatiert});
    m.setAktuellerBericht(b);
    const QByteArray stand = OffeneBerichteVermerke::berichtsstand(*b);
    const QByteArray standUndatiert = OffeneBerichteVermerke::berichtsstand(*undatiert);
    // Guards the equalities below: a state that came out the same for all reports would satisfy
    // them without telling anything.
    EXPECT_NE(stand, standUndatiert);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstand(*b->copyWithZone()), stand);

    ASSERT_EQ(speichernUndLesen(k), Persistenzdaten::Status::Gelesen);
    const auto gelesen = k.modell->stundenberichte()->liste();
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstand(*gelesen.at(0)), stand);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstand(*gelesen.at(1)), standUndatiert);

    // The title is changed first, while the rest is still as read; after the next change the state
    // differs anyway and could no longer show that the title does not count.
    gelesen.at(0)->setBezeichnung(QStringLiteral("Nur ein Titel im Büro"));
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstand(*gelesen.at(0)), stand);
    // A change deep inside the report, in a row of its activities: the working time goes from 9000
    // to 10800 seconds. The change to the second report's text covers its own fields.
    gelesen.at(0)->taetigkeiten()->at(0)->setArbeitszeit(3 * 3600);
    EXPECT_NE(OffeneBerichteVermerke::berichtsstand(*gelesen.at(0)), stand);
    gelesen.at(1)->setArbeiten(QStringLiteral("Arbeit 8, ergänzt"));
    EXPECT_NE(OffeneBerichteVermerke::berichtsstand(*gelesen.at(1)), standUndatiert);
}

// A report's data in the form without its address-book entries: the same as with them for a
// report without entries; for one with entries the same after a change of an entry (which
// changes the other form), after a deep copy and after the next start.
TEST(PersistenzdatenTest, BerichtsstandOhneAdressbuchUeberstehtKopieUndNeustart) {
    Testkonfiguration k;
    DatenmodellApplikation& m = *k.modell;
    auto ohneEintrag = bericht(QStringLiteral("7"));
    auto mitEintrag = bericht(QStringLiteral("8"));
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Sánchez & Łukasz GmbH"));
    eintrag->setTelefon(QStringLiteral("0711 1111 § 2"));
    mitEintrag->setAusfuehrungsortAdressbucheintrag(eintrag);
    m.stundenberichte()->setListe({ohneEintrag, mitEintrag});
    m.setAktuellerBericht(ohneEintrag);
    // Without entries there is nothing to leave out, so both forms agree with each other and with
    // the single state from berichtsstand.
    const auto leer = OffeneBerichteVermerke::berichtsstaende(*ohneEintrag);
    EXPECT_EQ(leer.mitAdressbuch, leer.ohneAdressbuch);
    EXPECT_EQ(leer.mitAdressbuch, OffeneBerichteVermerke::berichtsstand(*ohneEintrag));
    const auto stand = OffeneBerichteVermerke::berichtsstaende(*mitEintrag);
    // The two forms must differ here, or the later checks could not show which of them reacts to
    // the entry.
    EXPECT_NE(stand.mitAdressbuch, stand.ohneAdressbuch);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstaende(*mitEintrag->copyWithZone()), stand);

    ASSERT_EQ(speichernUndLesen(k), Persistenzdaten::Status::Gelesen);
    const auto gelesen = k.modell->stundenberichte()->liste();
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstaende(*gelesen.at(0)), leer);
    EXPECT_EQ(OffeneBerichteVermerke::berichtsstaende(*gelesen.at(1)), stand);

    // Changes a copy that differs from the stored entry by its telephone number alone, so any
    // difference in the states comes from that one field.
    auto geaendert = eintrag->copyWithZone();
    geaendert->setTelefon(QStringLiteral("0711 2222"));
    gelesen.at(1)->setAusfuehrungsortAdressbucheintrag(geaendert);
    const auto danach = OffeneBerichteVermerke::berichtsstaende(*gelesen.at(1));
    EXPECT_NE(danach.mitAdressbuch, stand.mitAdressbuch);
    EXPECT_EQ(danach.ohneAdressbuch, stand.ohneAdressbuch);
    // The form without entries still has to react to the report's own data; one that stayed
    // constant would have passed the check just above.
    gelesen.at(1)->setArbeiten(QStringLiteral("Arbeit 8, ergänzt"));
    EXPECT_NE(OffeneBerichteVermerke::berichtsstaende(*gelesen.at(1)).ohneAdressbuch,
              stand.ohneAdressbuch);
}
