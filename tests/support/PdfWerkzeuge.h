#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads a produced PDF back with poppler-utils.
namespace PdfWerkzeuge {

// Output of pdfinfo for the PDF data (empty when it fails).
QString info(const QByteArray& pdf);
// Text of the PDF (all pages, or one page from 1) by pdftotext, layout kept.
QString text(const QByteArray& pdf, int seite = 0);
// "Pages:" of pdfinfo, -1 when unreadable.
int seiten(const QByteArray& pdf);
// "Page size:" of pdfinfo, e.g. "595 x 841 pts".
QString seitengroesse(const QByteArray& pdf);
// Rows of "pdfimages -list" below its two heading lines (one per image), empty when it fails.
QStringList bilder(const QByteArray& pdf);
// The images of the PDF (soft masks too, as grey images) by "pdfimages -png", in its order.
QList<QImage> bildinhalte(const QByteArray& pdf);
// The PDF file's bytes (empty when it cannot be read).
QByteArray lesen(const QString& pfad);
// The top edge (points from the page's top) of the first word on the page that is this text;
// -1 when there is none.
double wortOben(const QByteArray& pdf, const QString& wort, int seite = 1);

}  // namespace PdfWerkzeuge
