/*
 * Lets the user send the current report straight to a colleague, either as an attachment handed to
 * the mail program or as an XML file uploaded by ftp. Both ways first store the entries in the
 * model and write the report's XML, PDF and CSV into the archive; then they deliver the XML, mark
 * the archive entry as sent and let erfolg choose the next report. The upload runs on a worker
 * that gets its input from members and leaves its outcome in members, while a timer on the
 * window's thread waits for its end and applies the result. Colleagues and earlier folders are
 * picked from popovers, one at a time. Closing goes through aktionAbbrechen and schliessen, so a
 * running upload is settled before the window goes.
 */
#include "dispatch/DirektversandController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "exchange/Archiv.h"
#include "exchange/CSVGenerator.h"
#include "exchange/Vorschauversand.h"
#include "exchange/XMLGenerator.h"
#include "model/Stundenbericht.h"
#include "pdf/PDFGenerator.h"
#include "pdf/PDFSchnappschuss.h"
#include "platform/AtomicFile.h"
#include "platform/Benachrichtigungen.h"
#include "platform/Dateinamenform.h"
#include "platform/FileBytes.h"
#include "platform/Logging.h"
#include "platform/Mailprogramm.h"
#include "platform/widgets/Alerts.h"
#include "platform/widgets/Popover.h"
#include "store/Applikationskonfiguration.h"
#include "store/Datenmodell.h"
#include "store/DatenmodellApplikation.h"
#include "store/DatenmodellServereinstellungen.h"
#include "transfer/FTPClient.h"
#include "transfer/FTPServerablage.h"
#include "views/Fensterrahmen.h"
#include "views/Segmentschalter.h"
#include "views/TextFieldNotify.h"
#include "views/Textbausteinauswahl.h"

namespace {

// Used both to look the folder up in a server listing and to create it, so the two always agree on
// the spelling.
const QString kArbeitsauftraegeNeu = QStringLiteral("ArbeitsauftraegeNeu");

// Asks the thread it runs on, so the answer is about the upload only when called from the worker,
// as execFTPversandIntern does between its server steps.
bool abgebrochen() {
    const QThread* t = QThread::currentThread();
    return t && t->isInterruptionRequested();
}

// A small busy display, hidden until a send begins.
QProgressBar* aktivitaet(QWidget* eltern, const char* name) {
    auto* p = new QProgressBar(eltern);
    p->setObjectName(QString::fromLatin1(name));
    // Minimum and maximum both 0 make Qt show a moving busy bar instead of a percentage; the
    // length of a send is not known beforehand.
    p->setRange(0, 0);
    p->setMaximumWidth(60);
    p->hide();
    return p;
}

}  // namespace

