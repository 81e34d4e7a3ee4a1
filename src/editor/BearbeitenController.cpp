/*
 * Builds the page on which a report is edited, fills it from the active configuration's current
 * report and writes changed texts back. aktualisieren loads the controls and takes a snapshot of
 * them; uebernehmen compares against that snapshot, writes the differences and takes the page's
 * menu out of the menu bar. Actions that call uebernehmen before opening a window therefore reload
 * or put the menu back afterwards. A weak reference to the loaded report keeps answers and texts
 * from landing in another one. Focus notifications and filtered events open the address windows,
 * the date popover and the text pickers, whose results return through delegate methods.
 */
#include "editor/BearbeitenController.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "editor/Editortabelle.h"
#include "editor/Erfassungsfenster.h"
#include "exchange/Berichtimport.h"
#include "files/Adressbuch.h"
#include "model/Adressbucheintrag.h"
#include "model/Material.h"
#include "model/Stundenbericht.h"
#include "model/Taetigkeit.h"
#include "model/Textbausteinzeilen.h"
#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Feldbreite.h"
#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Popover.h"
#include "platform/widgets/Popupweiterleitung.h"
#include "store/AktiveKonfiguration.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Editorspalten.h"
#include "store/RessourcenManager.h"
#include "store/Zeilenverschiebung.h"
#include "store/Zusatzfeldzuordnung.h"
#include "views/Feldinhalt.h"
#include "views/Fensterklassen.h"
#include "views/Fokusmeldung.h"
#include "views/Hauptmenue.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// Plain text format, because the captions come from the configuration: with QLabel's automatic
// detection a caption containing something like "<b>" would be rendered as markup instead of being
// shown as written.
QLabel* ueberschrift(const QString& name, QWidget* eltern) {
    auto* l = new GekuerzteBeschriftung(eltern);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QToolButton* auswahlknopf(const QString& name, const QString& hinweis, QWidget* eltern) {
    auto* k = new QToolButton(eltern);
    k->setObjectName(name);
    k->setText(QStringLiteral("…"));
    k->setToolTip(hinweis);
    // Reachable with Tab, but a mouse click leaves the focus where it was. The picker actions rely
    // on this: they ask after the click whether the text view still has the focus.
    k->setFocusPolicy(Qt::TabFocus);
    return k;
}

QPlainTextEdit* textansicht(const QString& name, QWidget* eltern) {
    auto* t = new QPlainTextEdit(eltern);
    t->setObjectName(name);
    // Tab moves on to the next control instead of inserting a tab character; otherwise the tab
    // order set at the end of aufbauen would end in the first text view.
    t->setTabChangesFocus(true);
    return t;
}

// A block of a caption with a picker button above a text view: view "<name>View", caption
// "<name>Ueberschrift", text view "<name>", button named after its action.
struct Textblock {
    QWidget* view;
    QLabel* ueberschrift;
    QToolButton* knopf;
    QPlainTextEdit* text;
};

// The returned pointers are plain references: the view belongs to eltern and the other three
// widgets to the view, so Qt deletes them and the caller must not. The caller still has to put the
// view into a layout and connect the button. rand is the space above and below the block.
Textblock textblock(QWidget* eltern, const QString& name, const QString& aktion,
                    const QString& hinweis, int rand) {
    Textblock b{};
    b.view = new QWidget(eltern);
    b.view->setObjectName(name + QStringLiteral("View"));
    auto* l = new QVBoxLayout(b.view);
    l->setContentsMargins(0, rand, 0, rand);
    l->setSpacing(2);
    auto* kopf = new QHBoxLayout;
    b.ueberschrift = ueberschrift(name + QStringLiteral("Ueberschrift"), b.view);
    b.knopf = auswahlknopf(aktion, hinweis, b.view);
    // The caption takes all the spare width, which keeps the button at the right edge, above the
    // corner of the text.
    kopf->addWidget(b.ueberschrift, 1);
    kopf->addWidget(b.knopf);
    l->addLayout(kopf);
    b.text = textansicht(name, b.view);
    l->addWidget(b.text, 1);
    return b;
}

// Material lines are found again by identity, never by row.
constexpr int kEintragRolle = Qt::UserRole + 1;

}  // namespace

// Handed to the table's constructor in aufbauen, one type for each table, so that activities and
// material lines are told apart while being dragged.
const QString BearbeitenController::dragTypTaetigkeit =
    QStringLiteral("application/x-velmora-drag-taetigkeit");
const QString BearbeitenController::dragTypMaterial =
    QStringLiteral("application/x-velmora-drag-material");

// With Aufbau::Sofort the controls exist when the constructor returns. Otherwise they are made on
// the first show or by the first aktualisieren that does not put the filling off, so until then
// the control pointers must not be used without asking aufgebaut_.
BearbeitenController::BearbeitenController(const QString& nibName, QWidget* eltern, Aufbau aufbau)
    : QWidget(eltern), nibName_(nibName) {
    setObjectName(QStringLiteral("bearbeitenController"));
    if (aufbau == Aufbau::Sofort) aufbauenFallsNoetig();
    // The callbacks read the table pointer when they are called, not now, so they can be
    // registered before the tables have been made.
    zwischenablageTaetigkeiten_.setNeuLaden([this] { zeilenLaden(zeiterfassung_); });
    zwischenablageMaterial_.setNeuLaden([this] { zeilenLaden(material_); });
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* objekt) { notificationBecomeFirstReponder(objekt); });
}

// The menu is taken out of the bar while it still exists, since the base class deletes it with the
// other children afterwards. Ending the observation here keeps a late focus notification from
// calling into a destroyed page.
BearbeitenController::~BearbeitenController() {
    menueEntfernen();
    Benachrichtigungen::zentrale().entfernen(this);
}

// ---- Construction ----

void BearbeitenController::aufbauenFallsNoetig() {
    if (aufgebaut_) return;
    // Set before the building starts, so that a call coming back in while the controls are being
    // made returns at once instead of making a second set.
    aufgebaut_ = true;
    aufbauen();
    menueAufbauen();
    // A page built while hidden needs nothing more, because showing it shows its children as well.
    // For a visible one the loop below passes over windows, so the menu does not pop open, and
    // over widgets that were shown or hidden explicitly, whose state is to stay.
    if (!isVisible()) return;
    // Made while the page is on screen: shown with it, not an event-loop turn later.
    for (QWidget* kind : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!kind->isWindow() && !kind->testAttribute(Qt::WA_WState_ExplicitShowHide)) kind->show();
    // Gives the new children their sizes now, so that code measuring a table right afterwards does
    // not work with default widths.
    if (layout()) layout()->activate();
}

void BearbeitenController::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // Nothing is lost by leaving here: a filling is put off only while the page is unbuilt, so a
    // built page has none waiting from aktualisieren.
    if (aufgebaut_) return;
    aufbauenFallsNoetig();
    // A tab being chosen is shown before its configuration becomes the active one: it is
    // filled when that follows, never from another configuration's data.
    if (fuellenAusstehend_ && fuellenFuer_.lock() == Datenmodell::datenmodell().aktiveApplikation())
        aktualisieren();
}

