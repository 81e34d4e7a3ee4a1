/*
 * Turns typed lines into dates, clock times and durations, and such values back into text. The
 * constructor takes the date format apart into sections and separators: datumLesen() follows the
 * date lists, while text() and abschnitte() follow the lists for the whole line. In both pairs
 * separator i stands before section i and one more closes the line, so there is always one
 * separator more than sections. lesen() picks the reader by the kind of line and refuses a date
 * and time that the local clock skips; zeitsprungSatz() words the explanation for such a time.
 */
#include "store/DatumauswahlZeile.h"

#include "store/DatumauswahlRechnung.h"

namespace {

// Only ASCII digits count, because zahl() gets the value by subtracting '0'; digits of other
// scripts would give wrong numbers.
bool ziffer(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A number of at least and at most so many ASCII digits; none for anything else.
std::optional<int> zahl(const QString& text, int mindestens, int hoechstens) {
    // The upper limit also keeps the int from overflowing: callers here allow at most four digits.
    if (text.size() < mindestens || text.size() > hoechstens) return std::nullopt;
    int wert = 0;
    for (const QChar c : text) {
        if (!ziffer(c)) return std::nullopt;
        wert = wert * 10 + (c.unicode() - '0');
    }
    return wert;
}

// Digits from a position on; the position moves past them.
QString ziffernAb(const QString& text, qsizetype& stelle) {
    // The result is empty when no digit stands there; abschnitte() accepts that as an empty
    // section, while datumLesen() refuses it.
    const qsizetype anfang = stelle;
    while (stelle < text.size() && ziffer(text.at(stelle))) ++stelle;
    return text.mid(anfang, stelle - anfang);
}

// The text expected at a position: the position moves past it; false when it is not there.
bool erwarten(const QString& text, qsizetype& stelle, const QString& erwartet) {
    // An empty expected text matches without moving, as before the first section of "dd.MM.yyyy".
    if (QStringView(text).mid(stelle).startsWith(erwartet)) {
        stelle += erwartet.size();
        return true;
    }
    return false;
}

}  // namespace

// The window for two-digit years starts 80 years before today's year, so 2026 gives 1946. The line
// lists are put together from the date lists last, after the format has been settled.
DatumauswahlZeile::DatumauswahlZeile(Art art, const QString& datumsformat, QDate heute)
    : art_(art), jahrhundertAnfang_((heute.isValid() ? heute : QDate::currentDate()).year() - 80) {
    // Day, month and year once each, something between them that is no letter, digit or quote
    // (the names of months or days are no form a line is typed in): else the German form.
    const auto formLesen = [this](const QString& format) {
        // A format refused halfway leaves sections behind, so each attempt starts from cleared
        // lists.
        datumsteile_.clear();
        datumstrenner_ = QStringList{QString()};
        for (qsizetype i = 0; i < format.size();) {
            const QChar c = format.at(i);
            if (!c.isLetter()) {
                // A digit as separator would be read as part of the neighbouring number.
                if (ziffer(c) || c == QLatin1Char('\'')) return false;
                datumstrenner_.last() += c;
                ++i;
                continue;
            }
            int anzahl = 0;
            for (; i < format.size() && format.at(i) == c; ++i) ++anzahl;
            // Holds the section, the width it is padded to and the most digits it takes. "d" shows
            // 5 as "5" and "dd" as "05", yet both accept two digits; a year is shown with four
            // digits even for "yy".
            Teil teil{};
            if (c == QLatin1Char('d') && anzahl <= 2)
                teil = {Abschnitt::Tag, anzahl, 2};
            else if (c == QLatin1Char('M') && anzahl <= 2)
                teil = {Abschnitt::Monat, anzahl, 2};
            else if (c == QLatin1Char('y') && (anzahl == 2 || anzahl == 4))
                teil = {Abschnitt::Jahr, 4, 4};
            else
                return false;
            // Two sections with nothing between them, as in "ddMM", could not be told apart when
            // read.
            if (!datumsteile_.isEmpty() && datumstrenner_.last().isEmpty()) return false;
            for (const Teil& t : std::as_const(datumsteile_))
                if (t.art == teil.art) return false;
            datumsteile_.append(teil);
            // Opens the separator that follows this section, which keeps the list one longer than
            // the sections.
            datumstrenner_.append(QString());
        }
        // Duplicates are already refused, so three sections mean day, month and year once each.
        return datumsteile_.size() == 3;
    };
    if (!formLesen(datumsformat)) formLesen(QStringLiteral("dd.MM.yyyy"));

    // Hours of a duration may have four digits, which covers the largest duration of 9999:59.
    const QList<Teil> uhr{{Abschnitt::Stunde, 2, art == Art::NurZeit ? 4 : 2},
                          {Abschnitt::Minute, 2, 2}};
    switch (art_) {
        case Art::NurDatum:
            teile_ = datumsteile_;
            trenner_ = datumstrenner_;
            break;
        case Art::DatumUhrzeit:
            teile_ = datumsteile_ + uhr;
            trenner_ = datumstrenner_;
            // The blank joins whatever closes the date format, so the date's last separator
            // becomes the one before the hour.
            trenner_.last() += QLatin1Char(' ');
            trenner_ << QStringLiteral(":") << QString();
            break;
        case Art::NurUhrzeit:
        case Art::NurZeit:
            teile_ = uhr;
            trenner_ = QStringList{QString(), QStringLiteral(":"), QString()};
            break;
    }
}

// Places a two-digit year in the hundred years from jahrhundertAnfang_. With 1946 as start, 46
// gives 1946, while 45 first gives 1945, lies before the start and becomes 2045.
int DatumauswahlZeile::jahrAusZweiStellen(int jahr) const {
    int ganz = jahrhundertAnfang_ - jahrhundertAnfang_ % 100 + jahr;
    if (ganz < jahrhundertAnfang_) ganz += 100;
    return ganz;
}

// Follows the sections in the order of the format and demands its separators exactly. The
// constructor guarantees all three sections, so day, month and year are all set when the loop
// ends.
std::optional<QDate> DatumauswahlZeile::datumLesen(const QString& text) const {
    qsizetype stelle = 0;
    int tag = 0;
    int monat = 0;
    int jahr = 0;
    for (qsizetype i = 0; i < datumsteile_.size(); ++i) {
        if (!erwarten(text, stelle, datumstrenner_.at(i))) return std::nullopt;
        const QString ziffern = ziffernAb(text, stelle);
        switch (datumsteile_.at(i).art) {
            case Abschnitt::Tag:
            case Abschnitt::Monat: {
                const auto wert = zahl(ziffern, 1, 2);
                if (!wert) return std::nullopt;
                (datumsteile_.at(i).art == Abschnitt::Tag ? tag : monat) = *wert;
                break;
            }
            default: {
                // zahl() alone would let a three-digit year pass.
                if (ziffern.size() != 2 && ziffern.size() != 4) return std::nullopt;
                const auto wert = zahl(ziffern, 2, 4);
                if (!wert) return std::nullopt;
                jahr = ziffern.size() == 2 ? jahrAusZweiStellen(*wert) : *wert;
            }
        }
    }
    // Anything left after the closing separator makes the whole date unreadable.
    if (!erwarten(text, stelle, datumstrenner_.last()) || stelle != text.size())
        return std::nullopt;
    // A day that does not exist, such as 31.02., gives an invalid QDate, which the range check
    // refuses together with years out of range.
    const QDate datum(jahr, monat, tag);
    if (!DatumauswahlRechnung::datumImBereich(datum)) return std::nullopt;
    return datum;
}

// With a colon, each side may have one or two digits, so "7:5" is 07:05. Without one, the last two
// digits are the minutes: "705" is 07:05. Shorter texts without a colon set neither value and end
// as unreadable.
std::optional<QTime> DatumauswahlZeile::uhrzeitLesen(const QString& text) {
    const qsizetype doppelpunkt = text.indexOf(QLatin1Char(':'));
    std::optional<int> stunde;
    std::optional<int> minute;
    if (doppelpunkt >= 0) {
        stunde = zahl(text.left(doppelpunkt), 1, 2);
        minute = zahl(text.mid(doppelpunkt + 1), 1, 2);
    } else if (text.size() >= 3) {
        stunde = zahl(text.left(text.size() - 2), 1, 2);
        minute = zahl(text.right(2), 2, 2);
    }
    if (!stunde || !minute || *stunde >= 24 || *minute >= 60) return std::nullopt;
    return QTime(*stunde, *minute);
}

// Differs from uhrzeitLesen() in that one or two digits alone are hours: "2" is 7200 seconds,
// "230" is 9000 and ":30" is 1800. More than two hour digits need the colon, so "100:00" is read
// but "10000" is not.
std::optional<double> DatumauswahlZeile::dauerLesen(const QString& text) {
    const qsizetype doppelpunkt = text.indexOf(QLatin1Char(':'));
    std::optional<int> stunden;
    std::optional<int> minuten;
    if (doppelpunkt >= 0) {
        const QString h = text.left(doppelpunkt);
        stunden = h.isEmpty() ? 0 : zahl(h, 1, 4);
        minuten = zahl(text.mid(doppelpunkt + 1), 1, 2);
    } else if (text.size() <= 2) {
        stunden = zahl(text, 1, 2);
        minuten = 0;
    } else {
        stunden = zahl(text.left(text.size() - 2), 1, 2);
        minuten = zahl(text.right(2), 2, 2);
    }
    if (!stunden || !minuten || *minuten >= 60) return std::nullopt;
    return *stunden * 3600.0 + *minuten * 60.0;
}

std::optional<DatumauswahlZeile::Wert> DatumauswahlZeile::lesen(const QString& text) const {
    auto wert = lesenOhneZeitpruefung(text);
    // Only a date together with a time can fall into a clock change; lesenOhneZeitpruefung() still
    // returns such a value.
    if (wert && art_ == Art::DatumUhrzeit && !gibtEs(wert->tag, wert->uhrzeit)) return std::nullopt;
    return wert;
}

std::optional<DatumauswahlZeile::Wert> DatumauswahlZeile::lesenOhneZeitpruefung(
    const QString& text) const {
    const QString t = text.trimmed();
    Wert wert;
    switch (art_) {
        case Art::NurZeit: {
            const auto dauer = dauerLesen(t);
            if (!dauer) return std::nullopt;
            wert.dauer = *dauer;
            return wert;
        }
        case Art::NurUhrzeit: {
            const auto zeit = uhrzeitLesen(t);
            if (!zeit) return std::nullopt;
            wert.uhrzeit = *zeit;
            return wert;
        }
        case Art::NurDatum: {
            const auto tag = datumLesen(t);
            if (!tag) return std::nullopt;
            wert.tag = *tag;
            return wert;
        }
        case Art::DatumUhrzeit: {
            // Splits at the last blank, so a date format may contain blanks itself but the time
            // may not.
            qsizetype blank = t.size() - 1;
            while (blank >= 0 && !t.at(blank).isSpace()) --blank;
            // A date or a time alone is not enough for this kind of line.
            if (blank < 0) return std::nullopt;
            QString datum = t.left(blank).trimmed();
            // The locale joins date and time with a comma ("14.12.26, 07:05").
            if (datum.endsWith(QLatin1Char(',')) && !datumstrenner_.last().endsWith(u','))
                datum = datum.chopped(1);
            const auto tag = datumLesen(datum);
            const auto zeit = uhrzeitLesen(t.mid(blank + 1));
            if (!tag || !zeit) return std::nullopt;
            wert.tag = *tag;
            wert.uhrzeit = *zeit;
            return wert;
        }
    }
    return std::nullopt;
}

QString DatumauswahlZeile::text(const Wert& wert) const {
    if (art_ == Art::NurZeit) return DatumauswahlRechnung::dauerText(wert.dauer);
    // An invalid date gives an empty line instead of one filled with zeros.
    if (art_ != Art::NurUhrzeit && !wert.tag.isValid()) return QString();
    QString zeile;
    for (qsizetype i = 0; i < teile_.size(); ++i) {
        int zahl = 0;
        switch (teile_.at(i).art) {
            case Abschnitt::Tag:
                zahl = wert.tag.day();
                break;
            case Abschnitt::Monat:
                zahl = wert.tag.month();
                break;
            case Abschnitt::Jahr:
                zahl = wert.tag.year();
                break;
            case Abschnitt::Stunde:
                zahl = wert.uhrzeit.hour();
                break;
            case Abschnitt::Minute:
                zahl = wert.uhrzeit.minute();
                break;
        }
        // Padding only widens: a number longer than its section's width is written in full.
        zeile += trenner_.at(i) +
                 QString::number(zahl).rightJustified(teile_.at(i).breite, QLatin1Char('0'));
    }
    return zeile + trenner_.last();
}

// Locates the sections in a line that may be half typed, without judging their values: "14..2026"
// gives day at 0 with length 2, month at 3 with length 0 and year at 4 with length 4. Unlike
// lesen() it neither trims nor accepts a time without its colon.
std::optional<QList<DatumauswahlZeile::Bereich>> DatumauswahlZeile::abschnitte(
    const QString& text) const {
    QList<Bereich> liste;
    qsizetype stelle = 0;
    for (qsizetype i = 0; i < teile_.size(); ++i) {
        if (!erwarten(text, stelle, trenner_.at(i))) return std::nullopt;
        const qsizetype anfang = stelle;
        const qsizetype laenge = ziffernAb(text, stelle).size();
        if (laenge > teile_.at(i).hoechstens) return std::nullopt;
        liste.append({teile_.at(i).art, int(anfang), int(laenge)});
    }
    if (!erwarten(text, stelle, trenner_.last()) || stelle != text.size()) return std::nullopt;
    return liste;
}

// The end counts as inside, so a cursor right behind the last digit still belongs to that section:
// in "14.12.2026" position 2 is the day and 3 the month. A position inside a longer separator
// gives -1.
int DatumauswahlZeile::abschnittBei(const QList<Bereich>& abschnitte, int position) {
    for (qsizetype i = 0; i < abschnitte.size(); ++i) {
        const Bereich& b = abschnitte.at(i);
        if (position >= b.anfang && position <= b.anfang + b.laenge) return int(i);
    }
    return -1;
}

// QDateTime takes the pair as local time. A skipped time may come back as invalid or moved to
// another time, so both are checked; seconds are not compared.
bool DatumauswahlZeile::gibtEs(QDate tag, QTime uhrzeit) {
    const QDateTime zeitpunkt(tag, uhrzeit);
    return zeitpunkt.isValid() && zeitpunkt.date() == tag &&
           zeitpunkt.time().hour() == uhrzeit.hour() &&
           zeitpunkt.time().minute() == uhrzeit.minute();
}

std::optional<QString> DatumauswahlZeile::zeitsprungSatz(QDate tag, QTime uhrzeit) {
    if (!tag.isValid() || !uhrzeit.isValid() || gibtEs(tag, uhrzeit)) return std::nullopt;
    // The skipped minutes around the time, within the day: where the clock jumps from and to.
    const QTime zeit(uhrzeit.hour(), uhrzeit.minute());
    // Walks back to the first skipped minute. If the clock jumps from 02:00 to 03:00, 02:30 leads
    // to 02:00 here, since 01:59 exists, and to 03:00 in the search forward. Both loops stop at
    // the edge of the day because QTime wraps round at midnight.
    QTime von = zeit;
    while (von > QTime(0, 0) && !gibtEs(tag, von.addSecs(-60))) von = von.addSecs(-60);
    QTime auf = zeit;
    while (auf < QTime(23, 59) && !gibtEs(tag, auf)) auf = auf.addSecs(60);
    Wert wert;
    wert.tag = tag;
    wert.uhrzeit = zeit;
    // text() does not check whether the time exists, so it can show the skipped one.
    QString satz = QStringLiteral("„%1“ gibt es nicht: an diesem Tag wird die Uhr ")
                       .arg(DatumauswahlZeile(Art::DatumUhrzeit).text(wert));
    // If even 23:59 is skipped, the gap has no end within this day and the sentence leaves out the
    // times.
    if (gibtEs(tag, auf))
        satz +=
            QStringLiteral("von %1 auf %2 Uhr vorgestellt.")
                .arg(von.toString(QStringLiteral("H:mm")), auf.toString(QStringLiteral("H:mm")));
    else
        satz += QStringLiteral("vorgestellt.");
    return satz;
}
