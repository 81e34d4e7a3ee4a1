#pragma once

#include <QString>

class PDFBlockkontext;

// The contractor's address block at the bottom left of the last page, its bottom level with
// the bottom of the signature area to its right: address, telephone, fax, mail and web
// address, the last two as links.
class PDFAuftragnehmer {
  public:
    explicit PDFAuftragnehmer(PDFBlockkontext& k) : k_(k) {}

    // Draws the block; begins a new page first when the body at y already reaches below the
    // block's top or the signature area's top.
    void ausgeben(double y);

    // The link of the mail line: "mailto:" in front unless the address has it.
    static QString mailLink(const QString& adresse);
    // The link of the web line: the address as it stands when it names its scheme
    // ("https://..."), else "http://" in front.
    static QString wwwLink(const QString& adresse);

  private:
    PDFBlockkontext& k_;
};
