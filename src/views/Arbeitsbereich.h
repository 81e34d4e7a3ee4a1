#pragma once

class QString;

// A tab's workspace as its pages see it: it opens a page by its navigation entry, and it hears
// that the page it shows no longer shows the data its configuration uses.
class Arbeitsbereich {
  public:
    virtual ~Arbeitsbereich() = default;
    virtual void navigation(const QString& pfad) = 0;
    // The page shown writes nothing back until it has been filled again.
    virtual void seitenNichtAktualisiert() = 0;
};
