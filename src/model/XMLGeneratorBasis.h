#pragma once

#include <QMap>
#include <QString>
#include <optional>

// Builds an XML document as text (UTF-8 declaration, two blanks of indentation per
// level, one element per line) and writes it atomically. Users drive the nesting level
// themselves and may append raw, unescaped text to the buffer.
class XMLGeneratorBasis {
  public:
    using Attribute = QMap<QString, QString>;

    virtual ~XMLGeneratorBasis() = default;

    // Starts a new document with the declaration line; any text held is dropped.
    void startXML();
    // Escapes & < > ' " and drops characters XML 1.0 does not allow.
    static QString xmlTransformation(const QString& text);
    void xmlEinrueckung(int anzahl);
    // Attribute values are escaped like texts, and their TAB, LF and CR are written as
    // character references so that they survive reading.
    void ausgabeStartTag(const QString& tag, const std::optional<Attribute>& attr = std::nullopt);
    void ausgabeEndTag(const QString& tag);
    // One element on one line; an empty text without attribute map gives <tag/>.
    void ausgabeString(const QString& text, const QString& tag,
                       const std::optional<Attribute>& attr = std::nullopt);
    // Writes the document as UTF-8 and ends it whatever the outcome. False when no
    // document was started or the file could not be written (it then keeps its content).
    bool generiereXML(const QString& pfad);

    int attributebene() const { return attributebene_; }
    void setAttributebene(int ebene) { attributebene_ = ebene; }
    // The document text, or null outside a document.
    QString* xml() { return xml_ ? &*xml_ : nullptr; }
    const QString* xml() const { return xml_ ? &*xml_ : nullptr; }

  private:
    std::optional<QString> xml_;
    int attributebene_ = 0;
};
