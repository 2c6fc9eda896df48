#pragma once

#include "application/holders/LMPlaceholderModel.h"

#include "platform/foundation/Color.h"

#include <optional>
#include <vector>

// A text holder's state apart from any view: the placed holder's, and its text, font, colour,
// alignment and whether its box follows the text. The drawn text is made again from these on
// loading, so the description names no picture of its own and none goes into the package.
class LMTextholderModel : public LMPlaceholderModel {
public:
    static inline const QString keyText = QStringLiteral("text");
    static inline const QString keyFont = QStringLiteral("text.font");
    static inline const QString keyColor = QStringLiteral("text.color");
    static inline const QString keyAlign = QStringLiteral("text.align");
    static inline const QString keyAutoAdjust = QStringLiteral("text.autoadjust");

    // A text holder goes by its text.
    QString holderName() const override { return m_text; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    platform::foundation::Color color() const { return m_color; }
    void setColor(const platform::foundation::Color &color) { m_color = color; }
    // 0 left ... 4 natural.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    bool autoAdjust() const { return m_autoAdjust; }
    void setAutoAdjust(bool on) { m_autoAdjust = on; }
    // The characters of each line the holder broke its text into, none when it is drawn as
    // typed; unknown once the text or font has changed since. Every picture of the holder, on
    // the screen and in an export of any size, draws these lines, so all break at the same words.
    std::optional<std::vector<int>> lineLengths() const;
    void setLineLengths(std::vector<int> lengths);

    QVariantMap describe(QVariantMap *resources, bool suppressImages) const override;
    // A text is drawn anew at any size: merged, it is made for a canvas of this width.
    double maxCanvasWidth(double) override { return 4800.0; }
    // The text's picture is drawn from the text, never read.
    bool drawsOwnPicture() const override { return true; }
    platform::imaging::Image drawnPicture(QSizeF area) const override;
    // The text's settings make its picture too.
    LMPictureSource pictureSource() const override;

private:
    QString m_text = QStringLiteral("Text");
    QString m_fontName = QStringLiteral("Helvetica");
    platform::foundation::Color m_color = platform::foundation::Color::calibratedWhite(0, 1);
    int m_alignment = 0;
    bool m_autoAdjust = true;
    // The lines and the text and font they were laid out for.
    std::vector<int> m_lineLengths;
    QString m_linesText, m_linesFontName;
    bool m_linesLaidOut = false;
    // The text, font, colour, alignment and box under the description's keys.
    void insertTextSettings(QVariantMap &map) const;
};
