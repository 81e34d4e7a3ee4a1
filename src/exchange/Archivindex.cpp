#include "exchange/Archivindex.h"

#include <QFile>

#include "platform/Logging.h"

namespace {

// Separates the texts of one file; no XML text can hold it.
constexpr char16_t kTrenner = u'\x01';
constexpr int kSchemaversion = 1;

QString spalteText(sqlite3_stmt* s, int spalte) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, spalte));
    return QString::fromUtf8(text, sqlite3_column_bytes(s, spalte));
}

std::optional<QString> spalteOptional(sqlite3_stmt* s, int spalte) {
    if (sqlite3_column_type(s, spalte) == SQLITE_NULL) return std::nullopt;
    return spalteText(s, spalte);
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
    if (db_) sqlite3_close(db_);
}

QString Archivindex::gefaltet(QStringView text) {
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t gefaltet = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            ergebnis += QChar(QChar::highSurrogate(gefaltet));
            ergebnis += QChar(QChar::lowSurrogate(gefaltet));
            ++i;
        } else {
            ergebnis += QChar(char16_t(QChar::toCaseFolded(char32_t(c.unicode()))));
        }
    }
    return ergebnis;
}

void Archivindex::sammleText(QString& texte, QStringView elementtext) {
    texte += gefaltet(elementtext);
    texte += QChar(kTrenner);
}

Archivindex::Schluessel Archivindex::schluessel(const QString& auftraggeber,
                                                const QString& xmlName) {
    return auftraggeber + QLatin1Char('/') + xmlName;
}

void Archivindex::aufgeben(const char* wobei) {
    qCWarning(lcExchange).noquote() << QStringLiteral("Archivindex:%1 %2: %3")
                                           .arg(QLatin1String(wobei), dateipfad_,
                                                db_ ? QString::fromUtf8(sqlite3_errmsg(db_))
                                                    : QStringLiteral("nicht geöffnet"));
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    unbrauchbar_ = true;
    inTransaktion_ = false;
    eintraege_.reset();
    treffer_.clear();
}

