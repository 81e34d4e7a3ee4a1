#include "transfer/Listingparser.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>

#include "transfer/FTPAnfrage.h"

bool Listingparser::verboteneZeichen(const QString& name) {
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
               c.unicode() == 0;
    });
}

std::optional<Listingparser::Staende> Listingparser::staende(const QByteArray& text) {
    Staende staende;
    for (QByteArray zeile : text.split('\n')) {
        if (zeile.endsWith('\r')) zeile.chop(1);
        if (zeile.isEmpty()) continue;
        // "fact=value;...; name": the facts end at the first blank.
        const qsizetype blank = zeile.indexOf(' ');
        if (blank < 0) return std::nullopt;
        const QString name = QString::fromUtf8(zeile.mid(blank + 1));
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
            verboteneZeichen(name) || name.toUtf8() != zeile.mid(blank + 1))
            continue;
        Dateistand stand;
        bool datei = false;
        bool groesse = false;
        for (const QByteArray& fakt : zeile.left(blank).split(';')) {
            const qsizetype gleich = fakt.indexOf('=');
            if (gleich < 0) continue;
            const QByteArray schluessel = fakt.left(gleich).toLower();
            const QByteArray wert = fakt.mid(gleich + 1);
            if (schluessel == "type") {
                const QByteArray typ = wert.toLower();
                datei = typ == "file";
                // A link or device: only the long listing tells what it is.
                if (!datei && typ != "dir" && typ != "cdir" && typ != "pdir") return std::nullopt;
            }
            // Digits only, and a size that fits: any other is no size.
            if (schluessel == "size")
                stand.groesse = std::all_of(wert.cbegin(), wert.cend(),
                                            [](char c) { return c >= '0' && c <= '9'; })
                                    ? wert.toLongLong(&groesse)
                                    : -1;
            if (schluessel == "modify") stand.zeit = QString::fromLatin1(wert);
        }
        if (datei && groesse && stand.groesse >= 0 && !stand.zeit.isEmpty())
            staende.insert(name, stand);
    }
    return staende;
}

namespace {

// A listing line longer than this is no entry of any real server.
constexpr qsizetype kLaengsteZeile = 64 * 1024;

// The blanks and digits of the listing forms: ASCII only.
bool leer(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}
bool ziffer(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
bool ziffern(QStringView t) { return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), ziffer); }

struct Eintrag {
    QString name;
    qint64 groesse = 0;
    int typ = 0;
};

// The size a listing's digits state; none (-1) when it does not fit: a size read as 0 would
// match a file recorded at 0.
qint64 groesseAus(QStringView ziffern) {
    bool ok = false;
    const qint64 groesse = ziffern.toLongLong(&ok);
    return ok ? groesse : -1;
}

// The first runs of non-blanks of a line (at most `hoechstens`), each as start and end. Every
// step moves forward, so the scan is linear in the line's length whatever it holds.
QList<QPair<qsizetype, qsizetype>> woerter(QStringView z, int hoechstens) {
    QList<QPair<qsizetype, qsizetype>> ergebnis;
    qsizetype i = 0;
    while (i < z.size() && ergebnis.size() < hoechstens) {
        while (i < z.size() && leer(z[i])) ++i;
        if (i == z.size()) break;
        const qsizetype anfang = i;
        while (i < z.size() && !leer(z[i])) ++i;
        ergebnis.append({anfang, i});
    }
    return ergebnis;
}

