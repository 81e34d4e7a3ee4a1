#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "files/OffeneBerichteVermerke.h"
#include "platform/KeyedArchive.h"

namespace {

QByteArray summe(const char* inhalt) { return OffeneBerichteVermerke::pruefsumme(inhalt); }

bool schreiben(const QString& pfad, const QByteArray& daten) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size();
}

}  // namespace

// The records of the previous version (one per account and folder, and the entries of the
// versions before it under the empty key) are taken over whole: every checksum counts for
// every server, every name stays.
TEST(OffeneBerichteVermerke, VermerkeDerVorversionGeltenFuerJedenServer) {
    const auto stand = [](const QStringList& eigene, const QCborMap& hoch, const QCborMap& runter) {
        return QCborMap{{QStringLiteral("eigene"), QCborArray::fromStringList(eigene)},
                        {QStringLiteral("hochgeladen"), hoch},
                        {QStringLiteral("heruntergeladen"), runter}};
    };
    const auto text = [](const QByteArray& s) { return QString::fromLatin1(s); };
    const QCborMap alt{
        {QStringLiteral("buero@ftp://127.0.0.1:21/v/OffeneBerichte"),
         stand({"17.xml"}, QCborMap{{"17.xml", QCborArray{text(summe("a")), text(summe("b"))}}},
               QCborMap{{"iPad-5.xml", text(summe("c"))}})},
        {QStringLiteral("buero2@ftp://localhost/v/OffeneBerichte"),
         stand({"18.xml"}, QCborMap{{"18.xml", QCborArray{text(summe("d"))}}}, QCborMap{})},
        {QString(), stand({"alt.xml"}, QCborMap{}, QCborMap{{"x.xml", text(summe("e"))}})},
    };
    const auto vermerke = OffeneBerichteVermerke::dekodieren(alt);
    ASSERT_TRUE(vermerke);
    EXPECT_EQ(vermerke->pruefsummen(),
              (OffeneBerichteVermerke::Pruefsummen{summe("a"), summe("b"), summe("c"), summe("d"),
                                                   summe("e")}));
    EXPECT_EQ(vermerke->eigene(), (QSet<QString>{"17.xml", "18.xml", "alt.xml"}));
    // Written in the new form, read back the same.
    EXPECT_EQ(OffeneBerichteVermerke::dekodieren(vermerke->kodieren()), vermerke);

    // Garbled either way: no records, never empty ones.
    EXPECT_FALSE(OffeneBerichteVermerke::dekodieren(QCborMap{{"x", "kaputt"}}));
    QCborMap neu = vermerke->kodieren().toMap();
    neu.insert(QStringLiteral("bekannt"), QCborArray{QByteArray("kurz")});
    EXPECT_FALSE(OffeneBerichteVermerke::dekodieren(neu));
    neu = vermerke->kodieren().toMap();
    neu.insert(QStringLiteral("format"), 4);
    EXPECT_FALSE(OffeneBerichteVermerke::dekodieren(neu));
}

// The files of earlier versions and the uploads' journal join the same records.
TEST(OffeneBerichteVermerke, AlteDateienUndVormerkungen) {
    QTemporaryDir ordner;
    const QString feffName = QString(QChar(0xFEFF)) + QStringLiteral("Sánchez-1.xml");
    ASSERT_TRUE(schreiben(ordner.filePath(OffeneBerichteVermerke::altdateien.at(0)),
                          "17.xml\n" + feffName.toUtf8() + "\n"));
    ASSERT_TRUE(schreiben(ordner.filePath(OffeneBerichteVermerke::altdateien.at(1)),
                          summe("a") + " iPad-5.xml\n"));
    ASSERT_TRUE(schreiben(ordner.filePath(OffeneBerichteVermerke::altdateien.at(2)),
                          summe("b") + " 17.xml\n" + summe("c") + " 17.xml\n"));
    QStringList unlesbar;
    bool gefunden = false;
    auto vermerke = OffeneBerichteVermerke::altLesen(ordner.path(), &unlesbar, &gefunden);
    EXPECT_TRUE(gefunden);
    EXPECT_EQ(unlesbar, QStringList());
    EXPECT_EQ(vermerke.pruefsummen(),
              (OffeneBerichteVermerke::Pruefsummen{summe("a"), summe("b"), summe("c")}));
    EXPECT_EQ(vermerke.eigene(), (QSet<QString>{"17.xml", feffName}));

    const QList<OffeneBerichteVermerke::Vormerkung> journal{
        {QStringLiteral("buero@ftp://127.0.0.1/v"), feffName, summe("d")}};
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), journal));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), journal);
    vermerke.einlesen(journal);
    EXPECT_TRUE(vermerke.bekannt(summe("d")));
    EXPECT_TRUE(vermerke.eigen(feffName));

    // Through the persistent data's archive, names and all.
    const auto wurzel = KeyedArchive::unarchive(KeyedArchive::archivedData(vermerke.kodieren()));
    ASSERT_TRUE(wurzel);
    EXPECT_EQ(OffeneBerichteVermerke::dekodieren(*wurzel), vermerke);
}