// Builds the two groups and the cancel button, connects them, and loads the stored values last,
// because windowDidLoad writes to nearly all of the widgets created here.
DirektversandController::DirektversandController(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("direktversandController"));
    setWindowTitle(QStringLiteral("Direktversand"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* mail = new QGroupBox(QStringLiteral("Interner Mailversand"), this);
    auto* mailForm = new QFormLayout(mail);
    mitarbeiterInternerMailversand_ = new TextFieldNotify(mail);
    mitarbeiterInternerMailversand_->setObjectName(
        QStringLiteral("mitarbeiterInternerMailversand"));
    mitarbeiterMailInternerMailversand_ = new QLineEdit(mail);
    mitarbeiterMailInternerMailversand_->setObjectName(
        QStringLiteral("mitarbeiterMailInternerMailversand"));
    nachrichtentextMailIntern_ = new QPlainTextEdit(mail);
    nachrichtentextMailIntern_->setObjectName(QStringLiteral("nachrichtentextMailIntern"));
    // Tab moves on to the next field instead of putting a tab character into the message.
    nachrichtentextMailIntern_->setTabChangesFocus(true);
    interneMailAktiv_ = aktivitaet(mail, "interneMailAktiv");
    internerMailversand_ = new QPushButton(QStringLiteral("Per Mail senden"), mail);
    internerMailversand_->setObjectName(QStringLiteral("internerMailversand"));
    mailForm->addRow(QStringLiteral("Mitarbeiter:"), mitarbeiterInternerMailversand_);
    mailForm->addRow(QStringLiteral("E-Mail:"), mitarbeiterMailInternerMailversand_);
    mailForm->addRow(QStringLiteral("Nachricht:"), nachrichtentextMailIntern_);
    auto* mailZeile = new QHBoxLayout;
    mailZeile->addWidget(interneMailAktiv_);
    mailZeile->addStretch(1);
    mailZeile->addWidget(internerMailversand_);
    mailForm->addRow(mailZeile);
    layout->addWidget(mail);

    auto* ftp = new QGroupBox(QStringLiteral("ftp-Versand"), this);
    auto* ftpForm = new QFormLayout(ftp);
    mitarbeiterFTPversand_ = new TextFieldNotify(ftp);
    mitarbeiterFTPversand_->setObjectName(QStringLiteral("mitarbeiterFTPversand"));
    mitarbeiterFTPversandURL_ = new QLineEdit(ftp);
    mitarbeiterFTPversandURL_->setObjectName(QStringLiteral("mitarbeiterFTPversandURL"));
    direktversandFTPverzeichnisAutoManuell_ =
        new Segmentschalter(QStringLiteral("Automatisch"), QStringLiteral("Manuell"), ftp);
    direktversandFTPverzeichnisAutoManuell_->setObjectName(
        QStringLiteral("direktversandFTPverzeichnisAutoManuell"));
    direktversandFTPverzeichnis_ = new TextFieldNotify(ftp);
    direktversandFTPverzeichnis_->setObjectName(QStringLiteral("direktversandFTPverzeichnis"));
    direktversandFTPverzeichnisAutomatisch_ = new QLineEdit(ftp);
    direktversandFTPverzeichnisAutomatisch_->setObjectName(
        QStringLiteral("direktversandFTPverzeichnisAutomatisch"));
    // This field shows the automatic folder as placeholder text and its own text stays empty.
    // aktionFTPUpload therefore reads placeholderText(), not text().
    direktversandFTPverzeichnisAutomatisch_->setReadOnly(true);
    direktversandFTPverzeichnisAutomatisch_->setFocusPolicy(Qt::NoFocus);
    ftpAktiv_ = aktivitaet(ftp, "ftpAktiv");
    ftpVersand_ = new QPushButton(QStringLiteral("Per ftp senden"), ftp);
    ftpVersand_->setObjectName(QStringLiteral("ftpVersand"));
    ftpForm->addRow(QStringLiteral("Mitarbeiter:"), mitarbeiterFTPversand_);
    ftpForm->addRow(QStringLiteral("Server:"), mitarbeiterFTPversandURL_);
    ftpForm->addRow(QStringLiteral("Verzeichnis:"), direktversandFTPverzeichnisAutoManuell_);
    // Both folder fields share one form row; aktionFTPverzeichnisManuellGeaendert shows the one
    // that fits the switch.
    auto* ordner = new QVBoxLayout;
    ordner->addWidget(direktversandFTPverzeichnis_);
    ordner->addWidget(direktversandFTPverzeichnisAutomatisch_);
    ftpForm->addRow(QString(), ordner);
    auto* ftpZeile = new QHBoxLayout;
    ftpZeile->addWidget(ftpAktiv_);
    ftpZeile->addStretch(1);
    ftpZeile->addWidget(ftpVersand_);
    ftpForm->addRow(ftpZeile);
    layout->addWidget(ftp);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    abbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen_->setObjectName(QStringLiteral("abbrechen"));
    abbrechen_->setAutoDefault(false);
    unten->addWidget(abbrechen_);
    layout->addLayout(unten);

    // Buttons in a QDialog are auto-default unless told otherwise, so without this, Return in one
    // of the line edits could start a send.
    internerMailversand_->setAutoDefault(false);
    ftpVersand_->setAutoDefault(false);
    connect(internerMailversand_, &QPushButton::clicked, this,
            &DirektversandController::aktionMailVersenden);
    connect(ftpVersand_, &QPushButton::clicked, this, &DirektversandController::aktionFTPUpload);
    connect(abbrechen_, &QPushButton::clicked, this, &DirektversandController::aktionAbbrechen);
    connect(direktversandFTPverzeichnisAutoManuell_, &Segmentschalter::geaendert, this,
            &DirektversandController::aktionFTPverzeichnisManuellGeaendert);
    // The two name fields are picked, never typed into.
    for (QLineEdit* feld : {static_cast<QLineEdit*>(mitarbeiterInternerMailversand_),
                            static_cast<QLineEdit*>(mitarbeiterFTPversand_)}) {
        // Read-only fields still get key events, which is how eventFilter can turn typing into
        // opening the picker.
        feld->setReadOnly(true);
        feld->installEventFilter(this);
    }

    // The timer looks for the worker's end every 300 ms. Its running state is also what
    // uploadLaeuft reports, so starting and stopping it marks the beginning and end of an upload.
    ftpThreadTimer_ = new QTimer(this);
    ftpThreadTimer_->setInterval(300);
    connect(ftpThreadTimer_, &QTimer::timeout, this, &DirektversandController::timerFTPVersand);

    // A field that gets the focus reports itself here, which opens its picker. The registration is
    // taken back in schliessen and in the destructor.
    Benachrichtigungen::zentrale().beobachten(
        Benachrichtigung::BecomeFirstResponder, this,
        [this](QObject* objekt) { notificationBecomeFirstReponder(objekt); });
    windowDidLoad();
}

// Unregisters first, so that no focus message can open a new picker while the window is being
// taken down.
DirektversandController::~DirektversandController() {
    Benachrichtigungen::zentrale().entfernen(this);
    // An open picker goes first: its end must not reach a window that is half destroyed.
    Popover::stillSchliessen(textauswahl_, this, true);
    ftpThread_.abbrechen();
}

// Runs the window modally and returns when it has closed. schliessen ends it with 0 after a send
// as well as after a cancel, so the result does not tell whether the report was sent.
int DirektversandController::ausfuehren(QWidget* eltern) {
    DirektversandController fenster(eltern);
    return fenster.exec();
}

// Restores the window's place even without an active application; the fields are filled only when
// there is one.
void DirektversandController::windowDidLoad() {
    Fensterrahmen::setzen(this, Datenmodell::datenmodell().rectDirektversand());
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    if (!k) return;
    const auto m = k->datenmodell();
    mitarbeiterInternerMailversand_->setText(m->mitarbeiterInternerMailversand());
    mitarbeiterMailInternerMailversand_->setText(m->mitarbeiterMailInternerMailversand());
    mitarbeiterFTPversand_->setText(m->mitarbeiterFTPversand());
    mitarbeiterFTPversandURL_->setText(m->mitarbeiterFTPversandURL());
    // uebernehmen does not write the message text back: what is changed here goes into the mail
    // sent from this window and not into the model.
    nachrichtentextMailIntern_->setPlainText(m->nachrichtentextMailInternAusgabe());
    // User and password have no field in the window. They are kept in members, replaced when
    // another ftp colleague is picked, and stored again by uebernehmen.
    user_ = m->mitarbeiterFTPversandUser();
    passwd_ = m->mitarbeiterFTPversandPasswd();
    // Segment 0 is the automatic folder, segment 1 the manual one; the same numbers are tested
    // wherever the switch is read.
    direktversandFTPverzeichnisAutoManuell_->setSelectedSegment(
        m->direktversandFTPverzeichnisManuell() ? 1 : 0);
    direktversandFTPverzeichnis_->setText(m->direktversandFTPverzeichnis());
    // The automatic folder is the application's name.
    direktversandFTPverzeichnisAutomatisch_->setPlaceholderText(k->name());
    // Called directly so that the visible folder field fits the segment just set; it must come
    // after setSelectedSegment.
    aktionFTPverzeichnisManuellGeaendert();
}

void DirektversandController::aktionFTPverzeichnisManuellGeaendert() {
    const bool manuell = direktversandFTPverzeichnisAutoManuell_->selectedSegment() == 1;
    direktversandFTPverzeichnisAutomatisch_->setVisible(!manuell);
    direktversandFTPverzeichnis_->setVisible(manuell);
    if (!manuell) direktversandFTPverzeichnis_->clearFocus();
}

// Writes the entries to the model before each send, so that the archive files and the mail texts
// are made from the current state, and again on closing. A cancelled window therefore keeps its
// entries too.
void DirektversandController::uebernehmen() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    m->setMitarbeiterInternerMailversand(mitarbeiterInternerMailversand_->text());
    m->setMitarbeiterMailInternerMailversand(mitarbeiterMailInternerMailversand_->text());
    m->setMitarbeiterFTPversand(mitarbeiterFTPversand_->text());
    m->setMitarbeiterFTPversandURL(mitarbeiterFTPversandURL_->text());
    m->setMitarbeiterFTPversandUser(user_);
    m->setMitarbeiterFTPversandPasswd(passwd_);
    m->setDirektversandFTPverzeichnisManuell(
        direktversandFTPverzeichnisAutoManuell_->selectedSegment() == 1);
    m->setDirektversandFTPverzeichnis(direktversandFTPverzeichnis_->text());
    // The history gets the manual field's text whichever way the switch stands.
    if (const auto h = m->historieDirektversandFTPverzeichnisManuell())
        DatenmodellApplikation::historieAktualisieren(*h, direktversandFTPverzeichnis_->text());
}

