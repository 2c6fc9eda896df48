#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform::foundation {

class UserDefaults;

// Binds properties to user defaults through key paths "values.<key>": a bound setter is
// called at once with the current value and again on every change of the key, until unbind()
// or the controller goes away. setValue() writes back (the other direction of a binding).
// A key path without the "values." prefix is refused with a warning.
class DefaultsController {
public:
    using Setter = std::function<void(const QVariant &value)>;

    // The controller over UserDefaults::standard().
    static DefaultsController &shared();

    explicit DefaultsController(UserDefaults &defaults);
    ~DefaultsController();
    DefaultsController(const DefaultsController &) = delete;
    DefaultsController &operator=(const DefaultsController &) = delete;

    UserDefaults &defaults() const { return m_defaults; }

    // Returns the binding's id (0 when refused).
    int bind(const QString &keyPath, Setter setter);
    void unbind(int binding);

    QVariant value(const QString &keyPath) const;
    void setValue(const QVariant &value, const QString &keyPath);

private:
    UserDefaults &m_defaults;
    std::vector<int> m_bindings;  // observer ids in m_defaults
};

}  // namespace platform::foundation
