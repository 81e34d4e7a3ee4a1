/*
 * Fills the navigation column of one workspace: a list of routes with two count badges laid over
 * one row, and above it a collapsible panel for numbering, import and employee presets. A click on
 * a row passes its path to the Applikationsansicht. A shared two-second tick and each return of
 * the workspace to view read the model again: badges and panel parts follow every time, the list
 * is refilled only when the values it was built from have changed. Display reads go through
 * modell(), the controller's own configuration, while edits are written to the active model of
 * Datenmodell. A view of typ 1 shows the administration list instead, with no model, panel or
 * badges.
 */
#include "app/NavigationController.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <utility>

#include "app/Applikationsansicht.h"
#include "app/BadgeIconView.h"
#include "app/Hauptansicht.h"
#include "app/Navigationsdelegat.h"
#include "app/Navigationstabelle.h"
#include "model/Stundenbericht.h"
#include "platform/Benachrichtigungen.h"
#include "platform/NumberText.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Navigationseintraege.h"
#include "store/RessourcenManager.h"
#include "views/Bearbeitungsende.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// The %d forms in this help are meant to be read as they stand, so the text goes straight to the
// popover and through no formatting call.
QString infotext() {
    return QStringLiteral(
        "Die Formatvorlage der Berichtnummer ermöglicht die Definition eigener Schablonen zur "
        "Zusammensetzung der Berichtnummer aus der laufenden Nummerierung mit dem Platzhalter "
        "%d und ggf. ergänzendem umgebenden Inhalt.\n\n"
        "Beispiel: 001-%d-Z2\n\n"
        "Eine feste Anzahl Ziffern kann durch Einfügung der gewünschten Ziffernanzahl erreicht "
        "werden.\n\n"
        "Beispiel: %5d\n\n"
        "Mit vorangestellter Null wird die Ziffernanzahl statt mit Leerzeichen ggf. mit Nullen "
        "aufgefüllt.\n\n"
        "Beispiel: %05d");
}

// Leading digits after optional blanks and sign; none when there are none.
std::optional<qint32> ganzzahlAmAnfang(const QString& text) {
    // Reading stops at the first character that does not fit: "  -12a3" gives -12 and "+7" gives
    // 7, while "a5" and a lone "-" give none.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negativ = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negativ = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 wert = 0;
    bool ziffern = false;
    // Compared with '0' to '9' rather than tested with isDigit(), which also accepts digits of
    // other scripts; for those the subtraction below would not give the digit's value.
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        ziffern = true;
        // The cap after each digit keeps the product from overflowing on long input. It lies one
        // above INT32_MAX, so that "-2147483648" still comes out exactly, while "99999999999" is
        // cut to 2147483647 by the final clamp.
        wert = std::min<qint64>(wert * 10 + (text.at(i).unicode() - '0'), qint64(1) << 31);
        ++i;
    }
    if (!ziffern) return std::nullopt;
    if (negativ) wert = -wert;
    return static_cast<qint32>(std::clamp<qint64>(wert, INT32_MIN, INT32_MAX));
}

}  // namespace

// The order counts: the panel is built before the layout takes it, the list exists before
// aktualisieren() fills it, and the configuration is settled before either reads the model.
NavigationController::NavigationController(Applikationsansicht* applikationsansicht,
                                           QWidget* eltern)
    : QWidget(eltern), applikationsansicht_(applikationsansicht) {
    setObjectName(QStringLiteral("navigationController"));
    // A plain child widget does not paint its window colour by itself; without this the palette
    // set below would have no visible effect on the column.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Navigationstabelle::hintergrundfarbe());
    setPalette(palette);
    // The notification names the field that took the focus, and this may be a field of another
    // page; the handler compares the sender with its own before it opens the picker.
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* sender) { notificationBecomeFirstReponder(sender); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    panelAufbauen();
    layout->addWidget(direktkonfiguration_);
    layout->addWidget(direktkonfigurationGriff_);
    auswahlView_ = new QWidget(this);
    auswahlView_->setObjectName(QStringLiteral("auswahlView"));
    auto* listenlayout = new QVBoxLayout(auswahlView_);
    listenlayout->setContentsMargins(0, 4, 0, 0);
    auswahl_ = new Navigationstabelle(auswahlView_);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    listenlayout->addWidget(auswahl_);
    // Only the list has a stretch factor, so it takes up the height the panel gives free while it
    // collapses.
    layout->addWidget(auswahlView_, 1);
    connect(auswahl_, &Navigationstabelle::zeileGewaehlt, this, [this](int zeile) {
        if (zeile < 0 || zeile >= navigationseintraege().size() || !applikationsansicht_) return;
        applikationsansicht_->navigation(navigationseintraege().at(zeile).pfad);
    });

    // The controller is bound weakly to the configuration active at this moment. If there is none
    // yet, folgtAktiver_ makes applikation() ask for the active one on each call instead.
    if (!applikationsansicht_ || applikationsansicht_->typ() != 1) {
        applikation_ = Datenmodell::datenmodell().aktiveApplikation();
        folgtAktiver_ = applikation_.expired();
    }
    aktualisieren();
    // The returned timer is not needed here; the call makes sure that the shared tick exists and
    // runs.
    gemeinsamerTakt();

    if (applikationsansicht_ && applikationsansicht_->typ() == 1) {
        direktkonfiguration_->hide();
        direktkonfigurationGriff_->hide();
    } else {
        panelLaden();
        // Which panel parts and badges show is settled before the first show: a tick that
        // changed them would move the list under the user's pointer.
        aktualisierungBerichtanzahlDirektkonfiguration();
    }
}

