#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

#include "KonfigurationTestHilfe.h"
#include "files/Adressbuch.h"
#include "files/Stammdatentabellen.h"
#include "files/Tabellencodierungen.h"
#include "model/Adressbucheintrag.h"
#include "model/CSVTabelle.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"

namespace {

using Zeilen = QList<QStringList>;

const QString nbsp(QChar(0x00A0));

// Cells whose ISO 8859-15 bytes happen to be well-formed UTF-8 (ß or É before a no-break
// space, "×²", "Ú§"), and a first cell that begins with the bytes of a UTF-8 byte-order mark
// with a "ß" further on: each in a small table of its own, where nothing else tells the
// encoding.
void fuellen(DatenmodellApplikation& m) {
    m.setDatenformatTextbausteine(0);
    m.setAdressbuchSpeicherformat(Adressbuch::SpeicherformatCSV);
    *m.mitarbeiterauswahl() = Zeilen{{QStringLiteral("Weiß") + nbsp, QStringLiteral("45,00")}};
    *m.arbeitenauswahl() = Zeilen{{QStringLiteral("CAFÉ") + nbsp}};
    *m.materialfreitextauswahl() = Zeilen{{QStringLiteral("×²")}};
    *m.fahrtpauschalenauswahl() = Zeilen{{QStringLiteral("Ú§")}};
    m.zusatzfelder()->setAuswahlliste(
        1, Zeilen{{QStringLiteral("ï»¿Anfang")}, {QStringLiteral("Fuß")}});
    m.zusatzfelder()->setAuswahlliste(2, Zeilen{{QStringLiteral("ß") + nbsp}});
    m.material()->setMaterialauswahlGruppen({"Standard", "Rohre"});
    m.material()->setMaterialauswahl(
        {Zeilen{{"1", QStringLiteral("Weiß") + nbsp}}, Zeilen{{"2", QStringLiteral("×²")}}});
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(QStringLiteral("Weiß") + nbsp);
    m.adressbuch()->eintraege() = {eintrag};
}

QMap<QString, QByteArray> tabellendateien(const QString& ordner) {
    QMap<QString, QByteArray> dateien;
    for (const QString& name : QDir(ordner).entryList(QDir::Files, QDir::Name))
        if (name != QLatin1String("einstellungen"))
            dateien.insert(name, *dateiinhalt(ordner + QLatin1Char('/') + name));
    return dateien;
}

// A new run: the model and its storage anew, and nothing known of the files but what the
// record on disk says.
void neuStarten(Testkonfiguration& k) {
    k.neuStarten();
    Tabellencodierungen::vergessen();
}

}  // namespace

// The program's own ISO 8859-15 tables read back as written, whatever their bytes look like,
// and saved again byte for byte, across restarts.
TEST(Tabellencodierungen, EigeneTabellenKommenWieGeschriebenZurueck) {
    Testkonfiguration k;
    fuellen(*k.modell);
    ASSERT_TRUE(k.speicher->speichern());
    const QMap<QString, QByteArray> geschrieben = tabellendateien(k.ordner);
    ASSERT_EQ(geschrieben.value(QStringLiteral("Mitarbeiter")), QByteArray("Wei\xDF\xA0;45,00\n"));
    ASSERT_TRUE(geschrieben.value(QStringLiteral("Auswahl1")).startsWith("\xEF\xBB\xBF"));

    for (int runde = 1; runde <= 2; ++runde) {
        neuStarten(k);
        EXPECT_TRUE(k.speicher->laden()) << runde;
        const DatenmodellApplikation& m = *k.modell;
        EXPECT_EQ(*m.mitarbeiterauswahl(),
                  (Zeilen{{QStringLiteral("Weiß") + nbsp, QStringLiteral("45,00")}}));
        EXPECT_EQ(*m.arbeitenauswahl(), Zeilen{{QStringLiteral("CAFÉ") + nbsp}});
        EXPECT_EQ(*m.materialfreitextauswahl(), Zeilen{{QStringLiteral("×²")}});
        EXPECT_EQ(*m.fahrtpauschalenauswahl(), Zeilen{{QStringLiteral("Ú§")}});
        EXPECT_EQ(m.zusatzfelder()->auswahlliste(1),
                  (Zeilen{{QStringLiteral("ï»¿Anfang")}, {QStringLiteral("Fuß")}}));
        EXPECT_EQ(m.zusatzfelder()->auswahlliste(2), Zeilen{{QStringLiteral("ß") + nbsp}});
        EXPECT_EQ(m.material()->materialauswahl(),
                  (QList<DatenmodellMaterial::Gruppe>{Zeilen{{"1", QStringLiteral("Weiß") + nbsp}},
                                                      Zeilen{{"2", QStringLiteral("×²")}}}));
        ASSERT_EQ(m.adressbuch()->eintraege().size(), 1);
        EXPECT_EQ(m.adressbuch()->eintraege().at(0)->firma(), QStringLiteral("Weiß") + nbsp);
        ASSERT_TRUE(k.speicher->speichern());
        EXPECT_TRUE(k.speicher->ersetzteZeichenAbholen().isEmpty()) << runde;
        EXPECT_EQ(tabellendateien(k.ordner), geschrieben) << runde;
    }
}

