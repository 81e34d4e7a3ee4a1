/*
 * Checks how addresses get from an address book into the report page and the report behind it. The
 * fixture fills the book with two entries and replaces the internal windows by callbacks that
 * answer from its fields, so a test sets the answer first and then triggers the page's action. The
 * callbacks log the titles and flags they receive. setApplikationsanbindung() selects the source:
 * the tests use 1 for the internal windows and 0 for the system address book, whose callback the
 * vCard test installs itself.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "EditorTestHilfe.h"
#include "files/Adressbuch.h"
#include "support/Tastatur.h"
#include "support/Testdaten.h"

namespace {

class EditorAdressenTest : public EditorseitenTest {
  protected:
    void SetUp() override {
        // Calls EditorTest's setup directly and creates the page last, so the book entries and the
        // window callbacks are in place before the page exists.
        EditorTest::SetUp();
        auto e = std::make_shared<Adressbucheintrag>();
        e->setNr(QStringLiteral("K-17"));
        e->setFirma(QStringLiteral("Bauherr GmbH"));
        m->adressbuch()->eintraege().append(e);
        auto f = std::make_shared<Adressbucheintrag>();
        f->setNr(QStringLiteral("K-20"));
        f->setFirma(QStringLiteral("Elektro Süd"));
        f->setStrasseHausnr(QStringLiteral("Ringstr. 4"));
        f->setPlz(QStringLiteral("80331"));
        f->setOrt(QStringLiteral("München"));
        f->setMail(QStringLiteral("info@sued.example"));
        m->adressbuch()->eintraege().append(f);
        // The internal list window: answers with the entry the test chose (or none).
        Erfassungsfenster::setAdressbuchIntern([this](QWidget*, const QString& titel) {
            // gewaehlt_ is read when the window is asked for, so a test can change the answer
            // between two actions; null stands for a cancelled window.
            titel_.append(titel);
            return gewaehlt_;
        });
        Erfassungsfenster::setAdressbuchInternBearbeitung(
            [this](QWidget*, const QString& titel,
                   const std::shared_ptr<const Adressbucheintrag>& e, bool aufnahme) {
                titel_.append(titel);
                aufnahme_.append(aufnahme);
                // An empty function plays the cancelled window, which answers with null instead of
                // an entry.
                if (!bearbeiten_) return std::shared_ptr<Adressbucheintrag>();
                // The edit goes into a copy, as the entry passed in is const and must keep its
                // values.
                auto kopie = e->copyWithZone();
                bearbeiten_(*kopie);
                return kopie;
            });
        seiteErzeugen();
    }
    // Finds a text view by its object name; a name the page does not use gives null.
    QPlainTextEdit* text(const char* name) const { return seite->findChild<QPlainTextEdit*>(name); }

    std::shared_ptr<Adressbucheintrag> gewaehlt_;
    std::function<void(Adressbucheintrag&)> bearbeiten_;
    // Titles in the order the windows were opened; comparing the whole list also proves how many
    // there were.
    QStringList titel_;
    QList<bool> aufnahme_;
};

TEST_F(EditorAdressenTest, InternOhneEintragAbbrechenAendertNichts) {
    m->setApplikationsanbindung(1);
    bericht->setRechnungsadresseAdressbucheintrag(nullptr);
    seite->aktualisieren();
    // gewaehlt_ is still null here, so focusing the field opens the list window and gets a cancel
    // back.
    seite->notificationBecomeFirstReponder(text("rechnungsadresse"));
    EXPECT_EQ(titel_, QStringList{m->ueberschriftRechnungsadresseAusgabe()});
    EXPECT_EQ(text("rechnungsadresse")->toPlainText(), bericht->rechnungsadresse());
    EXPECT_EQ(bericht->rechnungsadresseMail(), QStringLiteral("bau@example.org"));
    EXPECT_FALSE(bericht->rechnungsadresseAdressbucheintrag());

    // Picking an entry: text, entry, mail and customer number.
    gewaehlt_ = m->adressbuch()->eintraege().at(1);
    seite->aktionRechnungsadresseAuswahl();
    const QString block = gewaehlt_->adresseZusammenfassung();
    // Only the start is compared, so further lines may follow the town in the summary.
    EXPECT_TRUE(block.startsWith(QStringLiteral("Elektro Süd\nRingstr. 4\n80331 München")));
    EXPECT_EQ(text("rechnungsadresse")->toPlainText(), block);
    ASSERT_TRUE(bericht->rechnungsadresseAdressbucheintrag());
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->nr(), QStringLiteral("K-20"));
    EXPECT_EQ(bericht->rechnungsadresseMail(), QStringLiteral("info@sued.example"));
    EXPECT_EQ(seite->findChild<QLineEdit*>("kundennummer")->text(), QStringLiteral("K-20"));
    // Entry and mail are expected in the report before this call; the address text is checked
    // there only after it.
    seite->uebernehmen();
    EXPECT_EQ(bericht->rechnungsadresse(), block);
}

TEST_F(EditorAdressenTest, InternBearbeitenUndAufnahmeknopf) {
    m->setApplikationsanbindung(1);
    bericht->setRechnungsadresseAdressbucheintrag(m->adressbuch()->eintraege().at(0));
    seite->aktualisieren();
    bearbeiten_ = [](Adressbucheintrag& e) { e.setFirma(QStringLiteral("Bauherr AG")); };
    // The report holds book entry 0 unchanged, so the window is opened with the flag false. Its
    // answer is a copy renamed to "Bauherr AG", which becomes the report's entry.
    seite->eingabeRechnungsadresse();
    ASSERT_EQ(aufnahme_, QList<bool>{false});  // equal to a book entry: no add button
    EXPECT_EQ(text("rechnungsadresse")->toPlainText(),
              bericht->rechnungsadresseAdressbucheintrag()->adresseZusammenfassung());
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->firma(), QStringLiteral("Bauherr AG"));
    // The rename must stay with the report: the book keeps "Bauherr GmbH".
    EXPECT_EQ(m->adressbuch()->eintraege().at(0)->firma(), QStringLiteral("Bauherr GmbH"));
    // The report's entry now differs from the book's, so the same action passes true this time.
    seite->eingabeRechnungsadresse();
    EXPECT_EQ(aufnahme_, (QList<bool>{false, true}));

    // Typing into the place of work opens the list window and enters nothing.
    gewaehlt_ = nullptr;
    const QString vorher = text("ausfuehrungsort")->toPlainText();
    Tastatur::tippen(text("ausfuehrungsort"), QStringLiteral("x"));
    EXPECT_EQ(text("ausfuehrungsort")->toPlainText(), vorher);
    EXPECT_EQ(titel_.last(), m->ueberschriftAusfuehrungsortAusgabe());

    // Cancelling the entry window leaves the entry.
    bearbeiten_ = nullptr;
    seite->eingabeRechnungsadresse();
    EXPECT_EQ(bericht->rechnungsadresseAdressbucheintrag()->firma(), QStringLiteral("Bauherr AG"));
}

TEST_F(EditorAdressenTest, SystemadressbuchAusVCardOrdner) {
    const auto personen = VCard::readPath(testdaten(QStringLiteral("/addressbook/kontakte")));
    // Both contacts are read by index further down, hence at least two are required before going
    // on.
    ASSERT_TRUE(personen && personen->size() >= 2);
    std::optional<VCard::Person> antwort = personen->at(0);
    // antwort is captured by reference: assigning or resetting it later changes what the next
    // window returns.
    Erfassungsfenster::setAdressbuchSystem(
        [&](QWidget*, const QString&) -> std::optional<VCard::Person> { return antwort; });
    m->setApplikationsanbindung(0);
    seite->aktualisieren();
    seite->aktionRechnungsadresseAuswahl();
    const QString adresse = text("rechnungsadresse")->toPlainText();
    EXPECT_TRUE(adresse.contains(QStringLiteral("\n80337 München"))) << adresse.toStdString();
    EXPECT_TRUE(adresse.contains(QStringLiteral("Anna Müller")));
    EXPECT_EQ(bericht->rechnungsadresseMail(), QStringLiteral("anna@mueller-haustechnik.de"));
    // A system contact is no book entry, so the report refers to none and the customer number does
    // not come from the pick, unlike with an internal one.
    EXPECT_FALSE(bericht->rechnungsadresseAdressbucheintrag());
    EXPECT_EQ(seite->findChild<QLineEdit*>("kundennummer")->text(), QStringLiteral("K-17"));

    // A person without mail clears the mail; the text stays typeable.
    antwort = personen->at(1);
    seite->aktionAusfuehrungsortAuswahl();
    EXPECT_EQ(bericht->ausfuehrungsortMail(), QString());
    EXPECT_FALSE(text("ausfuehrungsort")->isReadOnly());
    // An empty optional is the cancelled window; the text checked next is still that of the
    // previous pick.
    antwort.reset();
    seite->aktionAusfuehrungsortAuswahl();  // cancelled: nothing changes
    EXPECT_TRUE(text("ausfuehrungsort")->toPlainText().contains(QStringLiteral("Bernd Schmidt")));
}

TEST_F(EditorAdressenTest, RechnungsadresseUebernehmen) {
    bericht->setRechnungsadresseAdressbucheintrag(nullptr);
    seite->aktualisieren();
    text("rechnungsadresse")->setPlainText(QStringLiteral("ungespeichert"));
    // The text stands only in the view, as uebernehmen() has not run, so the copy has to be taken
    // from there and not from the report. The missing entry and the mail are carried over with it.
    seite->aktionRechnungsadresseUebernehmen();
    EXPECT_EQ(text("ausfuehrungsort")->toPlainText(), QStringLiteral("ungespeichert"));
    EXPECT_FALSE(bericht->ausfuehrungsortAdressbucheintrag());
    EXPECT_EQ(bericht->ausfuehrungsortMail(), QStringLiteral("bau@example.org"));
}

}  // namespace
