/*
 * Builds the layout settings and moves their values between widgets and model in fuellen and
 * schreiben. The upper part is arranged by ordinary Qt layouts, but fussnotenView_ has none: its
 * three columns and the page-number row are placed by hand in frameDidChange. That method is
 * handed to a GeometrieManager as a callback and also called once directly, so all child views
 * must exist before either happens. The three column texts sit in an array counted from 0, while
 * their object names and model fields count from 1.
 */
#include "settings/KonfigurationStammdatenLayoutController.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "platform/widgets/Infopopover.h"
#include "settings/Schriftknoepfe.h"
#include "store/DatenmodellApplikation.h"
#include "store/Platzhalterhilfe.h"
#include "views/Feldinhalt.h"
#include "views/GeometrieManager.h"
#include "views/Segmentschalter.h"

namespace {
// Shared by the full-width footnote and the three columns. Tab leaves the field rather than being
// typed into the text, so the page can be walked through with the keyboard.
QPlainTextEdit* textfeld(QWidget* eltern, const QString& name) {
    auto* t = new QPlainTextEdit(eltern);
    t->setObjectName(name);
    t->setTabChangesFocus(true);
    return t;
}
}  // namespace

KonfigurationStammdatenLayoutController::KonfigurationStammdatenLayoutController(QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationStammdatenLayoutController"));
    // Created first because every font button below is requested from it.
    schriftknoepfe_ =
        new Schriftknoepfe(this, QStringLiteral("KonfigurationStammdatenLayoutController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Layout")));

    auto* umschlag = new QGridLayout;
    umschlag->addWidget(new QLabel(QStringLiteral("Fensterumschlag:"), this), 0, 0);
    layoutFensterumschlag_ = new Segmentschalter(
        QStringList{QStringLiteral("Kein Fensterumschlag"), QStringLiteral("Fenster links"),
                    QStringLiteral("Fenster rechts")},
        this);
    layoutFensterumschlag_->setObjectName(QStringLiteral("layoutFensterumschlag"));
    umschlag->addWidget(layoutFensterumschlag_, 0, 1, 1, 2);
    umschlag->addWidget(new QLabel(QStringLiteral("Absenderzeile im Adressfeld:"), this), 1, 0);
    auftragnehmerAdresseSichtfenster_ = new Einzeilenfeld(this);
    auftragnehmerAdresseSichtfenster_->setObjectName(
        QStringLiteral("auftragnehmerAdresseSichtfenster"));
    umschlag->addWidget(auftragnehmerAdresseSichtfenster_, 1, 1);
    umschlag->addWidget(schriftknoepfe_->knopf(
                            auftragnehmerAdresseSichtfenster_,
                            QStringLiteral("auftragnehmerAdresseSichtfensterSchriftkonfiguration")),
                        1, 2);
    spalte->addLayout(umschlag);

    fussnoteView_ = new QWidget(this);
    fussnoteView_->setObjectName(QStringLiteral("fussnoteView"));
    auto* fussnoteLayout = new QVBoxLayout(fussnoteView_);
    fussnoteLayout->setContentsMargins(0, 0, 0, 0);
    auto* fussnoteKopf = new QHBoxLayout;
    fussnoteKopf->addWidget(new QLabel(QStringLiteral("Fußnote:"), fussnoteView_));
    fussnoteKopf->addStretch();
    // Created before the header row is finished, since the font button in that row needs the field
    // it belongs to.
    fussnote_ = textfeld(fussnoteView_, QStringLiteral("fussnote"));
    fussnoteKopf->addWidget(
        schriftknoepfe_->knopf(fussnote_, QStringLiteral("fussnoteSchriftkonfiguration")));
    fussnoteLayout->addLayout(fussnoteKopf);
    // Caps this footnote so that the extra height of a tall window goes to the columns below.
    fussnote_->setMaximumHeight(80);
    fussnoteLayout->addWidget(fussnote_);
    spalte->addWidget(fussnoteView_);

    // The columns and the page-number row are placed by frameDidChange.
    fussnotenView_ = new QWidget(this);
    fussnotenView_->setObjectName(QStringLiteral("fussnotenView"));
    // Without a layout the container reports no size of its own children to the page, so this
    // minimum keeps room for the columns and the page-number row.
    fussnotenView_->setMinimumHeight(220);
    // The index i counts from 0 and nr from 1: the first pass fills fussnoteZusatz_[0] and names
    // its parts "fussnote1View", "fussnoteZusatz1" and "fussnoteZusatz1Schriftkonfiguration". The
    // font key is built from nr, so a change of the numbering would change the keys too.
    for (int i = 0; i < 3; ++i) {
        const QString nr = QString::number(i + 1);
        auto* view = new QWidget(fussnotenView_);
        view->setObjectName(QStringLiteral("fussnote%1View").arg(nr));
        auto* l = new QVBoxLayout(view);
        l->setContentsMargins(0, 4, 4, 4);
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(new QLabel(QStringLiteral("Fußnote Spalte %1:").arg(nr), view));
        kopf->addStretch();
        fussnoteZusatz_[i] = textfeld(view, QStringLiteral("fussnoteZusatz") + nr);
        kopf->addWidget(schriftknoepfe_->knopf(
            fussnoteZusatz_[i], QStringLiteral("fussnoteZusatz%1Schriftkonfiguration").arg(nr)));
        l->addLayout(kopf);
        l->addWidget(fussnoteZusatz_[i], 1);
        fussnoteSpalteView_[i] = view;
    }
    // A child of the same container as the columns, because frameDidChange places both in the
    // container's coordinates.
    seitenzahlView_ = new QWidget(fussnotenView_);
    seitenzahlView_->setObjectName(QStringLiteral("seitenzahlView"));
    auto* seitenzahl = new QHBoxLayout(seitenzahlView_);
    seitenzahl->setContentsMargins(0, 4, 0, 0);
    seitenzahl->addWidget(new QLabel(QStringLiteral("Seitenzahl:"), seitenzahlView_));
    seitenzahlFormatvorlage_ = new Einzeilenfeld(seitenzahlView_);
    seitenzahlFormatvorlage_->setObjectName(QStringLiteral("seitenzahlFormatvorlage"));
    // Only a hint shown while the field is empty. It is not a value: schreiben then stores an
    // empty text, not this pattern.
    seitenzahlFormatvorlage_->setPlaceholderText(QStringLiteral("Seite %s von %S"));
    seitenzahl->addWidget(seitenzahlFormatvorlage_, 1);
    seitenzahl->addWidget(schriftknoepfe_->knopf(seitenzahlFormatvorlage_,
                                                 QStringLiteral("seitenzahlSchriftkonfiguration")));
    infoSeitenzahlFormatvorlage_ = new QToolButton(seitenzahlView_);
    infoSeitenzahlFormatvorlage_->setObjectName(QStringLiteral("infoSeitenzahlFormatvorlage"));
    infoSeitenzahlFormatvorlage_->setText(QStringLiteral("?"));
    infoSeitenzahlFormatvorlage_->setCheckable(true);
    infoSeitenzahlFormatvorlage_->setToolTip(QStringLiteral("Platzhalter der Seitenzahl"));
    infoSeitenzahlFormatvorlage_->setFocusPolicy(Qt::StrongFocus);
    connect(infoSeitenzahlFormatvorlage_, &QToolButton::clicked, this,
            &KonfigurationStammdatenLayoutController::aktionInfoSeitenzahlFormatvorlage);
    seitenzahl->addWidget(infoSeitenzahlFormatvorlage_);
    seitenzahlPositionierung_ = new Segmentschalter(
        QStringList{QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts")},
        seitenzahlView_);
    seitenzahlPositionierung_->setObjectName(QStringLiteral("seitenzahlPositionierung"));
    seitenzahl->addWidget(seitenzahlPositionierung_);
    // The stretch factor gives the container the height left over on the page.
    spalte->addWidget(fussnotenView_, 1);

    // Comes last because the callback uses the columns and the page-number row, which would still
    // be null pointers earlier on.
    gm_ = new GeometrieManager(fussnotenView_, this, [this] { frameDidChange(); });
    // Places the children once now, without waiting for the callback.
    frameDidChange();
}

