#pragma once

#include <QImage>
#include <QMap>
#include <QString>

class KeyedArchiveReader;
class KeyedArchiveWriter;

// One selection entry: a text that can be ticked. Lists of them are a configuration's
// predefined selection-entry lists and a report's own copies of them.
class Auswahleintrag {
  public:
    // Empty text, all flags false.
    Auswahleintrag();

    // The tick image of the entry (ticked or not); null when the image cannot be loaded.
    QImage getAuswahldarstellung() const;

    // Text (exact) and both flags; `initialeBearbeitung` plays no part.
    bool isEqual(const Auswahleintrag& other) const;
    bool operator==(const Auswahleintrag& other) const { return isEqual(other); }

    // From an XML element: its text and its attributes `vordefiniert`, `ausgewaehlt`.
    static Auswahleintrag initFromXMLAttribute(const QString& text,
                                               const QMap<QString, QString>& attribute);
    QMap<QString, QString> getXMLAttribute() const;

    // Keyed-archive coding under `bezeichnung`, `vordefiniert`, `ausgewaehlt` (flags as
    // booleans). Decoding starts from an entry with no field set.
    static Auswahleintrag initWithCoder(const KeyedArchiveReader& coder);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;

    // The copy users make of an entry (a report's list from a configuration's): the
    // transient editing mark is not carried over. Plain C++ copies keep everything.
    Auswahleintrag copyWithZone() const;

    const QString& bezeichnung() const { return bezeichnung_; }
    void setBezeichnung(const QString& bezeichnung) { bezeichnung_ = bezeichnung; }
    bool vordefiniert() const { return vordefiniert_; }
    void setVordefiniert(bool vordefiniert) { vordefiniert_ = vordefiniert; }
    bool ausgewaehlt() const { return ausgewaehlt_; }
    void setAusgewaehlt(bool ausgewaehlt) { ausgewaehlt_ = ausgewaehlt; }
    // Transient: the entry was just appended in an editor and its text field takes the
    // focus when its row is shown. Never coded, copied, compared or written.
    bool initialeBearbeitung() const { return initialeBearbeitung_; }
    void setInitialeBearbeitung(bool initialeBearbeitung) {
        initialeBearbeitung_ = initialeBearbeitung;
    }

  private:
    struct OhneFelder {};
    explicit Auswahleintrag(OhneFelder) {}

    bool vordefiniert_ = false;
    QString bezeichnung_;
    bool ausgewaehlt_ = false;
    bool initialeBearbeitung_ = false;
};
