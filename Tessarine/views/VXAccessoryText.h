#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/TextAttributes.h"
#include "platform/appkit/View.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace Tessarine {

// One message, by default bold red 16-point text, centred in the view with padding around it;
// the view asks for the size of the message wrapped at a fixed width (640 points) plus the
// padding. Without a message it draws nothing and asks for no space.
class VXAccessoryText : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString message READ messageText WRITE setMessageText)
public:
    explicit VXAccessoryText(QWidget *parent = nullptr);

    std::optional<QString> message() const { return m_message; }
    // Redraws the view and asks for a new size.
    void setMessage(const std::optional<QString> &message);
    // None means the message is measured on one line (per paragraph).
    std::optional<double> fixedWidth() const { return m_fixedWidth; }
    void setFixedWidth(std::optional<double> width) { m_fixedWidth = width; }
    platform::appkit::TextAttributes attributes() const { return m_attributes; }
    void setAttributes(const platform::appkit::TextAttributes &attributes) { m_attributes = attributes; }
    QSizeF padding() const { return m_padding; }
    void setPadding(const QSizeF &padding) { m_padding = padding; }

    QSizeF intrinsicContentSize() const override;
    // The rectangle the message is drawn into: centred, its lower edge on a whole point.
    QRectF messageRect() const;
    // Where a message of the measured size goes in the bounds (coordinates running down).
    static QRectF messageRectFor(const QRectF &bounds, const QSizeF &padding, const QSizeF &measured);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    // Interface files give the message as plain text; an empty text stands for none.
    QString messageText() const { return m_message.value_or(QString()); }
    void setMessageText(const QString &text) { setMessage(text.isEmpty() ? std::nullopt : std::optional(text)); }
    platform::appkit::AttributedString attributedMessage() const;

    std::optional<QString> m_message;
    std::optional<double> m_fixedWidth = 640.0;
    platform::appkit::TextAttributes m_attributes;
    QSizeF m_padding{20.0, 8.0};
};

}  // namespace Tessarine
