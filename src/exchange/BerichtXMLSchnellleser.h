#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <string>
#include <vector>

// Reads the plain XML the report writers produce many times faster than QXmlStreamReader, with
// the same element texts: UTF-8, an optional XML declaration (version 1.0, UTF-8), elements
// with ASCII names and attributes, text with the predefined entities and character
// references, comments. Anything else, and anything not well-formed, is left to
// QXmlStreamReader: lesen() then says so, and whatever it reported before must be dropped.
class BerichtXMLSchnellleser {
  public:
    // At the end tag of an element without child elements: its name and its character data
    // since its start tag, line ends read as XML reads them.
    using Blatt = std::function<void(QLatin1String name, QStringView text)>;

    // True when the whole document was read and is well-formed; false when it is outside
    // what this reader understands.
    bool lesen(QByteArrayView daten, const Blatt& blatt);

  private:
    bool deklaration();
    bool verschiedenes();
    bool kommentar();
    bool starttag(bool& leer);
    bool endtag();
    bool attributwert();
    bool zeichendaten(bool aufnehmen);
    bool referenz(char32_t& zeichen);
    bool utf8(char32_t& zeichen);
    bool name(QByteArrayView& ergebnis);
    bool quotiert(QByteArrayView& wert);
    bool leerzeichen();
    bool folgt(QByteArrayView text) const;
    void anhaengen(char32_t zeichen);

    const char* p_ = nullptr;
    const char* ende_ = nullptr;
    std::u16string text_;
    std::vector<QByteArrayView> offen_;
    std::vector<QByteArrayView> attribute_;
};
