/*
 * Turns transfer state into what a page displays: progress for the shell's tab and two bars, error
 * texts, and the answer whether a configuration is occupied. The functions keep no state here, and
 * the widgets they create are children of the page passed in. A page turns its file counts into a
 * share with anteil and hands that to anteilZeigen, which maps it onto the bar's scale.
 */
#include "dispatch/Transferanzeige.h"

#include <QBoxLayout>
#include <QProgressBar>
#include <algorithm>

#include "files/Konfigurationsspeicher.h"
#include "platform/widgets/Alerts.h"
#include "store/Applikationskonfiguration.h"
#include "store/DatenmodellApplikation.h"
#include "views/Shellzugang.h"

void Transferanzeige::tabFortschritt(const Applikationskonfiguration& k,
                                     std::optional<float> anteil) {
    // With no shell the progress is dropped, so callers need not check for one.
    if (Shellzugang* shell = Shellzugang::zugang()) shell->reiterFortschritt(k, anteil);
}

void Transferanzeige::ladefehlerMelden(QWidget* eltern, const QString& konfigurationsname) {
    Alerts::hinweis(eltern,
                    QStringLiteral("Fehler beim Laden der iPad-Applikationskonfigurationen"),
                    QStringLiteral("Folgende Konfigurationen der iPad-Applikationen konnten nicht "
                                   "geladen werden:\n\n%1\nBitte prüfen Sie die "
                                   "Verzeichnisinhalte im Dateimanager.")
                        .arg(konfigurationsname));
}

QString Transferanzeige::speicherfehler(const Applikationskonfiguration& k,
                                        const Konfigurationsablage::Sicherungsergebnis& e) {
    // Files that could not be read take precedence; the write errors in e are used only when there
    // is no such message.
    const QString grund = k.datenmodell()->speicher().nichtGeladenMeldung();
    if (!grund.isEmpty()) return grund;
    return Konfigurationsablage::fehlertext(
        QStringLiteral("Fehler beim Speichern der aktuellen Einstellungen"), e);
}

QString Transferanzeige::adresseOhneZugang(const QString& adresse) {
    const qsizetype schema = adresse.indexOf(QLatin1String("://"));
    const qsizetype anfang = schema < 0 ? 0 : schema + 3;
    qsizetype ende = anfang;
    while (ende < adresse.size() && adresse.at(ende) != u'/' && adresse.at(ende) != u'?' &&
           adresse.at(ende) != u'#')
        ++ende;
    const qsizetype at = QStringView(adresse).mid(anfang, ende - anfang).lastIndexOf(u'@');
    if (at < 0) return adresse;
    return adresse.left(anfang) + adresse.mid(anfang + at + 1);
}

bool Transferanzeige::belegt(const Applikationskonfiguration& k, Transferbelegung::Art art,
                             const void* ausser) {
    if (Transferbelegung::belegt(&k, art, ausser)) return true;
    // The shell is asked as well, about background runs; without a shell the answer is no.
    const Shellzugang* shell = Shellzugang::zugang();
    return shell && shell->hintergrundBelegt(k, art);
}

namespace {
constexpr int kFortschrittSkala = 1000;
}

Transferanzeige::Fortschrittsbalken Transferanzeige::fortschrittsbalken(QWidget* eltern,
                                                                        QBoxLayout* zeile) {
    Fortschrittsbalken b;
    b.aktiv = new QProgressBar(eltern);
    b.aktiv->setObjectName(QStringLiteral("synchronisierungAktiv"));
    b.aktiv->setRange(0, 0);
    b.aktiv->setMaximumWidth(60);
    b.anteil = new QProgressBar(eltern);
    b.anteil->setObjectName(QStringLiteral("fortschrittsanzeige"));
    b.anteil->setRange(0, kFortschrittSkala);
    zeile->addWidget(b.aktiv);
    zeile->addWidget(b.anteil, 1);
    return b;
}

double Transferanzeige::anteil(qint64 transferiert, qint64 gesamt) {
    return gesamt > 0 ? double(transferiert) / double(gesamt) : 0.0;
}

void Transferanzeige::anteilZeigen(QProgressBar* balken, double anteil) {
    // The clamp keeps the value in the bar's range: 1 of 3 files shows 333 of 1000, while 5 of 4
    // would show 1000.
    balken->setValue(int(std::clamp(anteil, 0.0, 1.0) * kFortschrittSkala));
}
