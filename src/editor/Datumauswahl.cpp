#include "editor/Datumauswahl.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDial>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/Datumsfeld.h"
#include "platform/widgets/Abschlussknoepfe.h"
#include "platform/widgets/Popover.h"
#include "platform/widgets/Popupweiterleitung.h"
#include "store/DatumauswahlRechnung.h"

namespace {
constexpr int minutenProTag = 24 * 60;

QDateTime heuteUm(double sekunden) {
    return QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(static_cast<qint64>(sekunden));
}

DatumauswahlZeile::Art artDesLayouts(const QString& layout) {
    using Art = DatumauswahlZeile::Art;
    if (layout == QLatin1String("DatumauswahlNurDatum")) return Art::NurDatum;
    if (layout == QLatin1String("DatumauswahlNurUhrzeit")) return Art::NurUhrzeit;
    if (layout == QLatin1String("DatumauswahlNurZeit")) return Art::NurZeit;
    return Art::DatumUhrzeit;
}

// A small arrow button beside the line that steps its section, repeating while held.
QToolButton* schrittknopf(Qt::ArrowType pfeil, const QString& name, QWidget* eltern) {
    auto* knopf = new QToolButton(eltern);
    knopf->setObjectName(name);
    knopf->setArrowType(pfeil);
    knopf->setAutoRepeat(true);
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return knopf;
}
}  // namespace

