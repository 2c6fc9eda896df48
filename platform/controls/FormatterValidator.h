#pragma once

#include <QPointer>
#include <QValidator>

namespace platform::controls {

class Formatter;

// Puts a formatter's keystroke check in front of a line editor: a text the formatter refuses is
// never typed, and a mended text it hands back replaces the typed one.
class FormatterValidator : public QValidator {
    Q_OBJECT
public:
    explicit FormatterValidator(const Formatter *formatter, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

private:
    QPointer<const Formatter> m_formatter;
};

}  // namespace platform::controls
