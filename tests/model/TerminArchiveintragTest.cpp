/*
 * Checks the state of a Termin and an Archiveintrag straight after default construction.
 */
#include <gtest/gtest.h>

#include "model/Archiveintrag.h"
#include "model/Termin.h"

TEST(Termin, NewAppointmentHasNoDates) {
    const Termin t;
    EXPECT_TRUE(t.titel().isEmpty());
    EXPECT_TRUE(t.beschreibung().isEmpty());
    EXPECT_FALSE(t.datum().isValid());
    EXPECT_FALSE(t.start().isValid());
    EXPECT_FALSE(t.ende().isValid());
}

TEST(Archiveintrag, NewEntryHasNoTextsAndNumberZero) {
    const Archiveintrag a;
    // isNull is stricter than isEmpty: a string that was set to empty text would fail here.
    EXPECT_TRUE(a.auftraggeber().isNull());
    EXPECT_TRUE(a.dateiname().isNull());
    EXPECT_TRUE(a.berichtNr().isNull());
    EXPECT_EQ(a.berichtNrOrig(), 0);
}
