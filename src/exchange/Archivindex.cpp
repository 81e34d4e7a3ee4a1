#include "exchange/Archivindex.h"

#include <QFile>

#include <chrono>
#include <cstring>

#include "platform/Logging.h"

namespace {

// Separates the texts of one file; no XML text can hold it.
constexpr char16_t kTrenner = u'\x01';
constexpr int kSchemaversion = 1;
// The one table of the index, as sqlite_master keeps its statement.
constexpr char kTabelle[] =
    "CREATE TABLE berichte(schluessel TEXT PRIMARY KEY, groesse INTEGER, aenderung INTEGER, "
    "status INTEGER, inode INTEGER, berichtNr TEXT, berichtNrOrig TEXT, texte TEXT)";
// No value the index writes comes near: the texts of one report (larger ones are not
// recorded). A file holding larger values is no index of ours.
constexpr int kGroessterWert = 32 * 1024 * 1024;
constexpr qsizetype kGroessteTexte = kGroessterWert / 2;
// A key is a client folder's name and an XML name (each at most 255 bytes) and "/"; the
// report numbers are short texts. Rows beyond are no rows this index wrote.
constexpr int kGroessterSchluessel = 1024;
constexpr int kGroessteNummer = 4096;
// An index another program holds locked is left alone this long before it is tried again.
constexpr auto kBesetztPause = std::chrono::seconds(30);

int grundcode(int rc) { return rc & 0xff; }
// The file is in use by another connection (another program on a shared folder): no damage.
bool besetzt(int rc) { return grundcode(rc) == SQLITE_BUSY || grundcode(rc) == SQLITE_LOCKED; }
// The file is no database, a damaged one, or holds what this index never writes.
bool fremd(int rc) {
    return grundcode(rc) == SQLITE_CORRUPT || grundcode(rc) == SQLITE_NOTADB ||
           grundcode(rc) == SQLITE_TOOBIG;
}

QString spalteText(sqlite3_stmt* s, int spalte) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, spalte));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, spalte));
}

std::optional<QString> spalteOptional(sqlite3_stmt* s, int spalte) {
    if (sqlite3_column_type(s, spalte) == SQLITE_NULL) return std::nullopt;
    return spalteText(s, spalte);
}

// A report number as the index writes it: a short text, or none.
bool nummerZulaessig(sqlite3_stmt* s, int spalte) {
    const int typ = sqlite3_column_type(s, spalte);
    return typ == SQLITE_NULL ||
           (typ == SQLITE_TEXT && sqlite3_column_bytes(s, spalte) <= kGroessteNummer);
}