// A run's additions: checksums are only ever added; the later word on a name counts.
TEST(OffeneBerichteVermerke, AenderungenFolgenAufeinander) {
    OffeneBerichteVermerke::Aenderungen a{{summe("a")}, {{"17.xml", true}, {"18.xml", true}}};
    OffeneBerichteVermerke::danach(a, {{summe("b")}, {{"17.xml", false}}});
    OffeneBerichteVermerke vermerke;
    vermerke.anwenden(a);
    EXPECT_EQ(vermerke.pruefsummen(),
              (OffeneBerichteVermerke::Pruefsummen{summe("a"), summe("b")}));
    EXPECT_EQ(vermerke.eigene(), QSet<QString>{"18.xml"});
    vermerke.anwenden({{}, {{"18.xml", false}}});
    EXPECT_TRUE(vermerke.bekannt(summe("a")));
    EXPECT_FALSE(vermerke.eigen("18.xml"));
}

// The report data the office put or took, with the date an undated report's file was given,
// go through the records and the journal; records of the previous form know none.
TEST(OffeneBerichteVermerke, BerichtsstaendeMitDatum) {
    const QDateTime datum(QDate(2026, 12, 16), QTime(9, 15));
    OffeneBerichteVermerke::Aenderungen a;
    a.stand.insert(summe("bericht 2"), datum);
    a.stand.insert(summe("bericht 4"), std::nullopt);
    // A date once given stays; one not yet given is taken.
    OffeneBerichteVermerke::danach(
        a, {{}, {}, {{summe("bericht 2"), datum.addSecs(60)}, {summe("bericht 4"), datum}}});
    OffeneBerichteVermerke vermerke;
    vermerke.anwenden(a);
    EXPECT_EQ(vermerke.datumZu(summe("bericht 2")), datum);
    EXPECT_EQ(vermerke.datumZu(summe("bericht 4")), datum);
    EXPECT_FALSE(vermerke.standBekannt(summe("bericht 5")));

    const auto wurzel = KeyedArchive::unarchive(KeyedArchive::archivedData(vermerke.kodieren()));
    ASSERT_TRUE(wurzel);
    const auto gelesen = OffeneBerichteVermerke::dekodieren(*wurzel);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(*gelesen, vermerke);
    EXPECT_FALSE(gelesen->ohneStaende());

    // The previous form: checksums and names only.
    const QCborMap vorher{{QStringLiteral("format"), 2},
                          {QStringLiteral("bekannt"), QCborArray{QByteArray(32, 'x')}},
                          {QStringLiteral("eigene"), QCborArray{QStringLiteral("2.xml")}}};
    const auto alt = OffeneBerichteVermerke::dekodieren(vorher);
    ASSERT_TRUE(alt);
    EXPECT_TRUE(alt->ohneStaende());
    EXPECT_TRUE(alt->staende().isEmpty());
    // A damaged entry is no record.
    QCborMap kaputt = vermerke.kodieren().toMap();
    kaputt.insert(QStringLiteral("stand"), QCborArray{QCborArray{QByteArray(31, 'x'), nullptr}});
    EXPECT_FALSE(OffeneBerichteVermerke::dekodieren(kaputt));

    // The journal keeps the report data (both forms) and the date of puts that succeeded.
    QTemporaryDir ordner;
    const QList<OffeneBerichteVermerke::Vormerkung> journal{
        {QStringLiteral("buero@ftp://127.0.0.1/v"),
         QStringLiteral("2.xml"),
         summe("datei 2"),
         {summe("bericht 2"), summe("bericht 2 ohne")},
         datum},
        {QStringLiteral("buero@ftp://127.0.0.1/v"),
         QStringLiteral("4.xml"),
         summe("datei 4"),
         {summe("bericht 4"), summe("bericht 4")},
         std::nullopt},
        {QStringLiteral("buero@ftp://127.0.0.1/v"), QStringLiteral("5.xml"), summe("datei 5")}};
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), journal));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), journal);
    OffeneBerichteVermerke eingelesen;
    eingelesen.einlesen(journal);
    EXPECT_EQ(eingelesen.datumZu(summe("bericht 2")), datum);
    EXPECT_EQ(eingelesen.datumZu(summe("bericht 2 ohne")), datum);
    EXPECT_TRUE(eingelesen.standBekannt(summe("bericht 4")));
    EXPECT_TRUE(eingelesen.bekannt(summe("datei 5")));
}

