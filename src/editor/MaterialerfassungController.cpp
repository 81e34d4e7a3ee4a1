/*
 * Runs the modal window in which a material line of the current report is entered or changed. The
 * widgets hold plain texts, while erfassung_ holds the line and its partial quantities. Data moves
 * as a Materialeingaben: eingaben() reads it from the fields, Materialerfassung changes it and
 * anzeigen() writes it back; aktionFertig hands it to the line. A field that gets the focus
 * reports itself and may open a picker, whose answer comes back to auswahlFertig, with
 * eingabekontext_ telling which widget asked. While aufbau_ is set, changes in the table come from
 * the program and not from the user.
 */
#include "editor/MaterialerfassungController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/Texteingabe.h"
#include "model/DatenmodellMaterial.h"
#include "model/Stundenbericht.h"
#include "model/Textbausteinzeilen.h"
#include "platform/Benachrichtigungen.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Feldbreite.h"
#include "platform/widgets/GekuerzteBeschriftung.h"
#include "platform/widgets/Infopopover.h"
#include "platform/widgets/Popover.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/RessourcenManager.h"
#include "store/Zeilenverschiebung.h"
#include "views/Fensterrahmen.h"
#include "views/Fokusmeldung.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"
#include "views/Zeilenziehen.h"
#include "views/Zwischenablage.h"

const QString MaterialerfassungController::kZiehtyp =
    QStringLiteral("application/x-velmora-teilmenge");

namespace {

// Shown in the table header in place of an empty label, and as the title of the picker and the
// text entry opened from there. beschriftungen_ keeps the empty text, so the placeholder is not
// taken for a label.
const QString kPlatzhalter = QStringLiteral("Überschrift");

const QString kInfoMengeneinheit = QStringLiteral(
    "Die Einheit gibt die Einheit der Mengenangabe an (z.B. Stk, m, l). Als Sonderfunktion "
    "besteht bei Angabe der Einheit als % die Möglichkeit, einen Materialeintrag anteilig "
    "entsprechend der Menge in Prozent vom Einzelpreis zu verrechnen. Anwendungsfall ist z.B. "
    "die Teilauslieferung eines Materialpostens.");
const QString kInfoArtikel = QStringLiteral(
    "Übernahme als neuen Artikel in die Materialdatenbank:\nBei Betätigung des Knopfes wird der "
    "Artikel in die Materialdatenbank übernommen. Hierbei wird keine Abfrage auf doppelte "
    "Einträge vorgenommen.");

// The partial-quantity table: drags of one row within the table, drops above a row.
class Teilmengentabelle : public QTableWidget {
  public:
    // InternalMove confines drags to this table, and with overwriting off a drop goes between rows
    // instead of replacing the contents of cells.
    Teilmengentabelle(MaterialerfassungController* fenster, QWidget* eltern)
        : QTableWidget(eltern), fenster_(fenster) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
        setDropIndicatorShown(true);
        setDragDropOverwriteMode(false);
    }

  protected:
    // The model of a QTableWidget asks this method which formats it can take, so the type set in
    // startDrag has to be listed for Qt's own drag checks to pass.
    QStringList mimeTypes() const override {
        return {MaterialerfassungController::kZiehtyp, QStringLiteral("text/plain")};
    }
    // The drag runs here, not in the view: after a move the view must not remove the
    // dragged row on its own, the window has reordered and reloaded the rows.
    void startDrag(Qt::DropActions) override {
        // zeilenZiehen decides whether the drag may start and also stores the row in dragRow_,
        // which the later checks and the move itself rely on. It therefore has to run before exec.
        if (!fenster_->zeilenZiehen(zwischenablage::selektierteZeilen(this))) return;
        auto* daten = new QMimeData;
        daten->setText(QString());
        // The payload carries no row number. The drop takes the row from the window's dragRow_ and
        // does not read these bytes.
        daten->setData(MaterialerfassungController::kZiehtyp, QByteArrayLiteral("T"));
        auto* ziehen = new QDrag(this);
        ziehen->setMimeData(daten);
        ziehen->exec(Qt::MoveAction);
    }
    void dragMoveEvent(QDragMoveEvent* ereignis) override {
        // The base class goes first because it scrolls at the edges and draws the drop indicator.
        // It may accept the event, so the window's rule has to be applied after it.
        QTableWidget::dragMoveEvent(ereignis);
        if (!pruefen(ereignis)) ereignis->ignore();
    }
    void dropEvent(QDropEvent* ereignis) override {
        const std::optional<std::pair<int, bool>> ziel = ablage(ereignis);
        // The source is tested before ablegen is called, since dragRow_ means something only for a
        // drag begun in this table. ablegen performs the move and returns false if nothing was
        // moved.
        if (ereignis->source() == this && ziel && fenster_->ablegen(ziel->first, ziel->second)) {
            ereignis->setDropAction(Qt::MoveAction);
            ereignis->accept();
        } else {
            ereignis->ignore();
        }
        // The window reloads the rows itself; the view must not move items on its own.
        setState(QAbstractItemView::NoState);
        viewport()->update();
    }

  private:
    // Asks for a hovering drag the same questions as dropEvent, but through ablageErlaubt, which
    // moves nothing.
    bool pruefen(QDropEvent* ereignis) {
        const auto ziel = ablage(ereignis);
        return ereignis->source() == this && ziel &&
               fenster_->ablageErlaubt(ziel->first, ziel->second);
    }
    // The row and whether the drop lies above it, as in the other tables that move rows: near
    // a row's upper or lower edge above that row or the next, in its middle onto the row (Qt's
    // own drop position turns the middle of a row that takes no drop into "below" it).
    std::optional<std::pair<int, bool>> ablage(QDropEvent* ereignis) const {
        const QPoint punkt = ereignis->position().toPoint();
        const QModelIndex index = indexAt(punkt);
        // The space below the last row is no target. Otherwise {r, true} means above row r, and
        // {row, false} means onto a row, which ablageErlaubt turns down because it demands a place
        // above.
        if (!index.isValid()) return std::nullopt;
        const int r = Zeilenziehen::zielzeile(*this, punkt);
        return r >= 0 ? std::pair{r, true} : std::pair{index.row(), false};
    }

    MaterialerfassungController* fenster_;
};

// Passes the picker's answers to the window.
class Auswahlantwort : public QObject, public TextbausteinauswahlDelegat {
  public:
    // As a child of the window it cannot outlive it. Normally it goes earlier, when the picker it
    // answers for is destroyed (auswahlZeigen).
    explicit Auswahlantwort(MaterialerfassungController* fenster)
        : QObject(fenster), fenster_(fenster) {}
    void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                   const QStringList& eintrag) override {
        // Search text and group go along with the row so that auswahlFertig can store them in the
        // configuration, from which the next picker of this kind is opened.
        fenster_->auswahlFertig(eintrag, auswahl->suche()->text(), auswahl->gruppe());
    }
    void loeschungStarten(Textbausteinauswahl*, const QStringList& eintrag) override {
        fenster_->loeschungStarten(eintrag);
    }
    void loeschungenStarten(Textbausteinauswahl*, const QList<QStringList>& eintraege) override {
        fenster_->loeschungenStarten(eintraege);
    }

  private:
    MaterialerfassungController* fenster_;
};

// Passes the text entry's answer to the window.
class Texteingabeantwort : public QObject, public TexteingabeDelegat {
  public:
    // Deleted when the popover reports that it has closed (texteingabeEinblenden), at the latest
    // together with the window.
    explicit Texteingabeantwort(MaterialerfassungController* fenster)
        : QObject(fenster), fenster_(fenster) {}
    void texteingabeFertig(Texteingabe& texteingabe) override {
        fenster_->texteingabeFertig(texteingabe.eingabe()->text());
    }

