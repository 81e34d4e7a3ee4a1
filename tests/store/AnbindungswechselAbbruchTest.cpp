#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "files/Adressbuch.h"
#include "files/Anbindungsart.h"
#include "model/Adressbucheintrag.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "store/Anbindungsgruppe.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "support/Abbruchversuch.h"

// Kill trials of link-group changes: a child process makes a change and saves, and is killed
// (SIGKILL) right before its n-th file replacement, for every n. The next start must give
// every configuration, in every kind, either its own data or its group's.

namespace {

using A = Anbindungsart;
using Zeilen = QList<QStringList>;

const QStringList kNamen = {QStringLiteral("Probe A"), QStringLiteral("Probe B"),
                            QStringLiteral("Probe C")};
// The kinds the trial links: those of the fault once seen, a table kind, one whose data lie in
// the settings file and one spread over three files. Every kill point of every step makes a
// trial, so more kinds (more files to write) would only make it longer.
const A::Art kArten[] = {A::Arbeiten, A::Auswahleintraege, A::MaterialFreitext, A::Server};

QString zeilenText(const Zeilen& zeilen) {
    QStringList teile;
    for (const QStringList& zeile : zeilen) teile << zeile.join(QLatin1Char(';'));
    return teile.join(QLatin1Char('/'));
}

QString zeilenText(const std::shared_ptr<Zeilen>& zeilen) {
    return zeilen ? zeilenText(*zeilen) : QString();
}

QString gruppenText(const DatenmodellMaterial::Gruppe& gruppe) {
    QStringList teile;
    for (qsizetype z = 0; z < gruppe.size(); ++z)
        for (qsizetype s = 0; s < gruppe.spalten(z); ++s) teile << gruppe.zelle(z, s).toString();
    return teile.join(QLatin1Char(';'));
}

// What a configuration holds of one kind, as far as the trial gives each configuration data of
// its own there (kinds spread over several files take a value from each).
QString kennung(A::Art art, const DatenmodellApplikation& m) {
    switch (art) {
        case A::AdressbuchIntern: {
            QStringList firmen;
            for (const auto& e : m.adressbuch()->eintraege()) firmen << e->firma();
            return firmen.join(QLatin1Char('/'));
        }
        case A::Zusatzfelder:
            return m.zusatzfelder()->auswahllisteBezeichnung(1) + QLatin1Char('|') +
                   zeilenText(m.zusatzfelder()->auswahlliste(1));
        case A::Auswahleintraege: {
            QStringList eintraege{m.auswahleintraege()->auswahleintraegeueberschrift(1)};
            for (const Auswahleintrag& e : m.auswahleintraege()->auswahleintraege(1))
                eintraege << e.bezeichnung();
            return eintraege.join(QLatin1Char('|'));
        }
        case A::Server: {
            const auto& s = *m.server();
            return QStringList{
                s.synchronisierungFTPglobal(), s.synchronisierungFTPglobalPasswd(),
                QString::number(s.aktualisierungsintervallSynchronisierungGlobalLaden()),
                zeilenText(s.mitarbeiterauswahlFTP())}
                .join(QLatin1Char('|'));
        }
        case A::Arbeiten:
            return zeilenText(m.arbeitenauswahl());
        case A::MaterialFreitext:
            return zeilenText(m.materialfreitextauswahl());
        case A::Material: {
            QStringList teile = m.material()->materialauswahlGruppen();
            for (const auto& g : m.material()->materialauswahl()) teile << gruppenText(g);
            return teile.join(QLatin1Char('|'));
        }
        case A::Mitarbeiter:
            return zeilenText(m.mitarbeiterauswahl());
        case A::Fahrtpauschalen:
            return zeilenText(m.fahrtpauschalenauswahl());
    }
    return {};
}

// Data of its own in every kind, each value naming the configuration.
void eigeneDaten(DatenmodellApplikation& m, const QString& name, int nummer) {
    auto eintrag = std::make_shared<Adressbucheintrag>();
    eintrag->setFirma(name + QStringLiteral(" GmbH"));
    m.adressbuch()->eintraege() = {eintrag};
    m.zusatzfelder()->setAuswahllisteBezeichnung(1, name + QStringLiteral(" Farbe"));
    m.zusatzfelder()->setAuswahlliste(1, {{name + QStringLiteral(" rot")}});
    m.auswahleintraege()->setAuswahleintraegeueberschrift(1, name + QStringLiteral(" Mängel"));
    Auswahleintrag riss;
    riss.setBezeichnung(name + QStringLiteral(" Riss"));
    m.auswahleintraege()->auswahleintraege(1) = {riss};
    auto& s = *m.server();
    s.setSynchronisierungFTPglobal(QStringLiteral("127.0.0.1/") + name);
    s.setSynchronisierungFTPglobalPasswd(name + QStringLiteral(" geheim"));
    s.setAktualisierungsintervallSynchronisierungGlobalLaden(600 * nummer);
    s.setMitarbeiterauswahlFTP(std::make_shared<Zeilen>(
        Zeilen{{name + QStringLiteral(" Konto"), QStringLiteral("127.0.0.1"),
                QStringLiteral("benutzer"), QStringLiteral("kennwort")}}));
    *m.arbeitenauswahl() = {{name + QStringLiteral(" Wartung"), QStringLiteral("1")}};
    *m.materialfreitextauswahl() = {{name + QStringLiteral(" Dichtung")}};
    m.material()->setMaterialauswahlGruppen({name + QStringLiteral(" Rohre")});
    m.material()->setMaterialauswahl({DatenmodellMaterial::Gruppe(
        Zeilen{{QStringLiteral("1"), name + QStringLiteral(" Rohr")}})});
    *m.mitarbeiterauswahl() = {{name + QStringLiteral(" Meier"), QStringLiteral("45,00")}};
    *m.fahrtpauschalenauswahl() = {{name + QStringLiteral(" Zone 1"), QStringLiteral("12,00")}};
}

// A change of the link groups: in every kind these configurations click their row in turn.
using Schritt = QStringList;

using Abbruchversuch::kopieren;
using Abbruchversuch::schnellerOrdner;

// A sequence of link-group changes; in every linked kind the configurations named in a step
// click their rows in turn.
struct Fall {
    const char* name;
    QList<QList<int>> schritte;  // positions in kNamen
};

void PrintTo(const Fall& fall, std::ostream* aus) { *aus << fall.name; }

class AnbindungswechselAbbruch : public ::testing::TestWithParam<Fall> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(wurzel.isValid());
        ASSERT_TRUE(staende.isValid());
        anwendungsordner = Datenmodell::datenmodell().pfad() + QStringLiteral("/applikationen");
        ASSERT_FALSE(Datenmodell::datenmodell().pfad().isEmpty());
        for (const QString& name : kNamen)
            QDir(anwendungsordner + QLatin1Char('/') + name).removeRecursively();
    }

    QString ablage() const { return wurzel.path() + QStringLiteral("/ablage"); }

    // The start: the store read, every configuration read, linked ones sharing.
    std::unique_ptr<Datenmodell> starten(bool* geladen = nullptr) const {
        auto dm = Datenmodell::init(ablage());
        bool ok = true;
        for (const auto& k : dm->applikationen())
            if (!k->datenmodellApplikationLaden()) ok = false;
        A::teilen(*dm, dm->applikationen());
        if (geladen) *geladen = ok;
        return dm;
    }

    // Three configurations with data of their own, saved, and nothing linked.
    void einrichten() {
        QDir().mkpath(ablage());
        auto dm = Datenmodell::init(ablage());
        for (int i = 0; i < kNamen.size(); ++i) {
            auto k = Applikationskonfiguration::init();
            k->setName(kNamen.at(i));
            k->setApplikationsname(QStringLiteral("Velmora"));
            k->setPfad(wurzel.path() + QStringLiteral("/ordner/") + kNamen.at(i));
            QDir().mkpath(k->pfad());
            eigeneDaten(*k->datenmodell(), kNamen.at(i), i + 1);
            dm->applikationen().append(k);
        }
        ASSERT_TRUE(dm->store());
        bool geladen = false;
        const auto neu = starten(&geladen);
        ASSERT_TRUE(geladen);
        for (const auto& k : neu->applikationen())
            for (const A::Art art : A::alle)
                eigene[k->name()][art] = kennung(art, *k->datenmodell());
        // Each configuration's data tell it from the others'.
        for (const A::Art art : A::alle) {
            ASSERT_NE(eigene[kNamen[0]][art], eigene[kNamen[1]][art]) << art;
            ASSERT_NE(eigene[kNamen[1]][art], eigene[kNamen[2]][art]) << art;
            ASSERT_NE(eigene[kNamen[0]][art], eigene[kNamen[2]][art]) << art;
        }
    }

    // Runs a change as the program does (read, click, save) in a child process that is killed
    // right before its n-th file replacement; true when it was killed, false when it finished.
    bool wechselAbgebrochen(const Schritt& schritt, int n) {
        return Abbruchversuch::abgebrochen(n, [&] {
            auto dm = starten();
            const auto texte = [](const QString& id, const QString&) { return id; };
            for (const A::Art art : kArten)
                for (const QString& name : schritt)
                    Anbindungsgruppe::umschalten(
                        A::gruppe(art, *dm), dm->applikationVorhanden(name), A::haken(art, texte),
                        [](const QString&, const QString&) { return true; });
            dm->store();
        });
    }

    // The next start: every configuration loads and holds, in every kind, its own data or
    // those of its group.
    void pruefen(const QString& fall) {
        bool geladen = false;
        const auto dm = starten(&geladen);
        EXPECT_TRUE(geladen) << fall.toStdString();
        for (const auto& k : dm->applikationen())
            for (const A::Art art : kArten) {
                const QString hat = kennung(art, *k->datenmodell());
                EXPECT_TRUE(hat == eigene[k->name()][art] || hat == gruppe[art])
                    << fall.toStdString() << ": " << k->name().toStdString() << ", Art " << art
                    << ": " << hat.toStdString();
                ++pruefungen;
            }
    }

    void sichern(const QString& stand) {
        kopieren(wurzel.path(), staende.path() + QLatin1Char('/') + stand + QStringLiteral("/w"));
        kopieren(anwendungsordner,
                 staende.path() + QLatin1Char('/') + stand + QStringLiteral("/a"));
    }

    void herstellen(const QString& stand) {
        QDir(wurzel.path()).removeRecursively();
        QDir(anwendungsordner).removeRecursively();
        kopieren(staende.path() + QLatin1Char('/') + stand + QStringLiteral("/w"), wurzel.path());
        kopieren(staende.path() + QLatin1Char('/') + stand + QStringLiteral("/a"),
                 anwendungsordner);
    }

    // Every kill point of each step, each followed by a start and the next step from there.
    void versuche(const QList<Schritt>& schritte, qsizetype stufe, const QString& stand,
                  const QString& fall) {
        if (stufe >= schritte.size()) return;
        for (int n = 1;; ++n) {
            herstellen(stand);
            const bool abgebrochen = wechselAbgebrochen(schritte.at(stufe), n);
            const QString hier = fall + QStringLiteral(" %1:%2").arg(stufe + 1).arg(
                                            abgebrochen ? QString::number(n) : QStringLiteral("-"));
            pruefen(hier);
            if (::testing::Test::HasFailure()) return;
            if (stufe + 1 < schritte.size()) {
                const QString naechster = stand + QLatin1Char('_') + QString::number(n);
                sichern(naechster);
                versuche(schritte, stufe + 1, naechster, hier);
                QDir(staende.path() + QLatin1Char('/') + naechster).removeRecursively();
            }
            if (!abgebrochen) break;
        }
    }

    QTemporaryDir wurzel{schnellerOrdner()};
    QTemporaryDir staende{schnellerOrdner()};
    QString anwendungsordner;
    std::map<QString, std::map<A::Art, QString>> eigene;
    std::map<A::Art, QString> gruppe;
    int pruefungen = 0;
};

// B, C and A join (B first: the group's data are B's), then one leaves: B, so that C becomes
// the first member, or A, the last. A kill may cut either save short at any point, and the
// second change starts from what a kill of the first left.
TEST_P(AnbindungswechselAbbruch, NachJedemAbbruchEigeneOderGruppendaten) {
    einrichten();
    ASSERT_FALSE(HasFailure());
    for (const A::Art art : kArten) gruppe[art] = eigene[kNamen[1]][art];
    sichern(QStringLiteral("s"));
    QList<Schritt> schritte;
    for (const QList<int>& positionen : GetParam().schritte) {
        Schritt schritt;
        for (const int p : positionen) schritt << kNamen.at(p);
        schritte << schritt;
    }
    versuche(schritte, 0, QStringLiteral("s"), QStringLiteral("Abbruch"));
    EXPECT_GT(pruefungen, 0);
}

INSTANTIATE_TEST_SUITE_P(Wechsel, AnbindungswechselAbbruch,
                         ::testing::Values(Fall{"ErsterGeht", {{1, 2, 0}, {1}}},
                                           Fall{"LetzterGeht", {{1, 2, 0}, {0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
