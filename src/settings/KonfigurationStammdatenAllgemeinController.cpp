/*
 * Builds a settings page from Qt widgets, fills it from the model in fuellen and hands the entries
 * back in schreiben. Two images share one well: logo_ and hintergrundFolgeseiten_ are the working
 * copies, and the switches bildverwendung_ and hintergundSeite_ together decide which of them is
 * shown and changed. Dropping, choosing or deleting an image puts it into the selected copy
 * through setzeBild, while setzeAuftragnehmerLogo changes the well alone. The model gets the
 * images when schreiben runs, so both copies must be loaded before the well is first refreshed.
 */
#include "settings/KonfigurationStammdatenAllgemeinController.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "addressbook/AdressbuchauswahlController.h"
#include "editor/Erfassungsfenster.h"
#include "files/Bilddatei.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Dateiauswahl.h"
#include "platform/widgets/Einzeilenfeld.h"
#include "settings/Bildfeld.h"
#include "settings/Schriftknoepfe.h"
#include "store/DatenmodellApplikation.h"
#include "store/Layouteinstellungen.h"
#include "views/Feldinhalt.h"
#include "views/Segmentschalter.h"

// fuellen and schreiben use the member widgets without null checks, so a field removed here must
// be removed there as well. The widgets hang below the page as Qt children and are deleted with
// it, which is why there is no destructor work.
KonfigurationStammdatenAllgemeinController::KonfigurationStammdatenAllgemeinController(
    QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationStammdatenAllgemeinController"));
    // Must exist before the first call of knopf below; the feld lambda uses it too.
    schriftknoepfe_ =
        new Schriftknoepfe(this, QStringLiteral("KonfigurationStammdatenAllgemeinController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Auftragnehmer")));

    auto* daten = new QGridLayout;
    adresseView_ = new QWidget(this);
    adresseView_->setObjectName(QStringLiteral("adresseView"));
    auto* adresseLayout = new QVBoxLayout(adresseView_);
    adresseLayout->setContentsMargins(0, 0, 0, 0);
    auto* adresseKopf = new QHBoxLayout;
    titelAdresse_ = new QLabel(QStringLiteral("Adresse"), adresseView_);
    titelAdresse_->setObjectName(QStringLiteral("titelAdresse"));
    adresseKopf->addWidget(titelAdresse_);
    adresseKopf->addStretch();
    adressauswahl_ = new QToolButton(adresseView_);
    adressauswahl_->setObjectName(QStringLiteral("adressauswahl"));
    adressauswahl_->setText(QStringLiteral("Aus Adressbuch…"));
    adressauswahl_->setToolTip(QStringLiteral("Adresse aus dem Adressbuch übernehmen"));
    adressauswahl_->setFocusPolicy(Qt::StrongFocus);
    connect(adressauswahl_, &QToolButton::clicked, this,
            &KonfigurationStammdatenAllgemeinController::aktionAdressauswahl);
    adresseKopf->addWidget(adressauswahl_);
    adresse_ = new QPlainTextEdit(adresseView_);
    adresse_->setObjectName(QStringLiteral("adresse"));
    // Tab moves on to the next control instead of putting a tab character into the address.
    adresse_->setTabChangesFocus(true);
    titelAdresse_->setBuddy(adresse_);
    // The font button is tied to the text field and to a configuration key, so adresse_ has to be
    // created before the header row can be completed.
    adresseKopf->addWidget(schriftknoepfe_->knopf(
        adresse_, QStringLiteral("auftragnehmerAdresseSchriftkonfiguration")));
    adresseLayout->addLayout(adresseKopf);
    adresseLayout->addWidget(adresse_);
    daten->addWidget(adresseView_, 0, 0, 1, 3);

    // Row 0 belongs to the address block, which spans all three columns, so the single-line fields
    // start at row 1.
    int zeile = 1;
    // Adds one row of label, field and font button and returns the field. The row counter is
    // captured by reference and moves on with each call, so the order of the calls is the order on
    // screen: telefon lands in row 1, fax in 2, mail in 3 and www in 4.
    const auto feld = [this, daten, &zeile](const char* name, const char* text,
                                            const char* schrift) {
        auto* f = new Einzeilenfeld(this);
        f->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(QString::fromUtf8(text), this);
        // Together with an '&' in the label text a buddy would give a shortcut; it also links
        // label and field for assistive tools.
        label->setBuddy(f);
        daten->addWidget(label, zeile, 0);
        daten->addWidget(f, zeile, 1);
        daten->addWidget(schriftknoepfe_->knopf(f, QString::fromLatin1(schrift)), zeile, 2);
        ++zeile;
        return f;
    };
    telefon_ = feld("telefon", "Telefon:", "auftragnehmerTelefonSchriftkonfiguration");
    fax_ = feld("fax", "Fax:", "auftragnehmerFaxSchriftkonfiguration");
    mail_ = feld("mail", "E-Mail:", "auftragnehmerMailSchriftkonfiguration");
    www_ = feld("www", "Internet:", "auftragnehmerWWWSchriftkonfiguration");
    // The grid was filled without a parent; adding it here hands it over to the page's column
    // layout.
    spalte->addLayout(daten);

    auto* bildGruppe = new QGroupBox(QStringLiteral("Logo / Hintergrund"), this);
    auto* bildLayout = new QHBoxLayout(bildGruppe);
    bild_ = new Bildfeld(bildGruppe);
    bild_->setObjectName(QStringLiteral("bild"));
    // An image dropped onto the well reaches the working copy only through this connection;
    // without it the drop would be visible but never saved.
    connect(bild_, &Bildfeld::bildAbgelegt, this,
            &KonfigurationStammdatenAllgemeinController::aktionBildauswahl);
    bildLayout->addWidget(bild_, 1);
    auto* steuerung = new QVBoxLayout;
    bildverwendung_ = new Segmentschalter(
        QStringList{QStringLiteral("Logo"), QStringLiteral("Hintergrund")}, bildGruppe);
    bildverwendung_->setObjectName(QStringLiteral("bildverwendung"));
    connect(bildverwendung_, &Segmentschalter::geaendert, this,
            &KonfigurationStammdatenAllgemeinController::aktionLogoverwendung);
    // This choice is neither loaded in fuellen nor saved in schreiben. It only steers which of the
    // two images the well shows and edits.
    hintergundSeite_ = new Segmentschalter(
        QStringList{QStringLiteral("Erste Seite"), QStringLiteral("Folgeseiten")}, bildGruppe);
    hintergundSeite_->setObjectName(QStringLiteral("hintergundSeite"));
    connect(
        hintergundSeite_, &Segmentschalter::geaendert, this,
        &KonfigurationStammdatenAllgemeinController::aktionLogoverwendungHintergrundSeitenauswahl);
    // The selected segment goes to the model as it stands and comes back through segmentWaehlen,
    // with no translation between, so changing the order of the labels would change the meaning of
    // stored settings.
    ausrichtung_ = new Segmentschalter(
        QStringList{QStringLiteral("Links"), QStringLiteral("Zentriert"), QStringLiteral("Rechts")},
        bildGruppe);
    ausrichtung_->setObjectName(QStringLiteral("ausrichtung"));
    steuerung->addWidget(new QLabel(QStringLiteral("Verwendung:"), bildGruppe));
    steuerung->addWidget(bildverwendung_);
    steuerung->addWidget(hintergundSeite_);
    steuerung->addWidget(new QLabel(QStringLiteral("Ausrichtung des Logos:"), bildGruppe));
    steuerung->addWidget(ausrichtung_);
    auto* knoepfe = new QHBoxLayout;
    logoAuswaehlen_ = new QPushButton(QStringLiteral("Auswählen…"), bildGruppe);
    logoAuswaehlen_->setObjectName(QStringLiteral("logoAuswaehlen"));
    connect(logoAuswaehlen_, &QPushButton::clicked, this,
            &KonfigurationStammdatenAllgemeinController::aktionLogoAuswaehlen);
    auto* loeschen = new QPushButton(QStringLiteral("Löschen"), bildGruppe);
    loeschen->setObjectName(QStringLiteral("logoLoeschen"));
    connect(loeschen, &QPushButton::clicked, this,
            &KonfigurationStammdatenAllgemeinController::aktionLogoLoeschen);
    knoepfe->addWidget(logoAuswaehlen_);
    knoepfe->addWidget(loeschen);
    steuerung->addLayout(knoepfe);
    steuerung->addStretch();
    bildLayout->addLayout(steuerung);
    spalte->addWidget(bildGruppe, 1);
}

