/*
 * Checks how overtime settings turn into field texts and back. The static helpers format durations
 * and surcharges, while an object filled by aus() holds the fields until nach() writes them to the
 * model, so a reset reaches the configuration only through that last call.
 */
#include <gtest/gtest.h>

#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "store/Ueberstundenangaben.h"

namespace {

// Zero parts are left out: 30600 s gives "8h 30min", 2700 s "45min" and 3600 s "1h". Zero and
// negative durations give an empty text.
TEST(UeberstundenangabenTest, Dauertexte) {
    const struct {
        double sekunden;
        const char* text;
    } faelle[] = {
        {8 * 3600 + 30 * 60, "8h 30min"},  {45 * 60, "45min"}, {0, ""}, {3600, "1h"}, {-60, ""},
        {23 * 3600 + 59 * 60, "23h 59min"}};
    for (const auto& f : faelle)
        EXPECT_EQ(Ueberstundenangaben::dauertext(f.sekunden), f.text) << f.sekunden;
}

TEST(UeberstundenangabenTest, Zuschlaege) {
    const struct {
        double wert;
        const char* text;
    } faelle[] = {{25, "25"}, {12.5, "12,5"}, {0, ""}, {-5, ""}};
    for (const auto& f : faelle) EXPECT_EQ(Ueberstundenangaben::zuschlagText(f.wert), f.text);
    // The decimal separator is a comma, and unreadable or empty text counts as 0.
    EXPECT_EQ(Ueberstundenangaben::zuschlagWert("12,5"), 12.5);
    EXPECT_EQ(Ueberstundenangaben::zuschlagWert("25"), 25.0);
    EXPECT_EQ(Ueberstundenangaben::zuschlagWert("abc"), 0.0);
    EXPECT_EQ(Ueberstundenangaben::zuschlagWert(""), 0.0);
}

TEST(UeberstundenangabenTest, ZuruecksetzenUndZurueckschreiben) {
    auto k = Applikationskonfiguration::init();
    auto& m = *k->datenmodell();
    m.setRegelarbeitszeitVon(QDateTime(QDate(1970, 1, 1), QTime(7, 0)));
    m.setRegelarbeitszeitZeit(28800);
    m.setUeberstunden2Umfang(3600);
    auto a = Ueberstundenangaben::aus(m);
    EXPECT_EQ(a.text(Ueberstundenangaben::Feld::Von), "07:00");
    EXPECT_EQ(a.text(Ueberstundenangaben::Feld::Bis), "");
    EXPECT_EQ(a.text(Ueberstundenangaben::Feld::Regelarbeitszeit), "8h");
    a.zuruecksetzen();
    EXPECT_EQ(a.text(Ueberstundenangaben::Feld::Umfang2), "");
    a.nach(m);
    // A cleared start must come back as unset, not as midnight, while cleared durations become 0.
    EXPECT_FALSE(m.regelarbeitszeitVon());
    EXPECT_EQ(m.regelarbeitszeitZeit(), 0.0);
    EXPECT_EQ(m.ueberstunden2Umfang(), 0.0);
}

}  // namespace
