#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "model/Adressbucheintrag.h"
#include "model/Auswahleintrag.h"
#include "model/Feld.h"
#include "model/Material.h"
#include "model/Taetigkeit.h"

class Berichtseinstellungen;
class KeyedArchiveReader;
class KeyedArchiveWriter;

// One field report: the record of one job done at a customer. A null QString is an unset
// text and an invalid QDateTime an unset date; both count as empty. The time entries and
// material lines are shared lists: setting one stores the list itself.
class Stundenbericht {
  public:
    static constexpr int anzahlAuswahleintraege = 16;
    static constexpr int anzahlAuswahllisten = 3;

    Stundenbericht();
    Stundenbericht(const Stundenbericht&) = delete;
    Stundenbericht& operator=(const Stundenbericht&) = delete;

    // Material lines coded without their berechnungGesamtpreis take the configuration's
    // setting or standardBerechnungGesamtpreis. None when the nested archive of the time
    // entries or of the material lines cannot be decoded.
    static std::shared_ptr<Stundenbericht> initWithCoder(
        const KeyedArchiveReader& coder, const Berichtseinstellungen& konfiguration);
    static std::shared_ptr<Stundenbericht> initWithCoder(const KeyedArchiveReader& coder,
                                                         bool standardBerechnungGesamtpreis);
    void encodeWithCoder(KeyedArchiveWriter& coder) const;
    // A deep copy sharing no list and no list element; applikation and the grouping are not
    // carried over.
    std::shared_ptr<Stundenbericht> copyWithZone() const;

    // The first line of the invoice address and of the place of work.
    QString getAdressat() const;
    QString getAdressatOrt() const;

    // The grouping as last prepared (shared, not a copy); none before the first preparation.
    std::shared_ptr<TaetigkeitListe> getTaetigkeitenGruppiert() const {
        return taetigkeitenGruppiert_.get();
    }
    // By the configuration's zeiterfassungGruppierungName: 0 gives the list of time entries
    // itself; any other code a snapshot sorted stably by the employee's name, compared
    // literally.
    void setupTaetigkeitenGruppiert(const Berichtseinstellungen& konfiguration);

    // The printable text of custom field n (1 to 16): the value when it is not empty, else
    // the field's template with its placeholders replaced for this report, anew at each call.
    QString platzhalterersetzungAuswahleintrag(int n,
                                               const Berichtseinstellungen& konfiguration) const;
#define VELMORA_PLATZHALTERERSETZUNG(n)                                                       \
    QString platzhalterersetzungAuswahleintrag##n(const Berichtseinstellungen& konfiguration) \
        const {                                                                               \
        return platzhalterersetzungAuswahleintrag(n, konfiguration);                          \
    }
    VELMORA_PLATZHALTERERSETZUNG(1)
    VELMORA_PLATZHALTERERSETZUNG(2)
    VELMORA_PLATZHALTERERSETZUNG(3)
    VELMORA_PLATZHALTERERSETZUNG(4)
    VELMORA_PLATZHALTERERSETZUNG(5)
    VELMORA_PLATZHALTERERSETZUNG(6)
    VELMORA_PLATZHALTERERSETZUNG(7)
    VELMORA_PLATZHALTERERSETZUNG(8)
    VELMORA_PLATZHALTERERSETZUNG(9)
    VELMORA_PLATZHALTERERSETZUNG(10)
    VELMORA_PLATZHALTERERSETZUNG(11)
    VELMORA_PLATZHALTERERSETZUNG(12)
    VELMORA_PLATZHALTERERSETZUNG(13)
    VELMORA_PLATZHALTERERSETZUNG(14)
    VELMORA_PLATZHALTERERSETZUNG(15)
    VELMORA_PLATZHALTERERSETZUNG(16)
#undef VELMORA_PLATZHALTERERSETZUNG

    // The sum of the material lines' total prices; 0 when the configuration computes no line
    // totals.
    double berechneGesamtpreisNetto(const Berichtseinstellungen& konfiguration) const;

    // The material lines generated from the time entries (StundenberichtMaterialeintraege.cpp):
    // the previous generated lines are replaced when the configuration takes time entries over
    // into the material list.
    void aktualisiereMaterialeintraege(const Berichtseinstellungen& konfiguration);
    // Each appends the lines of one kind.
    void aktualisiereMaterialeintragFahrzeit(const Berichtseinstellungen& konfiguration);
    void aktualisiereMaterialeintragArbeitszeit(const Berichtseinstellungen& konfiguration);
    void aktualisiereMaterialeintragStrecke(const Berichtseinstellungen& konfiguration);
    void aktualisiereMaterialeintragFahrtpauschale(const Berichtseinstellungen& konfiguration);

