#pragma once

#include "platform/appkit/View.h"

#include <QFont>

#include <optional>

namespace platform::controls {

// A titled frame around a group of views, drawn as the desktop's group box. The title sits at the
// top edge unless the position is none; titleRect() and borderRect() say where the title and the
// frame are drawn, and contentRect() where the grouped views go.
class Box : public appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(platform::controls::Box::TitlePosition titlePosition READ titlePosition WRITE setTitlePosition)
public:
    enum class TitlePosition { NoTitle, AtTop };
    Q_ENUM(TitlePosition)

    explicit Box(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Defaults to the widget's font, a little smaller.
    QFont titleFont() const;
    void setTitleFont(const QFont &font);
    TitlePosition titlePosition() const { return m_titlePosition; }
    void setTitlePosition(TitlePosition position);

    // Empty when the title is not shown.
    QRectF titleRect() const;
    QRectF borderRect() const;
    QRectF contentRect() const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    bool showsTitle() const { return m_titlePosition != TitlePosition::NoTitle && !m_title.isEmpty(); }
    void changed();

    QString m_title;
    std::optional<QFont> m_titleFont;
    TitlePosition m_titlePosition = TitlePosition::AtTop;
};

}  // namespace platform::controls
