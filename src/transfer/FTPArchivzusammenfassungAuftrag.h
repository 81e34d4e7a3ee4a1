#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "model/Feld.h"

class Applikationskonfiguration;
class Archiv;

// One item of an archive summary: one employee's FTP account and one configuration whose
// local archive receives the reports found in the employee's server archive. Built on the main
// thread, worked on by the summary's worker, read by the main thread meanwhile: every field is
// read and written whole.
class FTPArchivzusammenfassungAuftrag {
  public:
    FTPArchivzusammenfassungAuftrag() = default;
    FTPArchivzusammenfassungAuftrag(const FTPArchivzusammenfassungAuftrag&) = delete;
    FTPArchivzusammenfassungAuftrag& operator=(const FTPArchivzusammenfassungAuftrag&) = delete;

    std::shared_ptr<Applikationskonfiguration> applikationskonfiguration() const {
        return applikationskonfiguration_.get();
    }
    void setApplikationskonfiguration(std::shared_ptr<Applikationskonfiguration> k) {
        applikationskonfiguration_.set(std::move(k));
    }
    QString name() const { return name_.get(); }
    void setName(const QString& v) { name_.set(v); }
    QString user() const { return user_.get(); }
    void setUser(const QString& v) { user_.set(v); }
    QString passwd() const { return passwd_.get(); }
    void setPasswd(const QString& v) { passwd_.set(v); }
    // The application folder on the employee's server; empty means none.
    QString verzeichnis() const { return verzeichnis_.get(); }
    void setVerzeichnis(const QString& v) { verzeichnis_.set(v); }
    std::optional<QUrl> url() const { return url_.get(); }
    void setUrl(const std::optional<QUrl>& v) { url_.set(v); }
    // The configuration's archive, taken with the item on the main thread.
    std::shared_ptr<Archiv> archiv() const { return archiv_.get(); }
    void setArchiv(std::shared_ptr<Archiv> v) { archiv_.set(std::move(v)); }

    // A copy of this item's error sentences.
    QStringList fehler() const;
    void fehlerHinzufuegen(const QString& satz);

    qint32 dateianzahlTransferiert() const { return dateianzahlTransferiert_; }
    void setDateianzahlTransferiert(qint32 v) { dateianzahlTransferiert_ = v; }
    qint32 dateianzahlNeu() const { return dateianzahlNeu_; }
    void setDateianzahlNeu(qint32 v) { dateianzahlNeu_ = v; }
    qint32 dateianzahlGesamt() const { return dateianzahlGesamt_; }
    void setDateianzahlGesamt(qint32 v) { dateianzahlGesamt_ = v; }

  private:
    Feld<std::shared_ptr<Applikationskonfiguration>> applikationskonfiguration_;
    Feld<QString> name_;
    Feld<QString> user_;
    Feld<QString> passwd_;
    Feld<QString> verzeichnis_;
    Feld<std::optional<QUrl>> url_;
    Feld<std::shared_ptr<Archiv>> archiv_;
    mutable std::mutex fehlerSperre_;
    QStringList fehler_;
    std::atomic<qint32> dateianzahlTransferiert_ = 0;
    std::atomic<qint32> dateianzahlNeu_ = 0;
    std::atomic<qint32> dateianzahlGesamt_ = 0;
};
