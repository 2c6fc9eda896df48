#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/TextAttributes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Text operations: bold markup, file names with a language, hexadecimal data.
namespace QVXExtension {

// The font of pixel size 10 of the system's general font, and nothing else.
const platform::appkit::TextAttributes &defaultAttributes();
// The text with the attributes (the default ones when none), text between "<b>" and "</b>" in
// the bold member of the font's family at the same size, the tags removed. Tags pair as
// brackets do, so nested pairs make one bold stretch; a tag without a partner (a closing tag
// before any opening one, an opening tag never closed) stays in the text as it is.
platform::appkit::AttributedString atrributedStringWithAtributes(
    const QString &text, const std::optional<platform::appkit::TextAttributes> &attributes = std::nullopt);
// The name without its extension, and without a language before it ("Help.de.rtf" gives "Help").
QString stringByDeletingLocaleAndPathExtension(const QString &name);
bool hasAnySubstringOf(const QString &text, const QStringList &parts);
// Pairs of hexadecimal digits (either case) as bytes; empty for an empty or odd-length text or
// any other character.
QByteArray hexstringData(const QString &text);

}  // namespace QVXExtension
