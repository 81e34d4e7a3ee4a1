/*
 * Checks the application model mainly through its settings table, in which each entry names a
 * setting and tells its kind, its group, its place in the settings file and its typed accessors.
 * The tests walk that table: one helper reads a value and compares it with the expected defaults
 * below, another changes it, so a setting added to the table is covered without a test of its own.
 * On top of this they check what each reset restores, that no two settings share an object, and
 * that linked models do share their sub-objects. The expected maps list only special cases; a name
 * not found there falls back to the plain default of its kind.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <map>

#include "exchange/Archiv.h"
#include "files/Adressbuch.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"

namespace {

using Art = Einstellung::Art;

// The defaults that differ from empty, 0, none, the default font and the default line, as
// the configuration model's summary lists them; every other setting must be "empty".
const std::set<QString> kFlagsAn = {
    "unterschriftAktiv",
    "zeiterfassungSpalteDatum",
    "zeiterfassungSpalteFahrzeitZeit",
    "zeiterfassungSpalteStrecke",
    "zeiterfassungSpalteArbeitszeitZeit",
    "zeiterfassungSpaltePausenzeit",
    "zeiterfassungSpalteName",
    "zeiterfassungSpalteNormalstunden",
    "zeiterfassungSpalteUeberstunden1",
    "zeiterfassungSpalteUeberstunden2",
    "zeiterfassungSpalteUeberstunden3",
    "zeiterfassungSpalteUeberstunden4",
    "zeiterfassungSpalteSpesen",
    "zeiterfassungSpaltePersonalnummer",
    "materialerfassungSpalteMenge",
    "materialerfassungSpalteArtikelnummer",
    "materialerfassungSpalteArtikelbezeichnung",
    "materialerfassungAusgabeZwischensumme",
    "direktkonfigurationGesamt",
    "direktkonfigurationDatum",
    "direktkonfigurationBerichtnummer",
    "direktkonfigurationBerichtnummerformat",
    "einstellungenNavigationVerfuegbar",
    "einstellungenServerVerfuegbar",
};
// A number setting not named here is expected to be 0.
const std::map<QString, qint32> kZahlen = {
    {"mailEmpfaenger", 7},
    {"zeiterfassungSumme", 1},
    {"zeiterfassungMinutenintervall", 1},
    {"seitenzahlPositionierung", 1},
    {"navigationseintraege", -1},
    {"berichtNr", 1},
};
// 19.0 has an exact binary form, so it can be compared without a tolerance.
const std::map<QString, double> kDezimalzahlen = {{"steuersatz", 19.0}};
const std::map<QString, QString> kTexte = {{"berichtNrFormatvorlage", "%d"}};
// A font not named here is expected at size 8. Family and colour are the same for all fonts and
// are checked in the helper.
const std::map<QString, qint32> kSchriftgroessen = {
    {"ueberschriftRechnungsadresseSchriftkonfiguration", 10},
    {"ueberschriftAusfuehrungsortSchriftkonfiguration", 10},
    {"ueberschriftArbeitenSchriftkonfiguration", 10},
    {"ueberschriftMaterialSchriftkonfiguration", 10},
    {"ueberschriftMaterialFreitextSchriftkonfiguration", 10},
    {"ueberschriftUnterschriftSchriftkonfiguration", 10},
    {"ueberschriftUnterschrift2Schriftkonfiguration", 10},
    {"ueberschriftStundenberichtSchriftkonfiguration", 14},
    {"auftragnehmerAdresseSichtfensterSchriftkonfiguration", 5},
    {"fussnoteSchriftkonfiguration", 8},
    {"fussnoteZusatz1Schriftkonfiguration", 8},
    {"fussnoteZusatz2Schriftkonfiguration", 8},
    {"fussnoteZusatz3Schriftkonfiguration", 8},
};
// One width per column shown by default, in percent: 9+13+26+13+13+26 and 20+20+60 both give 100.
// Switching a column's default on or off means changing its list too.
const std::map<QString, QList<qint32>> kBreiten = {
    {"zeiterfassungSpaltenbreiten", {9, 13, 26, 13, 13, 26}},
    {"materialerfassungSpaltenbreiten", {20, 20, 60}},
};
// These histories start with suggestions; the others start empty, apart from the three folder
// histories below.
const std::map<QString, QStringList> kTextlisten = {
    {"historieTeilmengeLaengeX", {"Länge [m]"}},
    {"historieTeilmengeLaengeY", {"Breite [m]", "Höhe [m]"}},
    {"historieTeilmengeLaengeZ", {"Höhe [m]"}},
    {"historieTeilmengeGesamt", {"Länge [m]", "Fläche [m²]", "Volumen [m³]"}},
    {"historieMaterialGesamtpreis", {"optional", "inklusive"}},
};
// Their default is the list of variant names asked for at run time, so only the setting names can
// stand here.
const std::set<QString> kVariantenlisten = {
    "historieVerzeichnisManuellGlobal",
    "historieVerzeichnisManuellLokal",
    "historieDirektversandFTPverzeichnisManuell",
};

// The fallback's type comes from the map and is not deduced from the argument, so a plain 0 or
// QString() fits. The result is a copy and stays valid whatever happens to the map.
template <class Map>
auto wertOder(const Map& map, const QString& name, typename Map::mapped_type sonst) {
    // The maps are const, so operator[] is not available; it would also insert missing names.
    const auto it = map.find(name);
    return it == map.end() ? sonst : it->second;
}

// Checks one setting against its default; the message names the setting.
void pruefeStandard(const DatenmodellApplikation& m, const Einstellung& e) {
    const QString name(e.name);
    SCOPED_TRACE(name.toStdString());
    // The kind picks the type asked of the accessor; TableIsCompleteAndUnique checks that the two
    // agree. There is no default branch, so a kind added to Art passes unchecked here until it
    // gets its own case.
    switch (e.art) {
        case Art::Text:
            EXPECT_EQ(e.zugriffAls<QString>()->lesen(m), wertOder(kTexte, name, QString()));
            break;
        case Art::Flag:
            EXPECT_EQ(e.zugriffAls<bool>()->lesen(m), kFlagsAn.count(name) == 1);
            break;
        case Art::Zahl:
            EXPECT_EQ(e.zugriffAls<qint32>()->lesen(m), wertOder(kZahlen, name, 0));
            break;
        case Art::Dezimal:
            EXPECT_EQ(e.zugriffAls<double>()->lesen(m), wertOder(kDezimalzahlen, name, 0.0));
            break;
        case Art::Datum:
            EXPECT_FALSE(e.zugriffAls<std::optional<QDateTime>>()->lesen(m).has_value());
            break;
        case Art::Bild:
            EXPECT_TRUE(e.zugriffAls<QImage>()->lesen(m).isNull());
            break;
        case Art::Schrift: {
            const auto s = e.zugriffAls<std::shared_ptr<Schriftkonfiguration>>()->lesen(m);
            // A fatal assertion leaves only this helper; the caller's loop goes on with the next
            // setting.
            ASSERT_TRUE(s);
            EXPECT_EQ(s->schriftart(), "Helvetica");
            EXPECT_EQ(s->schriftgroesse(), wertOder(kSchriftgroessen, name, 8));
            // -16777216 is 0xFF000000 read as a signed 32-bit number, which in Qt's ARGB layout is
            // opaque black.
            EXPECT_EQ(Schriftkonfiguration::intZuFarbe(s->farbe()), -16777216);
            break;
        }
        case Art::Strich: {
            const auto s = e.zugriffAls<std::shared_ptr<Strichkonfiguration>>()->lesen(m);
            ASSERT_TRUE(s);
            // The literal has to be a float: 0.36 has no exact binary form, so a float widened to
            // double would not equal the double 0.36.
            EXPECT_EQ(s->staerke(), 0.36f);
            EXPECT_EQ(Schriftkonfiguration::intZuFarbe(s->farbe()), -16777216);
            break;
        }
        case Art::Textliste: {
            const auto l = e.zugriffAls<std::shared_ptr<QStringList>>()->lesen(m);
            ASSERT_TRUE(l);
            // The variant names are tested for first, since the folder histories have no row in
            // kTextlisten and would otherwise be expected empty.
            const QStringList erwartet = kVariantenlisten.count(name)
                                             ? RessourcenManager::man()->applikationen()
                                             : wertOder(kTextlisten, name, QStringList());
            EXPECT_EQ(*l, erwartet);
            break;
        }
        case Art::Breitenliste: {
            const auto l = e.zugriffAls<std::shared_ptr<QList<qint32>>>()->lesen(m);
            ASSERT_TRUE(l);
            EXPECT_EQ(*l, wertOder(kBreiten, name, QList<qint32>()));
            break;
        }
        case Art::Kontenmenge: {
            const auto k = e.zugriffAls<std::shared_ptr<Kontenmenge>>()->lesen(m);
            ASSERT_TRUE(k);
            EXPECT_TRUE(k->empty());
            break;
        }
    }
}

// Gives a setting a value other than its default: setters where there are, in place
// otherwise.
void aendere(DatenmodellApplikation& m, const Einstellung& e) {
    // The lambda is compiled once for each accessor type, and if constexpr drops the branches that
    // do not fit; a plain if would fail to compile, as adding "x" makes no sense for a flag.
    std::visit(
        [&m](const auto& z) {
            using Z = std::decay_t<decltype(z)>;
            if constexpr (std::is_same_v<Z, EinstellungZugriff<QString>>) {
                // Text and numbers are derived from the current value, so the result differs from
                // any default: "%d" becomes "%dx", -1 becomes 2, 19.0 becomes 20.5.
                z.schreiben(m, z.lesen(m) + "x");
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<bool>>) {
                // Flipping a flag twice brings the default back, so this helper may run only once
                // per model and setting.
                z.schreiben(m, !z.lesen(m));
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<qint32>>) {
                z.schreiben(m, z.lesen(m) + 3);
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<double>>) {
                z.schreiben(m, z.lesen(m) + 1.5);
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<std::optional<QDateTime>>>) {
                // Dates are unset by default, so a fixed one is enough to differ.
                z.schreiben(m, QDateTime::fromSecsSinceEpoch(1'700'000'000));
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<QImage>>) {
                QImage bild(2, 2, QImage::Format_ARGB32);
                // A new QImage has undefined pixels. Without the fill, the images of two models
                // changed the same way might not compare equal in the reset test.
                bild.fill(Qt::red);
                z.schreiben(m, bild);
            } else if constexpr (std::is_same_v<Z, EinstellungZugriff<
                                                       std::shared_ptr<Schriftkonfiguration>>>) {
                // The accessor hands out the model's own object, so this changes the model without
                // a setter. The reset test looks for this very 99, and for the 9 given to lines
                // below.
                z.lesen(m)->setSchriftgroesse(99);
            } else if constexpr (std::is_same_v<
                                     Z, EinstellungZugriff<std::shared_ptr<Strichkonfiguration>>>) {
                z.lesen(m)->setStaerke(9.f);
            } else if constexpr (std::is_same_v<Z,
                                                EinstellungZugriff<std::shared_ptr<QStringList>>>) {
                // Histories have no setter and can be changed only in place; the default entries
                // stay behind the new one.
                z.lesen(m)->prepend("neu");
            } else if constexpr (std::is_same_v<
                                     Z, EinstellungZugriff<std::shared_ptr<QList<qint32>>>>) {
                z.lesen(m)->append(7);
            } else {
                // What is left is the account set, where nullopt is a proper member. A new
                // accessor type would land here too and stop compiling unless it has such an
                // insert.
                z.lesen(m)->insert(std::nullopt);
            }
        },
        e.zugriff);
}

// The object behind a font, line, list or set setting; nullptr for plain values.
const void* objekt(const DatenmodellApplikation& m, const Einstellung& e) {
    return std::visit(
        [&m](const auto& z) -> const void* {
            // Only the shared pointers have get(), so texts, numbers, dates and images fall to the
            // other branch. Because the test depends on the lambda's parameter, a missing get()
            // gives false and not a compile error.
            if constexpr (requires { z.lesen(m).get(); }) {
                return z.lesen(m).get();
            } else {
                return nullptr;
            }
        },
        e.zugriff);
}

// The tests treat every setting outside this group as internal, that is, as restored by initIntern
// and not by initEinstellungen.
bool istEinstellung(const Einstellung& e) { return e.gruppe == Einstellung::Gruppe::Einstellungen; }

// Construction alone must set the defaults; neither a reset nor a load is called before the check.
TEST(DatenmodellApplikation, EverySettingHasItsDefaultAfterConstruction) {
    const DatenmodellApplikation m(nullptr);
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) pruefeStandard(m, e);
}

// A misspelled or outdated name in the expected lists would never be looked up, so the defaults
// test could pass without it. Here each name must lead to a real setting.
TEST(DatenmodellApplikation, ExpectedNonDefaultsNameRealSettings) {
    std::vector<QString> namen(kFlagsAn.begin(), kFlagsAn.end());
    namen.insert(namen.end(), kVariantenlisten.begin(), kVariantenlisten.end());
    // These two maps have the same type and can share a loop through pointers; the others hold
    // different value types.
    for (const auto* map : {&kZahlen, &kSchriftgroessen})
        for (const auto& [n, w] : *map) namen.push_back(n);
    for (const auto& [n, w] : kTextlisten) namen.push_back(n);
    for (const auto& [n, w] : kBreiten) namen.push_back(n);
    namen.push_back("steuersatz");
    namen.push_back("berichtNrFormatvorlage");
    for (const QString& n : namen)
        EXPECT_NE(DatenmodellApplikation::einstellung(n), nullptr) << n.toStdString();
}

TEST(DatenmodellApplikation, TableIsCompleteAndUnique) {
    const auto tabelle = DatenmodellApplikation::einstellungen();
    // The counts by kind further down add up to this 357. A new setting raises the total and the
    // count of its kind, and the 57 as well if it is internal.
    EXPECT_EQ(tabelle.size(), 357u);
    std::map<Art, int> jeArt;
    int intern = 0;
    QSet<QString> namen;
    for (const Einstellung& e : tabelle) {
        const QString name(e.name);
        EXPECT_FALSE(namen.contains(name)) << name.toStdString();
        namen.insert(name);
        // Addresses are compared, not contents: the lookup must point into the very table that is
        // walked here.
        EXPECT_EQ(DatenmodellApplikation::einstellung(name), &e) << name.toStdString();
        ++jeArt[e.art];
        // A bool adds as 0 or 1, so this counts the internal settings.
        intern += e.gruppe == Einstellung::Gruppe::Intern;
        // The typed accessors match the kind; only histories and account sets lack a setter.
        EXPECT_EQ(static_cast<size_t>(e.art), e.zugriff.index()) << name.toStdString();
        // Settings without a setter are changed through the object they hand out. Width lists are
        // held by pointer as well but do have one.
        const bool ohneSetter = e.art == Art::Textliste || e.art == Art::Kontenmenge;
        std::visit([&](const auto& z) { EXPECT_EQ(z.schreiben == nullptr, ohneSetter); },
                   e.zugriff);
    }
    EXPECT_EQ(jeArt[Art::Schrift], 83);
    EXPECT_EQ(jeArt[Art::Strich], 12);
    EXPECT_EQ(jeArt[Art::Textliste], 31);
    EXPECT_EQ(jeArt[Art::Kontenmenge], 4);
    EXPECT_EQ(jeArt[Art::Text], 109);
    EXPECT_EQ(jeArt[Art::Flag], 69);
    EXPECT_EQ(jeArt[Art::Zahl], 27);
    EXPECT_EQ(jeArt[Art::Dezimal], 12);
    EXPECT_EQ(jeArt[Art::Datum], 6);
    EXPECT_EQ(jeArt[Art::Bild], 2);
    EXPECT_EQ(jeArt[Art::Breitenliste], 2);
    EXPECT_EQ(intern, 57);
    // An unknown name gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"version"), nullptr);
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"gibtEsNicht"), nullptr);
}

// An element of the settings file carries one value and at most one font or line setting.
TEST(DatenmodellApplikation, ElementsCarryAValueAndAtMostOneFontOrLine) {
    // A set, because two settings may name the same element, which then counts once.
    QSet<QString> elemente;
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        if (e.ablage != Einstellung::Ablage::Einstellungsdatei) continue;
        // One setting from outside the group is allowed in the settings file; any further one must
        // be added here knowingly.
        EXPECT_TRUE(istEinstellung(e) || QString(e.name) == "materialauswahlGruppe");
        elemente.insert(QString(e.schluessel));
    }
    // 232 elements of their own and the frame child of each of the three selection-entry
    // subtrees.
    EXPECT_EQ(elemente.size(), 232 + 3);
    for (const QString& element : elemente) {
        const auto teile = DatenmodellApplikation::einstellungenZuSchluessel(element);
        SCOPED_TRACE(element.toStdString());
        ASSERT_GE(teile.size(), 1);
        ASSERT_LE(teile.size(), 2);
        if (teile.size() == 2) {
            const auto attribute = [](const Einstellung* e) {
                return e->wertart == Einstellung::Wertart::Schrift ||
                       e->wertart == Einstellung::Wertart::Strich;
            };
            // Comparing two flags for inequality is an exclusive or: of two settings on one
            // element, exactly one is a font or line and the other the value.
            EXPECT_NE(attribute(teile[0]), attribute(teile[1]));
        }
    }

    // Names are sorted so that the expected pairs do not depend on the order of the table.
    const auto paar = [](const char* element) {
        QStringList namen;
        for (const Einstellung* e :
             DatenmodellApplikation::einstellungenZuSchluessel(QString::fromLatin1(element)))
            namen << QString(e->name);
        namen.sort();
        return namen;
    };
    EXPECT_EQ(paar("ueberschriftTeilmengenkommentar"),
              QStringList({"ueberschriftTeilmengenSchriftkonfiguration",
                           "ueberschriftTeilmengenkommentar"}));
    EXPECT_EQ(paar("seitenzahlFormatvorlage"),
              QStringList({"seitenzahlFormatvorlage", "seitenzahlSchriftkonfiguration"}));
    EXPECT_EQ(paar("umrahmungEntfallBerichtNr"),
              QStringList({"umrahmungBerichtNrStrichkonfiguration", "umrahmungEntfallBerichtNr"}));
    // A line setting can also stand alone on its element, without a value beside it.
    EXPECT_EQ(paar("umrahmungZeiterfassung"),
              QStringList({"umrahmungZeiterfassungStrichkonfiguration"}));
    // The slash leads to a child element inside a selection-entry subtree.
    EXPECT_EQ(paar("auswahleintraege2/umrahmungEntfall"),
              QStringList({"auswahleintraege2UmrahmungEntfall",
                           "auswahleintraege2UmrahmungStrichkonfiguration"}));
    EXPECT_EQ(paar("beschriftungDatum"),
              QStringList({"beschriftungDatum", "beschriftungDatumSchriftkonfiguration"}));
    // The value form is kept apart from the kind, so settings read through the same accessor type
    // can still be marked as a duration, a time of day or an amount. The checks from here on pin
    // single examples.
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"optionen")->wertart,
              Einstellung::Wertart::ZahlLeerBeiNull);
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"regelarbeitszeitZeit")->wertart,
              Einstellung::Wertart::Dauer);
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"regelarbeitszeitVon")->wertart,
              Einstellung::Wertart::Uhrzeit);
    EXPECT_EQ(
        DatenmodellApplikation::einstellung(u"vorbelegungMitarbeiterFahrzeitstundensatz")->wertart,
        Einstellung::Wertart::Betrag);
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"mitarbeiterFTPversandPasswd")->wertart,
              Einstellung::Wertart::Passwort);
    EXPECT_EQ(DatenmodellApplikation::einstellung(u"letzteSynchronisierungStatus")->ablage,
              Einstellung::Ablage::Keine);
}

// Fonts, lines, lists and sets are changed in place, so an object used for two settings would let
// a change of one alter the other.
TEST(DatenmodellApplikation, NoTwoSettingsShareAnObject) {
    const DatenmodellApplikation m(nullptr);
    QSet<const void*> gesehen;
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        const void* o = objekt(m, e);
        // Plain values have no object of their own to compare.
        if (!o) continue;
        EXPECT_FALSE(gesehen.contains(o)) << QString(e.name).toStdString();
        gesehen.insert(o);
    }
    // Fonts, lines, text lists, width lists and account sets, 132 objects in all. The numbers
    // repeat those of the table test and change with them.
    EXPECT_EQ(gesehen.size(), 83 + 12 + 31 + 2 + 4);
}

// Fonts start with equal values, which makes a shared one easy to overlook; changing two of them
// would show up in any font sharing their object.
TEST(DatenmodellApplikation, ChangingOneFontLeavesEveryOtherFont) {
    DatenmodellApplikation m(nullptr);
    m.ueberschriftMaterialSchriftkonfiguration()->setSchriftgroesse(22);
    m.ueberschriftDatumSchriftkonfiguration()->setSchriftart("Times-Roman");
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        const QString name(e.name);
        if (e.art != Art::Schrift || name == "ueberschriftMaterialSchriftkonfiguration" ||
            name == "ueberschriftDatumSchriftkonfiguration")
            continue;
        pruefeStandard(m, e);
    }
    // The heading and the cell font of the same column are separate settings, so the new heading
    // typeface must not appear here.
    EXPECT_EQ(m.tabelleninhaltDatumSchriftkonfiguration()->schriftart(), "Helvetica");
}

// Each reset restores its own group and leaves the other group's values as they were.
TEST(DatenmodellApplikation, ResetsRestoreTheirGroupOnly) {
    for (const bool einstellungenZuruecksetzen : {true, false}) {
        SCOPED_TRACE(einstellungenZuruecksetzen ? "initEinstellungen" : "initIntern");
        DatenmodellApplikation m(nullptr);
        // This twin gets the same changes but no reset. It shows what the untouched group of the
        // first model should still hold.
        DatenmodellApplikation geaendert(nullptr);
        for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
            aendere(m, e);
            aendere(geaendert, e);
        }
        if (einstellungenZuruecksetzen)
            m.initEinstellungen();
        else
            m.initIntern();
        for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
            // True for the group just reset: the settings group in the first round, the internal
            // one in the second.
            if (istEinstellung(e) == einstellungenZuruecksetzen) {
                pruefeStandard(m, e);
            } else {
                // Still changed: changing the untouched twin the same way again gives equal
                // values, and the value differs from a fresh model's.
                SCOPED_TRACE(QString(e.name).toStdString());
                // A fresh model supplies the default; without the comparison against it, a change
                // that had no effect would pass as kept.
                const DatenmodellApplikation frisch(nullptr);
                std::visit(
                    [&](const auto& z) {
                        const auto a = z.lesen(m);
                        const auto b = z.lesen(geaendert);
                        const auto c = z.lesen(frisch);
                        // Fonts and lines must be tested for before get(), which they have as
                        // well: the later branch compares whole objects by content, while these
                        // are judged by the one value the helper set.
                        if constexpr (requires { a->schriftgroesse(); }) {
                            EXPECT_EQ(a->schriftgroesse(), 99);
                        } else if constexpr (requires { a->staerke(); }) {
                            EXPECT_EQ(a->staerke(), 9.f);
                        } else if constexpr (requires { a.get(); }) {
                            // Each model has its own list or set, so the contents are compared;
                            // the pointers would differ even where nothing is wrong.
                            EXPECT_EQ(*a, *b);
                            EXPECT_NE(*a, *c);
                        } else {
                            EXPECT_EQ(a, b);
                            EXPECT_NE(a, c);
                        }
                    },
                    e.zugriff);
            }
        }
    }
}

// A reset puts new objects in place and does not write into the old ones. Whoever still holds a
// pointer keeps the earlier values, and must ask the model again to see the defaults.
TEST(DatenmodellApplikation, ResetReplacesObjectsAndOldReferencesKeepTheirValues) {
    DatenmodellApplikation m(nullptr);
    const auto schrift = m.ueberschriftStundenberichtSchriftkonfiguration();
    const auto strich = m.umrahmungMaterialStrichkonfiguration();
    const auto breiten = m.zeiterfassungSpaltenbreiten();
    const auto historie = m.historieTeilmengeLaengeY();
    schrift->setSchriftgroesse(30);
    strich->setStaerke(2.f);
    breiten->append(4);
    historie->prepend("Tiefe [m]");

    m.initEinstellungen();
    EXPECT_NE(m.ueberschriftStundenberichtSchriftkonfiguration(), schrift);
    EXPECT_NE(m.umrahmungMaterialStrichkonfiguration(), strich);
    EXPECT_NE(m.zeiterfassungSpaltenbreiten(), breiten);
    EXPECT_NE(m.historieTeilmengeLaengeY(), historie);
    EXPECT_EQ(schrift->schriftgroesse(), 30);
    EXPECT_EQ(strich->staerke(), 2.f);
    // The six default widths plus the one appended.
    EXPECT_EQ(breiten->size(), 7);
    EXPECT_EQ(historie->first(), "Tiefe [m]");
    EXPECT_EQ(m.ueberschriftStundenberichtSchriftkonfiguration()->schriftgroesse(), 14);

    const auto konten = m.synchronisierungMitarbeiterFTPlokalLaden();
    konten->insert(std::nullopt);  // the configuration's own server access
    konten->insert(QString("Meier"));
    // The empty optional and the name are two different members, so the set holds both.
    EXPECT_EQ(konten->size(), 2u);
    // The account sets are internal, so it takes this reset to replace them.
    m.initIntern();
    EXPECT_NE(m.synchronisierungMitarbeiterFTPlokalLaden(), konten);
    EXPECT_TRUE(m.synchronisierungMitarbeiterFTPlokalLaden()->empty());
}

TEST(DatenmodellApplikation, FolderHistoriesAreSeparateListsOfTheVariantNames) {
    DatenmodellApplikation m(nullptr);
    const QStringList varianten = RessourcenManager::man()->applikationen();
    // With no variant names at all, the comparisons below would hold for empty lists and prove
    // nothing.
    ASSERT_FALSE(varianten.isEmpty());
    EXPECT_EQ(*m.historieVerzeichnisManuellGlobal(), varianten);
    // If the three histories shared one list, this folder would turn up in the other two.
    m.historieVerzeichnisManuellGlobal()->prepend("/eigener/Ordner");
    EXPECT_EQ(*m.historieVerzeichnisManuellLokal(), varianten);
    EXPECT_EQ(*m.historieDirektversandFTPverzeichnisManuell(), varianten);
}

TEST(DatenmodellApplikation, DefaultWidthsBelongToTheShownColumns) {
    const DatenmodellApplikation m(nullptr);
    // Nine columns can have a width here, of which six are on by default; the three clock-time
    // columns are off. Overtime, expenses and similar columns are also on but have no width in
    // this list, so they are not counted.
    const bool spalten[] = {m.zeiterfassungSpalteDatum(),
                            m.zeiterfassungSpalteFahrzeitUhrzeit(),
                            m.zeiterfassungSpalteFahrzeitZeit(),
                            m.zeiterfassungSpalteStrecke(),
                            m.zeiterfassungSpalteArbeitszeitUhrzeit(),
                            m.zeiterfassungSpalteArbeitszeitZeit(),
                            m.zeiterfassungSpaltePausenzeitUhrzeit(),
                            m.zeiterfassungSpaltePausenzeit(),
                            m.zeiterfassungSpalteName()};
    EXPECT_EQ(std::count(std::begin(spalten), std::end(spalten), true),
              m.zeiterfassungSpaltenbreiten()->size());
    int summe = 0;
    for (qint32 b : *m.zeiterfassungSpaltenbreiten()) summe += b;
    EXPECT_EQ(summe, 100);
    // Flags add as 0 or 1. Quantity, article number and article name are on, which matches the
    // three default widths.
    const int material =
        m.materialerfassungSpalteMenge() + m.materialerfassungSpalteArtikelnummer() +
        m.materialerfassungSpalteArtikelbezeichnung() + m.materialerfassungSpalteOrt() +
        m.materialerfassungSpalteEinzelpreis() + m.materialerfassungSpalteGesamtpreis() +
        m.materialerfassungSpalteSteuersatz() + m.materialerfassungSpaltePosition();
    EXPECT_EQ(material, m.materialerfassungSpaltenbreiten()->size());
}

TEST(DatenmodellApplikation, ConstructionCreatesItsObjects) {
    Applikationskonfiguration applikation;
    // The configuration owns this model, so the reference is good only while the configuration
    // lives.
    const DatenmodellApplikation& m = *applikation.datenmodell();
    EXPECT_EQ(m.applikation(), &applikation);
    ASSERT_TRUE(m.archiv());
    EXPECT_EQ(m.archiv()->applikationskonfiguration(), &applikation);
    // The path is set after the archive was created, so the archive has to follow its
    // configuration and cannot keep a path from construction.
    applikation.setPfad("/daten/Konfiguration A");
    EXPECT_EQ(m.archiv()->getPfad(), "/daten/Konfiguration A/Archiv");
    ASSERT_TRUE(m.adressbuch());
    EXPECT_TRUE(m.adressbuch()->eintraege().isEmpty());
    EXPECT_TRUE(m.zusatzfelder() && m.auswahleintraege() && m.material() && m.server());
    for (const auto& tabelle : {m.mitarbeiterauswahl(), m.arbeitenauswahl(),
                                m.materialfreitextauswahl(), m.fahrtpauschalenauswahl()}) {
        ASSERT_TRUE(tabelle);
        EXPECT_TRUE(tabelle->isEmpty());
    }
    EXPECT_NE(m.mitarbeiterauswahl(), m.arbeitenauswahl());
    for (const auto& liste :
         {m.stundenberichte(), m.arbeitsauftraegeNeu(), m.arbeitsauftraegeBearbeitet()}) {
        ASSERT_TRUE(liste);
        EXPECT_TRUE(liste->isEmpty());
    }
    // There is no current report until one is made or set, so callers must expect null.
    EXPECT_FALSE(m.aktuellerBericht());
    EXPECT_EQ(m.navigationseintraege(), -1);
    // As an unsigned number -1 has all 32 bits set.
    EXPECT_EQ(static_cast<quint32>(m.navigationseintraege()), 0xFFFFFFFFu);
}

TEST(DatenmodellApplikation, TextSettersStoreACopy) {
    DatenmodellApplikation m(nullptr);
    QString text = "Firma Muster";
    m.setAuftragnehmerAdresse(text);
    // Appending detaches the caller's text from the stored one, so the model keeps the shorter
    // name.
    text.append(" GmbH");
    EXPECT_EQ(m.auftragnehmerAdresse(), "Firma Muster");
    auto schrift = std::make_shared<Schriftkonfiguration>();
    // Unlike texts, the object itself is taken over: a later change through the caller's pointer
    // also changes the model.
    m.setFussnoteSchriftkonfiguration(schrift);
    EXPECT_EQ(m.fussnoteSchriftkonfiguration(), schrift);  // object setters share
}

// Linked configurations hold the very same sub-objects: a reset of one resets them for all.
TEST(DatenmodellApplikation, ResetsOfSharedSubObjectsReachEveryLinkedModel) {
    DatenmodellApplikation erster(nullptr);
    DatenmodellApplikation zweiter(nullptr);
    // From here on both models point to the same sub-objects, and it no longer matters through
    // which of them a value is read or written.
    zweiter.setZusatzfelder(erster.zusatzfelder());
    zweiter.setAuswahleintraege(erster.auswahleintraege());
    zweiter.setMaterial(erster.material());
    zweiter.setServer(erster.server());
    zweiter.setAdressbuch(erster.adressbuch());
    zweiter.setMitarbeiterauswahl(erster.mitarbeiterauswahl());

    erster.mitarbeiterauswahl()->append(QStringList{"Meier", "45,00"});
    EXPECT_EQ(zweiter.mitarbeiterauswahl()->size(), 1);
    EXPECT_EQ(zweiter.adressbuch(), erster.adressbuch());

    zweiter.zusatzfelder()->setAuswahllisteAktiv(3, true);
    zweiter.auswahleintraege()->setAuswahleintraegeueberschrift(2, "Prüfung");
    zweiter.server()->setSynchronisierungFTPlokal("ftp://127.0.0.1/lokal");
    zweiter.server()->setAktualisierungsintervallAbgleichArbeitsauftraege(900.0);
    zweiter.material()->materialauswahlGruppen().append("Kupfer");

    erster.initIntern();  // material and server
    EXPECT_EQ(zweiter.server()->synchronisierungFTPlokal(), "");
    // The added group is gone, and a reset leaves the one group "Standard" rather than an empty
    // list.
    EXPECT_EQ(zweiter.material()->materialauswahlGruppen(), QStringList{"Standard"});
    // Custom fields belong to the other reset and must survive this one.
    EXPECT_TRUE(zweiter.zusatzfelder()->auswahllisteAktiv(3));

    // Set again because the server object has just been through a reset; otherwise the zero
    // expected below might already have been there.
    zweiter.server()->setAktualisierungsintervallAbgleichArbeitsauftraege(900.0);
    erster.initEinstellungen();  // custom fields, selection-entry lists, server intervals
    EXPECT_FALSE(zweiter.zusatzfelder()->auswahllisteAktiv(3));
    EXPECT_EQ(zweiter.auswahleintraege()->auswahleintraegeueberschrift(2), "");
    EXPECT_EQ(zweiter.server()->aktualisierungsintervallAbgleichArbeitsauftraege(), 0.0);
    // The row appended at the start has outlived both resets.
    EXPECT_EQ(zweiter.mitarbeiterauswahl()->size(), 1);  // tables are left alone
}

// Without a configuration there is no folder to work in, so saving and loading report failure.
// geladen() is true all the same and therefore does not tell whether the last load succeeded.
TEST(DatenmodellApplikation, WithoutConfigurationThereAreNoFilesToReadOrWrite) {
    DatenmodellApplikation m(nullptr);
    EXPECT_FALSE(m.speichern());
    EXPECT_FALSE(m.laden());
    EXPECT_TRUE(m.geladen());
}

}  // namespace
