#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "views/Arbeitsbereich.h"
#include "views/DetailansichtProtokoll.h"
#include "views/Fensterklassen.h"

class NavigationController;
class QSplitter;
class QStackedWidget;

// The workspace of one tab: the navigation list on the left, the page shown on the right, and
// the page router that turns a navigation path into its page or window. Every page it creates
// stays with it for its life; the page contract and the Edit menu's delete go to the page
// shown.
class Applikationsansicht : public QWidget, public Arbeitsbereich {
    Q_OBJECT
  public:
    // typ 0: workspace of a configuration (built from the active configuration); typ 1: the
    // administration workspace. Sets itself up at once and shows its first page.
    explicit Applikationsansicht(qint32 typ = 0, QWidget* eltern = nullptr);
    ~Applikationsansicht() override;

    // Creates a page of a class for a nib name; the page must follow DetailansichtProtokoll.
    using Seitenfabrik = std::function<QWidget*(const QString& nibName)>;
    // Runs a modal window of a class (see Fensterklassen, where pages look them up).
    using Fensterfabrik = Fensterklassen::Fabrik;
    // The page and window classes the program has; a route to a class without a factory
    // shows an empty page titled with its path.
    static void seitenklasseRegistrieren(const QString& klasse, Seitenfabrik fabrik);
    static void fensterklasseRegistrieren(const QString& klasse, Fensterfabrik fabrik);
    static void registerLeeren();
    // The factory of a window class; empty when the class is not part of the program.
    static Fensterfabrik fensterklasse(const QString& klasse);
    // The page classes the routes name, and whether a class has a factory.
    static QStringList routenklassen();
    static bool seitenklasseVorhanden(const QString& klasse);

    // The page router.
    void navigation(const QString& pfad) override;
    void detailansichtEinblenden(QWidget* seite);
    void aktualisieren();
    // The refresh after a save of the configuration: the page stays on the item it shows.
    void aktualisierenNachSichern();
    // Writes the page shown back, unless its data changed under it since it was filled.
    void uebernehmen();
    // The page shown no longer shows the data its configuration uses (a link group was
    // joined or left): it writes nothing back until it has been filled again.
    void seitenNichtAktualisiert() override { aktualisiert_ = false; }
    bool respondsToSelector(Bearbeitungsbefehl befehl) const;
    void bearbeitungsbefehl(Bearbeitungsbefehl befehl);

    qint32 typ() const { return typ_; }
    void setTyp(qint32 typ) { typ_ = typ; }
    NavigationController* navigationController() const { return navigationController_; }
    QSplitter* splitter() const { return splitter_; }
    QWidget* navigationsansicht() const { return navigationsansicht_; }
    QWidget* aktiveDetailansicht() const { return aktiveDetailansicht_; }
    // The navigation path of the page shown (empty before the first).
    const QString& pfadGezeigt() const { return pfadGezeigt_; }
    // A kept page by its field name (`bearbeitenController`, ...), none until created.
    QWidget* seite(const QString& feld) const { return seiten_.value(feld); }
    QWidget* bearbeitenController() const { return seite(QStringLiteral("bearbeitenController")); }
    QWidget* berichtauswahlController() const {
        return seite(QStringLiteral("berichtauswahlController"));
    }
    QWidget* archivController() const { return seite(QStringLiteral("archivController")); }
    int seitenanzahl() const { return int(seiten_.size()); }

    static DetailansichtProtokoll* protokoll(QWidget* seite);

  protected:
    // The splitter handle: while the user drags it the column may take any width, and it
    // keeps the width it is left at.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    void neuerBericht();
    void navigationMarkieren(const QString& pfad);
    void fenster(const QString& klasse, const QString& nibBasis, bool mitUnterschrift,
                 const QString& titel, bool vorschau);

    qint32 typ_ = 0;
    QSplitter* splitter_ = nullptr;
    QWidget* navigationsansicht_ = nullptr;
    // The navigation column's width: a wide page never narrows it.
    int navigationsbreite_ = 230;
    QStackedWidget* detailansicht_ = nullptr;
    NavigationController* navigationController_ = nullptr;
    QHash<QString, QWidget*> seiten_;
    QPointer<QWidget> aktiveDetailansicht_;
    // The navigation path of the page shown: its row carries the navigation list's mark.
    QString pfadGezeigt_;
    bool aktualisiert_ = true;
};