void bindeText(sqlite3_stmt* s, int stelle, const std::optional<QString>& text) {
    if (!text) {
        sqlite3_bind_null(s, stelle);
        return;
    }
    const QByteArray utf8 = text->toUtf8();
    sqlite3_bind_text(s, stelle, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// A text whose UTF-8 form says the same: no lone surrogate.
bool wohlgeformt(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// enthaelt(texte, gesucht): whether texte holds gesucht, compared as UTF-8 bytes. For the
// well-formed texts of the index the same as instr(texte, gesucht) > 0, found without a
// comparison at every byte.
void enthaelt(sqlite3_context* kontext, int, sqlite3_value** werte) {
    const auto* texte = reinterpret_cast<const char*>(sqlite3_value_text(werte[0]));
    const int n = sqlite3_value_bytes(werte[0]);
    const auto* gesucht = reinterpret_cast<const char*>(sqlite3_value_text(werte[1]));
    const int m = sqlite3_value_bytes(werte[1]);
    sqlite3_result_int(kontext,
                       texte && gesucht && (m == 0 || ::memmem(texte, n, gesucht, m) != nullptr));
}

struct Anweisung {
    sqlite3_stmt* s = nullptr;
    Anweisung(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Anweisung() { sqlite3_finalize(s); }
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;
};

}  // namespace

Archivindex::Archivindex(const QString& dateipfad) : dateipfad_(dateipfad) {}

Archivindex::~Archivindex() {
    festschreiben();
    schliessen();
}

void Archivindex::schliessen() {
    sqlite3_finalize(einfuegen_);
    einfuegen_ = nullptr;
    sqlite3_finalize(ordnerLesen_);
    ordnerLesen_ = nullptr;
    // A statement of a reading still open (given up midway) keeps the connection only until
    // it is finalized; sqlite3_close would refuse and leave it open for good.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

// Appends text case-folded to ziel; every code unit stays one (a pair stays a pair). ASCII
// folds as QChar does (only A to Z change), without its table.
void faltenAnhaengen(QString& ziel, QStringView text) {
    const qsizetype anfang = ziel.size();
    ziel.resize(anfang + text.size());
    char16_t* aus = reinterpret_cast<char16_t*>(ziel.data()) + anfang;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *aus++ = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t gefaltet =
                QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            *aus++ = QChar::highSurrogate(gefaltet);
            *aus++ = QChar::lowSurrogate(gefaltet);
            ++i;
        } else {
            *aus++ = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
}

}  // namespace

QString Archivindex::gefaltet(QStringView text) {
    QString ergebnis;
    ergebnis.reserve(text.size());
    faltenAnhaengen(ergebnis, text);
    return ergebnis;
}

void Archivindex::sammleText(QString& texte, QStringView elementtext) {
    faltenAnhaengen(texte, elementtext);
    texte += QChar(kTrenner);
}

QString Archivindex::schluessel(const QString& auftraggeber, const QString& xmlName) {
    return auftraggeber + QLatin1Char('/') + xmlName;
}

void Archivindex::aufgeben(const char* wobei, int rc) {
    qCWarning(lcExchange).noquote() << QStringLiteral("Archivindex:%1 %2: %3")
                                           .arg(QLatin1String(wobei), dateipfad_,
                                                db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                                    : QString::fromUtf8(sqlite3_errstr(rc)));
    schliessen();
    inTransaktion_ = false;
    eintraege_.clear();
    treffer_.clear();
    letzterOrdner_ = nullptr;
    letzteTreffer_ = nullptr;
    if (besetzt(rc)) {
        // Another program's: the listing reads the files, and the index is tried again later.
        besetztBis_ = std::chrono::steady_clock::now() + kBesetztPause;
    } else if (fremd(rc) && !ersetzt_ && ersetzen()) {
        // Damaged: replaced, once, by a new index at the next use.
    } else {
        unbrauchbar_ = true;
    }
}

bool Archivindex::ersetzen() {
    ersetzt_ = true;
    return !QFile::exists(dateipfad_) || QFile::remove(dateipfad_);
}

bool Archivindex::ausfuehren(const char* sql) { return ausfuehrenRc(sql) == SQLITE_OK; }

int Archivindex::ausfuehrenRc(const char* sql) {
    return db_ ? sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

namespace {

int fehlercode(sqlite3* db, int rc) {
    return rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE ? rc : sqlite3_errcode(db);
}

}  // namespace

// What the open file is: only an index of exactly this program's form is read. A view or a
// trigger could make a reading run without end; nothing of them is ever run here (only
// sqlite_master is read, and at most three of its rows).
Archivindex::Befund Archivindex::pruefen(int& rc) {
    int version = -1;
    {
        Anweisung s(db_, "PRAGMA user_version");
        rc = s.s ? sqlite3_step(s.s) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) {
            rc = fehlercode(db_, rc);
            return Befund::Fehler;
        }
        version = sqlite3_column_int(s.s, 0);
    }
    Anweisung s(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master LIMIT 3");
    if (!s.s) {
        rc = sqlite3_errcode(db_);
        return Befund::Fehler;
    }
    QList<QStringList> eintraege;
    while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
        QStringList eintrag;
        for (int spalte = 0; spalte < 4; ++spalte) {
            const bool text = sqlite3_column_type(s.s, spalte) == SQLITE_TEXT;
            eintrag.append(text ? spalteText(s.s, spalte) : QString());
        }
        eintraege.append(eintrag);
    }
    if (rc != SQLITE_DONE) {
        rc = fehlercode(db_, rc);
        return Befund::Fehler;
    }
    rc = SQLITE_OK;
    if (eintraege.isEmpty()) return version == 0 ? Befund::Leer : Befund::Fremd;
    const QList<QStringList> eigene = {
        {QStringLiteral("table"), QStringLiteral("berichte"), QStringLiteral("berichte"),
         QString::fromLatin1(kTabelle)},
        {QStringLiteral("index"), QStringLiteral("sqlite_autoindex_berichte_1"),
         QStringLiteral("berichte"), QString()}};
    return version == kSchemaversion && eintraege == eigene ? Befund::Eigen : Befund::Fremd;
}

bool Archivindex::offen() {
    if (db_) return true;
    if (unbrauchbar_ || dateipfad_.isEmpty()) return false;
    if (besetztBis_ && std::chrono::steady_clock::now() < *besetztBis_) return false;
    besetztBis_.reset();
    int rc = SQLITE_OK;
    for (int versuch = 0; versuch < 2; ++versuch) {
        const QByteArray pfad = QFile::encodeName(dateipfad_);
        rc = sqlite3_open_v2(pfad.constData(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
        if (rc != SQLITE_OK) break;
        sqlite3_busy_timeout(db_, 2000);
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kGroessterWert);
        sqlite3_create_function_v2(db_, "enthaelt", 2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   &enthaelt, nullptr, nullptr, nullptr);
        Befund befund = pruefen(rc);
        if (befund == Befund::Fehler && fremd(rc)) befund = Befund::Fremd;
        if (befund == Befund::Leer) {
            // A new file: the table and the version are made together, or neither.
            rc = ausfuehrenRc("BEGIN IMMEDIATE");
            if (rc == SQLITE_OK) rc = ausfuehrenRc(kTabelle);
            if (rc == SQLITE_OK) rc = ausfuehrenRc("PRAGMA user_version=1");
            if (rc == SQLITE_OK) rc = ausfuehrenRc("COMMIT");
            if (rc != SQLITE_OK) ausfuehren("ROLLBACK");
            befund = rc == SQLITE_OK ? Befund::Eigen : Befund::Fehler;
        }
        // A cache: a crash may lose the latest entries, which are then read again.
        if (befund == Befund::Eigen) {
            rc = ausfuehrenRc("PRAGMA synchronous=OFF");
            if (rc == SQLITE_OK) return true;
            befund = Befund::Fehler;
        }
        if (befund != Befund::Fremd) break;
        // A file that is no index of this program's form: the index starts afresh.
        schliessen();
        if (versuch == 0 && QFile::exists(dateipfad_) && !QFile::remove(dateipfad_)) break;
    }
    // Locked by another program: tried again later. Anything else: without an index.
    aufgeben("oeffnen", besetzt(rc) ? rc : SQLITE_ERROR);
    return false;
}

// A client's entries with their stands and numbers into eintraege_, once: read when the
// client is first asked for, so that one folder listed again costs its own rows only.
const Archivindex::Ordner* Archivindex::ordner(const QString& auftraggeber) {
    if (letzterOrdner_ && auftraggeber == letzterAuftraggeber_) return letzterOrdner_;
    auto it = eintraege_.constFind(auftraggeber);
    if (it == eintraege_.constEnd()) {
        if (!offen()) return nullptr;
        // The key is the client folder's name, "/" and the XML name; neither name holds "/".
        // The client's keys are those from its name and "/" up to its name and "0", the next
        // character.
        if (!ordnerLesen_ && sqlite3_prepare_v2(db_,
                                                "SELECT schluessel, groesse, aenderung, status, "
                                                "inode, berichtNr, berichtNrOrig FROM berichte "
                                                "WHERE schluessel >= ?1 AND schluessel < ?2",
                                                -1, &ordnerLesen_, nullptr) != SQLITE_OK) {
            aufgeben("lesen", sqlite3_errcode(db_));
            return nullptr;
        }
        sqlite3_stmt* const s = ordnerLesen_;
        const QByteArray name = auftraggeber.toUtf8();
        const QByteArray von = name + '/';
        const QByteArray bis = name + '0';
        sqlite3_bind_text(s, 1, von.constData(), int(von.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, bis.constData(), int(bis.size()), SQLITE_STATIC);
        Ordner ordner;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Only rows of the form this index writes.
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT || !nummerZulaessig(s, 5) ||
                !nummerZulaessig(s, 6))
                continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const int laenge = sqlite3_column_bytes(s, 0);
            if (!text || laenge > kGroessterSchluessel || laenge <= von.size() ||
                std::memchr(text + von.size(), '/', laenge - von.size()))
                continue;  // no key this index writes
            Eintrag e;
            e.stand = {sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                       sqlite3_column_int64(s, 3), sqlite3_column_int64(s, 4)};
            e.berichtNr = spalteOptional(s, 5);
            e.berichtNrOrig = spalteOptional(s, 6);
            ordner.insert(QString::fromUtf8(text + von.size(), laenge - von.size()), std::move(e));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE) {
            aufgeben("lesen", rc);
            return nullptr;
        }
        it = eintraege_.insert(auftraggeber, std::move(ordner));
    }
    letzterAuftraggeber_ = auftraggeber;
    letzterOrdner_ = &*it;
    return letzterOrdner_;
}

std::optional<Archivindex::Eintrag> Archivindex::eintrag(const QString& auftraggeber,
                                                         const QString& xmlName,
                                                         const Stand& stand) {
    const Ordner* o = ordner(auftraggeber);
    if (!o) return std::nullopt;
    const auto it = o->constFind(xmlName);
    if (it == o->constEnd() || !(it->stand == stand)) return std::nullopt;
    return *it;
}

std::optional<QByteArray> Archivindex::indextexte(const QString& texte) {
    if (!wohlgeformt(texte)) return std::nullopt;
    return texte.toUtf8();
}

void Archivindex::aufnehmen(const QString& auftraggeber, const QString& xmlName,
                            const Eintrag& eintrag, const std::optional<QByteArray>& texte) {
    // Texts beyond what the index holds: the file is read at each search instead.
    if (!texte || texte->size() > kGroessteTexte || !offen()) return;
    if (!inTransaktion_) {
        if (const int rc = ausfuehrenRc("BEGIN"); rc != SQLITE_OK) return aufgeben("schreiben", rc);
        inTransaktion_ = true;
    }
    // Prepared once for the many reports of a listing.
    if (!einfuegen_ &&
        sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO berichte(schluessel, groesse, aenderung, "
                           "status, inode, berichtNr, berichtNrOrig, texte) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                           -1, &einfuegen_, nullptr) != SQLITE_OK)
        return aufgeben("schreiben", sqlite3_errcode(db_));
    sqlite3_stmt* const a = einfuegen_;
    bindeText(a, 1, schluessel(auftraggeber, xmlName));
    sqlite3_bind_int64(a, 2, eintrag.stand.groesse);
    sqlite3_bind_int64(a, 3, eintrag.stand.aenderungNs);
    sqlite3_bind_int64(a, 4, eintrag.stand.statusNs);
    sqlite3_bind_int64(a, 5, eintrag.stand.inode);
    bindeText(a, 6, eintrag.berichtNr);
    bindeText(a, 7, eintrag.berichtNrOrig);
    sqlite3_bind_text(a, 8, texte->constData(), int(texte->size()), SQLITE_STATIC);
    const int rc = sqlite3_step(a);
    sqlite3_reset(a);
    sqlite3_clear_bindings(a);
    if (rc != SQLITE_DONE) return aufgeben("schreiben", rc);
    // The cached lookups point into the maps that change here.
    if (const auto it = eintraege_.find(auftraggeber); it != eintraege_.end())
        it->insert(xmlName, eintrag);
    letzterOrdner_ = nullptr;
    treffer_.clear();
    letzteTreffer_ = nullptr;
}

void Archivindex::festschreiben() {
    if (!inTransaktion_) return;
    inTransaktion_ = false;
    if (const int rc = ausfuehrenRc("COMMIT"); rc != SQLITE_OK) {
        // Not ended: the entries of the listing go with the connection.
        aufgeben("festschreiben", rc);
    }
}

// Per client the files whose texts hold the search text, from one pass over the index.
const Archivindex::Treffer* Archivindex::treffer(const QString& suchtext) {
    if (letzteTreffer_ && suchtext == letzterSuchtext_) return letzteTreffer_;
    if (!wohlgeformt(suchtext) || suchtext.contains(QChar(kTrenner))) return nullptr;
    const QString gesucht = gefaltet(suchtext);
    auto it = treffer_.find(gesucht);
    if (it == treffer_.end()) {
        festschreiben();
        if (!db_) return nullptr;
        // The database narrows the files down by their bytes; the texts of each candidate
        // decide as the search compares them.
        Anweisung s(db_, "SELECT schluessel, texte FROM berichte WHERE enthaelt(texte, ?1)");
        if (!s.s) {
            aufgeben("suchen", sqlite3_errcode(db_));
            return nullptr;
        }
        bindeText(s.s, 1, gesucht);
        Treffer gefunden;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
            const QString texte = spalteText(s.s, 1);
            for (const QStringView text : QStringView(texte).split(QChar(kTrenner)))
                if (text.contains(gesucht)) {
                    const QString schluessel = spalteText(s.s, 0);
                    const qsizetype trenner = schluessel.indexOf(QLatin1Char('/'));
                    if (trenner >= 0)
                        gefunden[schluessel.left(trenner)].insert(schluessel.mid(trenner + 1));
                    break;
                }
        }
        if (rc != SQLITE_DONE) {
            aufgeben("suchen", rc);
            return nullptr;
        }
        it = treffer_.insert(gesucht, std::move(gefunden));
    }
    letzterSuchtext_ = suchtext;
    letzteTreffer_ = &*it;
    return letzteTreffer_;
}

std::optional<bool> Archivindex::suchtextVorhanden(const QString& suchtext,
                                                   const QString& auftraggeber,
                                                   const QString& xmlName, const Stand& stand) {
    if (!eintrag(auftraggeber, xmlName, stand)) return std::nullopt;
    const Treffer* t = treffer(suchtext);
    if (!t) return std::nullopt;
    const auto it = t->constFind(auftraggeber);
    return it != t->constEnd() && it->contains(xmlName);
}
