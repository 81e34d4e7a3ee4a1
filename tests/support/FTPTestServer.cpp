/*
 * Runs a Python FTP server (pyftpdlib) as a child process on the loopback address and judges what
 * it did by reading its log. starten() chooses between the library's own command line and an
 * inline script, hands the settings over as arguments, and learns the real port from the log.
 * Settings therefore reach the server at a start, and changing them while it runs has no effect
 * until stoppen() and starten(). A running server is steered through small files in the log
 * folder, which the script looks for. The counting and listing methods read the log afresh at each
 * call, so their results cover the time since the last start and stay readable after a stop.
 */
#include "support/FTPTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

namespace {

// Port 0 is allowed and leaves the choice to the system when the address is bound; freierPort()
// relies on that. Port and address must both be in network byte order.
sockaddr_in loopback(quint16 port) {
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return adresse;
}

// Makes a real TCP connection and hangs up at once without logging in, so the server sees a short
// session from it.
bool verbindbar(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    const sockaddr_in adresse = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(s);
    return ok;
}

}  // namespace

// Binds a socket to port 0 and asks the system which port it assigned. The socket is closed again
// before returning, so the port is merely likely to be free: another process can take it before
// the caller's server binds it, and callers need a retry, as FTPServerprogramm::starten() has.
// Returns 0 when the socket cannot be created or bound.
quint16 FTPTestServer::freierPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in adresse = loopback(0);
    quint16 port = 0;
    // getsockname() reads this as the size of the buffer and overwrites it, so it must be set
    // before the call.
    socklen_t laenge = sizeof adresse;
    if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge) == 0)
        port = ntohs(adresse.sin_port);
    ::close(s);
    return port;
}

// The server is started from within the constructor, with the settings given here already in the
// members. A failed start throws nothing; laeuft() tells whether it worked.
FTPTestServer::FTPTestServer(int hoechstensVerbindungen, bool ohneMLSD, Verhalten verhalten,
                             bool zweiKonten)
    : hoechstensVerbindungen_(hoechstensVerbindungen),
      ohneMLSD_(ohneMLSD),
      verhalten_(verhalten),
      zweiKonten_(zweiKonten) {
    starten();
}

// The settings not named here keep their defaults. Any value but TLS::Keine makes starten() use
// the script, since the plain command line is given no certificate.
FTPTestServer::FTPTestServer(TLS tls, const QString& zertifikat, const QString& schluessel)
    : tls_(tls), zertifikat_(zertifikat), schluessel_(schluessel) {
    starten();
}

// The child is ended here because members are destroyed after this body: the server must be gone
// before the folders it works in are.
FTPTestServer::~FTPTestServer() { stoppen(); }

// Stores the values and nothing more. A running server keeps its old certificate, and starten()
// returns at once while it runs, so call stoppen() first and starten() afterwards.
void FTPTestServer::setTLS(TLS tls, const QString& zertifikat, const QString& schluessel) {
    tls_ = tls;
    zertifikat_ = zertifikat;
    schluessel_ = schluessel;
}

// The argument is the end of a marker the script logs, "ANMELDUNG" or "DATEN". A login in clear
// counts twice, once for USER and once for PASS. The script writes these markers in its TLS
// handler alone, so without TLS the result is 0 although everything crosses in clear.
int FTPTestServer::klartext(const QByteArray& art) const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    const QByteArray gesucht = QByteArray("KLARTEXT-") + art;
    return int(log.readAll().count(gesucht));
}

