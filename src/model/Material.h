#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "model/Feld.h"
#include "model/Teilmenge.h"

class Berichtseinstellungen;
class KeyedArchiveReader;
class KeyedArchiveWriter;
class Zahlentexte;

// One line of a report's material list, or a heading row that opens a group of lines.
// Prices are texts in the locale's currency form, as shown and exchanged. A null QString is
// an unset text; it counts as empty.
class Material {
  public:
    // berechnungGesamtpreis starts as the configuration's
    // materialerfassungBerechnungPositionspreis, or as given.
    explicit Material(const Berichtseinstellungen& konfiguration);
    explicit Material(bool berechnungGesamtpreis);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    // When the archive lacks berechnungGesamtpreis, the configuration's setting or
    // standardBerechnungGesamtpreis stands in.
    static std::shared_ptr<Material> initWithCoder(const KeyedArchiveReader& coder,
                                                   const Berichtseinstellungen& konfiguration);
    static std::shared_ptr<Material> initWithCoder(const KeyedArchiveReader& coder,
                                                   bool standardBerechnungGesamtpreis);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;
    // A deep copy: the partial quantities are copied too.
    std::shared_ptr<Material> copyWithZone() const;

    // The quantity as "%g" in the user's locale, with " <unit>" when mitEinheit is set.
    QString getMengeText(bool mitEinheit) const;
    // The number a quantity text spells in the locale's decimal form, as a 32-bit float; 0 for
    // none.
    static float getMengeFloat(const QString& text, const Zahlentexte& zahlentexte);
    // The amounts the price texts spell (locale currency form without symbol); 0 for none.
    double getEinzelpreisDouble(const Zahlentexte& zahlentexte) const;
    double getGesamtpreisDouble(const Zahlentexte& zahlentexte) const;

    QString bezeichnung() const { return bezeichnung_.get(); }
    void setBezeichnung(const QString& v) { bezeichnung_.set(v); }
    QString artikelnr() const { return artikelnr_.get(); }
    void setArtikelnr(const QString& v) { artikelnr_.set(v); }
    double menge() const { return menge_.get(); }
    void setMenge(double v) { menge_.set(v); }
    QString verpackungseinheit() const { return verpackungseinheit_.get(); }
    void setVerpackungseinheit(const QString& v) { verpackungseinheit_.set(v); }
    QString ort() const { return ort_.get(); }
    void setOrt(const QString& v) { ort_.set(v); }
    // Shared, not copied: users change the partial quantities in place.
    std::shared_ptr<TeilmengeListe> teilmengen() const { return teilmengen_.get(); }
    void setTeilmengen(std::shared_ptr<TeilmengeListe> v) { teilmengen_.set(std::move(v)); }
    QString teilmengeSpaltenbeschriftungLaengeX() const {
        return teilmengeSpaltenbeschriftungLaengeX_.get();
    }
    void setTeilmengeSpaltenbeschriftungLaengeX(const QString& v) {
        teilmengeSpaltenbeschriftungLaengeX_.set(v);
    }
    QString teilmengeSpaltenbeschriftungLaengeY() const {
        return teilmengeSpaltenbeschriftungLaengeY_.get();
    }
    void setTeilmengeSpaltenbeschriftungLaengeY(const QString& v) {
        teilmengeSpaltenbeschriftungLaengeY_.set(v);
    }
    QString teilmengeSpaltenbeschriftungLaengeZ() const {
        return teilmengeSpaltenbeschriftungLaengeZ_.get();
    }
    void setTeilmengeSpaltenbeschriftungLaengeZ(const QString& v) {
        teilmengeSpaltenbeschriftungLaengeZ_.set(v);
    }
    QString teilmengeSpaltenbeschriftungGesamt() const {
        return teilmengeSpaltenbeschriftungGesamt_.get();
    }
    void setTeilmengeSpaltenbeschriftungGesamt(const QString& v) {
        teilmengeSpaltenbeschriftungGesamt_.set(v);
    }
    QString einzelpreis() const { return einzelpreis_.get(); }
    void setEinzelpreis(const QString& v) { einzelpreis_.set(v); }
    QString gesamtpreis() const { return gesamtpreis_.get(); }
    void setGesamtpreis(const QString& v) { gesamtpreis_.set(v); }
    QString steuersatz() const { return steuersatz_.get(); }
    void setSteuersatz(const QString& v) { steuersatz_.set(v); }
    QString position() const { return position_.get(); }
    void setPosition(const QString& v) { position_.set(v); }
    bool berechnungGesamtpreis() const { return berechnungGesamtpreis_.get(); }
    void setBerechnungGesamtpreis(bool v) { berechnungGesamtpreis_.set(v); }
    double aufschlag() const { return aufschlag_.get(); }
    void setAufschlag(double v) { aufschlag_.set(v); }
    QString ueberschrift() const { return ueberschrift_.get(); }
    void setUeberschrift(const QString& v) { ueberschrift_.set(v); }
    bool ausgabeZwischensumme() const { return ausgabeZwischensumme_.get(); }
    void setAusgabeZwischensumme(bool v) { ausgabeZwischensumme_.set(v); }

  private:
    struct OhneFelder {};
    explicit Material(OhneFelder);

    struct Text;
    static const Text kTexte[13];

    Feld<QString> bezeichnung_, artikelnr_;
    Feld<double> menge_;
    Feld<QString> verpackungseinheit_, ort_;
    Feld<std::shared_ptr<TeilmengeListe>> teilmengen_;
    Feld<QString> teilmengeSpaltenbeschriftungLaengeX_, teilmengeSpaltenbeschriftungLaengeY_,
        teilmengeSpaltenbeschriftungLaengeZ_, teilmengeSpaltenbeschriftungGesamt_, einzelpreis_,
        gesamtpreis_, steuersatz_, position_;
    Feld<bool> berechnungGesamtpreis_;
    Feld<double> aufschlag_;
    Feld<QString> ueberschrift_;
    Feld<bool> ausgabeZwischensumme_;
};

using MaterialListe = QList<std::shared_ptr<Material>>;