// An upload's journal: a put about to be made makes its file known as the office's own, but
// only a put that succeeded makes its report count as put, and its entry replaces the one of
// the intent. An entry of the previous version, which held the report's data already before
// the put, tells no more than an intent.
TEST(OffeneBerichteVermerke, NurEinGelungenerPutZaehltAlsGesetzt) {
    QTemporaryDir ordner;
    const QString server = QStringLiteral("büro@ftp://127.0.0.1/v");
    const QDateTime datum(QDate(2026, 12, 16), QTime(9, 15));
    const OffeneBerichteVermerke::Berichtsstaende stand{summe("bericht 17"),
                                                        summe("bericht 17 ohne Adressbuch")};
    const auto eingelesen = [&] {
        OffeneBerichteVermerke vermerke;
        vermerke.einlesen(OffeneBerichteVermerke::vormerkungen(ordner.path())
                              .value_or(QList<OffeneBerichteVermerke::Vormerkung>()));
        return vermerke;
    };

    const OffeneBerichteVermerke::Vormerkung absicht{server, QStringLiteral("17.xml"),
                                                     summe("datei 17")};
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {absicht}));
    OffeneBerichteVermerke vermerke = eingelesen();
    EXPECT_TRUE(vermerke.bekannt(summe("datei 17")));
    EXPECT_TRUE(vermerke.eigen(QStringLiteral("17.xml")));
    EXPECT_FALSE(vermerke.standBekannt(stand, true));
    EXPECT_FALSE(vermerke.standBekannt(stand, false));

    OffeneBerichteVermerke::Vormerkung gesetzt = absicht;
    gesetzt.stand = stand;
    gesetzt.datum = datum;
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gesetzt}));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()),
              QList<OffeneBerichteVermerke::Vormerkung>{gesetzt});
    vermerke = eingelesen();
    EXPECT_TRUE(vermerke.bekannt(summe("datei 17")));
    EXPECT_TRUE(vermerke.standBekannt(stand, true));
    EXPECT_TRUE(vermerke.standBekannt(stand, false));
    EXPECT_EQ(vermerke.datumZu(stand, false), datum);

    // The previous version's entry: five fields.
    const QCborArray alt{
        QCborArray{server, QStringLiteral("18.xml"), QString::fromLatin1(summe("datei 18")),
                   QString::fromLatin1(summe("bericht 18")), KeyedArchive::dateValue(datum)}};
    ASSERT_TRUE(schreiben(ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen),
                          KeyedArchive::archivedData(alt)));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()),
              (QList<OffeneBerichteVermerke::Vormerkung>{
                  {server, QStringLiteral("18.xml"), summe("datei 18")}}));
    vermerke = eingelesen();
    EXPECT_TRUE(vermerke.bekannt(summe("datei 18")));
    EXPECT_FALSE(vermerke.standBekannt(summe("bericht 18")));
}

