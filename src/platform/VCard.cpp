#include "platform/VCard.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <algorithm>

#include "platform/FileBytes.h"
#include "platform/Logging.h"

namespace VCard {

namespace {

// Larger files are no contact files; reading them would only cost memory.
constexpr qint64 MaxDateigroesse = 64 * 1024 * 1024;

QString alsLatin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// Strict UTF-8, else Latin-1: for values that name no character set, every byte sequence
// gives some text.
QString alsUtf8OderLatin1(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? alsLatin1(bytes) : text;
}

// Bytes the declared character set cannot read become U+FFFD, one for each.
void ersatzzeichen(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                   UConverterCallbackReason grund, UErrorCode* status) {
    if (grund != UCNV_UNASSIGNED && grund != UCNV_ILLEGAL && grund != UCNV_IRREGULAR) return;
    static const UChar ersatz = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &ersatz, 1, 0, status);
}

QString decodieren(const QByteArray& bytes, const QByteArray& zeichensatz) {
    const QByteArray name = zeichensatz.trimmed().toLower();
    if (name.isEmpty()) return alsUtf8OderLatin1(bytes);
    // Declared UTF-8: one stray byte must not turn the whole value into Latin-1.
    if (name == "utf-8" || name == "utf8") return QString::fromUtf8(bytes);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(name.constData(), &status);
    // A character set we do not know counts as none.
    if (U_FAILURE(status) || !conv) return alsUtf8OderLatin1(bytes);
    ucnv_setToUCallBack(conv, ersatzzeichen, nullptr, nullptr, nullptr, &status);
    QString text(bytes.size() * 2 + 1, Qt::Uninitialized);
    const int32_t n =
        ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    ucnv_close(conv);
    if (U_FAILURE(status)) return alsUtf8OderLatin1(bytes);
    text.truncate(n);
    return text;
}

int hexWert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

QByteArray quotedPrintable(const QByteArray& wert) {
    QByteArray out;
    out.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const char c = wert[i];
        if (c == '=' && i + 2 < wert.size() && hexWert(wert[i + 1]) >= 0 &&
            hexWert(wert[i + 2]) >= 0) {
            out += char(hexWert(wert[i + 1]) * 16 + hexWert(wert[i + 2]));
            i += 2;
        } else if (c == '=' && i + 1 == wert.size()) {
            // A soft line break left over at the end.
        } else {
            out += c;
        }
    }
    return out;
}

// Where the name and parameters end: the first ":" outside double quotes, searched from
// von on with the quote state given; both are left where the search stopped.
qsizetype kopfEndeSuchen(QByteArrayView zeile, qsizetype& von, bool& inQuotes) {
    for (; von < zeile.size(); ++von) {
        if (zeile[von] == '"')
            inQuotes = !inQuotes;
        else if (zeile[von] == ':' && !inQuotes)
            return von;
    }
    return -1;
}

qsizetype kopfEnde(QByteArrayView zeile) {
    qsizetype von = 0;
    bool inQuotes = false;
    return kopfEndeSuchen(zeile, von, inQuotes);
}

// A logical line being joined, with the search for its header end carried over between
// the pieces, so that every byte is looked at once however many pieces a line has.
class LogischeZeile {
  public:
    explicit LogischeZeile(QByteArray anfang) : text_(std::move(anfang)) { weitersuchen(); }

    void anhaengen(QByteArrayView stueck) {
        text_ += stueck;
        weitersuchen();
    }
    // Drops a quoted-printable soft line break; it lies in the value, behind the header.
    void softUmbruchEntfernen() { text_.chop(1); }

    // Whether the line ends in a quoted-printable soft line break.
    bool qpOffen() const { return quotedPrintable_ && text_.endsWith('='); }
    QByteArray&& nehmen() && { return std::move(text_); }

  private:
    void weitersuchen() {
        if (kopfEnde_ >= 0) return;
        kopfEnde_ = kopfEndeSuchen(text_, gesucht_, inQuotes_);
        quotedPrintable_ =
            kopfEnde_ > 0 && text_.left(kopfEnde_).toUpper().contains("QUOTED-PRINTABLE");
    }

    QByteArray text_;
    qsizetype gesucht_ = 0;
    bool inQuotes_ = false;
    qsizetype kopfEnde_ = -1;
    bool quotedPrintable_ = false;
};

