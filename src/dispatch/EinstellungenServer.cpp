/*
 * Builds the settings page for the two FTP servers, the four job intervals and the employees'
 * accounts, and moves values between its controls and the active model's server settings. The
 * constructor only makes the controls; aktualisieren fills them and uebernehmen writes texts and
 * intervals back. The flag gefuellt_ ties these two together: a write needs a fill before it and
 * uses it up. The accounts take another path, since the table works on the list it is handed and
 * edits it in place. Editing commands go straight on to that table.
 */
#include "dispatch/EinstellungenServer.h"

#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "dispatch/Kontentabelle.h"
#include "dispatch/Verbindungsschutzanzeige.h"
#include "platform/widgets/Infopopover.h"
#include "platform/widgets/Seitentitel.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Verknuepfungshinweis.h"
#include "views/Feldinhalt.h"

// Only a reference is bound here, which needs no finished string, so the order in which the
// statics of the two source files are built does not matter for this line.
const QString& EinstellungenServer::kPasteboardTyp = Kontentabelle::kPasteboardTyp;

namespace {

// Without a text for the date the result is an empty string, so the label under the interval stays
// blank instead of showing a caption with nothing behind it.
QString letzterLauf(const std::optional<QDateTime>& datum) {
    const auto text = Datenmodell::stringFromDateTimeLang(datum);
    return text ? QStringLiteral("Letzte Synchronisierung: %1").arg(*text) : QString();
}

}  // namespace

// Lays out the page from top to bottom without reading any settings. The order of creation counts
// as well as the layout, because Qt's focus chain follows the order in which widgets are made.
EinstellungenServer::EinstellungenServer(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("einstellungenServerController"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = Seitentitel::erzeugen(QStringLiteral("Server"), this);
    layout->addWidget(titel);

    // The fields start as children of the page; addRow later hands them to the group box that owns
    // the form layout. Either way a Qt parent deletes them, so the members are plain pointers.
    const auto feld = [this](const char* name, bool kennwort) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QString::fromLatin1(name));
        if (kennwort) f->setEchoMode(QLineEdit::Password);
        return f;
    };
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // The protection line of a server whose address, user and password stand in these fields.
    const auto schutz = [this](const char* name, QLineEdit* url, QLineEdit* user,
                               QLineEdit* passwd) {
        // The address is pushed to the line at every change of the text, while user and password
        // are fetched through the lambda only when the line asks for them. It therefore gets what
        // stands in the fields at that moment, including text not yet taken over into the
        // settings.
        auto* anzeige = new Verbindungsschutzanzeige(this);
        anzeige->setObjectName(QString::fromLatin1(name));
        connect(url, &QLineEdit::textChanged, anzeige, &Verbindungsschutzanzeige::setAdresse);
        anzeige->setZugangsquelle([url, user, passwd] {
            return Verbindungsschutzanzeige::Zugang{url->text(), user->text(), passwd->text()};
        });
        return anzeige;
    };
    const auto popup = [this](const char* name) {
        auto* p = new QComboBox(this);
        p->setObjectName(QString::fromLatin1(name));
        return p;
    };

    auto* global = new QGroupBox(QStringLiteral("Globaler Server"), this);
    auto* globalForm = new QFormLayout(global);
    urlGlobal_ = feld("urlGlobal", false);
    userGlobal_ = feld("userGlobal", false);
    passwdGlobal_ = feld("passwdGlobal", true);
    // The three fields must exist by now: their pointers are copied into the lambda, so a call
    // placed before the assignments above would keep null pointers for good.
    verbindungsschutzGlobal_ =
        schutz("verbindungsschutzGlobal", urlGlobal_, userGlobal_, passwdGlobal_);
    aktualisierungsintervallGlobalSpeichern_ = popup("aktualisierungsintervallGlobalSpeichern");
    letzteSynchronisierungGlobalSpeichern_ = label("letzteSynchronisierungGlobalSpeichern");
    aktualisierungsintervallGlobalLaden_ = popup("aktualisierungsintervallGlobalLaden");
    letzteSynchronisierungGlobalLaden_ = label("letzteSynchronisierungGlobalLaden");
    globalForm->addRow(QStringLiteral("Adresse:"), urlGlobal_);
    globalForm->addRow(QStringLiteral("Benutzer:"), userGlobal_);
    globalForm->addRow(QStringLiteral("Kennwort:"), passwdGlobal_);
    globalForm->addRow(QStringLiteral("Verbindung:"), verbindungsschutzGlobal_);
    globalForm->addRow(QStringLiteral("Speichern:"), aktualisierungsintervallGlobalSpeichern_);
    globalForm->addRow(QString(), letzteSynchronisierungGlobalSpeichern_);
    globalForm->addRow(QStringLiteral("Laden:"), aktualisierungsintervallGlobalLaden_);
    globalForm->addRow(QString(), letzteSynchronisierungGlobalLaden_);
    layout->addWidget(global);

    auto* lokal = new QGroupBox(QStringLiteral("Lokaler Server"), this);
    auto* lokalForm = new QFormLayout(lokal);
    urlLokal_ = feld("urlLokal", false);
    userLokal_ = feld("userLokal", false);
    passwdLokal_ = feld("passwdLokal", true);
    // Same wiring as for the global server, but with the local fields; mixing up the two sets
    // would show the protection of the wrong address.
    verbindungsschutzLokal_ = schutz("verbindungsschutzLokal", urlLokal_, userLokal_, passwdLokal_);
    aktualisierungsintervallLokalSpeichern_ = popup("aktualisierungsintervallLokalSpeichern");
    letzteSynchronisierungLokalSpeichern_ = label("letzteSynchronisierungLokalSpeichern");
    aktualisierungsintervallAbgleichArbeitsauftraege_ =
        popup("aktualisierungsintervallAbgleichArbeitsauftraege");
    letzterAbgleichArbeitsauftraege_ = label("letzterAbgleichArbeitsauftraege");
    lokalForm->addRow(QStringLiteral("Adresse:"), urlLokal_);
    lokalForm->addRow(QStringLiteral("Benutzer:"), userLokal_);
    lokalForm->addRow(QStringLiteral("Kennwort:"), passwdLokal_);
    lokalForm->addRow(QStringLiteral("Verbindung:"), verbindungsschutzLokal_);
    lokalForm->addRow(QStringLiteral("Speichern:"), aktualisierungsintervallLokalSpeichern_);
    lokalForm->addRow(QString(), letzteSynchronisierungLokalSpeichern_);
    lokalForm->addRow(QStringLiteral("Arbeitsaufträge:"),
                      aktualisierungsintervallAbgleichArbeitsauftraege_);
    lokalForm->addRow(QString(), letzterAbgleichArbeitsauftraege_);
    layout->addWidget(lokal);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("ftp-Zugänge der Mitarbeiter:"), this));
    kopf->addStretch(1);
    verknuepftMit_ = new QPushButton(QStringLiteral("Verknüpft mit …"), this);
    verknuepftMit_->setObjectName(QStringLiteral("verknuepftMit"));
    // Hidden until aktualisieren has found out whether there is a link to tell about.
    verknuepftMit_->hide();
    connect(verknuepftMit_, &QPushButton::clicked, this, &EinstellungenServer::aktionVerknuepftMit);
    kopf->addWidget(verknuepftMit_);
    layout->addLayout(kopf);

    // Above the table: the table ends the page's Tab order.
    verbindungsschutzKonto_ = new Verbindungsschutzanzeige(this);
    verbindungsschutzKonto_->setObjectName(QStringLiteral("verbindungsschutzKonto"));
    layout->addWidget(verbindungsschutzKonto_);

    // Last on the page: the table ends the page's Tab order and keeps Tab on the page.
    tabelle_ = new Kontentabelle(this);
    // The stretch factor 1 gives the table the page's spare height; the group boxes above have
    // none and keep to their own size.
    layout->addWidget(tabelle_, 1);
    // The line stands above the table but can follow it only now, after the table has been made.
    verbindungsschutzKonto_->folgen(tabelle_);
}