// Null in administration, and also once a bound configuration is gone: there is no falling back to
// the active one, which would show another configuration's data in this column. Callers therefore
// have to cope with null.
std::shared_ptr<Applikationskonfiguration> NavigationController::applikation() const {
    if (applikationsansicht_ && applikationsansicht_->typ() == 1) return nullptr;
    return folgtAktiver_ ? Datenmodell::datenmodell().aktiveApplikation() : applikation_.lock();
}

std::shared_ptr<DatenmodellApplikation> NavigationController::modell() const {
    const auto a = applikation();
    return a ? a->datenmodell() : nullptr;
}

// Creates the panel and its handle without any values and without placing them: the constructor
// adds both to the column, and panelLaden() fills the fields. Each section is a widget of its own,
// so that a refresh can hide it as a whole.
void NavigationController::panelAufbauen() {
    direktkonfiguration_ = new QWidget(this);
    direktkonfiguration_->setObjectName(QStringLiteral("direktkonfiguration"));
    direktkonfiguration_->setAutoFillBackground(true);
    QPalette panelfarben = QApplication::palette();
    direktkonfiguration_->setPalette(panelfarben);
    auto* panel = new QVBoxLayout(direktkonfiguration_);
    panel->setContentsMargins(8, 8, 8, 8);
    panel->setSpacing(6);

    direktkonfigurationUebernahmeBeiImport_ = new QWidget(direktkonfiguration_);
    direktkonfigurationUebernahmeBeiImport_->setObjectName(
        QStringLiteral("direktkonfigurationUebernahmeBeiImport"));
    auto* import = new QFormLayout(direktkonfigurationUebernahmeBeiImport_);
    import->setContentsMargins(0, 0, 0, 0);
    datumAktuellBeiImport_ =
        new Segmentschalter(QStringLiteral("Heute"), QStringLiteral("Aus Bericht"),
                            direktkonfigurationUebernahmeBeiImport_);
    datumAktuellBeiImport_->setObjectName(QStringLiteral("datumAktuellBeiImport"));
    datumAktuellBeiImport_->setToolTip(QStringLiteral("Datum importierter Berichte"));
    uebernahmeBerichtnummer_ =
        new Segmentschalter(QStringLiteral("Neu"), QStringLiteral("Übernehmen"),
                            direktkonfigurationUebernahmeBeiImport_);
    uebernahmeBerichtnummer_->setObjectName(QStringLiteral("uebernahmeBerichtnummer"));
    uebernahmeBerichtnummer_->setToolTip(QStringLiteral("Berichtnummer importierter Berichte"));
    import->addRow(QStringLiteral("Importdatum:"), datumAktuellBeiImport_);
    import->addRow(QStringLiteral("Berichtnr.:"), uebernahmeBerichtnummer_);
    panel->addWidget(direktkonfigurationUebernahmeBeiImport_);
    // Hiding an option hides just its switch (and its caption).
    direktkonfigurationDatum_ = datumAktuellBeiImport_;
    direktkonfigurationUebernahmeBerichtnummer_ = uebernahmeBerichtnummer_;
    connect(datumAktuellBeiImport_, &Segmentschalter::geaendert, this,
            &NavigationController::aktionDatumAktuellBeiImportGeaendert);
    connect(uebernahmeBerichtnummer_, &Segmentschalter::geaendert, this,
            &NavigationController::aktionUebernahmeBerichtnummerGeaendert);

    direktkonfigurationBerichtnummer_ = new QWidget(direktkonfiguration_);
    direktkonfigurationBerichtnummer_->setObjectName(
        QStringLiteral("direktkonfigurationBerichtnummer"));
    auto* nummer = new QFormLayout(direktkonfigurationBerichtnummer_);
    nummer->setContentsMargins(0, 0, 0, 0);
    berichtNr_ = new QLineEdit(direktkonfigurationBerichtnummer_);
    berichtNr_->setObjectName(QStringLiteral("berichtNr"));
    berichtNr_->setToolTip(QStringLiteral("Zuletzt vergebene Berichtnummer"));
    letzteVersendeteBerichtNr_ = new QLabel(direktkonfigurationBerichtnummer_);
    letzteVersendeteBerichtNr_->setObjectName(QStringLiteral("letzteVersendeteBerichtNr"));
    // The sent number is shown character by character; automatic format detection could take a "<"
    // in it for markup.
    letzteVersendeteBerichtNr_->setTextFormat(Qt::PlainText);
    // A long number is cut at the column's edge: the tick's text never widens the column.
    letzteVersendeteBerichtNr_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nummer->addRow(QStringLiteral("Letzte Nr.:"), berichtNr_);
    nummer->addRow(QStringLiteral("Versendet:"), letzteVersendeteBerichtNr_);
    panel->addWidget(direktkonfigurationBerichtnummer_);

    direktkonfigurationBerichtnummerformat_ = new QWidget(direktkonfiguration_);
    direktkonfigurationBerichtnummerformat_->setObjectName(
        QStringLiteral("direktkonfigurationBerichtnummerformat"));
    auto* format = new QHBoxLayout(direktkonfigurationBerichtnummerformat_);
    format->setContentsMargins(0, 0, 0, 0);
    auto* formatlabel =
        new QLabel(QStringLiteral("Format:"), direktkonfigurationBerichtnummerformat_);
    berichtNrFormatvorlage_ = new QLineEdit(direktkonfigurationBerichtnummerformat_);
    berichtNrFormatvorlage_->setObjectName(QStringLiteral("berichtNrFormatvorlage"));
    infoBerichtnummerformat_ = new QToolButton(direktkonfigurationBerichtnummerformat_);
    infoBerichtnummerformat_->setObjectName(QStringLiteral("infoBerichtnummerformat"));
    infoBerichtnummerformat_->setText(QStringLiteral("i"));
    // Checkable so that the button looks pressed while the help is open. A click toggles the state
    // by itself, which is why aktionInfoBerichtNrFormatvorlage() sets it explicitly.
    infoBerichtnummerformat_->setCheckable(true);
    infoBerichtnummerformat_->setToolTip(QStringLiteral("Formatvorlage der Berichtnummer"));
    format->addWidget(formatlabel);
    format->addWidget(berichtNrFormatvorlage_, 1);
    format->addWidget(infoBerichtnummerformat_);
    panel->addWidget(direktkonfigurationBerichtnummerformat_);
    connect(infoBerichtnummerformat_, &QToolButton::clicked, this,
            &NavigationController::aktionInfoBerichtNrFormatvorlage);

    auto* mitarbeiter = new QFormLayout;
    mitarbeiter->setContentsMargins(0, 0, 0, 0);
    name_ = new TextFieldNotify(direktkonfiguration_);
    name_->setObjectName(QStringLiteral("name"));
    name_->setPlaceholderText(QStringLiteral("Mitarbeiter"));
    mitarbeiter->addRow(QStringLiteral("Mitarbeiter:"), name_);
    panel->addLayout(mitarbeiter);

    // The cast gives the list a single element type, as name_ is of a derived class.
    // editingFinished comes on Return and again on loss of focus, so textShouldEndEditing() can
    // run twice for one edit and has to compare before it writes.
    for (QLineEdit* feld : {static_cast<QLineEdit*>(name_), berichtNrFormatvorlage_, berichtNr_})
        connect(feld, &QLineEdit::editingFinished, this,
                [this, feld] { textShouldEndEditing(feld); });

    // The handle is a sibling of the panel and not its child: it has to stay visible when the
    // panel is collapsed, being the way to open it again.
    direktkonfigurationGriff_ = new QWidget(this);
    direktkonfigurationGriff_->setObjectName(QStringLiteral("direktkonfigurationGriff"));
    auto* griff = new QHBoxLayout(direktkonfigurationGriff_);
    griff->setContentsMargins(0, 0, 0, 0);
    auto* griffknopf = new QToolButton(direktkonfigurationGriff_);
    griffknopf->setObjectName(QStringLiteral("griff"));
    griffknopf->setAutoRaise(true);
    griffknopf->setArrowType(Qt::UpArrow);
    griffknopf->setFixedHeight(14);
    griffknopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    griffknopf->setToolTip(QStringLiteral("Direktkonfiguration ein- oder ausblenden"));
    griff->addWidget(griffknopf);
    connect(griffknopf, &QToolButton::clicked, this,
            &NavigationController::aktionDirektkonfiguration);
}