// Copies the model into the widgets and working copies. The images and the usage switch have to be
// set before the last call, because that call reads them to pick the image for the well.
void KonfigurationStammdatenAllgemeinController::fuellen(DatenmodellApplikation& m) {
    // Without the desktop's contacts picker the button has nothing to open.
    adressauswahl_->setEnabled(Erfassungsfenster::adressbuchSystem() != nullptr);
    Feldinhalt::setzen(adresse_, m.auftragnehmerAdresse());
    Feldinhalt::setzen(telefon_, m.auftragnehmerTelefon());
    Feldinhalt::setzen(fax_, m.auftragnehmerFax());
    Feldinhalt::setzen(mail_, m.auftragnehmerMail());
    Feldinhalt::setzen(www_, m.auftragnehmerWWW());
    // Both images are loaded, whichever is shown, because schreiben writes both back; a copy left
    // out here would overwrite the model's image with an empty or outdated one.
    logo_ = m.auftragnehmerLogo();
    hintergrundFolgeseiten_ = m.hintergrundFolgeseiten();
    segmentWaehlen(ausrichtung_, m.logodarstellung());
    segmentWaehlen(bildverwendung_, m.logoverwendung());
    // The page choice can be operated only for those usages that hintergrundSeiteAktiv accepts;
    // aktionLogoverwendung applies the same test after a change by the user.
    hintergundSeite_->setEnabled(Layouteinstellungen::hintergrundSeiteAktiv(m.logoverwendung()));
    // The well shows the selected slot's image, so that a deletion never removes an image
    // the user does not see.
    aktionLogoverwendungHintergrundSeitenauswahl();
}