// Makes the controls, layouts and connections but puts no report data in them; that is left to
// aktualisieren. It must run once per page, which aufbauenFallsNoetig ensures, because a widget
// takes one layout and a second run would replace the member pointers. From top to bottom: the
// address area, the row of custom fields, then the blocks for work, times and material.
void BearbeitenController::aufbauen() {
    auto* haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(8, 8, 8, 8);
    haupt->setSpacing(6);

    // Top area: invoice address on the left, report number, date and place of work on the
    // right, the copy button between them.
    auto* oben = new QWidget(this);
    oben->setObjectName(QStringLiteral("obererBereich"));
    auto* obenLayout = new QHBoxLayout(oben);
    obenLayout->setContentsMargins(0, 0, 0, 0);
    obenLayout->setSpacing(6);

    auto* links = new QWidget(oben);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(4);
    kundennummerView_ = new QWidget(links);
    kundennummerView_->setObjectName(QStringLiteral("kundennummerView"));
    auto* knLayout = new QHBoxLayout(kundennummerView_);
    knLayout->setContentsMargins(0, 0, 0, 0);
    auto* knLabel = new QLabel(QStringLiteral("Kundennummer"), kundennummerView_);
    kundennummer_ = new QLineEdit(kundennummerView_);
    kundennummer_->setObjectName(QStringLiteral("kundennummer"));
    // Filled from the address-book entry of the invoice address, so it can be neither typed into
    // nor focused.
    kundennummer_->setReadOnly(true);
    kundennummer_->setFocusPolicy(Qt::NoFocus);
    knLabel->setBuddy(kundennummer_);
    knLayout->addWidget(knLabel);
    knLayout->addWidget(kundennummer_, 1);
    linksLayout->addWidget(kundennummerView_);

    // The button's name is more than a label: aktionenFreigeben finds the button by it to enable
    // or disable it. The same holds for the button of the place of work.
    const Textblock ra = textblock(links, QStringLiteral("rechnungsadresse"),
                                   QStringLiteral("aktionRechnungsadresseAuswahl"),
                                   QStringLiteral("Adresse auswählen"), 0);
    rechnungsadresseView_ = ra.view;
    rechnungsadresseUeberschrift_ = ra.ueberschrift;
    rechnungsadresse_ = ra.text;
    linksLayout->addWidget(rechnungsadresseView_, 1);
    connect(ra.knopf, &QToolButton::clicked, this,
            &BearbeitenController::aktionRechnungsadresseAuswahl);

    rechnungsadresseUebernehmen_ = new QToolButton(oben);
    rechnungsadresseUebernehmen_->setObjectName(QStringLiteral("rechnungsadresseUebernehmen"));
    // The same picture on every configuration's page; the style decodes its image file each
    // time it is asked.
    static const QIcon uebernehmenBild =
        QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowRight));
    rechnungsadresseUebernehmen_->setIcon(uebernehmenBild);
    rechnungsadresseUebernehmen_->setToolTip(
        QStringLiteral("Rechnungsadresse als Ausführungsort übernehmen"));
    connect(rechnungsadresseUebernehmen_, &QToolButton::clicked, this,
            &BearbeitenController::aktionRechnungsadresseUebernehmen);

    auto* rechts = new QWidget(oben);
    auto* rechtsLayout = new QVBoxLayout(rechts);
    rechtsLayout->setContentsMargins(0, 0, 0, 0);
    rechtsLayout->setSpacing(4);
    berichtnummerView_ = new QWidget(rechts);
    berichtnummerView_->setObjectName(QStringLiteral("berichtnummerView"));
    auto* bnLayout = new QGridLayout(berichtnummerView_);
    bnLayout->setContentsMargins(0, 0, 0, 0);
    berichtnummerUeberschrift_ =
        ueberschrift(QStringLiteral("berichtnummerUeberschrift"), berichtnummerView_);
    berichtnummer_ = new QLineEdit(berichtnummerView_);
    berichtnummer_->setObjectName(QStringLiteral("berichtnummer"));
    datumUeberschrift_ = ueberschrift(QStringLiteral("datumUeberschrift"), berichtnummerView_);
    datum_ = new TextFieldNotify(berichtnummerView_);
    datum_->setObjectName(QStringLiteral("datum"));
    // The date is changed through its popover. Keys still arrive at a read-only field, and the
    // event filter installed below turns them into opening that popover.
    datum_->setReadOnly(true);
    datum_->setAuswahlNimmtEingabe(true);
    datum_->installEventFilter(this);
    // The number and the date keep the room their content needs: beside a long caption it is
    // the caption that gives way, or the page that grows.
    Feldbreite::setzen(
        datum_, {Datenmodell::stringFromDateTime(QDateTime(QDate(2026, 12, 28), QTime(23, 58)))
                     .value_or(QString())});
    bnLayout->addWidget(berichtnummerUeberschrift_, 0, 0);
    bnLayout->addWidget(berichtnummer_, 0, 1);
    bnLayout->addWidget(datumUeberschrift_, 0, 2);
    bnLayout->addWidget(datum_, 0, 3);
    // Spare width goes to the two input columns, not to the captions.
    bnLayout->setColumnStretch(1, 1);
    bnLayout->setColumnStretch(3, 1);
    rechtsLayout->addWidget(berichtnummerView_);

    auto* ortZeile = new QHBoxLayout;
    ortZeile->setSpacing(6);
    const Textblock ao = textblock(rechts, QStringLiteral("ausfuehrungsort"),
                                   QStringLiteral("aktionAusfuehrungsortAuswahl"),
                                   QStringLiteral("Adresse auswählen"), 0);
    ausfuehrungsortView_ = ao.view;
    ausfuehrungsortUeberschrift_ = ao.ueberschrift;
    ausfuehrungsort_ = ao.text;
    connect(ao.knopf, &QToolButton::clicked, this,
            &BearbeitenController::aktionAusfuehrungsortAuswahl);
    ortZeile->addWidget(ausfuehrungsortView_, 1);

    zusatzfelderView_ = new QWidget(rechts);
    zusatzfelderView_->setObjectName(QStringLiteral("zusatzfelderView"));
    auto* zfLayout = new QVBoxLayout(zusatzfelderView_);
    zfLayout->setContentsMargins(0, 0, 0, 0);
    knopfZusatzfelder_ = new QPushButton(QStringLiteral("Zusatzfelder …"), zusatzfelderView_);
    knopfZusatzfelder_->setObjectName(QStringLiteral("aktionZusatzfelder"));
    knopfVorschau_ = new QPushButton(QStringLiteral("Vorschau …"), zusatzfelderView_);
    knopfVorschau_->setObjectName(QStringLiteral("aktionVorschau"));
    knopfDirektversand_ = new QPushButton(QStringLiteral("Direktversand …"), zusatzfelderView_);
    knopfDirektversand_->setObjectName(QStringLiteral("aktionDirektversand"));
    zfLayout->addWidget(knopfZusatzfelder_);
    zfLayout->addWidget(knopfVorschau_);
    zfLayout->addWidget(knopfDirektversand_);
    zfLayout->addStretch(1);
    connect(knopfZusatzfelder_, &QPushButton::clicked, this,
            &BearbeitenController::aktionZusatzfelder);
    connect(knopfVorschau_, &QPushButton::clicked, this, &BearbeitenController::aktionVorschau);
    connect(knopfDirektversand_, &QPushButton::clicked, this,
            &BearbeitenController::aktionDirektversand);
    ortZeile->addWidget(zusatzfelderView_);
    rechtsLayout->addLayout(ortZeile, 1);

    obenLayout->addWidget(links, 1);
    obenLayout->addWidget(rechnungsadresseUebernehmen_, 0, Qt::AlignVCenter);
    obenLayout->addWidget(rechts, 1);
    // The top area keeps its height, so that a taller page gives the extra room to the lower
    // blocks, which are added with a stretch.
    oben->setFixedHeight(150);
    haupt->addWidget(oben);

    // The row of custom-field inputs, laid out by hand (zusatzfeldzeileAnordnen).
    zusatzfeldeingabenView_ = new QWidget(this);
    zusatzfeldeingabenView_->setObjectName(QStringLiteral("zusatzfeldeingabenView"));
    zusatzfeldeingabenView_->setFixedHeight(46);
    // No layout manages the inputs in this row. Its resize events are the signal for placing them
    // again.
    zusatzfeldeingabenView_->installEventFilter(this);
    // Every slot is made once and starts hidden; aktualisieren then shows as many as the
    // configuration uses. Object names and the numbers passed to Zusatzfeldzuordnung count from 1,
    // the arrays from 0: the input named zusatzfeld1 is zusatzfelder_[0].
    for (int i = 0; i < anzahlZusatzfelder; ++i) {
        const QString n = QString::number(i + 1);
        auto* v = new QWidget(zusatzfeldeingabenView_);
        v->setObjectName(QStringLiteral("zusatzfeld") + n + QStringLiteral("View"));
        auto* l = new QVBoxLayout(v);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        auto* u = new GekuerzteBeschriftung(v);
        u->setObjectName(QStringLiteral("zusatzfeld") + n + QStringLiteral("Ueberschrift"));
        u->setTextFormat(Qt::PlainText);
        auto* f = new TextFieldNotify(v);
        f->setObjectName(QStringLiteral("zusatzfeld") + n);
        l->addWidget(u);
        l->addWidget(f);
        // An explicit hide, so the slot also stays hidden when its parent is shown.
        v->hide();
        zusatzfeldViews_[size_t(i)] = v;
        zusatzfelder_[size_t(i)] = f;
        zusatzfeldUeberschriften_[size_t(i)] = u;
    }
    haupt->addWidget(zusatzfeldeingabenView_);

    // The lower blocks share the height below the custom-field row equally.
    auto* unten = new QVBoxLayout;
    unten->setSpacing(0);
    unten->setContentsMargins(0, 0, 0, 0);

    const Textblock aa = textblock(this, QStringLiteral("ausgefuehrteArbeiten"),
                                   QStringLiteral("aktionAusgefuehrteArbeitenAuswahl"),
                                   QStringLiteral("Textbaustein auswählen"), 2);
    ausgefuehrteArbeitenView_ = aa.view;
    ausgefuehrteArbeitenUeberschrift_ = aa.ueberschrift;
    ausgefuehrteArbeiten_ = aa.text;
    connect(aa.knopf, &QToolButton::clicked, this,
            &BearbeitenController::aktionAusgefuehrteArbeitenAuswahl);
    // The four lower blocks are added with the same stretch. A block that frameDidChange hides
    // gives its share to those left.
    unten->addWidget(ausgefuehrteArbeitenView_, 1);

    zeiterfassungView_ = new QWidget(this);
    zeiterfassungView_->setObjectName(QStringLiteral("zeiterfassungView"));
    {
        auto* l = new QVBoxLayout(zeiterfassungView_);
        l->setContentsMargins(0, 2, 0, 2);
        zeiterfassung_ = new Editortabelle(dragTypTaetigkeit, zeiterfassungView_);
        zeiterfassung_->setObjectName(QStringLiteral("zeiterfassung"));
        l->addWidget(zeiterfassung_);
    }
    unten->addWidget(zeiterfassungView_, 1);

    materialView_ = new QWidget(this);
    materialView_->setObjectName(QStringLiteral("materialView"));
    {
        auto* l = new QVBoxLayout(materialView_);
        l->setContentsMargins(0, 2, 0, 2);
        l->setSpacing(2);
        materialUeberschrift_ = ueberschrift(QStringLiteral("materialUeberschrift"), materialView_);
        l->addWidget(materialUeberschrift_);
        material_ = new Editortabelle(dragTypMaterial, materialView_);
        material_->setObjectName(QStringLiteral("material"));
        l->addWidget(material_, 1);
    }
    unten->addWidget(materialView_, 1);

    const Textblock mf = textblock(this, QStringLiteral("materialfreitext"),
                                   QStringLiteral("aktionMaterialFreitextAuswahl"),
                                   QStringLiteral("Textbaustein auswählen"), 2);
    materialfreitextView_ = mf.view;
    materialfreitextUeberschrift_ = mf.ueberschrift;
    materialfreitext_ = mf.text;
    connect(mf.knopf, &QToolButton::clicked, this,
            &BearbeitenController::aktionMaterialFreitextAuswahl);
    unten->addWidget(materialfreitextView_, 1);
    haupt->addLayout(unten, 1);

    unsichtbarerFokus_ = new QWidget(this);
    unsichtbarerFokus_->setObjectName(QStringLiteral("unsichtbarerFokus"));
    unsichtbarerFokus_->setFocusPolicy(Qt::ClickFocus);
    unsichtbarerFokus_->setFixedSize(0, 0);

    for (QPlainTextEdit* t : {rechnungsadresse_, ausfuehrungsort_}) t->installEventFilter(this);

    for (Editortabelle* t : {zeiterfassung_, material_}) {
        // Both tables share the same three methods, and each closure passes its own table along.
        // They depend on one another: dragStart notes the dragged row, which the check and the
        // drop read later.
        t->dragStart = [this, t](const QList<int>& zeilen) { return zeilenSchreiben(t, zeilen); };
        t->dropPruefen = [this, t](QObject* quelle, int r) { return dropPruefen(t, quelle, r); };
        t->dropAusfuehren = [this, t](QObject* quelle, int r) {
            return dropAnnehmen(t, quelle, r);
        };
        // The viewport also gets narrower when a vertical scroll bar appears, without the page
        // changing its size. Watching it lets the columns be fitted in that case too.
        t->viewport()->installEventFilter(this);
    }
    // The clicked index is not used; the action reads the selection, so it behaves the same from a
    // double click and after aktionZeiterfassungNeu has selected a row.
    connect(zeiterfassung_, &QTableWidget::doubleClicked, this,
            [this] { aktionZeiterfassungAuswahl(); });
    connect(material_, &QTableWidget::doubleClicked, this, [this] { aktionMaterialAuswahl(); });
    // Arrives for any change of an item, not just for edits by the user, which is why zeilenLaden
    // blocks the table's signals while it works.
    connect(material_, &QTableWidget::itemChanged, this,
            &BearbeitenController::ueberschriftGeaendert);

    // Tab order: each address after its button, the number and date between them, the
    // custom fields and the window buttons, then the work text, both tables and the free
    // material text.
    QList<QWidget*> reihenfolge = {
        ra.knopf, rechnungsadresse_, rechnungsadresseUebernehmen_, berichtnummer_, datum_,
        ao.knopf, ausfuehrungsort_};
    // All slots are put in, used or not, because Qt passes over hidden widgets when Tab is
    // pressed. The order thus need not be set again when the number of active fields changes.
    for (TextFieldNotify* f : zusatzfelder_) reihenfolge.append(f);
    reihenfolge += {knopfZusatzfelder_,    knopfVorschau_, knopfDirektversand_, aa.knopf,
                    ausgefuehrteArbeiten_, zeiterfassung_, material_,           mf.knopf,
                    materialfreitext_};
    // Linked from front to back, (a, b) then (b, c): each call places the second widget directly
    // after the first, so another sequence of calls could pull earlier pairs apart.
    for (qsizetype i = 0; i + 1 < reihenfolge.size(); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

// The menu is made here but is in no menu bar until menueEinfuegen puts it there. Its actions are
// kept as members so that aktionenFreigeben can switch them together with the buttons of the same
// purpose.
void BearbeitenController::menueAufbauen() {
    menueAktuellerBericht_ = new QMenu(QStringLiteral("Bericht"), this);
    menueAktuellerBericht_->setObjectName(QStringLiteral("menueAktuellerBericht"));
    // The page is the receiver of the connection, so the triggers end with it and the captured
    // pointer is not used after that.
    const auto eintrag = [this](const QString& name, const QString& titel, auto wirkung) {
        QAction* a = menueAktuellerBericht_->addAction(titel);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, wirkung);
        return a;
    };
    aktionZeiterfassungNeu_ =
        eintrag(QStringLiteral("aktionZeiterfassungNeu"), QStringLiteral("Neue Tätigkeit …"),
                [this] { aktionZeiterfassungNeu(); });
    aktionMaterialNeu_ =
        eintrag(QStringLiteral("aktionMaterialNeu"), QStringLiteral("Neues Material …"),
                [this] { aktionMaterialNeu(); });
    menueAktuellerBericht_->addSeparator();
    aktionZusatzfelder_ =
        eintrag(QStringLiteral("aktionZusatzfelder"), QStringLiteral("Zusatzfelder …"),
                [this] { aktionZusatzfelder(); });
    aktionVorschau_ = eintrag(QStringLiteral("aktionVorschau"), QStringLiteral("Vorschau …"),
                              [this] { aktionVorschau(); });
    aktionDirektversand_ =
        eintrag(QStringLiteral("aktionDirektversand"), QStringLiteral("Direktversand …"),
                [this] { aktionDirektversand(); });
}

