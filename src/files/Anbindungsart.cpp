/*
 * Makes configurations work on one common object per kind of master data and separates them again.
 * The Art value selects the texts from a table, the link group in the Datenmodell, and the getter
 * and setter to use. haken bundles title, question, joining and leaving of one kind into callbacks
 * for Anbindungsgruppe, while teilen applies the same joining to groups that already exist after
 * reading. Joining and leaving exchange the object a configuration's own data model holds; the
 * membership lists of the groups are not edited here.
 */
#include "files/Anbindungsart.h"

#include "files/Adressbuch.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellMaterial.h"
#include "model/DatenmodellZusatzfelder.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/RessourcenManager.h"

namespace {

struct Beschreibung {
    // The title and both question lines are UTF-8 with umlauts, so they have to be decoded with
    // fromUtf8; the heading identifier is plain ASCII.
    const char* titel;
    const char* ueberschrift;  // identifier of the variant's heading, or none
    // Holds the placeholder "%1", which frage replaces with the name of the joining configuration;
    // zeile2 has none and is used as it stands.
    const char* zeile1;
    const char* zeile2;
};

// The enum value is the index into the table, so the rows must stay in the order of Art: Server is
// 3 and finds the fourth row. A new kind needs its row at the matching place. The table is static,
// so the returned reference stays valid.
const Beschreibung& beschreibung(Anbindungsart::Art art) {
    static const Beschreibung tabelle[] = {
        {"Anbindung Adressbuch", nullptr,
         "Soll die Applikationskonfiguration '%1' das interne Adressbuch der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall wird der derzeitige Adressbuchinhalt verworfen und eine dauerhafte "
         "Verknüpfung mit dem internen Adressbuch der bereits ausgewählten Applikationen "
         "hergestellt."},
        {"Anbindung Zusatzfelder", nullptr,
         "Soll die Applikationskonfiguration '%1' die Zusatzfeldkonfiguration der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Zusatzfeldkonfiguration verworfen und eine "
         "dauerhafte Verknüpfung mit der Zusatzfeldkonfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung Auswahleinträge", nullptr,
         "Soll die Applikationskonfiguration '%1' die Konfiguration der Auswahleinträge der "
         "bereits ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Konfiguration der Auswahleinträge verworfen und "
         "eine dauerhafte Verknüpfung mit der Konfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung Servereinstellungen", nullptr,
         "Soll die Applikationskonfiguration '%1' die Servereinstellungen der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall werden die derzeitigen Servereinstellungen verworfen und eine "
         "dauerhafte Verknüpfung mit den Servereinstellungen der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung ausgeführte Arbeiten", "TextUeberschriftAusgefuehrteArbeiten",
         "Soll die Applikationskonfiguration '%1' die Konfiguration der ausgeführten Arbeiten "
         "der bereits ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Konfiguration der ausgeführten Arbeiten verworfen "
         "und eine dauerhafte Verknüpfung mit der Konfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung Material (Freitext)", "TextUeberschriftMaterialFreitext",
         "Soll die Applikationskonfiguration '%1' die Materialfreitextkonfiguration der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Materialfreitextkonfiguration verworfen und eine "
         "dauerhafte Verknüpfung mit der Konfiguration der bereits ausgewählten Applikationen "
         "hergestellt."},
        {"Anbindung Material", "TextUeberschriftMaterial",
         "Soll die Applikationskonfiguration '%1' die Materialkonfiguration der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Materialkonfiguration verworfen und eine "
         "dauerhafte Verknüpfung mit der Materialkonfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung Mitarbeiter", "TextUeberschriftMitarbeiter",
         "Soll die Applikationskonfiguration '%1' die Mitarbeiterkonfiguration der bereits "
         "ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Mitarbeiterkonfiguration verworfen und eine "
         "dauerhafte Verknüpfung mit der Mitarbeiterkonfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
        {"Anbindung Fahrtpauschalen", "TextUeberschriftFahrtpauschalen",
         "Soll die Applikationskonfiguration '%1' die Konfiguration der Fahrtpauschalen der "
         "bereits ausgewählten Applikationen verwenden?",
         "In diesem Fall wird die derzeitige Konfiguration der Fahrtpauschalen verworfen und "
         "eine dauerhafte Verknüpfung mit der Konfiguration der bereits ausgewählten "
         "Applikationen hergestellt."},
    };
    return tabelle[art];
}

// A list of rows of its own: the rows are values, so the copy shares nothing with the group.
std::shared_ptr<DatenmodellApplikation::Zeilenliste> zeilenKopie(
    const std::shared_ptr<DatenmodellApplikation::Zeilenliste>& zeilen) {
    // A null list becomes an empty one, so the leaver ends up with a list of its own in either
    // case.
    return std::make_shared<DatenmodellApplikation::Zeilenliste>(
        zeilen ? *zeilen : DatenmodellApplikation::Zeilenliste());
}

// Counterpart of zeilenKopie for the kinds held as a single object. A null pointer gives a
// default-constructed object, so T needs a default constructor as well as a way to be copied.
template <typename T>
std::shared_ptr<T> objektKopie(const std::shared_ptr<T>& objekt) {
    if (!objekt) return std::make_shared<T>();
    // The type's own copyWithZone takes precedence over the copy constructor. For Adressbuch this
    // matters: its list holds shared pointers, so a plain copy would be a second list of the same
    // entries, and an edit in one book would show in the other. A type with such inner pointers
    // needs a copyWithZone to be used here.
    if constexpr (requires { objekt->copyWithZone(); })
        return objekt->copyWithZone();
    else
        return std::make_shared<T>(*objekt);
}

}  // namespace

// Returns the stored list itself, not a copy, so a change made through the result changes the
// group in dm.
Datenmodell::Applikationsliste& Anbindungsart::gruppe(Art art, Datenmodell& dm) {
    switch (art) {
        case AdressbuchIntern:
            return dm.anbindungenAdressbuchIntern();
        case Zusatzfelder:
            return dm.anbindungenZusatzfelder();
        case Auswahleintraege:
            return dm.anbindungenAuswahleintraege();
        case Server:
            return dm.anbindungenServer();
        case Arbeiten:
            return dm.anbindungenAusgefuehrteArbeiten();
        case MaterialFreitext:
            return dm.anbindungenMaterialFreitext();
        case Material:
            return dm.anbindungenMaterial();
        case Mitarbeiter:
            return dm.anbindungenMitarbeiter();
        case Fahrtpauschalen:
            // The last kind leaves the switch for the return below, so the function ends in a
            // return on every path while the switch still names each kind.
            break;
    }
    return dm.anbindungenFahrtpauschalen();
}

QString Anbindungsart::titel(Art art, const Applikationskonfiguration& konf, const Texte& texte) {
    const Beschreibung& b = beschreibung(art);
    QString titel = QString::fromUtf8(b.titel);
    if (!b.ueberschrift) return titel;
    // The heading is looked up under the joiner's own applikationsname, as variants may word it
    // differently. With the heading "Personal" the kind Mitarbeiter gives "Anbindung Mitarbeiter
    // (Personal)"; with "Mitarbeiter" the title already contains it and stays as it is. The
    // comparison is case-sensitive.
    const QString ueberschrift =
        texte ? texte(QString::fromLatin1(b.ueberschrift), konf.applikationsname()) : QString();
    // An empty heading counts as not contained.
    if (ueberschrift.isEmpty() || !titel.contains(ueberschrift))
        titel += QStringLiteral(" (%1)").arg(ueberschrift);
    return titel;
}

QString Anbindungsart::frage(Art art, const Applikationskonfiguration& konf) {
    const Beschreibung& b = beschreibung(art);
    // The name is put in by hand: a "%1" in it must stay as typed.
    QString zeile1 = QString::fromUtf8(b.zeile1);
    zeile1.replace(QStringLiteral("%1"), konf.name());
    return zeile1 + QLatin1Char('\n') + QString::fromUtf8(b.zeile2);
}

// The shared pointer is handed over, so afterwards both data models refer to one object and an
// edit through either is seen by both. Nothing is merged: what konf held before is replaced, which
// is what the second line of the question announces.
void Anbindungsart::anwahl(Art art, const Applikationskonfiguration& erstes,
                           const Applikationskonfiguration& konf) {
    const auto quelle = erstes.datenmodell();
    const auto ziel = konf.datenmodell();
    // A configuration without a data model has nothing to give or to receive, so the call then
    // changes nothing.
    if (!quelle || !ziel) return;
    switch (art) {
        case AdressbuchIntern:
            ziel->setAdressbuch(quelle->adressbuch());
            break;
        case Zusatzfelder:
            ziel->setZusatzfelder(quelle->zusatzfelder());
            break;
        case Auswahleintraege:
            ziel->setAuswahleintraege(quelle->auswahleintraege());
            break;
        case Server:
            ziel->setServer(quelle->server());
            break;
        case Arbeiten:
            ziel->setArbeitenauswahl(quelle->arbeitenauswahl());
            break;
        case MaterialFreitext:
            ziel->setMaterialfreitextauswahl(quelle->materialfreitextauswahl());
            break;
        case Material:
            ziel->setMaterial(quelle->material());
            break;
        case Mitarbeiter:
            ziel->setMitarbeiterauswahl(quelle->mitarbeiterauswahl());
            break;
        case Fahrtpauschalen:
            ziel->setFahrtpauschalenauswahl(quelle->fahrtpauschalenauswahl());
            break;
    }
}

// Only the leaver's pointer is replaced; the remaining members keep the object they had and go on
// sharing it. The copy starts with the shared contents, not with the data the leaver had before it
// joined. A new kind must be added here as well as in anwahl and gruppe.
void Anbindungsart::abwahl(Art art, const Applikationskonfiguration& konf) {
    const auto m = konf.datenmodell();
    if (!m) return;
    switch (art) {
        case AdressbuchIntern:
            m->setAdressbuch(objektKopie(m->adressbuch()));
            break;
        case Zusatzfelder:
            m->setZusatzfelder(objektKopie(m->zusatzfelder()));
            break;
        case Auswahleintraege:
            m->setAuswahleintraege(objektKopie(m->auswahleintraege()));
            break;
        case Server:
            m->setServer(objektKopie(m->server()));
            break;
        // The row lists go through zeilenKopie and the other kinds through objektKopie; Material
        // is an object, although it is counted among the master-data lists in zeilen.
        case Arbeiten:
            m->setArbeitenauswahl(zeilenKopie(m->arbeitenauswahl()));
            break;
        case MaterialFreitext:
            m->setMaterialfreitextauswahl(zeilenKopie(m->materialfreitextauswahl()));
            break;
        case Material:
            m->setMaterial(objektKopie(m->material()));
            break;
        case Mitarbeiter:
            m->setMitarbeiterauswahl(zeilenKopie(m->mitarbeiterauswahl()));
            break;
        case Fahrtpauschalen:
            m->setFahrtpauschalenauswahl(zeilenKopie(m->fahrtpauschalenauswahl()));
            break;
    }
}

// Meant to run after the configurations in verbund are read, since it overwrites what the later
// members hold with the first member's object. In a group A, B, C both B and C take A's object, so
// A's data prevails wherever they differ.
void Anbindungsart::teilen(Datenmodell& dm, const Datenmodell::Applikationsliste& verbund) {
    for (const Art art : alle) {
        const Datenmodell::Applikationsliste& g = gruppe(art, dm);
        // A group lies within one link closure: only the groups of the closure just read.
        if (g.size() < 2 || !g.first() || !verbund.contains(g.first())) continue;
        // Starts at 1 because the first member is the source; null members are passed over.
        for (qsizetype i = 1; i < g.size(); ++i)
            if (g.at(i)) anwahl(art, *g.first(), *g.at(i));
    }
}

// The hooks capture art and texte by value, so they can be kept and called after this function has
// returned.
Anbindungsgruppe::Haken Anbindungsart::haken(Art art, Texte texte) {
    // The default asks the resource manager at the time a title is needed, not when the hooks are
    // made.
    if (!texte)
        texte = [](const QString& id, const QString& variante) {
            return RessourcenManager::man()->textZuIdentifizierer(id, variante);
        };
    Anbindungsgruppe::Haken h;
    h.titel = [art, texte](const Applikationskonfiguration& k) -> std::optional<QString> {
        return titel(art, k, texte);
    };
    h.frage = [art](const Applikationskonfiguration& k) -> std::optional<QString> {
        return frage(art, k);
    };
    h.anwahl = [art](const Anbindungsgruppe::Konfiguration& erstes,
                     const Anbindungsgruppe::Konfiguration& konf) {
        // anwahl takes references, so null pointers have to be stopped here before they are
        // dereferenced.
        if (erstes && konf) anwahl(art, *erstes, *konf);
    };
    h.abwahl = [art](const Anbindungsgruppe::Konfiguration& konf) {
        if (konf) abwahl(art, *konf);
    };
    return h;
}

// Works on a copy, so the caller's list keeps its rows. The parameter alle hides the class
// constant of the same name in this function.
Datenmodell::Applikationsliste Anbindungsart::zeilen(Art art,
                                                     const Datenmodell::Applikationsliste& alle) {
    Datenmodell::Applikationsliste liste = alle;
    // These five are the kinds with a heading identifier in the table above; the other four keep
    // every row.
    if (art == Arbeiten || art == MaterialFreitext || art == Material || art == Mitarbeiter ||
        art == Fahrtpauschalen) {
        for (qsizetype i = 0; i < liste.size(); ++i)
            if (liste.at(i) && liste.at(i)->applikationsname() == QLatin1String("Horalis")) {
                // Stops at the first hit: of two configurations of this variant the second stays
                // in the list. Leaving the loop at once also means that no index is used after the
                // rows have moved up.
                liste.removeAt(i);
                break;
            }
    }
    return liste;
}