  private:
    MaterialerfassungController* fenster_;
};

// Several captions come from the configuration. Plain text keeps Qt from reading one as rich text,
// so that a caption like "<b>Nr</b>" would be shown with its angle brackets.
QLabel* beschriftung(const QString& text, const char* name, QWidget* eltern) {
    auto* label = new GekuerzteBeschriftung(eltern);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

template <class Feld>
Feld* feld(const char* name, QWidget* eltern) {
    auto* f = new Feld(eltern);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

// QLineEdit::setText moves the caret to the end and clears the undo history. anzeigen() passes all
// its line fields through here after each recomputation, so those whose text did not change must
// be left alone.
void setzen(QLineEdit* feld, const QString& text) {
    if (feld->text() != text) feld->setText(text);
}

}  // namespace

MaterialerfassungController::MaterialerfassungController(std::shared_ptr<Material> material,
                                                         QWidget* eltern)
    : QDialog(eltern) {
    setObjectName(QStringLiteral("materialerfassungController"));
    setModal(true);
    const auto app = Datenmodell::datenmodell().aktiveApplikation();
    // Tested from the outside in, because each step dereferences the result of the one before.
    if (!app || !app->datenmodell() || !app->datenmodell()->aktuellerBericht()) {
        // Nothing to enter a line into: an empty stand-in keeps the window whole, unshown.
        ersatz_ = std::make_shared<Applikationskonfiguration>();
        ersatz_->datenmodell()->setAktuellerBericht(std::make_shared<Stundenbericht>());
        material = nullptr;
        geschlossen_ = true;
        Alerts::hinweis(eltern, QStringLiteral("Materialerfassung nicht möglich"),
                        QStringLiteral("Es ist kein Bericht einer iPad-Applikationskonfiguration "
                                       "geöffnet."));
    } else {
        // The observer is bound to this window and is taken out again in schliessen and in the
        // destructor. The handler compares the sender with the window's own fields and ignores one
        // it does not know.
        Benachrichtigungen::zentrale().beobachten(
            Benachrichtigung::BecomeFirstResponder, this,
            [this](QObject* sender) { notificationBecomeFirstReponder(sender); });
    }

    DatenmodellApplikation& k = konfiguration();
    // konfiguration() needs either ersatz_ or an active application, hence the check above comes
    // first. Both erfassung_ and the widgets have to exist before aktualisierung() at the end,
    // which copies from the one to the other.
    erfassung_ = std::make_unique<Materialerfassung>(k, k.aktuellerBericht(), std::move(material));
    aufbauen();

    // Loading.
    Fensterrahmen::setzen(this, Datenmodell::datenmodell().rectMaterialerfassung());
    ueberschriftPosition_->setText(k.ueberschriftPositionAusgabe());
    ueberschriftOrt_->setText(k.ueberschriftOrtAusgabe());
    ueberschriftArtikelnummer_->setText(k.ueberschriftArtikelnummerAusgabe());
    ueberschriftArtikelbezeichnung_->setText(k.ueberschriftArtikelbezeichnungAusgabe());
    ueberschriftMenge_->setText(k.ueberschriftMengeAusgabe());
    ueberschriftEinzelpreis_->setText(k.ueberschriftEinzelpreisAusgabe());
    ueberschriftGesamtpreis_->setText(k.ueberschriftGesamtpreisAusgabe());
    const auto katalog = k.material();
    const QStringList gruppen = katalog ? katalog->materialauswahlGruppen() : QStringList();
    // With fewer than two groups there is nothing to choose, and the plain button enters into
    // group 0. From two groups on the pull-down takes its place. Its first item is an empty title,
    // so that the item at index 2 stands for group 1.
    if (gruppen.size() < 2) {
        eintragAnlegenMitGruppenauswahl_->hide();
        connect(eintragAnlegen_, &QPushButton::clicked, this,
                &MaterialerfassungController::aktionEintragAnlegen);
    } else {
        eintragAnlegenMitGruppenauswahl_->addItem(QString());
        eintragAnlegenMitGruppenauswahl_->addItems(gruppen);
        eintragAnlegen_->hide();
    }
    setWindowTitle(
        RessourcenManager::man()->textZuIdentifizierer(QStringLiteral("TextMaterialerfassung")));
    aktualisierung();
}

MaterialerfassungController::~MaterialerfassungController() {
    // On the usual way out schliessen has done this already. Here it covers a window that is
    // destroyed without having been closed that way.
    Benachrichtigungen::zentrale().entfernen(this);
    // An open picker goes first: its end must not reach a window that is half destroyed.
    Popover::stillSchliessen(textauswahl_, this, true);
    Popover::stillSchliessen(texteingabe_, this, true);
}

// Blocks until the window has closed. The result is 1 if at least one line was taken over, even
// when a further one was then cancelled, and 0 if none was or the window could not be shown.
int MaterialerfassungController::oeffnen(QWidget* eltern, const QString& nib,
                                         const std::shared_ptr<Material>& material) {
    Q_UNUSED(nib)  // one layout serves every variant
    MaterialerfassungController fenster(material, eltern);
    return fenster.exec();
}

int MaterialerfassungController::exec() { return bereit() ? QDialog::exec() : 0; }

// Covers a direct show() as well as exec(). Hiding is let through in any case, since a dialog ends
// by being hidden.
void MaterialerfassungController::setVisible(bool sichtbar) {
    if (sichtbar && !bereit()) return;
    QDialog::setVisible(sichtbar);
}

// Looked up anew on each call, so an application has to stay active for as long as the window is
// open. Once ersatz_ is set it takes precedence over the active application.
DatenmodellApplikation& MaterialerfassungController::konfiguration() const {
    if (ersatz_) return *ersatz_->datenmodell();
    return *Datenmodell::datenmodell().aktiveApplikation()->datenmodell();
}

std::shared_ptr<Material> MaterialerfassungController::material() const {
    return erfassung_->material();
}

// ---- Building and filling ----

void MaterialerfassungController::aufbauen() {
    // Only creates, arranges and connects the widgets. The captions created empty here get their
    // texts from the configuration in the constructor, and the fields are filled by
    // aktualisierung().
    auto* layout = new QVBoxLayout(this);
    auto* raster = new QGridLayout;
    layout->addLayout(raster);

    ueberschriftUeberschrift_ =
        beschriftung(QStringLiteral("Überschrift"), "ueberschriftUeberschrift", this);
    ueberschrift_ = feld<TextFieldNotify>("ueberschrift", this);
    zwischensumme_ = feld<QCheckBox>("zwischensumme", this);
    zwischensumme_->setText(QStringLiteral("Zwischensumme"));
    auto* ueberschriftView = new QWidget(this);
    ueberschriftView->setObjectName(QStringLiteral("ueberschriftView"));
    auto* ueberschriftZeile = new QHBoxLayout(ueberschriftView);
    ueberschriftZeile->setContentsMargins(0, 0, 0, 0);
    ueberschriftZeile->addWidget(ueberschrift_, 1);
    ueberschriftZeile->addWidget(zwischensumme_);
    raster->addWidget(ueberschriftUeberschrift_, 0, 0);
    raster->addWidget(ueberschriftView, 0, 1, 1, 3);

    ueberschriftPosition_ = beschriftung(QString(), "ueberschriftPosition", this);
    position_ = feld<TextFieldNotify>("position", this);
    ueberschriftOrt_ = beschriftung(QString(), "ueberschriftOrt", this);
    ort_ = feld<TextFieldNotify>("ort", this);
    raster->addWidget(ueberschriftPosition_, 1, 0);
    raster->addWidget(position_, 1, 1);
    raster->addWidget(ueberschriftOrt_, 1, 2);
    raster->addWidget(ort_, 1, 3);

    ueberschriftArtikelnummer_ = beschriftung(QString(), "ueberschriftArtikelnummer", this);
    artikelnummer_ = feld<TextFieldNotify>("artikelnummer", this);
    eintragAnlegen_ = feld<QPushButton>("eintragAnlegen", this);
    eintragAnlegen_->setText(QStringLiteral("In Datenbank"));
    eintragAnlegenMitGruppenauswahl_ = feld<QComboBox>("eintragAnlegenMitGruppenauswahl", this);
    eintragAnlegenMitGruppenauswahl_->setToolTip(QStringLiteral("In Datenbank"));
    // activated is sent for a choice made by the user but not for setCurrentIndex, so the handler
    // can return the pull-down to its title without calling itself.
    connect(eintragAnlegenMitGruppenauswahl_, &QComboBox::activated, this,
            &MaterialerfassungController::aktionEintragAnlegenMitGruppenauswahl);
    infoArtikelUebernehmen_ = feld<QPushButton>("infoArtikelUebernehmen", this);
    infoArtikelUebernehmen_->setText(QStringLiteral("?"));
    connect(infoArtikelUebernehmen_, &QPushButton::clicked, this,
            &MaterialerfassungController::aktionInfoArtikelUebernehmen);
    auto* artikelnummerView = new QWidget(this);
    artikelnummerView->setObjectName(QStringLiteral("artikelnummerView"));
    auto* artikelnummerSpalte = new QVBoxLayout(artikelnummerView);
    artikelnummerSpalte->setContentsMargins(0, 0, 0, 0);
    artikelnummerSpalte->addWidget(ueberschriftArtikelnummer_);
    artikelnummerSpalte->addWidget(artikelnummer_);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(eintragAnlegen_);
    knoepfe->addWidget(eintragAnlegenMitGruppenauswahl_);
    knoepfe->addWidget(infoArtikelUebernehmen_);
    artikelnummerSpalte->addLayout(knoepfe);
    artikelnummerSpalte->addStretch();
    ueberschriftArtikelbezeichnung_ =
        beschriftung(QString(), "ueberschriftArtikelbezeichnung", this);
    artikelbezeichnung_ = feld<QPlainTextEdit>("artikelbezeichnung", this);
    artikelbezeichnung_->setTabChangesFocus(true);
    auto* artikelbezeichnungView = new QWidget(this);
    artikelbezeichnungView->setObjectName(QStringLiteral("artikelbezeichnungView"));
    auto* bezeichnungSpalte = new QVBoxLayout(artikelbezeichnungView);
    bezeichnungSpalte->setContentsMargins(0, 0, 0, 0);
    bezeichnungSpalte->addWidget(ueberschriftArtikelbezeichnung_);
    bezeichnungSpalte->addWidget(artikelbezeichnung_);
    auto* artikelZeile = new QHBoxLayout;
    artikelZeile->addWidget(artikelnummerView, 1);
    artikelZeile->addWidget(artikelbezeichnungView, 2);
    layout->addLayout(artikelZeile);

    // Quantity, unit, unit price with markup and tax rate side by side with equal widths.
    auto* werte = new QHBoxLayout;
    // Builds one block with the caption in row 0 and the field below it in row 1. The optional
    // zusatz, used for the help button of the unit, goes beside the field in column 1.
    auto spalteMit = [this, werte](const char* name, QLabel* label, QWidget* f,
                                   QWidget* zusatz = nullptr) {
        auto* view = new QWidget(this);
        view->setObjectName(QString::fromLatin1(name));
        auto* spalte = new QGridLayout(view);
        spalte->setContentsMargins(0, 0, 0, 0);
        spalte->addWidget(label, 0, 0);
        spalte->addWidget(f, 1, 0);
        if (zusatz) spalte->addWidget(zusatz, 1, 1);
        werte->addWidget(view, 1);
    };
    ueberschriftMenge_ = beschriftung(QString(), "ueberschriftMenge", this);
    menge_ = feld<QLineEdit>("menge", this);
    spalteMit("mengeView", ueberschriftMenge_, menge_);
    ueberschriftMengeneinheit_ =
        beschriftung(QStringLiteral("Einheit"), "ueberschriftMengeneinheit", this);
    einheit_ = feld<TextFieldNotify>("einheit", this);
    infoMengeneinheit_ = feld<QPushButton>("infoMengeneinheit", this);
    infoMengeneinheit_->setText(QStringLiteral("?"));
    connect(infoMengeneinheit_, &QPushButton::clicked, this,
            &MaterialerfassungController::aktionInfoMengeneinheit);
    spalteMit("einheitView", ueberschriftMengeneinheit_, einheit_, infoMengeneinheit_);
    ueberschriftEinzelpreis_ = beschriftung(QString(), "ueberschriftEinzelpreis", this);
    einzelpreis_ = feld<QLineEdit>("einzelpreis", this);
    spalteMit("einzelpreisView", ueberschriftEinzelpreis_, einzelpreis_);
    ueberschriftZuschlag_ =
        beschriftung(QStringLiteral("Aufschlag [%]"), "ueberschriftZuschlag", this);
    zuschlag_ = feld<QLineEdit>("zuschlag", this);
    spalteMit("zuschlagView", ueberschriftZuschlag_, zuschlag_);
    ueberschriftSteuersatz_ =
        beschriftung(QStringLiteral("Steuersatz"), "ueberschriftSteuersatz", this);
    steuersatz_ = feld<QLineEdit>("steuersatz", this);
    spalteMit("steuersatzView", ueberschriftSteuersatz_, steuersatz_);
    layout->addLayout(werte);

    auto* gesamtpreisView = new QWidget(this);
    gesamtpreisView->setObjectName(QStringLiteral("gesamtpreisView"));
    auto* gesamtZeile = new QHBoxLayout(gesamtpreisView);
    gesamtZeile->setContentsMargins(0, 0, 0, 0);
    ueberschriftGesamtpreis_ = beschriftung(QString(), "ueberschriftGesamtpreis", this);
    gesamtpreis_ = feld<TextFieldNotify>("gesamtpreis", this);
    gesamtpreisberechnung_ = feld<QCheckBox>("gesamtpreisberechnung", this);
    gesamtpreisberechnung_->setText(QStringLiteral("berechnen"));
    // clicked is not sent for setChecked, so anzeigen() can set the box without starting another
    // recomputation.
    connect(gesamtpreisberechnung_, &QCheckBox::clicked, this,
            &MaterialerfassungController::aktionBerechnungGesamtpreisGeaendert);
    gesamtZeile->addWidget(ueberschriftGesamtpreis_);
    gesamtZeile->addWidget(gesamtpreis_, 1);
    gesamtZeile->addWidget(gesamtpreisberechnung_);
    layout->addWidget(gesamtpreisView);

    teilmengen_ = new Teilmengentabelle(this, this);
    teilmengen_->setObjectName(QStringLiteral("teilmengen"));
    // Columns 1, 3, 5 and 8 can be typed into, while the others only show what erfassung_
    // supplies. The loops that fill the rows and set the widths repeat the number 9, so a further
    // column has to be added there too.
    teilmengen_->setColumnCount(9);
    teilmengen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    teilmengen_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    teilmengen_->verticalHeader()->hide();
    teilmengen_->horizontalHeader()->setSectionsClickable(true);
    teilmengen_->horizontalHeader()->setHighlightSections(false);
    // Created once and kept, since clearContents leaves header items in place.
    // beschriftungenAnzeigen and teilmengenspalte use them without a test for null.
    for (int spalte = 0; spalte < 9; ++spalte)
        teilmengen_->setHorizontalHeaderItem(spalte, new QTableWidgetItem);
    // The triggers act only on cells flagged as editable, and teilmengenzeileNeuLaden sets that
    // flag column by column.
    teilmengen_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    connect(teilmengen_, &QTableWidget::itemChanged, this,
            &MaterialerfassungController::zelleGeaendert);
    connect(teilmengen_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MaterialerfassungController::aktionTeilmengeAuswahl);
    // The viewport is watched rather than the table, because a vertical scroll bar that appears
    // narrows the viewport without resizing the table.
    teilmengen_->viewport()->installEventFilter(this);
    auto* loeschenAktion = new QAction(QStringLiteral("Löschen"), teilmengen_);
    loeschenAktion->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    // With WidgetShortcut the keys count only while the table itself has the focus. In an open
    // cell editor Delete and Backspace go on editing the text instead of removing the row.
    loeschenAktion->setShortcutContext(Qt::WidgetShortcut);
    connect(loeschenAktion, &QAction::triggered, this, [this] {
        if (loeschenMoeglich()) loeschen();
    });
    teilmengen_->addAction(loeschenAktion);
    auto* teilmengenView = new QWidget(this);
    teilmengenView->setObjectName(QStringLiteral("teilmengenView"));
    auto* teilmengenSpalte = new QVBoxLayout(teilmengenView);
    teilmengenSpalte->setContentsMargins(0, 0, 0, 0);
    teilmengenSpalte->addWidget(teilmengen_);
    layout->addWidget(teilmengenView, 1);

    unsichtbarerFokus_ = new QWidget(this);
    unsichtbarerFokus_->setObjectName(QStringLiteral("unsichtbarerFokus"));
    // Takes the focus when code wants a field to end its editing. ClickFocus keeps it out of the
    // Tab order, and at size zero it cannot be clicked either, so only setFocus gets there.
    unsichtbarerFokus_->setFocusPolicy(Qt::ClickFocus);
    unsichtbarerFokus_->setFixedSize(0, 0);

    auto* knopfzeile = new QHBoxLayout;
    knopfzeile->addWidget(unsichtbarerFokus_);
    knopfzeile->addStretch();
    abbrechen_ = feld<QPushButton>("abbrechen", this);
    abbrechen_->setText(QStringLiteral("Abbrechen"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Abbrechen would then
    // take over the role of default button from Fertig on getting the focus.
    abbrechen_->setAutoDefault(false);
    fertig_ = feld<QPushButton>("fertig", this);
    fertig_->setText(QStringLiteral("Fertig"));
    fertig_->setDefault(true);
    connect(abbrechen_, &QPushButton::clicked, this, &MaterialerfassungController::aktionAbbrechen);
    connect(fertig_, &QPushButton::clicked, this, &MaterialerfassungController::aktionFertig);
    knopfzeile->addWidget(abbrechen_);
    knopfzeile->addWidget(fertig_);
    layout->addLayout(knopfzeile);

    // Numbers, the unit and the amounts keep the room their content needs: beside a caption
    // it is the caption that gives way, or the window that grows.
    const Datenmodell& d = Datenmodell::datenmodell();
    Feldbreite::setzen(position_, {QStringLiteral("99.99")});
    Feldbreite::setzen(menge_, {Materialerfassung::mengeText(9999.25)});
    Feldbreite::setzen(einheit_, {QStringLiteral("Stück")});
    Feldbreite::setzen(einzelpreis_, {d.getCurrencyText(99999.99)});
    Feldbreite::setzen(zuschlag_, {Materialerfassung::zuschlagText(99.25)});
    Feldbreite::setzen(steuersatz_, {QStringLiteral("19,5 %")});
    Feldbreite::setzen(gesamtpreis_, {d.getCurrencyText(999999.99)});
    // The place shares its row with a caption too: a storey or a room stays readable.
    Feldbreite::setzen(ort_, {QStringLiteral("Obergeschoss")});

    // Begin and end of editing in the fields whose texts the window follows.
    for (QWidget* f : std::initializer_list<QWidget*>{
             ueberschrift_, position_, ort_, artikelnummer_, menge_, einheit_, einzelpreis_,
             gesamtpreis_, steuersatz_, zuschlag_})
        f->installEventFilter(this);
    artikelbezeichnung_->installEventFilter(this);

    // Tab order: the fields from top to bottom, each with the buttons beside it; Tab leaves
    // the partial-quantity table instead of moving from cell to cell.
    teilmengen_->setTabKeyNavigation(false);
    // Both ways into the material database are listed although the constructor hides one of them.
    // Tab passes over hidden widgets, so one list serves both cases.
    QWidget* const reihenfolge[] = {ueberschrift_,
                                    zwischensumme_,
                                    position_,
                                    ort_,
                                    artikelnummer_,
                                    eintragAnlegen_,
                                    eintragAnlegenMitGruppenauswahl_,
                                    infoArtikelUebernehmen_,
                                    artikelbezeichnung_,
                                    menge_,
                                    einheit_,
                                    infoMengeneinheit_,
                                    einzelpreis_,
                                    zuschlag_,
                                    steuersatz_,
                                    gesamtpreis_,
                                    gesamtpreisberechnung_,
                                    teilmengen_,
                                    abbrechen_,
                                    fertig_};
    // Each call places one widget behind its predecessor, so the pairs must be linked from front
    // to back. The 20 widgets make 19 pairs, and i + 1 keeps the last index inside the array.
    for (std::size_t i = 0; i + 1 < std::size(reihenfolge); ++i)
        setTabOrder(reihenfolge[i], reihenfolge[i + 1]);
}

// Shows the state of erfassung_ afresh, at opening and again when aktionFertig goes on with a
// further new line. The labels are copied on their own because anzeigen() does not handle them,
// and this must happen before beschriftungenAnzeigen() draws them.
void MaterialerfassungController::aktualisierung() {
    const Materialeingaben e = erfassung_->aktualisierung();
    anzeigen(e);
    beschriftungen_ = e.beschriftungen;
    // A total that is computed cannot be typed. aktionBerechnungGesamtpreisGeaendert keeps to the
    // same rule when the box is clicked.
    gesamtpreis_->setEnabled(!e.gesamtpreisberechnung);
    zwischensumme_->setEnabled(erfassung_->zwischensummeAktiv());
    ueberschrift_->setEnabled(erfassung_->ueberschriftAktiv());
    // The heading of an existing line can only be picked.
    ueberschrift_->setReadOnly(!erfassung_->neuanlage());
    teilmengenNeuLaden();
    beschriftungenAnzeigen();
}

// Takes the texts as they stand in the fields, without parsing them. The result is a copy:
// changing it has no effect until it goes to anzeigen() or to erfassung_.
Materialeingaben MaterialerfassungController::eingaben() const {
    Materialeingaben e;
    e.bezeichnung = artikelbezeichnung_->toPlainText();
    e.artikelnummer = artikelnummer_->text();
    e.menge = menge_->text();
    e.einheit = einheit_->text();
    e.ort = ort_->text();
    e.einzelpreis = einzelpreis_->text();
    e.gesamtpreis = gesamtpreis_->text();
    e.steuersatz = steuersatz_->text();
    e.position = position_->text();
    e.zuschlag = zuschlag_->text();
    e.ueberschrift = ueberschrift_->text();
    e.gesamtpreisberechnung = gesamtpreisberechnung_->isChecked();
    e.zwischensumme = zwischensumme_->isChecked();
    // Taken from beschriftungen_ and not from the header, where an empty label appears as the
    // placeholder and would be saved as a real one.
    e.beschriftungen = beschriftungen_;
    return e;
}

void MaterialerfassungController::anzeigen(const Materialeingaben& e) {
    // The same test as in setzen: setPlainText would throw away the caret position and the undo
    // steps even if the text were the same.
    if (artikelbezeichnung_->toPlainText() != e.bezeichnung)
        artikelbezeichnung_->setPlainText(e.bezeichnung);
    setzen(artikelnummer_, e.artikelnummer);
    setzen(menge_, e.menge);
    setzen(einheit_, e.einheit);
    setzen(ort_, e.ort);
    setzen(einzelpreis_, e.einzelpreis);
    setzen(gesamtpreis_, e.gesamtpreis);
    setzen(steuersatz_, e.steuersatz);
    setzen(position_, e.position);
    setzen(zuschlag_, e.zuschlag);
    setzen(ueberschrift_, e.ueberschrift);
    gesamtpreisberechnung_->setChecked(e.gesamtpreisberechnung);
    zwischensumme_->setChecked(e.zwischensumme);
}

// ---- Partial-quantity table ----

void MaterialerfassungController::teilmengenNeuLaden() {
    // Filling the cells makes the table send itemChanged just as typing does. zelleGeaendert
    // returns at once while this flag is set; otherwise each loaded cell would count as an edit.
    aufbau_ = true;
    const int n = int(erfassung_->teilmengen()->size());
    teilmengen_->clearContents();
    // One row more than there are partial quantities. With three of them, rows 0 to 2 show them
    // and row 3 holds the plus button, so a row number taken from the table has to be checked
    // against teilmengen()->size() before it is used.
    teilmengen_->setRowCount(n + 1);
    for (int zeile = 0; zeile < n; ++zeile) teilmengenzeileNeuLaden(zeile);
    auto* neu = new QPushButton(QStringLiteral("+"), teilmengen_);
    neu->setObjectName(QStringLiteral("auswahl"));
    neu->setToolTip(QStringLiteral("Neue Teilmenge"));
    neu->setAutoDefault(false);
    // Keeps the button out of the Tab order, which leads from the table to Abbrechen.
    neu->setFocusPolicy(Qt::NoFocus);
    connect(neu, &QPushButton::clicked, this, &MaterialerfassungController::aktionTeilmengeNeu);
    teilmengen_->setCellWidget(n, 0, neu);
    for (int spalte = 1; spalte < 9; ++spalte) {
        auto* leer = new QTableWidgetItem;
        // Enabled and nothing else: these cells of the plus row can be neither selected, edited
        // nor dragged.
        leer->setFlags(Qt::ItemIsEnabled);
        teilmengen_->setItem(n, spalte, leer);
    }
    aufbau_ = false;
    spaltenbreitenSetzen();
}

void MaterialerfassungController::teilmengenzeileNeuLaden(int zeile) {
    // Runs both inside teilmengenNeuLaden, where the flag is already set, and on its own. Clearing
    // it here instead of restoring it would make a full reload treat the second row's cells as
    // typed by the user.
    const bool vorher = aufbau_;
    aufbau_ = true;
    for (int spalte = 0; spalte < 9; ++spalte) {
        QTableWidgetItem* item = teilmengen_->item(zeile, spalte);
        // Items are missing only after clearContents. When a row is merely refreshed its items are
        // used again.
        if (!item) {
            item = new QTableWidgetItem;
            teilmengen_->setItem(zeile, spalte, item);
        }
        // Shows the value as erfassung_ words it, which also replaces what the user typed in the
        // cell.
        item->setText(erfassung_->zelltext(zeile, spalte));
        const bool editierbar = spalte == 1 || spalte == 3 || spalte == 5 || spalte == 8;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                       (editierbar ? Qt::ItemIsEditable : Qt::NoItemFlags));
        item->setTextAlignment(spalte == 8 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                           : Qt::Alignment(Qt::AlignCenter));
    }
    aufbau_ = vorher;
}

void MaterialerfassungController::beschriftungenAnzeigen() {
    for (std::size_t i = 0; i < 4; ++i) {
        QTableWidgetItem* kopf =
            teilmengen_->horizontalHeaderItem(Materialerfassung::kBeschriftungsspalten[i]);
        const QString& text = beschriftungen_[i];
        // The colour changes along with the text, so that an empty label can be told from one that
        // really reads like the placeholder.
        kopf->setText(text.isEmpty() ? kPlatzhalter : text);
        kopf->setForeground(text.isEmpty() ? palette().brush(QPalette::PlaceholderText)
                                           : palette().brush(QPalette::ButtonText));
    }
    teilmengen_->horizontalHeaderItem(8)->setText(
        konfiguration().ueberschriftTeilmengenkommentarAusgabe());
}

QString MaterialerfassungController::teilmengenspalte(int spalte) const {
    // Searches by column because beschriftungen_ is indexed by the position within
    // kBeschriftungsspalten, not by the column number. An empty label comes back empty, so the
    // text entry does not start with the placeholder.
    for (std::size_t i = 0; i < 4; ++i)
        if (Materialerfassung::kBeschriftungsspalten[i] == spalte) return beschriftungen_[i];
    return spalte == 8 ? teilmengen_->horizontalHeaderItem(8)->text() : QString();
}

void MaterialerfassungController::spaltenbreitenSetzen() {
    const int w = std::max(
        0, Materialerfassung::teilmengenwertspaltenbreite(teilmengen_->viewport()->width()));
    // Columns 0, 2, 4 and 6 are 17 pixels wide, 1, 3, 5 and 7 get w and the comment in column 8
    // gets twice that. For w = 100 this makes 4 * 17 + 4 * 100 + 200 = 668 pixels.
    for (int spalte = 0; spalte < 9; ++spalte)
        teilmengen_->setColumnWidth(spalte, spalte == 8 ? 2 * w : spalte % 2 == 0 ? 17 : w);
}

// To be called after the partial quantities in erfassung_ have changed. The fields go through
// erfassung_ for recomputation and are shown again before the table is refreshed. ganzeTabelle is
// needed when the number of rows has changed; without it the rows are rewritten in place and the
// plus button stays.
void MaterialerfassungController::teilmengenAenderung(bool ganzeTabelle) {
    Materialeingaben e = eingaben();
    erfassung_->teilmengenAenderung(e);
    anzeigen(e);
    if (ganzeTabelle) {
        teilmengenNeuLaden();
    } else {
        for (int zeile = 0; zeile < erfassung_->teilmengen()->size(); ++zeile)
            teilmengenzeileNeuLaden(zeile);
    }
}

void MaterialerfassungController::aktionTeilmengeNeu() {
    erfassung_->teilmengeNeu();
    teilmengenAenderung(true);
}

void MaterialerfassungController::zelleGeaendert(QTableWidgetItem* item) {
    if (aufbau_ || !item) return;
    // The row whose cell was edited, whatever is selected meanwhile.
    const int zeile = item->row();
    // True means that erfassung_ has taken the text over. The total is emptied before
    // teilmengenAenderung reads the fields, so the old amount does not enter the recomputation.
    if (erfassung_->teilmengeBearbeitet(zeile, item->column(), item->text())) {
        gesamtpreis_->setText(QString());
        teilmengenAenderung(false);
    } else if (zeile < erfassung_->teilmengen()->size()) {
        // A text that was not taken over is replaced by the stored value, but only after the table
        // has finished with the current change. Rows may have gone by then, hence the second test
        // of the row. With the window as context the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, [this, zeile] {
            if (zeile < erfassung_->teilmengen()->size()) teilmengenzeileNeuLaden(zeile);
        });
    }
}