// Fills every control from the active model and then allows one uebernehmen. Without an active
// model it returns early and leaves both the controls and gefuellt_ as they were.
void EinstellungenServer::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const auto server = modell->server();
    Feldinhalt::setzen(urlGlobal_, server->synchronisierungFTPglobal());
    Feldinhalt::setzen(userGlobal_, server->synchronisierungFTPglobalUser());
    Feldinhalt::setzen(passwdGlobal_, server->synchronisierungFTPglobalPasswd());
    Feldinhalt::setzen(urlLokal_, server->synchronisierungFTPlokal());
    Feldinhalt::setzen(userLokal_, server->synchronisierungFTPlokalUser());
    Feldinhalt::setzen(passwdLokal_, server->synchronisierungFTPlokalPasswd());

    letzteSynchronisierungGlobalSpeichern_->setText(
        letzterLauf(modell->letzteSynchronisierungGlobalSpeichern()));
    letzteSynchronisierungGlobalLaden_->setText(
        letzterLauf(modell->letzteSynchronisierungGlobalLaden()));
    letzteSynchronisierungLokalSpeichern_->setText(
        letzterLauf(modell->letzteSynchronisierungLokalSpeichern()));
    letzterAbgleichArbeitsauftraege_->setText(
        letzterLauf(modell->letzterAbgleichArbeitsauftraege()));

    // Pairs each box with its stored interval in seconds, so that the loop below treats all four
    // alike. uebernehmen has to name the same box for the same setting, or two intervals would
    // change places on saving.
    const std::pair<QComboBox*, double> popups[] = {
        {aktualisierungsintervallGlobalSpeichern_,
         server->aktualisierungsintervallSynchronisierungGlobalSpeichern()},
        {aktualisierungsintervallGlobalLaden_,
         server->aktualisierungsintervallSynchronisierungGlobalLaden()},
        {aktualisierungsintervallLokalSpeichern_,
         server->aktualisierungsintervallSynchronisierungLokalSpeichern()},
        {aktualisierungsintervallAbgleichArbeitsauftraege_,
         server->aktualisierungsintervallAbgleichArbeitsauftraege()},
    };
    for (const auto& [popup, sekunden] : popups) {
        // The choices are set before the index, since an index only means something for entries
        // that are already there. Their order must match aktualisierungsintervalle(), because
        // uebernehmen turns the position back into seconds through that list.
        aktualisierungsintervall_.setAuswahl(*popup);
        popup->setCurrentIndex(
            aktualisierungsintervall_.aktualisierungsintervallIdxZuIntervall(sekunden));
    }

    // This is a shared pointer, not a copy: the sorting below reorders the list behind it, and the
    // table then edits the same one.
    const auto liste = server->mitarbeiterauswahlFTP();
    // Compares by the rules of the default locale instead of by character codes. In a German
    // locale "Ärmel" thus comes before "Zange", although the code of "Ä" is the higher one.
    QCollator collator{QLocale()};
    std::sort(liste->begin(), liste->end(),
              [&collator](const QStringList& a, const QStringList& b) {
                  // value(0) yields an empty string for a row without fields, where at(0) would be
                  // out of range.
                  return collator.compare(a.value(0), b.value(0)) < 0;
              });
    // Handed over after sorting, because the table builds its rows in the list's order and finds
    // an entry again by its row number.
    tabelle_->setKonten(liste);

    const auto& gruppe = Datenmodell::datenmodell().anbindungenServer();
    const auto aktiv = Datenmodell::datenmodell().aktiveApplikation();
    verknuepftMit_->setVisible(Verknuepfungshinweis::sichtbar(gruppe, aktiv));
    // Comes after the fields and the table are filled: the two server lines read their access data
    // from those fields, so an earlier call would judge the previous contents.
    for (auto* anzeige :
         {verbindungsschutzGlobal_, verbindungsschutzLokal_, verbindungsschutzKonto_})
        anzeige->aktualisieren();
    // Set last, when every control shows the active model.
    gefuellt_ = true;
}