// Unix "ls -l": type and permissions (10 characters or more), link count, up to two owner
// and group fields, size, month, day, time or year, one blank, name.
std::optional<Eintrag> unixEintrag(QStringView z) {
    if (z.isEmpty() || !QStringView(u"-dlbcpsDn").contains(z[0])) return std::nullopt;
    const auto w = woerter(z, 8);
    if (w.size() < 6 || w[0].first != 0 || w[0].second < 10) return std::nullopt;
    const auto wort = [&](int i) { return z.mid(w[i].first, w[i].second - w[i].first); };
    if (!ziffern(wort(1))) return std::nullopt;
    for (int k = 0; k <= 2 && 5 + k < w.size(); ++k) {
        const QStringView groesse = wort(2 + k);
        const QStringView monat = wort(3 + k);
        QStringView tag = wort(4 + k);
        const QStringView zeit = wort(5 + k);
        if (tag.endsWith(u'.')) tag.chop(1);
        const qsizetype doppelpunkt = zeit.indexOf(u':');
        const bool zeitOk = doppelpunkt < 0 ? zeit.size() == 4 && ziffern(zeit)
                                            : (doppelpunkt == 1 || doppelpunkt == 2) &&
                                                  zeit.size() == doppelpunkt + 3 &&
                                                  ziffern(zeit.left(doppelpunkt)) &&
                                                  ziffern(zeit.mid(doppelpunkt + 1));
        const qsizetype ende = w[5 + k].second;
        if (!ziffern(groesse) || monat.size() < 3 || monat.size() > 5 || tag.size() > 2 ||
            !ziffern(tag) || !zeitOk || ende + 1 >= z.size() || z[ende] != u' ')
            continue;
        Eintrag e;
        const QChar art = z[0];
        e.typ = art == u'd' ? 4 : art == u'l' ? 10 : art == u'-' ? 8 : 0;
        e.groesse = groesseAus(groesse);
        e.name = z.mid(ende + 1).toString();
        if (e.typ == 10) {
            const qsizetype pfeil = e.name.indexOf(QLatin1String(" -> "));
            if (pfeil > 0) e.name.truncate(pfeil);
        }
        return e;
    }
    return std::nullopt;
}

// The number of digits from position i on (at most grenze + 1 counted).
qsizetype zifferfolge(QStringView z, qsizetype i, qsizetype grenze) {
    qsizetype n = 0;
    while (i + n < z.size() && n <= grenze && ziffer(z[i + n])) ++n;
    return n;
}
qsizetype leerfolge(QStringView z, qsizetype i) {
    qsizetype n = 0;
    while (i + n < z.size() && leer(z[i + n])) ++n;
    return n;
}

// The date of an MS-DOS line: "12-14-26" (year of 2 to 4 digits) and a blank; its length.
std::optional<qsizetype> dosDatum(QStringView z) {
    if (z.size() < 9 || zifferfolge(z, 0, 2) != 2 || z[2] != u'-' || zifferfolge(z, 3, 2) != 2 ||
        z[5] != u'-')
        return std::nullopt;
    const qsizetype jahr = zifferfolge(z, 6, 4);
    if (jahr < 2 || jahr > 4 || 6 + jahr >= z.size() || !leer(z[6 + jahr])) return std::nullopt;
    return 6 + jahr;
}

// MS-DOS: date, time with optional AM/PM, "<DIR>" or the size, name.
std::optional<Eintrag> dosEintrag(QStringView z) {
    const auto datum = dosDatum(z);
    if (!datum) return std::nullopt;
    qsizetype i = *datum + leerfolge(z, *datum);
    const qsizetype stunde = zifferfolge(z, i, 2);
    if (stunde < 1 || stunde > 2 || i + stunde >= z.size() || z[i + stunde] != u':')
        return std::nullopt;
    i += stunde + 1;
    if (zifferfolge(z, i, 2) != 2) return std::nullopt;
    i += 2;
    const qsizetype vorher = leerfolge(z, i);
    i += vorher;
    const bool mittag = i + 1 < z.size() && QStringView(u"AaPp").contains(z[i]) &&
                        (z[i + 1] == u'M' || z[i + 1] == u'm');
    if (mittag) {
        const qsizetype danach = leerfolge(z, i + 2);
        if (danach == 0) return std::nullopt;
        i += 2 + danach;
    } else if (vorher == 0) {
        return std::nullopt;
    }
    Eintrag e;
    if (z.mid(i).startsWith(u"<DIR>")) {
        e.typ = 4;
        i += 5;
    } else {
        const qsizetype n = zifferfolge(z, i, z.size());
        if (n == 0) return std::nullopt;
        e.typ = 8;
        e.groesse = groesseAus(z.mid(i, n));
        i += n;
    }
    const qsizetype blanks = leerfolge(z, i);
    if (blanks == 0) return std::nullopt;
    if (i + blanks < z.size())
        e.name = z.mid(i + blanks).toString();
    else if (blanks >= 2)
        e.name = z.mid(z.size() - 1).toString();  // a name made of one blank
    else
        return std::nullopt;
    return e;
}

