#include "platform/appkit/ValueBinding.h"

#include "platform/appkit/ValueTransformer.h"

#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/Log.h"

#include <QMetaProperty>

namespace platform::appkit {

using foundation::Log;

namespace {

QMetaProperty findProperty(const QObject *object, const QByteArray &name)
{
    const int index = object->metaObject()->indexOfProperty(name.constData());
    return index < 0 ? QMetaProperty() : object->metaObject()->property(index);
}

}  // namespace

ValueBinding::ValueBinding(QObject *object, const QByteArray &property)
    : QObject(object)
    , m_property(property)
{
}

ValueBinding::~ValueBinding()
{
    if (m_defaults && m_defaultsBinding)
        m_defaults->unbind(m_defaultsBinding);
}

bool ValueBinding::watch(QObject *sender, const QByteArray &property, const char *slot)
{
    const QMetaProperty meta = findProperty(sender, property);
    if (!meta.isValid()) {
        Log::warning(QStringLiteral("cannot bind unknown property %1 of %2")
                         .arg(QString::fromLatin1(property), QString::fromLatin1(sender->metaObject()->className())));
        return false;
    }
    // A property without a notify signal is still shown; its changes are not written back.
    if (meta.hasNotifySignal()) {
        const int slotIndex = metaObject()->indexOfSlot(slot);
        QMetaObject::connect(sender, meta.notifySignalIndex(), this, slotIndex);
    }
    return true;
}

ValueBinding *ValueBinding::bindToDefaults(QObject *object, const QByteArray &property, const QString &keyPath,
                                           foundation::DefaultsController &controller)
{
    auto *binding = new ValueBinding(object, property);
    if (!binding->watch(object, property, "objectChanged()")) {
        delete binding;
        return nullptr;
    }
    binding->m_defaults = &controller;
    binding->m_keyPath = keyPath;
    binding->m_defaultsBinding = controller.bind(keyPath, [binding](const QVariant &value) { binding->showValue(value); });
    if (!binding->m_defaultsBinding) {
        delete binding;
        return nullptr;
    }
    return binding;
}

ValueBinding *ValueBinding::bindToDefaults(QObject *object, const QByteArray &property, const QString &keyPath)
{
    return bindToDefaults(object, property, keyPath, foundation::DefaultsController::shared());
}

ValueBinding *ValueBinding::bindToModel(QObject *object, const QByteArray &property, QObject *model,
                                        const QByteArray &modelProperty)
{
    auto *binding = new ValueBinding(object, property);
    binding->m_model = model;
    binding->m_modelProperty = modelProperty;
    if (!model || !binding->watch(object, property, "objectChanged()")
        || !binding->watch(model, modelProperty, "modelChanged()")) {
        delete binding;
        return nullptr;
    }
    binding->modelChanged();
    return binding;
}

void ValueBinding::setValueTransformer(std::shared_ptr<ValueTransformer> transformer)
{
    m_transformer = std::move(transformer);
    if (m_defaults)
        showValue(m_defaults->value(m_keyPath));
    else
        modelChanged();
}

void ValueBinding::showValue(const QVariant &value)
{
    // An absent default leaves the widget as it is rather than forcing a null into it; a
    // transformer decides for itself what an absent value shows.
    if ((!value.isValid() && !m_transformer) || m_updating)
        return;
    m_updating = true;
    parent()->setProperty(m_property.constData(), m_transformer ? m_transformer->transformedValue(value) : value);
    m_updating = false;
}

void ValueBinding::modelChanged()
{
    if (m_model)
        showValue(m_model->property(m_modelProperty.constData()));
}

void ValueBinding::objectChanged()
{
    if (m_updating)
        return;
    if (m_transformer && !m_transformer->allowsReverseTransformation())
        return;
    m_updating = true;
    QVariant value = parent()->property(m_property.constData());
    if (m_transformer)
        value = m_transformer->reverseTransformedValue(value);
    if (m_defaults)
        m_defaults->setValue(value, m_keyPath);
    else if (m_model)
        m_model->setProperty(m_modelProperty.constData(), value);
    m_updating = false;
}

}  // namespace platform::appkit