// Needs the page-number row and all three columns. The row is placed first, because the columns
// are then fitted against it.
void KonfigurationStammdatenLayoutController::frameDidChange() {
    // The page-number row keeps its height at the bottom; the columns fill what is above.
    const int hoehe = seitenzahlView_->sizeHint().height();
    // With a container 220 high and a row of 30 the row starts at 190. In a container of only 20
    // the difference is -10, and the maximum holds the row at 0 instead of above the upper edge.
    seitenzahlView_->setGeometry(0, std::max(0, fussnotenView_->height() - hoehe),
                                 fussnotenView_->width(), hoehe);
    const QList<QWidget*> spalten{fussnoteSpalteView_[0], fussnoteSpalteView_[1],
                                  fussnoteSpalteView_[2]};
    // The row is passed as the lower neighbour, so its geometry has to be current before this
    // loop. Widths follow in a separate step, as they depend on all columns together.
    for (QWidget* view : spalten) GeometrieManager::setDynHoehe(view, nullptr, seitenzahlView_);
    GeometrieManager::setDynBreiteMulti(spalten, nullptr, nullptr, 0, 0);
}

// Shows the placeholder help at the format field, not at the button that was clicked.
void KonfigurationStammdatenLayoutController::aktionInfoSeitenzahlFormatvorlage() {
    Infopopover::zeigen(Platzhalterhilfe::seitenzahl(), seitenzahlFormatvorlage_, QSize(250, 80), 1,
                        false);
    // A click toggles a checkable button, so a second click would release it; this sets it pressed
    // in both cases. Setting the state from code emits no clicked signal, so the action does not
    // call itself.
    infoSeitenzahlFormatvorlage_->setChecked(true);
}