Datumauswahl::Datumauswahl(const QString& layout, QWidget* eltern)
    : QWidget(nullptr), layout_(layout), form_(artDesLayouts(layout)) {
    if (form_.art() == Art::DatumUhrzeit) layout_ = QStringLiteral("Datumauswahl");
    setObjectName(layout_);
    const Art art = form_.art();

    auto* spalte = new QVBoxLayout(this);
    haupt_ = new QWidget(this);
    auto* hauptzeile = new QHBoxLayout(haupt_);
    hauptzeile->setContentsMargins(0, 0, 0, 0);
    hauptzeile->setSpacing(1);
    zeile_ = new Datumsfeld(form_, haupt_);
    // What is typed into the line is the picker's, never handed on to the field it serves.
    Popupweiterleitung::eingabeBehalten(zeile_);
    hauptzeile->addWidget(zeile_);
    auto* knoepfe = new QVBoxLayout;
    knoepfe->setContentsMargins(0, 0, 0, 0);
    knoepfe->setSpacing(0);
    auto* hoeher = schrittknopf(Qt::UpArrow, QStringLiteral("hoeher"), haupt_);
    auto* tiefer = schrittknopf(Qt::DownArrow, QStringLiteral("tiefer"), haupt_);
    knoepfe->addWidget(hoeher);
    knoepfe->addWidget(tiefer);
    hauptzeile->addLayout(knoepfe);
    haupt_->setFocusProxy(zeile_);
    connect(zeile_, &Datumsfeld::schrittGewuenscht, this, &Datumauswahl::schritt);
    connect(hoeher, &QToolButton::clicked, this,
            [this] { schritt(zeile_->schrittAbschnitt(), 1); });
    connect(tiefer, &QToolButton::clicked, this,
            [this] { schritt(zeile_->schrittAbschnitt(), -1); });

    QWidget* zweit = nullptr;
    if (art == Art::DatumUhrzeit || art == Art::NurDatum) {
        kalender_ = new QCalendarWidget(this);
        kalender_->setGridVisible(false);
        kalender_->setDateRange(QDate(DatumauswahlRechnung::fruehestesJahr, 1, 1),
                                QDate(DatumauswahlRechnung::spaetestesJahr, 12, 31));
        // The calendar proposes another day at the value's clock time: clicked, or chosen with
        // the keys (arrows, a typed day), which change only its selection.
        const auto tagVorschlagen = [this](QDate tag) {
            const QTime zeit = ausSekunden(wert_).time();
            vorschlag(mitUhrzeit(tag, zeit.hour(), zeit.minute()));
        };
        // Its own in-place date editor would open on any key but a digit and answer Return
        // with its value, not the day the calendar and the line show.
        kalender_->setDateEditEnabled(false);
        connect(kalender_, &QCalendarWidget::clicked, this, tagVorschlagen);
        connect(kalender_, &QCalendarWidget::selectionChanged, this,
                [this, tagVorschlagen] { tagVorschlagen(kalender_->selectedDate()); });
        connect(kalender_, &QCalendarWidget::activated, this, [this] { aktionFertig(); });
        zweit = kalender_;
    } else {
        // A clock face over one day; a duration beyond a day leaves it at its end.
        uhr_ = new QDial(this);
        uhr_->setRange(0, minutenProTag - 1);
        uhr_->setWrapping(art == Art::NurUhrzeit);
        uhr_->setNotchesVisible(true);
        uhr_->setNotchTarget(60.0 / 24.0);
        uhr_->setPageStep(60);
        uhr_->setFixedSize(120, 120);
        connect(uhr_, &QDial::valueChanged, this, [this](int minuten) {
            if (form_.art() == Art::NurZeit) {
                vorschlag(minuten * 60.0);
            } else {
                vorschlag(mitUhrzeit(ausSekunden(wert_).date(), minuten / 60, minuten % 60));
            }
        });
        zweit = uhr_;
    }
    haupt_->setObjectName(QStringLiteral("datum"));
    zweit->setObjectName(QStringLiteral("datum2"));
    spalte->addWidget(haupt_);
    spalte->addWidget(zweit, 0, Qt::AlignHCenter);
    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("hinweis"));
    hinweis_->setTextFormat(Qt::PlainText);
    hinweis_->setWordWrap(true);
    hinweis_->hide();
    spalte->addWidget(hinweis_);
    // Gone as soon as the line reads again, also while it is being typed.
    connect(zeile_, &QLineEdit::textChanged, this, [this] {
        if (zeilenwert()) hinweis_->hide();
    });

    auto* unten = new QHBoxLayout;
    if (art != Art::NurZeit) {
        auto* heute = new QPushButton(
            art == Art::NurUhrzeit ? QStringLiteral("Jetzt") : QStringLiteral("Heute"), this);
        heute->setObjectName(QStringLiteral("heute"));
        heute->setAutoDefault(false);
        connect(heute, &QPushButton::clicked, this, &Datumauswahl::aktionHeute);
        unten->addWidget(heute);
    }
    unten->addStretch();
    Abschlussknoepfe::anhaengen(this, unten, &Datumauswahl::aktionAbbruch,
                                &Datumauswahl::aktionFertig);
    spalte->addLayout(unten);

    setFocusProxy(haupt_);
    zeile_->installEventFilter(this);
    if (kalender_) {
        kalenderTage_ = kalender_->findChild<QAbstractItemView*>();
        if (kalenderTage_) kalenderTage_->installEventFilter(this);
    }
    if (art == Art::NurZeit)
        setTimeInterval(0.0);
    else
        setDatum(QDateTime::currentDateTime());
    // Only now: a default button made inside a dialog would become that dialog's default and
    // leave it without one (Return on its fields then finishes nothing) once the picker is gone.
    setParent(eltern);
}

QString Datumauswahl::layoutName() const { return layout_; }

double Datumauswahl::zuSekunden(const QDateTime& wert) const {
    return static_cast<double>(wert.toMSecsSinceEpoch()) / 1000.0;
}

double Datumauswahl::mitUhrzeit(QDate tag, int stunde, int minute) const {
    const QTime alt = ausSekunden(wert_).time();
    return zuSekunden(QDateTime(tag, QTime(stunde, minute, alt.second(), alt.msec())));
}

QDateTime Datumauswahl::ausSekunden(double sekunden) const {
    return QDateTime::fromMSecsSinceEpoch(std::llround(sekunden * 1000.0));
}

QDateTime Datumauswahl::datum() const {
    return form_.art() == Art::NurZeit ? heuteUm(wert_) : ausSekunden(wert_);
}

void Datumauswahl::setDatum(const QDateTime& wert) {
    if (form_.art() == Art::NurZeit) {
        const QTime zeit = wert.time();
        wert_ = zeit.isValid() ? zeit.hour() * 3600.0 + zeit.minute() * 60.0 : 0.0;
    } else {
        wert_ = zuSekunden(wert.isValid() ? wert : QDateTime::currentDateTime());
    }
    anzeigen();
}

