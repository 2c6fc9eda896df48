#include "library/help/VXImagePreviewer.h"

#include "library/browsers/VXImageView.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/foundation/VXBundleManager.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QColorSpace>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using platform::foundation::Log;
using platform::foundation::UserDefaults;

namespace {

const QString historySizeKey = QStringLiteral("PreviewerHistorySize");
const QString namePrefixMark = QStringLiteral(".Previewer");

quint64 namedImageCount = 0;

QString shownName(const std::optional<QString> &name)
{
    return name.value_or(QStringLiteral("(null)"));
}

}  // namespace

VXImagePreviewer &VXImagePreviewer::sharedImagePreviewer()
{
    static VXImagePreviewer *previewer = new VXImagePreviewer;
    return *previewer;
}

std::optional<QString> VXImagePreviewer::showImage(const QImage &image, const std::optional<QString> &name)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        Log::line(QStringLiteral("Warning: Previewing Null image with name %1").arg(shownName(name)), Log::Level::Warning);
        return std::nullopt;
    }
    std::optional<QString> given;
    if (name)
        given = *name + namePrefixMark + QString::number(++namedImageCount);
    sharedImagePreviewer().addImage(image, given.value_or(QString()));
    return given;
}

std::optional<QString> VXImagePreviewer::showCIImage(const platform::imaging::Image &image, const std::optional<QString> &name)
{
    const QRectF extent = image.isNull() ? QRectF() : image.extent();
    const bool drawable = extent.width() > 0 && extent.height() > 0 && std::isfinite(extent.width()) && std::isfinite(extent.height());
    if (!drawable) {
        const QString described = image.isNull() ? QStringLiteral("(null)") : QStringLiteral("endless or empty");
        Log::line(QStringLiteral("Warning: Previewing %1 image with name %2").arg(described, shownName(name)), Log::Level::Warning);
        return std::nullopt;
    }
    const QImage bitmap = QVXExtension::newCGImage(image);
    const QString space = bitmap.colorSpace().isValid() ? bitmap.colorSpace().description() : QString();
    return showImage(bitmap, name ? std::optional<QString>(QStringLiteral("%1 (%2)").arg(*name, space.isEmpty() ? QStringLiteral("unknown ColorSpace") : space))
                                  : std::nullopt);
}

std::optional<QString> VXImagePreviewer::showLayer(platform::animation::Layer *layer, const std::optional<QString> &name)
{
    if (!layer) {
        Log::line(QStringLiteral("Warning: Previewing (null) layer with name %1").arg(shownName(name)), Log::Level::Warning);
        return std::nullopt;
    }
    const QSize size(int(layer->bounds().width()), int(layer->bounds().height()));
    if (size.isEmpty())
        return showImage(QImage(), name);
    QImage bitmap(size, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    layer->renderInContext(painter);
    painter.end();
    return showImage(bitmap, name);
}

std::optional<QString> VXImagePreviewer::showView(QWidget *view, const std::optional<QString> &name)
{
    if (!view) {
        Log::line(QStringLiteral("Warning: Previewing (null) view with name %1").arg(shownName(name)), Log::Level::Warning);
        return std::nullopt;
    }
    QImage bitmap(QSize(std::max(view->width(), 1), std::max(view->height(), 1)), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return showImage(bitmap, name);
}

VXImagePreviewer::VXImagePreviewer(QObject *parent)
    : VXWindowController(parent)
{
    UserDefaults::standard().registerDefaults({{historySizeKey, 10}});
    setHistorySize(uint(std::max<qint64>(0, UserDefaults::standard().integerForKey(historySizeKey))));
}

void VXImagePreviewer::addImage(const QImage &image, const QString &name)
{
    if (!isVisible())
        showWindow();
    m_history.push_back({image, name});
    setIndex(int(m_history.size()) - 1);
    checkHistorySize();
}

void VXImagePreviewer::checkHistorySize()
{
    int dropped = 0;
    while (m_history.size() > m_historySize) {
        m_history.erase(m_history.begin());
        ++dropped;
    }
    if (dropped > 0)
        setIndex(m_index - dropped);
    else
        emit indexChanged();
}

void VXImagePreviewer::setIndex(int index)
{
    m_index = std::max(0, std::min(index, int(m_history.size()) - 1));
    showCurrent();
    emit indexChanged();
}

void VXImagePreviewer::setHistorySize(uint size)
{
    m_historySize = std::max(1u, size);
    UserDefaults::standard().setInteger(m_historySize, historySizeKey);
    checkHistorySize();
}

QImage VXImagePreviewer::currentImage() const
{
    return m_history.empty() ? QImage() : m_history[std::size_t(m_index)].image;
}

QString VXImagePreviewer::currentName() const
{
    if (m_history.empty())
        return {};
    const QString &name = m_history[std::size_t(m_index)].name;
    const qsizetype mark = name.lastIndexOf(QLatin1Char('.'));
    return mark < 0 ? name : name.left(mark);
}

QString VXImagePreviewer::title() const
{
    if (m_history.empty())
        return tr("Image Previewer");
    const QImage image = currentImage();
    if (currentName().isEmpty())
        return tr("Image Previewer: %1 x %2").arg(image.width()).arg(image.height());
    return tr("Image Previewer (%1): %2 x %3").arg(currentName()).arg(image.width()).arg(image.height());
}

void VXImagePreviewer::clearHistory()
{
    m_history.clear();
    setIndex(0);
}

void VXImagePreviewer::save()
{
    if (m_history.empty())
        return;
    platform::appkit::OpenSavePanel panel(platform::appkit::OpenSavePanel::Kind::Save, isWindowLoaded() ? window() : nullptr);
    panel.setAllowedFileTypes({QStringLiteral("png")});
    panel.setNameFieldStringValue(currentName());
    if (!panel.runModal())
        return;
    QString error;
    if (!VXBundleManager::saveResource(currentImage(), panel.URL().toLocalFile(), &error))
        Log::warning(error);
}

void VXImagePreviewer::windowDidLoad()
{
    if (auto *holder = outlet<QWidget>(QStringLiteral("imageHolder"))) {
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_imageView = new VXImageView(holder);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setGravity(0);  // centred at its own size, so pixels can be judged
        layout->addWidget(m_imageView);
    }
    const auto bind = [this](const char *name, void (VXImagePreviewer::*action)()) {
        if (auto *button = outlet<QPushButton>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, action);
    };
    bind("previousButton", &VXImagePreviewer::previousImage);
    bind("nextButton", &VXImagePreviewer::nextImage);
    bind("clearButton", &VXImagePreviewer::clearHistory);
    bind("saveButton", &VXImagePreviewer::save);
    connect(this, &VXImagePreviewer::indexChanged, this, &VXImagePreviewer::showCurrent);
    showCurrent();
}

void VXImagePreviewer::showCurrent()
{
    if (!isWindowLoaded())
        return;
    if (m_imageView)
        m_imageView->setImage(currentImage());
    window()->setWindowTitle(title());
    const auto enable = [this](const char *name, bool enabled) {
        if (auto *button = outlet<QPushButton>(QString::fromLatin1(name)))
            button->setEnabled(enabled);
    };
    enable("previousButton", hasPrevious());
    enable("nextButton", hasNext());
    enable("clearButton", !m_history.empty());
    enable("saveButton", !m_history.empty());
}