// Takes all editable fields from the model. The tick later renews just the number fields, so a
// name or template being typed is not overwritten by it.
void NavigationController::panelLaden() {
    const auto modell = this->modell();
    if (!modell) return;
    // The two flags map to the segments in opposite ways: true is segment 0 ("Heute") for the
    // date, but segment 1 ("Übernehmen") for the number. The two action methods write back by the
    // same mapping, so a change here has to be made there too.
    datumAktuellBeiImport_->setSelectedSegment(modell->datumAktuellBeiImport() ? 0 : 1);
    uebernahmeBerichtnummer_->setSelectedSegment(modell->berichtnummerUebernehmenBeiImport() ? 1
                                                                                             : 0);
    Feldinhalt::setzen(name_, modell->vorbelegungMitarbeiterName());
    Feldinhalt::setzen(berichtNrFormatvorlage_, modell->berichtNrFormatvorlage());
    anzeigenBerichtnummer();
}

// The field shows the model's counter less one: a counter of 43 reads as 42.
// textShouldEndEditing() relies on the same offset when it compares an entry with the counter. The
// 64-bit subtraction cannot wrap at the edge of a 32-bit type.
void NavigationController::anzeigenBerichtnummer() {
    if (const auto modell = this->modell())
        Feldinhalt::setzen(berichtNr_, QString::number(qint64(modell->berichtNr()) - 1));
}

