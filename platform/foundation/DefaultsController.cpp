#include "platform/foundation/DefaultsController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <optional>

namespace platform::foundation {

namespace {

std::optional<QString> keyOf(const QString &keyPath)
{
    const QString prefix = QStringLiteral("values.");
    if (!keyPath.startsWith(prefix) || keyPath.size() == prefix.size()) {
        Log::warning(QStringLiteral("defaults binding \"%1\" is not of the form values.<key>").arg(keyPath));
        return std::nullopt;
    }
    return keyPath.mid(prefix.size());
}

}  // namespace

DefaultsController &DefaultsController::shared()
{
    static DefaultsController controller(UserDefaults::standard());
    return controller;
}

DefaultsController::DefaultsController(UserDefaults &defaults) : m_defaults(defaults) {}

DefaultsController::~DefaultsController()
{
    for (int binding : m_bindings)
        m_defaults.removeObserver(binding);
}

int DefaultsController::bind(const QString &keyPath, Setter setter)
{
    const std::optional<QString> key = keyOf(keyPath);
    if (!key || !setter)
        return 0;
    setter(m_defaults.objectForKey(*key));
    const int binding = m_defaults.addObserver(*key, [setter](const QVariant &, const QVariant &newValue) { setter(newValue); });
    m_bindings.push_back(binding);
    return binding;
}

void DefaultsController::unbind(int binding)
{
    const auto found = std::find(m_bindings.begin(), m_bindings.end(), binding);
    if (found == m_bindings.end())
        return;
    m_bindings.erase(found);
    m_defaults.removeObserver(binding);
}

QVariant DefaultsController::value(const QString &keyPath) const
{
    const std::optional<QString> key = keyOf(keyPath);
    return key ? m_defaults.objectForKey(*key) : QVariant();
}

void DefaultsController::setValue(const QVariant &value, const QString &keyPath)
{
    if (const std::optional<QString> key = keyOf(keyPath))
        m_defaults.setObject(value, *key);
}

}  // namespace platform::foundation