// ---- Main menu ----

void BearbeitenController::setHauptmenue(QMenuBar* leiste) { hauptmenue_ = leiste; }

// A bar given through setHauptmenue goes first; without one, the program's shared bar is used.
QMenuBar* BearbeitenController::hauptmenue() const {
    return hauptmenue_ ? hauptmenue_.data() : Hauptmenue::leiste();
}

// Counterpart of menueEntfernen. As uebernehmen ends by removing the menu, an action that writes
// back and then stays on the page has to come through here again, either by aktualisieren or
// directly.
void BearbeitenController::menueEinfuegen() {
    Hauptmenue::einfuegen(hauptmenue(), menueAktuellerBericht_->menuAction());
}

// A page that was never built has no menu, and the destructor calls this for such a page too.
void BearbeitenController::menueEntfernen() {
    if (menueAktuellerBericht_) Hauptmenue::entfernen(menueAktuellerBericht_->menuAction());
}

// A command is available exactly when the window behind it has been registered. Button and menu
// entry of the same command are set from one value, so they cannot differ. The address buttons
// also depend on the configuration and must be set again whenever another one is loaded, which
// aktualisieren does.
void BearbeitenController::aktionenFreigeben() {
    const bool zeit = bool(Erfassungsfenster::zeiterfassung());
    const bool material = bool(Erfassungsfenster::materialerfassung());
    const bool zusatzfelder = bool(Erfassungsfenster::zusatzfelder());
    const bool vorschau = bool(Fensterklassen::fabrik(QStringLiteral("VorschauController")));
    const bool direktversand =
        bool(Fensterklassen::fabrik(QStringLiteral("DirektversandController")));
    aktionZeiterfassungNeu_->setEnabled(zeit);
    aktionMaterialNeu_->setEnabled(material);
    aktionZusatzfelder_->setEnabled(zusatzfelder);
    knopfZusatzfelder_->setEnabled(zusatzfelder);
    aktionVorschau_->setEnabled(vorschau);
    knopfVorschau_->setEnabled(vorschau);
    aktionDirektversand_->setEnabled(direktversand);
    knopfDirektversand_->setEnabled(direktversand);
    const bool intern = Erfassungsfenster::adressbuchIntern() != nullptr;
    const bool system = Erfassungsfenster::adressbuchSystem() != nullptr;
    const auto m = Datenmodell::datenmodell().aktivesModell();
    // Reads as (m && anbindung == 1) ? intern : system, so without an active model the system
    // address book decides.
    const bool adressen = m && m->applikationsanbindung() == 1 ? intern : system;
    // The names are those given to textblock in aufbauen. A button that is not found under its
    // name is passed over silently and keeps its state.
    for (const char* name : {"aktionRechnungsadresseAuswahl", "aktionAusfuehrungsortAuswahl"})
        if (auto* k = findChild<QToolButton*>(QString::fromLatin1(name))) k->setEnabled(adressen);
}

// ---- Loading and writing back ----

void BearbeitenController::aktualisieren() {
    // The four conditions belong together: unbuilt, not visible, embedded in another window, and
    // that window visible. A page that is a window itself, or whose window is not yet on screen,
    // fails one of them and is built and filled right away.
    if (!aufgebaut_ && !isVisible() && window() != this && window()->isVisible()) {
        // A page of a window on screen that is not shown itself (a tab not chosen): nothing
        // to fill yet; its first show fills it from the data of that moment.
        fuellenAusstehend_ = true;
        // Remembered so that showEvent fills the page only if the same configuration is still
        // active by then.
        fuellenFuer_ = Datenmodell::datenmodell().aktiveApplikation();
        return;
    }
    aufbauenFallsNoetig();
    fuellenAusstehend_ = false;
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    // Leaves the controls and geladenerBericht_ as they were. Nothing can be written wrongly from
    // that state, since uebernehmen requires a current report that is the loaded one.
    if (!m || !b) return;
    // The reference that later writes are checked against: uebernehmen, the address actions and
    // the date popover compare with it before they touch a report.
    geladenerBericht_ = b;

    const auto eintrag = b->rechnungsadresseAdressbucheintrag();
    Feldinhalt::setzen(kundennummer_, eintrag ? eintrag->nr() : QString());
    aktualisierungBerichtnummer();
    Feldinhalt::setzen(rechnungsadresse_, b->rechnungsadresse());
    Feldinhalt::setzen(ausfuehrungsort_, b->ausfuehrungsort());

    // Rebuilt on every load; zusatzfeldzeileAnordnen lays out exactly the views in this list, in
    // this order.
    aktiveZusatzfeldViews_.clear();
    // With aktive = 2, fields 1 and 2 are shown and listed and the rest are hidden. Hidden fields
    // are filled all the same, so the snapshot taken at the end matches them too and uebernehmen
    // does not mistake them for edited ones.
    const int aktive = Zusatzfeldzuordnung::aktiveZusatzfelder();
    for (int n = 1; n <= anzahlZusatzfelder; ++n) {
        QWidget* view = zusatzfeldViews_[size_t(n - 1)];
        view->setHidden(aktive < n);
        if (aktive >= n) aktiveZusatzfeldViews_.append(view);
        TextFieldNotify* feld = zusatzfelder_[size_t(n - 1)];
        Feldinhalt::setzen(feld, Zusatzfeldzuordnung::zusatzfeldInhalt(n));
        feld->setPlaceholderText(Zusatzfeldzuordnung::zusatzfeldSchablone(n));
        zusatzfeldUeberschriften_[size_t(n - 1)]->setText(
            Zusatzfeldzuordnung::zusatzfeldUeberschrift(n));
    }

    Feldinhalt::setzen(datum_, Datenmodell::stringFromDateTime(b->datum()).value_or(QString()));
    Feldinhalt::setzen(ausgefuehrteArbeiten_, b->arbeiten());
    Feldinhalt::setzen(materialfreitext_, b->material());

    // This value selects the internal address book throughout the page: here for the read-only
    // state, in eventFilter for typed keys and in the address actions for the window to open.
    const bool intern = m->applikationsanbindung() == 1;
    kundennummerView_->setHidden(!intern);
    // With the internal address book an address is put in only from an entry.
    rechnungsadresse_->setReadOnly(intern);
    ausfuehrungsort_->setReadOnly(intern);

    berichtnummerUeberschrift_->setText(m->ueberschriftBerichtNrAusgabe());
    rechnungsadresseUeberschrift_->setText(m->ueberschriftRechnungsadresseAusgabe());
    ausfuehrungsortUeberschrift_->setText(m->ueberschriftAusfuehrungsortAusgabe());
    datumUeberschrift_->setText(m->ueberschriftDatumAusgabe());
    ausgefuehrteArbeitenUeberschrift_->setText(m->ueberschriftArbeitenAusgabe());
    materialUeberschrift_->setText(m->ueberschriftMaterialAusgabe());
    // When the free material text has the same caption as the material table, its own caption
    // stays empty, so the same words do not appear twice.
    materialfreitextUeberschrift_->setText(m->ueberschriftMaterialFreitextAusgabe() ==
                                                   m->ueberschriftMaterialAusgabe()
                                               ? QString()
                                               : m->ueberschriftMaterialFreitextAusgabe());

    // Columns come before rows: zeilenLaden sizes its cells by the column count, and new headings
    // throw the old cells away.
    tabellenspaltenZeiterfassungErzeugen(zeiterfassung_);
    zeilenLaden(zeiterfassung_);
    tabellenspaltenMaterialErzeugen(material_);
    zeilenLaden(material_);

    zwischenablageTaetigkeiten_.setTableView(zeiterfassung_);
    // Given anew on each load, because the report may have changed; with the former list, cut and
    // paste would work on a report that is no longer shown.
    zwischenablageTaetigkeiten_.setTabelle(b->taetigkeiten());
    zwischenablageTaetigkeiten_.setNeuanlage(Zwischenablagedaten::NachLetztem);
    zwischenablageMaterial_.setTableView(material_);
    zwischenablageMaterial_.setTabelle(b->materialien());
    zwischenablageMaterial_.setNeuanlage(Zwischenablagedaten::NachLetztem);

    aktionenFreigeben();
    // Needs the columns made above, since the widths are set column by column.
    frameDidChange();
    menueEinfuegen();
    // Must come after the last control has been filled: whatever changes later counts as the
    // user's edit.
    geladenMerken();
    gefuellt_ = true;
}

