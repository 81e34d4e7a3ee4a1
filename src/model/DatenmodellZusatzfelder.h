#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

#include "model/Schriftkonfiguration.h"

// The configuration's side of the sixteen custom fields: per field whether it is active,
// its caption with the caption's font, the template that stands for an empty value, and
// its selection list (the rows of the table file `Auswahl1` ... `Auswahl16`); once for
// all fields, their layout in the PDF report. Linked configurations share one object;
// a copy is deep (own fonts, lists and rows).
//
// Field numbers run from 1 to 16. A number outside that range is a programming error:
// it is logged, readers give the reset value and writers change nothing.
class DatenmodellZusatzfelder {
  public:
    static constexpr int anzahl = 16;

    // The reset state.
    DatenmodellZusatzfelder();

    // Every field back to its reset value: inactive, empty caption and template, a new
    // default caption font, a new empty list; layout 0.
    void reset();

    bool auswahllisteAktiv(int n) const;
    void setAuswahllisteAktiv(int n, bool aktiv);
    const QString& auswahllisteBezeichnung(int n) const;
    void setAuswahllisteBezeichnung(int n, const QString& bezeichnung);
    const Schriftkonfiguration& auswahllisteBezeichnungSchriftkonfiguration(int n) const;
    void setAuswahllisteBezeichnungSchriftkonfiguration(int n, const Schriftkonfiguration& schrift);
    const QString& auswahllisteSchablone(int n) const;
    void setAuswahllisteSchablone(int n, const QString& schablone);
    // The selection list: rows of column texts, the first column the entry text.
    const QList<QStringList>& auswahlliste(int n) const;
    // The list itself, for pickers that delete rows in place; a number outside 1..16 gives
    // a scratch list that belongs to no field.
    QList<QStringList>& auswahlliste(int n);
    void setAuswahlliste(int n, const QList<QStringList>& liste);

    // 0: the active fields as a grid of columns, 1: as a list.
    qint32 auswahlelementanzeige() const { return auswahlelementanzeige_; }
    void setAuswahlelementanzeige(qint32 anzeige) { auswahlelementanzeige_ = anzeige; }

  private:
    struct Feld {
        bool aktiv = false;
        QString bezeichnung;
        Schriftkonfiguration schriftkonfiguration;
        QString schablone;
        QList<QStringList> liste;
    };

    const Feld* feld(int n) const;
    Feld* feld(int n);

    std::array<Feld, anzahl> felder_;
    QList<QStringList> ungueltigeListe_;
    qint32 auswahlelementanzeige_ = 0;
};
