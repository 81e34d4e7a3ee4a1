#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fenced code blocks of a Markdown text (also indented ones inside lists), for the tests
// that run what the guide tells the office to type.
struct Codeblock {
    QString sprache;
    QStringList zeilen;  // trimmed, blank lines left out
};

QList<Codeblock> codebloecke(const QString& text);
