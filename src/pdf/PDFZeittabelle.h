#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "model/Schriftkonfiguration.h"
#include "pdf/PDFTabellenspalten.h"

class PDFBlockkontext;
class Taetigkeit;

// The time table of the report: the configured columns with their widths, the header row,
// one row per time entry in grouped order with its extra line of normal hours, overtime,
// expenses and personnel number, "Teilsumme" rows between the groups of an employee and
// the closing "Teilsumme" and "Summe" rows. A row moves to the next page whole; the header
// is not repeated there.
class PDFZeittabelle {
  public:
    // The nine columns, in their order.
    enum Spalte {
        Datum,
        FahrzeitUhrzeit,
        FahrzeitZeit,
        Fahrstrecke,
        ArbeitszeitUhrzeit,
        ArbeitszeitZeit,
        PausenzeitUhrzeit,
        Pausenzeit,
        Name,
        AnzahlSpalten
    };

    explicit PDFZeittabelle(PDFBlockkontext& k);

    // Draws the table of the report's time entries from y; returns the running y 15 below
    // it (y unchanged when the report has none).
    double ausgeben(double y);

    // One sum row at y ("Teilsumme" with the group's name, or "Summe" without one); y ends
    // below it, on the next page when the row moved there.
    void taetigkeitSummeAusgeben(double& y, const QString& titel, double fahrzeitGesamt,
                                 double arbeitszeitUhrzeitGesamt, double arbeitszeitGesamt,
                                 double pausenzeitGesamt, qint64 fahrstreckeGesamt,
                                 const std::optional<QString>& name);

    // The column widths in points once the table has opened (0: not shown).
    double spaltenbreite(Spalte spalte) const { return spalten_[spalte].breite; }

  private:
    using Spaltenangabe = PDFTabellenspalten::Spalte;
    struct Summen {
        double fahrzeit = 0;
        double arbeitszeitUhrzeit = 0;
        double arbeitszeit = 0;
        double pausenzeit = 0;
        qint64 fahrstrecke = 0;
    };

    void spaltenEinrichten();
    // The cell texts of an entry: for measuring (short date) or for drawing.
    std::array<QString, AnzahlSpalten> zelltexte(const Taetigkeit& t, bool zeichnen) const;
    // The height of an entry's row: its tallest cell + 10.
    double zeilenhoehe(const Taetigkeit& t) const;
    void zusatzzeile(const Taetigkeit& t, double& y);
    void summeAusgeben(double& y, const QString& titel, const Summen& s,
                       const std::optional<QString>& name) {
        taetigkeitSummeAusgeben(y, titel, s.fahrzeit, s.arbeitszeitUhrzeit, s.arbeitszeit,
                                s.pausenzeit, s.fahrstrecke, name);
    }

    PDFBlockkontext& k_;
    std::array<Spaltenangabe, AnzahlSpalten> spalten_;
};
