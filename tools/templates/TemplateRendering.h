#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class LMDocument;

// One shipped template opened as the program opens it when the person picks it, and drawn with
// the program's own final render, so that its pictures show what the program draws.
class TemplateRendering {
public:
    explicit TemplateRendering(const QString &package);
    ~TemplateRendering();

    bool isOpen() const { return m_document != nullptr; }
    QString name() const;
    // Puts a stand-in photo into every holder meant for the person's photos: not objects,
    // backgrounds or texts, and the canvas only when it has no background. Answers how many
    // holders took one.
    int fillWithPhotos();
    // The final render at the document preview's size; a null image when it fails.
    QImage render() const;
    // The Quick Look preview (1024 pixels on the long side) and its thumbnail, a hard link to it
    // or a copy where linking fails.
    bool writePreview(QString *problem) const;

private:
    QString m_package;
    std::shared_ptr<LMDocument> m_document;
};
