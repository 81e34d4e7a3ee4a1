/*
 * Turns a path from the navigation column into the page or window the user sees beside it. A path
 * is first checked against a few special cases (new report, preview, address book) and then
 * against a route table. The matching route names a class whose registered factory builds the page
 * on its first visit, after which the same page is reused. Shown pages are driven through one
 * protocol: they are filled when shown and written back before the next path is handled, so the
 * order write back, switch, fill has to hold. Factories must be registered before a path needs
 * them, or an empty page takes the place.
 */
#include "app/Applikationsansicht.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/LeereSeite.h"
#include "app/NavigationController.h"
#include "app/Seitenstapel.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Navigationseintraege.h"
#include "store/RessourcenManager.h"

namespace {

// The narrowest navigation column a drag of the splitter leaves.
constexpr int kMindestbreiteNavigation = 170;

// How a route's text is held against a path: Exakt needs the identical string, leading spaces
// included, while Gruppe leaves the decision to Navigationseintraege::istAllgemeinPfad.
enum class Vergleich { Exakt, Gruppe };

// One row of the route table. Its strings serve as lookup keys in different places, so a changed
// spelling breaks the link without a compile error.
struct Route {
    QString pfad;  // the whole path, or for a group route the group's text
    Vergleich vergleich;
    // Key into the factory register; it must be spelled exactly as in seitenklasseRegistrieren.
    QString klasse;
    // Key under which the built page is kept in seiten_, and also the page's object name. Two
    // routes with the same value would share one page.
    QString feld;
    // Base name that the resource manager turns into the name handed to the factory. It need not
    // be unique: the five "Datenbanken/" routes share one and still get separate pages through
    // feld.
    QString nib;
};

// The table's texts hold umlauts, which take two bytes each in UTF-8; reading them as Latin-1
// would give paths that match no entry.
QString u(const char* text) { return QString::fromUtf8(text); }

// The page routes in the order of comparison; the special routes are handled before.
const QList<Route>& seitenrouten() {
    // Built once on the first call and then shared by all views. Leading spaces are part of a
    // path: "   Archiv" with three spaces matches, "Archiv" does not.
    static const QList<Route> routen = {
        {u("Bearbeiten"), Vergleich::Exakt, u("BearbeitenController"), u("bearbeitenController"),
         u("Bearbeiten")},
        {u("     Berichtauswahl"), Vergleich::Exakt, u("BerichtauswahlController"),
         u("berichtauswahlController"), u("BerichtauswahlController")},
        {u("   Archiv"), Vergleich::Exakt, u("ArchivController"), u("archivController"),
         u("ArchivController")},
        {u("   Synchronisierung"), Vergleich::Exakt, u("SynchronisierungController"),
         u("synchronisierungController"), u("SynchronisierungController")},
        {u("Datenbanken/Ausgeführte Arbeiten"), Vergleich::Exakt,
         u("KonfigurationDatenbankenArbeiten"), u("datenbankenArbeitenController"),
         u("TextbausteinauswahlController")},
        {u("Datenbanken/Material (Freitext)"), Vergleich::Exakt,
         u("KonfigurationDatenbankenMaterialFreitext"), u("datenbankenMaterialFreitextController"),
         u("TextbausteinauswahlController")},
        {u("Datenbanken/Material"), Vergleich::Exakt, u("KonfigurationDatenbankenMaterial"),
         u("datenbankenMaterialController"), u("TextbausteinauswahlController")},
        {u("Datenbanken/Mitarbeiter"), Vergleich::Exakt, u("KonfigurationDatenbankenMitarbeiter"),
         u("datenbankenMitarbeiterController"), u("TextbausteinauswahlController")},
        {u("Datenbanken/Fahrtpauschalen"), Vergleich::Exakt,
         u("KonfigurationDatenbankenFahrtpauschalen"), u("datenbankenFahrtpauschalenController"),
         u("TextbausteinauswahlController")},
        {u("   Stammdaten"), Vergleich::Gruppe, u("KonfigurationStammdatenAllgemeinController"),
         u("konfigurationStammdatenAllgemeinController"), u("KonfigurationStammdatenAllgemein")},
        {u("     E-Mail"), Vergleich::Exakt, u("KonfigurationStammdatenMailController"),
         u("konfigurationStammdatenMailController"), u("KonfigurationStammdatenMail")},
        {u("     Layout"), Vergleich::Exakt, u("KonfigurationStammdatenLayoutController"),
         u("konfigurationStammdatenLayoutController"), u("KonfigurationStammdatenLayout")},
        {u("     Datenformat"), Vergleich::Exakt, u("KonfigurationStammdatenDatenformatController"),
         u("konfigurationStammdatenDatenformatController"),
         u("KonfigurationStammdatenDatenformat")},
        {u("   Beschriftungen"), Vergleich::Gruppe,
         u("KonfigurationBeschriftungenAllgemeinController"),
         u("konfigurationBeschriftungenAllgemeinController"),
         u("KonfigurationBeschriftungenAllgemein")},
        {u("     Nachrichtentexte"), Vergleich::Exakt,
         u("KonfigurationBeschriftungenNachrichtentexteController"),
         u("konfigurationBeschriftungenNachrichtentexteController"),
         u("KonfigurationBeschriftungenNachrichtentexte")},
        {u("     Spalten"), Vergleich::Exakt, u("KonfigurationBeschriftungenSpaltenController"),
         u("konfigurationBeschriftungenSpaltenController"),
         u("KonfigurationBeschriftungenSpalten")},
        {u("     Umrahmungen"), Vergleich::Exakt,
         u("KonfigurationDarstellungenUmrahmungenController"),
         u("konfigurationDarstellungenUmrahmungenController"),
         u("KonfigurationDarstellungenUmrahmungen")},
        {u("     Positionierungen"), Vergleich::Exakt,
         u("KonfigurationDarstellungenPositionierungenController"),
         u("konfigurationDarstellungenPositionierungenController"),
         u("KonfigurationDarstellungenPositionierungen")},
        {u("   Aktive Elemente"), Vergleich::Gruppe,
         u("KonfigurationAktiveElementeAllgemeinController"),
         u("konfigurationAktiveElementeAllgemeinController"),
         u("KonfigurationAktiveElementeAllgemein")},
        {u("     Zeiterfassung"), Vergleich::Exakt,
         u("KonfigurationAktiveElementeZeiterfassungController"),
         u("konfigurationAktiveElementeZeiterfassungController"),
         u("KonfigurationAktiveElementeZeiterfassung")},
        {u("AktiveElemente/Materialerfassung"), Vergleich::Exakt,
         u("KonfigurationAktiveElementeMaterialerfassungController"),
         u("konfigurationAktiveElementeMaterialerfassungController"),
         u("KonfigurationAktiveElementeMaterialerfassung")},
        {u("     Zusatzfelder"), Vergleich::Exakt,
         u("KonfigurationAktiveElementeZusatzfelderController"),
         u("konfigurationAktiveElementeZusatzfelderController"),
         u("KonfigurationAktiveElementeZusatzfelder")},
        {u("     Auswahleinträge"), Vergleich::Exakt,
         u("KonfigurationAktiveElementeAuswahleintraegeController"),
         u("konfigurationAktiveElementeAuswahleintraegeController"),
         u("KonfigurationAktiveElementeAuswahleintraege")},
        {u("   Material / Zeit"), Vergleich::Exakt,
         u("KonfigurationBerechnungenMaterialZeitController"),
         u("konfigurationBerechnungenMaterialZeitController"),
         u("KonfigurationBerechnungenMaterialZeit")},
        {u("   Überstunden"), Vergleich::Exakt,
         u("KonfigurationBerechnungenUeberstundenController"),
         u("konfigurationBerechnungenUeberstundenController"),
         u("KonfigurationBerechnungenUeberstunden")},
        {u("   Navigation"), Vergleich::Exakt, u("EinstellungenNavigation"),
         u("einstellungenNavigationController"), u("EinstellungenNavigation")},
        {u("   Server"), Vergleich::Exakt, u("EinstellungenServer"),
         u("einstellungenServerController"), u("EinstellungenServer")},
        {u("   iPad-Freigaben"), Vergleich::Exakt, u("AdministrationiPadFreigaben"),
         u("einstellungeniPadFreigaben"), u("AdministrationiPadFreigaben")},
        {u("   Servereinstellungen/Administration"), Vergleich::Exakt,
         u("AdministrationServereinstellungen"), u("administrationServereinstellungen"),
         u("AdministrationServereinstellungen")},
        {u("   Internes Adressbuch/Administration"), Vergleich::Exakt,
         u("AdministrationAdressbuchIntern"), u("administrationAdressbuchIntern"),
         u("AdministrationAdressbuchIntern")},
        {u("   Zusatzfelder/Administration"), Vergleich::Exakt, u("AdministrationZusatzfelder"),
         u("administrationZusatzfelder"), u("AdministrationZusatzfelder")},
        {u("   Softwareaktualisierung/Administration"), Vergleich::Exakt,
         u("AdministrationAppAktualisierung"), u("administrationAppAktualisierung"),
         u("AdministrationAppAktualisierung")},
        {u("   Auswahleinträge/Administration"), Vergleich::Exakt,
         u("AdministrationAuswahleintraege"), u("administrationAuswahleintraege"),
         u("AdministrationAuswahleintraege")},
        {u("     Ausgeführte Arbeiten/Administration"), Vergleich::Exakt,
         u("AdministrationArbeiten"), u("administrationArbeiten"), u("AdministrationArbeiten")},
        {u("     Material/Administration"), Vergleich::Exakt, u("AdministrationMaterial"),
         u("administrationMaterial"), u("AdministrationMaterial")},
        {u("     Material (Freitext)/Administration"), Vergleich::Exakt,
         u("AdministrationMaterialFreitext"), u("administrationMaterialFreitext"),
         u("AdministrationMaterialFreitext")},
        {u("     Mitarbeiter/Administration"), Vergleich::Exakt, u("AdministrationMitarbeiter"),
         u("administrationMitarbeiter"), u("AdministrationMitarbeiter")},
        {u("     Fahrtpauschalen/Administration"), Vergleich::Exakt,
         u("AdministrationFahrtpauschalen"), u("administrationFahrtpauschalen"),
         u("AdministrationFahrtpauschalen")},
        {u("   Servereinstellungen/Administration/Anbindungen"), Vergleich::Exakt,
         u("AdministrationServer"), u("administrationServer"), u("AdministrationServer")},
        {u("   Archiv/Administration"), Vergleich::Exakt, u("AdministrationArchiv"),
         u("administrationArchiv"), u("AdministrationArchiv")},
    };
    return routen;
}

// The register lives inside the function, so it exists from the first call on, even if that comes
// from a static initialiser in another source file. It is shared by all views and handed out for
// changing.
QHash<QString, Applikationsansicht::Seitenfabrik>& seitenklassen() {
    static QHash<QString, Applikationsansicht::Seitenfabrik> register_;
    return register_;
}

}  // namespace