// Whether a report counts as put is asked in the form its file carries now: without the
// address-book entries, data put with them count too (records of the previous version and
// the choice window's hold that form only); with them, only data put with them count.
TEST(OffeneBerichteVermerke, StandInDerFormDerDatei) {
    const OffeneBerichteVermerke::Berichtsstaende stand{summe("mit"), summe("ohne")};
    OffeneBerichteVermerke::Aenderungen nurMit;
    nurMit.stand.insert(summe("mit"), std::nullopt);
    OffeneBerichteVermerke::Aenderungen nurOhne;
    nurOhne.stand.insert(summe("ohne"), std::nullopt);
    OffeneBerichteVermerke a;
    a.anwenden(nurMit);
    EXPECT_TRUE(a.standBekannt(stand, true));
    EXPECT_TRUE(a.standBekannt(stand, false));
    OffeneBerichteVermerke b;
    b.anwenden(nurOhne);
    EXPECT_FALSE(b.standBekannt(stand, true));
    EXPECT_TRUE(b.standBekannt(stand, false));

    // A put records both with its date; a date once given stays.
    const QDateTime datum(QDate(2026, 12, 16), QTime(9, 15));
    OffeneBerichteVermerke::Aenderungen put;
    OffeneBerichteVermerke::staendeAufnehmen(put.stand, stand, datum);
    OffeneBerichteVermerke::staendeAufnehmen(put.stand, stand, datum.addSecs(60));
    b.anwenden(put);
    EXPECT_TRUE(b.standBekannt(stand, true));
    EXPECT_EQ(b.datumZu(stand, true), datum);
    EXPECT_EQ(b.datumZu(stand, false), datum);

    // The date a failed put gave: known for the next put, through the persistent data, while
    // the report data do not count as put.
    const OffeneBerichteVermerke::Berichtsstaende geaendert{summe("mit 2"), summe("ohne 2")};
    OffeneBerichteVermerke::Aenderungen fehlschlag;
    OffeneBerichteVermerke::datumVorsehen(fehlschlag.stand, geaendert, datum);
    b.anwenden(fehlschlag);
    const auto wurzel = KeyedArchive::unarchive(KeyedArchive::archivedData(b.kodieren()));
    ASSERT_TRUE(wurzel);
    const auto gelesen = OffeneBerichteVermerke::dekodieren(*wurzel);
    ASSERT_TRUE(gelesen);
    for (const bool adressbuch : {true, false}) {
        EXPECT_FALSE(gelesen->standBekannt(geaendert, adressbuch));
        EXPECT_EQ(gelesen->vorgesehenesDatum(geaendert, adressbuch), datum);
        EXPECT_EQ(gelesen->vorgesehenesDatum(stand, adressbuch), std::nullopt);
    }
}

namespace {

using Vormerkungen = QList<OffeneBerichteVermerke::Vormerkung>;

QByteArray dateiLesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A journal line as the program writes it: its checksum, a blank, the text.
QByteArray journalzeile(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16) + ' ' +
           text + '\n';
}

// Places where a line could begin and nothing else: "0123456789abcdef " over and over.
QByteArray hexUndBlanks(qsizetype groesse) {
    QByteArray t;
    while (t.size() < groesse) t += "0123456789abcdef ";
    return t.left(groesse);
}

// Lines like the journal's own joined by carriage returns, each checksum wrong but the one of
// line `ganz` (none: -1).
QByteArray zeilenDurchCR(int anzahl, int ganz = -1) {
    QByteArray t;
    for (int i = 0; i < anzahl; ++i) {
        QByteArray zeile = journalzeile(
            QByteArray("büro@ftp://127.0.0.1/v " + QByteArray::number(i) + ".xml").toBase64());
        if (i != ganz) zeile[3] = zeile[3] == 'a' ? 'b' : 'a';
        zeile[zeile.size() - 1] = '\r';
        t += zeile;
    }
    return t;
}

// A put of that file that succeeded.
OffeneBerichteVermerke::Vormerkung gelungen(const OffeneBerichteVermerke::Vormerkung& absicht) {
    OffeneBerichteVermerke::Vormerkung v = absicht;
    v.stand = {OffeneBerichteVermerke::pruefsumme("mit " + absicht.summe),
               OffeneBerichteVermerke::pruefsumme("ohne " + absicht.summe)};
    v.datum = QDateTime(QDate(2026, 12, 16), QTime(9, 15));
    return v;
}

}  // namespace