// The counterpart of fuellen. A setting added to one of the two needs its line in the other, or
// edits are lost or replaced by a widget's default.
void KonfigurationStammdatenAllgemeinController::schreiben(DatenmodellApplikation& m) {
    // The address is the one text that passes through a helper on its way to the model; the
    // single-line fields are stored as typed.
    m.setAuftragnehmerAdresse(Layouteinstellungen::auftragnehmerAdresse(adresse_->toPlainText()));
    m.setAuftragnehmerTelefon(telefon_->text());
    m.setAuftragnehmerFax(fax_->text());
    m.setAuftragnehmerMail(mail_->text());
    m.setAuftragnehmerWWW(www_->text());
    // Both copies are written regardless of the switches, so an image edited earlier is kept even
    // if the other one is showing now.
    m.setAuftragnehmerLogo(logo_);
    m.setHintergrundFolgeseiten(hintergrundFolgeseiten_);
    m.setLogodarstellung(ausrichtung_->selectedSegment());
    m.setLogoverwendung(bildverwendung_->selectedSegment());
}

// True if the selected slot is hintergrundFolgeseiten_, false if it is logo_. It takes both
// switches, since the page choice alone does not say how the image is used.
bool KonfigurationStammdatenAllgemeinController::folgeseitenGewaehlt() const {
    return Layouteinstellungen::folgeseiten(bildverwendung_->selectedSegment(),
                                            hintergundSeite_->selectedSegment());
}

// Changes the display only. Callers that mean to change the stored image must call setzeBild as
// well.
void KonfigurationStammdatenAllgemeinController::setzeAuftragnehmerLogo(const QImage& bild) {
    bild_->setBild(bild);
}