bool Archivindex::ausfuehren(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Archivindex::offen() {
    if (db_) return true;
    if (unbrauchbar_ || dateipfad_.isEmpty()) return false;
    for (int versuch = 0; versuch < 2; ++versuch) {
        const QByteArray pfad = QFile::encodeName(dateipfad_);
        if (sqlite3_open_v2(pfad.constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            int version = -1;
            {
                Anweisung s(db_, "PRAGMA user_version");
                if (s.s && sqlite3_step(s.s) == SQLITE_ROW) version = sqlite3_column_int(s.s, 0);
            }
            // A cache: a crash may lose the latest entries, which are then read again.
            const bool ok =
                version >= 0 && ausfuehren("PRAGMA synchronous=OFF") &&
                (version == kSchemaversion ||
                 (ausfuehren("DROP TABLE IF EXISTS berichte") &&
                  ausfuehren("CREATE TABLE berichte(schluessel TEXT PRIMARY KEY, groesse "
                             "INTEGER, aenderung INTEGER, status INTEGER, inode INTEGER, "
                             "berichtNr TEXT, berichtNrOrig TEXT, texte TEXT)") &&
                  ausfuehren("PRAGMA user_version=1")));
            if (ok) return true;
        }
        // A damaged or foreign file: the index starts afresh.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        if (versuch == 0 && QFile::exists(dateipfad_) && !QFile::remove(dateipfad_)) break;
    }
    aufgeben("oeffnen");
    return false;
}

std::optional<Archivindex::Eintrag> Archivindex::eintrag(const QString& auftraggeber,
                                                         const QString& xmlName,
                                                         const Stand& stand) {
    if (!eintraege_) {
        if (!offen()) return std::nullopt;
        QHash<Schluessel, Eintrag> alle;
        Anweisung s(db_,
                    "SELECT schluessel, groesse, aenderung, status, inode, berichtNr, "
                    "berichtNrOrig FROM berichte");
        if (!s.s) {
            aufgeben("lesen");
            return std::nullopt;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
            Eintrag e;
            e.stand = {sqlite3_column_int64(s.s, 1), sqlite3_column_int64(s.s, 2),
                       sqlite3_column_int64(s.s, 3), sqlite3_column_int64(s.s, 4)};
            e.berichtNr = spalteOptional(s.s, 5);
            e.berichtNrOrig = spalteOptional(s.s, 6);
            alle.insert(spalteText(s.s, 0), std::move(e));
        }
        if (rc != SQLITE_DONE) {
            aufgeben("lesen");
            return std::nullopt;
        }
        eintraege_ = std::move(alle);
    }
    const auto it = eintraege_->constFind(schluessel(auftraggeber, xmlName));
    if (it == eintraege_->constEnd() || !(it->stand == stand)) return std::nullopt;
    return *it;
}

void Archivindex::aufnehmen(const QString& auftraggeber, const QString& xmlName,
                            const Eintrag& eintrag, const QString& texte) {
    if (!offen() || !wohlgeformt(texte)) return;
    if (!inTransaktion_) {
        if (!ausfuehren("BEGIN")) return aufgeben("schreiben");
        inTransaktion_ = true;
    }
    const Schluessel s = schluessel(auftraggeber, xmlName);
    Anweisung a(db_,
                "INSERT OR REPLACE INTO berichte(schluessel, groesse, aenderung, status, inode, "
                "berichtNr, berichtNrOrig, texte) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!a.s) return aufgeben("schreiben");
    bindeText(a.s, 1, s);
    sqlite3_bind_int64(a.s, 2, eintrag.stand.groesse);
    sqlite3_bind_int64(a.s, 3, eintrag.stand.aenderungNs);
    sqlite3_bind_int64(a.s, 4, eintrag.stand.statusNs);
    sqlite3_bind_int64(a.s, 5, eintrag.stand.inode);
    bindeText(a.s, 6, eintrag.berichtNr);
    bindeText(a.s, 7, eintrag.berichtNrOrig);
    bindeText(a.s, 8, texte);
    if (sqlite3_step(a.s) != SQLITE_DONE) return aufgeben("schreiben");
    if (eintraege_) eintraege_->insert(s, eintrag);
    treffer_.clear();
}

void Archivindex::festschreiben() {
    if (!inTransaktion_) return;
    inTransaktion_ = false;
    if (!ausfuehren("COMMIT")) aufgeben("festschreiben");
}

std::optional<bool> Archivindex::suchtextVorhanden(const QString& suchtext,
                                                   const QString& auftraggeber,
                                                   const QString& xmlName, const Stand& stand) {
    if (!wohlgeformt(suchtext) || suchtext.contains(QChar(kTrenner))) return std::nullopt;
    if (!eintrag(auftraggeber, xmlName, stand)) return std::nullopt;
    const QString gesucht = gefaltet(suchtext);
    auto it = treffer_.find(gesucht);
    if (it == treffer_.end()) {
        festschreiben();
        // The database narrows the files down by their bytes; the texts of each candidate
        // decide as the search compares them.
        Anweisung s(db_, "SELECT schluessel, texte FROM berichte WHERE instr(texte, ?1) > 0");
        if (!s.s) {
            aufgeben("suchen");
            return std::nullopt;
        }
        bindeText(s.s, 1, gesucht);
        QSet<Schluessel> gefunden;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(s.s)) == SQLITE_ROW) {
            const QString texte = spalteText(s.s, 1);
            for (const QStringView text : QStringView(texte).split(QChar(kTrenner)))
                if (text.contains(gesucht)) {
                    gefunden.insert(spalteText(s.s, 0));
                    break;
                }
        }
        if (rc != SQLITE_DONE) {
            aufgeben("suchen");
            return std::nullopt;
        }
        it = treffer_.insert(gesucht, std::move(gefunden));
    }
    return it->contains(schluessel(auftraggeber, xmlName));
}
