/*
 * Offers three format choices and carries them between the model and the page: fuellen selects the
 * stored entries, schreiben reads the selection back. The two combo boxes are stored by position,
 * not by their text, so the order of their items is part of the saved settings. Nothing is
 * converted or written to disk here; the page only passes the choices on.
 */
#include "settings/KonfigurationStammdatenDatenformatController.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "store/DatenmodellApplikation.h"
#include "views/Segmentschalter.h"

KonfigurationStammdatenDatenformatController::KonfigurationStammdatenDatenformatController(
    QWidget* eltern)
    : Einstellungsseite(eltern) {
    setObjectName(QStringLiteral("konfigurationStammdatenDatenformatController"));
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(titel(QStringLiteral("Datenformat")));
    auto* form = new QFormLayout;
    datenformatTextbausteine_ = new QComboBox(this);
    datenformatTextbausteine_->setObjectName(QStringLiteral("datenformatTextbausteine"));
    // The position is what gets stored: Latin 9 is 0 and UTF-8 is 1. New encodings belong at the
    // end, or existing settings would point to another entry.
    datenformatTextbausteine_->addItems(
        {QStringLiteral("ISO 8859-15 (Latin 9)"), QStringLiteral("UTF-8")});
    dateinamenkonventionTextbausteine_ = new QComboBox(this);
    dateinamenkonventionTextbausteine_->setObjectName(
        QStringLiteral("dateinamenkonventionTextbausteine"));
    // Stored by position as well: 0 stands for names without an extension, 1 for names with
    // ".csv".
    dateinamenkonventionTextbausteine_->addItems(
        {QStringLiteral("Ohne Dateiendung"), QStringLiteral("Mit Dateiendung \".csv\"")});
    adressbuchSpeicherformat_ = new Segmentschalter(
        QStringList{QStringLiteral("xCard (XML)"), QStringLiteral("CSV-Tabelle")}, this);
    adressbuchSpeicherformat_->setObjectName(QStringLiteral("adressbuchSpeicherformat"));
    form->addRow(QStringLiteral("Zeichenkodierung der Tabellendateien:"),
                 datenformatTextbausteine_);
    form->addRow(QStringLiteral("Dateinamen der Tabellendateien:"),
                 dateinamenkonventionTextbausteine_);
    form->addRow(QStringLiteral("Speicherformat des internen Adressbuchs:"),
                 adressbuchSpeicherformat_);
    spalte->addLayout(form);
    auto* hinweis = new QLabel(
        QStringLiteral("Das neue Format wird beim nächsten Sichern der Konfiguration geschrieben."),
        this);
    // Lets the long sentence break into lines instead of forcing the page to its full width.
    hinweis->setWordWrap(true);
    spalte->addWidget(hinweis);
    spalte->addStretch();
}

// Sets all three controls, so that schreiben does not later replace a stored choice by a control's
// initial selection.
void KonfigurationStammdatenDatenformatController::fuellen(DatenmodellApplikation& m) {
    eintragWaehlen(datenformatTextbausteine_, m.datenformatTextbausteine());
    eintragWaehlen(dateinamenkonventionTextbausteine_, m.dateinamenkonventionTextbausteine());
    segmentWaehlen(adressbuchSpeicherformat_, m.adressbuchSpeicherformat());
}

// With "UTF-8" and "Ohne Dateiendung" selected, the model receives 1 for the encoding and 0 for
// the file names.
void KonfigurationStammdatenDatenformatController::schreiben(DatenmodellApplikation& m) {
    m.setDatenformatTextbausteine(datenformatTextbausteine_->currentIndex());
    m.setDateinamenkonventionTextbausteine(dateinamenkonventionTextbausteine_->currentIndex());
    m.setAdressbuchSpeicherformat(adressbuchSpeicherformat_->selectedSegment());
}
