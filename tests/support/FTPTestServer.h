#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// A real FTP server for tests: pyftpdlib on 127.0.0.1 on a port the system gives it, serving a
// temporary folder with write access for one account. Stopped when the object goes.
class FTPTestServer {
  public:
    static inline const QString kUser = QStringLiteral("tester");
    static inline const QString kPasswd = QStringLiteral("geheim");
    // The second account of a server started with zweiKonten: the same folder, the same
    // password.
    static inline const QString kUser2 = QStringLiteral("tester2");

    // What a hostile server does wrong.
    enum class Verhalten {
        Richtig,
        // Sends the first half of every file it is asked for and answers "226 Transfer
        // complete"; listings stay whole and true.
        HalbeDateien,
        // Correct until told to go away at a file (sterbenBeiAblage): then it ends at once,
        // without an answer, when a file of that name is to be put in place (its STOR, or the
        // RNTO of a temporary file onto it). Started again, it is correct.
        Sterblich,
        // Keeps only the first half of every file it receives and still answers "226
        // Transfer complete" (as a server whose data connection was cut short); the rest is
        // correct.
        KurzeAblage,
    };

    // hoechstensVerbindungen > 0: the server refuses further connections from the same address.
    // ohneMLSD: the server does not know MLSD (no file sizes and times in a listing).
    // zweiKonten: kUser2 logs in as well, onto the same folder.
    explicit FTPTestServer(int hoechstensVerbindungen = 0, bool ohneMLSD = false,
                           Verhalten verhalten = Verhalten::Richtig, bool zweiKonten = false);
    // Offering explicit TLS (AUTH TLS; control and data protected when the client asks), with
    // only the given TLS version.
    enum class TLS { Keine, TLS12, TLS13 };
    // A TLS server with that certificate and private key (PEM files).
    FTPTestServer(TLS tls, const QString& zertifikat, const QString& schluessel);
    ~FTPTestServer();
    FTPTestServer(const FTPTestServer&) = delete;
    FTPTestServer& operator=(const FTPTestServer&) = delete;

    // Starts the server (again, on the same port and folder); true once it accepts
    // connections.
    bool starten();
    void stoppen();
    bool laeuft() const;
    // Waits at most that long for the server to end on its own; true when it has.
    bool beendet(int millisekunden) const;

    quint16 port() const { return port_; }
    // The server's root folder on disk.
    QString wurzel() const { return ordner_.path(); }
    // "ftp://127.0.0.1:PORT/" (no credentials).
    QUrl url() const;
    QString adresse() const { return url().toString(); }

    // With Verhalten::Sterblich: the server goes away at the next put of a file of that name
    // (a name without folder).
    bool sterbenBeiAblage(const QString& name) const;

    // Helpers on the server's folder.
    bool schreiben(const QString& relativ, const QByteArray& daten) const;
    QByteArray lesen(const QString& relativ) const;
    bool existiert(const QString& relativ) const;
    // Changes the encryption from the next starten() on (a restart keeps port and folder).
    void setTLS(TLS tls, const QString& zertifikat = QString(),
                const QString& schluessel = QString());
    // Stops the server and starts it again (port and folder kept) with that encryption; true
    // once it accepts connections.
    bool neuStarten(TLS tls, const QString& zertifikat = QString(),
                    const QString& schluessel = QString()) {
        stoppen();
        setTLS(tls, zertifikat, schluessel);
        return starten();
    }
    // Changes the behaviour from the next starten() on.
    void setVerhalten(Verhalten verhalten) { verhalten_ = verhalten; }
    // From the next starten() on, a TLS server shows this certificate on its data connections
    // (empty: its own).
    void setDatenzertifikat(const QString& zertifikat, const QString& schluessel) {
        datenzertifikat_ = zertifikat;
        datenschluessel_ = schluessel;
    }
    // From the next starten() on, the server answers SIZE with this line ("{n}": the file's
    // size, "{v}": the size it received before KurzeAblage cut it); empty: as it should.
    void setGroessenantwort(const QString& antwort) { groessenantwort_ = antwort; }
    // From the next starten() on, the server sends its greeting as the body of a multi-line
    // "220-" answer with these lines (empty: its own one-line greeting).
    void setBegruessung(const QString& text) { begruessung_ = text; }
    // From the next starten() on, the server sends the answer to that command ("SIZE", "DELE")
    // twice when it carried it out, both lines at once.
    void setDoppelteAntwort(const QString& befehl) { doppelt_ = befehl; }
    // How an answer line too many comes after the answer to a command (setNachschub).
    enum class Nachschub {
        AufZeichen,           // in a send of its own, when the test calls nachschieben()
        VorNaechsterAntwort,  // right before the answer to the connection's next command
    };
    // From the next starten() on, once the server carried out that command ("DELE") on a
    // connection, it sends one more line there late, "250 und noch einmal", as the art says.
    void setNachschub(const QString& befehl, Nachschub art) {
        nachschubBefehl_ = befehl;
        nachschub_ = art;
    }
    // With Nachschub::AufZeichen: the connection that holds the line back sends it now; true
    // once the server has sent it (within that time).
    bool nachschieben(int millisekunden = 20000) const;
    // From the next starten() on, the server does not know these commands (nor names them in
    // FEAT).
    void setUnbekannt(const QStringList& befehle) { unbekannt_ = befehle; }
    // From the next starten() on, the server logs every command line it gets (PASS without its
    // argument): befehlszeilen() gives them.
    void setBefehlsprotokoll(bool an) { befehlsprotokoll_ = an; }
    QStringList befehlszeilen() const;
    // As the server's log tells since it started: how many control connections it took.
    int verbindungen() const;
    // As the server's log tells since it started: how often USER or PASS came over a control
    // connection without TLS, and how often a file or listing went over a data connection
    // without it.
    int klartextAnmeldungen() const { return klartext("ANMELDUNG"); }
    int klartextDaten() const { return klartext("DATEN"); }
    // How many logins the server accepted since it started.
    int anmeldungen() const;
    // The files each control connection read (RETR) since the server started, by their names
    // (the last segment of the path), one entry per connection in the order they came; empty
    // for a connection that read none.
    QList<QStringList> abrufeJeVerbindung() const;
    // How often the server carried out a command on a file below its root, as its log tells:
    // "RNTO" (a file put in place), "RETR" (a file read), "DELE".
    int befehle(const QString& befehl, const QString& relativ) const;

    // A port on 127.0.0.1 that nobody listens on right now.
    static quint16 freierPort();

  private:
    // Where a Sterblich server reads the name of the file it goes away at.
    QString auftragsdatei() const;
    // The file whose appearance tells a server with Nachschub::AufZeichen to send its line.
    QString nachschubzeichen() const;

    int klartext(const QByteArray& art) const;

    QTemporaryDir ordner_;
    // The server's log, outside the served folder: it names the port the server bound.
    QTemporaryDir protokollordner_;
    quint16 port_ = 0;
    int hoechstensVerbindungen_ = 0;
    bool ohneMLSD_ = false;
    Verhalten verhalten_ = Verhalten::Richtig;
    bool zweiKonten_ = false;
    TLS tls_ = TLS::Keine;
    QString zertifikat_;
    QString schluessel_;
    QString datenzertifikat_;
    QString datenschluessel_;
    QString groessenantwort_;
    QString begruessung_;
    QString doppelt_;
    QString nachschubBefehl_;
    Nachschub nachschub_ = Nachschub::AufZeichen;
    QStringList unbekannt_;
    bool befehlsprotokoll_ = false;
    std::unique_ptr<QProcess> prozess_;
};
