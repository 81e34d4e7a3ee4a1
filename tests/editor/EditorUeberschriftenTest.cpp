#include <QHeaderView>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTableWidget>

#include "EditorTestHilfe.h"

// The column headings of the editor's tables at the first window size: each shows its text
// whole or cut at its end ("Arbeitsze…"), never clipped on both sides.

namespace {

// Records the heading labels the header paints and whether each is shown whole or elided.
class Kopfzeichner : public QProxyStyle {
  public:
    struct Beschriftung {
        QString text;
        bool passt;
        Qt::TextElideMode kuerzung;
    };
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* maler,
                     const QWidget* widget) const override {
        if (element == CE_HeaderLabel)
            if (const auto* kopf = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                const auto* v2 = qstyleoption_cast<const QStyleOptionHeaderV2*>(option);
                const int platz = kopf->rect.width();  // the label's room inside the margins
                beschriftungen.append({kopf->text,
                                       kopf->fontMetrics.horizontalAdvance(kopf->text) <= platz,
                                       v2 ? v2->textElideMode : Qt::ElideNone});
            }
        QProxyStyle::drawControl(element, option, maler, widget);
    }
    mutable QList<Beschriftung> beschriftungen;
};

}  // namespace

TEST_F(EditorTest, SpaltenueberschriftenWerdenAmEndeGekuerzt) {
    QMenuBar leiste;
    BearbeitenController seite;
    seite.setHauptmenue(&leiste);
    // The page's share of a first window of 700 x 600 beside the navigation column.
    seite.resize(470, 560);
    seite.show();
    seite.aktualisieren();
    QApplication::processEvents();
    for (const char* name : {"zeiterfassung", "material"}) {
        auto* tabelle = seite.findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(tabelle, nullptr);
        Kopfzeichner zeichner;
        zeichner.setBaseStyle(nullptr);
        tabelle->horizontalHeader()->setStyle(&zeichner);
        tabelle->horizontalHeader()->resize(tabelle->horizontalHeader()->size());
        tabelle->horizontalHeader()->viewport()->grab();
        tabelle->horizontalHeader()->setStyle(nullptr);
        ASSERT_FALSE(zeichner.beschriftungen.isEmpty()) << name;
        QStringList ueberschriften;
        for (int i = 0; i < tabelle->columnCount(); ++i)
            ueberschriften.append(tabelle->horizontalHeaderItem(i)->text());
        int gekuerzt = 0;
        for (const auto& b : zeichner.beschriftungen) {
            // Shown whole, or its beginning followed by "…".
            EXPECT_TRUE(b.passt || b.kuerzung == Qt::ElideRight)
                << name << ": " << b.text.toStdString();
            if (ueberschriften.contains(b.text)) continue;
            ++gekuerzt;
            EXPECT_TRUE(b.text.endsWith(QChar(0x2026))) << b.text.toStdString();
            const QString anfang = b.text.chopped(1);
            EXPECT_TRUE(std::any_of(ueberschriften.cbegin(), ueberschriften.cend(),
                                    [&](const QString& u) { return u.startsWith(anfang); }))
                << b.text.toStdString();
        }
        // At this size some headings do not fit: the check above has something to check.
        if (QLatin1String(name) == QLatin1String("zeiterfassung")) {
            EXPECT_GT(gekuerzt, 0);
        }
    }
}
