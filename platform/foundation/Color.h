#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace platform::foundation {

// A colour as four double-precision components in a named colour space: the program's own
// colour value, used from the stored forms up to the point where drawing starts. Components are
// kept exactly as given, never rounded and never clamped (values outside 0 to 1 are extended-range
// colours); this is what lets a colour read from text or data be written back unchanged. A
// default-made colour is no colour. A pattern colour tiles an image and has no components.
// A plain value, safe on any thread.
class Color {
public:
    // The spaces the program tells apart. The three RGB spaces share the working primaries, so a
    // change between them keeps the numbers; a grey has one level for red, green and blue.
    enum class Space {
        calibratedRGB,  // the working (generic) RGB space, in which stored colours live
        deviceRGB,      // the plain RGB space of colours made from integers and system colours
        sRGB,           // colours that name the sRGB space themselves
        calibratedWhite,  // a grey: one level and alpha
        pattern,          // an image tiled as the colour; no components
    };

    Color() = default;

    static Color calibratedRGB(double red, double green, double blue, double alpha);
    static Color deviceRGB(double red, double green, double blue, double alpha);
    static Color sRGB(double red, double green, double blue, double alpha);
    static Color calibratedWhite(double white, double alpha);
    // The image travels as a QVariant (a QImage, made and read where drawing happens), so that this
    // value needs nothing above Qt Core.
    static Color pattern(const QVariant &image);

    // False for no colour.
    bool isValid() const { return m_valid; }
    Space space() const { return m_space; }
    // True for a colour of one of the RGB spaces (not a grey, a pattern or no colour).
    bool isRGB() const { return m_valid && m_space != Space::calibratedWhite && m_space != Space::pattern; }
    bool isPattern() const { return m_valid && m_space == Space::pattern; }
    // The tiled image of a pattern colour; nothing for any other colour.
    const QVariant &patternImage() const { return m_pattern; }

    // The components; a grey gives its level for red, green and blue. No colour and a pattern
    // give zeros.
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }

    // The same colour in an RGB space, numbers unchanged (a grey becomes its level three times).
    // Asked for the grey space, an RGB colour gives no colour: the program never converts that
    // way. A pattern has no components and gives no colour in any other space; no colour stays
    // no colour.
    Color converted(Space space) const;
    // The same colour with another alpha; a pattern and no colour stay as they are.
    Color withAlpha(double alpha) const;

    // For log lines: the space and the four components.
    QString description() const;

    friend bool operator==(const Color &, const Color &) = default;

private:
    Color(Space space, double red, double green, double blue, double alpha);

    bool m_valid = false;
    Space m_space = Space::calibratedRGB;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 0;
    QVariant m_pattern;
};

}  // namespace platform::foundation

Q_DECLARE_METATYPE(platform::foundation::Color)
