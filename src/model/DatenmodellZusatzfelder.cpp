/*
 * Keeps the settings of the custom fields in a fixed array and hands them out by field number.
 * Both forms of feld() turn the number into an array element, and the accessors here go through
 * them, so the range check and its log entry sit in one place. References returned for a valid
 * number point into the object itself and show later changes to that field.
 */
#include "model/DatenmodellZusatzfelder.h"

#include "platform/Logging.h"

namespace {
// Static, because getters return references and need a text that outlives the call when the number
// is invalid.
const QString& leererText() {
    static const QString text = QLatin1String("");
    return text;
}
}  // namespace

DatenmodellZusatzfelder::DatenmodellZusatzfelder() { reset(); }

void DatenmodellZusatzfelder::reset() {
    for (Feld& f : felder_) {
        f.aktiv = false;
        f.bezeichnung = leererText();
        f.schriftkonfiguration = Schriftkonfiguration();
        f.schablone = leererText();
        f.liste = QList<QStringList>();
        // Only sets aside room; the size stays 0.
        f.liste.reserve(10);
    }
    auswahlelementanzeige_ = 0;
}

// Maps 1..16 to index 0..15: 16 gives felder_[15], while 0 and 17 are logged and give nullptr,
// which callers must test.
const DatenmodellZusatzfelder::Feld* DatenmodellZusatzfelder::feld(int n) const {
    if (n < 1 || n > anzahl) {
        qCWarning(lcModel) << "DatenmodellZusatzfelder:feld ungueltige Nummer" << n;
        return nullptr;
    }
    return &felder_[static_cast<size_t>(n - 1)];
}

DatenmodellZusatzfelder::Feld* DatenmodellZusatzfelder::feld(int n) {
    // Without std::as_const the call would pick this same overload and recurse endlessly.
    return const_cast<Feld*>(std::as_const(*this).feld(n));
}

bool DatenmodellZusatzfelder::auswahllisteAktiv(int n) const {
    const Feld* f = feld(n);
    return f && f->aktiv;
}

void DatenmodellZusatzfelder::setAuswahllisteAktiv(int n, bool aktiv) {
    if (Feld* f = feld(n)) f->aktiv = aktiv;
}

const QString& DatenmodellZusatzfelder::auswahllisteBezeichnung(int n) const {
    const Feld* f = feld(n);
    return f ? f->bezeichnung : leererText();
}

void DatenmodellZusatzfelder::setAuswahllisteBezeichnung(int n, const QString& bezeichnung) {
    if (Feld* f = feld(n)) f->bezeichnung = bezeichnung;
}

const Schriftkonfiguration& DatenmodellZusatzfelder::auswahllisteBezeichnungSchriftkonfiguration(
    int n) const {
    static const Schriftkonfiguration standard;
    const Feld* f = feld(n);
    return f ? f->schriftkonfiguration : standard;
}

void DatenmodellZusatzfelder::setAuswahllisteBezeichnungSchriftkonfiguration(
    int n, const Schriftkonfiguration& schrift) {
    if (Feld* f = feld(n)) f->schriftkonfiguration = schrift;
}

const QString& DatenmodellZusatzfelder::auswahllisteSchablone(int n) const {
    const Feld* f = feld(n);
    return f ? f->schablone : leererText();
}

void DatenmodellZusatzfelder::setAuswahllisteSchablone(int n, const QString& schablone) {
    if (Feld* f = feld(n)) f->schablone = schablone;
}

const QList<QStringList>& DatenmodellZusatzfelder::auswahlliste(int n) const {
    static const QList<QStringList> leer;
    const Feld* f = feld(n);
    return f ? f->liste : leer;
}

QList<QStringList>& DatenmodellZusatzfelder::auswahlliste(int n) {
    if (Feld* f = feld(n)) return f->liste;
    // Invalid numbers share this one list, so it is emptied on each such call; rows left by an
    // earlier one do not reappear.
    ungueltigeListe_.clear();
    return ungueltigeListe_;
}

void DatenmodellZusatzfelder::setAuswahlliste(int n, const QList<QStringList>& liste) {
    if (Feld* f = feld(n)) f->liste = liste;
}
