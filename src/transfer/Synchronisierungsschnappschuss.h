#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

#include "files/OffeneBerichteVermerke.h"
#include "files/Stammdatentabellen.h"

class DatenmodellApplikation;
class Stundenbericht;

// What the worker of a synchronisation needs of its configuration, taken on the main thread
// at the start: the worker reads this and the configuration's folder, never the model.
struct Synchronisierungsschnappschuss {
    using Bericht = std::shared_ptr<Stundenbericht>;

    QString pfad;
    QString applikationsname;
    Stammdatentabellen::Basisnamen basis;
    QString verzeichnis;
    QStringList materialdateien;
    qint32 materialgruppen = 0;
    bool intakt = true;
    QString konfigurationsname;
    // Report number -> the configuration's own open report of that number.
    QList<QPair<QString, Bericht>> offeneNummern;
    QString abgleichdatei;
    // The open-report records, the key the journal names the run's server by, whether
    // they could be read, and the folder of the uploads' journal.
    OffeneBerichteVermerke vermerke;
    QString vermerkschluessel;
    bool vermerkeLesbar = true;
    QString anwendungsordner;
    std::shared_ptr<const DatenmodellApplikation> kontext;
    QString benutzer;  // shown in the status text
    qint32 dateinamenkonvention = 0;
    qint32 adressbuchformat = 0;
    QDateTime jetzt;  // the run's present moment
};
