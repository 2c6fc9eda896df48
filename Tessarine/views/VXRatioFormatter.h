#pragma once

#include "Tessarine/views/VXRatioFormatterError.h"
#include "platform/controls/Formatter.h"

namespace Tessarine {

// Shows a proportion as a ratio of small whole numbers (4:3) when one with a second number up to
// 20 fits within 0.0001, else as the shortest decimal that reads back as the same double; reads a
// plain number or "width:height" in the user's locale. What it writes it reads back.
class VXRatioFormatter : public platform::controls::Formatter {
    Q_OBJECT
public:
    explicit VXRatioFormatter(QObject* parent = nullptr) : Formatter(parent) {}

    // The value of the text; throws VXRatioFormatterError when the text is no ratio.
    double ratio(const QString& string) const;

    // No text (a null string) for a value that is absent or no number.
    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant& value, const QString& string, QString* errorDescription) const override;
};

}  // namespace Tessarine