// Rebuilds the list from nothing, including the badge overlay, and marks the row of the page shown
// again. Without a model the configuration list is still built, with an empty name or the
// configuration's own and -1 for the entries.
void NavigationController::aktualisieren() {
    QList<Navigationseintraege::Zeile> zeilen;
    if (applikationsansicht_ && applikationsansicht_->typ() == 1) {
        zeilen = Navigationseintraege::administrationsliste();
    } else {
        const auto applikation = this->applikation();
        const auto modell = applikation ? applikation->datenmodell() : nullptr;
        // This value and the next are remembered as the state the list was built from;
        // auffrischen() compares them with the model to decide about a refill.
        navigationEintraege_ = modell ? modell->navigationseintraege() : -1;
        navigationAdressbuchIntern_ = modell && modell->applikationsanbindung() == 1;
        zeilen = Navigationseintraege::konfigurationsliste(
            applikation ? applikation->name() : QString(), navigationEintraege_,
            navigationAdressbuchIntern_,
            [](const QString& id) { return RessourcenManager::man()->textZuIdentifizierer(id); });
    }
    // The badges go with the widget over their row; a refill makes them anew.
    delete navigationBerichtauswahl_.data();
    // Where the new list has no row for the badges, as in administration, both stay null, and the
    // badge code tests for this before it does anything.
    badgeIconOffeneBerichte_ = nullptr;
    badgeIconArbeitsauftraegeNeu_ = nullptr;
    auswahl_->setZeilen(zeilen);
    for (int i = 0; i < zeilen.size(); ++i) {
        // The five leading blanks are part of the path, so the comparison has to carry them as
        // well; a trimmed path would match no row.
        if (zeilen.at(i).pfad != QLatin1String("     Berichtauswahl")) continue;
        auto* ueber = new QWidget(auswahl_->viewport());
        ueber->setObjectName(QStringLiteral("navigationBerichtauswahl"));
        const QColor hintergrund = Navigationstabelle::hintergrundfarbe();
        badgeIconOffeneBerichte_ =
            new BadgeIconView(QColor(0xf2, 0xc8, 0x1f), Qt::black, hintergrund, ueber);
        badgeIconOffeneBerichte_->setObjectName(QStringLiteral("badgeIconOffeneBerichte"));
        badgeIconArbeitsauftraegeNeu_ =
            new BadgeIconView(QColor(0xd9, 0x30, 0x25), Qt::white, hintergrund, ueber);
        badgeIconArbeitsauftraegeNeu_->setObjectName(
            QStringLiteral("badgeIconArbeitsauftraegeNeu"));
        // Both start hidden, as they have no count yet;
        // aktualisierungBerichtanzahlDirektkonfiguration() sets the counts and decides which of
        // them shows.
        badgeIconOffeneBerichte_->hide();
        badgeIconArbeitsauftraegeNeu_->hide();
        // The row's width before the list lays it out, as the badges are placed from it.
        ueber->resize(auswahl_->viewport()->width(), zeilen.at(i).hoehe);
        // The view takes ownership of the overlay and can delete it with its row, so the
        // controller keeps a guarded pointer and tests it before use.
        auswahl_->setIndexWidget(auswahl_->model()->index(i, 0), ueber);
        navigationBerichtauswahl_ = ueber;
        berichtauswahlBeschriftung_ = zeilen.at(i).beschriftung;
        ueber->installEventFilter(this);
        break;
    }
    // The rows may have moved or changed, so the mark is found again by path and not kept by row
    // number.
    if (applikationsansicht_) markieren(applikationsansicht_->pfadGezeigt());
}

// One 2 s tick for the window, whatever the number of configurations: only the selected
// workspace's navigation has work, so the tick goes to it alone.
QTimer* NavigationController::gemeinsamerTakt() {
    // One timer for all controllers, owned by the application object. The guarded pointer turns
    // null when that object goes, and the next call then makes a new timer.
    static QPointer<QTimer> takt;
    if (!takt) {
        takt = new QTimer(QCoreApplication::instance());
        takt->setInterval(2000);
        // The lambda captures no controller but looks up the selected workspace on each tick, so a
        // workspace closed in the meantime leaves no dangling receiver behind.
        QObject::connect(takt, &QTimer::timeout, [] {
            Hauptansicht* haupt = Hauptansicht::hauptansicht();
            Applikationsansicht* ansicht = haupt ? haupt->aktiveApplikationsansicht() : nullptr;
            if (ansicht && ansicht->navigationController())
                ansicht->navigationController()->autoAktualisierung();
        });
        takt->start();
    }
    return takt;
}

