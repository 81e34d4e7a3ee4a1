/*
 * Checks how the settings of a DatenmodellApplikation travel to an XML text through erzeugen() and
 * back through lesen(). Writing is pinned by a stored reference file and hand-picked values,
 * reading by documents with odd order, damage or excessive size. The round trips join both:
 * allesAendern() moves a model away from its defaults, the text is read into a second model, and
 * writing that one must give the same text again. The last test covers speichern(), which puts the
 * settings file and sixteen table files into a folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "KonfigurationTestHilfe.h"
#include "exchange/XMLGenerator.h"
#include "files/Einstellungsdatei.h"
#include "files/Stammdatentabellen.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "model/Stundenbericht.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/Testdaten.h"

namespace {

QString golden() { return testdaten(QStringLiteral("/files/einstellungen-standard")); }

// A document of the given elements inside the root.
QByteArray dokument(const QString& elemente) {
    // The elements go in as finished markup without escaping, so a test can also pass a broken tag
    // and get a document that fails at that point.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<einstellungen>\n") +
            elemente + QStringLiteral("</einstellungen>\n"))
        .toUtf8();
}

// Returns the element's line without its indentation, or an empty text if there is none. The
// pattern asks for exactly two blanks at the line start, so children of a subtree are not found,
// and for a blank, slash or bracket after the name, so "optionen" cannot match a longer name that
// begins with it. Of a value over several lines only the first comes back, which is why such
// values are checked with contains().
QString zeile(const QString& text, const QString& name) {
    const QRegularExpression muster(QStringLiteral("\n  <") + name + QStringLiteral("[ />].*\n"));
    const QRegularExpressionMatch m = muster.match(text);
    return m.hasMatch() ? m.captured(0).trimmed() : QString();
}

}  // namespace

TEST(EinstellungsdateiTest, ElementtabellePasstZurEinstellungstabelle) {
    EXPECT_EQ(Einstellungsdatei::pruefeElementtabelle(), QStringList());
    const QStringList namen = Einstellungsdatei::elementnamen();
    // Fixed positions between the first and last name catch an element that was moved or inserted:
    // one new name before position 137 shifts each of the later samples and raises the count.
    EXPECT_EQ(namen.size(), 292);
    EXPECT_EQ(namen.first(), QStringLiteral("version"));
    EXPECT_EQ(namen.at(137), QStringLiteral("auswahllisteAktiv1"));
    EXPECT_EQ(namen.at(200), QStringLiteral("historieAuswahlliste16"));
    EXPECT_EQ(namen.at(276), QStringLiteral("auswahleintraege1"));
    EXPECT_EQ(namen.last(), QStringLiteral("materialauswahlGruppen"));
    // The set drops repeated names, so equal sizes prove that no name occurs twice. The order
    // check in the next test relies on that.
    EXPECT_EQ(QSet<QString>(namen.begin(), namen.end()).size(), namen.size());
}

TEST(EinstellungsdateiTest, StandardkonfigurationGibtDieGoldeneDatei) {
    const DatenmodellApplikation modell(nullptr);
    const QString text = Einstellungsdatei::erzeugen(modell);
    // With the variable set, the reference file is replaced by the present output before it is
    // read. The comparison then holds by construction, and just the layout checks below still tell
    // something.
    if (qEnvironmentVariableIsSet("VELMORA_GOLDEN_SCHREIBEN")) {
        ASSERT_TRUE(schreibeDatei(golden(), text.toUtf8()));
    }
    const std::optional<QByteArray> erwartet = dateiinhalt(golden());
    ASSERT_TRUE(erwartet);
    EXPECT_EQ(text.toUtf8(), *erwartet);

    // Every element on a line of its own after two blanks, in the table's order.
    const QStringList zeilen = text.split(QLatin1Char('\n'));
    EXPECT_EQ(zeilen.at(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(zeilen.at(1), QStringLiteral("<einstellungen>"));
    EXPECT_EQ(zeilen.at(2), QStringLiteral("  <version>1.19</version>"));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n</einstellungen>\n")));
    // Each search starts at the previous match and must end strictly behind it. A missing element
    // gives -1, and an element out of order is not found from there either, so both stop the test
    // with the name.
    qsizetype position = 0;
    for (const QString& name : Einstellungsdatei::elementnamen()) {
        const QRegularExpression element(QStringLiteral("\n  <") + name + QStringLiteral("[ />]"));
        const qsizetype p = text.indexOf(element, position);
        ASSERT_GT(p, position) << name.toStdString();
        position = p;
    }

    // Fonts and lines with their attributes, the values that stand out.
    const QRegularExpression schrift(QStringLiteral("schriftart=\"([^\"]*)\""));
    qsizetype schriften = 0;
    for (auto it = schrift.globalMatch(text); it.hasNext(); ++schriften)
        EXPECT_EQ(it.next().captured(1), QStringLiteral("Helvetica"));
    EXPECT_EQ(schriften, text.count(QStringLiteral("schriftgroesse=\"")));
    EXPECT_GT(schriften, 80);
    EXPECT_EQ(text.count(QStringLiteral("farbe=\"-16777216\"")),
              schriften + text.count(QStringLiteral("staerke=\"0.36\"")));
    EXPECT_EQ(text.count(QStringLiteral("staerke=\"")), 12);
    EXPECT_EQ(zeile(text, QStringLiteral("navigationseintraege")),
              QStringLiteral("<navigationseintraege>-1</navigationseintraege>"));
    EXPECT_EQ(zeile(text, QStringLiteral("optionen")), QStringLiteral("<optionen/>"));
    EXPECT_EQ(zeile(text, QStringLiteral("beschriftungDatum")).left(19),
              QStringLiteral("<beschriftungDatum "));
}

TEST(EinstellungsdateiTest, WerteFormenBeimSchreiben) {
    DatenmodellApplikation m(nullptr);
    m.setAuftragnehmerAdresse(QStringLiteral("A & B <C> 'D' \"E\"\nZeile 2"));
    // 27000 seconds are 7 * 3600 + 1800, hence "7h 30min". The next two show the edges: 3600 has
    // no minutes and gives just "1h", and 59 seconds do not fill a minute, so the element stays
    // empty.
    m.setRegelarbeitszeitZeit(27000);
    m.setUeberstunden1Umfang(3600);
    m.setUeberstunden2Umfang(59);
    m.setSteuersatz(7.25);
    // Decimals are written with six significant digits, so 12.3456789 comes out as 12.3457 and the
    // rest is lost; 7.25 needs only three and stays exact. The interval in the next line is cut to
    // a whole number, not rounded: 900.9 gives 900.
    m.setUeberstunden1Zuschlag(12.3456789);
    m.server()->setAktualisierungsintervallSynchronisierungGlobalLaden(900.9);
    *m.historieUnterzeichner1() = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    *m.historieUnterzeichner2() = QStringList();
    m.setZeiterfassungSpaltenbreiten(std::make_shared<QList<qint32>>(QList<qint32>{9, 13, 26}));
    m.setMaterialerfassungSpaltenbreiten(std::make_shared<QList<qint32>>());
    m.setOptionen(2);
    const QString text = Einstellungsdatei::erzeugen(m);
    EXPECT_TRUE(text.contains(
        QStringLiteral("<auftragnehmerAdresse farbe=\"-16777216\" schriftart=\"Helvetica\" "
                       "schriftgroesse=\"8\">A &amp; B &lt;C&gt; &apos;D&apos; &quot;E&quot;\n"
                       "Zeile 2</auftragnehmerAdresse>\n")));
    EXPECT_EQ(zeile(text, "regelarbeitszeitZeit"),
              QStringLiteral("<regelarbeitszeitZeit>7h 30min</regelarbeitszeitZeit>"));
    EXPECT_EQ(zeile(text, "ueberstunden1Umfang"),
              QStringLiteral("<ueberstunden1Umfang>1h</ueberstunden1Umfang>"));
    EXPECT_EQ(zeile(text, "ueberstunden2Umfang"), QStringLiteral("<ueberstunden2Umfang/>"));
    EXPECT_EQ(zeile(text, "steuersatz"), QStringLiteral("<steuersatz>7.25</steuersatz>"));
    EXPECT_EQ(zeile(text, "ueberstunden1Zuschlag"),
              QStringLiteral("<ueberstunden1Zuschlag>12.3457</ueberstunden1Zuschlag>"));
    EXPECT_EQ(zeile(text, "aktualisierungsintervallSynchronisierungGlobalLaden"),
              QStringLiteral("<aktualisierungsintervallSynchronisierungGlobalLaden>900</"
                             "aktualisierungsintervallSynchronisierungGlobalLaden>"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("\n  <historieUnterzeichner1>a\nb</historieUnterzeichner1>\n")));
    EXPECT_EQ(zeile(text, "historieUnterzeichner2"), QStringLiteral("<historieUnterzeichner2/>"));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\n  <zeiterfassungSpaltenbreiten>9\n13\n26</zeiterfassungSpaltenbreiten>\n")));
    EXPECT_EQ(zeile(text, "materialerfassungSpaltenbreiten"),
              QStringLiteral("<materialerfassungSpaltenbreiten/>"));
    EXPECT_EQ(zeile(text, "optionen"), QStringLiteral("<optionen>2</optionen>"));
}

TEST(EinstellungsdateiTest, UnterbaumMitEintraegen) {
    DatenmodellApplikation m(nullptr);
    auto a = m.auswahleintraege();
    Auswahleintrag e1;
    e1.setBezeichnung(QStringLiteral("Dach & Fach"));
    e1.setAusgewaehlt(true);
    // The second entry is left at its defaults and must still be written, with both flags as 0 and
    // an empty text; otherwise the list would come back shorter.
    a->auswahleintraege(2) = {e1, Auswahleintrag()};
    a->setAuswahleintraegeueberschrift(2, QStringLiteral("Extras"));
    a->setAuswahleintraegePositionierung(2, 3);
    m.setAuswahleintraege2UmrahmungEntfall(true);
    const QString text = Einstellungsdatei::erzeugen(m);
    const QString h =
        QStringLiteral("farbe=\"-16777216\" schriftart=\"Helvetica\" schriftgroesse=\"8\"");
    const QString l = QStringLiteral("farbe=\"-16777216\" staerke=\"0.36\"");
    // The exact text fixes the order of the children: heading, label, frame and position come
    // first and the entries follow directly, without an element around them.
    EXPECT_TRUE(text.contains(
        QStringLiteral("\n  <auswahleintraege2>\n"
                       "    <ueberschrift ") +
        h +
        QStringLiteral(">Extras</ueberschrift>\n"
                       "    <beschriftung ") +
        h +
        QStringLiteral("></beschriftung>\n"
                       "    <umrahmungEntfall ") +
        l +
        QStringLiteral(
            ">1</umrahmungEntfall>\n"
            "    <positionierung>3</positionierung>\n"
            "    <auswahleintrag ausgewaehlt=\"1\" vordefiniert=\"0\">Dach &amp; "
            "Fach</auswahleintrag>\n"
            "    <auswahleintrag ausgewaehlt=\"0\" vordefiniert=\"0\"></auswahleintrag>\n"
            "  </auswahleintraege2>\n")))
        << text.toStdString();
}

namespace {

// Sets every setting the file carries to a value other than its default.
void allesAendern(DatenmodellApplikation& m) {
    // The running number makes values differ between settings, so two elements mixed up in writing
    // or reading show in the text. It counts only settings that the file carries, because the
    // others are skipped before it rises.
    int zaehler = 0;
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        if (e.ablage != Einstellung::Ablage::Einstellungsdatei) continue;
        ++zaehler;
        using W = Einstellung::Wertart;
        switch (e.wertart) {
            case W::Text:
                e.zugriffAls<QString>()->schreiben(
                    m, QStringLiteral(" %1 <&> ü\n zweite Zeile ").arg(zaehler));
                break;
            case W::Flag:
                // The flag is inverted rather than set, so a second call on the same model would
                // bring the old value back.
                e.zugriffAls<bool>()->schreiben(m, !e.zugriffAls<bool>()->lesen(m));
                break;
            case W::Zahl:
            case W::ZahlLeerBeiNull:
                e.zugriffAls<qint32>()->schreiben(m, -zaehler);
                break;
            case W::Dezimal:
                // A quarter is exact in binary and, with counters below 1000, fits into the six
                // significant digits that the file keeps.
                e.zugriffAls<double>()->schreiben(m, zaehler + 0.25);
                break;
            case W::Dauer:
                // Durations are written in hours and minutes only, so the value must be a multiple
                // of 60 to come back unchanged; a remainder, such as the 59 seconds in the test
                // above, is lost.
                e.zugriffAls<double>()->schreiben(m, zaehler * 60.0);
                break;
            case W::Betrag:
                e.zugriffAls<double>()->schreiben(m, zaehler + 0.5);
                break;
            case W::Uhrzeit:
                e.zugriffAls<std::optional<QDateTime>>()->schreiben(
                    m, Datenmodell::dateFromZeitstring(
                           QStringLiteral("07:%1").arg(zaehler % 60, 2, 10, QLatin1Char('0'))));
                break;
            // Assigning through the pointer changes the list in place, without a call to
            // schreiben(). The empty text in the middle checks that a blank line between two
            // entries comes back as an entry.
            case W::Textliste:
                *e.zugriffAls<std::shared_ptr<QStringList>>()->lesen(m) =
                    QStringList{QStringLiteral("x%1").arg(zaehler), QString(), QStringLiteral("z")};
                break;
            case W::Breitenliste:
                e.zugriffAls<std::shared_ptr<QList<qint32>>>()->schreiben(
                    m, std::make_shared<QList<qint32>>(QList<qint32>{zaehler, 5}));
                break;
            case W::Schrift: {
                Schriftkonfiguration s;
                // Line breaks and tabs in attribute values come back as they were.
                s.setSchriftart(QStringLiteral("Times \"%1\"\r\n\tkursiv").arg(zaehler));
                s.setSchriftgroesse(zaehler % 30 + 1);
                s.setFarbe(QColor(zaehler % 256, 10, 20, 255));
                e.zugriffAls<std::shared_ptr<Schriftkonfiguration>>()->schreiben(
                    m, std::make_shared<Schriftkonfiguration>(s));
                break;
            }
            case W::Strich: {
                Strichkonfiguration s;
                // Strengths from 0.5 to 6.5 in steps of 1 are exact in a float, so text and value
                // convert without a rounding difference.
                s.setStaerke(0.5f + zaehler % 7);
                s.setFarbe(QColor(255, zaehler % 256, 0, 128));
                e.zugriffAls<std::shared_ptr<Strichkonfiguration>>()->schreiben(
                    m, std::make_shared<Strichkonfiguration>(s));
                break;
            }
            // A kind of value without a case of its own fails the test with the setting's name, so
            // a new Wertart used in the file cannot go untested unnoticed.
            default:
                ADD_FAILURE() << e.name.data();
        }
    }
    // These groups are numbered from 1 to anzahl and are set through their own objects, not
    // through the access that the table entries offer in the loop above.
    auto z = m.zusatzfelder();
    for (int n = 1; n <= DatenmodellZusatzfelder::anzahl; ++n) {
        z->setAuswahllisteAktiv(n, n % 2);
        z->setAuswahllisteBezeichnung(n, QStringLiteral("Feld %1").arg(n));
        z->setAuswahllisteBezeichnungSchriftkonfiguration(
            n, Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(n));
        z->setAuswahllisteSchablone(n, QStringLiteral("%Datum %1").arg(n));
    }
    z->setAuswahlelementanzeige(1);
    auto a = m.auswahleintraege();
    for (int k = 1; k <= DatenmodellAuswahleintraege::anzahl; ++k) {
        Auswahleintrag e;
        e.setBezeichnung(QStringLiteral("Eintrag %1").arg(k));
        e.setVordefiniert(true);
        a->auswahleintraege(k) = {e, Auswahleintrag()};
        a->setAuswahleintraegeueberschrift(k, QStringLiteral("Liste %1").arg(k));
        a->setAuswahleintraegeUeberschriftSchriftkonfiguration(
            k, Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(10 + k));
        a->setAuswahleintraegeBeschriftungSchriftkonfiguration(
            k, Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(20 + k));
        a->setAuswahleintraegePositionierung(k, k + 1);
    }
    a->setAuswahleintraegeEditierbar(true);
    a->setAuswahleintraegeUebernehmen(false);
    auto s = m.server();
    s->setAktualisierungsintervallSynchronisierungGlobalLaden(60);
    s->setAktualisierungsintervallSynchronisierungGlobalSpeichern(120);
    s->setAktualisierungsintervallSynchronisierungLokalSpeichern(180);
    s->setAktualisierungsintervallAbgleichArbeitsauftraege(240);
    m.material()->setMaterialauswahlGruppen({"Standard", "Kupfer", "Rohr-DN20"});
    // Keep the derived rule satisfied so that the round trip is exact.
    m.setMaterialerfassungBerechnungPositionspreis(true);
}

}  // namespace

TEST(EinstellungsdateiTest, JedeArtVonEinstellungUeberstehtSchreibenUndLesen) {
    DatenmodellApplikation original(nullptr);
    allesAendern(original);
    const QString text = Einstellungsdatei::erzeugen(original);

    // A setting that is written but not read would stay at its default in this second model. Since
    // the first model was moved away from the defaults, the second text would differ there.
    DatenmodellApplikation gelesen(nullptr);
    ASSERT_TRUE(Einstellungsdatei::lesen(gelesen, text.toUtf8()));
    EXPECT_EQ(gelesen.version(), QStringLiteral("1.19"));
    // Written again, it gives the same text: every setting came back.
    EXPECT_EQ(Einstellungsdatei::erzeugen(gelesen), text);
    EXPECT_EQ(gelesen.historieUnterzeichner1()->size(), 3);
    EXPECT_EQ(gelesen.auswahleintraege()->auswahleintraege(3).size(), 2);
    EXPECT_EQ(gelesen.server()->aktualisierungsintervallAbgleichArbeitsauftraege(), 240);
}

TEST(EinstellungsdateiTest, StandardwerteUeberstehenSchreibenUndLesen) {
    const DatenmodellApplikation original(nullptr);
    const QString text = Einstellungsdatei::erzeugen(original);
    DatenmodellApplikation gelesen(nullptr);
    // Filling the model with foreign values before the reset gives leftovers a chance to show:
    // whatever neither initEinstellungen() nor the reading puts back appears as a difference in
    // the text.
    allesAendern(gelesen);
    gelesen.initEinstellungen();
    ASSERT_TRUE(Einstellungsdatei::lesen(gelesen, text.toUtf8()));
    EXPECT_EQ(Einstellungsdatei::erzeugen(gelesen), text);
    // An empty history comes back as one empty text, an empty width list as no widths.
    EXPECT_EQ(*gelesen.historieUnterzeichner1(), QStringList{QString()});
}

// Reading is tolerant of content as long as the XML is well formed: the root may have another
// name, unknown elements are passed over, and a value that cannot be read does not make the whole
// reading fail.
TEST(EinstellungsdateiTest, LeseregelnFuerReihenfolgeWiederholungUndLeerzeichen) {
    DatenmodellApplikation m(nullptr);
    ASSERT_TRUE(Einstellungsdatei::lesen(
        m, QByteArrayLiteral("<?xml version=\"1.0\"?>\n<andereWurzel>"
                             "<version>0.9</version>"
                             "<unbekannt>7<papierformat>1</papierformat></unbekannt>"
                             "<mailEmpfaenger>  12 Tage</mailEmpfaenger>"
                             "<mailEmpfaenger>13</mailEmpfaenger>"
                             "<fussnote>  mit Rand  </fussnote>"
                             "<steuersatz>abc</steuersatz>"
                             "<seitenrandOben>1,5</seitenrandOben>"
                             "<zeiterfassungSpaltenbreiten>\n</zeiterfassungSpaltenbreiten>"
                             "<historieSpesen>a\r\nb\rc</historieSpesen>"
                             "<ueberschriftDatum>Tag</ueberschriftDatum>"
                             "<regelarbeitszeitVon>kaputt</regelarbeitszeitVon>"
                             "<ueberstunden1Umfang>1h 30min</ueberstunden1Umfang>"
                             "<fussnoteZusatz1><![CDATA[nicht]]>ja</fussnoteZusatz1>"
                             "</andereWurzel>")));
    EXPECT_EQ(m.version(), QStringLiteral("0.9"));
    EXPECT_EQ(m.papierformat(), 1);  // known names count wherever they stand
    // The last of several equal elements wins, so 13 replaces what the first one left.
    EXPECT_EQ(m.mailEmpfaenger(), 13);
    EXPECT_EQ(m.fussnote(), QStringLiteral("  mit Rand  "));
    // A text that is no number sets 0 and does not leave the default of 19 in place.
    EXPECT_EQ(m.steuersatz(), 0.0);
    EXPECT_EQ(m.seitenrandOben(), QStringLiteral("1,5"));
    // A lone line break holds no number, so the list is empty and not filled with a 0.
    EXPECT_TRUE(m.zeiterfassungSpaltenbreiten()->isEmpty());
    // XML turns "\r\n" and a single "\r" into one line feed each, so three entries result without
    // empty ones between them.
    EXPECT_EQ(*m.historieSpesen(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(m.ueberschriftDatum(), QStringLiteral("Tag"));
    // No attributes: the font stays as it was.
    EXPECT_EQ(m.ueberschriftDatumSchriftkonfiguration()->schriftgroesse(), 8);
    EXPECT_FALSE(m.regelarbeitszeitVon().has_value());
    EXPECT_EQ(m.ueberstunden1Umfang(), 5400.0);
    // CDATA content does not count as text of the element, so only the "ja" behind it arrives.
    EXPECT_EQ(m.fussnoteZusatz1(), QStringLiteral("ja"));
    // Untouched settings keep their defaults.
    EXPECT_EQ(m.zeiterfassungSumme(), 1);
}

TEST(EinstellungsdateiTest, GesamtpreisBedingtPositionspreisAuchNachFehler) {
    // The 0 for line prices stands in front of the 1 for totals, so the reader must correct a
    // value that it has already taken.
    const QString beide = QStringLiteral(
        "  "
        "<materialerfassungBerechnungPositionspreis>0</materialerfassungBerechnungPositionspreis>\n"
        "  <materialerfassungBerechnungGesamtpreis>1</materialerfassungBerechnungGesamtpreis>\n");
    DatenmodellApplikation m(nullptr);
    ASSERT_TRUE(Einstellungsdatei::lesen(m, dokument(beide)));
    EXPECT_TRUE(m.materialerfassungBerechnungPositionspreis());

    // A file that breaks off after both elements keeps the rule too: totals are never
    // computed without line prices.
    DatenmodellApplikation kaputt(nullptr);
    // The broken tag makes the reading return false and name an error, but the settings taken up
    // to there stay in the model. The rule therefore has to be applied after a failure too.
    QString fehler;
    EXPECT_FALSE(
        Einstellungsdatei::lesen(kaputt, dokument(beide + QStringLiteral("  <a></b>\n")), &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(kaputt.materialerfassungBerechnungGesamtpreis());
    EXPECT_TRUE(kaputt.materialerfassungBerechnungPositionspreis());
    DatenmodellApplikation abgebrochen(nullptr);
    const QByteArray ganz = dokument(beide);
    EXPECT_FALSE(Einstellungsdatei::lesen(abgebrochen, ganz.left(ganz.indexOf("</einst"))));
    EXPECT_TRUE(abgebrochen.materialerfassungBerechnungGesamtpreis());
    EXPECT_TRUE(abgebrochen.materialerfassungBerechnungPositionspreis());

    DatenmodellApplikation leer(nullptr);
    EXPECT_FALSE(Einstellungsdatei::lesen(leer, QByteArray()));
}

// Entities of an internal DTD would be expanded without bound (34 KB took 30 s and 1 GB);
// a settings file has no DTD, so one is refused before anything is expanded.
TEST(EinstellungsdateiTest, DokumenttypWirdAbgelehnt) {
    // 100 references to 1000 letters would expand to 100000 characters: clear to see if it
    // happened, yet small enough for the test to end quickly.
    const QString lang(1000, u'x');
    QString nutzung;
    for (int i = 0; i < 100; ++i) nutzung += QStringLiteral("&e;");
    const QByteArray daten =
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE einstellungen [<!ENTITY e \"") +
         lang + QStringLiteral("\">]>\n<einstellungen>\n  <fussnote>") + nutzung +
         QStringLiteral("</fussnote>\n  <steuersatz>7</steuersatz>\n</einstellungen>\n"))
            .toUtf8();
    DatenmodellApplikation m(nullptr);
    QString fehler;
    EXPECT_FALSE(Einstellungsdatei::lesen(m, daten, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    // Nothing of the document is taken: the note stays empty and the tax rate keeps its default of
    // 19, although a 7 stands after the note.
    EXPECT_EQ(m.fussnote(), QString());
    EXPECT_EQ(m.steuersatz(), 19.0);
}

TEST(EinstellungsdateiTest, UebergrosseDateiWirdNichtGelesen) {
    // Blanks between two elements: a well-formed document just beyond the bound.
    const QByteArray kopf = dokument(QString()).replace("</einstellungen>\n", "");
    QByteArray daten;
    // The reserve covers the whole text in one allocation: 55 bytes of head and 44 of tail add 99
    // to the blanks.
    daten.reserve(Einstellungsdatei::kGroessteDateigroesse + 100);
    daten += kopf;
    // The blanks alone reach the bound, so head and tail carry the size past it. The tax rate
    // stands behind them and would become 7 if the file were read.
    daten.append(Einstellungsdatei::kGroessteDateigroesse, ' ');
    daten += "<steuersatz>7</steuersatz>\n</einstellungen>\n";
    DatenmodellApplikation m(nullptr);
    QString fehler;
    EXPECT_FALSE(Einstellungsdatei::lesen(m, daten, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(m.steuersatz(), 19.0);
}

// Numbers far beyond any sensible setting, or beyond the double range, are clamped on
// reading; nothing casts them to integers out of range (a work unit of 1e300 seconds once
// became "-9223372036854775808" in every report).
TEST(EinstellungsdateiTest, RiesigeZahlenWerdenBegrenzt) {
    struct Fall {
        const char* text;
        double ae;
        double steuersatz;
    };
    const double g = DatenmodellApplikation::kGroessterDezimalwert;
    // Three outcomes are told apart: a finite number beyond the limit is cut to plus or minus g, a
    // text that gives no finite double, such as "1e400", "NaN" or "inf", becomes 0, and a value
    // within the limit such as 1e9 stays as it is.
    const Fall faelle[] = {
        {"1e300", g, g}, {"1e400", 0, 0}, {"-1e300", -g, -g}, {"NaN", 0, 0},
        {"inf", 0, 0},   {"-inf", 0, 0},  {"900", 900, 900},  {"1e9", 1e9, 1e9},
    };
    for (const Fall& f : faelle) {
        const QString t = QString::fromUtf8(f.text);
        auto m = std::make_shared<DatenmodellApplikation>(nullptr);
        ASSERT_TRUE(Einstellungsdatei::lesen(
            *m,
            dokument(QStringLiteral("  <zeiterfassungUebernahmeAE>%1</zeiterfassungUebernahmeAE>\n"
                                    "  <steuersatz>%1</steuersatz>\n"
                                    "  <ueberstunden1Zuschlag>%1</ueberstunden1Zuschlag>\n"
                                    "  <regelarbeitszeitZeit>%1</regelarbeitszeitZeit>\n"
                                    "  <vorbelegungMitarbeiterArbeitszeitstundensatz>%1"
                                    "</vorbelegungMitarbeiterArbeitszeitstundensatz>\n")
                         .arg(t))));
        EXPECT_EQ(m->zeiterfassungUebernahmeAE(), f.ae) << f.text;
        EXPECT_EQ(m->steuersatz(), f.steuersatz) << f.text;
        EXPECT_EQ(m->ueberstunden1Zuschlag(), f.steuersatz) << f.text;
        EXPECT_TRUE(std::isfinite(m->regelarbeitszeitZeit())) << f.text;
        EXPECT_TRUE(std::isfinite(m->vorbelegungMitarbeiterArbeitszeitstundensatz())) << f.text;

        // The report carries the work unit as a whole number, never a wrapped one.
        XMLGenerator xml(m);
        xml.setStundenbericht(std::make_shared<Stundenbericht>());
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("bericht.xml"));
        ASSERT_TRUE(xml.generiereXML(pfad, std::nullopt));
        const QByteArray bericht = *dateiinhalt(pfad);
        const QByteArray zeile =
            "<zeiteinheitAE>" + QByteArray::number(qint64(f.ae)) + "</zeiteinheitAE>";
        // A work unit of 0 or less is left out of the report altogether, which also holds for the
        // negative limit; the search is therefore for the bare element name, without a number.
        if (f.ae > 0)
            EXPECT_TRUE(bericht.contains(zeile)) << f.text;
        else
            EXPECT_FALSE(bericht.contains("zeiteinheitAE")) << f.text;
    }
}

TEST(EinstellungsdateiTest, UnterbaeumeGebenFehlendeKinderWeiterNurInnerhalbEinerLesung) {
    // The entry in front of the first subtree belongs to no list and is dropped. The one between
    // the subtrees goes to list 1, since that list stays the current one until another subtree
    // opens.
    const QString erster = QStringLiteral(
        "  <auswahleintrag>vor allem</auswahleintrag>\n"
        "  <auswahleintraege1>\n"
        "    <ueberschrift schriftgroesse=\"12\">Eins</ueberschrift>\n"
        "    <umrahmungEntfall staerke=\"2\">1</umrahmungEntfall>\n"
        "    <positionierung>4</positionierung>\n"
        "    <auswahleintrag vordefiniert=\"1\">a</auswahleintrag>\n"
        "  </auswahleintraege1>\n"
        "  <auswahleintrag>zwischen</auswahleintrag>\n"
        "  <auswahleintraege2>\n"
        "    <ueberschrift>Zwei</ueberschrift>\n"
        "  </auswahleintraege2>\n");
    DatenmodellApplikation m(nullptr);
    ASSERT_TRUE(Einstellungsdatei::lesen(m, dokument(erster)));
    const auto a = m.auswahleintraege();
    ASSERT_EQ(a->auswahleintraege(1).size(), 2);
    EXPECT_EQ(a->auswahleintraege(1).at(0).bezeichnung(), QStringLiteral("a"));
    EXPECT_TRUE(a->auswahleintraege(1).at(0).vordefiniert());
    EXPECT_EQ(a->auswahleintraege(1).at(1).bezeichnung(), QStringLiteral("zwischen"));
    EXPECT_EQ(a->auswahleintraegeUeberschriftSchriftkonfiguration(1).schriftgroesse(), 12);
    EXPECT_EQ(a->auswahleintraegePositionierung(1), 4);
    EXPECT_TRUE(m.auswahleintraege1UmrahmungEntfall());
    EXPECT_FLOAT_EQ(m.auswahleintraege1UmrahmungStrichkonfiguration()->staerke(), 2.0f);
    // Subtree 2 lacks positionierung and umrahmungEntfall: it takes those of subtree 1.
    EXPECT_EQ(a->auswahleintraegeueberschrift(2), QStringLiteral("Zwei"));
    // The heading's font is not passed on: size 12 from subtree 1 does not reach subtree 2, which
    // keeps 8.
    EXPECT_EQ(a->auswahleintraegeUeberschriftSchriftkonfiguration(2).schriftgroesse(), 8);
    EXPECT_EQ(a->auswahleintraegePositionierung(2), 4);
    EXPECT_TRUE(m.auswahleintraege2UmrahmungEntfall());
    EXPECT_TRUE(a->auswahleintraege(2).isEmpty());

    // A repeated subtree empties its list again and refills it.
    ASSERT_TRUE(Einstellungsdatei::lesen(
        m,
        dokument(QStringLiteral("  <auswahleintraege1>\n    <auswahleintrag>neu</auswahleintrag>\n"
                                "  </auswahleintraege1>\n"))));
    ASSERT_EQ(a->auswahleintraege(1).size(), 1);
    EXPECT_EQ(a->auswahleintraege(1).at(0).bezeichnung(), QStringLiteral("neu"));

    // A later reading starts afresh: a subtree without children keeps the reset values.
    m.initEinstellungen();
    ASSERT_TRUE(Einstellungsdatei::lesen(
        m, dokument(QStringLiteral("  <auswahleintraege3>\n  </auswahleintraege3>\n"))));
    EXPECT_EQ(m.auswahleintraege()->auswahleintraegePositionierung(3), 0);
    EXPECT_EQ(m.auswahleintraege()->auswahleintraegeueberschrift(3), QString());
    EXPECT_FALSE(m.auswahleintraege3UmrahmungEntfall());
}

TEST(EinstellungsdateiTest, SpeichernSchreibtAlleSechzehnAuswahllistenVorDerDatei) {
    Testkonfiguration k;
    k.modell->setDateinamenkonventionTextbausteine(1);
    k.modell->zusatzfelder()->setAuswahlliste(2, {{"rot", "1"}, {"grün"}});
    ASSERT_TRUE(Einstellungsdatei::speichern(*k.modell, k.ordner));
    // Lists without rows get a file of zero bytes too, so the folder holds all sixteen after a
    // save.
    for (int n = 1; n <= 16; ++n) {
        const auto inhalt = dateiinhalt(k.datei(QStringLiteral("Auswahl%1.csv").arg(n)));
        ASSERT_TRUE(inhalt) << n;
        if (n != 2) {
            EXPECT_TRUE(inhalt->isEmpty()) << n;
        }
    }
    const Stammdatentabellen::Tabelle t = Stammdatentabellen::laden(k.datei("Auswahl2.csv"));
    EXPECT_EQ(t.zeilen, (QList<QStringList>{{"rot", "1"}, {"grün"}}));
    EXPECT_TRUE(QFile::exists(k.datei(QStringLiteral("einstellungen"))));

    // A table file that cannot be written fails the save; the settings file is still written.
    QFile::remove(k.datei(QStringLiteral("einstellungen")));
    // A folder under the name of the table file cannot be opened for writing, whatever rights the
    // test runs with. The file has to go first, as mkdir() fails if the name is taken.
    QFile::remove(k.datei(QStringLiteral("Auswahl5.csv")));
    ASSERT_TRUE(QDir(k.ordner).mkdir(QStringLiteral("Auswahl5.csv")));
    EXPECT_FALSE(Einstellungsdatei::speichern(*k.modell, k.ordner));
    EXPECT_TRUE(QFile::exists(k.datei(QStringLiteral("einstellungen"))));
    EXPECT_TRUE(QFile::exists(k.datei(QStringLiteral("Auswahl16.csv"))));
}
