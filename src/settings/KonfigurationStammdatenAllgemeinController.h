#pragma once

#include <QImage>

#include "settings/Einstellungsseite.h"

class Bildfeld;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Schriftknoepfe;
class Segmentschalter;

// The contractor data page: address block, telephone, fax, mail and web address with their
// fonts, the logo or background images and where the logo sits. Images live in working
// copies until uebernehmen; the address can be taken from a contact.
class KonfigurationStammdatenAllgemeinController : public Einstellungsseite {
    Q_OBJECT
  public:
    explicit KonfigurationStammdatenAllgemeinController(QWidget* eltern = nullptr);

    void aktionBildauswahl();
    void aktionLogoLoeschen();
    void aktionLogoAuswaehlen();
    void aktionLogoverwendung();
    void aktionLogoverwendungHintergrundSeitenauswahl();
    // Replaces the address text by a contact's postal address.
    void aktionAdressauswahl();

    const QImage& logo() const { return logo_; }
    const QImage& hintergrundFolgeseiten() const { return hintergrundFolgeseiten_; }
    Schriftknoepfe* schriftknoepfe() const { return schriftknoepfe_; }

  protected:
    void fuellen(DatenmodellApplikation& modell) override;
    void schreiben(DatenmodellApplikation& modell) override;

  private:
    bool folgeseitenGewaehlt() const;
    void setzeAuftragnehmerLogo(const QImage& bild);
    void setzeBild(const QImage& bild);

    QPlainTextEdit* adresse_ = nullptr;
    QWidget* adresseView_ = nullptr;
    QLineEdit* telefon_ = nullptr;
    QLineEdit* fax_ = nullptr;
    QLineEdit* mail_ = nullptr;
    QLineEdit* www_ = nullptr;
    QLabel* titelAdresse_ = nullptr;
    Bildfeld* bild_ = nullptr;
    Segmentschalter* bildverwendung_ = nullptr;
    Segmentschalter* hintergundSeite_ = nullptr;
    Segmentschalter* ausrichtung_ = nullptr;
    QPushButton* logoAuswaehlen_ = nullptr;
    QToolButton* adressauswahl_ = nullptr;
    QImage logo_;
    QImage hintergrundFolgeseiten_;
    Schriftknoepfe* schriftknoepfe_ = nullptr;
};