// Returns true once the server has logged its port and accepted a connection, and does nothing if
// it is already running. After three failed tries no process is left and port_ is 0.
bool FTPTestServer::starten() {
    if (laeuft()) return true;
    // The first start lets the system choose the port and reads it from the server's log: a
    // port picked beforehand could be taken by a parallel test's server, and a connection
    // test would then find that one. A restart asks for the same port again.
    static const QRegularExpression gestartet(
        QStringLiteral(R"(starting FTP(?:\+SSL)? server on 127\.0\.0\.1:(\d+))"));
    const QString protokoll = protokollordner_.filePath(QStringLiteral("pyftpdlib.log"));
    for (int versuch = 0; versuch < 3; ++versuch) {
        // Each try begins with an empty log. Otherwise the start line of an earlier process could
        // be matched with its old port, and the counting methods would include its commands.
        QFile::remove(protokoll);
        prozess_ = std::make_unique<QProcess>();
        prozess_->setStandardOutputFile(QProcess::nullDevice());
        // Python's logging writes to standard error. Sending it to a file instead of a pipe lets
        // the log grow without anyone draining it and keeps it readable after the process has
        // ended.
        prozess_->setStandardErrorFile(protokoll);
        // Lists the settings that the command line below cannot express. A new setting must be
        // added here as well as to the script's arguments; otherwise it is silently ignored
        // whenever it is the only one set. The separate data certificate needs no entry, because
        // it matters under TLS alone and tls_ already selects the script.
        if (hoechstensVerbindungen_ > 0 || ohneMLSD_ || verhalten_ != Verhalten::Richtig ||
            zweiKonten_ || tls_ != TLS::Keine || !groessenantwort_.isEmpty() ||
            !begruessung_.isEmpty() || !doppelt_.isEmpty() || !unbekannt_.isEmpty() ||
            befehlsprotokoll_ || !nachschubBefehl_.isEmpty()) {
            // The command line has neither a connection limit nor a way to drop a command, to
            // cut files or to add an account: the same server, set up in a few lines.
            static const QString skript = QStringLiteral(
                "import os, sys, logging\n"
                "from pyftpdlib.authorizers import DummyAuthorizer\n"
                "from pyftpdlib.handlers import FTPHandler\n"
                "from pyftpdlib.servers import FTPServer\n"
                "logging.basicConfig(level=logging.INFO)\n"
                "a = DummyAuthorizer()\n"
                "a.add_user(sys.argv[2], sys.argv[3], sys.argv[4], perm='elradfmwMT')\n"
                "if sys.argv[8]:\n"
                "    a.add_user(sys.argv[8], sys.argv[3], sys.argv[4], perm='elradfmwMT')\n"
                "FTPHandler.authorizer = a\n"
                "if sys.argv[6] == '1':\n"
                "    FTPHandler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items()\n"
                "                             if k != 'MLSD'}\n"
                "class Halbiert(FTPHandler):\n"
                "    def ftp_RETR(self, file):\n"
                "        try:\n"
                "            with open(file, 'rb') as f: daten = f.read()\n"
                "        except OSError as e:\n"
                "            self.respond('550 %s.' % e.strerror)\n"
                "            return\n"
                "        self.push_dtp_data(daten[:len(daten) // 2], cmd='RETR')\n"
                "class Sterblich(FTPHandler):\n"
                "    def sterben(self, pfad):\n"
                "        try:\n"
                "            with open(sys.argv[9]) as f: name = f.read()\n"
                "        except OSError:\n"
                "            return\n"
                "        if name and os.path.basename(pfad) == name:\n"
                "            os.remove(sys.argv[9])\n"
                "            os._exit(0)\n"
                "    def ftp_STOR(self, file, mode='w'):\n"
                "        self.sterben(file)\n"
                "        return FTPHandler.ftp_STOR(self, file, mode)\n"
                "    def ftp_RNTO(self, path):\n"
                "        self.sterben(path)\n"
                "        return FTPHandler.ftp_RNTO(self, path)\n"
                "empfangen = {}\n"
                "class Kurz(FTPHandler):\n"
                "    def on_file_received(self, file):\n"
                "        empfangen[os.path.realpath(file)] = os.path.getsize(file)\n"
                "        with open(file, 'r+b') as f: f.truncate(os.path.getsize(file) // 2)\n"
                "handler = {'halb': Halbiert, 'sterblich': Sterblich, 'kurz': Kurz}.get(\n"
                "    sys.argv[7], FTPHandler)\n"
                "if sys.argv[10] != 'keine':\n"
                "    from OpenSSL import SSL\n"
                "    from pyftpdlib.handlers import TLS_FTPHandler\n"
                "    class Geschuetzt(TLS_FTPHandler):\n"
                "        # What crossed in clear, for the tests to check.\n"
                "        def process_command(self, cmd, *args, **kwargs):\n"
                "            if cmd in ('USER', 'PASS') and not self._ssl_established:\n"
                "                logging.info('KLARTEXT-ANMELDUNG %s', cmd)\n"
                "            if cmd in ('RETR', 'STOR', 'LIST', 'MLSD', 'NLST') and not "
                "self._prot:\n"
                "                logging.info('KLARTEXT-DATEN %s', cmd)\n"
                "            return TLS_FTPHandler.process_command(self, cmd, *args, **kwargs)\n"
                "    from pyftpdlib.handlers import TLS_DTPHandler\n"
                "    class Datenkanal(TLS_DTPHandler):\n"
                "        # A data connection made before its command (as libcurl makes it) is\n"
                "        # closed by the library's readable() before its handshake.\n"
                "        def readable(self):\n"
                "            if self._ssl_accepting or self._ssl_want_read: return True\n"
                "            if not self.receive and not self._initialized: return False\n"
                "            return TLS_DTPHandler.readable(self)\n"
                "        # Another key on the data connections only, where asked for.\n"
                "        def secure_connection(self, ssl_context):\n"
                "            if sys.argv[13]:\n"
                "                ssl_context = SSL.Context(SSL.TLS_SERVER_METHOD)\n"
                "                ssl_context.use_certificate_chain_file(sys.argv[13])\n"
                "                ssl_context.use_privatekey_file(sys.argv[14])\n"
                "            return TLS_DTPHandler.secure_connection(self, ssl_context)\n"
                "    Geschuetzt.dtp_handler = Datenkanal\n"
                "    Geschuetzt.authorizer = a\n"
                "    Geschuetzt.certfile = sys.argv[11]\n"
                "    Geschuetzt.keyfile = sys.argv[12]\n"
                "    k = Geschuetzt.get_ssl_context()\n"
                "    v = SSL.TLS1_3_VERSION if sys.argv[10] == '13' else SSL.TLS1_2_VERSION\n"
                "    k.set_min_proto_version(v)\n"
                "    k.set_max_proto_version(v)\n"
                "    handler = Geschuetzt\n"
                "if sys.argv[15]:\n"
                "    # SIZE answered in the given form: {n} the size on disk, {v} the size\n"
                "    # received before a cut.\n"
                "    class Groesse(handler):\n"
                "        def ftp_SIZE(self, path):\n"
                "            try: n = os.path.getsize(path)\n"
                "            except OSError as e:\n"
                "                self.respond('550 %s.' % e.strerror)\n"
                "                return\n"
                "            v = empfangen.get(os.path.realpath(path), n)\n"
                "            self.respond(sys.argv[15].replace('{n}', str(n)).replace('{v}', "
                "str(v)))\n"
                "    handler = Groesse\n"
                "class Protokolliert(handler):\n"
                "    # Every command line in the log where asked; an answer sent twice where\n"
                "    # asked (both lines in one write).\n"
                "    def pre_process_command(self, line, cmd, arg):\n"
                "        if sys.argv[19] == '1':\n"
                "            logging.info('BEFEHL %s', 'PASS' if cmd == 'PASS' else line)\n"
                "        self._doppelt = cmd == sys.argv[17]\n"
                "        # A line held back for the next answer goes first.\n"
                "        if getattr(self, '_vorher', False):\n"
                "            self._vorher = False\n"
                "            self.nachschieben()\n"
                "        self._nachschub = cmd == sys.argv[20]\n"
                "        return super().pre_process_command(line, cmd, arg)\n"
                "    def respond(self, resp, *args, **kwargs):\n"
                "        if getattr(self, '_doppelt', False) and resp[:1] == '2':\n"
                "            self._doppelt = False\n"
                "            resp = resp + '\\r\\n' + resp\n"
                "        r = super().respond(resp, *args, **kwargs)\n"
                "        if getattr(self, '_nachschub', False) and resp[:1] == '2':\n"
                "            self._nachschub = False\n"
                "            if sys.argv[21] == 'vor': self._vorher = True\n"
                "            else: self._zeichen = self.ioloop.call_every(0.01, self.zeichen)\n"
                "        return r\n"
                "    def nachschieben(self):\n"
                "        self.push('250 und noch einmal\\r\\n')\n"
                "        logging.info('NACHGESCHOBEN')\n"
                "    def zeichen(self):\n"
                "        # Sent on the test's sign, in a send of its own.\n"
                "        if not os.path.exists(sys.argv[22]): return\n"
                "        os.remove(sys.argv[22])\n"
                "        self._zeichen.cancel()\n"
                "        self.nachschieben()\n"
                "    def handle(self):\n"
                "        if not sys.argv[16]: return super().handle()\n"
                "        self.on_connect()\n"
                "        self.push('220-' + sys.argv[16] + '\\r\\n')\n"
                "        self.respond('220 bereit')\n"
                "handler = Protokolliert\n"
                "handler.proto_cmds = {k: v for k, v in handler.proto_cmds.items()\n"
                "                      if k not in sys.argv[18].split(',')}\n"
                "s = FTPServer(('127.0.0.1', int(sys.argv[1])), handler)\n"
                "s.max_cons_per_ip = int(sys.argv[5])\n"
                "s.serve_forever()\n");
            // "vor" holds the extra line back until the client's next command and sends it ahead
            // of that command's answer. "zeichen" starts a timer that looks for the sign file
            // every 0.01 seconds. Either takes effect after a 2xx answer to the command in
            // nachschubBefehl_.
            const QString nachschubart = nachschub_ == Nachschub::VorNaechsterAntwort
                                             ? QStringLiteral("vor")
                                             : QStringLiteral("zeichen");
            // The script reads these by position: with -c, sys.argv[0] is "-c", so the port is
            // sys.argv[1], the served folder sys.argv[4] and the sign file sys.argv[22]. Unused
            // settings are passed as empty strings to keep the later numbers in place, so add new
            // arguments at the end. The script builds its handler in layers: the one chosen by
            // verhalten_ is replaced by the TLS handler when TLS is on, so the two do not combine,
            // while the SIZE answer and the command log derive from whichever was chosen.
            prozess_->start(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"),
                             skript,
                             QString::number(port_),
                             kUser,
                             kPasswd,
                             ordner_.path(),
                             QString::number(hoechstensVerbindungen_),
                             ohneMLSD_ ? QStringLiteral("1") : QStringLiteral("0"),
                             verhalten_ == Verhalten::HalbeDateien  ? QStringLiteral("halb")
                             : verhalten_ == Verhalten::Sterblich   ? QStringLiteral("sterblich")
                             : verhalten_ == Verhalten::KurzeAblage ? QStringLiteral("kurz")
                                                                    : QStringLiteral("ganz"),
                             zweiKonten_ ? kUser2 : QString(),
                             auftragsdatei(),
                             tls_ == TLS::TLS12   ? QStringLiteral("12")
                             : tls_ == TLS::TLS13 ? QStringLiteral("13")
                                                  : QStringLiteral("keine"),
                             zertifikat_,
                             schluessel_,
                             datenzertifikat_,
                             datenschluessel_,
                             groessenantwort_,
                             begruessung_,
                             doppelt_,
                             unbekannt_.join(QLatin1Char(',')),
                             befehlsprotokoll_ ? QStringLiteral("1") : QStringLiteral("0"),
                             nachschubBefehl_,
                             nachschubart,
                             nachschubzeichen()});
        } else {
            // Port 0 makes the system choose at the first start. Without -w the library would
            // serve the folder read-only and uploads would be refused.
            prozess_->start(
                QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                 QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
                 QStringLiteral("-u"), kUser, QStringLiteral("-P"), kPasswd, QStringLiteral("-d"),
                 ordner_.path(), QStringLiteral("-w")});
        }
        // A Python that cannot be launched is no matter of ports, so this gives up at once instead
        // of trying again.
        if (!prozess_->waitForStarted(5000)) return false;
        // Each try has its own ten seconds, so a server that never reports its port can hold the
        // caller for about half a minute in all.
        const QDeadlineTimer frist(10000);
        while (!frist.hasExpired() && prozess_->state() == QProcess::Running) {
            QFile log(protokoll);
            if (log.open(QIODevice::ReadOnly)) {
                const auto treffer = gestartet.match(QString::fromUtf8(log.readAll()));
                if (treffer.hasMatch()) {
                    // Replaces the 0 of a first start by the real port. It is kept through
                    // stoppen(), so a restart asks for the same port and url() normally stays the
                    // same.
                    port_ = quint16(treffer.captured(1).toUInt());
                    if (verbindbar(port_)) return true;
                }
            }
            QThread::msleep(20);
        }
        // The port asked for again was taken meanwhile: let the system choose.
        stoppen();
        // The next try may therefore end up on another port, and an address taken from url()
        // before the restart no longer fits.
        port_ = 0;
    }
    return false;
}

