#pragma once

#include <QWidget>

#include "views/DetailansichtProtokoll.h"

// The page of a route whose page is not part of the program yet: titled with its path.
class LeereSeite : public QWidget, public DetailansichtProtokoll {
    Q_OBJECT
  public:
    LeereSeite(const QString& pfad, QWidget* eltern = nullptr);
    void aktualisieren() override {}
    void uebernehmen() override {}
    QString pfad() const { return pfad_; }

  private:
    QString pfad_;
};
