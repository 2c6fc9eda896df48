#pragma once

#include "library/frames/VXFrameImageDescription.h"

#include <optional>

// A frame's mask: an internal mask (the opening), optionally joined with an external mask (the
// outer outline). The inherited part describes the internal mask; with an external mask the
// geometry becomes the larger of both and the width the external one's, and the picture is the
// two joined by the combine-mask filter.
class VXMaskDescription : public VXFrameImageDescription {
public:
    // Without an internal mask, the package's "FRM-I#000#" picture two folders above the external
    // mask serves.
    VXMaskDescription(const std::optional<QString> &externalMaskURL, const std::optional<QString> &internalMaskURL);

    platform::imaging::Image image() override;

    const std::optional<QString> &externalMaskURL() const { return m_externalMaskURL; }
    double scale() const { return m_scale; }
    double innerCornerWidth() const { return m_innerCornerWidth; }

private:
    static QString internalURLFor(const std::optional<QString> &externalMaskURL,
                                  const std::optional<QString> &internalMaskURL);

    std::optional<QString> m_externalMaskURL;
    double m_scale = 1.0;
    double m_innerCornerWidth = 0;
};