// ---- Pickers ----

bool DirektversandController::eventFilter(QObject* objekt, QEvent* ereignis) {
    // The picker opens on the first printable character, a space included. Return, Tab and Escape
    // carry control characters and arrow keys carry no text, so these pass on to the dialog.
    if ((objekt == mitarbeiterInternerMailversand_ || objekt == mitarbeiterFTPversand_) &&
        ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        // Typing opens the picker; Tab and the window's keys keep their meaning.
        if (!taste->text().isEmpty() && taste->text().at(0).isPrint()) {
            if (!textauswahl_) mitarbeiterauswahlEinblenden(objekt == mitarbeiterFTPversand_);
            // The key is consumed even when a picker is already open or there is nothing to pick
            // from; it is not passed on as search text.
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Ignored while a picker is open, since the focus moves again when one is shown, and after closing
// has begun, since a picker opened then would belong to a window on its way out.
void DirektversandController::notificationBecomeFirstReponder(QObject* objekt) {
    if (textauswahl_ || geschlossen_) return;
    if (objekt == mitarbeiterInternerMailversand_)
        mitarbeiterauswahlEinblenden(false);
    else if (objekt == mitarbeiterFTPversand_)
        mitarbeiterauswahlEinblenden(true);
    else if (objekt == direktversandFTPverzeichnis_)
        verzeichnishistorieEinblenden();
}

namespace {

// Shared set-up for the colleague and folder pickers. Rows cannot be deleted from it, and the
// given delegate receives the choice in textbausteinauswahlFertig.
Textbausteinauswahl* picker(const QList<QStringList>& zeilen, TextbausteinauswahlDelegat* delegat,
                            const QString& ueberschrift, const QString& suchtext) {
    auto* auswahl = new Textbausteinauswahl;
    auswahl->setAuswahl({zeilen});
    auswahl->setLoeschbar(false);
    auswahl->aktualisieren();
    auswahl->setDelegate(delegat);
    auswahl->ueberschrift()->setText(ueberschrift);
    auswahl->suche()->setText(suchtext);
    // The remembered search text is put in by code, so the search is started by hand; with no text
    // the list is left as it is.
    if (!suchtext.isEmpty()) auswahl->aktionSuche();
    return auswahl;
}

}  // namespace

// Opens the colleague list for one of the two name fields: the server settings' list for ftp, the
// model's own for mail. With a missing or empty list nothing opens and the field keeps its text.
void DirektversandController::mitarbeiterauswahlEinblenden(bool ftp) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m || textauswahl_) return;
    const auto liste = ftp ? m->server()->mitarbeiterauswahlFTP() : m->mitarbeiterauswahl();
    if (!liste || liste->isEmpty()) return;
    QLineEdit* feld = ftp ? static_cast<QLineEdit*>(mitarbeiterFTPversand_)
                          : static_cast<QLineEdit*>(mitarbeiterInternerMailversand_);
    auto* auswahl = picker(*liste, this, m->ueberschriftNameAusgabe(), m->suchtextMitarbeiter());
    // Both members are set before the popover is shown. Showing it moves the focus, and
    // notificationBecomeFirstReponder must by then see that a picker is open.
    textauswahl_ = auswahl;
    eingabekontext_ = feld;
    QFrame* popover = auswahl->createPopover();
    // However the popover ends, its destruction clears both members; otherwise the guard at the
    // top would keep the next picker from opening.
    connect(popover, &QObject::destroyed, this, [this] {
        textauswahl_.clear();
        eingabekontext_.clear();
    });
    // A fifth wider than the field but at least 250: a field of 200 gives 240 and so 250, one of
    // 300 gives 360. The height is 400, or what hoeheUnter returns for the field if that is less.
    const int breite = std::max(250, int(1.2 * feld->width()));
    auswahl->popoverZeigen(feld, std::min(400, Textbausteinauswahl::hoeheUnter(feld)), breite);
}

// Offers folders used before. Unlike the name fields this one stays editable, so with no history
// the user simply types.
void DirektversandController::verzeichnishistorieEinblenden() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m || textauswahl_) return;
    const auto historie = m->historieDirektversandFTPverzeichnisManuell();
    if (!historie || historie->isEmpty()) return;
    QList<QStringList> zeilen;
    // Each folder becomes a row with one column, so that textbausteinauswahlFertig finds it at
    // index 0 as it finds a colleague's name.
    for (const QString& eintrag : *historie) zeilen.append(QStringList{eintrag});
    auto* auswahl = picker(zeilen, this, QStringLiteral("Verzeichnis"), QString());
    textauswahl_ = auswahl;
    eingabekontext_ = direktversandFTPverzeichnis_;
    QFrame* popover = auswahl->createPopover();
    connect(popover, &QObject::destroyed, this, [this] {
        textauswahl_.clear();
        eingabekontext_.clear();
    });
    QLineEdit* feld = direktversandFTPverzeichnis_;
    auswahl->popoverZeigen(feld, std::min(400, Textbausteinauswahl::hoeheUnter(feld)),
                           std::max(250, int(1.2 * feld->width())));
}