// Reads the controls, not the report. A control may hand a text back slightly changed, as a text
// view does when it returns "\n" for a stored "\r\n". Compared with the report such a text would
// look edited; compared with what the control itself returned after loading, it does not.
void BearbeitenController::geladenMerken() {
    geladen_.berichtnummer = berichtnummer_->text();
    geladen_.rechnungsadresse = rechnungsadresse_->toPlainText();
    geladen_.ausfuehrungsort = ausfuehrungsort_->toPlainText();
    geladen_.arbeiten = ausgefuehrteArbeiten_->toPlainText();
    geladen_.materialfreitext = materialfreitext_->toPlainText();
    for (int i = 0; i < anzahlZusatzfelder; ++i)
        geladen_.zusatzfelder[size_t(i)] = zusatzfelder_[size_t(i)]->text();
}

// Writes edited texts into the report and ends the page's turn in the menu bar. The date is
// missing here on purpose of the flow: datumauswahlFertig puts it into the report at once. The
// menu of a built page is removed even when there was nothing to write, so a caller that keeps the
// page in use must bring it back.
void BearbeitenController::uebernehmen() {
    // Controls that never existed hold nothing the user typed.
    if (!aufgebaut_) return;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    // Only into the report the page was filled from, and only what the user changed since
    // (a text that merely passed through a control stays as the report holds it).
    if (gefuellt_ && b && b == geladenerBericht_.lock()) {
        // A heading typed into a cell that is still open counts as a typed text line does.
        for (Editortabelle* t : {zeiterfassung_, material_}) t->offenenEditorUebernehmen();
        // Comparing first means that an untouched field is not written. A value the report
        // received by another way since loading is therefore not overwritten with the old text.
        if (berichtnummer_->text() != geladen_.berichtnummer)
            b->setBerichtNrAktuell(berichtnummer_->text());
        if (rechnungsadresse_->toPlainText() != geladen_.rechnungsadresse)
            b->setRechnungsadresse(rechnungsadresse_->toPlainText());
        if (ausfuehrungsort_->toPlainText() != geladen_.ausfuehrungsort)
            b->setAusfuehrungsort(ausfuehrungsort_->toPlainText());
        if (ausgefuehrteArbeiten_->toPlainText() != geladen_.arbeiten)
            b->setArbeiten(ausgefuehrteArbeiten_->toPlainText());
        if (materialfreitext_->toPlainText() != geladen_.materialfreitext)
            b->setMaterial(materialfreitext_->toPlainText());
        for (int n = 1; n <= anzahlZusatzfelder; ++n) {
            const QString text = zusatzfelder_[size_t(n - 1)]->text();
            if (text != geladen_.zusatzfelder[size_t(n - 1)])
                Zusatzfeldzuordnung::zusatzfeldInhalt(n, text);
            // The write above applies to hidden fields too, but the history takes texts from
            // visible ones only. It receives the text whether or not it was changed since loading.
            if (zusatzfeldViews_[size_t(n - 1)]->isHidden()) continue;
            if (const auto historie = Zusatzfeldzuordnung::zusatzfeldHistorie(n))
                DatenmodellApplikation::historieAktualisieren(*historie, text);
        }
        // The texts just written are the new baseline, so a second call straight afterwards, as in
        // aktionZeiterfassungNeu, writes none of them again.
        geladenMerken();
    }
    menueEntfernen();
}

// Refreshes the number alone and can be called without a full load. It moves the snapshot of that
// field along; otherwise a number set by the program would be taken for typed input at the next
// uebernehmen.
void BearbeitenController::aktualisierungBerichtnummer() {
    if (!aufgebaut_) return;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    Feldinhalt::setzen(berichtnummer_, b ? b->berichtNrAktuell() : QString());
    geladen_.berichtnummer = berichtnummer_->text();
    // Room for the number shown and for a six-digit number of the configuration's template.
    QStringList inhalte{berichtnummer_->text()};
    if (const auto m = Datenmodell::datenmodell().aktivesModell())
        inhalte.append(m->getBerichtNr(999999));
    Feldbreite::setzen(berichtnummer_, inhalte);
}

// ---- Layout ----

void BearbeitenController::resizeEvent(QResizeEvent* ereignis) {
    // After the base class, fit everything that the layouts do not handle themselves: the
    // custom-field row and the column widths.
    QWidget::resizeEvent(ereignis);
    frameDidChange();
}

// Brings the visible blocks, the custom-field row and the column widths in line with the
// configuration and the present size. It runs after loading, on a resize of the page and on a
// resize of a table's viewport. Activating the layout may itself resize a viewport and lead back
// here through eventFilter; that does no harm, since the values are worked out afresh from the
// model and the current widths.
void BearbeitenController::frameDidChange() {
    if (!aufgebaut_) return;
    zusatzfeldzeileAnordnen();
    if (const auto m = Datenmodell::datenmodell().aktivesModell()) {
        // These flags say that a block is dropped, so true hides it.
        ausgefuehrteArbeitenView_->setHidden(m->darstellungEntfallArbeitenView());
        zeiterfassungView_->setHidden(m->darstellungEntfallTaetigkeitenView());
        materialView_->setHidden(m->darstellungEntfallMaterialView());
        materialfreitextView_->setHidden(m->darstellungEntfallMaterialFreitextView());
        // Hiding or showing blocks has changed the geometry, but Qt would apply that later.
        // Without this the column widths below would be worked out from the old viewport widths.
        if (layout()) layout()->activate();
        // A configuration without stored widths gives a null list, which is treated like an empty
        // one.
        const auto breiten = [](const std::shared_ptr<QList<qint32>>& l) {
            return l ? *l : QList<qint32>();
        };
        tabellenspaltenBreitenanpassung(zeiterfassung_, breiten(m->zeiterfassungSpaltenbreiten()));
        tabellenspaltenBreitenanpassung(material_, breiten(m->materialerfassungSpaltenbreiten()));
    }
}

// Places the active fields side by side with equal widths and gaps of 5 pixels, none wider than
// 300. In a row 1000 wide, four fields get (1000 - 15) / 4 = 246 each; two would get 497 and are
// cut to 300, standing at x = 0 and x = 305. When the row is too narrow for the gaps, the lower
// bound makes the width 0 instead of negative.
void BearbeitenController::zusatzfeldzeileAnordnen() {
    const int anzahl = int(aktiveZusatzfeldViews_.size());
    // Without an active field there is nothing to place, and the division below would be by zero.
    if (anzahl == 0) return;
    const int dx = 5;
    const int breite =
        std::clamp((zusatzfeldeingabenView_->width() - dx * (anzahl - 1)) / anzahl, 0, 300);
    int x = 0;
    for (QWidget* v : aktiveZusatzfeldViews_) {
        v->setGeometry(x, 0, breite, zusatzfeldeingabenView_->height());
        x += breite + dx;
    }
}