// Physical lines joined into logical ones: folded lines (a line starting with a blank or
// tab continues the one before) and quoted-printable soft line breaks ("=" at the end).
QList<QByteArray> logischeZeilen(QByteArray daten) {
    if (daten.startsWith("\xEF\xBB\xBF")) daten.remove(0, 3);
    QList<QByteArray> zeilen;
    std::optional<LogischeZeile> offen;
    const auto abschliessen = [&] {
        if (offen) zeilen.append(std::move(*offen).nehmen());
        offen.reset();
    };
    bool qpOffen = false;
    qsizetype start = 0;
    const qsizetype n = daten.size();
    while (start <= n) {
        qsizetype ende = start;
        while (ende < n && daten[ende] != '\n' && daten[ende] != '\r') ++ende;
        const QByteArrayView zeile(daten.constData() + start, ende - start);
        if (ende < n && daten[ende] == '\r' && ende + 1 < n && daten[ende + 1] == '\n') ++ende;
        start = ende + 1;

        if (qpOffen && offen) {
            offen->softUmbruchEntfernen();
            offen->anhaengen(zeile);
        } else if (!zeile.isEmpty() && (zeile[0] == ' ' || zeile[0] == '\t') && offen) {
            offen->anhaengen(zeile.sliced(1));
        } else if (zeile.trimmed().isEmpty()) {
            qpOffen = false;
            continue;
        } else {
            abschliessen();
            offen.emplace(zeile.toByteArray());
        }
        qpOffen = offen->qpOffen();
    }
    abschliessen();
    return zeilen;
}

// Splits at unescaped separators; the parts keep their escapes.
QStringList teilen(const QString& wert, QChar trenner) {
    QStringList teile;
    QString teil;
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        if (c == u'\\' && i + 1 < wert.size()) {
            teil += c;
            teil += wert[++i];
        } else if (c == trenner) {
            teile.append(std::exchange(teil, QString()));
        } else {
            teil += c;
        }
    }
    teile.append(teil);
    return teile;
}

QString entschluesseln(const QString& wert) {
    QString out;
    out.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        const QChar c = wert[i];
        if (c != u'\\' || i + 1 == wert.size()) {
            out += c;
            continue;
        }
        const QChar n = wert[++i];
        if (n == u'n' || n == u'N')
            out += QLatin1Char('\n');
        else if (n == u',' || n == u';' || n == u':' || n == u'\\' || n == u'"')
            out += n;
        else {
            out += c;
            out += n;
        }
    }
    return out;
}

// One component of a structured value; a list inside it joined by ", ".
QString komponente(const QStringList& teile, int index, const QString& verbinder) {
    if (index >= teile.size()) return QString();
    QStringList werte;
    for (const QString& w : teilen(teile.at(index), QLatin1Char(',')))
        if (const QString t = entschluesseln(w).trimmed(); !t.isEmpty()) werte.append(t);
    return werte.join(verbinder);
}

struct Eigenschaft {
    QByteArray name;
    QStringList typen;
    QByteArray encoding;
    QByteArray zeichensatz;
    QString wert;
};

std::optional<Eigenschaft> zerlegen(const QByteArray& zeile) {
    const qsizetype ende = kopfEnde(zeile);
    if (ende <= 0) return std::nullopt;
    Eigenschaft e;
    // Parameters split at ";" outside quotes.
    QList<QByteArray> teile;
    {
        QByteArray teil;
        bool inQuotes = false;
        for (qsizetype i = 0; i < ende; ++i) {
            const char c = zeile[i];
            if (c == '"') inQuotes = !inQuotes;
            if (c == ';' && !inQuotes)
                teile.append(std::exchange(teil, QByteArray()));
            else
                teil += c;
        }
        teile.append(teil);
    }
    QByteArray name = teile.takeFirst().trimmed().toUpper();
    if (const qsizetype punkt = name.lastIndexOf('.'); punkt >= 0) name = name.mid(punkt + 1);
    e.name = name;
    for (const QByteArray& p : std::as_const(teile)) {
        const qsizetype gleich = p.indexOf('=');
        const QByteArray schluessel = (gleich < 0 ? p : p.left(gleich)).trimmed().toUpper();
        QByteArray wert = gleich < 0 ? QByteArray() : p.mid(gleich + 1).trimmed();
        if (gleich < 0) {
            // vCard 2.1 names types and encodings without a key.
            if (schluessel == "QUOTED-PRINTABLE" || schluessel == "BASE64" || schluessel == "8BIT")
                e.encoding = schluessel;
            else if (!schluessel.isEmpty())
                e.typen.append(QString::fromLatin1(schluessel).toLower());
        } else if (schluessel == "TYPE") {
            wert.replace('"', QByteArray());
            for (const QByteArray& t : wert.split(','))
                if (!t.trimmed().isEmpty())
                    e.typen.append(QString::fromUtf8(t.trimmed()).toLower());
        } else if (schluessel == "ENCODING") {
            e.encoding = wert.toUpper();
        } else if (schluessel == "CHARSET") {
            e.zeichensatz = wert.replace('"', QByteArray());
        }
    }
    QByteArray roh = zeile.mid(ende + 1);
    if (e.encoding == "B" || e.encoding == "BASE64") return e;  // binary: no text value
    if (e.encoding == "QUOTED-PRINTABLE") roh = quotedPrintable(roh);
    e.wert = decodieren(roh, e.zeichensatz);
    return e;
}

