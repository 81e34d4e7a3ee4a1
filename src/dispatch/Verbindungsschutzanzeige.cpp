#include "dispatch/Verbindungsschutzanzeige.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/Benachrichtigungen.h"
#include "platform/Logging.h"
#include "platform/widgets/Alerts.h"
#include "transfer/FTPClient.h"
#include "transfer/Serverschluesselablage.h"

namespace {

// Lines the sentence area keeps room for; a longer sentence scrolls in it.
constexpr int kHinweiszeilen = 4;

// Hidden, a part of the line keeps its room: what the line comes to show never moves the
// page's fields below it.
void platzHalten(QWidget* teil) {
    QSizePolicy politik = teil->sizePolicy();
    politik.setRetainSizeWhenHidden(true);
    teil->setSizePolicy(politik);
}

QLineEdit* fingerabdruckfeld(const char* name, QWidget* eltern) {
    auto* feld = new QLineEdit(eltern);
    feld->setObjectName(QString::fromLatin1(name));
    // Read-only but selectable: the office copies it to compare it with the server's.
    feld->setReadOnly(true);
    feld->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough for all 32 pairs: a fingerprint is compared whole, never partly scrolled
    // out of sight (where the page is narrower, the page scrolls).
    const QString muster = QStringList(32, QStringLiteral("00")).join(QLatin1Char(':'));
    QStyleOptionFrame option;
    option.initFrom(feld);
    option.lineWidth = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, feld);
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    const QFontMetrics metrik(feld->font());
    // The line's own margin of 2 on each side, and a pixel for the caret.
    const QSize inhalt(metrik.horizontalAdvance(muster) + 2 * 2 + 1, metrik.height());
    feld->setMinimumWidth(
        feld->style()->sizeFromContents(QStyle::CT_LineEdit, &option, inhalt, feld).width());
    platzHalten(feld);
    return feld;
}

}  // namespace