bool MaterialerfassungController::loeschenMoeglich() const {
    const QWidget* fokus = QApplication::focusWidget();
    // The focus has to be on the table or on a widget inside it, so a row left selected is not
    // deleted while the user is working in another field.
    if (!fokus || (fokus != teilmengen_ && !teilmengen_->isAncestorOf(fokus))) return false;
    const QList<int> zeilen = zwischenablage::selektierteZeilen(teilmengen_);
    // Exactly one row, and not the plus row: with three partial quantities row 3 is refused.
    return zeilen.size() == 1 && zeilen.first() < erfassung_->teilmengen()->size();
}

void MaterialerfassungController::loeschen() {
    if (!loeschenMoeglich()) return;
    // loeschenMoeglich has just made sure that a single row is selected, so the first index is
    // enough to name it.
    const int zeile = teilmengen_->selectionModel()->selectedIndexes().first().row();
    if (erfassung_->teilmengeLoeschen(zeile)) teilmengenAenderung(true);
}

bool MaterialerfassungController::zeilenZiehen(const QList<int>& zeilen) {
    // dragErlaubt judges the whole selection before its first row is read and remembered for the
    // drop.
    if (!Zeilenverschiebung::dragErlaubt(zeilen, erfassung_->teilmengen()->size())) return false;
    dragRow_ = zeilen.first();
    return true;
}