// A kill while a put's entry is appended leaves the journal cut short inside its last line,
// and a lost write may leave anything behind it: only that end is dropped, every entry before
// it stays (the journal is neither unreadable nor empty), and the next entry added after it
// is read. A damaged line with whole lines behind it is no cut-short end: the journal cannot
// be read, and nothing is added to it.
TEST(OffeneBerichteVermerke, JournalOhneAbgeschnittenesEnde) {
    const QString server = QStringLiteral("büro@ftp://127.0.0.1/v");
    const QList<OffeneBerichteVermerke::Vormerkung> absichten{
        {server, QString(QChar(0xFEFF)) + QStringLiteral("Sánchez-1.xml"), summe("datei 1")},
        {server, QStringLiteral("Łukasz §2 €.xml"), summe("datei 2")},
        {server, QStringLiteral("3.xml"), summe("datei 3")}};
    // An upload's journal: its intents, then one put after the other.
    const auto hochladen = [&](const QString& ordner, const QList<int>& puts) {
        bool ok = OffeneBerichteVermerke::vormerken(ordner, absichten);
        for (const int i : puts)
            ok = OffeneBerichteVermerke::vormerken(ordner, {gelungen(absichten.at(i))}) && ok;
        return ok;
    };
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen);
    ASSERT_TRUE(hochladen(ordner.path(), {0}));
    const QByteArray vorher = dateiLesen(pfad);
    const auto vorherListe = OffeneBerichteVermerke::vormerkungen(ordner.path());
    ASSERT_EQ(vorherListe,
              (Vormerkungen{absichten.at(1), absichten.at(2), gelungen(absichten.at(0))}));
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(absichten.at(1))}));
    const QByteArray ganz = dateiLesen(pfad);
    const auto ganzListe = OffeneBerichteVermerke::vormerkungen(ordner.path());
    ASSERT_EQ(ganzListe, (Vormerkungen{absichten.at(2), gelungen(absichten.at(0)),
                                       gelungen(absichten.at(1))}));
    ASSERT_GT(ganz.size(), vorher.size());

    // The journal a kill left, and the entries it must give.
    struct Fall {
        QString name;
        QByteArray datei;
        std::optional<Vormerkungen> eintraege;
    };
    QList<Fall> faelle;
    for (qsizetype laenge = vorher.size() + 1; laenge < ganz.size(); ++laenge)
        faelle.append(
            {QStringLiteral("abgeschnitten bei %1").arg(laenge), ganz.left(laenge), vorherListe});
    faelle.append({QStringLiteral("Rest ohne Zeilenende"), ganz + "kaputt", ganzListe});
    faelle.append({QStringLiteral("Nullen"), ganz + QByteArray(700, '\0'), ganzListe});
    faelle.append({QStringLiteral("Zeile ohne Prüfsumme"), ganz + "kaputt\n", ganzListe});
    // A later version's last line (its text with blanks) cut short by a kill, at every length.
    const QByteArray spaeteZeile = journalzeile("v2 0123456789abcdef Sánchez € §");
    for (qsizetype laenge = 1; laenge < spaeteZeile.size(); ++laenge)
        faelle.append({QStringLiteral("spätere Zeile mit Blanks abgeschnitten bei %1").arg(laenge),
                       ganz + spaeteZeile.left(laenge), ganzListe});
    faelle.append({QStringLiteral("falsche Prüfsumme"),
                   ganz + ganz.sliced(vorher.size()).replace(0, 1, "x"), ganzListe});
    // Nothing but places where a line could begin, and no line whose checksum holds.
    faelle.append({QStringLiteral("Hexziffern und Blanks"), ganz + hexUndBlanks(4096), ganzListe});
    faelle.append({QStringLiteral("Zeilen durch CR, Prüfsummen falsch"), ganz + zeilenDurchCR(25),
                   ganzListe});
    QByteArray mitte = ganz;
    mitte[vorher.size() - 10] = mitte[vorher.size() - 10] == 'A' ? 'B' : 'A';
    faelle.append({QStringLiteral("beschädigt vor einer ganzen Zeile"), mitte, std::nullopt});

    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name.toStdString());
        ASSERT_TRUE(schreiben(pfad, fall.datei));
        EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), fall.eintraege);
        if (!fall.eintraege) {
            // Kept as it is for the load to report.
            EXPECT_FALSE(
                OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(absichten.at(2))}));
            EXPECT_EQ(dateiLesen(pfad), fall.datei);
            continue;
        }
        // The next put's entry follows what stays, as on a journal never cut short.
        QTemporaryDir vergleich;
        ASSERT_TRUE(hochladen(vergleich.path(), fall.eintraege == vorherListe
                                                    ? QList<int>{0, 2}
                                                    : QList<int>{0, 1, 2}));
        ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(absichten.at(2))}));
        const auto weiter = OffeneBerichteVermerke::vormerkungen(ordner.path());
        EXPECT_EQ(weiter, OffeneBerichteVermerke::vormerkungen(vergleich.path()));
        // Taking entries out writes the journal anew, without the end that was dropped.
        ASSERT_TRUE(OffeneBerichteVermerke::vormerkungenErledigt(ordner.path(),
                                                                 {gelungen(absichten.at(0))}));
        Vormerkungen rest = *weiter;
        rest.removeOne(gelungen(absichten.at(0)));
        EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), rest);
        EXPECT_FALSE(dateiLesen(pfad).contains("kaputt"));
        EXPECT_FALSE(dateiLesen(pfad).contains('\0'));
    }
}

