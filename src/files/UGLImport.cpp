#include "files/UGLImport.h"

#include <QFile>

#include "model/CSVTabelle.h"
#include "platform/Logging.h"
#include "platform/NumberText.h"
#include "store/Datenmodell.h"

namespace {

constexpr qsizetype MindestlaengePOA = 186;

bool istZeilenende(char16_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool istFuellzeichen(QChar c) { return c == u' ' || c == u'\t' || c == u'\0'; }

// The field cut out of the line, without blanks, tabs and NUL at either end (some programs
// pad with NUL), and without a NUL inside, which no table file can hold.
QString feld(QStringView zeile, qsizetype von, qsizetype laenge) {
    QStringView f = zeile.sliced(von, laenge);
    while (!f.isEmpty() && istFuellzeichen(f.front())) f = f.sliced(1);
    while (!f.isEmpty() && istFuellzeichen(f.back())) f.chop(1);
    return CSVTabelle::zellentext(f.toString());
}

bool istUebersprungen(QStringView zeile) {
    static const char* const Arten[] = {"KOP", "ADR", "POT", "POZ", "END", "RGD"};
    for (const char* art : Arten)
        if (zeile.startsWith(QLatin1String(art))) return true;
    return false;
}

// Price texts of the records. A UGL price is a whole number of hundredths; for those the
// currency text is put together here from the separators that the data store's own text
// shows, which is many times faster than a formatter call per record. The short way is
// taken only when it gives the data store's texts for a set of sample amounts; otherwise,
// and for any price field that is not plain digits, the data store formats every price.
class Preistexte {
  public:
    explicit Preistexte(const Datenmodell& d) : d_(d) {
        const QString probe = d_.getCurrencyText(1234567.89);
        // Expected: "1" G "234" G "567" D "89" with single-character separators.
        if (probe.size() != 12 || probe.at(0) != u'1' || probe.mid(2, 3) != u"234" ||
            probe.mid(6, 3) != u"567" || probe.mid(10, 2) != u"89" || probe.at(1) != probe.at(5))
            return;
        gruppe_ = probe.at(1);
        dezimal_ = probe.at(9);
        for (const qint64 cent :
             {0LL, 5LL, 50LL, 99LL, 990LL, 1234LL, 99999LL, 100000LL, 12345678LL, 99999999999LL}) {
            if (ausCent(cent) != d_.getCurrencyText(double(cent) / 100.0)) return;
        }
        schnell_ = true;
    }

    QString text(QStringView preisfeld) const {
        if (schnell_) {
            qsizetype i = 0;
            while (i < preisfeld.size() && preisfeld[i] == u' ') ++i;
            qint64 cent = 0;
            qsizetype ziffern = 0;
            for (; i < preisfeld.size() && preisfeld[i] >= u'0' && preisfeld[i] <= u'9'; ++i) {
                cent = cent * 10 + (preisfeld[i].unicode() - u'0');
                ++ziffern;
            }
            while (i < preisfeld.size() && preisfeld[i] == u' ') ++i;
            if (i == preisfeld.size() && ziffern <= 11) return ausCent(cent);
        }
        // Hundredths; double keeps the cents of large prices.
        return d_.getCurrencyText(NumberText::doubleValue(preisfeld) / 100.0);
    }

  private:
    QString ausCent(qint64 cent) const {
        const QString ganz = QString::number(cent / 100);
        QString text;
        text.reserve(ganz.size() + ganz.size() / 3 + 3);
        for (qsizetype i = 0; i < ganz.size(); ++i) {
            if (i > 0 && (ganz.size() - i) % 3 == 0) text += gruppe_;
            text += ganz.at(i);
        }
        const int rest = int(cent % 100);
        text += dezimal_;
        text += QChar(u'0' + rest / 10);
        text += QChar(u'0' + rest % 10);
        return text;
    }

    const Datenmodell& d_;
    bool schnell_ = false;
    QChar gruppe_;
    QChar dezimal_;
};

constexpr qsizetype Blockgroesse = 256 * 1024;

// Turns the bytes of a UGL file, given block by block, into article rows. Lines are split
// at the ASCII line breaks (the same bytes in all four encodings) and decoded one by one;
// the other line-break characters can only be found in the decoded text.
class Leser {
  public:
    explicit Leser(quint32 codierung)
        : codierung_(codierung), preise_(Datenmodell::datenmodell()) {}

    // False once the import has failed.
    bool block(QByteArrayView daten, QList<QStringList>& artikel) {
        if (anfang_ && codierung_ == CSVTabelle::CodierungUTF8 && daten.startsWith("\xEF\xBB\xBF"))
            daten = daten.sliced(3);
        anfang_ = false;
        qsizetype start = 0;
        for (qsizetype i = 0; i < daten.size(); ++i) {
            if (daten[i] < '\n' || daten[i] > '\r') continue;
            if (angefangen_.isEmpty()) {
                if (!zeile(daten.sliced(start, i - start), artikel)) return false;
            } else {
                angefangen_ += daten.sliced(start, i - start);
                const bool ok = zeile(angefangen_, artikel);
                angefangen_.clear();
                if (!ok) return false;
            }
            start = i + 1;
        }
        angefangen_ += daten.sliced(start);
        return true;
    }

    // The number of rows, or -1.
    int ende(QList<QStringList>& artikel) {
        if (!fehler_ && !zeile(angefangen_, artikel)) return -1;
        return fehler_ ? -1 : anzahl_;
    }

  private:
    bool zeile(QByteArrayView bytes, QList<QStringList>& artikel) {
        const std::optional<QString> text = CSVTabelle::decodieren(bytes, codierung_, false);
        if (!text) {
            qCWarning(lcFiles) << "UGLImport:import nicht decodierbar";
            fehler_ = true;
            return false;
        }
        const auto* t = reinterpret_cast<const char16_t*>(text->utf16());
        const qsizetype laenge = text->size();
        qsizetype start = 0;
        while (start <= laenge) {
            qsizetype ende = start;
            while (ende < laenge && !istZeilenende(t[ende])) ++ende;
            if (!satz(QStringView(t + start, ende - start), artikel)) {
                fehler_ = true;
                return false;
            }
            start = ende + 1;
        }
        return true;
    }

    bool satz(QStringView zeile, QList<QStringList>& artikel) {
        if (zeile.isEmpty() || istUebersprungen(zeile)) return true;
        if (!zeile.startsWith(QLatin1String("POA")) || zeile.size() < MindestlaengePOA) {
            qCWarning(lcFiles) << "UGLImport:import unbekannter Satz nach" << anzahl_ << "Artikeln";
            return false;
        }
        const QString text1 = feld(zeile, 49, 40);
        const QString text2 = feld(zeile, 89, 40);
        QString bezeichnung;
        if (!text1.isEmpty() && !text2.isEmpty())
            bezeichnung = text1 % QLatin1Char('\n') % text2;
        else
            bezeichnung = text1.isEmpty() ? text2 : text1;
        artikel.append({bezeichnung, feld(zeile, 23, 15), feld(zeile, 183, 3),
                        preise_.text(zeile.sliced(129, 11))});
        ++anzahl_;
        return true;
    }

    quint32 codierung_;
    Preistexte preise_;
    QByteArray angefangen_;
    bool anfang_ = true;
    bool fehler_ = false;
    int anzahl_ = 0;
};

}  // namespace

int UGLImport::import(const QString& pfad) {
    // Read in chunks twice (encoding guess, then records): a large file is never held in
    // memory as a whole, neither as bytes nor as text.
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCWarning(lcFiles).noquote() << "UGLImport:import nicht lesbar:" << pfad;
        return -1;
    }
    QByteArray puffer(Blockgroesse, Qt::Uninitialized);
    CSVTabelle::Codierungszaehler zaehler;
    qint64 gelesen = 0;
    while ((gelesen = datei.read(puffer.data(), puffer.size())) > 0)
        zaehler.zaehlen(QByteArrayView(puffer.constData(), gelesen));
    if (gelesen < 0 || !datei.seek(0)) {
        qCWarning(lcFiles).noquote() << "UGLImport:import nicht lesbar:" << pfad;
        return -1;
    }
    // Every record takes at least 187 bytes with its line end: room for all of them.
    artikel_.reserve(artikel_.size() + datei.size() / (MindestlaengePOA + 1) + 1);
    Leser leser(zaehler.ergebnis());
    while ((gelesen = datei.read(puffer.data(), puffer.size())) > 0) {
        if (!leser.block(QByteArrayView(puffer.constData(), gelesen), artikel_)) return -1;
    }
    if (gelesen < 0) {
        qCWarning(lcFiles).noquote() << "UGLImport:import nicht lesbar:" << pfad;
        return -1;
    }
    return leser.ende(artikel_);
}

int UGLImport::import(const QByteArray& daten) {
    Leser leser(CSVTabelle::zeichensatzcodierung(daten));
    if (!leser.block(daten, artikel_)) return -1;
    return leser.ende(artikel_);
}
