#pragma once

#include <QString>

// The rules of the report-layout settings pages, free of widgets.
class Layouteinstellungen {
  public:
    // Recipients of the mail sent from the preview (mailEmpfaenger): bits 1 internal list,
    // 2 blind copies, 4 invoice recipient, 8 place of work.
    enum Mailempfang : qint32 { Liste = 1, Bcc = 2, Rechnungsadressat = 4, Ausfuehrungsort = 8 };
    static bool mailempfangAn(qint32 mailEmpfaenger, Mailempfang bit);
    // A new value from the four boxes; bits the model held beyond them are dropped.
    static qint32 mailEmpfaenger(bool liste, bool bcc, bool rechnungsadressat,
                                 bool ausfuehrungsort);

    // The contractor's address as stored: white space and line breaks cut at both ends only.
    static QString auftragnehmerAdresse(const QString& text);

    // The image slot of the contractor page's well, for showing and for storing alike: the
    // following-pages image in background mode (segment 1) with the following pages chosen,
    // else the first image. (With no image-use segment selected the report draws a logo, so
    // the well edits the first image then.)
    static bool folgeseiten(int bildverwendung, int hintergrundSeite);
    // Whether the page choice is enabled: only in background mode.
    static bool hintergrundSeiteAktiv(int bildverwendung) { return bildverwendung == 1; }

    // The coupled signature boxes after the user clicked one: the second never stays on
    // without the first. erste/zweite are the states after the click.
    struct Unterschriften {
        bool erste;
        bool zweite;
    };
    static Unterschriften ersteGeklickt(bool erste, bool zweite);
    static Unterschriften zweiteGeklickt(bool erste, bool zweite);
};