// A journal the previous version wrote whole (entries of three, five and six fields) is read
// as it was and goes on with the entries added to it.
TEST(OffeneBerichteVermerke, JournalDerVorversionGehtWeiter) {
    QTemporaryDir ordner;
    const QString server = QStringLiteral("büro@ftp://127.0.0.1/v");
    const QDateTime datum(QDate(2026, 12, 16), QTime(9, 15));
    const auto text = [](const QByteArray& s) { return QString::fromLatin1(s); };
    const QCborArray alt{
        QCborArray{server, QStringLiteral("1.xml"), text(summe("datei 1"))},
        QCborArray{server, QStringLiteral("2.xml"), text(summe("datei 2")), text(summe("mit 2")),
                   text(summe("ohne 2")), KeyedArchive::dateValue(datum)},
        QCborArray{server, QStringLiteral("3.xml"), text(summe("datei 3")),
                   text(summe("bericht 3")), nullptr}};
    ASSERT_TRUE(schreiben(ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen),
                          KeyedArchive::archivedData(alt)));
    const OffeneBerichteVermerke::Vormerkung eins{server, QStringLiteral("1.xml"),
                                                  summe("datei 1")};
    const OffeneBerichteVermerke::Vormerkung zwei{server,
                                                  QStringLiteral("2.xml"),
                                                  summe("datei 2"),
                                                  {summe("mit 2"), summe("ohne 2")},
                                                  datum};
    const OffeneBerichteVermerke::Vormerkung drei{server, QStringLiteral("3.xml"),
                                                  summe("datei 3")};
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()),
              (Vormerkungen{eins, zwei, drei}));
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(eins)}));
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(drei)}));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()),
              (Vormerkungen{zwei, gelungen(eins), gelungen(drei)}));
}

namespace {

// An upload's three intents, names with letters beyond German.
Vormerkungen dreiAbsichten() {
    const QString server = QStringLiteral("büro@ftp://127.0.0.1/v");
    return {{server, QStringLiteral("Sánchez-1.xml"), summe("datei 1")},
            {server, QStringLiteral("Łukasz §2 €.xml"), summe("datei 2")},
            {server, QStringLiteral("3.xml"), summe("datei 3")}};
}

}  // namespace

