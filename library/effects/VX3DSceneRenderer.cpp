#include "library/effects/VX3DSceneRenderer.h"

#include "platform/foundation/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <QDebug>

#include <cmath>

using platform::animation::Transform3D;
using platform::foundation::Log;
using platform::imaging::Image;

namespace {

double radians(double degrees)
{
    return degrees / 180 * 3.141592653589793;
}

// The description as one log line, its image named rather than spelt out.
QString describe(const QVariantMap &sprite)
{
    QStringList entries;
    for (auto entry = sprite.constBegin(); entry != sprite.constEnd(); ++entry) {
        const QString value = entry.value().canConvert<double>() && entry.key() != QLatin1String("image")
            ? QString::number(entry.value().toDouble())
            : QStringLiteral("<%1>").arg(QString::fromLatin1(entry.value().typeName()));
        entries << QStringLiteral("%1 = %2").arg(entry.key(), value);
    }
    return QStringLiteral("{") + entries.join(QStringLiteral("; ")) + QStringLiteral("}");
}

}  // namespace

Transform3D VX3DSceneRenderer::transformForSprite(const QVariantMap &sprite, unsigned index)
{
    Transform3D transform = Transform3D::rotation(3.141592653589793 / 2, 1, 0, 0);
    transform.m41 -= number(sprite, QStringLiteral("anchorPoint.x"));
    transform.m43 -= number(sprite, QStringLiteral("anchorPoint.y"));
    transform = transform.rotated(radians(number(sprite, QStringLiteral("rotation.x"))), 1, 0, 0)
                    .rotated(radians(number(sprite, QStringLiteral("rotation.y"))), 0, 1, 0)
                    .rotated(radians(number(sprite, QStringLiteral("rotation.z"))), 0, 0, 1);
    transform.m41 += number(sprite, QStringLiteral("location.x"));
    transform.m42 += number(sprite, QStringLiteral("location.z")) - index * 0.00001;
    transform.m43 += number(sprite, QStringLiteral("location.y"));
    return transform;
}

std::shared_ptr<platform::scene::Node> VX3DSceneRenderer::nodeForSprite(const QVariantMap &sprite, unsigned index) const
{
    Log::line(describe(sprite));
    const Transform3D transform = transformForSprite(sprite, index);
    auto node = std::make_shared<platform::scene::Node>();
    node->setName(QStringLiteral("sprite %1").arg(index));
    node->setPosition({transform.m41, transform.m42, transform.m43});
    return node;
}

Image VX3DSceneRenderer::imageWithSize(const QSizeF &size, const Image &background, bool)
{
    platform::scene::Scene scene;
    auto cameraNode = std::make_shared<platform::scene::Node>();
    auto camera = std::make_shared<platform::scene::Camera>();
    // 60 degrees across; our camera is given its vertical field.
    camera->setFieldOfView(size.width() > 0 ? 60 * size.height() / size.width() : 60);
    cameraNode->setCamera(camera);
    cameraNode->setPosition({0, -std::sqrt(3.0), 0});
    scene.rootNode()->addChildNode(cameraNode);
    unsigned index = 0;
    for (const QVariantMap &sprite : spriteDescriptions())
        scene.rootNode()->addChildNode(nodeForSprite(sprite, index++));
    return background;
}