double Datumauswahl::getTimeInterval() const {
    if (form_.art() == Art::NurZeit) return DatumauswahlRechnung::ganzeMinuten(wert_);
    const QTime zeit = datum().time();
    return zeit.hour() * 3600.0 + zeit.minute() * 60.0;
}

void Datumauswahl::setTimeInterval(double sekunden) {
    const double dauer = DatumauswahlRechnung::ganzeMinuten(sekunden);
    if (form_.art() == Art::NurZeit) {
        wert_ = dauer;
        anzeigen();
    } else {
        setDatum(heuteUm(dauer));
    }
}

DatumauswahlDelegat* Datumauswahl::delegate() const { return delegate_; }
void Datumauswahl::setDelegate(DatumauswahlDelegat* delegat) { delegate_ = delegat; }
double Datumauswahl::dtmin() const { return dtmin_; }
void Datumauswahl::setDtmin(double sekunden) { dtmin_ = sekunden; }

void Datumauswahl::vorschlag(double sekunden) {
    double neu = DatumauswahlRechnung::schritt(wert_, sekunden, dtmin_);
    if (form_.art() == Art::NurZeit) neu = DatumauswahlRechnung::ganzeMinuten(neu);
    geaendert_ = geaendert_ || neu != wert_;
    wert_ = neu;
    // Every picker shows the accepted value; setting them is not a new proposal.
    anzeigen();
}

void Datumauswahl::anzeigen() {
    DatumauswahlZeile::Wert zeilenwert;
    if (form_.art() == Art::NurZeit) {
        zeilenwert.dauer = wert_;
    } else {
        zeilenwert.tag = ausSekunden(wert_).date();
        zeilenwert.uhrzeit = ausSekunden(wert_).time();
    }
    zeile_->schreiben(form_.text(zeilenwert));
    if (kalender_) {
        const QSignalBlocker sperre(kalender_);
        kalender_->setSelectedDate(ausSekunden(wert_).date());
    }
    if (uhr_) {
        const QSignalBlocker sperre(uhr_);
        const int minuten = form_.art() == Art::NurZeit
                                ? static_cast<int>(std::min(wert_ / 60.0, minutenProTag - 1.0))
                                : ausSekunden(wert_).time().msecsSinceStartOfDay() / 60000;
        uhr_->setValue(minuten);
    }
}

Popover* Datumauswahl::createPopover() {
    Popover* neu = Popover::ersetzen(this, popover_);
    neu->setObjectName(QStringLiteral("datumauswahlPopover"));
    beantwortet_ = false;
    connect(neu, &Popover::wirdGeschlossen, this, [this, neu] { getipptesRetten(neu); });
    return neu;
}

void Datumauswahl::getipptesRetten(Popover* popover) {
    // A click elsewhere closes the picker without an answer; a text the user typed and that
    // reads is taken all the same rather than lost unseen.
    if (beantwortet_ || popover != popover_ || popover->stillGeschlossen() || !delegate_ ||
        !zeile_->isModified())
        return;
    QWidget* anker = popover->anker();
    if (!anker || !anker->window()->isVisible()) return;
    if (!zeileLesen()) {
        // Not a value the picker reads: a field that takes typed text gets it, to read it its own
        // way and report it when it reads as none.
        auto* feld = qobject_cast<QLineEdit*>(anker);
        if (feld && !feld->isReadOnly() && feld->isEnabled()) {
            feld->setText(zeile_->text());
            feld->setModified(true);
        }
        return;
    }
    beantwortet_ = true;
    delegate_->datumauswahlFertig(*this);
}

Popover* Datumauswahl::popover() const { return popover_; }

void Datumauswahl::schliessen() {
    if (popover_) popover_->close();
}