// Sees events of the watched widgets before they do. Returning true swallows the event, which
// happens just for the keys that open the date popover or an address window; resize and focus
// events are acted on and then passed along.
bool BearbeitenController::eventFilter(QObject* objekt, QEvent* ereignis) {
    // The picker frames are made anew for each opening and not kept as members, so they are
    // recognised by object name. auswahlZeigen installs the filter on them.
    if (ereignis->type() == QEvent::Hide &&
        objekt->objectName() == QLatin1String("textbausteinauswahlPopover")) {
        // Removed at the first hide, so that a further hide of the same frame cannot reset the
        // picker pointers after another picker has been opened.
        objekt->removeEventFilter(this);
        popoverDidClose();
        return false;
    }
    if (objekt == zusatzfeldeingabenView_ && ereignis->type() == QEvent::Resize) {
        zusatzfeldzeileAnordnen();
    } else if (ereignis->type() == QEvent::Resize && zeiterfassung_ && material_ &&
               (objekt == zeiterfassung_->viewport() || objekt == material_->viewport())) {
        // The null tests in the condition are for the time while aufbauen is still running: other
        // widgets already have this filter then, but the tables do not exist yet.
        frameDidChange();
    } else if (objekt == datum_ && ereignis->type() == QEvent::KeyPress) {
        // The date is never typed here: a key opens the date popover, which takes a typed key
        // as the first of its line. A focus notification still waiting opens it first.
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Tab and Backtab must still move the focus and Escape is left alone. Keys without text,
        // such as the arrows or Shift, do not open anything either.
        if (taste->key() != Qt::Key_Tab && taste->key() != Qt::Key_Backtab &&
            taste->key() != Qt::Key_Escape && !taste->text().isEmpty()) {
            // If a waiting focus notification was delivered and has opened the popover,
            // datumauswahl_ is set and it must not be opened twice. In the other cases, none
            // waiting or none opened by it, it is opened here.
            if (!Fokusmeldung::vorziehen(datum_) || !datumauswahl_) datumauswahlEinblenden();
            if (Popupweiterleitung::tipptText(*taste))
                Popupweiterleitung::nachreichen(datum_, *taste);
            // Swallowed, because the popover has been opened for this key and the field should not
            // handle it as well.
            return true;
        }
    } else if (objekt == rechnungsadresse_ || objekt == ausfuehrungsort_) {
        // The focus is just reported; the event goes on, so that the view still takes the focus in
        // the normal way.
        if (ereignis->type() == QEvent::FocusIn) {
            Fokusmeldung::melden(static_cast<QWidget*>(objekt),
                                 static_cast<QFocusEvent*>(ereignis)->reason());
        } else if (ereignis->type() == QEvent::KeyPress) {
            const auto m = Datenmodell::datenmodell().aktivesModell();
            const auto* taste = static_cast<QKeyEvent*>(ereignis);
            // With the system address book the views are editable and the key passes through. With
            // the internal one, a key that carries text opens the entry, while Tab and Backtab
            // keep working so that the keyboard can leave the field.
            if (m && m->applikationsanbindung() == 1 && !taste->text().isEmpty() &&
                taste->key() != Qt::Key_Tab && taste->key() != Qt::Key_Backtab) {
                // Typing is refused; the address-book entry is edited instead.
                adresseEingeben(objekt == rechnungsadresse_);
                return true;
            }
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

// ---- Focus dispatch ----

void BearbeitenController::notificationBecomeFirstReponder(QObject* objekt) {
    // Decides by identity what gaining the focus means for a field. A widget that is none of this
    // page's fields, for instance one on another configuration's page, matches nothing and is
    // ignored.
    if (!objekt) return;
    if (objekt == datum_) {
        // The focus can come back to the field while its popover is open; without this test a
        // second one would be laid over the first.
        if (!datumauswahl_) datumauswahlEinblenden();
        return;
    }
    // For both addresses this leads to adresseEingeben, which does nothing unless the internal
    // address book is in use. With the system address book the field is therefore simply typed
    // into.
    if (objekt == rechnungsadresse_) {
        eingabeRechnungsadresse();
        return;
    }
    if (objekt == ausfuehrungsort_) {
        eingabeAusfuehrungsort();
        return;
    }
    for (int n = 1; n <= anzahlZusatzfelder; ++n) {
        if (objekt == zusatzfelder_[size_t(n - 1)]) {
            // While a picker is open, a further focus notification is ignored. popoverDidClose
            // clears the pointer and makes the field ready to open one again.
            if (!zusatzfeldAuswahl_) eingabeZusatzfeld(n);
            return;
        }
    }
}

// ---- Columns and cells ----

void BearbeitenController::tabellenspaltenErzeugen(QTableWidget* tabelle,
                                                   const QStringList& ueberschriften) {
    if (!tabelle) return;
    // The same columns stay as they are, and with them a cell editor open in them.
    if (tabelle->columnCount() == ueberschriften.size()) {
        bool gleich = true;
        for (int col = 0; gleich && col < ueberschriften.size(); ++col) {
            const QTableWidgetItem* kopf = tabelle->horizontalHeaderItem(col);
            // A column without a heading item counts as different. The loop stops at the first
            // difference, and the columns are then made anew.
            gleich = kopf && kopf->text() == ueberschriften.at(col);
        }
        if (gleich) return;
    }
    // Going through zero drops the old columns together with their cells. The comparison in
    // zeilenLaden then finds no cells to keep and sets every row afresh, so no text is left under
    // a heading it does not belong to.
    tabelle->setColumnCount(0);
    // All columns at once: inserting them one by one lays out the header each time, which
    // showed in building every configuration's editor page at start.
    tabelle->setColumnCount(int(ueberschriften.size()));
    for (int col = 0; col < ueberschriften.size(); ++col) {
        tabelle->setHorizontalHeaderItem(col, new QTableWidgetItem(ueberschriften.at(col)));
        // The user cannot drag the borders; the widths are set by tabellenspaltenBreitenanpassung
        // alone.
        tabelle->horizontalHeader()->setSectionResizeMode(col, QHeaderView::Fixed);
    }
}

// Needs an active configuration, as the model is dereferenced without a test. aktualisieren
// returns earlier when there is none. The same goes for the material columns and the two methods
// that fill cells.
void BearbeitenController::tabellenspaltenZeiterfassungErzeugen(QTableWidget* tabelle) {
    if (!tabelle) return;
    tabellenspaltenErzeugen(
        tabelle, Editorspalten::zeiterfassungUeberschriften(*AktiveKonfiguration::modell()));
}

void BearbeitenController::tabellenspaltenMaterialErzeugen(QTableWidget* tabelle) {
    if (!tabelle) return;
    tabellenspaltenErzeugen(tabelle,
                            Editorspalten::materialUeberschriften(*AktiveKonfiguration::modell()));
}

// Splits the viewport's present width over the columns, guided by the stored widths, so it has to
// be repeated whenever that width or the columns change. A negative result is raised to 0.
void BearbeitenController::tabellenspaltenBreitenanpassung(QTableWidget* tabelle,
                                                           const QList<qint32>& spaltenbreiten) {
    if (!tabelle) return;
    const QList<int> breiten = Editorspalten::spaltenbreiten(
        tabelle->viewport()->width(), spaltenbreiten, tabelle->columnCount());
    for (int i = 0; i < breiten.size(); ++i) tabelle->setColumnWidth(i, std::max(0, breiten.at(i)));
}

// Sets a text only when the configuration yields one for this column; otherwise the cell keeps
// what it has, which for the fresh cells of zeilenLaden means empty.
void BearbeitenController::tabellenzelleZeiterfassungFuellen(QTableWidgetItem* zelle, int col,
                                                             const Taetigkeit& taetigkeit) {
    if (!zelle) return;
    if (const auto text =
            Editorspalten::zeiterfassungZelle(*AktiveKonfiguration::modell(), col, taetigkeit))
        zelle->setText(*text);
}

// Works as for the activities. Heading lines do not come here, since zeilenLaden writes their text
// itself.
void BearbeitenController::tabellenzelleMaterialFuellen(QTableWidgetItem* zelle, int col,
                                                        const Material& material) {
    if (!zelle) return;
    if (const auto text =
            Editorspalten::materialZelle(*AktiveKonfiguration::modell(), col, material))
        zelle->setText(*text);
}

// ---- Rows ----

void BearbeitenController::zeilenLaden(QTableWidget* tabelle) {
    // Loads either table in two steps. First the wanted cells are made outside the table, then
    // they are compared with those on screen. If they match, the rows stay and just the references
    // to the entries are renewed; if not, the contents are replaced. A missing report or list
    // counts as no entries, which leaves the row with the "Neu" button alone. Any table other than
    // zeiterfassung_ is treated as the material table.
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    const bool zeit = tabelle == zeiterfassung_;
    const auto taetigkeiten = b ? b->taetigkeiten() : nullptr;
    const auto materialien = b ? b->materialien() : nullptr;
    const int anzahl = zeit ? (taetigkeiten ? int(taetigkeiten->size()) : 0)
                            : (materialien ? int(materialien->size()) : 0);
    const int spalten = tabelle->columnCount();
    // Filling the table is not an edit. The blocker holds back the table's signals, and the flag
    // makes ueberschriftGeaendert return should it be called all the same.
    zeilenLaden_ = true;
    const QSignalBlocker sperre(tabelle);
    // The cells the rows are to show, row by row.
    std::vector<std::unique_ptr<QTableWidgetItem>> zellen;
    // One row more than there are entries, for the button. The cells lie in one list, row after
    // row: with 3 entries and 4 columns there are 16, and index 13 is row 13 / 4 = 3, the button's
    // row, and column 13 % 4 = 1.
    zellen.reserve(size_t(anzahl + 1) * size_t(spalten));
    const Qt::ItemFlags fest = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    for (int zeile = 0; zeile < anzahl; ++zeile) {
        const auto material = zeit ? nullptr : materialien->at(zeile);
        // A material line counts as a heading as soon as its heading text is not empty; nothing
        // else marks it.
        const bool kopf = material && !material->ueberschrift().isEmpty();
        for (int col = 0; col < spalten; ++col) {
            auto& zelle = zellen.emplace_back(std::make_unique<QTableWidgetItem>());
            zelle->setFlags(fest);
            if (zeit) {
                // An empty place in the list gives a blank row instead of being left out, so row
                // numbers stay equal to list positions, on which selection and dragging depend.
                if (const auto& t = taetigkeiten->at(zeile))
                    tabellenzelleZeiterfassungFuellen(zelle.get(), col, *t);
            } else if (kopf) {
                // A heading row shows its heading alone, editable in place.
                if (col == 0) {
                    zelle->setText(material->ueberschrift());
                    // The one kind of cell that can be edited in the table. aktionMaterialAuswahl
                    // opens the editor and ueberschriftGeaendert receives the text.
                    zelle->setFlags(fest | Qt::ItemIsEditable);
                }
            } else if (material) {
                tabellenzelleMaterialFuellen(zelle.get(), col, *material);
            }
            // The object's address serves as a mark to compare with. It is stored as a number and
            // does not keep the material alive, so it must not be turned back into a pointer.
            if (material)
                zelle->setData(kEintragRolle, QVariant::fromValue(quintptr(material.get())));
        }
    }
    // The last row holds the button and stands for no entry, so its cells cannot be dragged.
    for (int col = 0; col < spalten; ++col)
        zellen.emplace_back(std::make_unique<QTableWidgetItem>())
            ->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    const bool neuErlaubt = zeit ? bool(Erfassungsfenster::zeiterfassung())
                                 : bool(Erfassungsfenster::materialerfassung());

    // Rows that show what they are to show stay, and with them a cell editor open in them
    // (a refresh after a save); only the lines they stand for are noted anew.
    auto* neuKnopf = qobject_cast<QPushButton*>(tabelle->cellWidget(anzahl, 0));
    // The button has to sit in the row after the last entry, otherwise the rows belong to another
    // count. With no columns there is no button and the cell list is empty, so the divisions by
    // spalten below are not reached.
    bool gleich = tabelle->rowCount() == anzahl + 1 && (spalten == 0 || neuKnopf);
    for (size_t i = 0; gleich && i < zellen.size(); ++i) {
        const QTableWidgetItem* da = tabelle->item(int(i) / spalten, int(i) % spalten);
        // Flags are compared as well as texts, because a heading and an ordinary line can read the
        // same while only the heading may be edited.
        gleich = da && da->text() == zellen[i]->text() && da->flags() == zellen[i]->flags();
    }
    if (gleich) {
        // Equal texts do not mean equal objects: another report, or lines that swapped places, can
        // look the same. With an old mark left in the cell, an edited heading would go to the
        // wrong line or to none.
        for (size_t i = 0; i < zellen.size(); ++i) {
            QTableWidgetItem* da = tabelle->item(int(i) / spalten, int(i) % spalten);
            const QVariant eintrag = zellen[i]->data(kEintragRolle);
            if (da->data(kEintragRolle) != eintrag) da->setData(kEintragRolle, eintrag);
        }
        if (neuKnopf) neuKnopf->setEnabled(neuErlaubt);
        zeilenLaden_ = false;
        return;
    }

    tabelle->clearContents();
    tabelle->setRowCount(anzahl + 1);
    // setItem takes ownership of the item, hence the release from the unique_ptr. Cells that are
    // not needed because the rows stayed are deleted with the list.
    for (size_t i = 0; i < zellen.size(); ++i)
        tabelle->setItem(int(i) / spalten, int(i) % spalten, zellen[i].release());
    if (spalten > 0) {
        auto* neu = new QPushButton(QStringLiteral("Neu"));
        neu->setObjectName(QStringLiteral("auswahl"));
        // A click on the button does not take the focus away from where it is.
        neu->setFocusPolicy(Qt::NoFocus);
        neu->setEnabled(neuErlaubt);
        if (zeit)
            connect(neu, &QPushButton::clicked, this, [this] { aktionZeiterfassungNeu(); });
        else
            connect(neu, &QPushButton::clicked, this, [this] { aktionMaterialNeu(); });
        tabelle->setCellWidget(anzahl, 0, neu);
    }
    zeilenLaden_ = false;
}

// Takes over a heading edited in place. Just the first column can hold one, and changes made while
// rows are being loaded are not edits.
void BearbeitenController::ueberschriftGeaendert(QTableWidgetItem* zelle) {
    if (zeilenLaden_ || !zelle || zelle->column() != 0) return;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    const auto materialien = b ? b->materialien() : nullptr;
    if (!materialien) return;
    // The heading goes to the line whose cell was edited, wherever the selection is now.
    const auto kennung = zelle->data(kEintragRolle).value<quintptr>();
    // If the line is no longer in the list, or has stopped being a heading, the edit is dropped.
    // Emptying the cell writes an empty heading, and from the next load on the line is then shown
    // as an ordinary material line.
    for (const auto& m : *materialien) {
        if (quintptr(m.get()) == kennung && !m->ueberschrift().isEmpty()) {
            m->setUeberschrift(zelle->text());
            return;
        }
    }
}

// ---- Drag and drop ----

bool BearbeitenController::zeilenSchreiben(QTableWidget* tabelle, const QList<int>& zeilen) {
    // Called when a drag begins; false refuses it. The row count is taken from the report's list,
    // not from the table, so the button's row does not count as an entry.
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    if (!b) return false;
    qsizetype anzahl = 0;
    if (tabelle == zeiterfassung_)
        anzahl = b->taetigkeiten() ? b->taetigkeiten()->size() : 0;
    else if (tabelle == material_)
        anzahl = b->materialien() ? b->materialien()->size() : 0;
    else
        return false;
    if (!Zeilenverschiebung::dragErlaubt(zeilen, anzahl)) return false;
    // Noted only once the drag has been allowed. dropPruefen and dropAnnehmen read it as the row
    // to be moved, so they make sense only after a drag has started here.
    dragRow_ = zeilen.first();
    return true;
}

// Rows move within their own table only: the source of the drag must be the very table it is
// dropped on. Changes nothing, so it can be asked repeatedly while the pointer moves. r is the
// target row as the table reports it.
bool BearbeitenController::dropPruefen(QTableWidget* tabelle, QObject* quelle, int r) const {
    if (!tabelle || quelle != tabelle) return false;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    if (!b) return false;
    if (tabelle == zeiterfassung_)
        return b->taetigkeiten() &&
               Zeilenverschiebung::dropGueltig(dragRow_, r, b->taetigkeiten()->size());
    if (tabelle == material_)
        return b->materialien() &&
               Zeilenverschiebung::dropGueltig(dragRow_, r, b->materialien()->size());
    return false;
}

// Checks once more, as the report could have changed since the last question. That check also
// covers the report and the list, both dereferenced below without a further test.
bool BearbeitenController::dropAnnehmen(QTableWidget* tabelle, QObject* quelle, int r) {
    if (!dropPruefen(tabelle, quelle, r)) return false;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    const bool bewegt = tabelle == zeiterfassung_
                            ? Zeilenverschiebung::verschieben(*b->taetigkeiten(), dragRow_, r)
                            : Zeilenverschiebung::verschieben(*b->materialien(), dragRow_, r);
    // Rows are rebuilt only after a real move, so a drop without effect leaves the table
    // untouched.
    if (bewegt) zeilenLaden(tabelle);
    return bewegt;
}

// ---- Edit menu ----

bool BearbeitenController::tabelleMitFokus(QTableWidget* tabelle) const {
    // Asks the window for its focus widget, not the application, so the answer stays the same
    // while a menu or another window has the keyboard. While a cell editor is open, the editor has
    // the focus and the table does not count.
    return tabelle && window()->focusWidget() == tabelle;
}

// Tells which edit commands can act right now. Pasting depends on what the clipboard holds for the
// focused table's type; delete, copy and cut share one condition.
bool BearbeitenController::respondsToSelector(Bearbeitungsbefehl befehl) const {
    const bool einfuegen = befehl == Bearbeitungsbefehl::Einfuegen;
    if (tabelleMitFokus(zeiterfassung_))
        return einfuegen ? Zwischenablage<std::shared_ptr<Taetigkeit>>::einfuegenMoeglich(
                               Zwischenablagedaten::typTaetigkeiten())
                         : zwischenablageTaetigkeiten_.kannDeleteCopyCut();
    if (tabelleMitFokus(material_))
        return einfuegen ? Zwischenablage<std::shared_ptr<Material>>::einfuegenMoeglich(
                               Zwischenablagedaten::typMaterial())
                         : zwischenablageMaterial_.kannDeleteCopyCut();
    // Without a table in focus the page has nothing the commands could act on.
    return false;
}

namespace {

// One switch for both tables, whose clipboards differ in the entry type alone. Delete, copy and
// cut test their condition again here, so a command called without asking respondsToSelector first
// does nothing when it does not apply.
template <typename T>
void ausfuehren(Zwischenablage<T>& ablage, const QString& typ, Bearbeitungsbefehl befehl) {
    switch (befehl) {
        case Bearbeitungsbefehl::Loeschen:
            if (ablage.kannDeleteCopyCut()) ablage.doDelete();
            break;
        case Bearbeitungsbefehl::Kopieren:
            if (ablage.kannDeleteCopyCut()) ablage.doCopy(typ, false);
            break;
        case Bearbeitungsbefehl::Ausschneiden:
            if (!ablage.kannDeleteCopyCut()) break;
            // Copy before delete, because afterwards the rows to be copied are gone.
            ablage.doCopy(typ, false);
            ablage.doDelete();
            break;
        case Bearbeitungsbefehl::Einfuegen:
            ablage.doPaste(typ, false);
            break;
    }
}

}  // namespace

void BearbeitenController::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (tabelleMitFokus(zeiterfassung_))
        ausfuehren(zwischenablageTaetigkeiten_, Zwischenablagedaten::typTaetigkeiten(), befehl);
    else if (tabelleMitFokus(material_))
        ausfuehren(zwischenablageMaterial_, Zwischenablagedaten::typMaterial(), befehl);
}

// ---- Import ----

bool BearbeitenController::performDrop(const QByteArray& xml) {
    // Takes a report in from XML. The steps depend on their order: prepare, write the open texts
    // back, work out the notice, take the report in, reload the page, and tell the user last, when
    // the imported report is already on screen.
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return false;
    // The question is passed as a function, so that Berichtimport decides whether to ask it. The
    // result is the index of the chosen button: 0 for "Ja" becomes true, 1 for "Nein" becomes
    // false.
    const auto v = Berichtimport::vorbereiten(*m, xml, [this] {
        return Alerts::zeigen(
                   window(), QStringLiteral("Berichtnummer übernehmen"),
                   QStringLiteral(
                       "Soll die Berichtnummer aus dem vorliegenden Bericht übernommen werden?"),
                   {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0;
    });
    // Nothing has been written or reloaded so far, so input that yields no report leaves the page
    // as it was.
    if (!v.bericht) return false;
    // Has to happen while the old report is still the current one; after aufnehmen the typed texts
    // would no longer match the loaded report and be dropped.
    uebernehmen();
    const auto hinweis = Berichtimport::nummerHinweis(*m, v);
    Berichtimport::aufnehmen(*m, v.bericht);
    aktualisieren();
    if (hinweis) Alerts::hinweis(window(), hinweis->nachricht, hinweis->text);
    return true;
}

// ---- Entry windows ----

void BearbeitenController::aktionZeiterfassungNeu() {
    // A new entry is made by selecting the row after the last one and opening it. With 3
    // activities, neu is 3, the button's row; aktionZeiterfassungAuswahl finds no entry at that
    // position and hands the window an empty pointer.
    if (!Erfassungsfenster::zeiterfassung()) return;
    uebernehmen();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    const int neu = b && b->taetigkeiten() ? int(b->taetigkeiten()->size()) : 0;
    zeiterfassung_->clearSelection();
    zeiterfassung_->selectRow(neu);
    aktionZeiterfassungAuswahl();
}

// Opens the selected activity, or a new one when nothing or the button's row is selected. Several
// selected rows do nothing. The rows are read before uebernehmen, and the entry is fetched from
// the report afterwards.
void BearbeitenController::aktionZeiterfassungAuswahl() {
    const auto& fenster = Erfassungsfenster::zeiterfassung();
    if (!fenster) return;
    const QList<int> zeilen = zeiterfassung_->ausgewaehlteZeilen();
    if (zeilen.size() > 1) return;
    uebernehmen();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    std::shared_ptr<Taetigkeit> taetigkeit;
    if (b && b->taetigkeiten() && zeilen.size() == 1 && zeilen.first() < b->taetigkeiten()->size())
        taetigkeit = b->taetigkeiten()->at(zeilen.first());
    const int ergebnis = fenster(
        window(),
        RessourcenManager::man()->nibNameZuBasisXIB(QStringLiteral("ZeiterfassungController")),
        taetigkeit);
    // For this result the activity is carried over into the work text as the start of a line.
    // "Pumpe geprüft" becomes "Pumpe geprüft", a line break, then the activity's date, a comma,
    // its name and ": ", with the cursor at the end for typing on. Without a name the comma is
    // left out too. The text goes into the control; the next uebernehmen writes it to the report.
    if (ergebnis == 2 && taetigkeit) {
        QString text = ausgefuehrteArbeiten_->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
        text += Datenmodell::stringFromDate(taetigkeit->datum()).value_or(QString());
        if (!taetigkeit->name().isEmpty()) text += QStringLiteral(", ") + taetigkeit->name();
        text += QStringLiteral(": ");
        ausgefuehrteArbeiten_->setPlainText(text);
        QTextCursor cursor = ausgefuehrteArbeiten_->textCursor();
        cursor.movePosition(QTextCursor::End);
        ausgefuehrteArbeiten_->setTextCursor(cursor);
        ausgefuehrteArbeiten_->setFocus(Qt::OtherFocusReason);
    }
    zeilenLaden(zeiterfassung_);
    zeilenLaden(material_);
    // uebernehmen has removed the menu and no full reload follows here, so it is put back
    // directly.
    menueEinfuegen();
}

void BearbeitenController::aktionMaterialNeu() {
    // The same way as for activities: the row after the last material line stands for a new one.
    if (!Erfassungsfenster::materialerfassung()) return;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    const int neu = b && b->materialien() ? int(b->materialien()->size()) : 0;
    material_->clearSelection();
    material_->selectRow(neu);
    aktionMaterialAuswahl();
}

void BearbeitenController::aktionMaterialAuswahl() {
    // A heading line is edited in its cell, any other line in the entry window. The heading is
    // dealt with before the window is looked up, so it can be edited even when no entry window is
    // registered.
    const QList<int> zeilen = material_->ausgewaehlteZeilen();
    if (zeilen.size() > 1) return;
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    std::shared_ptr<Material> material;
    if (b && b->materialien() && zeilen.size() == 1 && zeilen.first() < b->materialien()->size())
        material = b->materialien()->at(zeilen.first());
    if (material && !material->ueberschrift().isEmpty()) {
        if (QTableWidgetItem* zelle = material_->item(zeilen.first(), 0)) {
            material_->editItem(zelle);
            // The editor opens with its whole text selected, and the first key typed would replace
            // the heading. Without the selection it is edited from the cursor.
            if (auto* editor = material_->findChild<QLineEdit*>()) editor->deselect();
        }
        return;
    }
    const auto& fenster = Erfassungsfenster::materialerfassung();
    if (!fenster) return;
    fenster(
        window(),
        RessourcenManager::man()->nibNameZuBasisXIB(QStringLiteral("MaterialerfassungController")),
        material);
    zeilenLaden(material_);
}

namespace {

// Runs one of the router's windows that take nothing; false when it is not part of the
// program yet.
bool routerfenster(const QString& klasse) {
    const auto fabrik = Fensterklassen::fabrik(klasse);
    if (!fabrik) return false;
    fabrik(RessourcenManager::man()->nibNameZuBasisXIB(klasse), false, QString());
    return true;
}

}  // namespace

// The window works on the report, so typed texts have to be in it first. The full reload
// afterwards brings contents, captions and the number of visible fields up to date and restores
// the menu.
void BearbeitenController::aktionZusatzfelder() {
    const auto& fenster = Erfassungsfenster::zusatzfelder();
    if (!fenster) return;
    uebernehmen();
    fenster(window(),
            RessourcenManager::man()->nibNameZuBasisXIB(QStringLiteral("ZusatzfelderController")));
    aktualisieren();
}

void BearbeitenController::aktionVorschau() {
    // Tested before anything else, so that without this window the page is neither written back
    // nor reloaded.
    if (!Fensterklassen::fabrik(QStringLiteral("VorschauController"))) return;
    uebernehmen();
    routerfenster(QStringLiteral("VorschauController"));
    aktualisieren();
}

// Same sequence as for the preview: write back so that the window finds the typed texts in the
// report, run it, then reload the page and its menu.
void BearbeitenController::aktionDirektversand() {
    if (!Fensterklassen::fabrik(QStringLiteral("DirektversandController"))) return;
    uebernehmen();
    routerfenster(QStringLiteral("DirektversandController"));
    aktualisieren();
}

// ---- Addresses ----

void BearbeitenController::aktionRechnungsadresseAuswahl() { adresseAuswaehlen(true); }

void BearbeitenController::aktionAusfuehrungsortAuswahl() { adresseAuswaehlen(false); }

void BearbeitenController::eingabeRechnungsadresse() { adresseEingeben(true); }

void BearbeitenController::eingabeAusfuehrungsort() { adresseEingeben(false); }

// Applies the answer of an address window to the loaded report. An empty entry, or a report that
// no longer exists, changes nothing. Entry and mail address go straight into the report; the
// customer number belongs to the invoice address alone and is left untouched for the place of
// work.
void BearbeitenController::adresseSetzen(bool rechnung,
                                         const std::shared_ptr<Adressbucheintrag>& eintrag) {
    const auto b = geladenerBericht_.lock();
    if (!b || !eintrag) return;
    QPlainTextEdit* text = rechnung ? rechnungsadresse_ : ausfuehrungsort_;
    if (rechnung) {
        b->setRechnungsadresseAdressbucheintrag(eintrag);
        b->setRechnungsadresseMail(eintrag->mail());
        kundennummer_->setText(eintrag->nr());
    } else {
        b->setAusfuehrungsortAdressbucheintrag(eintrag);
        b->setAusfuehrungsortMail(eintrag->mail());
    }
    // Shown in the view only. It now differs from the snapshot, which is how uebernehmen finds it
    // and writes it to the report. Setting a text from code also works while the view is
    // read-only.
    text->setPlainText(eintrag->adresseZusammenfassung());
}

// Lets the user pick an address from the internal or the system address book, depending on the
// configuration. It acts only when the page shows the current report, since the answer goes into
// that one.
void BearbeitenController::adresseAuswaehlen(bool rechnung) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    if (!m || !b || b != geladenerBericht_.lock()) return;
    const QString titel =
        (rechnung ? rechnungsadresseUeberschrift_ : ausfuehrungsortUeberschrift_)->text();
    if (m->applikationsanbindung() == 1) {
        const auto& fenster = Erfassungsfenster::adressbuchIntern();
        if (!fenster) return;
        // The report the window was opened for receives the answer.
        adresseSetzen(rechnung, fenster(window(), titel));
        return;
    }
    const auto& fenster = Erfassungsfenster::adressbuchSystem();
    if (!fenster) return;
    const auto person = fenster(window(), titel);
    // Checked a second time, because the page may have been loaded with another report while the
    // window was open. Without a chosen person everything stays as it was.
    if (!person || b != geladenerBericht_.lock()) return;
    (rechnung ? rechnungsadresse_ : ausfuehrungsort_)
        ->setPlainText(Erfassungsfenster::postadresseZu(*person));
    // A person without a mail address gives an empty text, which replaces the mail address of the
    // former choice instead of leaving it beside a new address.
    const QString mail = Erfassungsfenster::mailadresseZu(*person).value_or(QString());
    if (rechnung) {
        b->setRechnungsadresseMail(mail);
        // A person from the system has no entry in the internal address book. Keeping the former
        // one would tie the new text to somebody else.
        b->setRechnungsadresseAdressbucheintrag(nullptr);
    } else {
        b->setAusfuehrungsortMail(mail);
        b->setAusfuehrungsortAdressbucheintrag(nullptr);
    }
}

// Edits the entry behind an address and applies the result. It is reached by a typed key and by
// gaining the focus, and does nothing unless the internal address book is in use.
void BearbeitenController::adresseEingeben(bool rechnung) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    if (!m || !b || m->applikationsanbindung() != 1 || b != geladenerBericht_.lock()) return;
    const auto eintrag =
        rechnung ? b->rechnungsadresseAdressbucheintrag() : b->ausfuehrungsortAdressbucheintrag();
    // There is nothing to edit yet, so an entry is chosen first.
    if (!eintrag) {
        adresseAuswaehlen(rechnung);
        return;
    }
    const auto& fenster = Erfassungsfenster::adressbuchInternBearbeitung();
    if (!fenster) return;
    // Stays true only if the configuration's address book has no equal entry. The comparison is by
    // content, because the report's entry need not be the same object as the one in the book.
    bool aufnahme = true;
    if (const auto buch = m->adressbuch())
        for (const auto& e : buch->eintraege())
            if (e && e->isEqual(*eintrag)) aufnahme = false;
    const QString titel =
        (rechnung ? rechnungsadresseUeberschrift_ : ausfuehrungsortUeberschrift_)->text();
    adresseSetzen(rechnung, fenster(window(), titel, eintrag, aufnahme));
}

// Text, entry and mail address are taken over together so that they describe the same address. The
// text comes from the control and includes what has been typed but not yet written back; like any
// edit it reaches the report with uebernehmen, while the other two are set at once.
void BearbeitenController::aktionRechnungsadresseUebernehmen() {
    const auto b = Datenmodell::datenmodell().aktuellerBericht();
    if (!b || b != geladenerBericht_.lock()) return;
    ausfuehrungsort_->setPlainText(rechnungsadresse_->toPlainText());
    b->setAusfuehrungsortAdressbucheintrag(b->rechnungsadresseAdressbucheintrag());
    b->setAusfuehrungsortMail(b->rechnungsadresseMail());
}

// ---- Pickers ----

int BearbeitenController::zusatzfeldAuswahlBreite(double feldbreite) {
    // A tenth wider than the field but at least 200: a field 150 wide gives 165 and so 200, one
    // 300 wide gives 330.
    const double breite = 1.1 * feldbreite;
    return breite > 200 ? int(breite) : 200;
}

// Prepares a picker without showing it; auswahlZeigen does that. The rows are in place before the
// search text is applied, and a remembered text is searched for at once, so the picker opens
// already narrowed down. The page becomes the delegate and gets the choice in
// textbausteinauswahlFertig.
Textbausteinauswahl* BearbeitenController::textauswahlOeffnen(const QList<QStringList>& zeilen,
                                                              const QString& suchtext,
                                                              const QString& ueberschrift) {
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setAuswahl({zeilen});
    auswahl->aktualisieren();
    auswahl->setDelegate(this);
    auswahl->ueberschrift()->setText(ueberschrift);
    auswahl->suche()->setText(suchtext);
    if (!suchtext.isEmpty()) auswahl->aktionSuche();
    return auswahl;
}

void BearbeitenController::auswahlZeigen(Textbausteinauswahl* auswahl, QWidget* anker, int breite,
                                         int hoehe, bool oben) {
    QFrame* rahmen = auswahl->createPopover();
    // Installed before the frame is shown, so its hiding cannot be missed; popoverDidClose depends
    // on it.
    rahmen->installEventFilter(this);
    auswahl->popoverZeigen(anker, hoehe, breite);
    if (!oben) return;
    // Above the anchor where the screen has room for it.
    const QPoint ecke = anker->mapToGlobal(QPoint(0, 0));
    const QScreen* schirm = anker->screen();
    // With the anchor's top at 500 and a frame 300 high on a screen starting at 0, the frame moves
    // up to 200. With the anchor at 250 it would begin at -50, so it stays where popoverZeigen put
    // it.
    if (schirm && ecke.y() - rahmen->height() >= schirm->geometry().top())
        rahmen->move(rahmen->x(), ecke.y() - rahmen->height());
}

// Opens the picker for the work text, starting from the search text the configuration remembers. A
// configuration without a list still gets a picker, just an empty one.
void BearbeitenController::aktionAusgefuehrteArbeitenAuswahl() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    const auto zeilen = m->arbeitenauswahl();
    auto* auswahl = textauswahlOeffnen(zeilen ? *zeilen : QList<QStringList>(),
                                       m->suchtextArbeiten(), m->ueberschriftArbeitenAusgabe());
    // Remembered because all pickers answer through the same delegate method, which tells them
    // apart by comparing pointers.
    ausgefuehrteArbeitenAuswahl_ = auswahl;
    // Asked before the picker is shown, since it may take the focus itself. The answer is used
    // when the chosen text is inserted.
    textbausteinauswahlFokusBeiAuswahl_ = window()->focusWidget() == ausgefuehrteArbeiten_;
    auswahlZeigen(auswahl, ausgefuehrteArbeiten_, int(0.7 * ausgefuehrteArbeiten_->width()),
                  Textbausteinauswahl::hoeheUeber(ausgefuehrteArbeiten_), true);
}

// Like the picker for the work text, but not moved above the view and at most 600 high: with 800
// available it becomes 600, with 450 it stays 450.
void BearbeitenController::aktionMaterialFreitextAuswahl() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    const auto zeilen = m->materialfreitextauswahl();
    auto* auswahl =
        textauswahlOeffnen(zeilen ? *zeilen : QList<QStringList>(), m->suchtextMaterialFreitext(),
                           m->ueberschriftMaterialFreitextAusgabe());
    materialFreitextAuswahl_ = auswahl;
    textbausteinauswahlFokusBeiAuswahl_ = window()->focusWidget() == materialfreitext_;
    auswahlZeigen(auswahl, materialfreitext_, int(0.7 * materialfreitext_->width()),
                  std::min(600, Textbausteinauswahl::hoeheUeber(materialfreitext_)), false);
}

