#pragma once

#include "application/package/LMHolder.h"

#include "library/foundation/VXCachedImage.h"

#include <QHash>

// A holder of a kind this program cannot show: its description is written back exactly as it
// was read, together with the image files of the package it names, so the holder survives the
// theme's saves untouched.
class LMKeptHolder : public LMHolder {
public:
    void setupWithDictionary(const QVariantMap &description) override;
    QVariantMap saveDictionaryWithResources(QVariantMap &resources, bool suppressImages) override;
    bool isTextHolder() const override { return m_description.contains(QStringLiteral("text")); }

private:
    QVariantMap m_description;
    // The holder's files in the package, copied when it was set up.
    QHash<QString, VXCachedImage::Pointer> m_images;
};