// Takes over the chosen row for the field that opened the picker. A choice is accepted only from
// the picker open now; a late call from an earlier one would otherwise fill the wrong field.
void DirektversandController::textbausteinauswahlFertig(Textbausteinauswahl* auswahl,
                                                        const QStringList& eintrag) {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m || !auswahl || auswahl != textauswahl_ || !eingabekontext_) return;
    if (eingabekontext_ == mitarbeiterInternerMailversand_) {
        m->setSuchtextMitarbeiter(auswahl->suche()->text());
        // The mail address is the sixth column. A row with five columns or fewer empties the
        // field, so that the previous colleague's address does not stay beside the new name.
        mitarbeiterMailInternerMailversand_->setText(eintrag.size() >= 6 ? eintrag.at(5)
                                                                         : QString());
    } else if (eingabekontext_ == mitarbeiterFTPversand_) {
        m->setSuchtextMitarbeiter(auswahl->suche()->text());
        // For ftp the columns are name, server, user and password. value() gives an empty string
        // for a missing column, so a short row also replaces all of the earlier account.
        mitarbeiterFTPversandURL_->setText(eintrag.value(1));
        // The account's own user and password, empty ones included.
        user_ = eintrag.value(2);
        passwd_ = eintrag.value(3);
    }
    eingabekontext_->setText(eintrag.value(0));
}

// ---- Archive files ----

