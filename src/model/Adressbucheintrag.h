/*
 * Declares an address book entry of 26 texts and eight numbers or flags, each kept in a Feld and
 * reached through a getter and a setter. Entries are handed out in shared pointers by
 * initWithCoder and copyWithZone, since plain copying is switched off. A private table of the
 * texts lets searching, coding, copying and comparing treat them alike. A field added here
 * therefore also has to be taken into that table or, for a number, into each of the methods that
 * code, copy and compare.
 */
#pragma once

#include <QString>
#include <memory>

#include "model/Feld.h"

// Forward declarations suffice because the coders are only passed by reference; users of this
// header do not pull in the archive code.
class KeyedArchiveReader;
class KeyedArchiveWriter;

// One entry of a configuration's internal address book. Reports hold their own copies.
// A null QString is an unset text ("no value" in the archive); construction sets every text
// to the empty, non-null text. Unset texts behave as empty texts in every operation.
class Adressbucheintrag {
  public:
    // Besides emptying the texts, this switches steuer on.
    Adressbucheintrag();
    // Copies are made on purpose through copyWithZone, so passing an entry by value by mistake
    // does not compile.
    Adressbucheintrag(const Adressbucheintrag&) = delete;
    Adressbucheintrag& operator=(const Adressbucheintrag&) = delete;

    // Returns an entry even when keys are missing; the gaps are filled with unset or empty texts,
    // 0 and false, so the result is not null.
    static std::shared_ptr<Adressbucheintrag> initWithCoder(const KeyedArchiveReader& coder);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;
    // The new entry has fields of its own: changing one of the two later leaves the other as it
    // was.
    std::shared_ptr<Adressbucheintrag> copyWithZone() const;

    // Whether the word occurs, ignoring case, in one of the 26 texts.
    bool suchwortVorhanden(const QString& wort) const;
    // One line naming the entry, from the person's name down to firma, mail and finally a fixed
    // text.
    QString nameZusammenfassung() const;
    // A block of several lines for an address; empty when none of the address parts is set.
    QString adresseZusammenfassung() const;
    // All 34 fields equal; an unset text equals the empty text.
    bool isEqual(const Adressbucheintrag& other) const;
    bool operator==(const Adressbucheintrag& other) const { return isEqual(other); }

