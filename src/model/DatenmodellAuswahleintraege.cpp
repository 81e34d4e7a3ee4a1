/*
 * Keeps three blocks in a fixed array and routes access by block number through block(), which
 * checks the range and turns the number into an index. Getters give references into the array or,
 * for a wrong number, to a fallback that outlives the call; setters then do nothing. Construction
 * goes through reset(), and assignment goes through the copy constructor, so entries are
 * duplicated in one place only.
 */
#include "model/DatenmodellAuswahleintraege.h"

#include "platform/Logging.h"

namespace {
// Static, so that a getter can return it by reference after the call has ended.
const QString& leererText() {
    static const QString text = QLatin1String("");
    return text;
}
}  // namespace

DatenmodellAuswahleintraege::DatenmodellAuswahleintraege() { reset(); }

DatenmodellAuswahleintraege::DatenmodellAuswahleintraege(const DatenmodellAuswahleintraege& other)
    : bloecke_(other.bloecke_),
      auswahleintraegeEditierbar_(other.auswahleintraegeEditierbar_),
      auswahleintraegeUebernehmen_(other.auswahleintraegeUebernehmen_) {
    // Copying the members alone would leave the entries as plain copies; this replaces each one by
    // the result of its copyWithZone(). Iterating by non-const reference detaches the implicitly
    // shared lists first, so other keeps its own entries. ungueltig_ starts empty and is not taken
    // over.
    for (Block& b : bloecke_) {
        for (Auswahleintrag& e : b.eintraege) e = e.copyWithZone();
    }
}

DatenmodellAuswahleintraege& DatenmodellAuswahleintraege::operator=(
    const DatenmodellAuswahleintraege& other) {
    if (this != &other) {
        // The copy is complete before any member here changes, and moving its blocks over avoids
        // duplicating the entries a second time.
        DatenmodellAuswahleintraege kopie(other);
        bloecke_ = std::move(kopie.bloecke_);
        auswahleintraegeEditierbar_ = kopie.auswahleintraegeEditierbar_;
        auswahleintraegeUebernehmen_ = kopie.auswahleintraegeUebernehmen_;
    }
    return *this;
}

void DatenmodellAuswahleintraege::reset() {
    for (Block& b : bloecke_) {
        b.eintraege = QList<Auswahleintrag>();
        b.ueberschrift = leererText();
        b.ueberschriftSchriftkonfiguration = Schriftkonfiguration();
        b.beschriftungSchriftkonfiguration = Schriftkonfiguration();
        b.positionierung = VorArbeiten;
    }
    auswahleintraegeEditierbar_ = false;
    auswahleintraegeUebernehmen_ = true;
}

const DatenmodellAuswahleintraege::Block* DatenmodellAuswahleintraege::block(int k) const {
    // Numbers 1 to 3 map to indexes 0 to 2; 0 and 4 are logged and give null.
    if (k < 1 || k > anzahl) {
        qCWarning(lcModel) << "DatenmodellAuswahleintraege:block ungueltige Nummer" << k;
        return nullptr;
    }
    return &bloecke_[static_cast<size_t>(k - 1)];
}

DatenmodellAuswahleintraege::Block* DatenmodellAuswahleintraege::block(int k) {
    // Casting const away is sound because this object is itself non-const here.
    return const_cast<Block*>(std::as_const(*this).block(k));
}

QList<Auswahleintrag>& DatenmodellAuswahleintraege::auswahleintraege(int k) {
    if (Block* b = block(k)) return b->eintraege;
    // A caller may have added entries after an earlier wrong number; clearing makes the next one
    // start empty again.
    ungueltig_.clear();
    return ungueltig_;
}

const QList<Auswahleintrag>& DatenmodellAuswahleintraege::auswahleintraege(int k) const {
    static const QList<Auswahleintrag> leer;
    const Block* b = block(k);
    return b ? b->eintraege : leer;
}

const QString& DatenmodellAuswahleintraege::auswahleintraegeueberschrift(int k) const {
    const Block* b = block(k);
    return b ? b->ueberschrift : leererText();
}

void DatenmodellAuswahleintraege::setAuswahleintraegeueberschrift(int k,
                                                                  const QString& ueberschrift) {
    if (Block* b = block(k)) b->ueberschrift = ueberschrift;
}

const Schriftkonfiguration&
DatenmodellAuswahleintraege::auswahleintraegeUeberschriftSchriftkonfiguration(int k) const {
    static const Schriftkonfiguration standard;
    const Block* b = block(k);
    return b ? b->ueberschriftSchriftkonfiguration : standard;
}

void DatenmodellAuswahleintraege::setAuswahleintraegeUeberschriftSchriftkonfiguration(
    int k, const Schriftkonfiguration& schrift) {
    if (Block* b = block(k)) b->ueberschriftSchriftkonfiguration = schrift;
}

const Schriftkonfiguration&
DatenmodellAuswahleintraege::auswahleintraegeBeschriftungSchriftkonfiguration(int k) const {
    static const Schriftkonfiguration standard;
    const Block* b = block(k);
    return b ? b->beschriftungSchriftkonfiguration : standard;
}

void DatenmodellAuswahleintraege::setAuswahleintraegeBeschriftungSchriftkonfiguration(
    int k, const Schriftkonfiguration& schrift) {
    if (Block* b = block(k)) b->beschriftungSchriftkonfiguration = schrift;
}

qint32 DatenmodellAuswahleintraege::auswahleintraegePositionierung(int k) const {
    const Block* b = block(k);
    return b ? b->positionierung : VorArbeiten;
}

void DatenmodellAuswahleintraege::setAuswahleintraegePositionierung(int k, qint32 positionierung) {
    // Stored as given, so a number without an enumerator is kept too.
    if (Block* b = block(k)) b->positionierung = positionierung;
}
