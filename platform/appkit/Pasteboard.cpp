#include "platform/appkit/Pasteboard.h"

#include "platform/foundation/PropertyList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::appkit {

using foundation::PropertyList;

Pasteboard &Pasteboard::general()
{
    static Pasteboard clipboard;
    return clipboard;
}

Pasteboard::Pasteboard(QMimeData *data)
    : m_data(data)
{
}

QString Pasteboard::mimeTypeForPrivateType(const QString &type)
{
    return QStringLiteral("application/x-") + type.toLower() + QStringLiteral("+plist");
}

const QMimeData *Pasteboard::readable() const
{
    return m_data ? m_data : QGuiApplication::clipboard()->mimeData();
}

template <typename Change> void Pasteboard::change(Change &&apply)
{
    if (m_data) {
        apply(*m_data);
        return;
    }
    // The clipboard owns its data: copy what is there, change the copy, hand the copy over.
    auto *copy = new QMimeData;
    if (const QMimeData *current = QGuiApplication::clipboard()->mimeData()) {
        for (const QString &format : current->formats())
            copy->setData(format, current->data(format));
        if (current->hasImage())
            copy->setImageData(current->imageData());
    }
    apply(*copy);
    QGuiApplication::clipboard()->setMimeData(copy);
}

void Pasteboard::clearContents()
{
    if (m_data)
        m_data->clear();
    else
        QGuiApplication::clipboard()->clear();
}

QStringList Pasteboard::mimeTypes() const
{
    const QMimeData *data = readable();
    return data ? data->formats() : QStringList();
}

QByteArray Pasteboard::data(const QString &mimeType) const
{
    const QMimeData *data = readable();
    return data ? data->data(mimeType) : QByteArray();
}

bool Pasteboard::hasFileURLs() const
{
    const QMimeData *data = readable();
    return data && data->hasUrls();
}

void Pasteboard::setString(const QString &text)
{
    change([&](QMimeData &data) { data.setText(text); });
}

std::optional<QString> Pasteboard::string() const
{
    const QMimeData *data = readable();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void Pasteboard::setFileURLs(const QList<QUrl> &urls)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    change([&](QMimeData &data) { data.setUrls(files); });
}

QList<QUrl> Pasteboard::fileURLs() const
{
    QList<QUrl> files;
    if (const QMimeData *data = readable()) {
        for (const QUrl &url : data->urls()) {
            if (url.isLocalFile())
                files.append(url);
        }
    }
    return files;
}

void Pasteboard::setImage(const QImage &image)
{
    change([&](QMimeData &data) { data.setImageData(image); });
}

QImage Pasteboard::image() const
{
    const QMimeData *data = readable();
    return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

bool Pasteboard::setPropertyList(const QVariant &value, const QString &privateType)
{
    const std::optional<QByteArray> bytes = PropertyList::write(value, PropertyList::Format::Binary);
    if (!bytes)
        return false;
    change([&](QMimeData &data) { data.setData(mimeTypeForPrivateType(privateType), *bytes); });
    return true;
}

std::optional<QVariant> Pasteboard::propertyList(const QString &privateType) const
{
    const QMimeData *data = readable();
    if (!data || !data->hasFormat(mimeTypeForPrivateType(privateType)))
        return std::nullopt;
    // Data from other programs is outside input: the strict reader refuses anything malformed.
    return PropertyList::read(data->data(mimeTypeForPrivateType(privateType)));
}

bool Pasteboard::hasType(const QString &privateType) const
{
    const QMimeData *data = readable();
    return data && data->hasFormat(mimeTypeForPrivateType(privateType));
}

}  // namespace platform::appkit
