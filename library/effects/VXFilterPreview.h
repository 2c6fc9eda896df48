#pragma once

#include "platform/appkit/View.h"
#include "platform/imaging/Image.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform::imaging {
class Filter;
}

// Shows an image resource of the main bundle through a filter, for interface files such as a
// preferences pane. The file names the filter and the image and may set, as dynamic properties,
// "filter.<input>" (the input's value) and "bind.<default>" (the name of the filter input that
// follows that user default from then on). Every input change and resize redraws.
class VXFilterPreview : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool adjustImage READ adjustImage WRITE setAdjustImage)
    Q_PROPERTY(bool adjustResult READ adjustResult WRITE setAdjustResult)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(QString filterName READ filterName WRITE setFilterName)
public:
    static inline const QString bindPrefix = QStringLiteral("bind.");
    static inline const QString filterPrefix = QStringLiteral("filter.");

    explicit VXFilterPreview(QWidget *parent = nullptr);
    ~VXFilterPreview() override;
    static void registerClassOnce();

    bool adjustImage() const { return m_adjustImage; }
    void setAdjustImage(bool adjust) { m_adjustImage = adjust; }
    bool adjustResult() const { return m_adjustResult; }
    void setAdjustResult(bool adjust);
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name);
    QString filterName() const { return m_filterName; }
    // Makes the filter by name (a library filter's class name too) and resets it to its defaults.
    void setFilterName(const QString &name);
    std::shared_ptr<platform::imaging::Filter> filter() const { return m_filter; }
    void setFilter(std::shared_ptr<platform::imaging::Filter> filter);

    // User-default key → filter input key.
    const QHash<QString, QString> &bindings() const { return m_bindings; }
    const platform::imaging::Image &inputImage() const { return m_inputImage; }

    // "bind.<default>" ties a filter input (the value) to a default; "filter.<input>" sets the
    // input. False for any other key path.
    bool setValueForKeyPath(const QString &keyPath, const QVariant &value);

    void awakeFromNib() override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    void loadImage();
    void adaptInputImage();
    void setFilterInput(const QString &key, const QVariant &value);

    QHash<QString, QString> m_bindings;
    QList<int> m_defaultsBindings;
    platform::imaging::Image m_inputImage;
    bool m_adjustImage = false;
    bool m_adjustResult = false;
    QString m_imageName;
    QString m_filterName;
    std::shared_ptr<platform::imaging::Filter> m_filter;
};