// Repeats the tick's choice of workspace, so that a direct call for a workspace that is not
// selected does nothing either. While an alert is open the column stays as it is beneath it.
void NavigationController::autoAktualisierung() {
    if (Alerts::modalOffen()) return;
    Hauptansicht* haupt = Hauptansicht::hauptansicht();
    if (!haupt || !applikationsansicht_ ||
        haupt->aktiveApplikationsansicht() != applikationsansicht_)
        return;
    if (applikationsansicht_->typ() == 1) return;
    auffrischen();
}

// Badges and panel parts are set on each call, the list only when one of the two remembered values
// differs. Refilling it each time would destroy and recreate the badge overlay every two seconds.
void NavigationController::auffrischen() {
    aktualisierungBerichtanzahlDirektkonfiguration();
    const auto modell = this->modell();
    if (!modell) return;
    const bool intern = modell->applikationsanbindung() == 1;
    if (intern != navigationAdressbuchIntern_ ||
        modell->navigationseintraege() != navigationEintraege_)
        aktualisieren();
}

void NavigationController::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    // The window coming back from the desktop (spontaneous) shows what it showed.
    if (ereignis->spontaneous() || !applikationsansicht_ || applikationsansicht_->typ() == 1)
        return;
    // Ticks pass over a workspace that is not selected, so it catches up at the moment it is shown
    // instead of up to two seconds later.
    auffrischen();
}

// Places the badges anew when the overlay follows a change of the column's width. The event itself
// is not consumed and still reaches the overlay.
bool NavigationController::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == navigationBerichtauswahl_ && ereignis->type() == QEvent::Resize) badgesLegen();
    return QWidget::eventFilter(objekt, ereignis);
}

// Tries the places in order of preference, first with normal and then with compact badges: all
// right of the word, all in its indent, one on each side. If nothing fits, the compact ones are
// stacked.
void NavigationController::badgesLegen() {
    if (!navigationBerichtauswahl_ || !badgeIconOffeneBerichte_ || !badgeIconArbeitsauftraegeNeu_)
        return;
    // From the right: the new work orders' badge, then the open reports'.
    QList<BadgeIconView*> badges;
    // isHidden() asks for the badge's own state; isVisible() would be false for all of them before
    // the window is shown, and nothing would be placed then.
    for (BadgeIconView* b : {badgeIconArbeitsauftraegeNeu_.data(), badgeIconOffeneBerichte_.data()})
        if (!b->isHidden()) badges.append(b);
    if (badges.isEmpty()) return;
    const QRect zeile = navigationBerichtauswahl_->rect();
    const QRect text =
        Navigationsdelegat::textbereich(zeile, berichtauswahlBeschriftung_, auswahl_->font());
    // The free room beside the word: the label's indent on the left, and on the right up to 10
    // from the row's edge. Badges never cover the word, also with counts of four digits in the
    // narrowest column.
    const int linksEnde = text.left() - 3;
    // QRect::right() is the last column inside the text, so 4 leaves three free pixels, as many as
    // on the left. With the word from 20 to 119 in a row 200 wide, linksEnde is 17, rechtsAnfang
    // 123 and rechtsEnde 190.
    const int rechtsAnfang = text.right() + 4;
    const int rechtsEnde = zeile.width() - 10;
    const auto breite = [](const QList<BadgeIconView*>& liste) {
        // Five pixels go between neighbours: widths of 24 and 30 give 59. The list must not be
        // empty, which the early return above ensures.
        int gesamt = 5 * int(liste.size() - 1);
        for (const BadgeIconView* b : liste) gesamt += b->width();
        return gesamt;
    };
    // Side by side, the last one ending at ende.
    const auto reihe = [](const QList<BadgeIconView*>& liste, int ende) {
        // Goes from right to left, so the first of the list ends up outermost. With ende at 190
        // and widths of 24 and 30 the badges start at 166 and 131.
        for (BadgeIconView* b : liste) {
            b->move(ende - b->width(), 0);
            ende -= b->width() + 5;
        }
    };
    for (const bool kompakt : {false, true}) {
        // Set before the widths are measured, and set back to false in the first pass too, since
        // an earlier call in a narrower column may have left the badges compact.
        for (BadgeIconView* b : badges) b->setKompakt(kompakt);
        const int gesamt = breite(badges);
        // Their place is right of the word; where the word reaches there, its indent.
        if (rechtsEnde - gesamt >= rechtsAnfang) return reihe(badges, rechtsEnde);
        // Reached when the row of badges would start before rechtsAnfang. A total of 59 ending at
        // 190 starts at 131: it fits beside a word ending at 119, but not beside one ending at
        // 139, where the free room begins at 143.
        if (gesamt <= linksEnde) return reihe(badges, linksEnde);
        // One on each side of the word.
        if (badges.size() == 2) {
            BadgeIconView* rechts = badges.at(0);
            BadgeIconView* links = badges.at(1);
            // The second round exchanges the sides, which helps with unequal widths. With 40 free
            // on the right and 25 on the left, badges of 20 and 30 fail the first way, as 30
            // exceeds 25, but fit after the swap.
            for (int versuch = 0; versuch < 2; ++versuch, std::swap(rechts, links)) {
                if (rechtsEnde - rechts->width() >= rechtsAnfang && links->width() <= linksEnde) {
                    reihe({rechts}, rechtsEnde);
                    reihe({links}, linksEnde);
                    return;
                }
            }
        }
    }
    // The small badges one above the other, on the side with more room.
    const bool rechts = rechtsEnde - rechtsAnfang > linksEnde;
    int y = 0;
    for (BadgeIconView* b : badges) {
        // On the left the position is kept from going negative, so that a badge wider than the
        // indent still starts inside the row.
        b->move(rechts ? rechtsEnde - b->width() : std::max(0, linksEnde - b->width()), y);
        y += b->height() + 2;
    }
}

