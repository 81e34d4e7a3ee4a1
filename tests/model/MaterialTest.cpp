/*
 * Checks a material line: creation, archiving, copying, the text form of its quantity and the
 * reading of numbers typed as text. A line owns a list of partial quantities, which has to exist
 * even when nothing was stored for it. The quantity is a double in memory but a 32-bit float in
 * the archive and in the text reader, so several expected values depend on that narrowing. Whether
 * the total price is calculated comes from a flag given directly, from a configuration or from the
 * archive, where the archived value wins. Number texts follow the default locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "model/ArchivTestHilfe.h"
#include "model/Material.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"

namespace {

// Fills the line with values that differ from the defaults, so a field lost in an archive or copy
// shows up. The quantity 0.1 is chosen because float and double hold different values for it.
std::shared_ptr<Material> volleZeile() {
    auto m = std::make_shared<Material>(true);
    m->setBezeichnung(QStringLiteral("Kupferrohr"));
    m->setArtikelnr(QStringLiteral("A-1"));
    m->setMenge(0.1);
    m->setVerpackungseinheit(QStringLiteral("m"));
    m->setOrt(QStringLiteral("Bad"));
    m->setTeilmengeSpaltenbeschriftungLaengeX(QStringLiteral("Länge"));
    m->setTeilmengeSpaltenbeschriftungLaengeY(QStringLiteral("Breite"));
    m->setTeilmengeSpaltenbeschriftungLaengeZ(QStringLiteral("Höhe"));
    m->setTeilmengeSpaltenbeschriftungGesamt(QStringLiteral("Summe"));
    m->setEinzelpreis(QStringLiteral("1.234,50"));
    m->setGesamtpreis(QStringLiteral("123,45"));
    m->setSteuersatz(QStringLiteral("19"));
    m->setPosition(QStringLiteral("3"));
    m->setAufschlag(12.5);
    m->setUeberschrift(QStringLiteral("Sanitär"));
    m->setAusgabeZwischensumme(true);
    for (double x : {2.0, 3.5}) {
        auto t = std::make_shared<Teilmenge>();
        t->setLaengeX(x);
        // The total of a partial quantity is not relied on to follow the setter, so it is
        // calculated before the line takes the object.
        t->berechneGesamt();
        m->teilmengen()->append(t);
    }
    return m;
}

}  // namespace

TEST(Material, NeueZeile) {
    for (bool berechnung : {true, false}) {
        Material m(berechnung);
        EXPECT_EQ(m.berechnungGesamtpreis(), berechnung);
        EXPECT_TRUE(m.bezeichnung().isEmpty());
        // A new line has empty strings that are not null; a line decoded without the key has null
        // ones.
        EXPECT_FALSE(m.bezeichnung().isNull());
        EXPECT_FALSE(m.teilmengeSpaltenbeschriftungGesamt().isNull());
        EXPECT_EQ(m.menge(), 0.0);
        EXPECT_EQ(m.aufschlag(), 0.0);
        ASSERT_TRUE(m.teilmengen());
        EXPECT_TRUE(m.teilmengen()->isEmpty());
        EXPECT_FALSE(m.ausgabeZwischensumme());
    }
}

TEST(Material, ArchivHinUndZurueck) {
    auto m = volleZeile();
    // The flag is turned to false because the decoder below gets true as its default. Had the
    // archived value been ignored, the result would be true.
    m->setBerechnungGesamtpreis(false);
    const KeyedArchiveReader r = durchArchiv(*m);
    // Both booleans are stored as integers and the partial quantities as a nested byte array; this
    // fixes the stored form and not just the round trip.
    EXPECT_TRUE(r.value(QStringLiteral("ausgabeZwischensumme")).isInteger());
    EXPECT_TRUE(r.value(QStringLiteral("berechnungGesamtpreis")).isInteger());
    EXPECT_TRUE(r.value(QStringLiteral("teilmengen")).isByteArray());
    const auto d = Material::initWithCoder(r, true);
    EXPECT_EQ(d->bezeichnung(), m->bezeichnung());
    EXPECT_EQ(d->artikelnr(), m->artikelnr());
    // The archive holds the quantity as a 32-bit float, so 0.1 returns as about 0.100000001 and
    // not as the double 0.1.
    EXPECT_EQ(d->menge(), static_cast<double>(0.1f));
    EXPECT_EQ(d->verpackungseinheit(), m->verpackungseinheit());
    EXPECT_EQ(d->ort(), m->ort());
    EXPECT_EQ(d->teilmengeSpaltenbeschriftungLaengeX(), QStringLiteral("Länge"));
    EXPECT_EQ(d->teilmengeSpaltenbeschriftungLaengeY(), QStringLiteral("Breite"));
    EXPECT_EQ(d->teilmengeSpaltenbeschriftungLaengeZ(), QStringLiteral("Höhe"));
    EXPECT_EQ(d->teilmengeSpaltenbeschriftungGesamt(), QStringLiteral("Summe"));
    EXPECT_EQ(d->einzelpreis(), QStringLiteral("1.234,50"));
    EXPECT_EQ(d->gesamtpreis(), QStringLiteral("123,45"));
    EXPECT_EQ(d->steuersatz(), m->steuersatz());
    EXPECT_EQ(d->position(), m->position());
    // 12.5 is a binary fraction that float and double hold exactly, so this line does not show in
    // which width the surcharge is stored.
    EXPECT_EQ(d->aufschlag(), 12.5);
    EXPECT_EQ(d->ueberschrift(), m->ueberschrift());
    EXPECT_TRUE(d->ausgabeZwischensumme());
    EXPECT_FALSE(d->berechnungGesamtpreis());
    ASSERT_EQ(d->teilmengen()->size(), 2);
    EXPECT_TRUE(d->teilmengen()->at(1)->isEqual(*m->teilmengen()->at(1)));

    // Quantities above 2^24 come back as the nearest 32-bit value.
    m->setMenge(16777217.0);
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the
    // even one, 16777216.
    EXPECT_EQ(Material::initWithCoder(durchArchiv(*m), true)->menge(), 16777216.0);
}

TEST(Material, FehlendeSchluessel) {
    auto m = volleZeile();
    m->setBerechnungGesamtpreis(false);
    const auto r = ohneSchluessel(durchArchiv(*m),
                                  {"berechnungGesamtpreis", "teilmengen", "bezeichnung", "menge"});
    // Both defaults are tried, since the archive carries no flag and the result must follow the
    // argument.
    for (bool standard : {true, false}) {
        const auto d = Material::initWithCoder(r, standard);
        EXPECT_EQ(d->berechnungGesamtpreis(), standard);
        // The list has to be created even without its key, because callers use the pointer
        // directly.
        ASSERT_TRUE(d->teilmengen());
        EXPECT_TRUE(d->teilmengen()->isEmpty());
        EXPECT_TRUE(d->bezeichnung().isNull());
        EXPECT_EQ(d->menge(), 0.0);
    }
    // Data that is no archive gives an empty list too.
    KeyedArchiveWriter w;
    w.encodeData(QStringLiteral("teilmengen"), QByteArray("kaputt"));
    EXPECT_TRUE(
        Material::initWithCoder(KeyedArchiveReader(w.map()), true)->teilmengen()->isEmpty());
}

TEST(Material, TiefeKopie) {
    auto m = volleZeile();
    m->setBerechnungGesamtpreis(false);
    const auto k = m->copyWithZone();
    EXPECT_FALSE(k->berechnungGesamtpreis());
    // The copy takes the quantity as a double. Copying by way of an archive would give the value
    // of 0.1f instead.
    EXPECT_EQ(k->menge(), 0.1);
    EXPECT_EQ(k->aufschlag(), 12.5);
    EXPECT_TRUE(k->ausgabeZwischensumme());
    EXPECT_EQ(k->ueberschrift(), QStringLiteral("Sanitär"));
    ASSERT_EQ(k->teilmengen()->size(), 2);
    // The list pointer and the pointers inside it must both differ; a copied list with the same
    // elements would pass the first check and still share the partial quantities.
    EXPECT_NE(k->teilmengen(), m->teilmengen());
    EXPECT_NE(k->teilmengen()->at(0), m->teilmengen()->at(0));
    k->teilmengen()->at(0)->setLaengeX(9);
    k->teilmengen()->removeLast();
    EXPECT_EQ(m->teilmengen()->at(0)->laengeX(), 2.0);
    EXPECT_EQ(m->teilmengen()->size(), 2);
}

TEST(Material, MengeText) {
    Material m(true);
    m.setMenge(2.5);
    m.setVerpackungseinheit(QStringLiteral("m"));
    EXPECT_EQ(m.getMengeText(true), QStringLiteral("2,5 m"));
    EXPECT_EQ(m.getMengeText(false), QStringLiteral("2,5"));
    m.setVerpackungseinheit(QStringLiteral(""));
    // The space is added whenever the unit is asked for, even if the unit is empty.
    EXPECT_EQ(m.getMengeText(true), QStringLiteral("2,5 "));
    m.setMenge(1234567.0);
    // The text has six significant digits, so 1234567 switches to exponent form and its last digit
    // is rounded away.
    EXPECT_EQ(m.getMengeText(false), QStringLiteral("1,23457e+06"));
    m.setMenge(static_cast<double>(0.1f));
    // Six digits also hide the float error: 0.100000001 is written as 0,1.
    EXPECT_EQ(m.getMengeText(false), QStringLiteral("0,1"));
    // The separator comes from the default locale at the time of the call, so the same quantity is
    // now written with a point.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    m.setMenge(2.5);
    EXPECT_EQ(m.getMengeText(false), QStringLiteral("2.5"));
    // The default locale belongs to the whole process, and other tests expect a comma. EXPECT does
    // not end the test on failure, so this line is reached even then.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
}

TEST(Material, ZahlenAusTexten) {
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("1,5"), Datenmodell::datenmodell()), 1.5f);
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("abc"), Datenmodell::datenmodell()), 0.0f);
    EXPECT_EQ(Material::getMengeFloat(QString(), Datenmodell::datenmodell()), 0.0f);
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("0,1"), Datenmodell::datenmodell()), 0.1f);
    Material m(true);
    m.setEinzelpreis(QStringLiteral("1.234,50"));
    m.setGesamtpreis(QStringLiteral("12,50 €"));
    // The point is read as a thousands separator and the comma as the decimal sign.
    EXPECT_EQ(m.getEinzelpreisDouble(Datenmodell::datenmodell()), 1234.5);
    EXPECT_EQ(m.getGesamtpreisDouble(Datenmodell::datenmodell()),
              0.0);  // a text with the symbol is no amount here
    m.setGesamtpreis(QStringLiteral("-12,50"));
    EXPECT_EQ(m.getGesamtpreisDouble(Datenmodell::datenmodell()), -12.5);
    m.setGesamtpreis(QString());
    EXPECT_EQ(m.getGesamtpreisDouble(Datenmodell::datenmodell()), 0.0);
}

// Quantities and prices that spell no finite number count 0; a quantity beyond the range of
// its 32-bit float too.
TEST(Material, ZahlenOhneEndlichenWertZaehlenNull) {
    // 1e400 is well-formed but beyond the range of a double, so it counts as having no finite
    // value, like the infinity texts.
    for (const char* text : {"NaN", "nan", "∞", "inf", "-inf", "1e400"}) {
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(Material::getMengeFloat(t, Datenmodell::datenmodell()), 0.0f) << text;
        Material m(true);
        m.setEinzelpreis(t);
        m.setGesamtpreis(t);
        EXPECT_EQ(m.getEinzelpreisDouble(Datenmodell::datenmodell()), 0.0) << text;
        EXPECT_EQ(m.getGesamtpreisDouble(Datenmodell::datenmodell()), 0.0) << text;
    }
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The range must be
    // checked before narrowing, or the result would be infinite.
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("1e300"), Datenmodell::datenmodell()), 0.0f);
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("-1e300"), Datenmodell::datenmodell()), 0.0f);
    EXPECT_EQ(Material::getMengeFloat(QStringLiteral("1e30"), Datenmodell::datenmodell()), 1e30f);
}

// Every quantity a line can hold is written in a form the quantity reader takes.
TEST(Material, MengentexteLesenSichZurueck) {
    for (const double menge : {2.5, 999999.0, 1234567.0, 1e30, -3e38, 3.4e38}) {
        Material m(true);
        m.setMenge(menge);
        const QString text = m.getMengeText(false);
        const float gelesen = Material::getMengeFloat(text, Datenmodell::datenmodell());
        // Zero is what the reader returns for a text it rejects, so this separates a rejected text
        // from an inexact one.
        EXPECT_NE(gelesen, 0.0f) << text.toStdString();
        // The ratio makes the tolerance relative, which suits values from 2.5 to 3.4e38. Six
        // digits turn 1234567 into 1234570, an error of about 2.4e-6 and within the limit.
        EXPECT_NEAR(gelesen / static_cast<float>(m.menge()), 1.0f, 1e-5f) << text.toStdString();
    }
}

TEST(Material, BerechnungGesamtpreisAusDerKonfiguration) {
    DatenmodellApplikation m(nullptr);
    m.setMaterialerfassungBerechnungPositionspreis(true);
    EXPECT_TRUE(Material(m).berechnungGesamtpreis());
    // The source line has the flag set to false before the key is removed, so a true result can
    // come from the configuration alone.
    const auto ohneFlag = ohneSchluessel(durchArchiv(Material(false)), {"berechnungGesamtpreis"});
    EXPECT_TRUE(Material::initWithCoder(ohneFlag, m)->berechnungGesamtpreis());

    // With no active application there is still a model to read from, and its flag is false.
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
    EXPECT_FALSE(Material(*AktiveKonfiguration::modell()).berechnungGesamtpreis());
    auto a = Applikationskonfiguration::init();
    a->datenmodell()->setMaterialerfassungBerechnungPositionspreis(true);
    Datenmodell::datenmodell().setAktiveApplikation(a);
    // modell() is called anew after the switch, so it has to return the model of the application
    // that is active now.
    EXPECT_TRUE(Material(*AktiveKonfiguration::modell()).berechnungGesamtpreis());
    EXPECT_TRUE(
        Material::initWithCoder(ohneFlag, *AktiveKonfiguration::modell())->berechnungGesamtpreis());
    // A coded flag wins over the configuration's.
    EXPECT_FALSE(
        Material::initWithCoder(durchArchiv(Material(false)), *AktiveKonfiguration::modell())
            ->berechnungGesamtpreis());
    // The copy keeps the source's flag.
    EXPECT_FALSE(Material(false).copyWithZone()->berechnungGesamtpreis());
    // The data model is shared by the process, so the active application is removed again for the
    // tests that follow.
    Datenmodell::datenmodell().setAktiveApplikation(nullptr);
}