// Whether a line starts as an entry of one of the two forms does.
bool eintragsanfang(QStringView z) {
    if (dosDatum(z)) return true;
    if (z.size() < 10 || !QStringView(u"-dlbcpsDn").contains(z[0])) return false;
    return std::none_of(z.cbegin(), z.cbegin() + 10, leer);
}

// The "total" line of a Unix listing: the room the folder takes ("total 8", "total 12K" as
// ls -lh gives it), no entry. The same test ends an entry's name and skips the line, so that
// a listing reads alike with and without its CRs.
bool summenzeile(QByteArrayView z) { return z.startsWith("total "); }

bool leerzeile(QByteArrayView z) { return z.trimmed().isEmpty(); }

// The same for a line of the listing text.
bool anfang(QByteArrayView z) {
    return eintragsanfang(QString::fromLatin1(z.first(std::min<qsizetype>(z.size(), 16))));
}

// The lines of a listing text as views into it, without copying: the line from a position on
// (without its line feed, and without a CR before it where asked) and where the next begins.
struct Zeile {
    QByteArrayView text;
    qsizetype naechste = 0;
};
Zeile zeileAb(const QByteArray& text, qsizetype position, bool ohneCR) {
    qsizetype ende = text.indexOf('\n', position);
    const qsizetype naechste = ende < 0 ? text.size() : ende + 1;
    if (ende < 0) ende = text.size();
    QByteArrayView zeile(text.constData() + position, ende - position);
    if (ohneCR && zeile.endsWith('\r')) zeile.chop(1);
    return {zeile, naechste};
}

}  // namespace

std::optional<Listingparser::Listing> Listingparser::listing(const QByteArray& text) {
    // libcurl reads listings in ASCII mode and turns every CR, also a lone one inside a name,
    // into a line break; such a text holds no CR at all. There a line that starts no entry
    // continues the name of the entry before it. A text with its CRs intact is split at line
    // feeds only, and there such a line is no entry.
    // The text is walked once (a line after an entry is looked at twice at most) and no line
    // is copied but an entry's: a text of nothing but line feeds costs no memory.
    const bool umgewandelt = !text.contains('\r');
    Listing listing;
    qsizetype position = 0;
    qsizetype leerzeilen = 0;
    while (position < text.size()) {
        const Zeile zeile = zeileAb(text, position, true);
        position = zeile.naechste;
        if (zeile.text.size() > kLaengsteZeile) return std::nullopt;
        const bool ohneInhalt = leerzeile(zeile.text);
        if ((!ohneInhalt || (++leerzeilen & 0xFFF) == 0) && FTPAnfrage::abgebrochen())
            return std::nullopt;
        if (ohneInhalt) continue;
        const bool istAnfang = anfang(zeile.text);
        if (!istAnfang && summenzeile(zeile.text)) continue;
        QByteArray eintrag = zeile.text.toByteArray();
        while (umgewandelt && istAnfang) {
            // The next line that is not blank: a name goes on there unless it starts an entry
            // or is the folder's total.
            qsizetype j = position;
            std::optional<Zeile> naechste;
            while (j < text.size()) {
                const Zeile z = zeileAb(text, j, false);
                if (z.text.size() > kLaengsteZeile || !leerzeile(z.text)) {
                    naechste = z;
                    break;
                }
                j = z.naechste;
            }
            if (!naechste || anfang(naechste->text) || summenzeile(naechste->text)) break;
            while (position < naechste->naechste) {
                const Zeile z = zeileAb(text, position, false);
                eintrag += '\n';
                eintrag += z.text;
                position = z.naechste;
                if (eintrag.size() > kLaengsteZeile) return std::nullopt;
            }
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString dekodiert = utf8.decode(eintrag);
        const bool gueltig = !utf8.hasError();
        // An undecodable name is left out, but its line must still be an entry.
        if (!gueltig) dekodiert = QString::fromLatin1(eintrag);
        auto e = unixEintrag(dekodiert);
        if (!e) e = dosEintrag(dekodiert);
        if (!e) return std::nullopt;
        // A name that held a line break is left out like one with CR, LF or NUL.
        if (!gueltig || e->name.isEmpty() || verboteneZeichen(e->name) ||
            e->name == QLatin1String(".") || e->name == QLatin1String(".."))
            continue;
        listing.insert(e->name, qMakePair(e->groesse, e->typ));
    }
    return listing;
}