// Brings the badges, the visible panel sections, the number fields and the panel as a whole in
// line with the model. Without a model everything stays as it is.
void NavigationController::aktualisierungBerichtanzahlDirektkonfiguration() {
    const auto modell = this->modell();
    if (!modell) return;
    if (navigationBerichtauswahl_ && badgeIconOffeneBerichte_ && badgeIconArbeitsauftraegeNeu_) {
        const int neu = int(modell->arbeitsauftraegeNeu()->size());
        if (neu > 0) {
            badgeIconArbeitsauftraegeNeu_->setN(neu);
            badgeIconArbeitsauftraegeNeu_->show();
        } else {
            badgeIconArbeitsauftraegeNeu_->hide();
        }
        const int offen = int(modell->stundenberichte()->size());
        // Open reports count from two on, whereas a single new work order already gets its badge:
        // one open report shows none.
        if (offen >= 2) {
            badgeIconOffeneBerichte_->setN(offen);
            badgeIconOffeneBerichte_->show();
        } else {
            badgeIconOffeneBerichte_->hide();
        }
        // Placed after both counts are settled, because a hidden badge leaves its room to the
        // other one.
        badgesLegen();
    }

    direktkonfigurationDatum_->setVisible(modell->direktkonfigurationDatum());
    direktkonfigurationUebernahmeBerichtnummer_->setVisible(
        modell->direktkonfigurationUebernahmeBerichtnummer());
    // Row 0 is the date and row 1 the number, after the order of the addRow() calls in
    // panelAufbauen(). Hiding the row takes the caption along, which hiding the switch alone does
    // not guarantee.
    if (auto* form =
            qobject_cast<QFormLayout*>(direktkonfigurationUebernahmeBeiImport_->layout())) {
        form->setRowVisible(0, modell->direktkonfigurationDatum());
        form->setRowVisible(1, modell->direktkonfigurationUebernahmeBerichtnummer());
    }
    direktkonfigurationBerichtnummer_->setVisible(modell->direktkonfigurationBerichtnummer());
    direktkonfigurationBerichtnummerformat_->setVisible(
        modell->direktkonfigurationBerichtnummerformat());
    letzteVersendeteBerichtNr_->setText(modell->letzteVersendeteBerichtNr());
    letzteVersendeteBerichtNr_->setToolTip(modell->letzteVersendeteBerichtNr());
    // While the user types in the field, the text stays.
    if (QApplication::focusWidget() != berichtNr_) anzeigenBerichtnummer();
    // With both options off the surrounding widget goes as well, so that no empty section with its
    // spacing remains in the panel.
    direktkonfigurationUebernahmeBeiImport_->setVisible(
        modell->direktkonfigurationDatum() || modell->direktkonfigurationUebernahmeBerichtnummer());
    if (modell->direktkonfigurationGesamt()) {
        // Both hidden means that the panel was switched off as a whole, and just then it is opened
        // again. A panel the user collapsed still has its handle showing, so the tick leaves it
        // closed.
        if (direktkonfiguration_->isHidden() && direktkonfigurationGriff_->isHidden()) {
            // An animation stopped midway does not emit finished() and leaves its height limit
            // behind; without lifting it the panel could come back cut off.
            direktkonfiguration_->setMaximumHeight(QWIDGETSIZE_MAX);
            direktkonfiguration_->show();
            direktkonfigurationGriff_->show();
        }
    } else {
        // A running animation would otherwise go on changing the height of a panel that has been
        // switched off.
        if (animation_) animation_->stop();
        direktkonfiguration_->hide();
        direktkonfigurationGriff_->hide();
    }
}

void NavigationController::aktionDatumAktuellBeiImportGeaendert() {
    if (const auto modell = Datenmodell::datenmodell().aktivesModell())
        modell->setDatumAktuellBeiImport(datumAktuellBeiImport_->selectedSegment() == 0);
}

void NavigationController::aktionUebernahmeBerichtnummerGeaendert() {
    if (const auto modell = Datenmodell::datenmodell().aktivesModell())
        modell->setBerichtnummerUebernehmenBeiImport(uebernahmeBerichtnummer_->selectedSegment() ==
                                                     1);
}

