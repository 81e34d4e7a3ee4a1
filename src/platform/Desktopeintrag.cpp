/*
 * Finds the desktop entry registered for a MIME type, reads it and turns its Exec value into a
 * program with arguments. The ID from standardanwendung goes to laden, which locates the file and
 * hands its bytes to ausText; that fills werte_, from which name, imTerminal and befehlszeile
 * read. Exec text is decoded in three stages whose order matters: string escapes while parsing,
 * then quotes in argumente, then field codes in befehlszeile. As the file path goes in last,
 * blanks or quotes in it cannot split an argument.
 */
#include "platform/Desktopeintrag.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/Logging.h"

namespace {

constexpr int kFristMs = 10000;
// A desktop entry is a few kilobytes; anything far larger is no entry.
constexpr qint64 kGroessterEintrag = 1 << 20;

// The escapes of string values: \s, \n, \t, \r and \\. Others stay for the Exec quoting,
// which has escapes of its own.
QString entschluesselt(const QString& wert) {
    static constexpr std::pair<char16_t, char16_t> ersatz[] = {
        {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}, {u'\\', u'\\'}};
    QString ergebnis;
    ergebnis.reserve(wert.size());
    for (qsizetype i = 0; i < wert.size(); ++i) {
        if (wert[i] != u'\\' || i + 1 == wert.size()) {
            ergebnis += wert[i];
            continue;
        }
        // The escaped character is consumed here, so a backslash pair followed by n gives one
        // backslash and the letter n, not a line break.
        const char16_t folgt = wert[++i].unicode();
        const auto* treffer = std::find_if(std::begin(ersatz), std::end(ersatz),
                                           [folgt](const auto& e) { return e.first == folgt; });
        if (treffer != std::end(ersatz)) {
            ergebnis += QChar(treffer->second);
        } else {
            // An unknown escape keeps its backslash, so \$ reaches argumente() unchanged.
            ergebnis += u'\\';
            ergebnis += QChar(folgt);
        }
    }
    return ergebnis;
}

// The IDs a file may have been found under: "a-b-c.desktop" also lies as "a/b-c.desktop" or
// "a/b/c.desktop" in a sub-folder.
QStringList pfadformen(const QString& id) {
    QStringList formen{id};
    QString form = id;
    // Dashes turn into slashes from the left and stay turned, so each form builds on the one
    // before; "a-b/c.desktop" is not tried.
    for (qsizetype i = form.indexOf(u'-'); i >= 0; i = form.indexOf(u'-', i + 1)) {
        form[i] = u'/';
        formen.append(form);
    }
    return formen;
}

}  // namespace

std::optional<QString> Desktopeintrag::standardanwendung(const QString& mimeTyp, QString* grund) {
    const auto melden = [grund](const QString& text) -> std::optional<QString> {
        if (grund) *grund = text;
        return std::nullopt;
    };
    const QString programm = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (programm.isEmpty())
        return melden(QStringLiteral("Das Programm xdg-mime ist nicht installiert."));
    QProcess prozess;
    prozess.setStandardInputFile(QProcess::nullDevice());
    prozess.setStandardErrorFile(QProcess::nullDevice());
    prozess.start(programm, {QStringLiteral("query"), QStringLiteral("default"), mimeTyp});
    // waitForFinished() also returns false when the process did not start, so that case, a
    // timeout, a crash and a non-zero exit code end alike. The caller is blocked meanwhile, up to
    // kFristMs here and again after the kill.
    if (!prozess.waitForFinished(kFristMs) || prozess.exitStatus() != QProcess::NormalExit ||
        prozess.exitCode() != 0) {
        prozess.kill();
        prozess.waitForFinished(kFristMs);
        qCInfo(lcPlatform).noquote()
            << "Desktopeintrag:standardanwendung" << mimeTyp << "- xdg-mime gibt keine Antwort";
        return melden(QStringLiteral("xdg-mime gibt keine Antwort."));
    }
    // One ID, or several separated by ";" of which the first counts.
    const QString id =
        QString::fromUtf8(prozess.readAllStandardOutput()).trimmed().section(u';', 0, 0).trimmed();
    // No output is a valid answer, not a failure: grund becomes empty, by which a caller can tell
    // an unregistered type from an xdg-mime that failed.
    if (id.isEmpty()) return melden(QString());
    return id;
}

std::optional<Desktopeintrag> Desktopeintrag::laden(const QString& id) {
    // An ID is a plain name; slashes come in only through pfadformen(), which puts them in place
    // of dashes.
    if (id.isEmpty() || id.contains(u'/')) return std::nullopt;
    for (const QString& form : pfadformen(id)) {
        const QString pfad = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, form);
        if (pfad.isEmpty()) continue;
        QFile datei(pfad);
        // The first form found decides: if its file cannot be opened or is too large, the
        // remaining forms are not tried.
        if (!datei.open(QIODevice::ReadOnly) || datei.size() > kGroessterEintrag)
            return std::nullopt;
        return ausText(id, pfad, datei.readAll());
    }
    return std::nullopt;
}