// Loads all fields that schreiben writes. A field missing here would show its old content and put
// that back into the model.
void KonfigurationStammdatenLayoutController::fuellen(DatenmodellApplikation& m) {
    Feldinhalt::setzen(auftragnehmerAdresseSichtfenster_, m.auftragnehmerAdresseSichtfenster());
    segmentWaehlen(layoutFensterumschlag_, m.layoutFensterumschlag());
    Feldinhalt::setzen(fussnote_, m.fussnote());
    // Array index 0 belongs to the model's first column text, 1 to the second and 2 to the third;
    // schreiben must keep the same pairing or the columns would swap on saving.
    Feldinhalt::setzen(fussnoteZusatz_[0], m.fussnoteZusatz1());
    Feldinhalt::setzen(fussnoteZusatz_[1], m.fussnoteZusatz2());
    Feldinhalt::setzen(fussnoteZusatz_[2], m.fussnoteZusatz3());
    Feldinhalt::setzen(seitenzahlFormatvorlage_, m.seitenzahlFormatvorlage());
    segmentWaehlen(seitenzahlPositionierung_, m.seitenzahlPositionierung());
}

// Takes the texts as typed, without trimming or checking, and an emptied field therefore clears
// the stored text.
void KonfigurationStammdatenLayoutController::schreiben(DatenmodellApplikation& m) {
    m.setAuftragnehmerAdresseSichtfenster(auftragnehmerAdresseSichtfenster_->text());
    m.setLayoutFensterumschlag(layoutFensterumschlag_->selectedSegment());
    m.setFussnote(fussnote_->toPlainText());
    m.setFussnoteZusatz1(fussnoteZusatz_[0]->toPlainText());
    m.setFussnoteZusatz2(fussnoteZusatz_[1]->toPlainText());
    m.setFussnoteZusatz3(fussnoteZusatz_[2]->toPlainText());
    m.setSeitenzahlFormatvorlage(seitenzahlFormatvorlage_->text());
    m.setSeitenzahlPositionierung(seitenzahlPositionierung_->selectedSegment());
}