void NavigationController::berichtnummerBearbeitenSeite() {
    if (!applikationsansicht_) return;
    // The cast gives null both when there is no page and when the page shown does not implement
    // the interface; in either case there is no number to renew.
    if (auto* editor =
            dynamic_cast<BearbeitenSchnittstelle*>(applikationsansicht_->bearbeitenController()))
        editor->aktualisierungBerichtnummer();
}

// Takes over the text of one of the three fields when its edit has really ended. Each branch acts
// on a change alone, so a second editingFinished for the same text has no effect.
void NavigationController::textShouldEndEditing(QLineEdit* feld) {
    // An alert or question coming up while a field is typed in does not end its edit: a
    // half-typed template or number would renumber reports.
    if (!Bearbeitungsende::beendet(feld)) return;
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    if (feld == name_) {
        if (name_->text() != modell->vorbelegungMitarbeiterName()) {
            modell->setVorbelegungMitarbeiterName(name_->text());
            // The rates and the personnel number belonged to the previous employee. A typed name
            // brings none of its own, so they are cleared rather than kept under the new name; a
            // choice from the picker sets them all together.
            modell->setVorbelegungMitarbeiterArbeitszeitstundensatz(0);
            modell->setVorbelegungMitarbeiterFahrzeitstundensatz(0);
            modell->setVorbelegungMitarbeiterFahrstreckenpauschale(0);
            modell->setVorbelegungMitarbeiterPersonalnummer(QString());
        }
    } else if (feld == berichtNrFormatvorlage_) {
        // Only a changed template renumbers: a report's number need not be its first number in
        // the template (kept from the tablet on import, given under an earlier template), and
        // leaving the field unchanged must not change which report is which.
        if (berichtNrFormatvorlage_->text() == modell->berichtNrFormatvorlage()) return;
        // The template is stored before the loop, so that the model already holds it when the
        // reports get their numbers. Each report is passed with its own berichtNrOrig(), and the
        // page is renewed after the last one.
        modell->setBerichtNrFormatvorlage(berichtNrFormatvorlage_->text());
        for (const auto& bericht : modell->stundenberichte()->liste())
            if (bericht) modell->getNeueBerichtNr(*bericht, bericht->berichtNrOrig());
        berichtnummerBearbeitenSeite();
    } else if (feld == berichtNr_) {
        // A text without digits changes nothing: renumbering the current report to 0 by a
        // slip of the keyboard would be a silent change of a report's identity.
        const std::optional<qint32> v = ganzzahlAmAnfang(berichtNr_->text());
        // The rejected text is replaced by the model's number at once, so the field does not go on
        // showing something that was not taken over.
        if (!v) {
            anzeigenBerichtnummer();
        } else if (qint64(modell->berichtNr()) != qint64(*v) + 1) {
            // Reached only when the entry differs from the number shown: with the counter at 43,
            // an entry of 42 compares 43 with 43 and changes nothing. The sum is formed in 64
            // bits, as an entry of 2147483647 would overflow otherwise.
            modell->setBerichtNr(*v);
            if (const auto bericht = modell->aktuellerBericht()) modell->getNeueBerichtNr(*bericht);
            berichtnummerBearbeitenSeite();
        }
    }
}

void NavigationController::notificationBecomeFirstReponder(QObject* sender) {
    // Only for its own field, and never a second picker while one is open.
    if (sender && sender == name_ && !textauswahl_) mitarbeiterauswahlEinblenden();
}

// The rows are held by the table alone, so the row numbers it reports and the entries looked up
// here cannot drift apart.
const QList<Navigationseintraege::Zeile>& NavigationController::navigationseintraege() const {
    return auswahl_->zeilen();
}

// Looks for the first row with exactly this path and passes over headings. When no row has it, -1
// is handed on, so that the row marked before is not taken for the current page.
void NavigationController::markieren(const QString& pfad) {
    int zeile = -1;
    const auto& zeilen = navigationseintraege();
    for (int i = 0; i < zeilen.size(); ++i)
        if (!zeilen.at(i).kopf() && zeilen.at(i).pfad == pfad) {
            zeile = i;
            break;
        }
    auswahl_->setMarkierung(zeile);
}

void NavigationController::mitarbeiterauswahlEinblenden() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !modell->mitarbeiterauswahl() || modell->mitarbeiterauswahl()->isEmpty())
        return;  // no employees: the field is edited as plain text
    auto* auswahl = new Textbausteinauswahl;
    // Remembered before the popover is shown, because showing it can move the focus and bring the
    // notification again; a second picker is then refused.
    textauswahl_ = auswahl;
    auswahl->setAuswahl({*modell->mitarbeiterauswahl()});
    auswahl->setLoeschbar(false);
    auswahl->aktualisieren();
    auswahl->setDelegate(this);
    auswahl->suche()->setText(modell->suchtextMitarbeiter());
    auswahl->ueberschrift()->setText(modell->ueberschriftNameAusgabe());
    // Ten percent wider than the field, but at least 200: a field of 240 gives 264, one of 150
    // would give 165 and gets 200. The height is limited to 400 or the room below the field,
    // whichever is less.
    const int breite = name_->width() * 1.1 > 200 ? int(name_->width() * 1.1) : 200;
    const int hoehe = std::min(400, Textbausteinauswahl::hoeheUnter(name_));
    auswahl->popoverZeigen(name_, hoehe, breite);
}

