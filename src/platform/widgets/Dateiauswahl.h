#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The open panel for one file (no folders, none created): the chosen file, none when
// cancelled. It runs application-modal; tests install an answerer in its place.
class Dateiauswahl {
  public:
    using Beantworter =
        std::function<std::optional<QString>(const QString& titel, const QString& nachricht)>;

    // filter: the panel's name filters ("Bilder (*.png *.jpg)"); none shows every file.
    static std::optional<QString> oeffnen(QWidget* eltern, const QString& titel,
                                          const QString& nachricht, const QStringList& filter = {});
    // Replaces the panel by the answerer (none: the real panel again).
    static void setBeantworter(Beantworter beantworter);
};