// Changes only the working copy of the slot selected at this moment; the other copy and the well
// stay as they are. The conditional yields a reference, so the assignment reaches the member
// itself.
void KonfigurationStammdatenAllgemeinController::setzeBild(const QImage& bild) {
    (folgeseitenGewaehlt() ? hintergrundFolgeseiten_ : logo_) = bild;
}

// The dropped image is already in the well, so it only has to be copied into the selected slot.
void KonfigurationStammdatenAllgemeinController::aktionBildauswahl() { setzeBild(bild_->bild()); }

// A null QImage stands for "no image". Only the selected slot is emptied: with the following pages
// selected, logo_ survives.
void KonfigurationStammdatenAllgemeinController::aktionLogoLoeschen() {
    setzeAuftragnehmerLogo(QImage());
    setzeBild(QImage());
}

void KonfigurationStammdatenAllgemeinController::aktionLogoAuswaehlen() {
    // Besides dragging an image onto the well, for those who work without a mouse.
    QStringList muster;
    // The filter follows the image formats Qt can read on this machine: a format "png" becomes
    // "*.png", and with "jpg" the entry reads "Bilder (*.png *.jpg)".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        muster.append(QStringLiteral("*.") + QString::fromLatin1(format));
    const auto pfad = Dateiauswahl::oeffnen(
        window(),
        QStringLiteral("Zur Auswahl eines Bildes bitte das gewünschte Bild aus dem Dateimanager "
                       "in dieses Feld hineinziehen."),
        QStringLiteral("Bild für Logo oder Hintergrund"),
        {QStringLiteral("Bilder (%1)").arg(muster.join(QLatin1Char(' ')))});
    // Without a chosen file the well and the working copies stay unchanged.
    if (!pfad) return;
    const Bilddatei::Ergebnis ergebnis = Bilddatei::laden(*pfad);
    // An unreadable file is reported by its name without the folder, and the method ends before
    // the previous image is touched.
    if (ergebnis.status != Bilddatei::Status::Gelesen) {
        Alerts::hinweis(window(), QStringLiteral("Logo / Hintergrund"),
                        QStringLiteral("Die ausgewählte Datei '%1' konnte nicht als Bild gelesen "
                                       "werden.")
                            .arg(QFileInfo(*pfad).fileName()));
        return;
    }
    // As a dropped image: shown in the well and kept for the selected slot.
    setzeAuftragnehmerLogo(ergebnis.bild);
    setzeBild(ergebnis.bild);
}

// Runs when the usage changes. It first updates whether the page choice can be operated, then
// refreshes the well, as the new usage may select the other image.
void KonfigurationStammdatenAllgemeinController::aktionLogoverwendung() {
    hintergundSeite_->setEnabled(
        Layouteinstellungen::hintergrundSeiteAktiv(bildverwendung_->selectedSegment()));
    aktionLogoverwendungHintergrundSeitenauswahl();
}

// Refreshes the well from the working copies and writes nothing back, so switching to and fro
// loses no image.
void KonfigurationStammdatenAllgemeinController::aktionLogoverwendungHintergrundSeitenauswahl() {
    const bool folgeseiten = Layouteinstellungen::folgeseiten(bildverwendung_->selectedSegment(),
                                                              hintergundSeite_->selectedSegment());
    setzeAuftragnehmerLogo(folgeseiten ? hintergrundFolgeseiten_ : logo_);
}

// Does nothing if no picker is installed, so a direct call is handled as well as a click on the
// button that fuellen may have disabled.
void KonfigurationStammdatenAllgemeinController::aktionAdressauswahl() {
    const auto& fenster = Erfassungsfenster::adressbuchSystem();
    if (!fenster) return;
    // The label's text is passed along with the window. If no person comes back, the typed address
    // remains.
    const auto person = fenster(window(), titelAdresse_->text());
    // The whole text is replaced; the model takes it when the page is left.
    if (person) adresse_->setPlainText(AdressbuchauswahlController::postadresseZu(*person));
}