// A second registration under the same name replaces the first. Pages a view has already built
// stay as they are, because navigation asks for a factory only when seiten_ holds no page for the
// route.
void Applikationsansicht::seitenklasseRegistrieren(const QString& klasse, Seitenfabrik fabrik) {
    seitenklassen().insert(klasse, std::move(fabrik));
}

// Window factories are kept in Fensterklassen, apart from the page factories; fenster() looks them
// up there.
void Applikationsansicht::fensterklasseRegistrieren(const QString& klasse, Fensterfabrik fabrik) {
    Fensterklassen::registrieren(klasse, std::move(fabrik));
}

Applikationsansicht::Fensterfabrik Applikationsansicht::fensterklasse(const QString& klasse) {
    return Fensterklassen::fabrik(klasse);
}

// Lists the class names the routes ask for, each once and in table order, whether or not a factory
// is registered. Together with seitenklasseVorhanden this shows which routes would end in an empty
// page.
QStringList Applikationsansicht::routenklassen() {
    QStringList klassen;
    for (const Route& route : seitenrouten())
        if (!klassen.contains(route.klasse)) klassen.append(route.klasse);
    return klassen;
}

bool Applikationsansicht::seitenklasseVorhanden(const QString& klasse) {
    // An unknown name yields a default-made, empty factory, which converts to false; an empty
    // factory registered under the name counts as absent too.
    return bool(seitenklassen().value(klasse));
}

