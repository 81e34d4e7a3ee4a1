/*
 * Puts a text of 40,000 characters into the text settings, saves, then opens sixteen settings
 * pages one after the other and saves again. The configuration folder is read into a map of file
 * name to bytes after each of the two saves, and both maps must be equal. What lies between them
 * is the page visits, so a page that cuts, trims or rewrites a value it merely displayed shows up
 * as a changed file. The order of fill, save, snapshot, visit, save, snapshot is what gives the
 * comparison its meaning.
 */
#include <QMap>

#include "EinstellungsseitenTestHilfe.h"
#include "model/DatenmodellAuswahleintraege.h"
#include "model/DatenmodellZusatzfelder.h"
#include "settings/KonfigurationAktiveElementeAllgemeinController.h"
#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"
#include "settings/KonfigurationAktiveElementeMaterialerfassungController.h"
#include "settings/KonfigurationAktiveElementeZeiterfassungController.h"
#include "settings/KonfigurationAktiveElementeZusatzfelderController.h"
#include "settings/KonfigurationBerechnungenMaterialZeitController.h"
#include "settings/KonfigurationBerechnungenUeberstundenController.h"
#include "settings/KonfigurationBeschriftungenAllgemeinController.h"
#include "settings/KonfigurationBeschriftungenNachrichtentexteController.h"
#include "settings/KonfigurationBeschriftungenSpaltenController.h"
#include "settings/KonfigurationDarstellungenPositionierungenController.h"
#include "settings/KonfigurationDarstellungenUmrahmungenController.h"
#include "settings/KonfigurationStammdatenAllgemeinController.h"
#include "settings/KonfigurationStammdatenDatenformatController.h"
#include "settings/KonfigurationStammdatenLayoutController.h"
#include "settings/KonfigurationStammdatenMailController.h"
#include "store/Einstellung.h"
#include "support/Ordnerinhalt.h"

namespace {

// Longer than the 32,767 characters a plain line edit keeps.
QString langerText(const QString& anfang) {
    // The given start stays readable at the front and differs from setting to setting, so a value
    // that ends up in the wrong place changes the bytes too. leftJustified() pads up to 40,000 and
    // does not cut a longer text.
    return QString(anfang + QLatin1Char(' ')).leftJustified(40000, QLatin1Char('x'));
}

class Seitenbesuch : public EinstellungsseitenTest {
  protected:
    // Every file of the configuration folder with its bytes.
    QMap<QString, QByteArray> dateien() const { return ordnerinhalt(k->pfad()); }

    // The page shown, filled, then left as the router does; the focus passes through its
    // fields on the way, as a user tabbing through them gives it.
    template <class Seite>
    void besuchen() {
        // A new page for each visit, so nothing carries over from the page before; its fields get
        // their values from the model in aktualisieren().
        Seite seite;
        aktivZeigen(seite);
        seite.aktualisieren();
        QApplication::processEvents();
        for (QLineEdit* feld : seite.template findChildren<QLineEdit*>()) {
            // Hidden or disabled fields cannot be reached by tabbing, so they are passed over
            // here; uebernehmen() below still runs for the page as a whole.
            if (!feld->isVisible() || !feld->isEnabled()) continue;
            feld->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        // Takes the focus away from the last field, so that it goes through losing the focus like
        // the fields before it, and does so before uebernehmen().
        seite.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        seite.uebernehmen();
    }
};

TEST_F(Seitenbesuch, LangeTexteBleibenNachDemBesuchJederSeiteByteGleich) {
    // Every text setting stored as text, each custom field and selection-list heading, and a
    // selection entry and a custom-field entry hold a text of 40,000 characters.
    int texte = 0;
    for (const Einstellung& e : DatenmodellApplikation::einstellungen()) {
        // zugriffAls gives null for a setting of another type. Settings without a write function,
        // with another Wertart or without a place of storage are left out as well.
        const auto* z = e.zugriffAls<QString>();
        if (!z || !z->schreiben || e.wertart != Einstellung::Wertart::Text ||
            e.ablage == Einstellung::Ablage::Keine)
            continue;
        z->schreiben(*m, langerText(QString(e.name)));
        ++texte;
    }
    // Guards the filter above: if it let too few settings through, the comparison at the end would
    // pass while checking next to nothing.
    ASSERT_GT(texte, 40);
    const auto felder = m->zusatzfelder();
    // The numbers count from 1 to 16 here and from 1 to 3 for the lists below, not from 0.
    for (int n = 1; n <= 16; ++n) {
        felder->setAuswahllisteBezeichnung(n, langerText(QStringLiteral("Feld %1").arg(n)));
        felder->setAuswahllisteSchablone(n, langerText(QStringLiteral("Schablone %1").arg(n)));
        felder->setAuswahlliste(n, {{langerText(QStringLiteral("Eintrag %1").arg(n))}});
    }
    const auto listen = m->auswahleintraege();
    for (int n = 1; n <= 3; ++n) {
        listen->setAuswahleintraegeueberschrift(n, langerText(QStringLiteral("Liste %1").arg(n)));
        Auswahleintrag eintrag;
        eintrag.setBezeichnung(langerText(QStringLiteral("Punkt %1").arg(n)));
        listen->auswahleintraege(n).append(eintrag);
    }
    // Both snapshots come from the same speichern(true), so a difference cannot stem from two ways
    // of writing.
    ASSERT_TRUE(m->speichern(true));
    const QMap<QString, QByteArray> vorher = dateien();
    // With an empty map the loop at the end would compare nothing and the test would pass.
    ASSERT_FALSE(vorher.isEmpty());

    besuchen<KonfigurationStammdatenAllgemeinController>();
    besuchen<KonfigurationStammdatenMailController>();
    besuchen<KonfigurationStammdatenLayoutController>();
    besuchen<KonfigurationStammdatenDatenformatController>();
    besuchen<KonfigurationBeschriftungenAllgemeinController>();
    besuchen<KonfigurationBeschriftungenNachrichtentexteController>();
    besuchen<KonfigurationBeschriftungenSpaltenController>();
    besuchen<KonfigurationDarstellungenUmrahmungenController>();
    besuchen<KonfigurationDarstellungenPositionierungenController>();
    besuchen<KonfigurationAktiveElementeAllgemeinController>();
    besuchen<KonfigurationAktiveElementeZeiterfassungController>();
    besuchen<KonfigurationAktiveElementeMaterialerfassungController>();
    besuchen<KonfigurationAktiveElementeZusatzfelderController>();
    besuchen<KonfigurationAktiveElementeAuswahleintraegeController>();
    besuchen<KonfigurationBerechnungenMaterialZeitController>();
    besuchen<KonfigurationBerechnungenUeberstundenController>();
    // Showing and leaving a page with overlong texts must not raise a message either.
    EXPECT_TRUE(alarme.isEmpty());

    ASSERT_TRUE(m->speichern(true));
    const QMap<QString, QByteArray> nachher = dateien();
    // QMap returns its keys sorted, so this finds files that were added or have vanished, which
    // the loop over the old map alone would not do for added ones.
    EXPECT_EQ(nachher.keys(), vorher.keys());
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        // Compared inside EXPECT_TRUE so that a failure prints the file name and the two sizes
        // instead of the long contents.
        EXPECT_TRUE(nachher.value(it.key()) == it.value())
            << it.key().toStdString() << ": " << it.value().size() << " bytes before, "
            << nachher.value(it.key()).size() << " after";
    }
}

}  // namespace