bool MaterialerfassungController::ablageErlaubt(int zeile, bool oberhalb) const {
    // Only a place between rows counts; a drop onto a row is refused whatever erfassung_ would say
    // to it.
    return oberhalb && erfassung_->verschiebenErlaubt(dragRow_, zeile);
}

bool MaterialerfassungController::ablegen(int zeile, bool oberhalb) {
    // Checked again although the hovering drag was checked already, since the drop can come at
    // another place than the last move. After the move only the table is rebuilt, and the other
    // fields keep their texts.
    if (!ablageErlaubt(zeile, oberhalb) || !erfassung_->verschieben(dragRow_, zeile)) return false;
    teilmengenNeuLaden();
    return true;
}

void MaterialerfassungController::aktionTeilmengeAuswahl(int spalte) {
    // 0 means that the click has no effect, 2 opens the text entry and any other value the list of
    // earlier labels. The column clicked is later read back with beschriftungsspalte(), so this
    // call has to come before either window opens.
    const int art = erfassung_->spaltenklick(spalte);
    if (art == 0) return;
    // Ends the editing of a field that has the focus, together with its recomputation, before the
    // picker opens.
    unsichtbarerFokus_->setFocus(Qt::OtherFocusReason);
    QHeaderView* kopf = teilmengen_->horizontalHeader();
    // The position within the viewport allows for scrolling, so the rectangle matches the section
    // as it appears on the screen.
    const QRect rechteck(kopf->sectionViewportPosition(spalte), 0, kopf->sectionSize(spalte),
                         kopf->height());
    if (art == 2) {
        texteingabeEinblenden(rechteck);
        return;
    }
    // The only picker opened with loeschbar set, which is why loeschungenStarten accepts nothing
    // but the header as context.
    historienauswahlEinblenden(kopf, rechteck, erfassung_->beschriftungshistorie(spalte),
                               konfiguration().suchtextTeilmengenueberschrift(), 1, true,
                               kPlatzhalter);
}

