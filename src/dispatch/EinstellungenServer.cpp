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
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "dispatch/KennwortView.h"
#include "platform/widgets/Popover.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "store/Verknuepfungshinweis.h"

const QString EinstellungenServer::kPasteboardTyp = QStringLiteral("ftp-Serverzugänge");

namespace {

constexpr int kSpalten = 4;
constexpr int kSpalteKennwort = 3;

QString letzterLauf(const std::optional<QDateTime>& datum) {
    const auto text = Datenmodell::stringFromDateTimeLang(datum);
    return text ? QStringLiteral("Letzte Synchronisierung: %1").arg(*text) : QString();
}

}  // namespace

EinstellungenServer::EinstellungenServer(QWidget* eltern) : QWidget(eltern) {
    setObjectName(QStringLiteral("einstellungenServerController"));
    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(QStringLiteral("Server"), this);
    QFont schrift = titel->font();
    schrift.setPointSizeF(schrift.pointSizeF() * 1.4);
    schrift.setBold(true);
    titel->setFont(schrift);
    layout->addWidget(titel);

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
    aktualisierungsintervallGlobalSpeichern_ = popup("aktualisierungsintervallGlobalSpeichern");
    letzteSynchronisierungGlobalSpeichern_ = label("letzteSynchronisierungGlobalSpeichern");
    aktualisierungsintervallGlobalLaden_ = popup("aktualisierungsintervallGlobalLaden");
    letzteSynchronisierungGlobalLaden_ = label("letzteSynchronisierungGlobalLaden");
    globalForm->addRow(QStringLiteral("Adresse:"), urlGlobal_);
    globalForm->addRow(QStringLiteral("Benutzer:"), userGlobal_);
    globalForm->addRow(QStringLiteral("Kennwort:"), passwdGlobal_);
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
    aktualisierungsintervallLokalSpeichern_ = popup("aktualisierungsintervallLokalSpeichern");
    letzteSynchronisierungLokalSpeichern_ = label("letzteSynchronisierungLokalSpeichern");
    aktualisierungsintervallAbgleichArbeitsauftraege_ =
        popup("aktualisierungsintervallAbgleichArbeitsauftraege");
    letzterAbgleichArbeitsauftraege_ = label("letzterAbgleichArbeitsauftraege");
    lokalForm->addRow(QStringLiteral("Adresse:"), urlLokal_);
    lokalForm->addRow(QStringLiteral("Benutzer:"), userLokal_);
    lokalForm->addRow(QStringLiteral("Kennwort:"), passwdLokal_);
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
    verknuepftMit_->hide();
    connect(verknuepftMit_, &QPushButton::clicked, this, &EinstellungenServer::aktionVerknuepftMit);
    kopf->addWidget(verknuepftMit_);
    layout->addLayout(kopf);

    tabelle_ = new QTableWidget(0, kSpalten, this);
    tabelle_->setObjectName(QStringLiteral("mitarbeiterFTPtabelle"));
    tabelle_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Server"),
                                         QStringLiteral("Benutzer"), QStringLiteral("Kennwort")});
    tabelle_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabelle_->verticalHeader()->hide();
    tabelle_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabelle_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    tabelle_->setTabKeyNavigation(false);
    connect(tabelle_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!neuLaden_ && item) zelleGeaendert(item->row(), item->column(), item->text());
    });
    layout->addWidget(tabelle_, 1);

    zwischenablage_.setTableView(tabelle_);
    zwischenablage_.setNeuanlage(Zwischenablagedaten::Erste);
    zwischenablage_.setNeuLaden([this] { tabelleNeuLaden(); });
}

std::shared_ptr<QList<QStringList>> EinstellungenServer::konten() const {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    return modell ? modell->server()->mitarbeiterauswahlFTP() : nullptr;
}

void EinstellungenServer::aktualisieren() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    if (!modell) return;
    const auto server = modell->server();
    urlGlobal_->setText(server->synchronisierungFTPglobal());
    userGlobal_->setText(server->synchronisierungFTPglobalUser());
    passwdGlobal_->setText(server->synchronisierungFTPglobalPasswd());
    urlLokal_->setText(server->synchronisierungFTPlokal());
    userLokal_->setText(server->synchronisierungFTPlokalUser());
    passwdLokal_->setText(server->synchronisierungFTPlokalPasswd());

    letzteSynchronisierungGlobalSpeichern_->setText(
        letzterLauf(modell->letzteSynchronisierungGlobalSpeichern()));
    letzteSynchronisierungGlobalLaden_->setText(
        letzterLauf(modell->letzteSynchronisierungGlobalLaden()));
    letzteSynchronisierungLokalSpeichern_->setText(
        letzterLauf(modell->letzteSynchronisierungLokalSpeichern()));
    letzterAbgleichArbeitsauftraege_->setText(
        letzterLauf(modell->letzterAbgleichArbeitsauftraege()));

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
        aktualisierungsintervall_.setAuswahl(*popup);
        popup->setCurrentIndex(
            aktualisierungsintervall_.aktualisierungsintervallIdxZuIntervall(sekunden));
    }

    const auto liste = server->mitarbeiterauswahlFTP();
    QCollator collator{QLocale()};
    std::sort(liste->begin(), liste->end(),
              [&collator](const QStringList& a, const QStringList& b) {
                  return collator.compare(a.value(0), b.value(0)) < 0;
              });
    zwischenablage_.setTabelle(liste);
    tabelleNeuLaden();

    const auto& gruppe = Datenmodell::datenmodell().anbindungenServer();
    const auto aktiv = Datenmodell::datenmodell().aktiveApplikation();
    verknuepftMit_->setVisible(Verknuepfungshinweis::sichtbar(gruppe, aktiv));
    gefuellt_ = true;
}

