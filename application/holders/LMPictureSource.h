#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

// What a holder's finished picture is made from: the picture objects it reads (its photo, its
// overlay) and the settings that crop, draw, overlay and pass it through the effects. Two are the
// same when they read the same objects with equal settings. The objects are held weakly, so that
// a source kept with a picture keeps no photo in memory; an object is never taken for another,
// even once it has gone.
class LMPictureSource {
public:
    // An object read; none (null) is the same as none.
    void addObject(const std::shared_ptr<const void> &object) { m_objects.emplace_back(object); }
    void insert(const QString &key, const QVariant &value) { m_settings.insert(key, value); }
    void insert(const QVariantMap &settings) { m_settings.insert(settings); }

    bool operator==(const LMPictureSource &other) const;

private:
    std::vector<std::weak_ptr<const void>> m_objects;
    QVariantMap m_settings;
};
