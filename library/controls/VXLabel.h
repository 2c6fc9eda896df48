#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/TextShadow.h"
#include "platform/appkit/View.h"

#include <QColor>
#include <QFont>

#include <optional>

// The read-only text of the application's own look: drawn with a named text shadow, centred
// vertically, optionally shrunk to fit its width and laid on a rounded background; a disabled
// label fades to half opacity as a whole. Texts from interface files are localised through the
// "Controls" table.
class VXLabel : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString stringValue READ stringValue WRITE setStringValue)
    Q_PROPERTY(QString textShadowName READ textShadowName WRITE setTextShadowName)
    Q_PROPERTY(bool shrinkToFit READ shrinkToFit WRITE setShrinkToFit)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool drawsBackground READ drawsBackground WRITE setDrawsBackground)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
public:
    explicit VXLabel(QWidget *parent = nullptr);
    static void registerInterfaceClass();

    QString stringValue() const { return m_text; }
    void setStringValue(const QString &text);
    QString textShadowName() const { return m_textShadowName; }
    // An unknown name leaves neither shadow nor text colour.
    void setTextShadowName(const QString &name);
    std::optional<platform::appkit::TextShadow> textShadow() const { return m_textShadow; }
    void setTextShadow(const std::optional<platform::appkit::TextShadow> &shadow) { m_textShadow = shadow; }
    bool shrinkToFit() const { return m_shrinkToFit; }
    void setShrinkToFit(bool shrink) { m_shrinkToFit = shrink; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws);
    // An invalid colour stands for none.
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QFont textFont() const { return font(); }
    bool isEditable() const { return false; }

    // Fades the whole label to half opacity when disabled.
    void setEnabled(bool enabled);
    platform::appkit::AttributedString stringWithFieldAttributes() const;
    // The text as drawn into the current bounds: shrunk to the width when asked.
    platform::appkit::AttributedString stringForDrawing() const;
    // Where the text goes (painter coordinates): full width, centred vertically.
    QRectF textRect() const;
    QSizeF intrinsicContentSize() const override;
    double preferredHeight() const;
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QString m_text;
    QString m_textShadowName;
    std::optional<platform::appkit::TextShadow> m_textShadow;
    bool m_shrinkToFit = false;
    double m_cornerRadius = 0;
    bool m_drawsBackground = false;
    QColor m_textColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};