// Kills the process outright, so the script gets no chance to tidy up. The log, the served files
// and port_ remain, which lets tests examine them afterwards and restart on the same port. A
// second call does nothing.
void FTPTestServer::stoppen() {
    if (!prozess_) return;
    if (prozess_->state() != QProcess::NotRunning) {
        prozess_->kill();
        // Waits for the end so that the QProcess is not destroyed below while its child still
        // runs, and so that the port is released before a restart.
        prozess_->waitForFinished(5000);
    }
    prozess_.reset();
}

bool FTPTestServer::laeuft() const {
    // A server that ended on its own is noticed only when asked (no event loop runs here).
    if (prozess_ && prozess_->state() != QProcess::NotRunning) prozess_->waitForFinished(0);
    // Null after stoppen(), not running when the server ended by itself: both give false.
    return prozess_ && prozess_->state() == QProcess::Running;
}

// Waits up to the given time for the server to end by itself, for instance after
// sterbenBeiAblage(); true as well when none was started. The state is checked first because
// waitForFinished() returns false for a process that has already finished.
bool FTPTestServer::beendet(int millisekunden) const {
    return !prozess_ || prozess_->state() == QProcess::NotRunning ||
           prozess_->waitForFinished(millisekunden);
}

// Carries no credentials. Before a successful start the port in it is 0.
QUrl FTPTestServer::url() const { return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(port_)); }

