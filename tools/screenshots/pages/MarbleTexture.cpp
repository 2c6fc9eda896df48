// The "Marble" texture, laid four times to show that it tiles, as the frames lay it.
#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

class TiledTexture : public platform::appkit::View {
public:
    explicit TiledTexture(const QImage &texture) : m_texture(texture) {}

protected:
    void drawRect(QPainter &painter, const QRectF &) override { painter.fillRect(bounds(), QBrush(m_texture)); }

private:
    QImage m_texture;
};

}  // namespace

QWidget *marbleTexture()
{
    const QDir textures(platform::foundation::Bundle::main().path() + QStringLiteral("/Textures"));
    const QStringList found = textures.entryList({QStringLiteral("QVX-T#020#Marble*.jpg")});
    const QImage texture(found.isEmpty() ? QString() : textures.filePath(found.first()));
    auto *page = new TiledTexture(texture);
    page->resize(texture.isNull() ? QSize(64, 64) : texture.size() * 2);
    return page;
}