    QString rechnungsadresse() const { return rechnungsadresse_.get(); }
    void setRechnungsadresse(const QString& v) { rechnungsadresse_.set(v); }
    QString ausfuehrungsort() const { return ausfuehrungsort_.get(); }
    void setAusfuehrungsort(const QString& v) { ausfuehrungsort_.set(v); }
    QString arbeiten() const { return arbeiten_.get(); }
    void setArbeiten(const QString& v) { arbeiten_.set(v); }
    QString material() const { return material_.get(); }
    void setMaterial(const QString& v) { material_.set(v); }
    // The report holds its own copy of the entry given.
    std::shared_ptr<Adressbucheintrag> rechnungsadresseAdressbucheintrag() const {
        return rechnungsadresseAdressbucheintrag_.get();
    }
    void setRechnungsadresseAdressbucheintrag(const std::shared_ptr<const Adressbucheintrag>& v) {
        rechnungsadresseAdressbucheintrag_.set(v ? v->copyWithZone() : nullptr);
    }
    std::shared_ptr<Adressbucheintrag> ausfuehrungsortAdressbucheintrag() const {
        return ausfuehrungsortAdressbucheintrag_.get();
    }
    void setAusfuehrungsortAdressbucheintrag(const std::shared_ptr<const Adressbucheintrag>& v) {
        ausfuehrungsortAdressbucheintrag_.set(v ? v->copyWithZone() : nullptr);
    }
    QString rechnungsadresseMail() const { return rechnungsadresseMail_.get(); }
    void setRechnungsadresseMail(const QString& v) { rechnungsadresseMail_.set(v); }
    QString ausfuehrungsortMail() const { return ausfuehrungsortMail_.get(); }
    void setAusfuehrungsortMail(const QString& v) { ausfuehrungsortMail_.set(v); }
    std::shared_ptr<TaetigkeitListe> taetigkeiten() const { return taetigkeiten_.get(); }
    void setTaetigkeiten(std::shared_ptr<TaetigkeitListe> v) { taetigkeiten_.set(std::move(v)); }
    std::shared_ptr<MaterialListe> materialien() const { return materialien_.get(); }
    void setMaterialien(std::shared_ptr<MaterialListe> v) { materialien_.set(std::move(v)); }
    QString berichtNrAktuell() const { return berichtNrAktuell_.get(); }
    void setBerichtNrAktuell(const QString& v) { berichtNrAktuell_.set(v); }
    qint32 berichtNrOrig() const { return berichtNrOrig_.get(); }
    void setBerichtNrOrig(qint32 v) { berichtNrOrig_.set(v); }

    // Custom field n (1 to 16); the empty text lets the field's template stand in. A number
    // outside 1..16 reads as the empty text and writes nothing.
    QString auswahleintrag(int n) const;
    void setAuswahleintrag(int n, const QString& v);
#define VELMORA_AUSWAHLEINTRAG(n)                                   \
    QString auswahleintrag##n() const { return auswahleintrag(n); } \
    void setAuswahleintrag##n(const QString& v) { setAuswahleintrag(n, v); }
    VELMORA_AUSWAHLEINTRAG(1)
    VELMORA_AUSWAHLEINTRAG(2)
    VELMORA_AUSWAHLEINTRAG(3)
    VELMORA_AUSWAHLEINTRAG(4)
    VELMORA_AUSWAHLEINTRAG(5)
    VELMORA_AUSWAHLEINTRAG(6)
    VELMORA_AUSWAHLEINTRAG(7)
    VELMORA_AUSWAHLEINTRAG(8)
    VELMORA_AUSWAHLEINTRAG(9)
    VELMORA_AUSWAHLEINTRAG(10)
    VELMORA_AUSWAHLEINTRAG(11)
    VELMORA_AUSWAHLEINTRAG(12)
    VELMORA_AUSWAHLEINTRAG(13)
    VELMORA_AUSWAHLEINTRAG(14)
    VELMORA_AUSWAHLEINTRAG(15)
    VELMORA_AUSWAHLEINTRAG(16)
#undef VELMORA_AUSWAHLEINTRAG

    QString bezeichnung() const { return bezeichnung_.get(); }
    void setBezeichnung(const QString& v) { bezeichnung_.set(v); }
    QDateTime datum() const { return datum_.get(); }
    void setDatum(const QDateTime& v) { datum_.set(v); }

    // The selection-entry lists 1 to 3: created with the report and changed in place.
    // A number outside 1..3 gives a scratch list that belongs to no block.
    QList<Auswahleintrag>& auswahleintraege(int k);
    const QList<Auswahleintrag>& auswahleintraege(int k) const;
    QList<Auswahleintrag>& auswahleintraege1() { return auswahleintraege(1); }
    const QList<Auswahleintrag>& auswahleintraege1() const { return auswahleintraege(1); }
    QList<Auswahleintrag>& auswahleintraege2() { return auswahleintraege(2); }
    const QList<Auswahleintrag>& auswahleintraege2() const { return auswahleintraege(2); }
    QList<Auswahleintrag>& auswahleintraege3() { return auswahleintraege(3); }
    const QList<Auswahleintrag>& auswahleintraege3() const { return auswahleintraege(3); }

    bool arbeitsauftrag() const { return arbeitsauftrag_.get(); }
    void setArbeitsauftrag(bool v) { arbeitsauftrag_.set(v); }
    // The tablet application that wrote the report; set by the report XML reader.
    QString applikation() const { return applikation_.get(); }
    void setApplikation(const QString& v) { applikation_.set(v); }

  private:
    struct OhneFelder {};
    explicit Stundenbericht(OhneFelder);

    void gruppieren(qint32 gruppierungName);

    struct Text;
    static const Text kTexte[];

    Feld<QString> rechnungsadresse_, ausfuehrungsort_, arbeiten_, material_;
    Feld<std::shared_ptr<Adressbucheintrag>> rechnungsadresseAdressbucheintrag_,
        ausfuehrungsortAdressbucheintrag_;
    Feld<QString> rechnungsadresseMail_, ausfuehrungsortMail_;
    Feld<std::shared_ptr<TaetigkeitListe>> taetigkeiten_;
    Feld<std::shared_ptr<TaetigkeitListe>> taetigkeitenGruppiert_;
    Feld<std::shared_ptr<MaterialListe>> materialien_;
    Feld<QString> berichtNrAktuell_;
    Feld<qint32> berichtNrOrig_;
    std::array<Feld<QString>, anzahlAuswahleintraege> auswahleintraege_;
    Feld<QString> bezeichnung_;
    Feld<QDateTime> datum_;
    std::array<QList<Auswahleintrag>, anzahlAuswahllisten> auswahllisten_;
    QList<Auswahleintrag> ungueltigeListe_;
    Feld<bool> arbeitsauftrag_;
    Feld<QString> applikation_;
};
