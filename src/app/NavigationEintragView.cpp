/*
 * Builds one navigation row as a widget out of child labels, and supplies the pictures and object
 * names that go with it. The short constructors hand on to the full one, which creates the labels
 * and ends with a layout; resizeEvent repeats that layout when the row's size changes. The picture
 * functions are static and cache their results for the run, so they also serve callers that have
 * no row widget.
 */
#include "app/NavigationEintragView.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QStyle>

NavigationEintragView::NavigationEintragView(const QRect& rahmen, const QString& beschriftung,
                                             const QString& tag, const QPixmap& symbol,
                                             QWidget* eltern)
    : QWidget(eltern) {
    setStag(tag);
    // Qt holds back the resize event of a widget that is not yet shown, so anordnen() does not run
    // here, before the labels it dereferences exist. The explicit call at the end does the first
    // layout.
    setGeometry(rahmen);
    beschriftung_ = new QLabel(beschriftung, this);
    beschriftung_->setObjectName(QStringLiteral("beschriftung"));
    // Without this, QLabel guesses the format and could interpret a label containing markup
    // characters instead of showing it as written.
    beschriftung_->setTextFormat(Qt::PlainText);
    beschriftung_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = beschriftung_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    beschriftung_->setPalette(palette);
    // Leading blanks indent the label; keep them.
    beschriftung_->setText(beschriftung);
    if (!symbol.isNull()) {
        symbol_ = new QLabel(this);
        symbol_->setObjectName(QStringLiteral("symbol"));
        symbol_->setPixmap(symbol.scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        symbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont fett = beschriftung_->font();
        fett.setBold(true);
        beschriftung_->setFont(fett);
    }
    // Just the starting value: a row without a picture is an entry, one with a picture a header.
    // setSelektierbar can change it later.
    selektierbar_ = symbol.isNull();
    auswahl_ = new QLabel(this);
    auswahl_->setObjectName(QStringLiteral("auswahl"));
    auswahl_->setPixmap(auswahlbild());
    auswahl_->setAlignment(Qt::AlignCenter);
    auswahl_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auswahl_->hide();
    anordnen();
}

// The label goes in unchanged as the path, so leading blanks stay in stag_; objektname drops them
// from the object name.
NavigationEintragView::NavigationEintragView(const QRect& rahmen, const QString& beschriftung,
                                             QWidget* eltern)
    : NavigationEintragView(rahmen, beschriftung, beschriftung, QPixmap(), eltern) {}

NavigationEintragView::NavigationEintragView(const QRect& rahmen, const QString& beschriftung,
                                             const QString& tag, QWidget* eltern)
    : NavigationEintragView(rahmen, beschriftung, tag, QPixmap(), eltern) {}

NavigationEintragView::NavigationEintragView(const QRect& rahmen, const QString& beschriftung,
                                             const QPixmap& symbol, QWidget* eltern)
    : NavigationEintragView(rahmen, beschriftung, beschriftung, symbol, eltern) {}

// Stores the path as given and renames the widget with it. Object names need not be unique: "A/B"
// and "A B" both give navigationAB.
void NavigationEintragView::setStag(const QString& stag) {
    stag_ = stag;
    setObjectName(objektname(stag));
}

// Each character becomes zero, one or two ASCII characters. One that yields nothing ends the word,
// and the next that yields something is capitalised, so several separators in a row act like one.
QString NavigationEintragView::objektname(const QString& pfad) {
    QString name = QStringLiteral("navigation");
    bool wortanfang = true;
    for (const QChar c : pfad) {
        QString teil;
        switch (c.unicode()) {
            case 0x00E4:
                teil = QStringLiteral("ae");
                break;
            case 0x00F6:
                teil = QStringLiteral("oe");
                break;
            case 0x00FC:
                teil = QStringLiteral("ue");
                break;
            case 0x00C4:
                teil = QStringLiteral("Ae");
                break;
            case 0x00D6:
                teil = QStringLiteral("Oe");
                break;
            case 0x00DC:
                teil = QStringLiteral("Ue");
                break;
            case 0x00DF:
                teil = QStringLiteral("ss");
                break;
            default:
                // Other letters outside ASCII are dropped and split the word like a separator:
                // "Séance" gives navigationSAnce.
                if (c.isLetterOrNumber() && c.unicode() < 0x80) teil = c;
        }
        if (teil.isEmpty()) {
            wortanfang = true;
            continue;
        }
        // Raises just the first character, so a leading "ä" becomes "Ae" and not "AE".
        if (wortanfang) teil[0] = teil[0].toUpper();
        wortanfang = false;
        name += teil;
    }
    return name;
}

// The state has its own field because the marker's isVisible() is also false while the row itself
// is hidden.
void NavigationEintragView::setAuswahlAktiv(bool aktiv) {
    auswahlAktiv_ = aktiv;
    auswahl_->setVisible(aktiv);
}

void NavigationEintragView::resizeEvent(QResizeEvent* ereignis) {
    QWidget::resizeEvent(ereignis);
    anordnen();
}

// Positions count from the lower edge, so extra height goes above the label. In a row of 200 x 44
// the label gets y 19 and width 160, the image y 14, and the marker x 175 over the full height.
// Navigationsdelegat::textfeld uses the same label numbers; change both together.
void NavigationEintragView::anordnen() {
    const int w = width();
    const int h = height();
    // The label sits 5 points above the lower edge, the image at the lower left corner.
    beschriftung_->setGeometry(40, h - 25, std::max(0, w - 40), 20);
    if (symbol_) symbol_->setGeometry(0, h - 30, 30, 30);
    auswahl_->setGeometry(w - 25, 0, 20, h);
}

// The first call needs a running QGuiApplication, because it creates a QPixmap. Later calls return
// implicitly shared copies.
QPixmap NavigationEintragView::auswahlbild() {
    // Decoded and scaled once, not for every row.
    static const QPixmap bild = QPixmap(QStringLiteral(":/images/AuswahlAktiv.png"))
                                    .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return bild;
}

// Looks in the cache, then in the table by exact name, then asks the desktop theme and finally the
// style. The result is kept for the run, so a picture stays as it was at its first request even if
// the theme changes.
QPixmap NavigationEintragView::symbolbild(const QString& name) {
    // Every workspace asks for the same dozen pictures; the style decodes its image files
    // each time, which made up a tenth of the start-up with many configurations.
    static QHash<QString, QPixmap> bekannt;
    if (const auto it = bekannt.constFind(name); it != bekannt.cend()) return *it;
    struct Bild {
        const char* name;
        const char* thema;
        QStyle::StandardPixmap ersatz;
    };
    static const Bild bilder[] = {
        {"Stundenbericht.png", "x-office-document", QStyle::SP_FileIcon},
        {"Administration", "preferences-system", QStyle::SP_ComputerIcon},
        {"Anbindungen", "network-workgroup", QStyle::SP_DriveNetIcon},
        {"Datenbanken", "drive-harddisk", QStyle::SP_DriveHDIcon},
        {"Organisation", "folder", QStyle::SP_DirIcon},
        {"Konfiguration", "preferences-other", QStyle::SP_FileDialogDetailedView},
        {"Stammdaten", "contact-new", QStyle::SP_FileDialogInfoView},
        {"Beschriftungen", "format-text-bold", QStyle::SP_FileDialogContentsView},
        {"Darstellungen", "applications-graphics", QStyle::SP_DesktopIcon},
        {"AktiveElemente", "view-list-details", QStyle::SP_FileDialogListView},
        {"Berechnungen", "accessories-calculator", QStyle::SP_DialogApplyButton},
        {"Einstellungen", "preferences-desktop", QStyle::SP_FileDialogDetailedView},
    };
    // A name missing from the table keeps these values: no theme lookup, and the style's folder
    // icon.
    QStyle::StandardPixmap ersatz = QStyle::SP_DirIcon;
    QString thema;
    for (const Bild& b : bilder)
        if (name == QLatin1String(b.name)) {
            ersatz = b.ersatz;
            thema = QString::fromLatin1(b.thema);
            break;
        }
    QIcon icon;
    if (!thema.isEmpty()) icon = QIcon::fromTheme(thema);
    // Reached with a null icon both when the name has no theme entry and when the theme lacks that
    // icon.
    if (icon.isNull()) icon = QApplication::style()->standardIcon(ersatz);
    const QPixmap bild = icon.pixmap(30, 30);
    bekannt.insert(name, bild);
    return bild;
}
