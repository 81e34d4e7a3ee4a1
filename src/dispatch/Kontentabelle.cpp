#include "dispatch/Kontentabelle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include "dispatch/KennwortView.h"

const QString Kontentabelle::kPasteboardTyp = QStringLiteral("ftp-Serverzugänge");

namespace {

constexpr int kSpalten = 4;
constexpr int kSpalteKennwort = 3;

}  // namespace

Kontentabelle::Kontentabelle(QWidget* eltern) : QTableWidget(0, kSpalten, eltern) {
    setObjectName(QStringLiteral("mitarbeiterFTPtabelle"));
    setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Server"),
                               QStringLiteral("Benutzer"), QStringLiteral("Kennwort")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!neuLaden_ && item) zelleGeaendert(item->row(), item->column(), item->text());
    });
    zwischenablage_.setTableView(this);
    zwischenablage_.setNeuanlage(Zwischenablagedaten::Erste);
    zwischenablage_.setNeuLaden([this] {
        neuLaden();
        Q_EMIT geaendert();
    });
    neuLaden();
}

void Kontentabelle::setKonten(std::shared_ptr<QList<QStringList>> konten) {
    zwischenablage_.setTabelle(std::move(konten));
    neuLaden();
}

void Kontentabelle::neuLaden() {
    const auto liste = zwischenablage_.tabelle();
    neuLaden_ = true;
    clearContents();
    const int n = liste ? int(liste->size()) : 0;
    setRowCount(n + 1);
    // Row 0: the placeholder for new entries.
    auto* neu = new QWidget;
    neu->setObjectName(QStringLiteral("Neu"));
    auto* neuLayout = new QHBoxLayout(neu);
    neuLayout->setContentsMargins(0, 0, 0, 0);
    auto* auswahl = new QPushButton(QStringLiteral("Neu"), neu);
    auswahl->setObjectName(QStringLiteral("auswahl"));
    connect(auswahl, &QPushButton::clicked, this, &Kontentabelle::kontoNeu);
    neuLayout->addWidget(auswahl);
    neuLayout->addStretch(1);
    setCellWidget(0, 0, neu);
    for (int c = 0; c < kSpalten; ++c) {
        auto* leer = new QTableWidgetItem;
        leer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(0, c, leer);
    }
    for (int r = 1; r <= n; ++r) {
        const QStringList& zeile = liste->at(r - 1);
        for (int c = 0; c < kSpalten; ++c) {
            if (c == kSpalteKennwort) {
                auto* zelle = new KennwortView(zeile.value(c));
                connect(zelle->kennwort(), &QLineEdit::editingFinished, this, [this, r, zelle] {
                    if (!neuLaden_) zelleGeaendert(r, kSpalteKennwort, zelle->kennwort()->text());
                });
                setCellWidget(r, c, zelle);
                auto* item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                setItem(r, c, item);
            } else {
                auto* item = new QTableWidgetItem(zeile.value(c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
                setItem(r, c, item);
            }
        }
    }
    neuLaden_ = false;
}

void Kontentabelle::zelleGeaendert(int zeile, int spalte, const QString& text) {
    const auto liste = zwischenablage_.tabelle();
    if (!liste || zeile < 1 || zeile > liste->size() || spalte < 0) return;
    QStringList& eintrag = (*liste)[zeile - 1];
    if (eintrag.value(spalte) == text && eintrag.size() > spalte) return;
    while (eintrag.size() <= spalte) eintrag.append(QString());
    eintrag[spalte] = text;
    Q_EMIT geaendert();
}

void Kontentabelle::kontoNeu() {
    const auto liste = zwischenablage_.tabelle();
    if (!liste) return;
    liste->insert(0, QStringList{QString()});
    neuLaden();
    Q_EMIT geaendert();
    clearSelection();
    selectRow(1);
    setCurrentCell(1, 0);
    setFocus();
    editItem(item(1, 0));
}

bool Kontentabelle::respondsToSelector(Bearbeitungsbefehl befehl) const {
    if (!hasFocus()) return false;
    if (befehl == Bearbeitungsbefehl::Einfuegen)
        return Zwischenablage<QStringList>::einfuegenMoeglich(kPasteboardTyp);
    return zwischenablage_.kannDeleteCopyCut();
}

void Kontentabelle::bearbeitungsbefehl(Bearbeitungsbefehl befehl) {
    if (!hasFocus()) return;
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