bool DirektversandController::archivdateienErzeugen() {
    // Writes XML, PDF and CSV for the current report and succeeds only when all three exist. The
    // names come from pdfFilename_, the entry the archive assigns. The members filled here are
    // what the mail, the upload and the marking as sent use afterwards.
    const auto k = Datenmodell::datenmodell().aktiveApplikation();
    const auto m = k ? k->datenmodell() : nullptr;
    const auto bericht = m ? m->aktuellerBericht() : nullptr;
    if (!bericht) return false;
    auftraggeber_ = bericht->getAdressat();
    // A retry (from this window or another) takes up the report's unfinished entry.
    const auto name = m->archiv()->stundenzettelFuerBericht(
        auftraggeber_, bericht->berichtNrAktuell(), bericht->berichtNrOrig());
    // Cleared before the name is checked, so a failed attempt leaves no names or bytes of an
    // earlier one behind.
    pdfFilename_.clear();
    dateinameXML_.clear();
    pfadXML_.clear();
    xml_.clear();
    if (!name) return false;
    pdfFilename_ = *name;

    // The XML first: an entry cut short names its report, and the next attempt completes it.
    const auto xml = archiviereXML();
    pfadXML_ = xml.value_or(QString());
    // The upload sends the bytes read back from the archive, so server and archive hold the same
    // file. If reading fails, xml_ stays empty and the check further down makes the whole step
    // fail.
    if (xml) {
        QFile f(*xml);
        if (f.open(QIODevice::ReadOnly)) xml_ = f.readAll();
    }

    PDFGenerator generator(PDFSchnappschuss::aktuellerBericht());
    // One pair of empty arguments is passed for each active signature. The second signature counts
    // here only when the first is active as well.
    std::optional<QByteArray> pdf;
    if (m->unterschriftAktiv() && m->unterschrift2aktiv())
        pdf = generator.generierePDF(QImage(), QString(), QImage(), QString());
    else if (m->unterschriftAktiv())
        pdf = generator.generierePDF(QImage(), QString());
    else
        pdf = generator.generierePDF();
    const auto pfadPDF = m->archiv()->getDateipfad(auftraggeber_, pdfFilename_);
    // Writing is tried only with both a finished PDF and a path; a failure is remembered while the
    // remaining steps still run.
    bool ok = pdf && pfadPDF && AtomicFile::write(*pfadPDF, *pdf);
    qCInfo(lcGui).noquote()
        << QStringLiteral("pdfgen: %1 - %2").arg(pfadPDF.value_or(pdfFilename_)).arg(ok ? 1 : 0);

    if (!xml || xml_.isEmpty()) ok = false;
    // Called whatever ok says by now, so the CSV is attempted even after the XML or PDF has
    // failed.
    if (!archiviereCSV()) ok = false;
    return ok;
}

// Needs an active model and the auftraggeber_ and pdfFilename_ set by archivdateienErzeugen. It
// also sets dateinameXML_, from which the mail attachment gets its name. The path comes back only
// when the file was written.
std::optional<QString> DirektversandController::archiviereXML() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    dateinameXML_ = Archiv::getXMLName(pdfFilename_);
    const auto pfad = m->archiv()->getDateipfad(auftraggeber_, dateinameXML_);
    XMLGenerator generator;
    const bool ok =
        pfad &&
        generator.generiereXML(
            *pfad, m->unterschriftAktiv() ? std::optional<QString>(QString()) : std::nullopt,
            m->unterschrift2aktiv() ? std::optional<QString>(QString()) : std::nullopt);
    qCInfo(lcGui).noquote()
        << QStringLiteral("xmlgen: %1 - %2").arg(pfad.value_or(dateinameXML_)).arg(ok ? 1 : 0);
    return ok ? pfad : std::nullopt;
}

// Works like archiviereXML with the same preconditions, but keeps no name or path: the CSV is only
// archived and is not sent from this window.
std::optional<QString> DirektversandController::archiviereCSV() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const QString name = Archiv::getCSVName(pdfFilename_);
    const auto pfad = m->archiv()->getDateipfad(auftraggeber_, name);
    CSVGenerator generator;
    const bool ok =
        pfad &&
        generator.generiereCSV(
            *pfad, m->unterschriftAktiv() ? std::optional<QString>(QString()) : std::nullopt,
            m->unterschrift2aktiv() ? std::optional<QString>(QString()) : std::nullopt);
    qCInfo(lcGui).noquote()
        << QStringLiteral("csvgen: %1 - %2").arg(pfad.value_or(name)).arg(ok ? 1 : 0);
    return ok ? pfad : std::nullopt;
}

// ---- Sending ----

void DirektversandController::knoepfeAktiv(bool aktiv) {
    internerMailversand_->setEnabled(aktiv);
    ftpVersand_->setEnabled(aktiv);
}

