// Every colour of the appearance palette, in a panel with a light palette of its own beside one
// with a dark palette: each panel takes its palette's look whatever the program's look is.
#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QWidget>

using Tessarine::QVXPalette;

namespace {

// Every colour the palette fills (the last getter never has one).
QStringList colourNames()
{
    QStringList names = QVXPalette::colorNames();
    names.removeLast();
    return names;
}

constexpr int rowHeight = 18;
constexpr int swatchWidth = 56;

class SwatchPanel : public platform::appkit::View, public Tessarine::PaletteUser {
public:
    SwatchPanel(QVXPalette *palette, QWidget *parent) : View(parent), m_palette(palette)
    {
        setFixedSize(330, rowHeight * (colourNames().size() + 1) + 8);
        Tessarine::observePalette(*this);
    }
    QVXPalette *palette() const override { return m_palette; }

protected:
    void drawRect(QPainter &painter, const QRectF &) override
    {
        using platform::imaging::toQColor;
        const QVXPalette &colours = usedPalette();
        const QStringList names = colourNames();
        painter.fillRect(rect(), toQColor(colours.windowBackground()));
        painter.setPen(toQColor(colours.label()));
        painter.drawText(QRect(8, 2, width() - 16, rowHeight), Qt::AlignVCenter,
                         colours.isDarkMode() ? QStringLiteral("Dark palette") : QStringLiteral("Light palette"));
        for (int row = 0; row < names.size(); ++row) {
            const int y = rowHeight * (row + 1) + 4;
            const QRect swatch(8, y + 2, swatchWidth, rowHeight - 4);
            // A chequered ground shows how translucent a colour is.
            painter.fillRect(swatch, QBrush(QColor(255, 255, 255), Qt::SolidPattern));
            painter.fillRect(swatch, QBrush(QColor(160, 160, 160), Qt::Dense4Pattern));
            painter.fillRect(swatch, toQColor(colours.color(names[row])));
            painter.setPen(toQColor(colours.secondaryLabel()));
            painter.drawRect(swatch.adjusted(0, 0, -1, -1));
            painter.setPen(toQColor(colours.label()));
            painter.drawText(QRect(swatchWidth + 16, y, width() - swatchWidth - 24, rowHeight), Qt::AlignVCenter,
                             names[row]);
        }
    }

private:
    QVXPalette *m_palette;
};

}  // namespace

QWidget *paletteColours()
{
    auto *page = new QWidget;
    auto *light = new QVXPalette(std::nullopt, std::nullopt);
    light->setMode(QVXPalette::Mode::light);
    light->setParent(page);
    auto *dark = new QVXPalette(std::nullopt, std::nullopt);
    dark->setMode(QVXPalette::Mode::dark);
    dark->setParent(page);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(new SwatchPanel(light, page));
    layout->addWidget(new SwatchPanel(dark, page));
    return page;
}
