#pragma once

#include <QList>
#include <QStringList>

class Textbausteinauswahl;

// The answers of a list picker to its owner; both are optional (empty by default).
class TextbausteinauswahlDelegat {
  public:
    virtual ~TextbausteinauswahlDelegat() = default;
    // The user picked a row (a copy of its cells). The popover closes right after.
    virtual void textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                           const QStringList& eintrag) {
        Q_UNUSED(auswahl)
        Q_UNUSED(eintrag)
    }
    // Sent once for each row about to be deleted or cut, before it leaves the lists.
    virtual void loeschungStarten(Textbausteinauswahl* auswahl, const QStringList& eintrag) {
        Q_UNUSED(auswahl)
        Q_UNUSED(eintrag)
    }
    // The rows about to be deleted or cut, all at once: by default each on its own. A
    // delegate that removes them from lists of its own overrides this to do so in one pass.
    virtual void loeschungenStarten(Textbausteinauswahl* auswahl,
                                    const QList<QStringList>& eintraege) {
        for (const QStringList& eintrag : eintraege) loeschungStarten(auswahl, eintrag);
    }
};
