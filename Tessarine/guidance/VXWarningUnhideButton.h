#pragma once

#include "platform/appkit/Image.h"
#include "platform/controls/Button.h"
#include "platform/controls/StyledText.h"

#include <QColor>
#include <QMarginsF>

#include <optional>

namespace Tessarine {

// A badge button drawn by itself: its background image over the whole bounds and its title
// centred in small type. Without a title it takes no room.
class VXWarningUnhideButton : public platform::controls::Button {
    Q_OBJECT
public:
    explicit VXWarningUnhideButton(QWidget *parent = nullptr);

    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &colour);
    platform::appkit::Image backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const platform::appkit::Image &image);
    QMarginsF titleInset() const { return m_titleInset; }
    void setTitleInset(const QMarginsF &inset);

    // The explicit styled title, else the plain title in the title colour and small type.
    platform::controls::StyledText attributedTitle() const;
    void setAttributedTitle(const std::optional<platform::controls::StyledText> &title);
    void setTitle(const QString &title) override;

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QSizeF titleSize(const QSizeF &within) const;

    QColor m_titleColor = Qt::white;
    platform::appkit::Image m_backgroundImage;
    QMarginsF m_titleInset{2, 2, 2, 2};
    std::optional<platform::controls::StyledText> m_attributedTitle;
};

}  // namespace Tessarine