// Opens a picker for custom field n, counted from 1. The rows come from the field's selection list
// or, when that is empty, from the texts entered earlier. An open picker or a number out of range
// ends the call.
void BearbeitenController::eingabeZusatzfeld(int n) {
    if (zusatzfeldAuswahl_ || n < 1 || n > anzahlZusatzfelder) return;
    QList<QStringList> zeilen;
    if (const auto liste = Zusatzfeldzuordnung::zusatzfeldAuswahlliste(n)) zeilen = *liste;
    bool ausHistorie = false;
    if (zeilen.isEmpty()) {
        if (const auto historie = Zusatzfeldzuordnung::createZusatzfeldHistorieAuswahlliste(n)) {
            zeilen = *historie;
            ausHistorie = true;
        }
    }
    // Without rows the field is simply typed into.
    if (zeilen.isEmpty()) return;
    auto* auswahl =
        textauswahlOeffnen(zeilen, Zusatzfeldzuordnung::zusatzfeldSuchtext(n).value_or(QString()),
                           Zusatzfeldzuordnung::zusatzfeldUeberschrift(n));
    auswahl->setLoeschbar(true);
    zusatzfeldAuswahl_ = auswahl;
    zusatzfeldAuswahlN_ = n;
    // loeschungenStarten needs to know where the rows came from, to decide whether the selection
    // list is to be changed as well.
    zusatzfeldAusHistorie_ = ausHistorie;
    QWidget* feld = zusatzfelder_[size_t(n - 1)];
    auswahlZeigen(auswahl, feld, zusatzfeldAuswahlBreite(feld->width()),
                  std::min(400, Textbausteinauswahl::hoeheUeber(feld)), true);
}

