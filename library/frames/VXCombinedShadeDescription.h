#pragma once

#include "library/frames/VXShadeDescription.h"

// Several neighbouring shades of one combinable blend mode flattened into one picture, so that a
// frame needs one blend for all of them. It starts as a copy of the first shade's file in the
// private temporary folder (name and part options stay the first shade's); each joined shade
// replaces the picture by the combine filter's blend of both. The picture stays in memory; when
// the cache time runs out a changed picture is written to the copy.
class VXCombinedShadeDescription : public VXShadeDescription {
public:
    VXCombinedShadeDescription(const QString &shadeURL, const QString &blendMode, double intensity);

    // Same blend-mode name, combinable mode, same width; corners and repeats equal or one of
    // them 0. False without a second shade.
    static bool canJoint(const VXShadeDescription &first, const VXShadeDescription *second);
    // The join rule with this as first shade, whatever its blend mode.
    bool canAddDescription(const VXShadeDescription &shade) const;
    void addDescription(VXShadeDescription &shade);
    // Renders the joined recipe once, so that later renders read pixels.
    void fixImages();

    void clearCachedImage() override;
    bool hasChanges() const { return m_hasChanges; }
    bool needsFixing() const { return m_needsFixing; }

private:
    static bool geometryJoins(const VXFrameImageDescription &first, const VXFrameImageDescription &second);

    bool m_hasChanges = false;
    bool m_needsFixing = false;
};
