#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The working copy of one custom field while the custom-fields settings page is open;
// the page fills sixteen of them from the configuration and writes them back on leaving.
class KonfigurationZusatzfeld {
  public:
    KonfigurationZusatzfeld();

    bool aktiv() const { return aktiv_; }
    void setAktiv(bool aktiv) { aktiv_ = aktiv; }
    const QString& bezeichnung() const { return bezeichnung_; }
    void setBezeichnung(const QString& bezeichnung) { bezeichnung_ = bezeichnung; }
    const QString& schablone() const { return schablone_; }
    void setSchablone(const QString& schablone) { schablone_ = schablone; }
    QList<QStringList>& auswahlliste() { return auswahlliste_; }
    const QList<QStringList>& auswahlliste() const { return auswahlliste_; }
    void setAuswahlliste(const QList<QStringList>& auswahlliste) { auswahlliste_ = auswahlliste; }
    // The page's label that shows this field's caption (not owned; cleared when it goes).
    QObject* lblBezeichnung() const { return lblBezeichnung_; }
    void setLblBezeichnung(QObject* label) { lblBezeichnung_ = label; }

  private:
    bool aktiv_ = false;
    QString bezeichnung_;
    QString schablone_;
    QList<QStringList> auswahlliste_;
    QPointer<QObject> lblBezeichnung_;
};
