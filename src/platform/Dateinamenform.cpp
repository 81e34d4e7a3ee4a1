/*
 * Builds file-name forms and finds names that collide once letter case is ignored. gleich() and
 * gleicheNamen() both compare by schluessel(), so they agree on what is one file. bilden() keeps
 * the case: "Müller 1" becomes "M_ller_1".
 */
#include "platform/Dateinamenform.h"

#include <QHash>

QString Dateinamenform::bilden(const QString& name) {
    QString form = name;
    for (QChar& c : form) {
        const char16_t u = c.unicode();
        const bool erlaubt = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'-';
        if (!erlaubt) c = QLatin1Char('_');
    }
    return form;
}

QString Dateinamenform::schluessel(const QString& dateiname) {
    // ASCII only: servers differ in how they fold other letters, and a form has none.
    QString schluessel = dateiname;
    for (QChar& c : schluessel) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z') c = QChar(char16_t(u - u'A' + u'a'));
    }
    return schluessel;
}

bool Dateinamenform::gleich(const QString& a, const QString& b) {
    return schluessel(a) == schluessel(b);
}

QList<QList<qsizetype>> Dateinamenform::gleicheNamen(const QStringList& dateinamen) {
    QList<QList<qsizetype>> gruppen;
    QHash<QString, qsizetype> stelle;
    for (qsizetype i = 0; i < dateinamen.size(); ++i) {
        if (dateinamen.at(i).isEmpty()) continue;
        const QString s = schluessel(dateinamen.at(i));
        const auto it = stelle.constFind(s);
        if (it == stelle.cend()) {
            // The size before the append is the index of the group added next.
            stelle.insert(s, gruppen.size());
            gruppen.append(QList<qsizetype>{i});
        } else {
            gruppen[*it].append(i);
        }
    }
    // Names "r1.xml", "a.xml", "R1.xml" give the groups {0, 2} and {1}, of which {0, 2} stays.
    // Removing comes last because it shifts the indexes kept in stelle.
    gruppen.removeIf([](const QList<qsizetype>& g) { return g.size() < 2; });
    return gruppen;
}
