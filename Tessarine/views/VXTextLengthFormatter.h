#pragma once

#include "platform/controls/Formatter.h"

namespace Tessarine {

// Shows at most `length` user-perceived characters (grapheme clusters: a letter with its marks, a
// flag, a joined emoji count as one and are never split) while the edited value is the whole
// text. A negative length shows nothing.
class VXTextLengthFormatter : public platform::controls::Formatter {
    Q_OBJECT
    Q_PROPERTY(qint64 length READ length WRITE setLength)
public:
    explicit VXTextLengthFormatter(QObject* parent = nullptr) : Formatter(parent) {}

    qint64 length() const { return m_length; }
    void setLength(qint64 length) { m_length = length; }

    // No text (a null string) for a value that is absent or no text.
    QString stringForObjectValue(const QVariant& value) const override;
    // The text itself, never refused.
    bool getObjectValue(QVariant& value, const QString& string, QString* errorDescription) const override;

private:
    qint64 m_length = 35;
};

}  // namespace Tessarine
