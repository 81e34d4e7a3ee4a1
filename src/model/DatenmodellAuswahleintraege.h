#pragma once

#include <QList>
#include <QString>
#include <array>

#include "model/Auswahleintrag.h"
#include "model/Schriftkonfiguration.h"

// The configuration's three selection-entry lists with each block's heading, heading and
// entry fonts and place in the PDF report, and two flags. Linked configurations share one
// object; a copy is deep (entries copied, own fonts and lists).
//
// Block numbers run from 1 to 3. A number outside that range is a programming error: it
// is logged, readers give the reset value and writers change nothing.
class DatenmodellAuswahleintraege {
  public:
    static constexpr int anzahl = 3;

    // Where a block stands in the PDF report.
    enum Positionierung : qint32 {
        VorArbeiten = 0,
        VorZeiterfassung = 1,
        VorMaterial = 2,
        NachMaterial = 3,
        VorAuftragnehmer = 4,
    };

    // The reset state.
    DatenmodellAuswahleintraege();
    // Deep: each entry is copied as users copy entries (without the editing mark).
    DatenmodellAuswahleintraege(const DatenmodellAuswahleintraege& other);
    DatenmodellAuswahleintraege& operator=(const DatenmodellAuswahleintraege& other);

    // Three new empty lists, empty headings, new default fonts, positions 0, not
    // editable, lists taken over from any report XML.
    void reset();

    // The live list of block k; it is kept for life and changed in place.
    QList<Auswahleintrag>& auswahleintraege(int k);
    const QList<Auswahleintrag>& auswahleintraege(int k) const;

    // The heading as the user entered it (field `auswahleintraegeKueberschrift`).
    const QString& auswahleintraegeueberschrift(int k) const;
    void setAuswahleintraegeueberschrift(int k, const QString& ueberschrift);
    const Schriftkonfiguration& auswahleintraegeUeberschriftSchriftkonfiguration(int k) const;
    void setAuswahleintraegeUeberschriftSchriftkonfiguration(int k,
                                                             const Schriftkonfiguration& schrift);
    const Schriftkonfiguration& auswahleintraegeBeschriftungSchriftkonfiguration(int k) const;
    void setAuswahleintraegeBeschriftungSchriftkonfiguration(int k,
                                                             const Schriftkonfiguration& schrift);
    qint32 auswahleintraegePositionierung(int k) const;
    void setAuswahleintraegePositionierung(int k, qint32 positionierung);

    bool auswahleintraegeEditierbar() const { return auswahleintraegeEditierbar_; }
    void setAuswahleintraegeEditierbar(bool editierbar) {
        auswahleintraegeEditierbar_ = editierbar;
    }
    // Whether report XML of another tablet application brings its selection-entry lists.
    bool auswahleintraegeUebernehmen() const { return auswahleintraegeUebernehmen_; }
    void setAuswahleintraegeUebernehmen(bool uebernehmen) {
        auswahleintraegeUebernehmen_ = uebernehmen;
    }

  private:
    struct Block {
        QList<Auswahleintrag> eintraege;
        QString ueberschrift;
        Schriftkonfiguration ueberschriftSchriftkonfiguration;
        Schriftkonfiguration beschriftungSchriftkonfiguration;
        qint32 positionierung = 0;
    };

    const Block* block(int k) const;
    Block* block(int k);

    std::array<Block, anzahl> bloecke_;
    // Handed out for a wrong block number so that callers that change in place harm nothing.
    QList<Auswahleintrag> ungueltig_;
    bool auswahleintraegeEditierbar_ = false;
    bool auswahleintraegeUebernehmen_ = true;
};
