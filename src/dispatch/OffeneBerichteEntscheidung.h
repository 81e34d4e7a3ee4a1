#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

#include "transfer/FTPSynchronisierung.h"

class Applikationskonfiguration;
class QLabel;
class QTableWidget;

// The sheet a page opens when a download of open reports ran while the open-report records
// were lost: it lists the report files the download would have taken (number, invoice address,
// date, file) and the user ticks those to take. The ticked ones become open reports; the
// others are never offered again but stay on the server (OffeneBerichteVermerke::abgelehnt);
// either way the records are whole again. "Später entscheiden" (Escape, and Return while no
// report is ticked) takes and records nothing: the next download asks again.
class OffeneBerichteEntscheidung : public QDialog {
    Q_OBJECT
  public:
    using Kandidat = FTPSynchronisierung::Kandidat;

    // One row per file content: the same file found under several accounts is one row.
    OffeneBerichteEntscheidung(const QList<Kandidat>& kandidaten, QWidget* eltern);

    QTableWidget* tabelle() const { return tabelle_; }
    // The files of the ticked rows.
    QList<Kandidat> angenommen() const;

    // Opens the sheet over the page for k's candidates and applies the decision when the
    // user closes it with "Übernehmen"; fertig runs after either answer.
    static OffeneBerichteEntscheidung* oeffnen(QWidget* seite,
                                               std::shared_ptr<Applikationskonfiguration> k,
                                               const QList<Kandidat>& kandidaten,
                                               std::function<void(const QString&)> fertig);

    // The decision: the taken reports replace the open reports of their numbers and join the
    // list (the current report stays when still listed) and their files are known; the other
    // candidates' contents are declined; the records count as whole again. A German line on
    // what happened.
    static QString anwenden(Applikationskonfiguration& k, const QList<Kandidat>& kandidaten,
                            const QList<Kandidat>& angenommen);

  private:
    QList<QList<Kandidat>> zeilen_;
    QTableWidget* tabelle_ = nullptr;
};