// Stores, archives, copies the XML as attachment, hands the message over and only then marks the
// report as sent. Each failure shows its message and leaves the window open for another try.
void DirektversandController::aktionMailVersenden() {
    // Archiving would overwrite names and bytes that the running upload still needs, so a mail has
    // to wait for its end.
    if (uploadLaeuft()) return;
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    uebernehmen();
    interneMailAktiv_->show();
    if (!archivdateienErzeugen()) {
        interneMailAktiv_->hide();
        Alerts::hinweis(this, QStringLiteral("Archiv"),
                        QStringLiteral("Fehler bei der Archivierung"));
        return;
    }
    // The attachment folder holds only this message's attachment; a link in its place is
    // removed, never followed, and the copy's name is one safe file name.
    const QString anhang =
        Vorschauversand::anhangordnerVorbereiten(Datenmodell::datenmodell().pfad());
    const QString kopie = Vorschauversand::kopieren(
        pfadXML_, anhang,
        Vorschauversand::anhangname(m->nachrichtenanhangMailAusgabe(), dateinameXML_));
    Mailnachricht nachricht;
    nachricht.betreff = m->nachrichtenbetreffMailAusgabe();
    nachricht.inhalt = nachrichtentextMailIntern_->toPlainText();
    nachricht.an = {mitarbeiterMailInternerMailversand_->text()};
    nachricht.anhaenge = {kopie};
    // A message without its only attachment is no hand-over.
    const bool uebergeben = !kopie.isEmpty() && Mailprogramm::uebergeben(nachricht);
    interneMailAktiv_->hide();
    if (!uebergeben) {
        // Nothing was handed over: the archived report stays as not yet sent.
        Alerts::hinweis(this, QStringLiteral("Direktversand"),
                        QStringLiteral("Die Nachricht konnte nicht an das E-Mail-Programm "
                                       "übergeben werden."));
        return;
    }
    // By now the message is with the mail program. If marking fails, the window stays open and the
    // report stays the current one, since erfolg is not reached.
    if (!m->archiv()->versendungStundenzettelIntern(pdfFilename_, auftraggeber_)) {
        markierfehler();
        return;
    }
    erfolg();
}

// Checks the number, archives, and copies all the worker needs out of the widgets before starting
// it, because widgets may be used only on the window's thread. The result is taken up later by
// timerFTPVersand.
void DirektversandController::aktionFTPUpload() {
    if (uploadLaeuft()) return;
    uebernehmen();
    const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
    // Without a current report an empty number is passed, so that case is settled by the same name
    // check.
    const auto dateiname =
        FTPServerablage::berichtDateiname(bericht ? bericht->berichtNrAktuell() : QString());
    if (!dateiname) {
        // Neither archived nor uploaded under a name without a number.
        Alerts::hinweis(this, QStringLiteral("Direktversand"),
                        FTPServerablage::ohneBerichtsnummer());
        return;
    }
    ftpAktiv_->show();
    if (!archivdateienErzeugen()) {
        ftpAktiv_->hide();
        Alerts::hinweis(this, QStringLiteral("Archiv"),
                        QStringLiteral("Fehler bei der Archivierung"));
        return;
    }
    // Off until timerFTPVersand has seen the worker finish and switches them on again.
    knoepfeAktiv(false);
    // Shared with the worker's job, so the client lives as long as the job although this method
    // returns at once.
    auto ftp = std::make_shared<FTPClient>();
    ftp->setTimeout(20.0);
    ftp->setUser(user_);
    ftp->setPasswd(passwd_);
    baseURL_ = FTPClient::verzeichnisURL(mitarbeiterFTPversandURL_->text());
    verzeichnisFTP_ = direktversandFTPverzeichnisAutoManuell_->selectedSegment() != 0
                          ? direktversandFTPverzeichnis_->text()
                          : direktversandFTPverzeichnisAutomatisch_->placeholderText();
    dateinameFTP_ = *dateiname;
    // Every outcome is reset before the start. The worker sets them and timerFTPVersand reads them
    // only once the worker has finished, so an early return in the worker simply reads as a
    // failure.
    ftpVersandOK_ = false;
    ftpBelegt_ = false;
    ablehnung_.clear();
    abbruchGewuenscht_ = false;
    ftpThread_.starten([this, ftp] {
        // Without a usable server address nothing is transferred and the flags stay false, which
        // ends in the general error message.
        if (baseURL_) execFTPversandIntern(*ftp);
        ablehnung_ = ftp->ablehnungssatz();
    });
    ftpThreadTimer_->start();
}