// The journal removed while the program runs (a user tidying the folder, a backup tool): the
// next entry writes it whole again with every entry it held, as a journal never removed holds
// them, and it goes on from there; taking entries out after another removal keeps the rest.
TEST(OffeneBerichteVermerke, EntferntesJournalWirdGanzNeuGeschrieben) {
    const Vormerkungen absichten = dreiAbsichten();
    QTemporaryDir ordner;
    QTemporaryDir vergleich;
    const QString pfad = ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen);
    for (const QString& o : {ordner.path(), vergleich.path()}) {
        ASSERT_TRUE(OffeneBerichteVermerke::vormerken(o, absichten));
        ASSERT_TRUE(OffeneBerichteVermerke::vormerken(o, {gelungen(absichten.at(0))}));
    }
    ASSERT_TRUE(QFile::remove(pfad));
    QString ursache;
    for (const QString& o : {ordner.path(), vergleich.path()})
        EXPECT_TRUE(OffeneBerichteVermerke::vormerken(o, {gelungen(absichten.at(1))}, &ursache))
            << ursache.toStdString();
    // On disk, whole: a copy in a folder this program never saw (as the next start reads it).
    const Vormerkungen erwartet{absichten.at(2), gelungen(absichten.at(0)),
                                gelungen(absichten.at(1))};
    QTemporaryDir neustart;
    ASSERT_TRUE(
        QFile::copy(pfad, neustart.filePath(OffeneBerichteVermerke::dateinameVormerkungen)));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(neustart.path()), erwartet);
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(vergleich.path()), erwartet);
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), erwartet);
    // Appended to as before.
    for (const QString& o : {ordner.path(), vergleich.path()})
        ASSERT_TRUE(OffeneBerichteVermerke::vormerken(o, {gelungen(absichten.at(2))}));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()),
              OffeneBerichteVermerke::vormerkungen(vergleich.path()));

    // Removed again, then the entries the records took leave it: the rest stays on disk.
    ASSERT_TRUE(QFile::remove(pfad));
    ASSERT_TRUE(
        OffeneBerichteVermerke::vormerkungenErledigt(ordner.path(), {gelungen(absichten.at(0))}));
    QTemporaryDir zweiterNeustart;
    ASSERT_TRUE(
        QFile::copy(pfad, zweiterNeustart.filePath(OffeneBerichteVermerke::dateinameVormerkungen)));
    EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(zweiterNeustart.path()),
              (Vormerkungen{gelungen(absichten.at(1)), gelungen(absichten.at(2))}));
}

