#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <string>

// The object names of the window's named labels that would show a text as rich text (markup,
// links), joined; empty when every one shows plain text. Named labels are those the program
// fills, also with outside data; unnamed ones hold its own fixed captions.
inline std::string labelsMitRichText(const QWidget& fenster) {
    QStringList namen;
    for (const QLabel* label : fenster.findChildren<QLabel*>())
        if (!label->objectName().isEmpty() && label->textFormat() != Qt::PlainText)
            namen.append(label->objectName());
    return namen.join(QStringLiteral(", ")).toStdString();
}