void BearbeitenController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                     const QStringList& eintrag) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    // The null test matters for the comparisons below: a closed picker's pointer is null, and a
    // null argument would match it. For the same reason an answer must arrive before
    // popoverDidClose has cleared the pointers.
    if (!auswahl || !m) return;
    // An entry without cells gives an empty text instead of an access out of range.
    const QString text = eintrag.value(0);
    if (auswahl == ausgefuehrteArbeitenAuswahl_) {
        // Kept in the configuration, so the next picker for this text opens with the same search.
        m->setSuchtextArbeiten(auswahl->suche()->text());
        Textbausteinauswahl::textEinfuegen(text, ausgefuehrteArbeiten_,
                                           textbausteinauswahlFokusBeiAuswahl_);
    } else if (auswahl == materialFreitextAuswahl_) {
        m->setSuchtextMaterialFreitext(auswahl->suche()->text());
        Textbausteinauswahl::textEinfuegen(text, materialfreitext_,
                                           textbausteinauswahlFokusBeiAuswahl_);
    } else if (auswahl == zusatzfeldAuswahl_) {
        // The field the picker was opened for, whatever has the focus now.
        Zusatzfeldzuordnung::zusatzfeldSuchtext(zusatzfeldAuswahlN_, auswahl->suche()->text());
        // Replaces the whole content of the field, whereas the two long texts above have the
        // chosen block inserted. The history sees the new text at the next uebernehmen.
        zusatzfelder_[size_t(zusatzfeldAuswahlN_ - 1)]->setText(text);
    }
}

