/*
 * Keeps the name and client of one archive entry and writes or renames its files through them.
 * dateikontextSetzen fills dateinamePDF_ and auftraggeber_, and the paths of all three files are
 * derived from these two. archivieren reserves by itself, while marking as printed or sent needs a
 * reserved entry and replaces the stored name.
 */
#include "exchange/Vorschauablage.h"

#include "exchange/Archiv.h"
#include "exchange/CSVGenerator.h"
#include "exchange/XMLGenerator.h"
#include "model/Stundenbericht.h"
#include "platform/AtomicFile.h"
#include "platform/Logging.h"
#include "store/DatenmodellApplikation.h"

Vorschauablage::Vorschauablage(std::shared_ptr<DatenmodellApplikation> modell)
    : modell_(std::move(modell)) {}

bool Vorschauablage::dateikontextSetzen() {
    // Makes repeated calls harmless to the entry: the name once reserved stays, even if the
    // report's address has changed since.
    if (dateinamePDF_) return true;
    const auto archiv = modell_ ? modell_->archiv() : nullptr;
    const auto bericht = modell_ ? modell_->aktuellerBericht() : nullptr;
    if (!archiv || !bericht) return false;
    QString auftraggeber = bericht->getAdressat();
    // An earlier window's unfinished attempt for this report is taken up, not doubled.
    const std::optional<QString> name = archiv->stundenzettelFuerBericht(
        auftraggeber, bericht->berichtNrAktuell(), bericht->berichtNrOrig());
    if (!name) {
        qCWarning(lcExchange) << "Vorschauablage:dateikontextSetzen kein Archivname";
        return false;
    }
    // Both members are set together and only after success, so a failed attempt leaves them empty
    // and can be repeated.
    dateinamePDF_ = name;
    auftraggeber_ = auftraggeber;
    return true;
}

QString Vorschauablage::ordner() const {
    const auto archiv = modell_ ? modell_->archiv() : nullptr;
    if (!archiv) return {};
    // After reservation the stored client decides, not the report, so the folder still fits the
    // entry when the address is edited later. Before that it is worked out from the current
    // report.
    if (auftraggeber_) return archiv->getPfad(*auftraggeber_);
    const auto bericht = modell_->aktuellerBericht();
    return archiv->getPfad(
        Archiv::auftraggeberordnername(bericht ? bericht->getAdressat() : QString()));
}

QString Vorschauablage::pfadZu(const QString& name) const {
    const auto archiv = modell_ ? modell_->archiv() : nullptr;
    if (!archiv || !auftraggeber_) return {};
    return archiv->getDateipfad(*auftraggeber_, name).value_or(QString());
}

QString Vorschauablage::pdfPfad() const {
    return dateinamePDF_ ? pfadZu(*dateinamePDF_) : QString();
}

// Derived from the PDF name on each call, so the path follows a rename by zustandWechseln.
QString Vorschauablage::xmlPfad() const {
    return dateinamePDF_ ? pfadZu(Archiv::getXMLName(*dateinamePDF_)) : QString();
}

QString Vorschauablage::csvPfad() const {
    return dateinamePDF_ ? pfadZu(Archiv::getCSVName(*dateinamePDF_)) : QString();
}

// Empty text and no value differ: the first makes the generator write an empty signer line, the
// second none.
std::optional<QString> Vorschauablage::unterzeichner1() const {
    if (modell_ && modell_->unterschriftAktiv()) return QString();
    return std::nullopt;
}

std::optional<QString> Vorschauablage::unterzeichner2() const {
    if (modell_ && modell_->unterschriftAktiv() && modell_->unterschrift2aktiv()) return QString();
    return std::nullopt;
}

// A failure leaves the files written before it in place. The reserved name is kept as well, so
// calling again writes to the same paths.
bool Vorschauablage::archivieren(const std::optional<QByteArray>& pdf) {
    if (!dateikontextSetzen()) return false;
    if (!pdf || pdf->isEmpty()) {
        qCWarning(lcExchange) << "Vorschauablage:archivieren kein PDF";
        return false;
    }
    // The XML first: an entry cut short (the program ended between the files) names its report,
    // so that the next attempt for the report completes it.
    const QString xml = xmlPfad();
    if (xml.isEmpty() || !archiviereXML(xml)) return false;
    const QString pdfDatei = pdfPfad();
    if (pdfDatei.isEmpty() || !AtomicFile::write(pdfDatei, *pdf)) {
        qCWarning(lcExchange) << "Vorschauablage:archivieren PDF nicht geschrieben" << pdfDatei;
        return false;
    }
    const QString csv = csvPfad();
    return !csv.isEmpty() && archiviereCSV(csv);
}

bool Vorschauablage::archiviereXML(const QString& pfad) const {
    XMLGenerator generator(modell_);
    const bool ok = generator.generiereXML(pfad, unterzeichner1(), unterzeichner2());
    qCInfo(lcExchange).noquote() << QStringLiteral("xmlgen: %1 - %2").arg(pfad).arg(ok ? 1 : 0);
    return ok;
}

bool Vorschauablage::archiviereCSV(const QString& pfad) const {
    // Needs modell_ to be set, as the constructor dereferences it. A new generator per call picks
    // up the report that is current at that moment.
    CSVGenerator generator(modell_);
    const bool ok = generator.generiereCSV(pfad, unterzeichner1(), unterzeichner2());
    qCInfo(lcExchange).noquote() << QStringLiteral("csvgen: %1 - %2").arg(pfad).arg(ok ? 1 : 0);
    return ok;
}

// wechsel is the Archiv method that does the rename and returns the new name. It is called with
// the present name, and its result is stored at once, so that later paths and a further change
// start from the new one: sending after printing passes on the printed name.
bool Vorschauablage::zustandWechseln(Zustandswechsel wechsel) {
    const auto archiv = modell_ ? modell_->archiv() : nullptr;
    if (!archiv || !dateinamePDF_ || !auftraggeber_) return false;
    const auto name = (archiv.get()->*wechsel)(*dateinamePDF_, *auftraggeber_);
    if (!name) return false;
    dateinamePDF_ = name;
    return true;
}

bool Vorschauablage::alsGedrucktMarkieren() { return zustandWechseln(&Archiv::druckStundenzettel); }

bool Vorschauablage::alsVersendetMarkieren() {
    return zustandWechseln(&Archiv::versendungStundenzettel);
}