// Holds the file name whose arrival ends the server. It lies in the log folder, not in the served
// one, so clients do not see it. The script deletes it just before exiting, so a restarted server
// does not die at the same file again.
QString FTPTestServer::auftragsdatei() const {
    return protokollordner_.filePath(QStringLiteral("sterben"));
}

// Its mere existence is the sign; the content is not read. The script deletes it on noticing it,
// so one file releases one line.
QString FTPTestServer::nachschubzeichen() const {
    return protokollordner_.filePath(QStringLiteral("nachschub"));
}

// Lets the server send its held-back line and waits until the log confirms it. This needs the
// "zeichen" mode and a timer already started by the answer to the chosen command; otherwise nobody
// looks for the file, and the call returns false after the full time. The file then stays behind
// and would release the line as soon as such a timer starts.
bool FTPTestServer::nachschieben(int millisekunden) const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    const auto gesendet = [&] {
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count("NACHGESCHOBEN")) : 0;
    };
    // Earlier lines stay in the log, so success is a higher count, not a count above zero: with
    // one sent before, it takes a second.
    const int vorher = gesendet();
    // The lambda leaves the file open, and opening an open QFile fails. Without closing it between
    // calls, the next count would be 0.
    log.close();
    QFile zeichen(nachschubzeichen());
    // Opening for writing creates the file, which is all the script checks for.
    if (!zeichen.open(QIODevice::WriteOnly)) return false;
    zeichen.close();
    const QDeadlineTimer frist(millisekunden);
    while (!frist.hasExpired()) {
        const bool da = gesendet() > vorher;
        log.close();
        if (da) return true;
        QThread::msleep(10);
    }
    return false;
}