void BearbeitenController::loeschungStarten(Textbausteinauswahl* auswahl,
                                            const QStringList& eintrag) {
    loeschungenStarten(auswahl, {eintrag});
}

void BearbeitenController::loeschungenStarten(Textbausteinauswahl* auswahl,
                                              const QList<QStringList>& eintraege) {
    // Deleting applies to the picker of a custom field alone; requests from the other pickers, or
    // from one that has been closed, are ignored.
    if (!auswahl || auswahl != zusatzfeldAuswahl_) return;
    // The texts leave the history in either case. If the rows were shown from the selection list,
    // they are removed there as well, so a deleted text does not come back from the other source
    // at the next opening.
    if (const auto historie = Zusatzfeldzuordnung::zusatzfeldHistorie(zusatzfeldAuswahlN_))
        Textbausteinzeilen::ersteZellenEntfernen(*historie, eintraege);
    // The picker shows a copy: the rows leave the field's selection list here.
    if (zusatzfeldAusHistorie_) return;
    if (const auto liste = Zusatzfeldzuordnung::zusatzfeldAuswahlliste(zusatzfeldAuswahlN_))
        Textbausteinzeilen::ersteVorkommenEntfernen(*liste, eintraege);
}

// Opens the date popover for the loaded report, provided that it is still the current one. A
// report without a valid date starts from the present moment.
void BearbeitenController::datumauswahlEinblenden() {
    const auto b = geladenerBericht_.lock();
    if (!b || b != Datenmodell::datenmodell().aktuellerBericht()) return;
    auto* auswahl = new Datumauswahl(QStringLiteral("Datumauswahl"), this);
    auswahl->setDelegate(this);
    auswahl->setDatum(b->datum().isValid() ? b->datum() : QDateTime::currentDateTime());
    datumauswahl_ = auswahl;
    // The popover stays tied to this report even if the page is loaded with another one while it
    // is open.
    datumBericht_ = b;
    Popover* popover = auswahl->createPopover();
    // Connected before the popover is shown, so that no closing is missed; otherwise datumauswahl_
    // would stay set and later focus notifications would open nothing.
    connect(popover, &Popover::geschlossen, this, &BearbeitenController::popoverDidClose);
    popover->zeigen(datum_);
}

void BearbeitenController::datumauswahlFertig(Datumauswahl& auswahl) {
    // The report the popover was opened for, at once.
    const auto b = datumBericht_.lock();
    if (!b) return;
    b->setDatum(auswahl.datum());
    // The date belongs to the popover's report in any case, but the field may be showing another
    // one by now and is then left alone.
    if (b == geladenerBericht_.lock())
        datum_->setText(Datenmodell::stringFromDateTime(auswahl.datum()).value_or(QString()));
}

// Serves the pickers and the date popover alike, so it clears all four pointers without asking
// which one closed. Empty pointers let the next focus open a popover again, and a late answer from
// a closed picker no longer matches anything.
void BearbeitenController::popoverDidClose() {
    zusatzfeldAuswahl_ = nullptr;
    datumauswahl_ = nullptr;
    ausgefuehrteArbeitenAuswahl_ = nullptr;
    materialFreitextAuswahl_ = nullptr;
}
