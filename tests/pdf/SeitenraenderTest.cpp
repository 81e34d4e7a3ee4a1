#include <gtest/gtest.h>

#include "pdf/Seitenraender.h"

namespace {

TEST(Seitenraender, NegativeOderZuGrosseRaenderWerdenAbgelehnt) {
    const struct {
        Seitenraender::Texte raender;  // top, bottom, right, left in cm
        qint32 papierformat;
        const char* einwand;  // start of the objection; nullptr: accepted
    } faelle[] = {
        {{"", "", "", ""}, 0, nullptr},
        {{"2", "2", "2", "2"}, 0, nullptr},
        {{"0", "0", "0", "0"}, 0, nullptr},
        {{"abc", "-", "", "2,5"}, 0, nullptr},  // no number: 25 points
        {{"-5", "2", "2", "2"}, 0, "Ein Seitenrand darf nicht negativ sein."},
        {{"2", "2", "-0,1", "2"}, 0, "Ein Seitenrand darf nicht negativ sein."},
        // A4 is 21 x 29.7 cm: the margins leave at least half of each.
        {{"2", "99999", "2", "2"}, 0, "Der obere und der untere Seitenrand"},
        {{"7,4", "7,4", "5,25", "5,25"}, 0, nullptr},
        {{"7,4", "7,5", "2", "2"}, 0, "Der obere und der untere Seitenrand"},
        {{"2", "2", "5,3", "5,3"}, 0, "Der linke und der rechte Seitenrand"},
        {{"2", "2", "99999", "0"}, 0, "Der linke und der rechte Seitenrand"},
        // The letter size (611 x 791 points) leaves less height.
        {{"7", "7,1", "2", "2"}, 0, nullptr},
        {{"7", "7,1", "2", "2"}, 1, "Der obere und der untere Seitenrand"},
        // What gives no finite margin counts as the default, as in the PDF.
        {{"inf", "nan", "1e308", "2"}, 0, nullptr},
        {{"2", "2", "1e300", "2"}, 0, "Der linke und der rechte Seitenrand"},
    };
    for (const auto& f : faelle) {
        const auto einwand = Seitenraender::einwand(f.raender, f.papierformat);
        const std::string fall =
            QStringList{f.raender.oben, f.raender.unten, f.raender.rechts, f.raender.links}
                .join(QLatin1Char('|'))
                .toStdString();
        if (!f.einwand) {
            EXPECT_FALSE(einwand) << fall << ": " << einwand.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(einwand) << fall;
        EXPECT_TRUE(einwand->startsWith(QString::fromUtf8(f.einwand)))
            << fall << ": " << einwand->toStdString();
    }
}

TEST(Seitenraender, DerEinwandNenntDasGroessteMass) {
    EXPECT_EQ(*Seitenraender::einwand({"10", "10", "2", "2"}, 0),
              QString::fromUtf8("Der obere und der untere Seitenrand dürfen zusammen höchstens "
                                "14,8 cm hoch sein, damit der Bericht Platz auf der Seite hat."));
    EXPECT_EQ(*Seitenraender::einwand({"2", "2", "6", "6"}, 1),
              QString::fromUtf8("Der linke und der rechte Seitenrand dürfen zusammen höchstens "
                                "10,7 cm breit sein, damit der Bericht Platz auf der Seite hat."));
}

}  // namespace
