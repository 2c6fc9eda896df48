#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

class QMimeData;

namespace platform::appkit {

// Typed access to the clipboard or to the data of a drag: text, file locations, images, and the
// program's private types, which carry property lists. Writing adds to what is already there;
// clearContents() starts afresh.
class Pasteboard {
public:
    // The system clipboard.
    static Pasteboard &general();
    // The data of a drag or drop; the pasteboard does not own it.
    explicit Pasteboard(QMimeData *data);

    // The MIME type that carries a private type (a reverse-domain name).
    static QString mimeTypeForPrivateType(const QString &type);

    void clearContents();
    QStringList mimeTypes() const;
    // The raw data offered under a MIME type; empty when there is none.
    QByteArray data(const QString &mimeType) const;
    bool hasFileURLs() const;

    void setString(const QString &text);
    std::optional<QString> string() const;

    // Only local files are written and read back.
    void setFileURLs(const QList<QUrl> &urls);
    QList<QUrl> fileURLs() const;

    void setImage(const QImage &image);
    QImage image() const;

    // Refuses (false) a value that has no property-list form.
    bool setPropertyList(const QVariant &value, const QString &privateType);
    std::optional<QVariant> propertyList(const QString &privateType) const;
    bool hasType(const QString &privateType) const;

private:
    Pasteboard() = default;
    const QMimeData *readable() const;
    // Applies a change to the data: in place for a drag, by replacing the clipboard's data.
    template <typename Change> void change(Change &&apply);

    QMimeData *m_data = nullptr;
};

}  // namespace platform::appkit
