#pragma once

#include "application/package/LMHolderState.h"

#include "library/foundation/VXCachedImage.h"

#include <QHash>

// The state of a holder of a kind this program cannot show: its description as it was read and
// the image files of the package it names, copied when it was read, written back unchanged.
class LMKeptHolderState : public LMHolderState {
public:
    // Keeps the description, and copies the files at the package's top level that it names.
    void keep(const QVariantMap &description, const QString &packagePath);
    bool isText() const { return m_description.contains(QStringLiteral("text")); }
    QVariantMap describe(QVariantMap *resources, bool suppressImages) const override;

private:
    QVariantMap m_description;
    QHash<QString, VXCachedImage::Pointer> m_images;
};
