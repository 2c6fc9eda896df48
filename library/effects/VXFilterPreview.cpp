#include "library/effects/VXFilterPreview.h"

#include "library/filters/VXFilter.h"
#include "library/resources/ResourceFolders.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"

#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <mutex>

using platform::foundation::Bundle;
using platform::foundation::DefaultsController;
using platform::imaging::Filter;
using platform::imaging::Image;

namespace {

std::optional<QString> imageResourcePath(const QString &name)
{
    if (!QFileInfo(name).suffix().isEmpty()) {
        if (auto path = Bundle::main().pathForResource(name))
            return path;
    }
    for (const QString &type : QVXExtension::imageTypes()) {
        if (auto path = Bundle::main().pathForResource(name, type))
            return path;
    }
    return std::nullopt;
}

}  // namespace

VXFilterPreview::VXFilterPreview(QWidget *parent)
    : View(parent)
{
}

VXFilterPreview::~VXFilterPreview()
{
    for (int binding : std::as_const(m_defaultsBindings))
        DefaultsController::shared().unbind(binding);
}

void VXFilterPreview::registerClassOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        platform::appkit::InterfaceLoader::registerClass<VXFilterPreview>(QStringLiteral("VXFilterPreview"));
    });
}

void VXFilterPreview::setAdjustResult(bool adjust)
{
    m_adjustResult = adjust;
    setNeedsDisplay();
}

void VXFilterPreview::setImageName(const QString &name)
{
    m_imageName = name;
    loadImage();
}

void VXFilterPreview::setFilterName(const QString &name)
{
    m_filterName = name;
    setFilter(Filter::make(name));
    if (m_filter)
        m_filter->setDefaults();
}

void VXFilterPreview::setFilter(std::shared_ptr<Filter> filter)
{
    m_filter = std::move(filter);
    loadImage();
    setNeedsDisplay();
}

void VXFilterPreview::loadImage()
{
    if (m_imageName.isEmpty() || !m_filter)
        return;
    const std::optional<QString> path = imageResourcePath(m_imageName);
    const QImage bitmap = path ? QImage(*path) : QImage();
    m_inputImage = bitmap.isNull() ? Image() : Image::fromBitmap(bitmap);
    adaptInputImage();
    setNeedsDisplay();
}

void VXFilterPreview::adaptInputImage()
{
    if (!m_filter)
        return;
    Image input = m_inputImage;
    const QRectF extent = m_inputImage.isNull() ? QRectF() : m_inputImage.extent();
    if (m_adjustImage && !extent.isEmpty())
        input = input.transformed(QTransform::fromScale(width() / extent.width(), height() / extent.height()));
    m_filter->setValue(VXFilter::imageKey, QVariant::fromValue(input));
}

void VXFilterPreview::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    if (!m_inputImage.isNull() && m_filter)
        adaptInputImage();
}

void VXFilterPreview::setFilterInput(const QString &key, const QVariant &value)
{
    if (m_filter)
        m_filter->setValue(key, value);
    setNeedsDisplay();
}

bool VXFilterPreview::setValueForKeyPath(const QString &keyPath, const QVariant &value)
{
    if (keyPath.size() > bindPrefix.size() && keyPath.startsWith(bindPrefix)) {
        const QString defaultsKey = keyPath.mid(bindPrefix.size());
        const QString inputKey = value.toString();
        m_bindings.insert(defaultsKey, inputKey);
        m_defaultsBindings << DefaultsController::shared().bind(
            QStringLiteral("values.") + defaultsKey,
            [this, inputKey](const QVariant &current) { setFilterInput(inputKey, current); });
        return true;
    }
    if (keyPath.size() > filterPrefix.size() && keyPath.startsWith(filterPrefix)) {
        setFilterInput(keyPath.mid(filterPrefix.size()), value);
        return true;
    }
    return false;
}

bool VXFilterPreview::event(QEvent *event)
{
    // An interface file sets the two key-path forms as dynamic properties, in file order.
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName();
        const QVariant value = property(name.constData());
        if (value.isValid())
            setValueForKeyPath(QString::fromUtf8(name), value);
    }
    return View::event(event);
}

void VXFilterPreview::awakeFromNib()
{
    const auto &defaults = platform::foundation::UserDefaults::standard();
    for (auto binding = m_bindings.cbegin(); binding != m_bindings.cend(); ++binding) {
        if (m_filter)
            m_filter->setValue(binding.value(), defaults.objectForKey(binding.key()));
    }
    setNeedsDisplay();
}

void VXFilterPreview::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    const QRectF bounds = this->bounds();
    if (m_filter) {
        const Image output = m_filter->outputImage();
        if (!output.isNull()) {
            // The whole output stretched to the view, or the output at its own scale cut to it.
            const QRectF from = m_adjustResult ? output.extent() : bounds;
            if (!from.isEmpty() && from.width() < 1e6 && from.height() < 1e6) {
                const QImage rendered = platform::imaging::Context().render(output, from);
                if (!rendered.isNull())
                    painter.drawImage(bounds, rendered);
            }
        }
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
}
