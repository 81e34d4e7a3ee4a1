/*
 * Builds the test data for the PDF body and turns what a generator draws into recordings that
 * tests can query. Koerperdaten holds report, configuration and headings; its snapshot goes into
 * one of two generators. Koerpergenerator keeps a separate recording per pass of a complete run,
 * while Blockpruefer opens page 1 itself and lets a test call a single block through its context.
 * Changes to the headings must come before the snapshot is taken, because it gets its own copy of
 * them.
 */
#include "Koerperpruefung.h"

Koerperdaten::Koerperdaten()
    : konfiguration(std::make_shared<DatenmodellApplikation>(nullptr)),
      bericht(std::make_shared<Stundenbericht>()) {
    auto& u = ueberschriften;
    u.ueberschriftArbeitenAusgabe = QStringLiteral("Arbeiten");
    u.ueberschriftMaterialAusgabe = QStringLiteral("Material");
    // Differs from the table's heading, so by default the free text gets a heading of its own; a
    // test that wants it joined to the table sets both alike.
    u.ueberschriftMaterialFreitextAusgabe = QStringLiteral("Material frei");
    u.ueberschriftAuswahleintraegeAusgabe = {QStringLiteral("Liste 1"), QStringLiteral("Liste 2"),
                                             QStringLiteral("Liste 3")};
    u.ueberschriftDatumAusgabe = QStringLiteral("Datum");
    u.ueberschriftFahrzeitUhrzeitAusgabe = QStringLiteral("Fahrt");
    u.ueberschriftFahrzeitZeitAusgabe = QStringLiteral("Fahrzeit");
    u.ueberschriftStreckeAusgabe = QStringLiteral("Km");
    u.ueberschriftArbeitszeitUhrzeitAusgabe = QStringLiteral("Arbeit");
    u.ueberschriftArbeitszeitZeitAusgabe = QStringLiteral("Arbeitszeit");
    u.ueberschriftPausenzeitUhrzeitAusgabe = QStringLiteral("Pause");
    u.ueberschriftPausenzeitAusgabe = QStringLiteral("Pausenzeit");
    u.ueberschriftNameAusgabe = QStringLiteral("Name");
    u.ueberschriftNormalstundenAusgabe = QStringLiteral("Normal");
    u.ueberschriftUeberstunden1Ausgabe = QStringLiteral("Ü1");
    u.ueberschriftUeberstunden2Ausgabe = QStringLiteral("Ü2");
    u.ueberschriftUeberstunden3Ausgabe = QStringLiteral("Ü3");
    u.ueberschriftUeberstunden4Ausgabe = QStringLiteral("Ü4");
    u.ueberschriftSpesenAusgabe = QStringLiteral("Spesen");
    u.ueberschriftPersonalnummerAusgabe = QStringLiteral("Pers");
    u.ueberschriftPositionAusgabe = QStringLiteral("Pos");
    u.ueberschriftMengeAusgabe = QStringLiteral("Menge");
    u.ueberschriftArtikelnummerAusgabe = QStringLiteral("ArtNr");
    u.ueberschriftArtikelbezeichnungAusgabe = QStringLiteral("Artikel");
    u.ueberschriftOrtAusgabe = QStringLiteral("Ort");
    u.ueberschriftSteuersatzAusgabe = QStringLiteral("USt%");
    u.ueberschriftEinzelpreisAusgabe = QStringLiteral("EP");
    u.ueberschriftGesamtpreisAusgabe = QStringLiteral("GP");
    u.ueberschriftTeilmengenkommentarAusgabe = QStringLiteral("Kommentar");
    u.ueberschriftZwischensummeAusgabe = QStringLiteral("Zwischensumme");
    u.ueberschriftGesamtNettoAusgabe = QStringLiteral("Netto");
    u.ueberschriftUStAusgabe = QStringLiteral("USt");
    u.ueberschriftGesamtBruttoAusgabe = QStringLiteral("Brutto");
    u.ueberschriftRabattAusgabe = QStringLiteral("Rabatt");
}

std::shared_ptr<PDFSchnappschuss> Koerperdaten::schnappschuss() const {
    auto s = std::make_shared<PDFSchnappschuss>();
    s->einstellungenUebernehmen(*konfiguration);
    // Although the method is const, this call works on the shared report, and the snapshot then
    // points to that same report: entries added to it later show through older snapshots as well.
    bericht->setupTaetigkeitenGruppiert(*konfiguration);
    s->bericht = bericht;
    s->ueberschriften = ueberschriften;
    s->zusatzfeldwerte = zusatzfeldwerte;
    s->ueberschriftStundenberichtAusgabe = QStringLiteral("Stundenbericht");
    s->ueberschriftRechnungsadresseAusgabe = QStringLiteral("Rechnungsadresse");
    s->ueberschriftAusfuehrungsortAusgabe = QStringLiteral("Ort");
    s->ueberschriftBerichtNrAusgabe = QStringLiteral("Bericht-Nr.");
    return s;
}

Koerpergenerator::Koerpergenerator(std::shared_ptr<const PDFSchnappschuss> s)
    : PDFGenerator(std::move(s)) {
    // Each surface request opens a new recording, so passes don't mix. List and surface share it,
    // which keeps it readable once the surface is gone. letzter() takes the last element and so
    // needs at least one pass before it.
    setFlaechenfabrik([this](QIODevice*, const QSizeF&) {
        durchgaenge.append(std::make_shared<Aufzeichnung>());
        return std::make_unique<AufzeichnendeZeichenflaeche>(durchgaenge.last());
    });
}

// The base is initialised first and gets a copy of the pointer; only then may s be moved into the
// member.
Blockpruefer::Blockpruefer(std::shared_ptr<const PDFSchnappschuss> s)
    : PDFGenerator(s), schnappschuss_(std::move(s)) {
    // Captures the recording itself, so whatever surface is requested draws into the one that the
    // tests read.
    setFlaechenfabrik([a = aufzeichnung](QIODevice*, const QSizeF&) {
        return std::make_unique<AufzeichnendeZeichenflaeche>(a);
    });
    generierePDFStart(&puffer_);
    start = neueSeite();
    // Height 0 at the right margin and the bottom limit: no area is taken from the body.
    unterschriftsbereich(KSeitenbreite_ - seitenrandRechts_, KSeitenhoehe_ - seitenbegrenzungUnten_,
                         0);
    // Must follow neueSeite(), which has just drawn the header of page 1. Headers of later pages
    // do stay in the recording.
    aufzeichnung->zeichnungen.clear();
    kontext_ = std::make_unique<PDFBlockkontext>(*this, *schnappschuss_);
}

void Blockpruefer::seiteBenutzt() {
    int len = 0;
    const auto n = aufzeichnung->zeichnungen.size();
    // A real text call makes the generator note the use of the page; cutting the recording back to
    // its old length then removes the trace, so counts and positions in the tests are unaffected.
    textOhneRahmen(QStringLiteral("x"), QRectF(0, 0, 100, 0), 8, 0, len, 0);
    aufzeichnung->zeichnungen.resize(n);
}

QList<QRectF> rechtecke(const Aufzeichnung& a, int seite) {
    QList<QRectF> r;
    for (const auto& z : a.alle(Zeichnung::Rechteck)) {
        if (seite == 0 || z.seite == seite) r << z.rect;
    }
    return r;
}

QList<Zeichnung> texte(const Aufzeichnung& a, int seite) {
    QList<Zeichnung> t;
    for (const auto& z : a.alle(Zeichnung::Text)) {
        if (seite == 0 || z.seite == seite) t << z;
    }
    return t;
}
