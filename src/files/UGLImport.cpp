#include "files/UGLImport.h"

#include "model/CSVTabelle.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"

namespace {

constexpr qsizetype MindestlaengePOA = 186;

bool istZeilenende(char16_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The field cut out of the line, without blanks and tabs at either end.
QString feld(QStringView zeile, qsizetype von, qsizetype laenge) {
    QStringView f = zeile.sliced(von, laenge);
    while (!f.isEmpty() && (f.front() == u' ' || f.front() == u'\t')) f = f.sliced(1);
    while (!f.isEmpty() && (f.back() == u' ' || f.back() == u'\t')) f.chop(1);
    return f.toString();
}

bool istUebersprungen(QStringView zeile) {
    static const char* const Arten[] = {"KOP", "ADR", "POT", "POZ", "END", "RGD"};
    for (const char* art : Arten)
        if (zeile.startsWith(QLatin1String(art))) return true;
    return false;
}

}  // namespace

int UGLImport::import(const QString& pfad) {
    const std::optional<QByteArray> daten = FileBytes::read(pfad);
    if (!daten) {
        qCWarning(lcFiles).noquote() << "UGLImport:import nicht lesbar:" << pfad;
        return -1;
    }
    return import(*daten);
}

int UGLImport::import(const QByteArray& daten) {
    const std::optional<QString> text =
        CSVTabelle::decodieren(daten, CSVTabelle::zeichensatzcodierung(daten));
    if (!text) {
        qCWarning(lcFiles) << "UGLImport:import nicht decodierbar";
        return -1;
    }
    const Datenmodell& datenmodell = Datenmodell::datenmodell();
    const auto* t = reinterpret_cast<const char16_t*>(text->utf16());
    const qsizetype n = text->size();
    int anzahl = 0;
    qsizetype start = 0;
    // Every line-break character ends a line, so CR LF gives an empty line between.
    while (start <= n) {
        qsizetype ende = start;
        while (ende < n && !istZeilenende(t[ende])) ++ende;
        const QStringView zeile(t + start, ende - start);
        start = ende + 1;

        if (zeile.isEmpty() || istUebersprungen(zeile)) continue;
        if (!zeile.startsWith(QLatin1String("POA")) || zeile.size() < MindestlaengePOA) {
            qCWarning(lcFiles) << "UGLImport:import unbekannter Satz nach" << anzahl << "Artikeln";
            return -1;
        }
        const QString artikelnr = feld(zeile, 23, 15);
        const QString text1 = feld(zeile, 49, 40);
        const QString text2 = feld(zeile, 89, 40);
        // Hundredths; double keeps the cents of large prices.
        const double preis = NumberText::doubleValue(zeile.sliced(129, 11)) / 100.0;
        const QString einheit = feld(zeile, 183, 3);
        QString bezeichnung;
        if (!text1.isEmpty() && !text2.isEmpty())
            bezeichnung = text1 % QLatin1Char('\n') % text2;
        else
            bezeichnung = text1.isEmpty() ? text2 : text1;
        artikel_.append({bezeichnung, artikelnr, einheit, datenmodell.getCurrencyText(preis)});
        ++anzahl;
    }
    return anzahl;
}