    QString nr() const { return nr_.get(); }
    void setNr(const QString& v) { nr_.set(v); }
    QString gruppe() const { return gruppe_.get(); }
    void setGruppe(const QString& v) { gruppe_.set(v); }
    QString kuerzel() const { return kuerzel_.get(); }
    void setKuerzel(const QString& v) { kuerzel_.set(v); }
    QString firma() const { return firma_.get(); }
    void setFirma(const QString& v) { firma_.set(v); }
    QString anrede() const { return anrede_.get(); }
    void setAnrede(const QString& v) { anrede_.set(v); }
    QString vorname() const { return vorname_.get(); }
    void setVorname(const QString& v) { vorname_.set(v); }
    QString nachname() const { return nachname_.get(); }
    void setNachname(const QString& v) { nachname_.set(v); }
    QString strasseHausnr() const { return strasseHausnr_.get(); }
    void setStrasseHausnr(const QString& v) { strasseHausnr_.set(v); }
    QString plz() const { return plz_.get(); }
    void setPlz(const QString& v) { plz_.set(v); }
    QString ort() const { return ort_.get(); }
    void setOrt(const QString& v) { ort_.set(v); }
    QString land() const { return land_.get(); }
    void setLand(const QString& v) { land_.set(v); }
    QString telefon() const { return telefon_.get(); }
    void setTelefon(const QString& v) { telefon_.set(v); }
    QString mobiltelefon() const { return mobiltelefon_.get(); }
    void setMobiltelefon(const QString& v) { mobiltelefon_.set(v); }
    QString fax() const { return fax_.get(); }
    void setFax(const QString& v) { fax_.set(v); }
    QString mail() const { return mail_.get(); }
    void setMail(const QString& v) { mail_.set(v); }
    QString www() const { return www_.get(); }
    void setWww(const QString& v) { www_.set(v); }
    QString steuernr() const { return steuernr_.get(); }
    void setSteuernr(const QString& v) { steuernr_.set(v); }
    // These two are whole days and, like the other numbers, are stored by the setter without a
    // range check.
    qint32 zahlungszielTageMitSkonto() const { return zahlungszielTageMitSkonto_.get(); }
    void setZahlungszielTageMitSkonto(qint32 v) { zahlungszielTageMitSkonto_.set(v); }
    qint32 zahlungszielTageOhneSkonto() const { return zahlungszielTageOhneSkonto_.get(); }
    void setZahlungszielTageOhneSkonto(qint32 v) { zahlungszielTageOhneSkonto_.set(v); }
    float zahlungszielSkonto() const { return zahlungszielSkonto_.get(); }
    // NaN and infinity are filtered only in initWithCoder; a caller that sets a rate or an amount
    // directly has to pass a finite value.
    void setZahlungszielSkonto(float v) { zahlungszielSkonto_.set(v); }
    bool steuer() const { return steuer_.get(); }
    void setSteuer(bool v) { steuer_.set(v); }
    float rabatt() const { return rabatt_.get(); }
    void setRabatt(float v) { rabatt_.set(v); }
    // Kept as text, unlike fahrstreckePauschale, which is a double; a caller that calculates with
    // it has to convert it first.
    QString fahrstrecke() const { return fahrstrecke_.get(); }
    void setFahrstrecke(const QString& v) { fahrstrecke_.set(v); }
    QString fahrstreckeAb() const { return fahrstreckeAb_.get(); }
    void setFahrstreckeAb(const QString& v) { fahrstreckeAb_.set(v); }
    QString anfahrtpauschale() const { return anfahrtpauschale_.get(); }
    void setAnfahrtpauschale(const QString& v) { anfahrtpauschale_.set(v); }
    QString abfahrtpauschale() const { return abfahrtpauschale_.get(); }
    void setAbfahrtpauschale(const QString& v) { abfahrtpauschale_.set(v); }
    double arbeitszeitStundensatz() const { return arbeitszeitStundensatz_.get(); }
    void setArbeitszeitStundensatz(double v) { arbeitszeitStundensatz_.set(v); }
    double fahrzeitStundensatz() const { return fahrzeitStundensatz_.get(); }
    void setFahrzeitStundensatz(double v) { fahrzeitStundensatz_.set(v); }
    double fahrstreckePauschale() const { return fahrstreckePauschale_.get(); }
    void setFahrstreckePauschale(double v) { fahrstreckePauschale_.set(v); }
    QString zusatz1() const { return zusatz1_.get(); }
    void setZusatz1(const QString& v) { zusatz1_.set(v); }
    QString zusatz2() const { return zusatz2_.get(); }
    void setZusatz2(const QString& v) { zusatz2_.set(v); }
    QString zusatz3() const { return zusatz3_.get(); }
    void setZusatz3(const QString& v) { zusatz3_.set(v); }
    QString zusatz4() const { return zusatz4_.get(); }
    void setZusatz4(const QString& v) { zusatz4_.set(v); }
    QString zusatz5() const { return zusatz5_.get(); }
    void setZusatz5(const QString& v) { zusatz5_.set(v); }

  private:
    // Empty tag type that selects the constructor below, which leaves the texts unset for
    // initWithCoder.
    struct OhneFelder {};
    explicit Adressbucheintrag(OhneFelder);

    // Defined in the .cpp file. Being nested, it may point to the private fields, and a static
    // array can be declared here while the type is still incomplete.
    struct Text;
    // The length has to match the number of texts below: 17, 4 and 5 make 26. Surplus rows do not
    // compile, while too few would leave rows with null pointers that the loops then use.
    static const Text kTexte[26];

    Feld<QString> nr_, gruppe_, kuerzel_, firma_, anrede_, vorname_, nachname_, strasseHausnr_,
        plz_, ort_, land_, telefon_, mobiltelefon_, fax_, mail_, www_, steuernr_;
    Feld<qint32> zahlungszielTageMitSkonto_, zahlungszielTageOhneSkonto_;
    Feld<float> zahlungszielSkonto_;
    Feld<bool> steuer_;
    Feld<float> rabatt_;
    // Texts again, declared apart from the first group; the row order in kTexte, not the order
    // here, decides how they are searched and coded.
    Feld<QString> fahrstrecke_, fahrstreckeAb_, anfahrtpauschale_, abfahrtpauschale_;
    Feld<double> arbeitszeitStundensatz_, fahrzeitStundensatz_, fahrstreckePauschale_;
    Feld<QString> zusatz1_, zusatz2_, zusatz3_, zusatz4_, zusatz5_;
};