// The server exits before it carries out the next STOR or RNTO whose target has this name, so that
// file is neither stored nor renamed. The script compares the last path segment: "b.txt" matches
// "/x/b.txt", while "x/b.txt" matches nothing. Works with Verhalten::Sterblich and without TLS. An
// empty name returns false, as no byte is written.
bool FTPTestServer::sterbenBeiAblage(const QString& name) const {
    QFile auftrag(auftragsdatei());
    return auftrag.open(QIODevice::WriteOnly) && auftrag.write(name.toUtf8()) > 0;
}

// Writes straight to the served folder, past the server, so nothing of it appears in the log.
// Missing parent folders are created and an existing file is replaced. Empty data succeeds and
// leaves an empty file.
bool FTPTestServer::schreiben(const QString& relativ, const QByteArray& daten) const {
    const QString pfad = ordner_.filePath(relativ);
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile datei(pfad);
    return datei.open(QIODevice::WriteOnly) && datei.write(daten) == daten.size();
}

// A missing file and an empty one both give an empty array; existiert() tells them apart.
QByteArray FTPTestServer::lesen(const QString& relativ) const {
    QFile datei(ordner_.filePath(relativ));
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return datei.readAll();
}

// True for folders too.
bool FTPTestServer::existiert(const QString& relativ) const {
    return QFileInfo::exists(ordner_.filePath(relativ));
}