// A table file that is not the one the program wrote (put there by the user, an earlier
// installation, a download) is read with the guess as before: UTF-8, Mac Roman, DOS and
// ISO 8859-15 files; the same holds for the program's own file once it was changed, and for
// all of them when the record cannot be read.
TEST(Tabellencodierungen, FremdeDateienWerdenErkannt) {
    struct Fall {
        const char* datei;
        QByteArray bytes;
        Zeilen gelesen;
    };
    const QList<Fall> faelle = {
        {"Mitarbeiter",
         "Stra\xC3\x9F"
         "e;S\xC3\xA1nchez\n",
         {{"Straße", "Sánchez"}}},
        {"Arbeiten",
         "Stra\xA7"
         "e;M\x9Fller\n",
         {{"Straße", "Müller"}}},
        {"MaterialFreitext",
         "Caf\x82;Stra\xE1"
         "e\n",
         {{"Café", "Straße"}}},
        {"Fahrtpauschalen",
         "Gr\xF6\xDF"
         "e;\xA7 5\n",
         {{"Größe", "§ 5"}}},
        // The program's own ISO 8859-15 file, changed by a UTF-8 editor.
        {"Auswahl2", "\xC3\x9F\xC2\xA0\n", {{QStringLiteral("ß") + nbsp}}},
    };
    for (const bool recordBeschaedigt : {false, true}) {
        Testkonfiguration k;
        fuellen(*k.modell);
        ASSERT_TRUE(k.speicher->speichern());
        for (const Fall& f : faelle) ASSERT_TRUE(schreibeDatei(k.datei(f.datei), f.bytes));
        if (recordBeschaedigt) {
            ASSERT_TRUE(schreibeDatei(k.anwendungsdatei(Tabellencodierungen::dateiname),
                                      QByteArray("\0\xFF", 2)));
        }
        neuStarten(k);
        // Without the record, the program's own first list is guessed as before (and taken
        // for damaged UTF-8).
        const bool geladen = k.speicher->laden();
        if (!recordBeschaedigt) {
            EXPECT_TRUE(geladen);
        }
        const DatenmodellApplikation& m = *k.modell;
        EXPECT_EQ(*m.mitarbeiterauswahl(), faelle.at(0).gelesen);
        EXPECT_EQ(*m.arbeitenauswahl(), faelle.at(1).gelesen);
        EXPECT_EQ(*m.materialfreitextauswahl(), faelle.at(2).gelesen);
        EXPECT_EQ(*m.fahrtpauschalenauswahl(), faelle.at(3).gelesen);
        EXPECT_EQ(m.zusatzfelder()->auswahlliste(2), faelle.at(4).gelesen);
        // What the program wrote and nobody changed still reads as written, as long as the
        // record can be read.
        if (!recordBeschaedigt) {
            EXPECT_EQ(m.zusatzfelder()->auswahlliste(1),
                      (Zeilen{{QStringLiteral("ï»¿Anfang")}, {QStringLiteral("Fuß")}}));
        }
    }
}

