// Which reports a save copies anew: a report counts as changed exactly when what the report
// archive stores of it differs. Checked against the archive itself: every value it holds,
// also deep in the time entries, material lines and partial quantities, is changed one at a
// time, and each change must be seen.
#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QDateTime>

#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Teilmenge.h"
#include "platform/KeyedArchive.h"
#include "store/Berichtskopien.h"

namespace {

std::shared_ptr<Stundenbericht> voll() {
    auto b = std::make_shared<Stundenbericht>();
    b->setRechnungsadresse("Firma Sánchez\nHauptstraße 1");
    b->setArbeiten("Ventil getauscht");
    b->setBerichtNrAktuell("A-17");
    b->setBerichtNrOrig(17);
    b->setBezeichnung("Wartung");
    b->setDatum(QDateTime(QDate(2026, 3, 4), QTime(9, 30), Qt::UTC));
    b->setAuswahleintrag(3, "Łukasz");
    b->setApplikation("Velmora");
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma("Firma Sánchez");
    eintrag->setRabatt(2.5f);
    b->setRechnungsadresseAdressbucheintrag(eintrag);
    Auswahleintrag a;
    a.setBezeichnung("Dach");
    a.setAusgewaehlt(true);
    b->auswahleintraege(2).append(a);
    auto t = std::make_shared<Taetigkeit>();
    t->setName("Jörg");
    t->setArbeitszeit(3600);
    t->setDatum(QDateTime(QDate(2026, 3, 4), QTime(8, 0), Qt::UTC));
    b->taetigkeiten()->append(t);
    auto m = std::make_shared<Material>(true);
    m->setBezeichnung("Kupferrohr");
    m->setMenge(2);
    auto teil = std::make_shared<Teilmenge>();
    teil->setLaengeX(1.5);
    teil->setKommentar("Keller");
    m->teilmengen()->append(teil);
    b->materialien()->append(m);
    return b;
}

QCborMap kodiert(const Stundenbericht& b) {
    KeyedArchiveWriter w;
    b.encodeWithCoder(w);
    return w.map();
}

// Every value with one leaf changed, each in its own copy; nested archives are opened.
QList<QCborValue> abwandlungen(const QCborValue& wert) {
    QList<QCborValue> aus;
    switch (wert.type()) {
        case QCborValue::Map: {
            const QCborMap map = wert.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                for (const QCborValue& v : abwandlungen(it.value())) {
                    QCborMap neu = map;
                    neu.insert(it.key(), v);
                    aus.append(neu);
                }
            break;
        }
        case QCborValue::Array: {
            const QCborArray liste = wert.toArray();
            for (qsizetype i = 0; i < liste.size(); ++i)
                for (const QCborValue& v : abwandlungen(liste.at(i))) {
                    QCborArray neu = liste;
                    neu[i] = v;
                    aus.append(neu);
                }
            break;
        }
        case QCborValue::ByteArray:
            if (const auto innen = KeyedArchive::unarchive(wert.toByteArray()))
                for (const QCborValue& v : abwandlungen(*innen))
                    aus.append(KeyedArchive::archivedData(v));
            break;
        case QCborValue::String:
            aus.append(QCborValue(wert.toString() + QStringLiteral("x")));
            break;
        case QCborValue::Integer:
            aus.append(wert.toInteger() + 1);
            break;
        case QCborValue::Double:
            aus.append(wert.toDouble() + 0.5);
            break;
        case QCborValue::True:
        case QCborValue::False:
            aus.append(!wert.toBool());
            break;
        case QCborValue::Null:
            // An unset text, date or entry: each kind of value in its place.
            aus.append(QString("neu"));
            aus.append(KeyedArchive::dateValue(QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC)));
            break;
        default:
            if (wert.isTag()) {
                for (const QCborValue& v : abwandlungen(wert.taggedValue()))
                    aus.append(QCborValue(wert.tag(), v));
            }
            break;
    }
    return aus;
}

TEST(BerichtskopienTest, JedeGespeicherteAenderungZaehlt) {
    const auto original = voll();
    const QCborMap vorher = kodiert(*original);
    // What reads back as it was is the same report.
    const auto gelesen = Stundenbericht::initWithCoder(KeyedArchiveReader(vorher), true);
    ASSERT_TRUE(gelesen);
    EXPECT_TRUE(Berichtskopien::gleich(*original, *gelesen));
    int geprueft = 0;
    for (const QCborValue& v : abwandlungen(vorher)) {
        const auto anders = Stundenbericht::initWithCoder(KeyedArchiveReader(v.toMap()), true);
        // A change the reader does not take is no change of a report.
        if (!anders || kodiert(*anders) == vorher) continue;
        ++geprueft;
        EXPECT_FALSE(Berichtskopien::gleich(*original, *anders))
            << QCborValue(kodiert(*anders)).toDiagnosticNotation().toStdString();
    }
    // Every field of the report and of its nested records was reached.
    EXPECT_GT(geprueft, 100);
}

TEST(BerichtskopienTest, UngesetztIstNichtLeer) {
    auto a = std::make_shared<Stundenbericht>();
    auto b = std::make_shared<Stundenbericht>();
    a->setArbeiten(QString());
    b->setArbeiten(QString(""));
    EXPECT_FALSE(Berichtskopien::gleich(*a, *b));
}

// A report equal to its copy keeps it; a changed one, a new one and one changed deep inside get
// a new copy; copies of reports no longer there are let go.
TEST(BerichtskopienTest, NurGeaendertesWirdNeuKopiert) {
    Berichtskopien kopien;
    const auto a = voll();
    const auto b = voll();
    const auto erste = kopien.kopie(a);
    kopien.kopie(b);
    EXPECT_EQ(kopien.rundeAbschliessen(), 2);
    EXPECT_EQ(erste->applikation(), "Velmora");

    EXPECT_EQ(kopien.kopie(a), erste);
    kopien.kopie(b);
    EXPECT_EQ(kopien.rundeAbschliessen(), 0);

    a->materialien()->first()->teilmengen()->first()->setKommentar("Dachboden");
    b->auswahleintraege(2)[0].setAusgewaehlt(false);
    const auto zweite = kopien.kopie(a);
    EXPECT_NE(zweite, erste);
    EXPECT_EQ(zweite->materialien()->first()->teilmengen()->first()->kommentar(), "Dachboden");
    kopien.kopie(b);
    EXPECT_EQ(kopien.rundeAbschliessen(), 2);
    // The earlier copy is as it was: a save writing it meanwhile is not touched.
    EXPECT_EQ(erste->materialien()->first()->teilmengen()->first()->kommentar(), "Keller");

    kopien.kopie(a);
    EXPECT_EQ(kopien.rundeAbschliessen(), 0);
    // b was not asked for: its copy is gone, so it is copied anew when it comes back.
    kopien.kopie(b);
    EXPECT_EQ(kopien.rundeAbschliessen(), 1);
}

}  // namespace
