#pragma once

#include "platform/animation/Animation.h"

#include <QString>

namespace platform::animation {

// An animation of one property of a layer, named by its key ("position", "opacity", ...).
class PropertyAnimation : public Animation {
public:
    explicit PropertyAnimation(QString keyPath = {}) : m_keyPath(std::move(keyPath)) {}

    const QString &keyPath() const { return m_keyPath; }
    void setKeyPath(const QString &keyPath) { m_keyPath = keyPath; }

private:
    QString m_keyPath;
};

}  // namespace platform::animation
