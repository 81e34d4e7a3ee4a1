#include "editor/Datumauswahl.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDial>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "editor/Datumsfeld.h"
#include "editor/Dauerfeld.h"
#include "platform/widgets/Abschlussknoepfe.h"
#include "platform/widgets/Popover.h"
#include "platform/widgets/Popupweiterleitung.h"
#include "store/Datenmodell.h"
#include "store/DatumauswahlRechnung.h"

namespace {
constexpr int minutenProTag = 24 * 60;

// The locale's short date with a four-digit year, so that typed years are never guessed.
QString datumsformat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QDateTime heuteUm(double sekunden) {
    return QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(static_cast<qint64>(sekunden));
}
}  // namespace

Datumauswahl::Datumauswahl(const QString& layout, QWidget* eltern)
    : QWidget(nullptr), layout_(layout) {
    if (layout == QLatin1String("DatumauswahlNurDatum"))
        art_ = Art::NurDatum;
    else if (layout == QLatin1String("DatumauswahlNurUhrzeit"))
        art_ = Art::NurUhrzeit;
    else if (layout == QLatin1String("DatumauswahlNurZeit"))
        art_ = Art::NurZeit;
    else {
        art_ = Art::DatumUhrzeit;
        layout_ = QStringLiteral("Datumauswahl");
    }
    setObjectName(layout_);

    auto* spalte = new QVBoxLayout(this);
    QWidget* haupt = nullptr;
    QWidget* zweit = nullptr;
    if (art_ == Art::NurZeit) {
        dauerFeld_ = new Dauerfeld(this);
        dauerFeld_->setKeyboardTracking(false);
        connect(dauerFeld_, &QSpinBox::valueChanged, this,
                [this](int minuten) { vorschlag(minuten * 60.0, dauerFeld_); });
        haupt = dauerFeld_;
    } else {
        datumFeld_ = new Datumsfeld(this);
        datumFeld_->setKeyboardTracking(false);
        datumFeld_->setTimeSpec(Qt::LocalTime);
        // As wide as the field goes, so that no typed year is refused or clamped while it is
        // typed ("1026" had become 1752); a year outside the picker's range is reported.
        datumFeld_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
        const QString zeit = QStringLiteral("HH:mm");
        datumFeld_->setDisplayFormat(art_ == Art::NurDatum     ? datumsformat()
                                     : art_ == Art::NurUhrzeit ? zeit
                                                               : datumsformat() + u' ' + zeit);
        connect(datumFeld_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& wert) {
            // Qt's field reads a year outside the picker's range too ("1026", when the caret
            // leaves the year): that is no proposal; the line keeps it for "Fertig" to report.
            if (art_ != Art::NurUhrzeit && !DatumauswahlRechnung::datumImBereich(wert.date()))
                return;
            // Only the sections the field shows are the user's proposal.
            const QDateTime alt = ausSekunden(wert_);
            const QTime zeit = art_ == Art::NurDatum ? alt.time() : wert.time();
            vorschlag(mitUhrzeit(wert.date(), zeit.hour(), zeit.minute()), datumFeld_);
        });
        haupt = datumFeld_;
    }
    if (art_ == Art::DatumUhrzeit || art_ == Art::NurDatum) {
        kalender_ = new QCalendarWidget(this);
        kalender_->setGridVisible(false);
        kalender_->setDateRange(QDate(DatumauswahlRechnung::fruehestesJahr, 1, 1),
                                QDate(DatumauswahlRechnung::spaetestesJahr, 12, 31));
        // The calendar proposes another day at the value's clock time: clicked, or chosen with
        // the keys (arrows, a typed day), which change only its selection.
        const auto tagVorschlagen = [this](QDate tag) {
            const QTime zeit = ausSekunden(wert_).time();
            vorschlag(mitUhrzeit(tag, zeit.hour(), zeit.minute()), kalender_);
        };
        connect(kalender_, &QCalendarWidget::clicked, this, tagVorschlagen);
        connect(kalender_, &QCalendarWidget::selectionChanged, this,
                [this, tagVorschlagen] { tagVorschlagen(kalender_->selectedDate()); });
        connect(kalender_, &QCalendarWidget::activated, this, [this] { aktionFertig(); });
        zweit = kalender_;
    } else {
        // A clock face over one day; a duration beyond a day leaves it at its end.
        uhr_ = new QDial(this);
        uhr_->setRange(0, minutenProTag - 1);
        uhr_->setWrapping(art_ == Art::NurUhrzeit);
        uhr_->setNotchesVisible(true);
        uhr_->setNotchTarget(60.0 / 24.0);
        uhr_->setPageStep(60);
        uhr_->setFixedSize(120, 120);
        connect(uhr_, &QDial::valueChanged, this, [this](int minuten) {
            if (art_ == Art::NurZeit) {
                vorschlag(minuten * 60.0, uhr_);
            } else {
                vorschlag(mitUhrzeit(ausSekunden(wert_).date(), minuten / 60, minuten % 60), uhr_);
            }
        });
        zweit = uhr_;
    }
    haupt->setObjectName(QStringLiteral("datum"));
    zweit->setObjectName(QStringLiteral("datum2"));
    spalte->addWidget(haupt);
    spalte->addWidget(zweit, 0, Qt::AlignHCenter);
    hinweis_ = new QLabel(this);
    hinweis_->setObjectName(QStringLiteral("hinweis"));
    hinweis_->setTextFormat(Qt::PlainText);
    hinweis_->setWordWrap(true);
    hinweis_->hide();
    spalte->addWidget(hinweis_);
    // Gone as soon as the line reads again, also while it is being typed.
    connect(haupt->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this] {
        if (zeilenwert()) hinweis_->hide();
    });

    auto* knoepfe = new QHBoxLayout;
    if (art_ != Art::NurZeit) {
        auto* heute = new QPushButton(
            art_ == Art::NurUhrzeit ? QStringLiteral("Jetzt") : QStringLiteral("Heute"), this);
        heute->setObjectName(QStringLiteral("heute"));
        heute->setAutoDefault(false);
        connect(heute, &QPushButton::clicked, this, &Datumauswahl::aktionHeute);
        knoepfe->addWidget(heute);
    }
    knoepfe->addStretch();
    Abschlussknoepfe::anhaengen(this, knoepfe, &Datumauswahl::aktionAbbruch,
                                &Datumauswahl::aktionFertig);
    spalte->addLayout(knoepfe);

    setFocusProxy(haupt);
    haupt->installEventFilter(this);
    if (datumFeld_)
        if (auto* zeile = datumFeld_->findChild<QLineEdit*>()) zeile->installEventFilter(this);
    if (kalender_) {
        kalenderTage_ = kalender_->findChild<QAbstractItemView*>();
        if (kalenderTage_) kalenderTage_->installEventFilter(this);
    }
    if (art_ == Art::NurZeit)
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
    return art_ == Art::NurZeit ? heuteUm(wert_) : ausSekunden(wert_);
}

