#include <gtest/gtest.h>

#include "transfer/FTPClient.h"

TEST(FTPClientTest, TransformationDateinameErsetztAllesAusserAsciiBuchstabenZiffernBindestrich) {
    const struct {
        QString ein;
        QString aus;
    } faelle[] = {
        {QStringLiteral("Kupfer"), QStringLiteral("Kupfer")},
        {QStringLiteral("Kupfer Rohre"), QStringLiteral("Kupfer_Rohre")},
        {QStringLiteral("Rohr-DN20"), QStringLiteral("Rohr-DN20")},
        {QStringLiteral("Größe/Maß.ä"), QStringLiteral("Gr__e_Ma___")},
        {QStringLiteral("../x"), QStringLiteral("___x")},
        {QString::fromUtf16(u"a\nb\0c", 5), QStringLiteral("a_b_c")},
        {QString::fromUtf8("\xF0\x9F\x94\xA7"
                           "x"),
         QStringLiteral("__x")},  // outside the BMP
        {QString(), QString()},
    };
    for (const auto& f : faelle) {
        const QString aus = FTPClient::transformationDateiname(f.ein);
        EXPECT_EQ(aus, f.aus) << f.ein.toStdString();
        EXPECT_EQ(aus.size(), f.ein.size());
    }
}