// Writes the fields and the chosen intervals into the active model's server settings. The accounts
// are missing here because the table has already put them into their list.
void EinstellungenServer::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Controls filled for another state must not write over the shared settings.
    if (!modell || !gefuellt_) return;
    // The fill is used up: a second call without aktualisieren in between returns above and cannot
    // write old texts over settings changed in the meantime.
    gefuellt_ = false;
    const auto server = modell->server();
    server->setSynchronisierungFTPglobal(urlGlobal_->text());
    server->setSynchronisierungFTPglobalUser(userGlobal_->text());
    server->setSynchronisierungFTPglobalPasswd(passwdGlobal_->text());
    server->setSynchronisierungFTPlokal(urlLokal_->text());
    server->setSynchronisierungFTPlokalUser(userLokal_->text());
    server->setSynchronisierungFTPlokalPasswd(passwdLokal_->text());
    // Turns a box's position back into seconds, so with index 2 the third entry of the interval
    // list is stored. What is saved is the list's value, not the number once read from the
    // settings.
    const auto sekunden = [this](const QComboBox* popup) {
        return aktualisierungsintervall_.aktualisierungsintervalle().value(popup->currentIndex());
    };
    server->setAktualisierungsintervallSynchronisierungGlobalSpeichern(
        sekunden(aktualisierungsintervallGlobalSpeichern_));
    server->setAktualisierungsintervallSynchronisierungGlobalLaden(
        sekunden(aktualisierungsintervallGlobalLaden_));
    server->setAktualisierungsintervallSynchronisierungLokalSpeichern(
        sekunden(aktualisierungsintervallLokalSpeichern_));
    server->setAktualisierungsintervallAbgleichArbeitsauftraege(
        sekunden(aktualisierungsintervallAbgleichArbeitsauftraege_));
}

// Goes through the table's own path for new accounts, so an account that was begun and is still
// empty is used again here too.
void EinstellungenServer::aktionMitarbeiterFTPNeu() { tabelle_->kontoNeu(); }

// The page has no editing commands of its own; the table answers, and it does so only while it
// holds the focus itself.
bool EinstellungenServer::respondsToSelector(Bearbeitungsbefehl befehl) const {
    return tabelle_->respondsToSelector(befehl);
}

void EinstellungenServer::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    tabelle_->bearbeitungsbefehl(befehl);
}

// The text is put together at each click, so it names the links as they are now and not as they
// were when the page was filled.
void EinstellungenServer::aktionVerknuepftMit() {
    Infopopover::zeigen(Verknuepfungshinweis::text(Datenmodell::datenmodell().anbindungenServer()),
                        verknuepftMit_, QSize(300, 250), 1, true, this);
}
