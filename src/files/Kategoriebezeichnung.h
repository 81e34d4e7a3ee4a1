#pragma once

#include <QString>
#include <QStringList>

// The name of a new or renamed material category. It becomes part of the category's table
// file name, so it is taken in its file-name form; a name whose form another category
// already has is refused, as neither the user nor the tablet could tell the two apart.
class Kategoriebezeichnung {
  public:
    struct Ergebnis {
        QString name;            // the name to use (the file-name form)
        bool geaendert = false;  // the form differs from what the user typed: tell the user
        bool vergeben = false;   // another category has this name: refuse
    };

    // eingabe: the text typed; leer: the name of an empty entry ("Standard"); andere: the
    // names of the other categories (for a rename, without the renamed one).
    static Ergebnis pruefen(const QString& eingabe, const QString& leer, const QStringList& andere);

    static QString hinweisGeaendert(const QString& name);
    static QString hinweisVergeben(const QString& name);
};