void MaterialerfassungController::texteingabeFertig(const QString& text) {
    // Serves the text entry and the list of earlier labels alike. The column is the one of the
    // last header click, and the new label reaches erfassung_ with the next eingaben().
    const int spalte = erfassung_->beschriftungsspalte();
    for (std::size_t i = 0; i < 4; ++i)
        if (Materialerfassung::kBeschriftungsspalten[i] == spalte) beschriftungen_[i] = text;
    beschriftungenAnzeigen();
}

// ---- Fields ----

bool MaterialerfassungController::eventFilter(QObject* objekt, QEvent* ereignis) {
    // The filter runs before the widget sees its event and passes the event on in all cases, so
    // the fields keep their normal behaviour.
    if (objekt == teilmengen_->viewport() && ereignis->type() == QEvent::Resize) {
        spaltenbreitenSetzen();
    } else if (ereignis->type() == QEvent::FocusIn) {
        bearbeitungBeginnt(objekt);
        // The description is a QPlainTextEdit and not a TextFieldNotify like the other fields that
        // offer a picker, so its focus is reported from here.
        if (objekt == artikelbezeichnung_)
            Fokusmeldung::melden(artikelbezeichnung_,
                                 static_cast<QFocusEvent*>(ereignis)->reason());
    } else if (ereignis->type() == QEvent::FocusOut) {
        bearbeitungEndet(objekt);
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void MaterialerfassungController::bearbeitungBeginnt(QObject* feld) {
    // One text is enough for all fields, as only one of them can have the focus at a time.
    if (auto* zeile = qobject_cast<QLineEdit*>(feld))
        letzteEingabe_ = zeile->text();
    else if (feld == artikelbezeichnung_)
        letzteEingabe_ = artikelbezeichnung_->toPlainText();
}

void MaterialerfassungController::bearbeitungEndet(QObject* feld) {
    // Of the filtered fields only quantity, markup and unit price start a computation on being
    // left. The last two pass on the text from the start of editing, so that the old value can be
    // compared with the new one.
    if (feld != menge_ && feld != zuschlag_ && feld != einzelpreis_) return;
    Materialeingaben e = eingaben();
    if (feld == menge_)
        Materialerfassung::aktualisierungGesamtpreis(e);
    else if (feld == zuschlag_)
        Materialerfassung::zuschlagGeaendert(e, letzteEingabe_);
    else
        Materialerfassung::einzelpreisGeaendert(e, letzteEingabe_);
    anzeigen(e);
    // The text now shown becomes the basis for comparison. If the end of editing is handled again
    // without a change in between, old and new text are the same.
    if (auto* zeile = qobject_cast<QLineEdit*>(feld)) letzteEingabe_ = zeile->text();
}

void MaterialerfassungController::aktionBerechnungGesamtpreisGeaendert() {
    // The field is enabled or disabled first, then the total is brought up to date with the new
    // setting of the box.
    gesamtpreis_->setEnabled(!gesamtpreisberechnung_->isChecked());
    Materialeingaben e = eingaben();
    Materialerfassung::aktualisierungGesamtpreis(e);
    anzeigen(e);
}

// ---- Material database ----

void MaterialerfassungController::aktionEintragAnlegen() {
    if (Alerts::zeigen(this, QStringLiteral("Eintrag in Datenbank hinzufügen"),
                       QStringLiteral("Soll der aktuelle Materialeintrag in die Datenbank "
                                      "aufgenommen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0)
        eintragAnlegen(0);
}

void MaterialerfassungController::aktionEintragAnlegenMitGruppenauswahl(int index) {
    // The pull-down shows its empty title item again; that item names no group.
    eintragAnlegenMitGruppenauswahl_->setCurrentIndex(0);
    // Index 0 is the title. The groups follow from index 1, so choosing index 2 enters into group
    // 1 below.
    if (index <= 0 || index >= eintragAnlegenMitGruppenauswahl_->count()) return;
    const QString gruppe = eintragAnlegenMitGruppenauswahl_->itemText(index);
    if (Alerts::zeigen(this, QStringLiteral("Eintrag in Datenbank hinzufügen"),
                       QStringLiteral("Soll der aktuelle Materialeintrag in die Datenbank '%1' "
                                      "aufgenommen werden?")
                           .arg(gruppe),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0)
        eintragAnlegen(index - 1);
}

void MaterialerfassungController::eintragAnlegen(qint64 gruppe) {
    // Enters the texts as they stand in the window, whether or not the line has been taken over
    // with Fertig. gruppe counts from 0.
    erfassung_->eintragAnlegen(eingaben(), gruppe);
}

void MaterialerfassungController::aktionInfoMengeneinheit() {
    Infopopover::zeigen(kInfoMengeneinheit, einheit_, QSize(300, 150), 1, false, this);
}

void MaterialerfassungController::aktionInfoArtikelUebernehmen() {
    Infopopover::zeigen(kInfoArtikel, infoArtikelUebernehmen_, QSize(300, 150), 1, false, this);
}

// ---- Finish and cancel ----

void MaterialerfassungController::aktionFertig() {
    // Comes before anything is taken over, so the window stays open with its contents and the user
    // can correct the rows.
    if (!erfassung_->teilmengenKonsistent()) {
        Alerts::hinweis(
            this, QStringLiteral("Teilmengeneingabe"),
            QStringLiteral("Die Teilmengen sind hinsichtlich ihres Ausfüllgrads als Längen, "
                           "Flächen oder Volumen nicht konsistent. Die abschließende "
                           "Mengenberechnung kann jedoch nur ausgeführt werden, wenn die "
                           "Teilmengen alle entweder als Längen-, Flächen- oder Volumenangabe "
                           "vorliegen."));
        return;
    }
    // Read before uebernehmen runs, because the question about a further line depends on what the
    // line was up to then.
    const bool neu = erfassung_->neuanlage();
    // The field being edited ends its editing (and its recomputation) first.
    unsichtbarerFokus_->setFocus(Qt::OtherFocusReason);
    // Normally leaving the field has already run bearbeitungEndet through the event filter. If the
    // focus has stayed where it was, that is made up for here, or the last number typed would be
    // taken over without its recomputation.
    if (QWidget* fokus = focusWidget(); fokus && fokus != unsichtbarerFokus_)
        bearbeitungEndet(fokus);
    Materialeingaben e = eingaben();
    // Computed once more from the final texts and shown before being taken over, so the line gets
    // the same values that the window displays.
    Materialerfassung::aktualisierungGesamtpreis(e);
    anzeigen(e);
    erfassung_->uebernehmen(e);
    uebernommen_ = true;
    // An existing line is finished with this. The question whether to go on is asked only after a
    // new one.
    if (!neu) {
        schliessen(1);
        return;
    }
    if (Alerts::zeigen(this, QStringLiteral("Erfassung fortsetzen?"), QString(),
                       {QStringLiteral("Fertig"), QStringLiteral("Eintrag hinzufügen")}, 0) == 0) {
        schliessen(1);
        return;
    }
    // Starts the next new line in the same window. uebernommen_ stays set, so cancelling that line
    // still returns 1 for the one already taken over.
    erfassung_->initialisierung();
    aktualisierung();
}

void MaterialerfassungController::aktionAbbrechen() {
    // The question appears only if something differs from the stored state, and any answer other
    // than the first button keeps the window open.
    if (!erfassung_->unveraendert(eingaben()) &&
        Alerts::zeigen(this, QStringLiteral("Verwerfen der Änderungen"),
                       QStringLiteral("Sollen die Eingaben verworfen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    schliessen(uebernommen_ ? 1 : 0);
}

// QDialog calls reject() for Escape and when the window is closed by its frame, so these ways out
// ask about unsaved input as the button does.
void MaterialerfassungController::reject() { aktionAbbrechen(); }

void MaterialerfassungController::schliessen(int ergebnis) {
    // Lets the window close once only. The flag is set before the pickers are closed, so a focus
    // report that this causes cannot open a new one.
    if (geschlossen_) return;
    geschlossen_ = true;
    Benachrichtigungen::zentrale().entfernen(this);
    Datenmodell::datenmodell().setRectMaterialerfassung(QRectF(geometry()));
    if (textauswahl_) textauswahl_->window()->close();
    if (texteingabe_ && texteingabe_->popover()) texteingabe_->popover()->close();
    // Called directly, since reject() would lead back into aktionAbbrechen and its question.
    QDialog::done(ergebnis);
}

// ---- Pickers ----

void MaterialerfassungController::notificationBecomeFirstReponder(QObject* sender) {
    // Reports may arrive while the window is closing, and a sender matching none of the fields
    // below falls through without effect.
    if (geschlossen_ || !sender) return;
    DatenmodellApplikation& k = konfiguration();
    auto historie = [&](TextFieldNotify* feld, const std::shared_ptr<QStringList>& liste,
                        const QString& suchtext, QLabel* titel) {
        // No list opens over an open picker, nor when the history is missing or holds nothing to
        // choose. The user then simply types into the field.
        if (auswahlOffen_ || !liste || !Textbausteinzeilen::etwasZuWaehlen(*liste)) return;
        historienauswahlEinblenden(feld, feld->rect(), liste, suchtext, 3, false, titel->text());
    };
    // Article number and description share the catalogue, since one chosen row fills several
    // fields. The sender becomes the anchor, so the picker opens at the field the user entered.
    if (sender == artikelnummer_ || sender == artikelbezeichnung_) {
        if (!auswahlOffen_) materialauswahlEinblenden(static_cast<QWidget*>(sender));
    } else if (sender == ueberschrift_) {
        ueberschriftauswahlEinblenden();
    } else if (sender == einheit_) {
        historie(einheit_, k.historieMaterialmengeneinheiten(), k.suchtextMengeneinheit(),
                 ueberschriftMengeneinheit_);
    } else if (sender == position_) {
        historie(position_, k.historieMaterialPosition(), k.suchtextPosition(),
                 ueberschriftPosition_);
    } else if (sender == ort_) {
        historie(ort_, k.historieMaterialOrt(), k.suchtextOrt(), ueberschriftOrt_);
    } else if (sender == gesamtpreis_) {
        historie(gesamtpreis_, k.historieMaterialGesamtpreis(), k.suchtextMaterialGesamtpreis(),
                 ueberschriftGesamtpreis_);
    }
}

void MaterialerfassungController::materialauswahlEinblenden(QWidget* feld) {
    DatenmodellApplikation& k = konfiguration();
    const auto katalog = k.material();
    if (!katalog || !k.materialauswahlVorhanden()) return;
    // The picker makes its rows from the compact groups, a large catalogue in slices.
    const QList<Zeilenspeicher>& gruppen = katalog->materialauswahl();
    // Names and groups must match in number. Missing names are filled up with empty ones, and
    // mid() below cuts off surplus ones: three groups with one name give that name and two empty
    // ones.
    QStringList namen = katalog->materialauswahlGruppen();
    while (namen.size() < gruppen.size()) namen.append(QString());
    const QStringList spalten{k.ueberschriftArtikelbezeichnungAusgabe(),
                              k.ueberschriftArtikelnummerAusgabe(),
                              RessourcenManager::man()->textZuIdentifizierer(
                                  QStringLiteral("TextUeberschriftVerpackungseinheit")),
                              k.ueberschriftEinzelpreisAusgabe(),
                              k.ueberschriftGesamtpreisAusgabe(),
                              k.ueberschriftSteuersatzAusgabe(),
                              QStringLiteral("Aufschlag [%]")};
    // A field without a screen is treated as if on one 1440 pixels wide, so that a width can still
    // be computed.
    const double schirm = feld->screen() ? feld->screen()->geometry().width() : 1440;
    const int breite = Materialerfassung::materialauswahlBreite(gruppen.size(), width(), schirm);
    auswahlZeigen(feld, feld->rect(), 3, gruppen, namen.mid(0, gruppen.size()), spalten,
                  k.ueberschriftMaterialAusgabe(), k.suchtextMaterial(), false, breite,
                  k.materialauswahlGruppe());
}

void MaterialerfassungController::historienauswahlEinblenden(
    QWidget* anker, const QRect& rechteck, const std::shared_ptr<QStringList>& historie,
    const QString& suchtext, int kante, bool loeschbar, const QString& titel) {
    // Each text becomes a row with a single cell, and all of them form one unnamed group. A null
    // history gives an empty list, not an error.
    Zeilenspeicher zeilen;
    if (historie)
        for (const QString& text : *historie) zeilen.append(QStringList{text});
    auswahlZeigen(anker, rechteck, kante, {zeilen}, {}, {}, titel, suchtext, loeschbar,
                  Materialerfassung::historienauswahlBreite(rechteck.width()), 0);
}

void MaterialerfassungController::ueberschriftauswahlEinblenden() {
    // No value means that there is nothing to offer at the moment, 1 offers the headings used
    // earlier and any other step the headings that erfassung_ lists.
    const std::optional<int> schritt = erfassung_->ueberschriftauswahlSchritt();
    if (!schritt) return;
    const QString titel = ueberschriftUeberschrift_->text();
    if (*schritt == 1) {
        historienauswahlEinblenden(ueberschrift_, ueberschrift_->rect(),
                                   konfiguration().historieMaterialUeberschrift(), QString(), 3,
                                   false, titel);
        return;
    }
    Zeilenspeicher zeilen;
    for (const QString& text : erfassung_->ueberschriften()) zeilen.append(QStringList{text});
    // nullopt leaves the search field of the picker as it is, whereas a given text would be
    // entered into it.
    auswahlZeigen(ueberschrift_, ueberschrift_->rect(), 3, {zeilen}, {}, {}, titel, std::nullopt,
                  false, Materialerfassung::historienauswahlBreite(ueberschrift_->width()), 0);
}

void MaterialerfassungController::auswahlFertig(const QStringList& eintrag, const QString& suchtext,
                                                int gruppe) {
    // The widget that opened the picker decides where the row goes and which search text is
    // stored. If no context is set, none of the branches applies and the answer has no effect.
    QWidget* kontext = eingabekontext_;
    // value() gives an empty text for a row without cells, where at() would be out of range.
    const QString r0 = eintrag.value(0);
    DatenmodellApplikation& k = konfiguration();
    if (kontext == artikelnummer_ || kontext == artikelbezeichnung_) {
        // A catalogue row can affect several fields, so it is worked into a full snapshot. The
        // pickers with one column set their single field directly.
        Materialeingaben e = eingaben();
        Materialerfassung::katalogzeileUebernehmen(e, eintrag);
        anzeigen(e);
        k.setSuchtextMaterial(suchtext);
        k.setMaterialauswahlGruppe(gruppe);
    } else if (kontext == ueberschrift_) {
        ueberschrift_->setText(r0);
        k.setSuchtextMaterialueberschrift(suchtext);
        // A value comes back only if the choice determines the subtotal box; otherwise the box
        // keeps its tick and its enabled state.
        if (const std::optional<bool> flag = erfassung_->ueberschriftGewaehlt(r0)) {
            zwischensumme_->setChecked(*flag);
            zwischensumme_->setEnabled(true);
        }
    } else if (kontext == position_) {
        position_->setText(r0);
        k.setSuchtextPosition(suchtext);
    } else if (kontext == einheit_) {
        einheit_->setText(r0);
        k.setSuchtextMengeneinheit(suchtext);
    } else if (kontext == ort_) {
        ort_->setText(r0);
        k.setSuchtextOrt(suchtext);
    } else if (kontext == gesamtpreis_) {
        gesamtpreis_->setText(r0);
        k.setSuchtextMaterialGesamtpreis(suchtext);
    } else if (kontext == teilmengen_->horizontalHeader()) {
        texteingabeFertig(r0);
        k.setSuchtextTeilmengenueberschrift(suchtext);
    }
}

void MaterialerfassungController::loeschungStarten(const QStringList& eintrag) {
    loeschungenStarten({eintrag});
}

void MaterialerfassungController::loeschungenStarten(const QList<QStringList>& eintraege) {
    // Only the header labels can be deleted from their history. A request while another field is
    // the context is dropped, so it cannot touch the wrong list.
    if (eingabekontext_ != teilmengen_->horizontalHeader()) return;
    // The entries are taken out of the shared list itself, so the next picker for this column no
    // longer offers them.
    if (const auto historie = erfassung_->beschriftungshistorie(erfassung_->beschriftungsspalte()))
        Textbausteinzeilen::ersteZellenEntfernen(*historie, eintraege);
}

void MaterialerfassungController::auswahlGeschlossen() {
    // Runs once the picker is destroyed. Until the flag is cleared the fields that test it open no
    // further picker.
    auswahlOffen_ = false;
    eingabekontext_ = nullptr;
    textauswahl_ = nullptr;
}

void MaterialerfassungController::auswahlZeigen(
    QWidget* anker, const QRect& rechteck, int kante, const QList<Zeilenspeicher>& gruppen,
    const QStringList& gruppennamen, const QStringList& spaltennamen, const QString& titel,
    const std::optional<QString>& suchtext, bool loeschbar, int breite, int gruppe) {
    angebot_ = Angebot{titel, gruppen, loeschbar, breite};
    // Stored before the picker is shown, because its answer carries no hint of the field it is
    // meant for.
    eingabekontext_ = anker;
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setObjectName(QStringLiteral("textauswahl"));
    auswahl->setGruppen(gruppennamen);
    auswahl->setSpaltennamen(spaltennamen);
    // A long list comes in slices while the picker already shows: keys typed meanwhile wait
    // for the rows, a search typed meanwhile applies when they are in.
    auswahl->aktualisierenAus(gruppen);
    auto* antwort = new Auswahlantwort(this);
    auswahl->setDelegate(antwort);
    auswahl->setLoeschbar(loeschbar);
    auswahl->setGruppe(gruppe);
    auswahl->ueberschrift()->setText(titel);
    if (suchtext) auswahl->suche()->setText(*suchtext);
    textauswahl_ = auswahl;
    // Set before the picker is shown, since showing it can move the focus and so bring a new
    // report from a field.
    auswahlOffen_ = true;
    // The popover deletes the picker when it closes, after a pick or without one.
    connect(auswahl, &QObject::destroyed, this, [this, antwort] {
        // The context is cleared only here, so eingabekontext_ still names the field while
        // auswahlFertig handles a choice.
        antwort->deleteLater();
        auswahlGeschlossen();
    });
    // The picker places itself below its anchor, or above it where the screen has no room.
    Q_UNUSED(rechteck)
    Q_UNUSED(kante)
    auswahl->popoverZeigen(
        anker, Materialerfassung::auswahlHoehe(Textbausteinauswahl::hoeheUnter(anker)), breite);
}

void MaterialerfassungController::texteingabeEinblenden(const QRect& rechteck) {
    QHeaderView* kopf = teilmengen_->horizontalHeader();
    auto* eingabe = new Texteingabe;
    eingabe->setObjectName(QStringLiteral("texteingabe"));
    auto* antwort = new Texteingabeantwort(this);
    eingabe->setDelegate(antwort);
    eingabe->titel()->setText(kPlatzhalter);
    // Starts with the present label of the column that was clicked, so that it can be corrected
    // instead of typed anew.
    eingabe->eingabe()->setText(teilmengenspalte(erfassung_->beschriftungsspalte()));
    eingabekontext_ = kopf;
    texteingabe_ = eingabe;
    Popover* popover = eingabe->createPopover();
    // Connected before the popover is shown, so that its closing is noticed in any case, with or
    // without an answer.
    connect(popover, &Popover::geschlossen, this, [this, antwort] {
        antwort->deleteLater();
        eingabekontext_ = nullptr;
    });
    popover->zeigen(kopf, rechteck);
}
