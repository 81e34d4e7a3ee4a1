#include <gtest/gtest.h>
#include <QLocale>

#include "store/Aktualisierungseinstellungen.h"

namespace {

using E = Aktualisierungseinstellungen;

TEST(AktualisierungseinstellungenTest, StatustexteJeZustand) {
    const struct {
        qint32 zustand;
        const char* text;
    } faelle[] = {
        {0, "Suche läuft..."},
        {1, "Lade Versionsinformation"},
        {2, "Fehler beim Laden der Versionsinformation"},
        {3, "Fehler bei der Auswertung der Versionsinformation"},
        {4, "Version 2.5 ist bereits aktuell"},
        {5, "Aktuelle Software 3.0 %1 wird geladen"},
        {6, "Aktuelle Software 3.0 %1 ist geladen"},
        {7, "Fehler beim Laden der Software"},
        {8, "Suche läuft..."},
        {-1, "Suche läuft..."},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(E::statustext(f.zustand, "2.5", "3.0 %1"), QString::fromUtf8(f.text))
            << f.zustand;
}

TEST(AktualisierungseinstellungenTest, LetztePruefung) {
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(E::letztePruefung(std::nullopt), "noch nicht erfolgt");
    EXPECT_EQ(E::letztePruefung(QDateTime()), "noch nicht erfolgt");
    EXPECT_EQ(E::letztePruefung(QDateTime(QDate(2026, 12, 14), QTime(7, 5))), "14.12.2026, 07:05");
}

TEST(AktualisierungseinstellungenTest, AdressenUndFingerabdruecke) {
    const struct {
        const char* url;
        bool ok;
    } adressen[] = {
        {"", true},
        {"https://updates.example/velmora", true},
        {"http://127.0.0.1:8080", true},
        {"  https://updates.example/  ", true},
        {"HTTPS://updates.example/", true},
        {"ftp://updates.example/", false},
        {"file:///etc/passwd", false},
        {"updates.example", false},
        {"https://", false},
        {"https://nutzer:geheim@updates.example/", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& a : adressen) EXPECT_EQ(!E::urlFehler(a.url).has_value(), a.ok) << a.url;

    const QString gut = "0123456789ABCDEFabcdef0123456789ABCDEF01";
    const struct {
        QString text;
        bool ok;
        QString gespeichert;
    } abdruecke[] = {
        {"", true, ""},
        {gut, true, gut.toUpper()},
        {"0123 4567 89AB CDEF abcd  ef01 2345 6789 ABCD EF01", true, gut.toUpper()},
        {gut.left(39), false, ""},
        {gut + "0", false, ""},
        {gut.left(39) + "G", false, ""},
        {"0x" + gut.left(38), false, ""},
        {"   ", true, ""},
    };
    for (const auto& a : abdruecke) {
        EXPECT_EQ(!E::fingerabdruckFehler(a.text).has_value(), a.ok) << a.text.toStdString();
        if (a.ok) {
            EXPECT_EQ(E::fingerabdruck(a.text), a.gespeichert) << a.text.toStdString();
        }
    }
}

}  // namespace
