/*
 * Pins down how a message turns into the argument list of an external mail command and how the
 * result of running that command is reported. The first tests compare the list and the mailto
 * address without starting anything. The later ones put a Mailattrappe in place of the command,
 * which records its calls, or empty the search path so that no command is found.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Mailprogramm.h"
#include "support/Mailattrappe.h"

namespace {

// Creates the file on disk, because an attachment has to exist to be passed on. It lives as long
// as the QTemporaryDir, which deletes its contents when destroyed.
QString datei(const QTemporaryDir& ordner, const QString& name) {
    const QString pfad = ordner.filePath(name);
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return pfad;
}

}  // namespace

TEST(Mailprogramm, ArgumenteInDerReihenfolgeDesBefehls) {
    QTemporaryDir ordner;
    Mailnachricht n;
    n.betreff = QStringLiteral("Bericht 12 – Müller");
    n.inhalt = QStringLiteral("Zeile 1\nZeile 2");
    n.an = {QStringLiteral("a@x.de"), QStringLiteral("b@y.de")};
    n.kopie = {QStringLiteral("k@x.de")};
    n.blindkopie = {QStringLiteral("bcc@x.de")};
    const QString pdf = datei(ordner, QStringLiteral("b.pdf"));
    // Of these three entries only the PDF reaches the arguments: the missing file and the folder
    // are left out.
    n.anhaenge = {pdf, ordner.filePath(QStringLiteral("fehlt.xml")), ordner.path()};
    EXPECT_EQ(Mailprogramm::argumente(n),
              (QStringList{"--utf8", "--subject", n.betreff, "--body", n.inhalt, "--cc", "k@x.de",
                           "--bcc", "bcc@x.de", "--attach", pdf, "mailto:a@x.de,b@y.de"}));
}

// Recipients from report data must not add header fields, split the list or become options.
TEST(Mailprogramm, AdressenSicherImMailtoUri) {
    struct Fall {
        QStringList an;
        QString erwartet;
    };
    // A question mark would start header fields in a mailto address, so it becomes %3F. A comma
    // within an address becomes %2C, while the comma between two addresses stays. An address with
    // a line break is dropped whole, and the others are kept.
    const Fall faelle[] = {
        {{}, "mailto:"},
        {{"x@y.de?bcc=spion@z.de"}, "mailto:x@y.de%3Fbcc%3Dspion@z.de"},
        {{"a&b@y.de"}, "mailto:a%26b@y.de"},
        {{"a,b@y.de"}, "mailto:a%2Cb@y.de"},
        {{"a+b@y.de", "  c@y.de "}, "mailto:a+b@y.de,c@y.de"},
        {{"x@y.de\r\nBcc: z@z.de", "ok@y.de"}, "mailto:ok@y.de"},
        {{"--attach=/etc/passwd"}, "mailto:--attach%3D%2Fetc%2Fpasswd"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Mailprogramm::mailtoAdresse(f.an), f.erwartet) << f.an.join(u'|').toStdString();
    }
    Mailnachricht n;
    n.kopie = {QStringLiteral("k@x.de\nX: y")};
    // With its sole address dropped, the option disappears as well and isn't left without a value.
    EXPECT_FALSE(Mailprogramm::argumente(n).contains(QStringLiteral("--cc")));
}

TEST(Mailprogramm, UebergabeAnDenBefehl) {
    Mailattrappe attrappe;
    QTemporaryDir ordner;
    Mailnachricht n;
    n.betreff = QStringLiteral("Betreff");
    n.inhalt = QStringLiteral("Text");
    n.an = {QStringLiteral("kunde@x.de")};
    n.anhaenge = {datei(ordner, QStringLiteral("a.pdf"))};
    ASSERT_TRUE(Mailprogramm::uebergeben(n));
    ASSERT_EQ(attrappe.aufrufe().size(), 1);
    EXPECT_EQ(attrappe.letzterAufruf(), Mailprogramm::argumente(n));
    EXPECT_EQ(Mailattrappe::werte(attrappe.letzterAufruf(), QStringLiteral("--attach")),
              n.anhaenge);
}

TEST(Mailprogramm, FehlerWennDerBefehlScheitert) {
    Mailattrappe attrappe(3);
    EXPECT_FALSE(Mailprogramm::uebergeben(Mailnachricht{}));
    // The recorded call shows that the command was started, so the false above stems from its
    // failure.
    EXPECT_EQ(attrappe.aufrufe().size(), 1);
}

TEST(Mailprogramm, FehlerOhneBefehl) {
    // PATH belongs to the whole process, so it is put back at the end for the tests that follow.
    const QByteArray pfad = qgetenv("PATH");
    QTemporaryDir leer;
    qputenv("PATH", leer.path().toUtf8());
    EXPECT_FALSE(Mailprogramm::uebergeben(Mailnachricht{}));
    qputenv("PATH", pfad);
}

// A mail program that stays open has taken the message.
TEST(Mailprogramm, LaufendesProgrammGiltAlsUebergeben) {
    Mailattrappe attrappe(1, 10);
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(Mailprogramm::uebergeben(Mailnachricht{}, 300));
    // elapsed() counts milliseconds, so the call has to return within 20 seconds.
    EXPECT_LT(uhr.elapsed(), 20000);
}
