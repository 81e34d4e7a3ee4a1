/*
 * Carries the overtime times between model and page: aus copies them out, the page edits the copy,
 * and only nach writes them back, so an edit that is dropped leaves the model untouched.
 */
#include "store/Ueberstundenangaben.h"

#include "platform/NumberText.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Zeittext.h"

Ueberstundenangaben Ueberstundenangaben::aus(const DatenmodellApplikation& modell) {
    Ueberstundenangaben a;
    a.von = modell.regelarbeitszeitVon();
    a.bis = modell.regelarbeitszeitBis();
    a.regelarbeitszeit = modell.regelarbeitszeitZeit();
    a.umfang1 = modell.ueberstunden1Umfang();
    a.umfang2 = modell.ueberstunden2Umfang();
    return a;
}

void Ueberstundenangaben::nach(DatenmodellApplikation& modell) const {
    modell.setRegelarbeitszeitVon(von);
    modell.setRegelarbeitszeitBis(bis);
    modell.setRegelarbeitszeitZeit(regelarbeitszeit);
    modell.setUeberstunden1Umfang(umfang1);
    modell.setUeberstunden2Umfang(umfang2);
}

// Calls Zeittext directly with fixed arguments instead of the model's getZeitText, which keeps the
// text independent of the configuration.
QString Ueberstundenangaben::dauertext(double sekunden) { return Zeittext::text(sekunden, 0, 0); }

QString Ueberstundenangaben::text(Feld feld) const {
    switch (feld) {
        case Feld::Von:
            return Datenmodell::zeitstringFromDate(von);
        case Feld::Bis:
            return Datenmodell::zeitstringFromDate(bis);
        case Feld::Regelarbeitszeit:
            return dauertext(regelarbeitszeit);
        case Feld::Umfang1:
            return dauertext(umfang1);
        case Feld::Umfang2:
            // Umfang2 shares the return after the switch, so every path yields a text.
            break;
    }
    return dauertext(umfang2);
}

void Ueberstundenangaben::zuruecksetzen() {
    von.reset();
    bis.reset();
    regelarbeitszeit = 0;
    umfang1 = 0;
    umfang2 = 0;
}

QString Ueberstundenangaben::zuschlagText(double prozent) {
    // Zero and negative percentages both show as an empty field.
    return prozent > 0 ? NumberText::formatGLokal(prozent) : QString();
}

double Ueberstundenangaben::zuschlagWert(const QString& text) {
    return Datenmodell::datenmodell().getDoubleValue(text);
}