// Runs on the worker. It returns at the first step that fails, and only the final put can set
// ftpVersandOK_. Throughout, listing holds the content of the folder ziel points to.
void DirektversandController::execFTPversandIntern(FTPClient& ftp) {
    // A failed listing has no value, which is different from an empty folder; without it nothing
    // is created on the server.
    auto listing = ftp.ls(baseURL_);
    if (!listing || abgebrochen()) return;
    std::optional<QUrl> ziel = baseURL_;
    if (!verzeichnisFTP_.isEmpty()) {
        // "Nord/Ost" is the folder "Ost" in "Nord", each made when missing; a segment the
        // server could take as a command or another path fails the upload.
        const auto ordnerpfad = FTPServerablage::ordnerpfad(verzeichnisFTP_);
        if (!ordnerpfad) return;
        for (const QString& segment : *ordnerpfad) {
            ziel = FTPClient::unterverzeichnisURL(*ziel, segment);
            if (!ziel) return;
            if (!listing->contains(segment)) {
                if (!ftp.mkdir(ziel)) return;
                // A folder just made is empty, so an empty list stands in for another request.
                // With "Nord/Ost" and only "Nord" present: the base lists "Nord", "Nord" is listed
                // and lacks "Ost", "Ost" is made and counts as empty.
                listing = QStringList();
            } else {
                listing = ftp.ls(ziel);
                if (!listing) return;
            }
            if (abgebrochen()) return;
        }
    }
    const auto ordner = FTPClient::unterverzeichnisURL(*ziel, kArbeitsauftraegeNeu);
    if (!ordner) return;
    // If the folder has just been made it cannot hold a file of this name yet, so the comparison
    // is needed only in the other branch.
    if (!listing->contains(kArbeitsauftraegeNeu)) {
        if (!ftp.mkdir(ordner) || abgebrochen()) return;
    } else {
        // A file of this name there is an order the colleague has not fetched yet (another
        // office's report of the same number): it is never overwritten. A server that ignores
        // case takes "R1.xml" for "r1.xml".
        const auto auftraege = ftp.ls(ordner);
        // If the content cannot be read the upload stops, as it would be unknown whether the name
        // is taken.
        if (!auftraege || abgebrochen()) return;
        if (std::any_of(auftraege->cbegin(), auftraege->cend(), [this](const QString& name) {
                return Dateinamenform::gleich(name, dateinameFTP_);
            })) {
            ftpBelegt_ = true;
            return;
        }
    }
    const auto datei = FTPClient::dateiURL(*ordner, dateinameFTP_);
    if (!datei) return;
    // A cancel is not looked at here after put has begun; its result decides whether the report
    // counts as sent.
    ftpVersandOK_ = ftp.put(datei, xml_);
}

// True from the start until timerFTPVersand has taken up the result, not just while the worker
// runs. No second send can slip in between the worker's end and its evaluation.
bool DirektversandController::uploadLaeuft() const { return ftpThreadTimer_->isActive(); }

// Only waits for the worker. The result is still applied by timerFTPVersand, so uploadLaeuft can
// stay true afterwards.
bool DirektversandController::uploadAbwarten(int ms) {
    return ftpThread_.warten(std::chrono::milliseconds(ms));
}

void DirektversandController::timerFTPVersand() {
    // Nothing is applied while an alert over this window (the cancel question) is open; the
    // window's own modal run does not count.
    const QWidget* modal = QApplication::activeModalWidget();
    // Returning leaves the timer running, so the same check is made again at the next tick.
    if ((modal && modal != this) || !ftpThread_.fertig()) return;
    // Stopped before an alert can open: an alert runs its own event loop, in which further ticks
    // would handle the same result again.
    ftpThreadTimer_->stop();
    ftpAktiv_->hide();
    knoepfeAktiv(true);
    const auto m = Datenmodell::datenmodell().aktivesModell();
    if (!m) return;
    // The order of the cases matters: success counts before a cancel, a cancel closes without an
    // error message, and then the specific reasons come before the general one.
    if (ftpVersandOK_) {
        // Also after a cancel: the report reached the colleague and must not stay open.
        if (!m->archiv()->versendungStundenzettelFTP(pdfFilename_, auftraggeber_)) {
            markierfehler();
            // After a cancel the input fields and buttons are disabled, so the window must close
            // here; otherwise it stays open after the message.
            if (abbruchGewuenscht_) schliessen();
            return;
        }
        erfolg();
        return;
    }
    if (abbruchGewuenscht_) {
        // Cancelled before the file arrived: the archive keeps it as not yet sent.
        schliessen();
        return;
    }
    // The window stays open and the report is unchanged, so that it can be given another number.
    // The message names the file found on the server and the report's own number.
    if (ftpBelegt_) {
        const auto bericht = Datenmodell::datenmodell().aktuellerBericht();
        Alerts::hinweis(
            this, QStringLiteral("Direktversand"),
            QStringLiteral("Im Ordner 'ArbeitsauftraegeNeu' des ftp-Servers liegt bereits ein "
                           "noch nicht abgeholter Arbeitsauftrag unter dem Namen '%1'. Damit er "
                           "nicht überschrieben wird, wurde der Bericht '%2' nicht übertragen. "
                           "Bitte vergeben Sie dem Bericht eine andere Berichtsnummer und "
                           "versenden Sie ihn erneut.")
                .arg(dateinameFTP_, bericht ? bericht->berichtNrAktuell() : QString()));
        qCInfo(lcGui).noquote()
            << QStringLiteral("Direktversand ftp-Fehler: %1: belegt").arg(pdfFilename_);
        return;
    }
    if (!ablehnung_.isEmpty()) {
        // Refused for the connection's protection: a retry would be refused alike; the
        // sentence says what changed and where to trust the new key.
        Alerts::hinweis(this, QStringLiteral("Direktversand"), ablehnung_);
        qCInfo(lcGui).noquote()
            << QStringLiteral("Direktversand ftp-Fehler: %1: abgelehnt").arg(pdfFilename_);
        return;
    }
    Alerts::hinweis(this, QStringLiteral("Direktversand"),
                    QStringLiteral("Der Direktversand per ftp konnte nicht vollständig "
                                   "durchgeführt werden. Bitte versuchen Sie den Vorgang zu "
                                   "wiederholen und prüfen Sie ggf. die ftp-Servereinstellungen."));
    // The archived report stays, as not yet sent: a failed upload never takes a report away.
    qCInfo(lcGui).noquote() << QStringLiteral("Direktversand ftp-Fehler: %1: 0").arg(pdfFilename_);
}

