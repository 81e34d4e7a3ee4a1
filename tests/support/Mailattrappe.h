#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's mail command: an executable "xdg-email" in a temporary folder
// put in front of PATH, which records the arguments of every call. PATH is restored when the
// object goes.
class Mailattrappe {
  public:
    // exitCode: what the stand-in answers; wartenSekunden > 0 keeps it running that long;
    // the first ersteFehlschlaege calls fail (exit 1) whatever exitCode says.
    explicit Mailattrappe(int exitCode = 0, int wartenSekunden = 0, int ersteFehlschlaege = 0);
    ~Mailattrappe();
    Mailattrappe(const Mailattrappe&) = delete;
    Mailattrappe& operator=(const Mailattrappe&) = delete;

    // The arguments of each call, in order.
    QList<QStringList> aufrufe() const;
    // The arguments of the last call (empty when none).
    QStringList letzterAufruf() const;
    // The values that follow each occurrence of the option (e.g. "--attach").
    static QStringList werte(const QStringList& argumente, const QString& option);

  private:
    QTemporaryDir ordner_;
    QByteArray alterPfad_;
};