// A record row that names a table file's very identity with UTF-8, while the file holds
// ISO 8859-15 bytes that are no UTF-8 (the record edited by hand): every table (master data,
// selection lists, material groups, the address book in table form) is read by the guess,
// letters right, nothing refused, and saving and loading again keeps it so. The large group
// is read block by block.
TEST(Tabellencodierungen, UngueltigeBytesInDerVermerktenCodierungWerdenErkannt) {
    const QString text = QStringLiteral("Weiß € Sánchez § Œuvre");
    Testkonfiguration k;
    DatenmodellApplikation& m = *k.modell;
    m.setDatenformatTextbausteine(0);
    m.setAdressbuchSpeicherformat(Adressbuch::SpeicherformatCSV);
    *m.mitarbeiterauswahl() = Zeilen{{text, QStringLiteral("45,00")}};
    *m.arbeitenauswahl() = Zeilen{{QStringLiteral("A ") + text}};
    *m.materialfreitextauswahl() = Zeilen{{QStringLiteral("M ") + text}};
    *m.fahrtpauschalenauswahl() = Zeilen{{QStringLiteral("F ") + text}};
    m.zusatzfelder()->setAuswahlliste(1, Zeilen{{text}});
    m.zusatzfelder()->setAuswahlliste(16, Zeilen{{QStringLiteral("16 ") + text}});
    Zeilen katalog;
    for (int i = 0; i < 30000; ++i) katalog.append({QString::number(i), text});
    m.material()->setMaterialauswahlGruppen({"Standard", "Rohre"});
    m.material()->setMaterialauswahl({katalog, Zeilen{{"2", text}}});
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(text);
    m.adressbuch()->eintraege() = {eintrag};
    ASSERT_TRUE(k.speicher->speichern());

    const QMap<QString, QByteArray> geschrieben = tabellendateien(k.ordner);
    ASSERT_EQ(geschrieben.value(QStringLiteral("Mitarbeiter")),
              QByteArray("Wei\xDF \xA4 S\xE1nchez \xA7 \xBCuvre;45,00\n"));
    const QStringList gruppendateien = Stammdatentabellen::materialauswahlDateinamen(
        m.material()->materialauswahlGruppen(), k.speicher->basisnamen(),
        m.dateinamenkonventionTextbausteine());
    ASSERT_EQ(gruppendateien.size(), 2);
    ASSERT_GT(geschrieben.value(gruppendateien.at(0)).size(), 512 * 1024);
    ASSERT_TRUE(geschrieben.contains(m.dateinameAdressbuch()));

    // The record edited: every file it names is UTF-8 now.
    const QString record = k.anwendungsdatei(Tabellencodierungen::dateiname);
    CSVTabelle vermerke;
    ASSERT_TRUE(vermerke.ladenAusPfad(record, dateiinhalt(record), CSVTabelle::CodierungUTF8));
    QStringList vermerkt;
    for (QStringList& zeile : vermerke.zeilen()) {
        vermerkt.append(zeile.at(0));
        zeile[1] = QString::number(CSVTabelle::CodierungUTF8);
    }
    for (const QString& name : geschrieben.keys())
        ASSERT_TRUE(vermerkt.contains(k.datei(name))) << name.toStdString();
    ASSERT_TRUE(vermerke.speichernInPfad(record, CSVTabelle::CodierungUTF8));

    for (int runde = 1; runde <= 2; ++runde) {
        neuStarten(k);
        EXPECT_TRUE(k.speicher->laden()) << runde;
        EXPECT_TRUE(k.speicher->beschaedigteDateien().isEmpty())
            << k.speicher->beschaedigteDateien().join(QLatin1Char(' ')).toStdString();
        const DatenmodellApplikation& n = *k.modell;
        EXPECT_EQ(*n.mitarbeiterauswahl(), (Zeilen{{text, QStringLiteral("45,00")}}));
        EXPECT_EQ(*n.arbeitenauswahl(), Zeilen{{QStringLiteral("A ") + text}});
        EXPECT_EQ(*n.materialfreitextauswahl(), Zeilen{{QStringLiteral("M ") + text}});
        EXPECT_EQ(*n.fahrtpauschalenauswahl(), Zeilen{{QStringLiteral("F ") + text}});
        EXPECT_EQ(n.zusatzfelder()->auswahlliste(1), Zeilen{{text}});
        EXPECT_EQ(n.zusatzfelder()->auswahlliste(16), Zeilen{{QStringLiteral("16 ") + text}});
        EXPECT_EQ(n.material()->materialauswahl(),
                  (QList<DatenmodellMaterial::Gruppe>{katalog, Zeilen{{"2", text}}}));
        ASSERT_EQ(n.adressbuch()->eintraege().size(), 1);
        EXPECT_EQ(n.adressbuch()->eintraege().at(0)->firma(), text);
        ASSERT_TRUE(k.speicher->speichern()) << runde;
        EXPECT_TRUE(k.speicher->ersetzteZeichenAbholen().isEmpty()) << runde;
        EXPECT_EQ(tabellendateien(k.ordner), geschrieben) << runde;
    }
}