void uebernehmen(Person& person, const Eigenschaft& e) {
    const QByteArray& n = e.name;
    if (e.encoding == "B" || e.encoding == "BASE64") return;
    // Of the names and the organisation the first value counts, as for every other
    // property; an empty one does not hide a later one.
    if (n == "FN") {
        if (person.anzeigename.isEmpty()) person.anzeigename = entschluesseln(e.wert).trimmed();
    } else if (n == "UID") {
        person.uid = entschluesseln(e.wert).trimmed();
    } else if (n == "N") {
        if (!person.nachname.isEmpty() || !person.vorname.isEmpty() || !person.anrede.isEmpty())
            return;
        const QStringList teile = teilen(e.wert, QLatin1Char(';'));
        person.nachname = komponente(teile, 0, QStringLiteral(" "));
        person.vorname = komponente(teile, 1, QStringLiteral(" "));
        person.anrede = komponente(teile, 3, QStringLiteral(" "));
    } else if (n == "ORG") {
        if (person.organisation.isEmpty() && person.abteilung.isEmpty()) {
            // Organisation name, then its units; the first unit is the department.
            const QStringList teile = teilen(e.wert, QLatin1Char(';'));
            person.organisation = entschluesseln(teile.constFirst()).trimmed();
            if (teile.size() > 1) person.abteilung = entschluesseln(teile.at(1)).trimmed();
        }
    } else if (n == "EMAIL" || n == "URL" || n == "TEL") {
        QString wert = entschluesseln(e.wert).trimmed();
        if (n == "TEL" && wert.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            wert.remove(0, 4);
        if (n == "EMAIL" && wert.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            wert.remove(0, 7);
        if (wert.isEmpty()) return;
        QList<Wert>& liste = n == "EMAIL" ? person.emails
                             : n == "URL" ? person.urls
                                          : person.telefone;
        liste.append({wert, e.typen});
    } else if (n == "ADR") {
        const QStringList teile = teilen(e.wert, QLatin1Char(';'));
        Adresse a;
        const QString komma = QStringLiteral(", ");
        a.postfach = komponente(teile, 0, komma);
        a.zusatz = komponente(teile, 1, komma);
        a.strasse = komponente(teile, 2, komma);
        a.ort = komponente(teile, 3, komma);
        a.region = komponente(teile, 4, komma);
        a.plz = komponente(teile, 5, komma);
        a.land = komponente(teile, 6, komma);
        a.typen = e.typen;
        person.adressen.append(a);
    } else if (n == "CATEGORIES") {
        for (const QString& k : teilen(e.wert, QLatin1Char(',')))
            if (const QString t = entschluesseln(k).trimmed();
                !t.isEmpty() && !person.kategorien.contains(t))
                person.kategorien.append(t);
    }
}

}  // namespace

QList<Person> parse(const QByteArray& daten) {
    QList<Person> personen;
    std::optional<Person> person;
    int tiefe = 0;
    for (const QByteArray& zeile : logischeZeilen(daten)) {
        const std::optional<Eigenschaft> e = zerlegen(zeile);
        if (!e) continue;
        const QString wert = e->wert.trimmed().toUpper();
        if (e->name == "BEGIN" && wert == u"VCARD") {
            if (++tiefe == 1) person.emplace();
            continue;
        }
        if (e->name == "END" && wert == u"VCARD") {
            if (tiefe == 1 && person) {
                personen.append(std::move(*person));
                person.reset();
            }
            tiefe = std::max(0, tiefe - 1);
            continue;
        }
        // Cards nested inside a card (AGENT) are not persons of their own.
        if (tiefe == 1 && person) uebernehmen(*person, *e);
    }
    // A card without its end line still counts.
    if (person) personen.append(std::move(*person));
    return personen;
}

std::optional<QList<Person>> readPath(const QString& pfad, QString* fehler) {
    const QFileInfo info(pfad);
    const auto lesen = [](const QString& datei) { return FileBytes::read(datei, MaxDateigroesse); };
    if (info.isDir()) {
        QStringList dateien;
        QDirIterator it(pfad, {QStringLiteral("*.vcf")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) dateien.append(it.next());
        std::sort(dateien.begin(), dateien.end());
        QList<Person> personen;
        for (const QString& datei : std::as_const(dateien)) {
            if (const auto daten = lesen(datei))
                personen += parse(*daten);
            else
                qCWarning(lcPlatform).noquote() << "VCard:readPath nicht lesbar:" << datei;
        }
        return personen;
    }
    if (!info.exists()) {
        if (fehler)
            *fehler = QStringLiteral("Die Kontakte in „%1“ wurden nicht gefunden.").arg(pfad);
        return std::nullopt;
    }
    const auto daten = lesen(pfad);
    if (!daten) {
        if (fehler)
            *fehler =
                QStringLiteral("Die Kontakte in „%1“ konnten nicht gelesen werden.").arg(pfad);
        return std::nullopt;
    }
    return parse(*daten);
}

QString defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/contacts");
}

}  // namespace VCard
