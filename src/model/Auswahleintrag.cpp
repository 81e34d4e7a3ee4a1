/*
 * Turns a selectable entry, a text with the flags vordefiniert and ausgewaehlt, into XML
 * attributes and keyed archive values and back, and supplies the tick image that fits its state.
 * Both formats share the key constants below, so renaming one changes what can be read in either.
 * The images are shared by all entries behind a mutex.
 */
#include "model/Auswahleintrag.h"

#include <mutex>

#include "platform/KeyedArchive.h"
#include "platform/NumberText.h"

namespace {
const QString kBezeichnung = QStringLiteral("bezeichnung");
const QString kVordefiniert = QStringLiteral("vordefiniert");
const QString kAusgewaehlt = QStringLiteral("ausgewaehlt");

// The two tick images, loaded together on first use and shared for the rest of the run;
// the PDF renderer asks for them from its worker thread.
struct Haekchenbilder {
    // Guards both images, from the check for null to the copy that is returned.
    std::mutex mutex;
    QImage aktiv;
    QImage inaktiv;
};

Haekchenbilder& haekchenbilder() {
    // Created at the first call; C++ makes this initialisation safe across threads, but not later
    // access, hence the mutex.
    static Haekchenbilder bilder;
    return bilder;
}
}  // namespace

// The images are resources of the static core library; outside any namespace by necessity.
static void bilderEinbinden() { Q_INIT_RESOURCE(resources); }

Auswahleintrag::Auswahleintrag() : bezeichnung_(QLatin1String("")) {}

QImage Auswahleintrag::getAuswahldarstellung() const {
    Haekchenbilder& bilder = haekchenbilder();
    std::lock_guard lock(bilder.mutex);
    // Only aktiv is tested, since both images are loaded in one go. If aktiv cannot be loaded it
    // stays null, and the next call tries again.
    if (bilder.aktiv.isNull()) {
        bilderEinbinden();
        bilder.aktiv = QImage(QStringLiteral(":/images/AuswahlAktiv.png"));
        bilder.inaktiv = QImage(QStringLiteral(":/images/AuswahlInaktiv.png"));
    }
    return ausgewaehlt_ ? bilder.aktiv : bilder.inaktiv;
}

// initialeBearbeitung_ is left out, so entries differing only in it are equal.
bool Auswahleintrag::isEqual(const Auswahleintrag& other) const {
    return bezeichnung_ == other.bezeichnung_ && vordefiniert_ == other.vordefiniert_ &&
           ausgewaehlt_ == other.ausgewaehlt_;
}

Auswahleintrag Auswahleintrag::initFromXMLAttribute(const QString& text,
                                                    const QMap<QString, QString>& attribute) {
    Auswahleintrag e;
    e.bezeichnung_ = text;
    // An absent attribute keeps the default; a present one counts as true for any number but 0.
    if (auto it = attribute.find(kVordefiniert); it != attribute.end())
        e.vordefiniert_ = NumberText::intValue(*it) != 0;
    if (auto it = attribute.find(kAusgewaehlt); it != attribute.end())
        e.ausgewaehlt_ = NumberText::intValue(*it) != 0;
    return e;
}

QMap<QString, QString> Auswahleintrag::getXMLAttribute() const {
    return {{kVordefiniert, QString::number(vordefiniert_ ? 1 : 0)},
            {kAusgewaehlt, QString::number(ausgewaehlt_ ? 1 : 0)}};
}

Auswahleintrag Auswahleintrag::initWithCoder(const KeyedArchiveReader& coder) {
    Auswahleintrag e{OhneFelder{}};
    // Without a stored text, bezeichnung_ stays as the OhneFelder constructor left it.
    if (auto text = coder.decodeText(kBezeichnung)) e.bezeichnung_ = *text;
    e.vordefiniert_ = coder.decodeBool(kVordefiniert).value_or(false);
    e.ausgewaehlt_ = coder.decodeBool(kAusgewaehlt).value_or(false);
    return e;
}

void Auswahleintrag::encodeWithCoder(KeyedArchiveWriter& coder) const {
    coder.encodeText(kBezeichnung,
                     bezeichnung_.isNull() ? std::nullopt : std::optional<QString>(bezeichnung_));
    coder.encodeBool(kVordefiniert, vordefiniert_);
    coder.encodeBool(kAusgewaehlt, ausgewaehlt_);
}

Auswahleintrag Auswahleintrag::copyWithZone() const {
    Auswahleintrag kopie = *this;
    // The copy takes over everything except this flag, which starts again at false.
    kopie.initialeBearbeitung_ = false;
    return kopie;
}