Desktopeintrag Desktopeintrag::ausText(const QString& id, const QString& pfad,
                                       const QByteArray& text) {
    Desktopeintrag e;
    e.id_ = id;
    e.pfad_ = pfad;
    bool eintrag = false;
    for (const QByteArray& roh : text.split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(u'#')) continue;
        if (zeile.startsWith(u'[')) {
            // The next group header ends the reading, so a Name or Exec of a later group cannot
            // get into werte_.
            if (eintrag) break;
            eintrag = zeile == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        if (!eintrag || gleich <= 0) continue;
        const QString schluessel = zeile.left(gleich).trimmed();
        // The first of a key counts.
        if (!e.werte_.contains(schluessel))
            e.werte_.insert(schluessel, entschluesselt(zeile.mid(gleich + 1).trimmed()));
    }
    return e;
}

QString Desktopeintrag::name() const {
    // For de_DE the keys tried are Name[de_DE], Name[de] and Name; an empty value counts as
    // missing.
    const QString sprache = QLocale().name();
    for (const QString& schluessel :
         {QStringLiteral("Name[%1]").arg(sprache),
          QStringLiteral("Name[%1]").arg(sprache.section(u'_', 0, 0)), QStringLiteral("Name")}) {
        const QString n = wert(schluessel);
        if (!n.isEmpty()) return n;
    }
    QString n = id_;
    if (n.endsWith(QLatin1String(".desktop"))) n.chop(8);
    return n;
}

bool Desktopeintrag::imTerminal() const {
    return wert(QStringLiteral("Terminal")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
           0;
}

std::optional<QStringList> Desktopeintrag::argumente(const QString& exec) {
    QStringList ergebnis;
    QString aktuell;
    bool inAnfuehrung = false;
    // Tells an empty quoted argument from no argument: "" sets it and yields an empty string,
    // while a run of blanks adds nothing.
    bool begonnen = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inAnfuehrung) {
            if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec[i + 1])) {
                aktuell += exec[++i];
            } else if (c == u'"') {
                inAnfuehrung = false;
            } else {
                aktuell += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (begonnen) ergebnis.append(aktuell);
            aktuell.clear();
            begonnen = false;
        } else if (c == u'"') {
            // Quotes may open in the middle of a word: a"b c"d becomes the single argument ab cd.
            inAnfuehrung = true;
            begonnen = true;
        } else {
            aktuell += c;
            begonnen = true;
        }
    }
    if (inAnfuehrung) return std::nullopt;
    if (begonnen) ergebnis.append(aktuell);
    return ergebnis;
}

std::optional<QStringList> Desktopeintrag::befehlszeile(const QString& datei) const {
    const auto teile = argumente(wert(QStringLiteral("Exec")));
    if (!teile || teile->isEmpty()) return std::nullopt;
    const QString url = QUrl::fromLocalFile(datei).toString(QUrl::FullyEncoded);
    QStringList ergebnis;
    bool mitDatei = false;
    for (const QString& teil : *teile) {
        // This code yields two arguments, so it works only standing alone; within a longer word it
        // reaches the default branch below and rejects the entry.
        if (teil == QLatin1String("%i")) {
            const QString symbol = wert(QStringLiteral("Icon"));
            if (!symbol.isEmpty()) ergebnis << QStringLiteral("--icon") << symbol;
            continue;
        }
        QString argument;
        // Walks the template and not the result, so a % inside the inserted path is not read as a
        // code. For example --open=%f with "/tmp/a b" gives the one argument "--open=/tmp/a b".
        for (qsizetype i = 0; i < teil.size(); ++i) {
            if (teil[i] != u'%') {
                argument += teil[i];
                continue;
            }
            if (++i == teil.size()) return std::nullopt;
            switch (teil[i].unicode()) {
                case u'f':
                case u'F':
                    argument += datei;
                    mitDatei = true;
                    break;
                case u'u':
                case u'U':
                    argument += url;
                    mitDatei = true;
                    break;
                case u'c':
                    argument += name();
                    break;
                case u'k':
                    argument += pfad_;
                    break;
                case u'%':
                    argument += u'%';
                    break;
                case u'd':
                case u'D':
                case u'n':
                case u'N':
                case u'v':
                case u'm':
                    break;  // deprecated: dropped
                default:
                    return std::nullopt;
            }
        }
        // A field code that stood alone and expanded to nothing leaves no argument.
        if (!argument.isEmpty() || !teil.startsWith(u'%')) ergebnis.append(argument);
    }
    // Without a file code the program would start without the document, so the entry counts as one
    // that opens no files.
    if (!mitDatei || ergebnis.isEmpty()) return std::nullopt;
    return ergebnis;
}
