#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>

#include "transfer/FTPClient.h"
#include "transfer/FTPSynchronisierung.h"
#include "transfer/Synchronisierungsposten.h"

// The open reports on the local server: the configuration folder's "OffeneBerichte", one report
// XML file per open report. A download reads every file there and hands the reports to take
// over (and those they replace) to the owner; an upload puts the configuration's open reports,
// recording in the uploads' journal what it is about to put, and then deletes the stale files
// that this office put or took.
class OffeneBerichtePosten : public Synchronisierungsposten {
  public:
    OffeneBerichtePosten();

    QString bezeichnung(const FTPSynchronisierung& job) const override;
    // A download lists the folder here and takes that listing again for its files.
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;
    void laufBeendet() override;

  private:
    using Bericht = std::shared_ptr<Stundenbericht>;
    using Kandidat = FTPSynchronisierung::Kandidat;

    void herunterladen(Synchronisierungslauf& lauf, const std::optional<QUrl>& urlOffene,
                       const std::optional<QStringList>& dateien, bool gezaehlt, bool& ok);
    void hochladen(Synchronisierungslauf& lauf, const std::optional<QUrl>& urlOffene,
                   const std::optional<QStringList>& dateien, bool& ok);

    // The file names that more than one report would take, in list order, each with the
    // numbers of its reports; an empty name (a report without number) is none. Names that
    // differ only in letter case are one file on many servers: each spelling comes with all the
    // group's numbers, so that every spelling is held back.
    static QList<std::pair<QString, QStringList>> gleicheDateinamen(const QStringList& namen,
                                                                    const QStringList& nummern);
    static QString vermerkeUnbekannt(const QStringList& nummern);
    // The uploads' journal in ordner could not record a put (ursache: why): before the first
    // put (erste) nothing is put, else nothing more.
    static QString nichtVorgemerkt(const QString& ordner, const QString& ursache, bool erste);

    // The largest open report whose file is kept beside the configuration's data to be read
    // again while it is unchanged on the server.
    static constexpr qsizetype kGroessterBehaltenerBericht = 512 * 1024;

    // The open reports' folder as the count of a download listed it: its entries, and the
    // files' sizes and times where the server states them. Worker thread only.
    struct Offenlisting {
        QDateTime gelistet;
        std::optional<QStringList> namen;
        std::optional<FTPClient::Listing> listing;  // with the sizes
        std::optional<FTPClient::Staende> staende;
    };
    std::optional<Offenlisting> offenlisting_;
};