// Counts successful logins, so a refused password adds nothing.
int FTPTestServer::anmeldungen() const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return int(log.readAll().count(" logged in."));
}

// Counts sessions whether or not they logged in, so the probe connection of starten() can be among
// them. Comparing the count before and after an action avoids depending on that.
int FTPTestServer::verbindungen() const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return int(log.readAll().count("FTP session opened"));
}

// Gives the command lines in the order received, over all connections. Empty unless the server was
// started with befehlsprotokoll_ set. For PASS the script logs the word alone, without the
// password.
QStringList FTPTestServer::befehlszeilen() const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList zeilen;
    for (const QByteArray& zeile : log.readAll().split('\n')) {
        const qsizetype stelle = zeile.indexOf("BEFEHL ");
        // 7 is the length of "BEFEHL ", so "... BEFEHL CWD /a" gives "CWD /a".
        if (stelle >= 0) zeilen.append(QString::fromUtf8(zeile.mid(stelle + 7)));
    }
    return zeilen;
}

// Counts how often a command succeeded on one file. The path is relative to the served folder,
// with no leading slash, and must match the logged one exactly, including case.
int FTPTestServer::befehle(const QString& befehl, const QString& relativ) const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    // The server names files by their real path on disk, and a file it wrote or renamed
    // successfully with a 2xx answer or "completed=1".
    const QByteArray pfad =
        QFileInfo(ordner_.path()).canonicalFilePath().toUtf8() + '/' + relativ.toUtf8();
    int anzahl = 0;
    for (const QByteArray& zeile : log.readAll().split('\n')) {
        // The blanks at both ends make the match exact: without the last one, a search for "a.txt"
        // would also find "a.txt.part".
        const QByteArray gesucht = ' ' + befehl.toUtf8() + ' ' + pfad + ' ';
        const qsizetype stelle = zeile.indexOf(gesucht);
        if (stelle < 0) continue;
        const QByteArray rest = zeile.mid(stelle + gesucht.size());
        // What follows the path decides: "completed=1 bytes=5" or "250 ..." counts, "completed=0
        // ..." or "550 ..." does not.
        if (rest.startsWith('2') || rest.startsWith("completed=1")) ++anzahl;
    }
    return anzahl;
}

// Lists the names of the completely sent files for each connection, in the order the connections
// were opened. A connection that fetched nothing keeps an empty entry.
QList<QStringList> FTPTestServer::abrufeJeVerbindung() const {
    QFile log(protokollordner_.filePath(QStringLiteral("pyftpdlib.log")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    // "127.0.0.1:40312-[] FTP session opened (connect)", "127.0.0.1:40312-[name] RETR /pfad
    // completed=1 bytes=..."; a connection by its client's address and port.
    QList<QByteArray> reihenfolge;
    // A hash has no order of its own, so the order of opening is kept in the list beside it.
    QHash<QByteArray, QStringList> abrufe;
    for (const QByteArray& zeile : log.readAll().split('\n')) {
        const qsizetype ende = zeile.indexOf("-[");
        const qsizetype anfang = zeile.indexOf("127.");
        if (ende < 0 || anfang < 0 || anfang > ende) continue;
        const QByteArray verbindung = zeile.mid(anfang, ende - anfang);
        if (zeile.contains("FTP session opened")) {
            reihenfolge.append(verbindung);
            abrufe.insert(verbindung, {});
            continue;
        }
        const qsizetype retr = zeile.indexOf(" RETR ");
        // Searched from the end, so that a file name containing this text is not cut short.
        // Without a match the result is -1, which is below retr, and an aborted transfer is left
        // out.
        const qsizetype erledigt = zeile.lastIndexOf(" completed=1");
        if (retr < 0 || erledigt < retr) continue;
        // 6 is the length of " RETR "; the path is what lies between it and the completion mark,
        // blanks included.
        const QByteArray pfad = zeile.mid(retr + 6, erledigt - retr - 6);
        // Keeps the last segment: "/srv/a/b.txt" becomes "b.txt". Files of the same name in
        // different folders look alike here, and a file fetched twice appears twice.
        abrufe[verbindung].append(QString::fromUtf8(pfad).section(u'/', -1));
    }
    QList<QStringList> liste;
    for (const QByteArray& v : std::as_const(reihenfolge)) liste.append(abrufe.value(v));
    return liste;
}
