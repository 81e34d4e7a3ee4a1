#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "dispatch/Verbindungsschutzstand.h"
#include "platform/Arbeitsthread.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The line under a server address that tells whether the connection to that server is
// encrypted: with the remembered key's fingerprint, with the plain notice, or with the
// refusal of a changed key or of a server that stopped encrypting, and the step the user may
// take after comparing fingerprints (both asked through an alert first). It follows the
// server-key store's change notification. "Verbindung prüfen" runs one listing on a worker
// with the access data the page hands over when it is pressed; the result reaches the store
// and from there this line. Nothing here takes the focus or pops up on its own.
class Verbindungsschutzanzeige : public QWidget {
    Q_OBJECT
  public:
    // The access a check uses, taken on the main thread when the check starts.
    struct Zugang {
        QString adresse;
        QString user;
        QString passwd;
    };

    explicit Verbindungsschutzanzeige(QWidget* eltern = nullptr);
    ~Verbindungsschutzanzeige() override;

    // The server address as it stands in the page's field (shown at once).
    void setAdresse(const QString& adresse);
    QString adresse() const { return adresse_; }
    // Where a check takes its access from; without one there is no check button.
    void setZugangsquelle(std::function<Zugang()> quelle);
    // Reads the store again.
    void aktualisieren();
    // Shows the server of the account in the table's current row (none on the new-account
    // row), following the current row and the edits of the table.
    void folgen(QTableWidget* konten);

    const Verbindungsschutzstand& stand() const { return stand_; }
    // Whether a check is running.
    bool prueft() const { return pruefung_.laeuft(); }

    void aktionNeuemSchluesselVertrauen();
    void aktionKlartextZulassen();
    void aktionVerbindungPruefen();

  Q_SIGNALS:
    // A check has ended (its result is in the store, its sentence in the line).
    void geprueft();

  private:
    void zeigen();
    // Asks (titel, text) whether to take the offered step for the shown server, and takes it.
    void freigeben(Verbindungsschutzstand::Angebot angebot, const QString& titel,
                   const QString& text, const std::function<bool(const QString&)>& schritt);
    void pruefungBeendet(quint64 nummer, const QString& satz, FTPClient::Verbindungsschutz schutz);

    QString adresse_;
    Verbindungsschutzstand stand_;
    std::function<Zugang()> zugangsquelle_;
    // The last check's sentence while the address stays the same (a failure the store does
    // not record, e.g. a wrong password or no server).
    QString pruefsatz_;
    std::optional<FTPClient::Verbindungsschutz> pruefschutz_;

    QWidget* inhalt_ = nullptr;
    QLabel* zustand_ = nullptr;
    QLabel* hinweis_ = nullptr;
    QLabel* fingerabdruckTitel_ = nullptr;
    QLineEdit* fingerabdruck_ = nullptr;
    QLabel* neuerFingerabdruckTitel_ = nullptr;
    QLineEdit* neuerFingerabdruck_ = nullptr;
    QPushButton* neuemSchluesselVertrauen_ = nullptr;
    QPushButton* klartextZulassen_ = nullptr;
    QPushButton* verbindungPruefen_ = nullptr;

    quint64 pruefnummer_ = 0;
    Arbeitsthread pruefung_;
};
