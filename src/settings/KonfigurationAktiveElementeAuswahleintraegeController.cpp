#include "settings/KonfigurationAktiveElementeAuswahleintraegeController.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/widgets/Einzeilenfeld.h"
#include "platform/widgets/Infopopover.h"
#include "platform/widgets/Seitenende.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/Verknuepfungshinweis.h"
#include "store/Zeilenverschiebung.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"
#include "views/Zeilenlistenansicht.h"
#include "views/Zeilenlistenmodell.h"

KonfigurationAktiveElementeAuswahleintraegeController::
    KonfigurationAktiveElementeAuswahleintraegeController(QWidget* eltern)
    : QWidget(eltern) {
    setObjectName(QStringLiteral("konfigurationAktiveElementeAuswahleintraegeController"));
    auto* layout = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    auswahl_ = new Segmentschalter(
        {QStringLiteral("Auswahleinträge 1"), QStringLiteral("Auswahleinträge 2"),
         QStringLiteral("Auswahleinträge 3")},
        this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    connect(auswahl_, &Segmentschalter::geaendert, this,
            &KonfigurationAktiveElementeAuswahleintraegeController::aktionAuswahlGeaendert);
    kopf->addWidget(auswahl_, 1);
    verknuepftMit_ = new QPushButton(QStringLiteral("Verknüpft mit …"), this);
    verknuepftMit_->setObjectName(QStringLiteral("verknuepftMit"));
    verknuepftMit_->hide();
    connect(verknuepftMit_, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeAuswahleintraegeController::aktionVerknuepftMit);
    kopf->addWidget(verknuepftMit_);
    layout->addLayout(kopf);

    auto* form = new QFormLayout;
    auto* ueberschriftszeile = new QHBoxLayout;
    ueberschrift_ = new Einzeilenfeld(this);
    ueberschrift_->setObjectName(QStringLiteral("ueberschrift"));
    connect(ueberschrift_, &QLineEdit::editingFinished, this,
            &KonfigurationAktiveElementeAuswahleintraegeController::ueberschriftGeaendert);
    ueberschriftszeile->addWidget(ueberschrift_, 1);
    schrift_ = new QPushButton(QStringLiteral("Schrift …"), this);
    schrift_->setObjectName(QStringLiteral("aktionSchrifteinstellungen"));
    connect(schrift_, &QPushButton::clicked, this,
            &KonfigurationAktiveElementeAuswahleintraegeController::aktionSchrifteinstellungen);
    ueberschriftszeile->addWidget(schrift_);
    form->addRow(QStringLiteral("Überschrift:"), ueberschriftszeile);
    positionierung_ = new Segmentschalter(QStringList(5, QString()), this);
    positionierung_->setObjectName(QStringLiteral("positionierung"));
    form->addRow(QStringLiteral("Im Bericht nach:"), positionierung_);
    layout->addLayout(form);

    eintraege_ = new Zeilenlistenansicht(this, kDragTyp);
    eintraege_->setObjectName(QStringLiteral("eintraege"));
    eintraege_->setEditorname(QStringLiteral("textField"));
    zeilen_ = new Zeilenlistenmodell(
        {[this] { return int(getAuswahleintraege().size()); },
         [this](int zeile) { return getAuswahleintraege().at(zeile).bezeichnung(); },
         [this](int zeile, const QString& text) {
             Auswahleintrag& eintrag = getAuswahleintraege()[zeile];
             eintrag.setBezeichnung(text);
             eintrag.setInitialeBearbeitung(false);
         },
         [this](int zeile) { return getAuswahleintraege().at(zeile).ausgewaehlt(); },
         [this](int zeile, bool an) { getAuswahleintraege()[zeile].setAusgewaehlt(an); }},
        true, this);
    eintraege_->setModel(zeilen_);
    eintraege_->setNeuzeile([this] { return neuzeile(); });
    eintraege_->dragStart = [this](const QList<int>& zeilen) {
        if (!Zeilenverschiebung::dragErlaubt(zeilen, getAuswahleintraege().size())) return false;
        dragRow_ = zeilen.first();
        return true;
    };
    eintraege_->dropPruefen = [this](QObject* quelle, int r) {
        return quelle == eintraege_ &&
               Zeilenverschiebung::dropGueltig(dragRow_, r, getAuswahleintraege().size());
    };
    eintraege_->dropAusfuehren = [this](QObject* quelle, int r) {
        if (quelle != eintraege_) return false;
        eintraege_->bearbeitungBeenden();
        if (!Zeilenverschiebung::verschieben(getAuswahleintraege(), dragRow_, r)) return false;
        eintraegeLaden();
        return true;
    };
    // The list starts new entries (button, Return, typing on the new-entry row, Tab past
    // it) and removes them (Delete, Escape in a new entry) through the page.
    eintraege_->anfuegen = [this] {
        if (!quelle_) return;
        Auswahleintrag eintrag;
        eintrag.setVordefiniert(true);
        eintrag.setInitialeBearbeitung(true);
        getAuswahleintraege().append(eintrag);
        eintraegeLaden();
    };
    eintraege_->entfernen = [this](int zeile) {
        QList<Auswahleintrag>& liste = getAuswahleintraege();
        if (zeile < 0 || zeile >= liste.size()) return;
        liste.removeAt(zeile);
        eintraegeLaden();
    };
    layout->addWidget(eintraege_, 1);

    auswahleintraegeEditierbar_ =
        new QCheckBox(QStringLiteral("Auswahleinträge auf dem Tablet editierbar"), this);
    auswahleintraegeEditierbar_->setObjectName(QStringLiteral("auswahleintraegeEditierbar"));
    layout->addWidget(auswahleintraegeEditierbar_);
    auswahleintraegeUebernehmen_ =
        new QCheckBox(QStringLiteral("Auswahleinträge importierter Berichte übernehmen"), this);
    auswahleintraegeUebernehmen_->setObjectName(QStringLiteral("auswahleintraegeUebernehmen"));
    layout->addWidget(auswahleintraegeUebernehmen_);
    // The switches for all lists come before the list in Tab order: the list ends the page, so
    // that Tab past it starts a new entry.
    setTabOrder(auswahleintraegeUebernehmen_, eintraege_);
}

QList<Auswahleintrag>&
KonfigurationAktiveElementeAuswahleintraegeController::getAuswahleintraege() {
    static QList<Auswahleintrag> leer;
    if (!quelle_) {
        leer.clear();
        return leer;
    }
    return quelle_->auswahleintraege(aktuelleAuswahl_ + 1);
}

QString KonfigurationAktiveElementeAuswahleintraegeController::getUeberschriftAusgabe(
    int liste) const {
    const auto modell = modell_.lock();
    if (!modell) return {};
    switch (liste) {
        case 0:
            return modell->ueberschriftAuswahleintraege1Ausgabe();
        case 1:
            return modell->ueberschriftAuswahleintraege2Ausgabe();
        default:
            return modell->ueberschriftAuswahleintraege3Ausgabe();
    }
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktualisieren() { fuellen(false); }

void KonfigurationAktiveElementeAuswahleintraegeController::aktualisierenNachSichern() {
    fuellen(true);
}

void KonfigurationAktiveElementeAuswahleintraegeController::fuellen(bool nachSichern) {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell || !modell->auswahleintraege()) return;
    // An edit still open goes into the entry it began on; it stays open while the rows it is
    // on stay the same (a save), so that the keys after it go on there.
    eintraege_->offenenEditorUebernehmen();
    // List 1, but after a save the list shown: the keys typed after it belong there (in list
    // 1 they would go into its heading or its entries).
    const bool gleicheListen = modell_.lock() == modell && quelle_ == modell->auswahleintraege();
    const int liste = nachSichern && gleicheListen ? aktuelleAuswahl_ : 0;
    const bool andereZeilen = !gleicheListen || liste != aktuelleAuswahl_;
    // An entry being edited in the list left ends there, before the list changes.
    if (andereZeilen) eintraege_->bearbeitungBeenden();
    aktuelleAuswahl_ = liste;
    modell_ = modell;
    quelle_ = modell->auswahleintraege();
    for (int i = 0; i < 3; ++i) auswahl_->setTitel(i, getUeberschriftAusgabe(i));
    const QString titel[] = {QStringLiteral("Zusatzfelder"), modell->ueberschriftArbeitenAusgabe(),
                             QStringLiteral("Zeiterfassung"), modell->ueberschriftMaterialAusgabe(),
                             modell->ueberschriftMaterialFreitextAusgabe()};
    for (int i = 0; i < 5; ++i) positionierung_->setTitel(i, titel[i]);
    auswahleintraegeEditierbar_->setChecked(quelle_->auswahleintraegeEditierbar());
    auswahleintraegeUebernehmen_->setChecked(quelle_->auswahleintraegeUebernehmen());
    auswahl_->setSelectedSegment(aktuelleAuswahl_);
    aktualisierenNachAuswahl(andereZeilen);
    const auto& gruppe = Datenmodell::datenmodell().anbindungenAuswahleintraege();
    verknuepftMit_->setVisible(
        Verknuepfungshinweis::sichtbar(gruppe, Datenmodell::datenmodell().aktiveApplikation()));
    gefuellt_ = true;
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktualisierenNachAuswahl(
    bool andereListe) {
    if (!quelle_) return;
    const int k = aktuelleAuswahl_ + 1;
    positionierung_->setSelectedSegment(quelle_->auswahleintraegePositionierung(k));
    Feldinhalt::setzen(ueberschrift_, quelle_->auswahleintraegeueberschrift(k));
    // Another list's entries: no row of the list left stays current, even where the texts
    // are the same, so that no key reaches an entry the user did not choose.
    if (andereListe)
        eintraege_->zeilenNeuLaden(true);
    else
        eintraegeLaden();
}

void KonfigurationAktiveElementeAuswahleintraegeController::uebernehmen() {
    // Controls of an earlier refresh must not overwrite the shared lists.
    if (!gefuellt_) return;
    gefuellt_ = false;
    // An entry being typed into keeps its text (the program quits, or saves and the typing
    // goes on in it).
    eintraege_->offenenEditorUebernehmen();
    schreiben();
}

void KonfigurationAktiveElementeAuswahleintraegeController::schreiben() {
    if (!quelle_) return;
    const int k = aktuelleAuswahl_ + 1;
    quelle_->setAuswahleintraegePositionierung(k, qMax(0, positionierung_->selectedSegment()));
    quelle_->setAuswahleintraegeueberschrift(k, ueberschrift_->text());
    quelle_->setAuswahleintraegeEditierbar(auswahleintraegeEditierbar_->isChecked());
    quelle_->setAuswahleintraegeUebernehmen(auswahleintraegeUebernehmen_->isChecked());
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktionAuswahlGeaendert() {
    const int neu = auswahl_->selectedSegment();
    if (neu < 0 || neu > 2 || !gefuellt_) return;
    eintraege_->bearbeitungBeenden();
    schreiben();
    auswahl_->setTitel(aktuelleAuswahl_, getUeberschriftAusgabe(aktuelleAuswahl_));
    aktuelleAuswahl_ = neu;
    aktualisierenNachAuswahl(true);
}

void KonfigurationAktiveElementeAuswahleintraegeController::ueberschriftGeaendert() {
    if (!quelle_ || !gefuellt_) return;
    quelle_->setAuswahleintraegeueberschrift(aktuelleAuswahl_ + 1, ueberschrift_->text());
    auswahl_->setTitel(aktuelleAuswahl_, getUeberschriftAusgabe(aktuelleAuswahl_));
}

void KonfigurationAktiveElementeAuswahleintraegeController::eintraegeLaden() {
    // No editor opens on a reload: only the entry the user just began gets one (the list
    // opens it), never an older entry that was begun and left. Rows that stay the same keep
    // the editor open on them.
    eintraege_->zeilenNeuLaden();
}

QWidget* KonfigurationAktiveElementeAuswahleintraegeController::neuzeile() {
    auto* knopf = new QToolButton;
    knopf->setObjectName(QStringLiteral("neuerEintrag"));
    knopf->setAutoRaise(true);
    knopf->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    if (knopf->icon().isNull()) knopf->setText(QStringLiteral("+"));
    knopf->setToolTip(QStringLiteral("Neuer Eintrag"));
    // Tab past the list adds an entry: the button is no Tab stop of its own.
    knopf->setFocusPolicy(Qt::NoFocus);
    connect(knopf, &QToolButton::clicked, this,
            &KonfigurationAktiveElementeAuswahleintraegeController::aktionAuswahleintragAufnehmen);
    return knopf;
}

bool KonfigurationAktiveElementeAuswahleintraegeController::focusNextPrevChild(bool vor) {
    return Seitenende::tab(this, vor, [this] { tabHinterDieListe(); }) ||
           QWidget::focusNextPrevChild(vor);
}

void KonfigurationAktiveElementeAuswahleintraegeController::tabHinterDieListe() {
    eintraege_->bearbeitungBeenden();
    const QList<Auswahleintrag>& liste = getAuswahleintraege();
    // An entry begun and still empty takes what is typed instead of a second one.
    if (liste.isEmpty() || !liste.last().bezeichnung().isEmpty()) {
        aktionAuswahleintragAufnehmen();
        return;
    }
    eintraege_->bearbeiten(int(liste.size()) - 1);
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktionAuswahleintragAufnehmen() {
    // The new entry's editor takes the keys at once.
    eintraege_->eintragBeginnen();
}

bool KonfigurationAktiveElementeAuswahleintraegeController::respondsToSelector(
    Bearbeitungsbefehl befehl) const {
    if (befehl != Bearbeitungsbefehl::Loeschen) return false;
    // Offered only where it acts: on a selected entry row of the focused list (a row's
    // editor counts as the list).
    if (!eintraege_->hatFokus()) return false;
    const int zeile = eintraege_->currentRow();
    const qsizetype n = quelle_ ? quelle_->auswahleintraege(aktuelleAuswahl_ + 1).size() : 0;
    return eintraege_->selectionModel()->hasSelection() && zeile >= 0 && zeile < n;
}

void KonfigurationAktiveElementeAuswahleintraegeController::bearbeitungsbefehl(
    Bearbeitungsbefehl befehl) {
    if (befehl != Bearbeitungsbefehl::Loeschen || !eintraege_->hatFokus()) return;
    if (!eintraege_->selectionModel()->hasSelection()) return;
    eintraege_->zeileEntfernen(eintraege_->currentRow());
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktionSchrifteinstellungen() {
    if (!quelle_) return;
    const int k = aktuelleAuswahl_ + 1;
    SchrifteinstellungenController::oeffnen(
        schrift_,
        std::make_shared<Schriftkonfiguration>(
            quelle_->auswahleintraegeUeberschriftSchriftkonfiguration(k)),
        std::make_shared<Schriftkonfiguration>(
            quelle_->auswahleintraegeBeschriftungSchriftkonfiguration(k)),
        this);
    schriftliste_ = aktuelleAuswahl_;
}

void KonfigurationAktiveElementeAuswahleintraegeController::schrifteinstellungFertig(
    SchrifteinstellungenController& editor) {
    if (!quelle_) return;
    const int k = schriftliste_ + 1;
    if (editor.schriftkonfiguration())
        quelle_->setAuswahleintraegeUeberschriftSchriftkonfiguration(
            k, *editor.schriftkonfiguration());
    if (editor.schriftkonfiguration2())
        quelle_->setAuswahleintraegeBeschriftungSchriftkonfiguration(
            k, *editor.schriftkonfiguration2());
}

void KonfigurationAktiveElementeAuswahleintraegeController::aktionVerknuepftMit() {
    Infopopover::zeigen(
        Verknuepfungshinweis::text(Datenmodell::datenmodell().anbindungenAuswahleintraege()),
        verknuepftMit_, QSize(300, 250));
}