void EinstellungenServer::uebernehmen() {
    const auto modell = Datenmodell::datenmodell().aktivesModell();
    // Controls filled for another state must not write over the shared settings.
    if (!modell || !gefuellt_) return;
    gefuellt_ = false;
    const auto server = modell->server();
    server->setSynchronisierungFTPglobal(urlGlobal_->text());
    server->setSynchronisierungFTPglobalUser(userGlobal_->text());
    server->setSynchronisierungFTPglobalPasswd(passwdGlobal_->text());
    server->setSynchronisierungFTPlokal(urlLokal_->text());
    server->setSynchronisierungFTPlokalUser(userLokal_->text());
    server->setSynchronisierungFTPlokalPasswd(passwdLokal_->text());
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

void EinstellungenServer::tabelleNeuLaden() {
    const auto liste = zwischenablage_.tabelle();
    neuLaden_ = true;
    tabelle_->clearContents();
    const int n = liste ? int(liste->size()) : 0;
    tabelle_->setRowCount(n + 1);
    // Row 0: the placeholder for new entries.
    auto* neu = new QWidget;
    neu->setObjectName(QStringLiteral("Neu"));
    auto* neuLayout = new QHBoxLayout(neu);
    neuLayout->setContentsMargins(0, 0, 0, 0);
    auto* auswahl = new QPushButton(QStringLiteral("Neu"), neu);
    auswahl->setObjectName(QStringLiteral("auswahl"));
    connect(auswahl, &QPushButton::clicked, this, &EinstellungenServer::aktionMitarbeiterFTPNeu);
    neuLayout->addWidget(auswahl);
    neuLayout->addStretch(1);
    tabelle_->setCellWidget(0, 0, neu);
    for (int c = 0; c < kSpalten; ++c) {
        auto* leer = new QTableWidgetItem;
        leer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tabelle_->setItem(0, c, leer);
    }
    for (int r = 1; r <= n; ++r) {
        const QStringList& zeile = liste->at(r - 1);
        for (int c = 0; c < kSpalten; ++c) {
            if (c == kSpalteKennwort) {
                auto* zelle = new KennwortView(zeile.value(c));
                connect(zelle->kennwort(), &QLineEdit::editingFinished, this, [this, r, zelle] {
                    if (!neuLaden_) zelleGeaendert(r, kSpalteKennwort, zelle->kennwort()->text());
                });
                tabelle_->setCellWidget(r, c, zelle);
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                tabelle_->setItem(r, c, item);
            } else {
                auto* item = new QTableWidgetItem(zeile.value(c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                tabelle_->setItem(r, c, item);
            }
        }
    }
    neuLaden_ = false;
}

void EinstellungenServer::zelleGeaendert(int zeile, int spalte, const QString& text) {
    const auto liste = zwischenablage_.tabelle();
    if (!liste || zeile < 1 || zeile > liste->size() || spalte < 0) return;
    QStringList& eintrag = (*liste)[zeile - 1];
    while (eintrag.size() <= spalte) eintrag.append(QString());
    eintrag[spalte] = text;
}

void EinstellungenServer::aktionMitarbeiterFTPNeu() {
    const auto liste = zwischenablage_.tabelle();
    if (!liste) return;
    liste->insert(0, QStringList{QString()});
    tabelleNeuLaden();
    tabelle_->clearSelection();
    tabelle_->selectRow(1);
    tabelle_->setCurrentCell(1, 0);
    tabelle_->setFocus();
    tabelle_->editItem(tabelle_->item(1, 0));
}

bool EinstellungenServer::tabelleHatFokus() const { return tabelle_->hasFocus(); }

bool EinstellungenServer::respondsToSelector(Bearbeitungsbefehl befehl) const {
    if (!tabelleHatFokus()) return false;
    if (befehl == Bearbeitungsbefehl::Einfuegen)
        return Zwischenablage<QStringList>::einfuegenMoeglich(kPasteboardTyp);
    return zwischenablage_.kannDeleteCopyCut();
}

void EinstellungenServer::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!tabelleHatFokus()) return;
    switch (befehl) {
        case Bearbeitungsbefehl::Loeschen:
            zwischenablage_.doDelete();
            break;
        case Bearbeitungsbefehl::Kopieren:
            zwischenablage_.doCopy(kPasteboardTyp, true);
            break;
        case Bearbeitungsbefehl::Ausschneiden:
            zwischenablage_.doCopy(kPasteboardTyp, true);
            zwischenablage_.doDelete();
            break;
        case Bearbeitungsbefehl::Einfuegen:
            zwischenablage_.doPaste(kPasteboardTyp, true);
            break;
    }
}

void EinstellungenServer::aktionVerknuepftMit() {
    infoPopover(Verknuepfungshinweis::text(Datenmodell::datenmodell().anbindungenServer()),
                verknuepftMit_, QRect(0, 0, 300, 250));
}

void EinstellungenServer::infoPopover(const QString& text, QWidget* anker, const QRect& rechteck) {
    auto* ansicht = new QTextEdit;
    ansicht->setObjectName(QStringLiteral("infotext"));
    ansicht->setReadOnly(true);
    ansicht->setPlainText(text);
    ansicht->setFixedSize(rechteck.size());
    ansicht->setFrameShape(QFrame::NoFrame);
    ansicht->viewport()->setAutoFillBackground(false);
    ansicht->setStyleSheet(QStringLiteral("background: transparent;"));
    ansicht->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* popover = new Popover(ansicht, this);
    popover->setObjectName(QStringLiteral("infoPopover"));
    popover->zeigen(anker);
}