// Reports that a report already handed over or uploaded could not be marked in the archive. It
// only informs; the caller decides whether the window closes. Without a model the message names
// auftraggeber_ in place of the folder.
void DirektversandController::markierfehler() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    Alerts::hinweis(this, QStringLiteral("Fehler bei der Archivierung"),
                    QStringLiteral("Der Bericht konnte nicht im Archiv abgelegt werden. Bitte "
                                   "prüfen Sie, dass das Verzeichnis '%1' beschrieben werden kann.")
                        .arg(m ? m->archiv()->getPfad(auftraggeber_) : auftraggeber_));
}

// Follows a report that was delivered and marked: records its number, decides what is edited next
// and closes the window.
void DirektversandController::erfolg() {
    const auto m = Datenmodell::datenmodell().aktivesModell();
    const auto bericht = m ? m->aktuellerBericht() : nullptr;
    if (!bericht) {
        schliessen();
        return;
    }
    m->setLetzteVersendeteBerichtNr(bericht->berichtNrAktuell());
    // A report made from a work order joins the processed ones before it may be taken out of the
    // open list below.
    if (bericht->arbeitsauftrag()) m->arbeitsauftraegeBearbeitet()->append(bericht);
    // With one open report there is no question, because removing it would leave none to continue
    // with: a new one is made. With three and the answer "Nein", the sent one is removed and the
    // last of the remaining two, index 1, becomes current.
    bool neu = m->stundenberichte()->size() <= 1;
    // The result is the index of the button, so 0 is "Ja"; another result keeps to the open
    // reports.
    if (!neu)
        neu = Alerts::zeigen(this, QStringLiteral("Fortsetzung der Bearbeitung"),
                             QStringLiteral("Anlegen eines neuen Berichts?"),
                             {QStringLiteral("Ja"), QStringLiteral("Nein")}) == 0;
    if (neu) {
        m->neuerBericht(true);
    } else {
        // Removed before the last entry is looked up, otherwise the report just sent could be
        // chosen again.
        m->stundenberichte()->removeOne(bericht.get());
        m->setAktuellerBericht(m->stundenberichte()->at(m->stundenberichte()->size() - 1));
    }
    schliessen();
}

// The one way out for the cancel button, Escape and the window's close button. Without an upload
// it closes at once; otherwise it asks, and timerFTPVersand closes the window when the worker has
// ended.
void DirektversandController::aktionAbbrechen() {
    if (!uploadLaeuft()) {
        schliessen();
        return;
    }
    // The cancel is already under way; asking again would change nothing.
    if (abbruchGewuenscht_) return;
    if (Alerts::zeigen(this, QStringLiteral("Transfer abbrechen"),
                       QStringLiteral("Soll der laufende Transfer abgebrochen werden?"),
                       {QStringLiteral("Ja"), QStringLiteral("Nein")}) != 0)
        return;
    // The window waits for the worker: a file that still reached the server counts as sent.
    abbruchGewuenscht_ = true;
    ftpThread_.abbrechen();
    // Nothing more can be entered or started while the worker winds down. This includes the cancel
    // button, and findChildren reaches the widgets inside the groups as well.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) ||
            qobject_cast<QPlainTextEdit*>(w) || qobject_cast<Segmentschalter*>(w))
            w->setEnabled(false);
    }
}

// Saves position and entries, gives up notifications and picker, and ends the modal run. The flag
// is set first, so a second call during these steps returns at once and focus changes open no
// picker.
void DirektversandController::schliessen() {
    if (geschlossen_) return;
    geschlossen_ = true;
    Datenmodell::datenmodell().setRectDirektversand(QRectF(geometry()));
    uebernehmen();
    Benachrichtigungen::zentrale().entfernen(this);
    Popover::stillSchliessen(textauswahl_, this);
    textauswahl_.clear();
    eingabekontext_.clear();
    done(0);
}

// QDialog calls this for Escape and would hide the window at once; here it takes the same path as
// the cancel button.
void DirektversandController::reject() { aktionAbbrechen(); }

void DirektversandController::closeEvent(QCloseEvent* ereignis) {
    if (geschlossen_) {
        QDialog::closeEvent(ereignis);
        return;
    }
    // The event is refused and the decision left to aktionAbbrechen: the window goes when
    // schliessen calls done, which may be much later if an upload is running.
    ereignis->ignore();
    aktionAbbrechen();
}