void NavigationController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                     const QStringList& eintrag) {
    // Takes the search text out of the picker, so that the overload doing the work needs no picker
    // at all.
    textbausteinauswahlFertig(eintrag, auswahl ? auswahl->suche()->text() : QString());
}

// Applies a chosen employee, whose entry holds the name, the three rates and the personnel number
// in columns 0 to 4. An empty entry changes nothing, not even the stored search text.
void NavigationController::textbausteinauswahlFertig(const QStringList& eintrag,
                                                     const QString& suchtext) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || eintrag.isEmpty()) return;
    const Datenmodell& dm = Datenmodell::datenmodell();
    // Entries may be short: one with just a name gives 0.0 for all three amounts and an empty
    // personnel number, so nothing of the previous employee remains.
    const auto betrag = [&](int spalte) {
        return eintrag.size() > spalte ? dm.getCurrencyValue(eintrag.at(spalte)) : 0.0;
    };
    // Field and model get the same name; when the field's edit ends later, textShouldEndEditing()
    // finds no difference and does not clear the rates set here.
    name_->setText(eintrag.at(0));
    modell->setVorbelegungMitarbeiterName(eintrag.at(0));
    modell->setVorbelegungMitarbeiterArbeitszeitstundensatz(betrag(1));
    modell->setVorbelegungMitarbeiterFahrzeitstundensatz(betrag(2));
    modell->setVorbelegungMitarbeiterFahrstreckenpauschale(betrag(3));
    modell->setVorbelegungMitarbeiterPersonalnummer(eintrag.size() > 4 ? eintrag.at(4) : QString());
    modell->setSuchtextMitarbeiter(suchtext);
}

void NavigationController::aktionInfoBerichtNrFormatvorlage() {
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(QStringLiteral("infoPopover"));
    // A popup closes on a click outside it. Its deletion then emits destroyed, which is what
    // releases the pressed button below.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    auto* text = new QTextEdit(popover);
    text->setPlainText(infotext());
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    text->viewport()->setAutoFillBackground(false);
    text->setFixedSize(300, 150);
    layout->addWidget(text);
    popover->adjustSize();
    // The popover is a window of its own, so its position has to be given in screen coordinates:
    // the lower left corner of the template field.
    const QPoint anker =
        berichtNrFormatvorlage_->mapToGlobal(QPoint(0, berichtNrFormatvorlage_->height()));
    popover->move(anker);
    infoBerichtnummerformat_->setChecked(true);
    // When the column itself is destroyed, the button can go before the popover. As the context
    // object it then ends the connection, and the guarded pointer is tested as well.
    connect(popover, &QObject::destroyed, infoBerichtnummerformat_,
            [knopf = QPointer<QToolButton>(infoBerichtnummerformat_)] {
                if (knopf) knopf->setChecked(false);
            });
    popover->show();
}

void NavigationController::aktionDirektkonfiguration() {
    // A click during a running animation replaces it. Stopped midway, the old one does not emit
    // finished(), so its closing step cannot hide the panel later on.
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    // The target comes from sizeHint(), since the present height of a hidden or half-open panel
    // says nothing about its full height.
    const int hoehe = direktkonfiguration_->sizeHint().height();
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(300);
    animation_->setEasingCurve(QEasingCurve::Linear);
    QWidget* panel = direktkonfiguration_;
    if (panel->isHidden()) {
        // Limited to 0 before it is shown, so that the panel does not appear at full height for a
        // moment.
        panel->setMaximumHeight(0);
        panel->show();
        animation_->setStartValue(0);
        animation_->setEndValue(hoehe);
        // The limit is lifted at the end, so that the panel can still grow when a refresh shows
        // further sections.
        connect(animation_, &QVariantAnimation::finished, panel,
                [panel] { panel->setMaximumHeight(QWIDGETSIZE_MAX); });
    } else {
        // Starts from the present height: a panel still opening already counts as shown, and a
        // second click closes it from where it has got to, without a jump.
        animation_->setStartValue(panel->height());
        animation_->setEndValue(0);
        connect(animation_, &QVariantAnimation::finished, panel, [panel] {
            panel->hide();
            // Lifted although the panel is hidden now, so that the limit of 0 does not outlast the
            // animation.
            panel->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    // Each step lowers or raises the height limit, and the layout passes the difference to the
    // list. The last value arrives before finished(), so it does not overwrite the lifted limit.
    connect(animation_, &QVariantAnimation::valueChanged, panel,
            [panel](const QVariant& wert) { panel->setMaximumHeight(wert.toInt()); });
    animation_->start();
}
