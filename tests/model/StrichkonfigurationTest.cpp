/*
 * Checks how a stroke configuration turns its width and colour into text attributes and back: the
 * exact form of the default, the tolerant reading of width texts, and a round trip under a German
 * default locale. Attributes without a colour yield the black of Schriftkonfiguration.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cstring>

#include "model/Schriftkonfiguration.h"
#include "model/Strichkonfiguration.h"

using Attribute = QMap<QString, QString>;

TEST(Strichkonfiguration, DefaultGivesItsAttributeForm) {
    const Strichkonfiguration s = Strichkonfiguration::standardkonfiguration();
    const float staerke = s.staerke();
    quint32 bits = 0;
    std::memcpy(&bits, &staerke, sizeof bits);
    // The bits pin the float nearest to 0.36, which has no exact binary form.
    EXPECT_EQ(bits, 0x3EB851ECu);
    EXPECT_EQ(s.getXMLAttribute(), (Attribute{{"staerke", "0.36"}, {"farbe", "-16777216"}}));
}

TEST(Strichkonfiguration, WidthTexts) {
    struct Fall {
        const char* text;
        float staerke;
    };
    // Reading ends where the number does: the comma leaves "0,5" at 0, while " 2.25mm" still gives
    // 2.25.
    const Fall faelle[] = {
        {"0,5", 0.0f},
        {"1e-1", 0.1f},
        {" 2.25mm", 2.25f},
        {"x", 0.0f},
        {"-1", -1.0f},
        // Beyond the float range, or no finite number at all: no width.
        {"1e300", 0.0f},
        {"1e400", 0.0f},
        {"NaN", 0.0f},
        {"inf", 0.0f},
    };
    for (const auto& f : faelle) {
        const auto s = Strichkonfiguration::initFromXMLAttribute({{"staerke", f.text}});
        EXPECT_EQ(s.staerke(), f.staerke) << f.text;
        EXPECT_EQ(s.farbe(), Schriftkonfiguration::schwarz()) << f.text;
    }
}

TEST(Strichkonfiguration, AttributeFormRoundTripsInAnyLocale) {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Strichkonfiguration s;
    s.setStaerke(1.0f);
    s.setFarbe(QColor::fromRgbF(1, 0, 0, 1));
    const Attribute a = s.getXMLAttribute();
    EXPECT_EQ(a.value("staerke"), "1");
    // Red sits in the lowest byte below an opaque alpha byte; read as signed, 0xff0000ff is
    // -16776961.
    EXPECT_EQ(a.value("farbe"), QString::number(qint32(0xff0000ffu)));
    s.setStaerke(0.125f);
    const auto zurueck = Strichkonfiguration::initFromXMLAttribute(s.getXMLAttribute());
    EXPECT_EQ(zurueck.staerke(), 0.125f);
    EXPECT_EQ(zurueck.farbe(), s.farbe());
}
