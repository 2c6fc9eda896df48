#pragma once

#include <QString>
#include <QStringList>

// Line ends as subtitle files come with them: "\r\n", "\n" and "\r" each end a line, mixed in
// one file or not, so that a file saved on any system reads the same.
namespace TextLines {

// The lines of a text; a final line end starts no line of its own.
QStringList split(const QString &text);

// The text with every line end written as "\n".
QString withLineFeeds(const QString &text);

}  // namespace TextLines
