#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace platform::foundation {
class DefaultsController;
}

namespace platform::appkit {

class ValueTransformer;

// Keeps a property of a widget equal to a value elsewhere, both ways: a user default through a
// key path "values.<key>", or a property of a model object. The widget takes the value at once
// and on every change; the widget's own changes (through its property's notify signal) are
// written back. The binding belongs to the widget and ends with it.
class ValueBinding : public QObject {
    Q_OBJECT
public:
    // Null when the property or key path cannot be bound (logged).
    static ValueBinding *bindToDefaults(QObject *object, const QByteArray &property, const QString &keyPath,
                                        foundation::DefaultsController &controller);
    static ValueBinding *bindToDefaults(QObject *object, const QByteArray &property, const QString &keyPath);
    static ValueBinding *bindToModel(QObject *object, const QByteArray &property, QObject *model,
                                     const QByteArray &modelProperty);
    ~ValueBinding() override;

    // Shows the transformed value, and writes back the reverse-transformed one (nothing is
    // written back when the transformer has no reverse). Shows the current value again.
    void setValueTransformer(std::shared_ptr<ValueTransformer> transformer);

private slots:
    void objectChanged();
    void modelChanged();

private:
    ValueBinding(QObject *object, const QByteArray &property);
    bool watch(QObject *sender, const QByteArray &property, const char *slot);
    void showValue(const QVariant &value);

    QByteArray m_property;
    foundation::DefaultsController *m_defaults = nullptr;
    QString m_keyPath;
    int m_defaultsBinding = 0;
    QPointer<QObject> m_model;
    QByteArray m_modelProperty;
    bool m_updating = false;
    std::shared_ptr<ValueTransformer> m_transformer;
};

}  // namespace platform::appkit
