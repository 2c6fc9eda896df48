// The vector model's fixture documents, each fitted into a frame, and the line patterns of the
// framework's catalogue with their previews and the pop-up button they fill.
#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/foundation/QVXPalette.h"
#include "Tessarine/vector/VXLinePatternCatalog.h"
#include "Tessarine/vector/VXVectorDocument.h"

#include "platform/appkit/View.h"
#include "platform/controls/PopUpButton.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>

namespace {

constexpr int frameWidth = 240;
constexpr int frameHeight = 130;
constexpr int titleHeight = 18;
constexpr int margin = 10;

const QStringList fixtureNames = {QStringLiteral("drawing.svg"), QStringLiteral("layers.svg"),
                                  QStringLiteral("gradients.svg"), QStringLiteral("clipped-star.svg")};

class VectorDrawingsView : public platform::appkit::View, public Tessarine::PaletteUser {
public:
    VectorDrawingsView()
    {
        for (const QString &name : fixtureNames) {
            m_documents.append(Tessarine::VXVectorDocument::svg(
                QUrl::fromLocalFile(QStringLiteral(QUORVANTA_VECTOR_FIXTURES "/") + name), true));
        }
        const auto &patterns = Tessarine::VXLinePatternCatalog::sharedCatalog().patterns();
        const int documentRows = int((fixtureNames.size() + 1) / 2);
        const int patternTop = margin + documentRows * (frameHeight + titleHeight + margin);
        m_patternTop = patternTop;
        setFixedSize(2 * frameWidth + 3 * margin,
                     patternTop + titleHeight + int((patterns.size() + 2) / 3) * 80 + 40 + margin);
        auto *popUp = new platform::controls::PopUpButton(this);
        Tessarine::VXLinePatternCatalog::sharedCatalog().fillPopupButton(*popUp);
        popUp->selectItemAtIndex(2);
        popUp->setGeometry(margin, height() - 40 - margin + 8, 180, 28);
        Tessarine::observePalette(*this);
    }
    Tessarine::QVXPalette *palette() const override { return nullptr; }

protected:
    void drawRect(QPainter &painter, const QRectF &) override
    {
        using platform::imaging::toQColor;
        const Tessarine::QVXPalette &colours = usedPalette();
        painter.fillRect(rect(), toQColor(colours.windowBackground()));
        for (qsizetype i = 0; i < m_documents.size(); ++i) {
            const QRect frame(margin + int(i % 2) * (frameWidth + margin),
                              margin + int(i / 2) * (frameHeight + titleHeight + margin) + titleHeight, frameWidth,
                              frameHeight);
            painter.setPen(toQColor(colours.label()));
            painter.drawText(QRect(frame.left(), frame.top() - titleHeight, frameWidth, titleHeight), Qt::AlignVCenter,
                             fixtureNames[i]);
            // Documents draw on white, as they would on paper.
            painter.fillRect(frame, Qt::white);
            if (m_documents[i])
                m_documents[i]->draw(painter, QRectF(frame).adjusted(4, 4, -4, -4));
            painter.setPen(toQColor(colours.secondaryLabel()));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
        }
        painter.setPen(toQColor(colours.label()));
        painter.drawText(QRect(margin, m_patternTop, width(), titleHeight), Qt::AlignVCenter,
                         QStringLiteral("LinePatternCatalog"));
        const auto &patterns = Tessarine::VXLinePatternCatalog::sharedCatalog().patterns();
        for (qsizetype i = 0; i < patterns.size(); ++i) {
            const QRect cell(margin + int(i % 3) * 162, m_patternTop + titleHeight + int(i / 3) * 80, 144, 72);
            painter.fillRect(cell, Qt::white);
            painter.drawImage(cell, patterns[i]->image());
            painter.setPen(toQColor(colours.secondaryLabel()));
            painter.drawText(cell.adjusted(4, 0, 0, -4), Qt::AlignBottom | Qt::AlignLeft, patterns[i]->name());
        }
    }

private:
    QList<std::shared_ptr<Tessarine::VXVectorDocument>> m_documents;
    int m_patternTop = 0;
};

}  // namespace

QWidget *vectorDrawings()
{
    return new VectorDrawingsView;
}