std::optional<DatumauswahlZeile::Wert> Datumauswahl::zeilenzeitpunkt() const {
    auto gelesen = form_.lesenOhneZeitpruefung(zeile_->text());
    if (!gelesen || form_.art() == Art::NurZeit) return gelesen;
    const QDateTime alt = ausSekunden(wert_);
    if (!gelesen->tag.isValid()) gelesen->tag = alt.date();
    if (!gelesen->uhrzeit.isValid()) gelesen->uhrzeit = alt.time();
    return gelesen;
}

std::optional<double> Datumauswahl::zeilenwert() const {
    const auto gelesen = zeilenzeitpunkt();
    if (!gelesen) return std::nullopt;
    if (form_.art() == Art::NurZeit) return gelesen->dauer;
    // A clock time the day does not have (skipped by the change to summer time) reads as none:
    // taken, it would be another hour than the one typed.
    if (!DatumauswahlZeile::gibtEs(gelesen->tag, gelesen->uhrzeit)) return std::nullopt;
    // The seconds stay as they were: a line left as it was gives the value back unchanged.
    return mitUhrzeit(gelesen->tag, gelesen->uhrzeit.hour(), gelesen->uhrzeit.minute());
}

bool Datumauswahl::zeileLesen() {
    const auto wert = zeilenwert();
    if (wert) vorschlag(*wert);
    return wert.has_value();
}

bool Datumauswahl::zeileUebernehmen() {
    if (zeileLesen()) return true;
    melden();
    return false;
}

void Datumauswahl::melden() {
    // As wide as the picker is: the notice wraps instead of widening it.
    const QWidget* zweit = uhr_ ? static_cast<QWidget*>(uhr_) : kalender_;
    hinweis_->setFixedWidth(std::max(haupt_->width(), zweit ? zweit->width() : 0));
    const Art art = form_.art();
    const auto gelesen = art == Art::NurZeit ? std::nullopt : zeilenzeitpunkt();
    if (const auto satz = gelesen
                              ? DatumauswahlZeile::zeitsprungSatz(gelesen->tag, gelesen->uhrzeit)
                              : std::nullopt) {
        // The line reads, but the day lacks its clock time: saying "not recognised" would send
        // the user looking for a typing error.
        hinweis_->setText(*satz);
    } else if (art == Art::NurZeit || art == Art::NurUhrzeit) {
        hinweis_->setText(QStringLiteral("Zeitangabe nicht erkannt: „%1“. Bitte geben Sie die "
                                         "Zeit z. B. als „2:30“ ein.")
                              .arg(zeile_->text()));
    } else {
        // The example is the value the picker holds, as its line writes it.
        DatumauswahlZeile::Wert beispiel;
        beispiel.tag = ausSekunden(wert_).date();
        beispiel.uhrzeit = ausSekunden(wert_).time();
        hinweis_->setText(QStringLiteral("Datum nicht erkannt: „%1“. Bitte geben Sie das Datum "
                                         "z. B. als „%2“ ein.")
                              .arg(zeile_->text(), form_.text(beispiel)));
    }
    const QRect vorher = popover_ ? popover_->geometry() : QRect();
    hinweis_->show();
    // The layouts take the shown notice in now: sized from a layout not yet told of it, the
    // popover would grow by the rest later, downwards over its field.
    if (layout()) layout()->activate();
    if (popover_) {
        if (popover_->layout()) popover_->layout()->activate();
        popover_->adjustSize();
        // Shown above its field, the popover grows upwards and leaves the field visible.
        const QWidget* anker = popover_->anker();
        if (anker && vorher.top() < anker->mapToGlobal(QPoint(0, 0)).y())
            popover_->move(vorher.left(), vorher.bottom() + 1 - popover_->height());
    } else {
        adjustSize();
    }
    // As a click gives it: the caret stays where the user left it in the text.
    if (!zeile_->hasFocus()) zeile_->setFocus(Qt::MouseFocusReason);
}

