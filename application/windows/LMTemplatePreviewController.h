#pragma once

#include "library/browsers/VXImageView.h"
#include "library/interface/VXViewController.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <array>

// The chooser's preview of one package: its preview picture, title, description, ratio and a
// check-marked list of the holders it holds. The chooser keeps two, one for the selection and
// one for the item under the pointer, and cross-fades between them.
class LMTemplatePreviewController : public VXViewController {
    Q_OBJECT

public:
    static constexpr int categoryCount = 9;
    // The longest side the preview picture is drawn with, in points.
    static constexpr double previewLongSide = 310;

    explicit LMTemplatePreviewController(QObject *parent = nullptr);

    QString bundleURL() const { return m_bundleURL; }
    // Shows the package; the same package again changes nothing.
    void setBundleURL(const QString &path);
    // Fills the holder list from a package description.
    void showImagesInTheme(const QVariantMap &description);
    void setCheckMarkCount(int count);
    int checkMarkCount() const { return int(m_checkMarkViews.size()); }

    // "16:10", "3:2", "1.23:1": the smallest whole-number form of the ratio, up to 20 high.
    static QString ratioStringFromReel(double ratio);
    // The holder lines, one per listed category and one for the texts.
    static QStringList holderLines(const QVariantMap &description);
    // The preview picture's size: an area of 60000 square points, its long side at most 310.
    static QSizeF previewImageSize(const QSizeF &imageSize);
    // The shadows hinting at more text above (first) and below (second) the visible part.
    static std::pair<double, double> shadowOpacities(int scrolled, int maximum);
    static QVariant objectFromDict(const QVariantMap &dictionary, const QString &key);

    // Fades the view to opaque or transparent over the duration.
    void setVisible(bool visible, double duration = 1.0);
    bool visible() const { return m_visible; }

    QString title() const;
    QString ratioText() const;
    QString descriptionText() const;
    QString holderListText() const;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewDidScroll();

    QString m_bundleURL;
    // The view the package was shown in; a view loaded again shows it anew.
    QPointer<QWidget> m_shownView;
    bool m_visible = false;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_topShadow;
    QPointer<QWidget> m_bottomShadow;
    QPointer<VXImageView> m_previewImageView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_aspectRatioLabel;
    QPointer<QLabel> m_descriptionLabel;
    QPointer<QLabel> m_imageListLabel;
    QPointer<QWidget> m_imageListBackground;
    QList<QPointer<VXImageView>> m_checkMarkViews;
};
