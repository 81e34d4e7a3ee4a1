#pragma once

#include <QByteArray>
#include <optional>

#include "transfer/FTPClient.h"
#include "transfer/Synchronisierungsposten.h"

// The settings file "einstellungen" with the images "logo" and "hintergrund-folgeseiten". A
// downloaded settings file names the files that follow in the same run (naming convention and
// address-book format); one that names the tables otherwise is stored only at the run's end,
// once the tables under the new names are there.
class Einstellungsposten : public Synchronisierungsposten {
  public:
    Einstellungsposten();

    QString bezeichnung(const FTPSynchronisierung& job) const override;
    bool dateianzahlErmitteln(Synchronisierungslauf& lauf) override;
    void uebertragen(Synchronisierungslauf& lauf, bool& ok) override;
    // Writes downloaded settings that name the tables otherwise when every table the folder
    // holds is there under its new name too (fetched in this run or earlier); else they are not
    // taken, and the folder keeps settings and tables that load together.
    void abschliessen(Synchronisierungslauf& lauf) override;
    void laufBeendet() override;

  private:
    static bool downloadBilddatei(Synchronisierungslauf& lauf, const QString& name);
    static bool uploadBilddatei(Synchronisierungslauf& lauf, const QString& name);
    // Takes the values of a settings file that names the files that follow; what is wrong with
    // it (none when it parses).
    static std::optional<QString> einstellungenPruefen(Synchronisierungslauf& lauf,
                                                       const QByteArray& daten);
    static bool tabellenDa(const Synchronisierungslauf& lauf);
    // Writes a fetched file atomically; a local file that already holds exactly these bytes is
    // left as it is.
    static bool lokalSchreiben(const QString& pfad, const QByteArray& daten);

    // Downloaded settings that wait for the tables they name. Worker thread only.
    struct Aufgeschoben {
        QByteArray daten;
        std::optional<FTPClient::Dateistand> stand;
    };
    std::optional<Aufgeschoben> aufgeschoben_;
};