// Empties both registers for the whole process, not for one view. Pages already built remain in
// their views, but a route visited for the first time afterwards gets an empty page until its
// class is registered again.
void Applikationsansicht::registerLeeren() {
    seitenklassen().clear();
    Fensterklassen::leeren();
}

// Builds the splitter with the navigation column on the left and the scrolling page area on the
// right, then opens the start page. Type 1 is the administration view, with its own object name
// and start path; every other value gives a view that starts with the editor.
Applikationsansicht::Applikationsansicht(qint32 typ, QWidget* eltern) : QWidget(eltern), typ_(typ) {
    setObjectName(typ == 1 ? QStringLiteral("administration")
                           : QStringLiteral("applikationsansicht"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    // Without this a drag could fold the column or the page away completely, whatever their
    // minimum widths are.
    splitter_->setChildrenCollapsible(false);
    navigationsansicht_ = new QWidget(splitter_);
    navigationsansicht_->setObjectName(QStringLiteral("navigationsansicht"));
    auto* navlayout = new QVBoxLayout(navigationsansicht_);
    navlayout->setContentsMargins(0, 0, 0, 0);
    // A page that needs more room than the window has scrolls: no page makes the window
    // larger than the screen.
    auto* rollbereich = new QScrollArea(splitter_);
    rollbereich->setObjectName(QStringLiteral("detailbereich"));
    rollbereich->setFrameShape(QFrame::NoFrame);
    rollbereich->setWidgetResizable(true);
    // Made without a parent: setWidget below hands it to the scroll area, which owns it from then
    // on.
    detailansicht_ = new Seitenstapel;
    detailansicht_->setObjectName(QStringLiteral("detailansicht"));
    rollbereich->setWidget(detailansicht_);
    // The order fixes the indexes used below: 0 is the column, 1 the page area, and handle(1) the
    // grip between them.
    splitter_->addWidget(navigationsansicht_);
    splitter_->addWidget(rollbereich);
    // Factor 0 against 1: when the window grows, the extra width goes to the page and the column
    // keeps its own.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({navigationsbreite_, 870});
    // A page wider than the room left would take it from the column; it scrolls instead.
    navigationsansicht_->setMinimumWidth(navigationsbreite_);
    // Handle 1 exists only once both widgets are in the splitter, so the filter cannot be
    // installed earlier.
    splitter_->handle(1)->installEventFilter(this);
    layout->addWidget(splitter_);

    // Created before the first navigation() call, so that the start page's entry can already be
    // marked.
    navigationController_ = new NavigationController(this, navigationsansicht_);
    navlayout->addWidget(navigationController_);

    navigation(typ_ == 1 ? QStringLiteral("   Servereinstellungen/Administration")
                         : QStringLiteral("Bearbeiten"));
    uebernehmen();
}

Applikationsansicht::~Applikationsansicht() = default;

// Lets the user narrow the column although its minimum width is otherwise pinned to its current
// width. Pressing the grip lowers the minimum to 170, and releasing it pins the width reached.
// Dragged to 200, the column keeps 200 as its new minimum; dragged towards 150, it stops at 170.
bool Applikationsansicht::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == splitter_->handle(1)) {
        if (ereignis->type() == QEvent::MouseButtonPress) {
            navigationsansicht_->setMinimumWidth(kMindestbreiteNavigation);
        } else if (ereignis->type() == QEvent::MouseButtonRelease) {
            navigationsbreite_ = navigationsansicht_->width();
            navigationsansicht_->setMinimumWidth(navigationsbreite_);
        }
    }
    // The event is passed on unconsumed, because the grip itself still has to carry out the drag.
    return QWidget::eventFilter(objekt, ereignis);
}

