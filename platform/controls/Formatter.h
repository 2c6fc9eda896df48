#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::controls {

// Turns a control's value into the text it shows, and text the user typed back into a value.
// A formatter refuses text by answering false with an error text for the person. Interface
// files attach one to a text field by class name (the field's "formatterClass").
class Formatter : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Formatter *()>;
    static void registerClass(const QString &className, Factory factory);
    template <typename FormatterClass> static void registerClass(const QString &className)
    {
        registerClass(className, [] { return new FormatterClass; });
    }
    static Formatter *create(const QString &className);

    explicit Formatter(QObject *parent = nullptr);

    // The text for a value; the base shows the value's own text form.
    virtual QString stringForObjectValue(const QVariant &value) const;
    // The value for a text; the base takes the text itself. On refusal `errorDescription`
    // (when given) receives the reason.
    virtual bool getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const;
    // Asked at every keystroke with the whole text as it would become: false refuses the
    // keystroke. A formatter may hand back a mended text in `newEditingString` to show instead.
    // The base takes every text.
    virtual bool isPartialStringValid(const QString &partialString, QString *newEditingString,
                                      QString *errorDescription) const;
};

}  // namespace platform::controls
