/*
 * Checks a font setting made of name, size and colour, its attribute form and the packing of a
 * colour into one signed 32-bit integer. Reading attributes starts from the default font and
 * overwrites what is present. The packed integer holds alpha in the top byte, then blue, green and
 * red in the lowest. Despite their names, intZuFarbe takes a colour and returns the integer, and
 * farbeZuInt does the reverse.
 */
#include <gtest/gtest.h>

#include "model/Schriftkonfiguration.h"

using Attribute = QMap<QString, QString>;

TEST(Schriftkonfiguration, DefaultGivesItsAttributeForm) {
    const Attribute a = Schriftkonfiguration().getXMLAttribute();
    EXPECT_EQ(
        a,
        (Attribute{{"schriftart", "Helvetica"}, {"schriftgroesse", "8"}, {"farbe", "-16777216"}}));
    EXPECT_EQ(Schriftkonfiguration::standardkonfigurationMitSchriftgroesse(14).schriftgroesse(),
              14);
    EXPECT_EQ(Schriftkonfiguration::initMitSchriftgroesse(11).schriftart(), "Helvetica");
}

TEST(Schriftkonfiguration, ReadingStartsFromTheDefault) {
    const auto nurGroesse = Schriftkonfiguration::initFromXMLAttribute({{"schriftgroesse", "12"}});
    EXPECT_EQ(nurGroesse.schriftart(), "Helvetica");
    EXPECT_EQ(nurGroesse.schriftgroesse(), 12);
    EXPECT_EQ(nurGroesse.farbe(), Schriftkonfiguration::schwarz());

    const auto leer = Schriftkonfiguration::initFromXMLAttribute({});
    EXPECT_EQ(leer.getXMLAttribute(), Schriftkonfiguration().getXMLAttribute());

    // The size text may have a leading space and trailing letters, so " 10pt" is read as 10, and
    // the unknown attribute is ignored.
    const auto voll = Schriftkonfiguration::initFromXMLAttribute({{"schriftart", "Times-Bold"},
                                                                  {"schriftgroesse", " 10pt"},
                                                                  {"farbe", "-1"},
                                                                  {"fremd", "x"}});
    EXPECT_EQ(voll.schriftart(), "Times-Bold");
    EXPECT_EQ(voll.schriftgroesse(), 10);
    EXPECT_EQ(voll.farbe(), QColor::fromRgbF(1, 1, 1, 1));
}

TEST(Schriftkonfiguration, ColourIntegerTexts) {
    struct Fall {
        const char* text;
        QColor farbe;
    };
    // 255 fills the lowest byte and gives red with alpha 0. The text abc counts as 0, which is
    // transparent black and not the default colour. INT_MAX is 0x7fffffff, so alpha becomes 127
    // and the other components are full.
    const Fall faelle[] = {
        {"-1", QColor::fromRgbF(1, 1, 1, 1)},
        {"0", QColor::fromRgbF(0, 0, 0, 0)},
        {"abc", QColor::fromRgbF(0, 0, 0, 0)},
        {"-16777216", QColor::fromRgbF(0, 0, 0, 1)},
        {"255", QColor::fromRgbF(1, 0, 0, 0)},
        {"99999999999", QColor::fromRgbF(1, 1, 1, 127 / 255.0f)},  // clamped to INT_MAX
    };
    for (const auto& f : faelle) {
        const auto s = Schriftkonfiguration::initFromXMLAttribute({{"farbe", f.text}});
        EXPECT_EQ(s.farbe(), f.farbe) << f.text;
    }
}

TEST(Schriftkonfiguration, PackingCutsAndIsStableAfterwards) {
    const QColor grau = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
    const qint32 wert = Schriftkonfiguration::intZuFarbe(grau);
    // 0.5 times 255 is 127.5 and is cut to 127, or 0x7f; rounding would give 0x80.
    EXPECT_EQ(static_cast<quint32>(wert), 0xff7f7f7fu);
    const QColor zurueck = Schriftkonfiguration::farbeZuInt(wert);
    EXPECT_FLOAT_EQ(zurueck.redF(), 127 / 255.0f);
    // Precision is lost in the first packing and not again, so saving repeatedly does not darken a
    // colour step by step.
    EXPECT_EQ(Schriftkonfiguration::intZuFarbe(zurueck), wert);

    // Every whole multiple of 1/255 survives packing and unpacking unchanged.
    for (int n = 0; n < 256; ++n) {
        const float k = static_cast<float>(n) / 255.0f;
        // Green stays 0 while the other three components get n, so a component put in the wrong
        // byte would show.
        const qint32 w = Schriftkonfiguration::intZuFarbe(QColor::fromRgbF(k, 0, k, k));
        EXPECT_EQ(static_cast<quint32>(w), quint32(n) | quint32(n) << 16 | quint32(n) << 24) << n;
    }
    // Colours of another model are packed in their RGB form.
    EXPECT_EQ(Schriftkonfiguration::intZuFarbe(QColor::fromHsvF(0, 0, 1, 1)), -1);
}

TEST(Schriftkonfiguration, CopyIsIndependent) {
    Schriftkonfiguration original;
    // The copy changes name and size, and the original must keep its defaults for both.
    Schriftkonfiguration kopie = original;
    kopie.setSchriftart(QStringLiteral("Courier"));
    kopie.setSchriftgroesse(20);
    EXPECT_EQ(original.schriftart(), "Helvetica");
    EXPECT_EQ(original.schriftgroesse(), 8);
}
