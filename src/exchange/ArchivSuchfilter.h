#pragma once

#include <QByteArray>
#include <QString>

// A quick test on the raw bytes of a report XML before it is parsed for a search text: when
// the text cannot occur in any element text of the document, parsing is skipped. It never
// rules out a document that holds the text; in doubt it says "maybe".
//
// It looks for the longest piece of the search text made of printable ASCII characters that
// XML writes literally and that no other character matches when letter case is ignored, and
// only in documents of an ASCII-compatible encoding without character references, comments,
// processing instructions or CDATA sections (the reading joins a text around them).
class ArchivSuchfilter {
  public:
    // Larger documents are parsed from the file without the test.
    static constexpr qint64 kGroessteVorpruefung = 64 * 1024 * 1024;

    explicit ArchivSuchfilter(const QString& suchtext);

    // False only when the document cannot hold the search text in an element text.
    bool vielleichtEnthalten(const QByteArray& dokument) const;

  private:
    QByteArray anker_;
};
