#pragma once

#include <QByteArray>
#include <optional>

// The Edit menu's commands.
enum class Bearbeitungsbefehl { Ausschneiden, Kopieren, Einfuegen, Loeschen };

// The contract of every page and of windows that answer the Edit menu. A page fills its
// controls from the model in aktualisieren() and writes what the user changed back into the
// model in memory in uebernehmen(); neither saves anything.
class DetailansichtProtokoll {
  public:
    virtual ~DetailansichtProtokoll() = default;
    virtual void aktualisieren() = 0;
    virtual void uebernehmen() = 0;
    // The refresh right after the page was written back and its configuration saved, the page
    // still shown: what aktualisieren does, except that a page showing one item of several
    // (a field, a list) stays on the one the user is in rather than going back to the first,
    // so that the keys typed after the save go on where they were.
    virtual void aktualisierenNachSichern() { aktualisieren(); }
    // Whether the page handles an Edit-menu command, and performing it.
    virtual bool respondsToSelector(Bearbeitungsbefehl) const { return false; }
    virtual void bearbeitungsbefehl(Bearbeitungsbefehl) {}
};

// Pages that take dropped or opened files: the editor page (one report XML) and the archive
// page (report XML, PDF and optionally CSV). Each answers whether the files were taken.
class BerichtDropZiel {
  public:
    virtual ~BerichtDropZiel() = default;
    virtual bool performDrop(const QByteArray& xml) = 0;
};

class ArchivDropZiel {
  public:
    virtual ~ArchivDropZiel() = default;
    virtual bool performDrop(const QByteArray& xml, const QByteArray& pdf,
                             const std::optional<QByteArray>& csv) = 0;
};

// Modal windows opened by the router (preview, internal address book) give their response
// code through this interface.
class ModalesFenster {
  public:
    virtual ~ModalesFenster() = default;
    // Runs the window modally; the code it ended with.
    virtual int modalAusfuehren() = 0;
};

// What the navigation panel asks of the editor page: show the current report's number again.
class BearbeitenSchnittstelle {
  public:
    virtual ~BearbeitenSchnittstelle() = default;
    virtual void aktualisierungBerichtnummer() = 0;
};
