/*
 * Ties a configuration's naming data to its model and the model's files. The constructor supplies
 * a default model, which loading fills in place; alternatively a second model is read separately
 * and then swapped in. Saving goes through the model's store, and the blocking variant is the
 * asynchronous one followed by a wait. Archiving covers only the naming data and the navigation
 * width, while the tablet identifier is derived again on reading.
 */
#include "store/Applikationskonfiguration.h"

#include "platform/KeyedArchive.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"
#include "store/Speicherwarteschlange.h"

namespace {
// These are the keys inside stored archives; changing one makes existing archives read back that
// field's default.
const QString kApplikationsname = QStringLiteral("applikationsname");
const QString kName = QStringLiteral("name");
const QString kPfad = QStringLiteral("pfad");
const QString kBreiteNavigation = QStringLiteral("breiteNavigation");

// The four texts go into one arg() call, so a "%2" inside a name or folder is not taken for a
// placeholder.
void ladenMelden(const Applikationskonfiguration& k, bool ok) {
    qCInfo(lcStore).noquote() << QStringLiteral("Datenmodell %1/%2 laden (%3)=%4")
                                     .arg(k.name(), k.applikationsname(), k.pfad(),
                                          QString::number(ok ? 1 : 0));
}

}  // namespace

Applikationskonfiguration::Applikationskonfiguration()
    : applikationsname_(QLatin1String("")), name_(QLatin1String("")), pfad_(QLatin1String("")) {
    datenmodell_.set(std::make_shared<DatenmodellApplikation>(this));
}

Applikationskonfiguration::~Applikationskonfiguration() = default;

std::shared_ptr<Applikationskonfiguration> Applikationskonfiguration::init() {
    return std::make_shared<Applikationskonfiguration>();
}

QString Applikationskonfiguration::eigenerBundleIdentifier() {
    return QStringLiteral("de.velmora.Velmora");
}

QString Applikationskonfiguration::bundleIdentifierZuApplikationsname(
    const QString& eigenerIdentifier, const QString& applikationsname) {
    // "a.b.C" with variant "X" gives "a.b.X"; the dot itself is kept.
    const qsizetype punkt = eigenerIdentifier.lastIndexOf(u'.');
    if (punkt < 0) return eigenerIdentifier;
    return eigenerIdentifier.left(punkt + 1) + applikationsname;
}

void Applikationskonfiguration::setApplikationsname(const QString& applikationsname) {
    applikationsname_.set(applikationsname);
    bundleIdentifier_.set(
        bundleIdentifierZuApplikationsname(eigenerBundleIdentifier(), applikationsname));
}

bool Applikationskonfiguration::datenmodellApplikationLaden() {
    const bool ok = datenmodell()->laden();
    ladenMelden(*this, ok);
    return ok;
}

std::shared_ptr<DatenmodellApplikation> Applikationskonfiguration::datenmodellLesen(bool& ok) {
    // The new model gets this configuration as its owner at once, but is not installed here; the
    // caller decides that from ok.
    auto modell = std::make_shared<DatenmodellApplikation>(this);
    ok = modell->laden();
    ladenMelden(*this, ok);
    return modell;
}

void Applikationskonfiguration::setDatenmodell(std::shared_ptr<DatenmodellApplikation> modell) {
    // The texts are taken over before the swap, while the old model is still held by bisher.
    if (const auto bisher = datenmodell(); bisher && modell)
        modell->statustexteUebernehmen(*bisher);
    datenmodell_.set(std::move(modell));
}

// Blocks until the save writer is done. The callback writes to the local ok by reference, so the
// wait must come before the return; ok stays false unless success is reported.
bool Applikationskonfiguration::datenmodellApplikationSpeichern() {
    bool ok = false;
    datenmodellApplikationSichern(
        [&ok](const Konfigurationsablage::Sicherungsergebnis& e) { ok = e.ok; });
    Speicherwarteschlange::zentrale().warten();
    return ok;
}

// The callback holds copies rather than this, so logging the result does not touch the
// configuration.
void Applikationskonfiguration::datenmodellApplikationSichern(
    std::function<void(const Konfigurationsablage::Sicherungsergebnis&)> ende) {
    // Named as they are now: a rename while the files are written changes no log line.
    datenmodell()->ablage().sichern(
        Konfigurationsablage::Anlass::Automatisch,
        [name = name(), variante = applikationsname(), pfad = pfad(),
         ende = std::move(ende)](const Konfigurationsablage::Sicherungsergebnis& e) {
            qCInfo(lcStore).noquote()
                << QStringLiteral("Datenmodell %1/%2 speichern (%3)=%4")
                       .arg(name, variante, pfad, QString::number(e.ok ? 1 : 0));
            if (ende) ende(e);
        });
}

std::shared_ptr<Applikationskonfiguration> Applikationskonfiguration::initWithCoder(
    const KeyedArchiveReader& coder) {
    // Missing keys fall back to empty texts and width 0. The variant goes through its setter
    // because the tablet identifier is not archived and has to be derived from it.
    auto konfiguration = init();
    konfiguration->setApplikationsname(
        coder.decodeText(kApplikationsname).value_or(QLatin1String("")));
    konfiguration->setName(coder.decodeText(kName).value_or(QLatin1String("")));
    konfiguration->setPfad(coder.decodeText(kPfad).value_or(QLatin1String("")));
    konfiguration->setBreiteNavigation(coder.decodeInt32(kBreiteNavigation).value_or(0));
    return konfiguration;
}

void Applikationskonfiguration::encodeWithCoder(KeyedArchiveWriter& coder) const {
    coder.encodeText(kApplikationsname, applikationsname());
    coder.encodeText(kName, name());
    coder.encodeText(kPfad, pfad());
    coder.encodeInt32(kBreiteNavigation, breiteNavigation());
}
