#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed table of the 16 refresh intervals that the settings pages offer in their
// interval pop-up menus, with the filling of such a menu and the lookup of the item that
// shows a stored interval. Each instance offers the whole table or, after setAuswahl with
// a minimum, "Nein" and the intervals from that minimum on.
class Aktualisierungsintervall {
  public:
    struct Eintrag {
        QString text;
        double sekunden;
    };

    // The process-wide table, built on first use and never changed.
    static const QList<Eintrag>& tabelle();

    // Offers the whole table.
    Aktualisierungsintervall();

    // Chooses the offered entries for the minimum (seconds; 0 or less: the whole table)
    // and fills the pop-up menu with their texts. Any list-like control with clear() and
    // addItem(text) serves, such as a QComboBox.
    template <typename Popup>
    void setAuswahl(Popup& popup, double mindestzeit = 0.0) {
        popup.clear();
        for (const QString& text : waehleAus(mindestzeit)) popup.addItem(text);
    }

    // The position among the offered entries of the item that shows the interval: the last
    // entry not above it; 0 when there is none.
    qint32 aktualisierungsintervallIdxZuIntervall(double sekunden) const;
    // The position of the first offered entry with exactly this text; 0 when there is none.
    qint32 aktualisierungsintervallIdxZuText(const QString& text) const;

    const QList<double>& aktualisierungsintervalle() const { return aktualisierungsintervalle_; }
    const QStringList& aktualisierungsintervalleText() const {
        return aktualisierungsintervalleText_;
    }

  private:
    // Sets the offered entries; gives their texts.
    const QStringList& waehleAus(double mindestzeit);

    QList<double> aktualisierungsintervalle_;
    QStringList aktualisierungsintervalleText_;
};
