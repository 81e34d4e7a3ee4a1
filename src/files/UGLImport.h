#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the article records of a UGL file (fixed-width lines) into rows of four texts:
// description, article number, unit, price.
class UGLImport {
  public:
    UGLImport() = default;

    // The number of rows appended to artikel, or -1 when the file cannot be read or
    // decoded or holds a line that is no known record (rows before it stay).
    int import(const QString& pfad);
    int import(const QByteArray& daten);

    QList<QStringList>& artikel() { return artikel_; }
    const QList<QStringList>& artikel() const { return artikel_; }

  private:
    QList<QStringList> artikel_;
};
