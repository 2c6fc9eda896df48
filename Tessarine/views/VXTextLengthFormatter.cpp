#include "Tessarine/views/VXTextLengthFormatter.h"

#include <QTextBoundaryFinder>

namespace Tessarine {

QString VXTextLengthFormatter::stringForObjectValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qint64 counted = 0;
    qsizetype end = 0;
    // The end of each cluster in turn, until `length` clusters are in.
    while (counted < m_length) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++counted;
    }
    return text.left(end);
}

bool VXTextLengthFormatter::getObjectValue(QVariant& value, const QString& string, QString*) const
{
    value = string;
    return true;
}

}  // namespace Tessarine