// A cross cast from the widget to the page interface it may also implement. It gives null for a
// null page and for a widget without the interface, so callers test the result before using it.
DetailansichtProtokoll* Applikationsansicht::protokoll(QWidget* seite) {
    return dynamic_cast<DetailansichtProtokoll*>(seite);
}

// Puts a page in front and fills it from the model. The stack takes a page in only on its first
// showing and becomes its parent. The page left is not written back here; navigation() has done
// that before.
void Applikationsansicht::detailansichtEinblenden(QWidget* seite) {
    if (!seite) return;
    if (detailansicht_->indexOf(seite) < 0) detailansicht_->addWidget(seite);
    detailansicht_->setCurrentWidget(seite);
    // Set before the page is filled, so that a call coming back into this view during the filling
    // already meets the new page.
    aktiveDetailansicht_ = seite;
    aktualisiert_ = true;
    if (auto* p = protokoll(seite)) p->aktualisieren();
}

void Applikationsansicht::aktualisieren() {
    aktualisiert_ = true;
    if (auto* p = protokoll(aktiveDetailansicht_)) p->aktualisieren();
}

// The counterpart of aktualisieren() for the moment after a save: the page gets a call of its own
// and decides itself what to show anew.
void Applikationsansicht::aktualisierenNachSichern() {
    aktualisiert_ = true;
    if (auto* p = protokoll(aktiveDetailansicht_)) p->aktualisierenNachSichern();
}