void Datumauswahl::schritt(DatumauswahlZeile::Abschnitt abschnitt, int schritte) {
    const auto gelesen = zeilenwert();
    if (!gelesen) {
        melden();
        return;
    }
    using A = DatumauswahlZeile::Abschnitt;
    if (form_.art() == Art::NurZeit) {
        const double einheit = abschnitt == A::Stunde ? 3600.0 : 60.0;
        vorschlag(std::max(*gelesen + schritte * einheit, 0.0));
        return;
    }
    const QDateTime von = ausSekunden(*gelesen);
    QDateTime nach;
    switch (abschnitt) {
        case A::Tag:
            nach = von.addDays(schritte);
            break;
        case A::Monat:
            nach = von.addMonths(schritte);
            break;
        case A::Jahr:
            nach = von.addYears(schritte);
            break;
        case A::Stunde:
            nach = von.addSecs(qint64(schritte) * 3600);
            break;
        case A::Minute:
            nach = von.addSecs(qint64(schritte) * 60);
            break;
    }
    // The calendar's years are the picker's: a step does not leave them.
    if (!DatumauswahlRechnung::datumImBereich(nach.date())) return;
    vorschlag(zuSekunden(nach));
}

void Datumauswahl::aktionFertig() {
    // The value still being typed, before answering.
    if (!zeileUebernehmen()) return;
    beantwortet_ = true;
    if (delegate_) delegate_->datumauswahlFertig(*this);
    schliessen();
}

void Datumauswahl::aktionAbbruch() {
    beantwortet_ = true;
    if (delegate_) delegate_->datumauswahlAbbruch(*this);
    schliessen();
}

void Datumauswahl::aktionHeute() {
    setDatum(QDateTime::currentDateTime());
    geaendert_ = true;
}

void Datumauswahl::weiter(bool vor) {
    if (!zeileUebernehmen()) return;
    const QPointer<QWidget> feld = popover_ ? popover_->anker() : nullptr;
    if (geaendert_)
        aktionFertig();
    else
        aktionAbbruch();
    // The field has the focus back once the popover is gone; Tab goes on from there.
    if (feld)
        QCoreApplication::postEvent(
            feld, new QKeyEvent(QEvent::KeyPress, vor ? Qt::Key_Tab : Qt::Key_Backtab,
                                vor ? Qt::NoModifier : Qt::ShiftModifier));
}

bool Datumauswahl::focusNextPrevChild(bool vor) {
    // Qt also asks when the focused control is being hidden: that is no Tab.
    if (!popover_ || !isVisible()) return QWidget::focusNextPrevChild(vor);
    weiter(vor);
    return true;
}

bool Datumauswahl::eventFilter(QObject* objekt, QEvent* ereignis) {
    // A date typed into the calendar goes into the line, where it replaces the whole text and is
    // read as any typed date: the calendar's own entry would put a day into the month it last
    // chose itself, not the one it shows ("14" had become the 14th of today's month).
    if (objekt == kalenderTage_ && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (Popupweiterleitung::tipptText(*taste) && taste->text().size() == 1 &&
            taste->text().at(0).isDigit()) {
            zeile_->setFocus(Qt::TabFocusReason);
            QKeyEvent weitergegeben(QEvent::KeyPress, taste->key(), taste->modifiers(),
                                    taste->text());
            QCoreApplication::sendEvent(zeile_, &weitergegeben);
            return true;
        }
    }
    // Leaving the line (for the calendar, the clock face, a button) finishes it: what it reads
    // as is taken, so that a day picked next keeps the clock time typed; a line that reads as
    // none stays as typed, for "Fertig" to report.
    if (objekt == zeile_ && ereignis->type() == QEvent::FocusOut) {
        const auto grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason) zeileLesen();
    }
    // Tab leaves the picker from its line and its calendar alike.
    if (ereignis->type() == QEvent::KeyPress && popover_ && isVisible()) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool zurueck =
            taste->key() == Qt::Key_Backtab ||
            (taste->key() == Qt::Key_Tab && taste->modifiers() & Qt::ShiftModifier);
        if (taste->key() == Qt::Key_Tab || zurueck) {
            weiter(!zurueck);
            return true;
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void Datumauswahl::keyPressEvent(QKeyEvent* ereignis) {
    if (!Abschlussknoepfe::tasteBehandeln(ereignis, this, &Datumauswahl::aktionAbbruch,
                                          &Datumauswahl::aktionFertig))
        QWidget::keyPressEvent(ereignis);
}
