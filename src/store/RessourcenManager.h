#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

// UI texts and nib names per tablet-app variant. The text table has one row per text
// identifier and one column per variant; row 0 names the variants.
class RessourcenManager {
  public:
    // The one instance, reading the compiled-in text table on first use.
    static RessourcenManager* man();

    // A manager over the given table rows (row 0: label, then the variant names).
    explicit RessourcenManager(QList<QStringList> texte);

    RessourcenManager(const RessourcenManager&) = delete;
    RessourcenManager& operator=(const RessourcenManager&) = delete;

    // The rows of the compiled-in text table; none when it cannot be read.
    static QList<QStringList> texteLaden();

    // The variant names, in the order of the table's first row.
    const QStringList& applikationen() const { return applikationen_; }

    // Text of the identifier in the named variant; an empty cell falls back to the
    // first variant's text, an unknown identifier or variant gives "".
    QString textZuIdentifizierer(const QString& identifizierer,
                                 const QString& applikationsname) const;
    // The same in the active configuration's variant; "" with no active configuration.
    QString textZuIdentifizierer(const QString& identifizierer) const;

    // Nibs are widget layouts built in code; the GUI registers the names it can build
    // (base names and variant versions) so that the choice below needs no widgets.
    void nibRegistrieren(const QString& nibName);
    bool nibVorhanden(const QString& nibName) const;

    // The nib to load for a base name in the named variant: the variant's version when
    // one is registered, else the base name.
    QString nibNameZuBasisXIB(const QString& basisname, const QString& applikationsname) const;
    // The same in the active configuration's variant; the base name with none active.
    QString nibNameZuBasisXIB(const QString& basisname) const;

  private:
    const QList<QStringList> texte_;
    const QStringList applikationen_;

    mutable std::mutex nibMutex_;
    QSet<QString> nibs_;
};