// Writes the shown page's entries back into the model. Until some page has been filled there is
// nothing to take over, and writing back then could put blank fields over stored data. The flag is
// not cleared here, so each further call writes back again.
void Applikationsansicht::uebernehmen() {
    if (!aktualisiert_) return;
    if (auto* p = protokoll(aktiveDetailansicht_)) p->uebernehmen();
}

bool Applikationsansicht::respondsToSelector(Bearbeitungsbefehl befehl) const {
    // The page stands in the chain of the Edit menu's targets: it answers every command
    // itself (cut, copy and paste only pages with tables of their own take).
    const auto* p = protokoll(aktiveDetailansicht_);
    return p && p->respondsToSelector(befehl);
}

// Commands can arrive by shortcut while the page cannot carry them out, so the check is repeated
// here and such a command has no effect.
void Applikationsansicht::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!respondsToSelector(befehl)) return;
    if (auto* p = protokoll(aktiveDetailansicht_)) p->bearbeitungsbefehl(befehl);
}

// Handles a path in three stages: write back the page shown, try the special paths, then take the
// first route that matches. The write-back comes first because every later stage may read the
// model, replace the report or fill a page again.
void Applikationsansicht::navigation(const QString& pfad) {
    uebernehmen();
    // Whatever the path does (a page, a window that may open the editor, the question for a
    // new report, nothing), the list's mark names the page shown afterwards, for every caller.
    const auto markieren = qScopeGuard([this] { navigationMarkieren(pfadGezeigt_); });

    if (pfad == QLatin1String("     Neu")) {
        neuerBericht();
        return;
    }
    // Both paths open the same window class and differ only in the signature flag. The last
    // argument marks a preview, whose answer decides in fenster() which page follows.
    if (pfad == QLatin1String("Vorschau") || pfad == QLatin1String("Unterschreiben")) {
        fenster(QStringLiteral("VorschauController"), QStringLiteral("VorschauController"),
                pfad == QLatin1String("Unterschreiben"), QString(), true);
        return;
    }
    if (pfad == QLatin1String("   Internes Adressbuch")) {
        // The empty base name means that no resource name is looked up, and the path itself serves
        // as the window's title.
        fenster(QStringLiteral("AdressbuchauswahlInternController"), QString(), false, pfad, false);
        return;
    }
    for (const Route& route : seitenrouten()) {
        const bool passt = route.vergleich == Vergleich::Gruppe
                               ? Navigationseintraege::istAllgemeinPfad(pfad, route.pfad)
                               : pfad == route.pfad;
        if (!passt) continue;
        // A page found here is shown again as the same object; only its contents are filled anew.
        QWidget* seite = seiten_.value(route.feld);
        if (!seite) {
            const QString nib = RessourcenManager::man()->nibNameZuBasisXIB(route.nib);
            const auto fabrik = seitenklassen().value(route.klasse);
            if (fabrik) seite = fabrik(nib);
            // A missing factory, a factory that returns null and a page without the protocol all
            // end in an empty page bearing the path. It is stored like a real page, so this view
            // keeps it even if the class is registered later.
            if (!seite || !protokoll(seite)) {
                delete seite;
                seite = new LeereSeite(pfad);
            }
            seite->setObjectName(route.feld);
            seiten_.insert(route.feld, seite);
        }
        detailansichtEinblenden(seite);
        // Keeps the path that was asked for, not the route's text, since a group route may match
        // by other means than equality. It must be set before the return, because the guard above
        // reads it on leaving.
        pfadGezeigt_ = pfad;
        return;
    }
    // A path that matches no route changes nothing more.
}