// Only the last line can be cut short by a kill. A line feed before the last line changed
// into anything else makes the last two lines read as one damaged line; a whole last line with
// another byte for its line end was not cut short; a whole last line whose checksum holds but
// which holds no entry (a later version's) was written whole: each is damage. The journal
// cannot be read (the load reports it), nothing is added to it, and it stays as it is.
TEST(OffeneBerichteVermerke, BeschaedigtesEndeWirdGemeldet) {
    const Vormerkungen absichten = dreiAbsichten();
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(OffeneBerichteVermerke::dateinameVormerkungen);
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), absichten));
    ASSERT_TRUE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(absichten.at(0))}));
    const QByteArray ganz = dateiLesen(pfad);
    ASSERT_TRUE(ganz.endsWith('\n'));
    const qsizetype vorLetzter = ganz.lastIndexOf('\n', ganz.size() - 2);
    ASSERT_GT(vorLetzter, 0);

    struct Fall {
        QString name;
        QByteArray datei;
    };
    QList<Fall> faelle;
    for (const char ersatz : {'A', ' ', '\r', '\0'}) {
        QByteArray datei = ganz;
        datei[vorLetzter] = ersatz;
        faelle.append({QStringLiteral("Zeilenende vor der letzten Zeile wird %1")
                           .arg(int(static_cast<unsigned char>(ersatz))),
                       datei});
    }
    QByteArray letztes = ganz;
    letztes[ganz.size() - 1] = 'A';
    faelle.append({QStringLiteral("Zeilenende der letzten Zeile wird A"), letztes});
    // The last line's line end changed, and bytes after it: the line was written whole, and
    // what follows it is no cut-short line either.
    const QByteArray letzteZeile = ganz.sliced(vorLetzter + 1);
    for (const char ersatz : {'A', '=', ' ', '\r', '\0'})
        for (const QByteArray& danach :
             {QByteArray("kaputt"), QByteArray("AAAA"), QByteArray(700, '\0'), letzteZeile}) {
            QByteArray datei = ganz;
            datei[ganz.size() - 1] = ersatz;
            faelle.append({QStringLiteral("Zeilenende der letzten Zeile wird %1, dahinter %2 Bytes")
                               .arg(int(static_cast<unsigned char>(ersatz)))
                               .arg(danach.size()),
                           datei + danach});
        }
    // The same for a line in a rest that already cannot be read.
    QByteArray imRest = letzteZeile;
    imRest[imRest.size() - 1] = 'A';
    faelle.append({QStringLiteral("geänderte Zeile hinter einer unlesbaren"),
                   ganz + "kaputt\n" + imRest + "kaputt"});
    const QByteArray spaeter =
        KeyedArchive::archivedData(QCborArray{absichten.at(0).schluessel, QStringLiteral("4.xml"),
                                              QString::fromLatin1(summe("datei 4")), 1, 2, 3, 4})
            .toBase64();
    faelle.append({QStringLiteral("ganze letzte Zeile einer späteren Version"),
                   ganz + journalzeile(spaeter)});
    faelle.append({QStringLiteral("ganze letzte Zeile ohne Archiv"),
                   ganz + journalzeile(QByteArray("kein Eintrag").toBase64())});
    faelle.append(
        {QStringLiteral("ganze letzte Zeile mit Blanks"), ganz + journalzeile("v2 mit Blanks")});
    // A whole line among places where a line could begin, or among lines joined by carriage
    // returns whose checksums do not hold; and a whole line whose text holds seven such places.
    QByteArray zwischenHex = journalzeile("v2 zwischen Hexziffern");
    zwischenHex[zwischenHex.size() - 1] = ' ';
    faelle.append({QStringLiteral("ganze Zeile zwischen Hexziffern und Blanks"),
                   ganz + hexUndBlanks(4000) + zwischenHex + hexUndBlanks(4000)});
    faelle.append({QStringLiteral("ganze Zeile unter Zeilen durch CR"),
                   ganz + zeilenDurchCR(60, 30) + "kaputt"});
    QByteArray siebenAnfaenge = journalzeile(hexUndBlanks(7 * 17) + "Sánchez € §");
    siebenAnfaenge[siebenAnfaenge.size() - 1] = '\r';
    faelle.append({QStringLiteral("ganze Zeile mit sieben Zeilenanfängen im Text"),
                   ganz + siebenAnfaenge + hexUndBlanks(1000)});
    // A whole last line of another form (a later version's text need not be Base64, and may
    // hold blanks) with its line end changed and bytes after it: written whole all the same.
    for (const QByteArray& text :
         {QByteArray("v2:kein-Base64!"), QByteArray("\xc3\xa4\x01\x7f{}"), QByteArray("A"),
          QByteArray("v2 mit Blanks"), QByteArray("  "), QByteArray("A "),
          QByteArray("0123456789abcdef 0123456789abcdef Sánchez € §")})
        for (const char ersatz : {'A', ' ', '\r', '\0'})
            for (const QByteArray& danach :
                 {QByteArray("kaputt"), QByteArray(700, '\0'), QByteArray("\n"), letzteZeile}) {
                QByteArray zeile = journalzeile(text);
                zeile[zeile.size() - 1] = ersatz;
                faelle.append({QStringLiteral("Zeile ohne Base64 (%1), Zeilenende wird %2, "
                                              "dahinter %3 Bytes")
                                   .arg(QString::fromLatin1(text.toHex()))
                                   .arg(int(static_cast<unsigned char>(ersatz)))
                                   .arg(danach.size()),
                               ganz + zeile + danach});
            }

    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name.toStdString());
        ASSERT_TRUE(schreiben(pfad, fall.datei));
        EXPECT_EQ(OffeneBerichteVermerke::vormerkungen(ordner.path()), std::nullopt);
        QString ursache;
        EXPECT_FALSE(OffeneBerichteVermerke::vormerken(ordner.path(), {gelungen(absichten.at(1))},
                                                       &ursache));
        EXPECT_TRUE(ursache.contains(pfad)) << ursache.toStdString();
        EXPECT_FALSE(OffeneBerichteVermerke::vormerkungenErledigt(ordner.path(), {}));
        EXPECT_EQ(dateiLesen(pfad), fall.datei);
    }
}