Verbindungsschutzanzeige::Verbindungsschutzanzeige(QWidget* eltern) : QWidget(eltern) {
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    // Shown whole while the address names a server, whatever it says: a check's result, a
    // fingerprint or a refusal never changes its height, and the fields below stay put.
    inhalt_ = new QWidget(this);
    inhalt_->setObjectName(QStringLiteral("inhalt"));
    aussen->addWidget(inhalt_);
    auto* layout = new QVBoxLayout(inhalt_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The state with the steps beside it; the check button keeps the row's height.
    auto* kopf = new QHBoxLayout;
    zustand_ = new QLabel(inhalt_);
    zustand_->setObjectName(QStringLiteral("zustand"));
    QFont fett = zustand_->font();
    fett.setBold(true);
    zustand_->setFont(fett);
    kopf->addWidget(zustand_);
    kopf->addStretch(1);
    verbindungPruefen_ = new QPushButton(QStringLiteral("Verbindung prüfen"), inhalt_);
    verbindungPruefen_->setObjectName(QStringLiteral("verbindungPruefen"));
    connect(verbindungPruefen_, &QPushButton::clicked, this,
            &Verbindungsschutzanzeige::aktionVerbindungPruefen);
    neuemSchluesselVertrauen_ =
        new QPushButton(QStringLiteral("Neuem Schlüssel vertrauen"), inhalt_);
    neuemSchluesselVertrauen_->setObjectName(QStringLiteral("neuemSchluesselVertrauen"));
    connect(neuemSchluesselVertrauen_, &QPushButton::clicked, this,
            &Verbindungsschutzanzeige::aktionNeuemSchluesselVertrauen);
    klartextZulassen_ = new QPushButton(QStringLiteral("Unverschlüsselt zulassen"), inhalt_);
    klartextZulassen_->setObjectName(QStringLiteral("klartextZulassen"));
    connect(klartextZulassen_, &QPushButton::clicked, this,
            &Verbindungsschutzanzeige::aktionKlartextZulassen);
    for (auto* knopf : {verbindungPruefen_, neuemSchluesselVertrauen_, klartextZulassen_}) {
        // A page's Return never lands on one of these.
        knopf->setAutoDefault(false);
        kopf->addWidget(knopf);
    }
    platzHalten(verbindungPruefen_);
    layout->addLayout(kopf);

    // The sentence in an area of fixed height: wrapped, it never widens the page, and a long
    // one (a check's failure above a refusal) scrolls instead of pushing the page down.
    auto* hinweisbereich = new QScrollArea(inhalt_);
    hinweisbereich->setObjectName(QStringLiteral("hinweisbereich"));
    hinweisbereich->setFrameShape(QFrame::NoFrame);
    hinweisbereich->setWidgetResizable(true);
    hinweisbereich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hinweisbereich->setFocusPolicy(Qt::NoFocus);
    hinweisbereich->viewport()->setAutoFillBackground(false);
    hinweis_ = new QLabel(hinweisbereich);
    hinweis_->setObjectName(QStringLiteral("hinweis"));
    hinweis_->setWordWrap(true);
    hinweis_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hinweis_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hinweisbereich->setWidget(hinweis_);
    // The area is the line's own background, not a field's (setWidget fills the label's).
    hinweis_->setAutoFillBackground(false);
    hinweisbereich->setFixedHeight(kHinweiszeilen * hinweis_->fontMetrics().lineSpacing() + 2);
    layout->addWidget(hinweisbereich);

    // Each fingerprint under its title: the field has the line's whole width. Both keep their
    // room when they show nothing.
    auto* raster = new QGridLayout;
    raster->setVerticalSpacing(2);
    fingerabdruckTitel_ = new QLabel(QStringLiteral("Fingerabdruck:"), inhalt_);
    fingerabdruck_ = fingerabdruckfeld("fingerabdruck", inhalt_);
    fingerabdruckTitel_->setBuddy(fingerabdruck_);
    neuerFingerabdruckTitel_ = new QLabel(QStringLiteral("Neuer Fingerabdruck:"), inhalt_);
    neuerFingerabdruck_ = fingerabdruckfeld("neuerFingerabdruck", inhalt_);
    neuerFingerabdruckTitel_->setBuddy(neuerFingerabdruck_);
    for (QLabel* titel : {fingerabdruckTitel_, neuerFingerabdruckTitel_}) platzHalten(titel);
    raster->addWidget(fingerabdruckTitel_, 0, 0);
    raster->addWidget(fingerabdruck_, 1, 0);
    raster->addWidget(neuerFingerabdruckTitel_, 2, 0);
    raster->addWidget(neuerFingerabdruck_, 3, 0);
    raster->setColumnStretch(0, 1);
    layout->addLayout(raster);

    Benachrichtigungen::zentrale().beobachten(Serverschluesselablage::benachrichtigung, this,
                                              [this](QObject*) { aktualisieren(); });
    zeigen();
}

Verbindungsschutzanzeige::~Verbindungsschutzanzeige() {
    Benachrichtigungen::zentrale().entfernen(this);
    // The check's result is handed to this object: it ends before the object does.
    pruefung_.abbrechen();
    pruefung_.warten(std::chrono::milliseconds::max());
}

void Verbindungsschutzanzeige::setAdresse(const QString& adresse) {
    if (adresse == adresse_) return;
    adresse_ = adresse;
    // A check still running answers for the old address: its sentence is not shown.
    ++pruefnummer_;
    pruefsatz_.clear();
    pruefschutz_.reset();
    aktualisieren();
}

void Verbindungsschutzanzeige::setZugangsquelle(std::function<Zugang()> quelle) {
    zugangsquelle_ = std::move(quelle);
    zeigen();
}

void Verbindungsschutzanzeige::folgen(QTableWidget* konten) {
    const QPointer<QTableWidget> tabelle(konten);
    const auto nachfuehren = [this, tabelle] {
        if (!tabelle) return;
        const int zeile = tabelle->currentRow();
        // Row 0 is the new-account row; column 1 holds an account's server address.
        const auto* zelle = zeile >= 1 ? tabelle->item(zeile, 1) : nullptr;
        setAdresse(zelle ? zelle->text() : QString());
    };
    connect(konten, &QTableWidget::currentCellChanged, this, nachfuehren);
    auto* modell = konten->model();
    connect(modell, &QAbstractItemModel::dataChanged, this, nachfuehren);
    connect(modell, &QAbstractItemModel::rowsInserted, this, nachfuehren);
    connect(modell, &QAbstractItemModel::rowsRemoved, this, nachfuehren);
    connect(modell, &QAbstractItemModel::modelReset, this, nachfuehren);
    nachfuehren();
}

void Verbindungsschutzanzeige::aktualisieren() {
    const QString server = Verbindungsschutzstand::serverZuAdresse(adresse_);
    std::optional<Serverschluessel> eintrag;
    if (!server.isEmpty()) eintrag = Serverschluesselablage::standard().eintrag(server);
    stand_ = Verbindungsschutzstand::berechne(adresse_, eintrag, pruefschutz_);
    zeigen();
}

void Verbindungsschutzanzeige::zeigen() {
    const bool server = !stand_.server.isEmpty();
    inhalt_->setVisible(server);
    zustand_->setText(stand_.zustand);
    QString hinweis = stand_.hinweis;
    if (!pruefsatz_.isEmpty() && !hinweis.contains(pruefsatz_))
        hinweis = hinweis.isEmpty() ? pruefsatz_ : pruefsatz_ + QLatin1Char('\n') + hinweis;
    hinweis_->setText(hinweis);
    hinweis_->setVisible(!hinweis.isEmpty());

    const bool geaendert = !stand_.neuerFingerabdruck.isEmpty();
    fingerabdruckTitel_->setText(geaendert ? QStringLiteral("Bisheriger Fingerabdruck:")
                                           : QStringLiteral("Fingerabdruck:"));
    fingerabdruck_->setText(stand_.fingerabdruck);
    fingerabdruck_->setCursorPosition(0);
    fingerabdruckTitel_->setVisible(!stand_.fingerabdruck.isEmpty());
    fingerabdruck_->setVisible(!stand_.fingerabdruck.isEmpty());
    neuerFingerabdruck_->setText(stand_.neuerFingerabdruck);
    neuerFingerabdruck_->setCursorPosition(0);
    neuerFingerabdruckTitel_->setVisible(geaendert);
    neuerFingerabdruck_->setVisible(geaendert);

    using Angebot = Verbindungsschutzstand::Angebot;
    neuemSchluesselVertrauen_->setVisible(stand_.angebot == Angebot::NeuemSchluesselVertrauen);
    klartextZulassen_->setVisible(stand_.angebot == Angebot::KlartextZulassen);
    verbindungPruefen_->setVisible(server && zugangsquelle_);
    // A running check is visibly refused a second start. The button stays enabled: disabling
    // it would move the focus of the user who just pressed it.
    verbindungPruefen_->setText(pruefung_.laeuft() ? QStringLiteral("Prüfung läuft …")
                                                   : QStringLiteral("Verbindung prüfen"));
}

void Verbindungsschutzanzeige::aktionNeuemSchluesselVertrauen() {
    aktualisieren();
    freigeben(Verbindungsschutzstand::Angebot::NeuemSchluesselVertrauen,
              QStringLiteral("Neuem Schlüssel vertrauen"),
              QStringLiteral("Vergleichen Sie den neuen Fingerabdruck mit dem, den der Server "
                             "selbst zeigt (beim Betreiber des Servers erfragen). Nur wenn beide "
                             "gleich sind, gehört der neue Schlüssel zu Ihrem Server.\n\nNeuer "
                             "Fingerabdruck:\n%1")
                  .arg(stand_.neuerFingerabdruck),
              [](const QString& server) {
                  return Serverschluesselablage::standard().neuenSchluesselAnnehmen(server);
              });
}

void Verbindungsschutzanzeige::aktionKlartextZulassen() {
    aktualisieren();
    freigeben(Verbindungsschutzstand::Angebot::KlartextZulassen,
              QStringLiteral("Unverschlüsselt zulassen"),
              QStringLiteral("Der Server %1 hat bisher verschlüsselt und bietet das nicht mehr "
                             "an. Lassen Sie die unverschlüsselte Verbindung nur zu, wenn Sie "
                             "sicher sind, dass der Server umgestellt wurde: Benutzername, "
                             "Kennwort und Berichte gehen dann im Klartext über das Netz.")
                  .arg(stand_.server),
              [](const QString& server) {
                  return Serverschluesselablage::standard().klartextErlauben(server);
              });
}

void Verbindungsschutzanzeige::freigeben(Verbindungsschutzstand::Angebot angebot,
                                         const QString& titel, const QString& text,
                                         const std::function<bool(const QString&)>& schritt) {
    // The offer is the one the store holds now, not one shown before a change.
    if (stand_.angebot != angebot) return;
    const QString server = stand_.server;
    // "Abbruch" is the default: a Return typed on from the page must not trust a key the user
    // has not compared.
    if (Alerts::zeigen(this, titel + QLatin1Char('?'), text,
                       {QStringLiteral("Abbruch"), QStringLiteral("Ja")}) != 1)
        return;
    const bool ok = schritt(server);
    qCInfo(lcGui).noquote() << "Verbindungsschutzanzeige:freigeben" << titel << server
                            << (ok ? "ok" : "fehlgeschlagen");
    if (ok) {
        // What a check found before is over: the line shows the new state at once, not the
        // refusal until the next check. A check still running answers for the old state.
        ++pruefnummer_;
        pruefsatz_.clear();
        pruefschutz_.reset();
    } else {
        Alerts::hinweis(this, titel,
                        QStringLiteral("Die Änderung konnte nicht gespeichert werden. Die "
                                       "Verbindung bleibt gesperrt."));
    }
    aktualisieren();
}

void Verbindungsschutzanzeige::aktionVerbindungPruefen() {
    if (!zugangsquelle_ || pruefung_.laeuft()) return;
    const Zugang zugang = zugangsquelle_();
    const auto url = FTPClient::verzeichnisURL(zugang.adresse);
    if (!url) return;
    const quint64 nummer = ++pruefnummer_;
    pruefsatz_ = QStringLiteral("Die Verbindung wird geprüft …");
    pruefung_.starten([this, nummer, zugang, url = *url] {
        FTPClient client;
        client.setUser(zugang.user);
        client.setPasswd(zugang.passwd);
        // Waits for a running job's transfer rather than failing at once.
        client.setTimeout(20);
        client.setZeitlimits(std::chrono::seconds(15), std::chrono::seconds(15));
        const bool ok = client.ls(url).has_value();
        QString satz = client.ablehnungssatz();
        if (satz.isEmpty() && !ok)
            satz = QStringLiteral(
                       "Die Verbindung zu %1 ist fehlgeschlagen. Bitte prüfen Sie "
                       "Adresse, Benutzer und Kennwort.")
                       .arg(FTPClient::anzeige(url));
        const auto schutz = client.verbindungsschutz();
        QMetaObject::invokeMethod(
            this, [this, nummer, satz, schutz] { pruefungBeendet(nummer, satz, schutz); },
            Qt::QueuedConnection);
    });
    zeigen();
}

void Verbindungsschutzanzeige::pruefungBeendet(quint64 nummer, const QString& satz,
                                               FTPClient::Verbindungsschutz schutz) {
    pruefung_.warten(std::chrono::milliseconds::max());
    // The address changed meanwhile: that check's result belongs to another server.
    if (nummer == pruefnummer_) {
        pruefsatz_ = satz;
        pruefschutz_ = schutz;
    }
    aktualisieren();
    Q_EMIT geprueft();
}