void Applikationsansicht::navigationMarkieren(const QString& pfad) {
    if (navigationController_) navigationController_->markieren(pfad);
}

// Asks what to do with the current report and then starts a new one. The answer is the index of
// the button: 0 for Ja, 1 for Abbruch, 2 for Nein. navigation() has written the page back before,
// so the model already holds what was typed last.
void Applikationsansicht::neuerBericht() {
    const int antwort =
        Alerts::zeigen(window(), QStringLiteral("Neuen Bericht erstellen"),
                       QStringLiteral("Soll der aktuelle Bericht zur späteren Weiterbearbeitung "
                                      "gesichert werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Abbruch"), QStringLiteral("Nein")});
    if (antwort == 1) return;
    const auto applikation = Datenmodell::datenmodell().aktiveApplikation();
    if (!applikation || !applikation->datenmodell()) return;
    // The argument is true only for Nein, the choice not to keep the current report; Ja passes
    // false.
    applikation->datenmodell()->neuerBericht(antwort == 2);
    // The page still displays the old report; without filling it again, the next write-back would
    // put those entries into the new one.
    aktualisieren();
}

// Runs the window registered for the class and acts on its answer. The answer counts only for a
// preview: 1 and 2 lead to the editor, and anything else leaves the current page in place.
void Applikationsansicht::fenster(const QString& klasse, const QString& nibBasis,
                                  bool mitUnterschrift, const QString& titel, bool vorschau) {
    const auto fabrik = Fensterklassen::fabrik(klasse);
    if (!fabrik) {
        // The window is not part of the program yet: its place is held by an empty page.
        const QString feld = QStringLiteral("platzhalter:") + klasse +
                             (mitUnterschrift ? QStringLiteral(":u") : QString());
        // The prefix keeps placeholders apart from route pages in the same table, and the suffix
        // gives signing its own: "platzhalter:VorschauController:u" beside
        // "platzhalter:VorschauController".
        QWidget* seite = seiten_.value(feld);
        if (!seite) {
            seite = new LeereSeite(vorschau ? (mitUnterschrift ? QStringLiteral("Unterschreiben")
                                                               : QStringLiteral("Vorschau"))
                                            : titel);
            seiten_.insert(feld, seite);
        }
        detailansichtEinblenden(seite);
        return;
    }
    const QString nib =
        nibBasis.isEmpty() ? QString() : RessourcenManager::man()->nibNameZuBasisXIB(nibBasis);
    const int antwort = fabrik(nib, mitUnterschrift, titel);
    if (vorschau && antwort == 2) {
        // Fills the page before leaving it, since navigation() starts with a write-back: a page
        // still holding its state from before the window would overwrite what the window changed
        // in the model. With answer 1 the page is written back as it stands.
        aktualisieren();
        navigation(QStringLiteral("Bearbeiten"));
    } else if (vorschau && antwort == 1) {
        navigation(QStringLiteral("Bearbeiten"));
    } else {
        // The page shown wrote back before the window opened and stays: filled again, so
        // that what is typed into it afterwards is written back when it is left.
        aktualisieren();
    }
}