void Datumauswahl::setDatum(const QDateTime& wert) {
    if (art_ == Art::NurZeit) {
        const QTime zeit = wert.time();
        wert_ = zeit.isValid() ? zeit.hour() * 3600.0 + zeit.minute() * 60.0 : 0.0;
    } else {
        wert_ = zuSekunden(wert.isValid() ? wert : QDateTime::currentDateTime());
    }
    anzeigen();
}

double Datumauswahl::getTimeInterval() const {
    if (art_ == Art::NurZeit) return DatumauswahlRechnung::ganzeMinuten(wert_);
    const QTime zeit = datum().time();
    return zeit.hour() * 3600.0 + zeit.minute() * 60.0;
}

void Datumauswahl::setTimeInterval(double sekunden) {
    const double dauer = DatumauswahlRechnung::ganzeMinuten(sekunden);
    if (art_ == Art::NurZeit) {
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

void Datumauswahl::vorschlag(double sekunden, QWidget* fragender) {
    Q_UNUSED(fragender);
    double neu = DatumauswahlRechnung::schritt(wert_, sekunden, dtmin_);
    if (art_ == Art::NurZeit) neu = DatumauswahlRechnung::ganzeMinuten(neu);
    geaendert_ = geaendert_ || neu != wert_;
    wert_ = neu;
    // Both pickers show the accepted value; setting them is not a new proposal.
    anzeigen();
}

void Datumauswahl::anzeigen() {
    if (dauerFeld_) {
        const QSignalBlocker sperre(dauerFeld_);
        dauerFeld_->setValue(static_cast<int>(wert_ / 60.0));
    }
    if (datumFeld_) {
        const QSignalBlocker sperre(datumFeld_);
        datumFeld_->setDateTime(ausSekunden(wert_));
    }
    if (kalender_) {
        const QSignalBlocker sperre(kalender_);
        kalender_->setSelectedDate(ausSekunden(wert_).date());
    }
    if (uhr_) {
        const QSignalBlocker sperre(uhr_);
        const int minuten = art_ == Art::NurZeit
                                ? static_cast<int>(std::min(wert_ / 60.0, minutenProTag - 1.0))
                                : ausSekunden(wert_).time().msecsSinceStartOfDay() / 60000;
        uhr_->setValue(minuten);
    }
}

Popover* Datumauswahl::createPopover() {
    Popover* neu = Popover::ersetzen(this, popover_);
    neu->setObjectName(QStringLiteral("datumauswahlPopover"));
    return neu;
}

Popover* Datumauswahl::popover() const { return popover_; }

void Datumauswahl::schliessen() {
    if (popover_) popover_->close();
}

std::optional<double> Datumauswahl::zeilenwert() const {
    if (dauerFeld_) return dauerFeld_->gelesen();
    const QString zeile = datumFeld_->text().trimmed();
    const QDateTime alt = ausSekunden(wert_);
    QDate tag = alt.date();
    QTime zeit = alt.time();
    QString datumsteil = art_ == Art::NurUhrzeit ? QString() : zeile;
    QString zeitteil = art_ == Art::NurUhrzeit ? zeile : QString();
    if (art_ == Art::DatumUhrzeit) {
        const qsizetype blank = zeile.lastIndexOf(u' ');
        if (blank < 0) return std::nullopt;
        datumsteil = zeile.left(blank).trimmed();
        zeitteil = zeile.mid(blank + 1);
    }
    if (art_ != Art::NurUhrzeit) {
        // The form of the fields beside the picker, with a two-digit year, or the line's own.
        const auto kurz = Datenmodell::dateFromString(datumsteil);
        if (kurz && Datenmodell::stringFromDate(kurz) == datumsteil &&
            DatumauswahlRechnung::datumImBereich(kurz->date()))
            tag = kurz->date();
        else if (const auto lang = DatumauswahlRechnung::datumAusText(datumsteil, datumsformat()))
            tag = *lang;
        else
            return std::nullopt;
    }
    if (art_ != Art::NurDatum) {
        const auto getippt = DatumauswahlRechnung::uhrzeitAusText(zeitteil);
        if (!getippt) return std::nullopt;
        zeit = *getippt;
    }
    // The seconds stay as they were: a line left as it was gives the value back unchanged.
    return mitUhrzeit(tag, zeit.hour(), zeit.minute());
}

QWidget* Datumauswahl::zeile() const {
    return dauerFeld_ ? static_cast<QWidget*>(dauerFeld_) : datumFeld_;
}

bool Datumauswahl::zeileLesen() {
    const auto wert = zeilenwert();
    if (wert) vorschlag(*wert, zeile());
    return wert.has_value();
}

bool Datumauswahl::zeileUebernehmen() {
    if (zeileLesen()) return true;
    melden();
    return false;
}

void Datumauswahl::melden() {
    QWidget* zeile = this->zeile();
    // As wide as the picker is: the notice wraps instead of widening it.
    const QWidget* zweit = uhr_ ? static_cast<QWidget*>(uhr_) : kalender_;
    hinweis_->setFixedWidth(std::max(zeile->width(), zweit ? zweit->width() : 0));
    if (art_ == Art::NurZeit || art_ == Art::NurUhrzeit)
        hinweis_->setText(QStringLiteral("Zeitangabe nicht erkannt: „%1“. Bitte geben Sie die "
                                         "Zeit z. B. als „2:30“ ein.")
                              .arg(dauerFeld_ ? dauerFeld_->text() : datumFeld_->text()));
    else
        hinweis_->setText(
            QStringLiteral("Datum nicht erkannt: „%1“. Bitte geben Sie das Datum "
                           "z. B. als „%2“ ein.")
                .arg(datumFeld_->text(), Datenmodell::stringFromDate(datum()).value_or(QString())));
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
    // As a click gives it: for any other reason the date field shows its value again over the
    // text the notice is about.
    if (!zeile->hasFocus()) zeile->setFocus(Qt::MouseFocusReason);
}

bool Datumauswahl::kurzesJahrLesen() {
    if (!datumFeld_ || art_ == Art::NurUhrzeit) return false;
    QString text = datumFeld_->text();
    int position = 0;
    if (static_cast<const QAbstractSpinBox*>(datumFeld_)->validate(text, position) ==
        QValidator::Acceptable)
        return false;
    return zeileLesen();
}

void Datumauswahl::aktionFertig() {
    // The value still being typed, before answering.
    if (!zeileUebernehmen()) return;
    if (delegate_) delegate_->datumauswahlFertig(*this);
    schliessen();
}

void Datumauswahl::aktionAbbruch() {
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
    // A day typed into the calendar goes into the line, which shows it and takes it as any typed
    // date: the calendar's own entry would put it into the month it last chose itself, not the
    // one it shows ("14" had become the 14th of today's month).
    if (objekt == kalenderTage_ && ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        if (Popupweiterleitung::tipptText(*taste) && taste->text().size() == 1 &&
            taste->text().at(0).isDigit()) {
            datumFeld_->setFocus(Qt::TabFocusReason);
            QKeyEvent weitergegeben(QEvent::KeyPress, taste->key(), taste->modifiers(),
                                    taste->text());
            QCoreApplication::sendEvent(datumFeld_, &weitergegeben);
            return true;
        }
    }
    // The field selects no section when a popover hands it the focus, and it takes digits only
    // into a selected section: it takes that focus as from Tab, which selects the first one,
    // so that digits typed at once count from the first keystroke.
    if (objekt == datumFeld_ && ereignis->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(ereignis)->reason() == Qt::PopupFocusReason) {
        QFocusEvent alsTab(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(datumFeld_, &alsTab);
        return true;
    }
    // A click places the caret in a section: that section is selected, so that typed digits
    // replace it (the field takes digits only into a selected section).
    if (datumFeld_ && ereignis->type() == QEvent::MouseButtonRelease && objekt != datumFeld_) {
        const bool ergebnis = QWidget::eventFilter(objekt, ereignis);
        const int abschnitt = datumFeld_->currentSectionIndex();
        if (datumFeld_->gehalten())
            datumFeld_->abschnittWaehlen(abschnitt);
        else if (abschnitt >= 0)
            datumFeld_->setSelectedSection(datumFeld_->sectionAt(abschnitt));
        return ergebnis;
    }
    // A click elsewhere in the picker (its "Fertig", the calendar) leaves the line, which would
    // put back the previous value over a line that it cannot read, or clamp a year: the line
    // takes its value, or stays as typed for "Fertig" to report.
    if (objekt == datumFeld_ && ereignis->type() == QEvent::FocusOut && !zeileLesen()) return true;
    // The field moves on by itself once a section is full ("14" of "14.12.2026", "07" of
    // "07:45"): the separator typed next would skip the section it moved to as well, and so
    // would Right. Left and Right select the neighbouring section, as in the duration line:
    // the field would only move its caret and then take no digits ("07", Right, "45" lost
    // the "45").
    if (objekt == datumFeld_ && ereignis->type() == QEvent::KeyPress &&
        !Popupweiterleitung::nurModifikator(static_cast<QKeyEvent*>(ereignis)->key())) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // A character counts with whatever modifier the keyboard types it (Shift, AltGr).
        const QString text = Popupweiterleitung::tipptText(*taste) ? taste->text() : QString();
        const bool trenner =
            text.size() == 1 && text.at(0).isPrint() && !text.at(0).isLetterOrNumber();
        const bool pfeil = (taste->key() == Qt::Key_Left || taste->key() == Qt::Key_Right) &&
                           !(taste->modifiers() & ~Qt::KeypadModifier);
        const bool weitergerueckt =
            abschnittVorZiffer_ >= 0 && datumFeld_->currentSectionIndex() != abschnittVorZiffer_;
        abschnittVorZiffer_ =
            text.size() == 1 && text.at(0).isDigit() ? datumFeld_->currentSectionIndex() : -1;
        if (trenner && weitergerueckt) return true;
        // Leaving a two-digit year ("14.12.26"), which the field itself would put back.
        const int abschnittVorher = datumFeld_->currentSectionIndex();
        if ((trenner || (pfeil && taste->key() == Qt::Key_Right)) && kurzesJahrLesen()) {
            datumFeld_->abschnittWaehlen(
                std::min(abschnittVorher + 1, datumFeld_->sectionCount() - 1));
            return true;
        }
        // Return takes what the line shows or says that it reads as none. A year the field
        // cannot hold (typed halfway, or below its least, "0026" shown as "0000") is not left
        // either, where the field would put back the whole previous date: the picker says so.
        const bool eingabe = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        if (eingabe && !zeileUebernehmen()) return true;
        const bool jahrVerlassen = (trenner || (pfeil && taste->key() == Qt::Key_Right)) &&
                                   datumFeld_->currentSection() == QDateTimeEdit::YearSection;
        const QString jahr = datumFeld_->sectionText(QDateTimeEdit::YearSection).trimmed();
        const bool jahrHaltbar =
            jahr.size() == 4 && jahr.toInt() >= datumFeld_->minimumDate().year();
        if (jahrVerlassen && !jahrHaltbar && !zeilenwert()) {
            melden();
            return true;
        }
        // A line held as typed (a day the month has not) would be put back by the field's own
        // move to the next section.
        if (trenner && datumFeld_->gehalten()) {
            datumFeld_->abschnittWaehlen(
                std::min(datumFeld_->currentSectionIndex() + 1, datumFeld_->sectionCount() - 1));
            return true;
        }
        if (pfeil) {
            const int richtung = taste->key() == Qt::Key_Left ? -1 : weitergerueckt ? 0 : 1;
            datumFeld_->abschnittWaehlen(std::clamp(datumFeld_->currentSectionIndex() + richtung, 0,
                                                    datumFeld_->sectionCount() - 1));
            return true;
        }
    }
    // The time and date fields would move from section to section first.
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
