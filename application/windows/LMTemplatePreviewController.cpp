/*
 * Fills the chooser's preview of one package and fades it in or out. A path given to setBundleURL
 * is opened as a bundle; its picture, name and description go to the widgets of the loaded view,
 * and its holders go through showImagesInTheme to the list and its check marks. viewDidLoad
 * collects those widgets first, so the view is asked for before anything is written to them.
 * Scrolling, a change of range and a resize of the text area meet in viewDidScroll, which redraws
 * the two edge shadows. The static helpers work out ratio, lines, sizes and opacities from their
 * arguments and hold no state.
 */
#include "application/windows/LMTemplatePreviewController.h"

#include "application/package/LMTemplateCategories.h"

#include "library/browsers/VXImageView.h"
#include "library/browsers/VXViewClasses.h"
#include "library/foundation/ImageLoading.h"
#include "library/foundation/VXBundleManager.h"
#include "library/resources/LocalizedText.h"
#include "Tessarine/controls/VXFocusRing.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using platform::foundation::Bundle;

namespace {

// Where the holder list's lines start inside their box; each line has a check mark before it.
constexpr QPoint listOrigin(48, 10);
constexpr int checkMarkX = 30;

// Category counts of the canvas and the image holders, and the number of text holders.
struct HolderCounts {
    // Indexed by the number stored under "image.type".
    std::array<unsigned, LMTemplatePreviewController::categoryCount> categories{};
    unsigned texts = 0;

    // A missing type counts as category 0, and so does a value that cannot be read as a number.
    void countCategory(const QVariant &type)
    {
        // A category outside the known ones has no line of its own; it is left out.
        const int category = type.isValid() ? type.toInt() : 0;
        // Checked before the array is indexed: with nine categories, 9 or -1 would reach outside
        // it.
        if (category >= 0 && category < LMTemplatePreviewController::categoryCount)
            ++categories[size_t(category)];
    }
};

// Gives lines such as "1 Text" and "3 Texts". A count of 0 would take the singular, but
// holderLines leaves zero counts out.
QString countedLine(unsigned count, const QString &singular, const QString &plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(count < 2 ? singular : plural);
}

bool insideApplicationResources(const QString &path)
{
    // The closing slash keeps a neighbour out: without it "/opt/App2/x" would pass as lying inside
    // "/opt/App". Both paths are made absolute and cleaned first, so "." and ".." cannot upset the
    // comparison of text.
    const QString resources = QDir::cleanPath(QFileInfo(Bundle::main().path()).absoluteFilePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(resources);
}

// A scroll shadow's gradient faded to `opacity`. Drawn by its style, not by an opacity effect:
// the preview fades in under an effect of its own, and Qt cannot paint an effect inside another
// ("A paint device can only be painted by one painter at a time").
QString scrollShadowStyle(bool top, double opacity)
{
    // Full strength is an alpha of 60 out of 255; an opacity of 0.5 gives 30.
    const int alpha = int(std::lround(60 * opacity));
    // The dark stop lies on the outer edge: the top shadow runs from y 0 to 1, the bottom one from
    // 1 to 0.
    return QStringLiteral("background: qlineargradient(x1:0, y1:%1, x2:0, y2:%2, stop:0 rgba(0,0,0,%3), stop:1 rgba(0,0,0,0));")
        .arg(top ? 0 : 1)
        .arg(top ? 1 : 0)
        .arg(alpha);
}

}  // namespace

LMTemplatePreviewController::LMTemplatePreviewController(QObject *parent) : VXViewController(parent)
{
    // The chooser's and the preview's interface files place the library's image and pile views;
    // one made before anything else loaded an interface file must not find them unknown.
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXStackView")))
        registerFoundationViewClasses();
    // One name stands for the whole set: if it is known, the container classes are not registered
    // again.
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("ScrollView")))
        platform::controls::registerContainerClasses();
}

QString LMTemplatePreviewController::ratioStringFromReel(double ratio)
{
    for (int n = 1; n <= 20; ++n) {
        const double product = n * ratio;
        const double whole = std::round(product);
        // The tolerance takes in ratios stored with rounding: 1.33333 times 3 is 3.99999, which
        // still counts as 4 and gives "4:3".
        if (std::abs(whole - product) < 0.0001) {
            const auto k = qint64(whole);
            // 1.6 reduces to 8:5 and 0.625 to 5:8, but these two are shown in their customary
            // forms.
            if (k == 8 && n == 5)
                return QStringLiteral("16:10");
            if (k == 5 && n == 8)
                return QStringLiteral("10:16");
            return QStringLiteral("%1:%2").arg(k).arg(n);
        }
    }
    return QString::asprintf("%.2f:1", ratio);
}

// A missing key gives an empty string instead of an invalid value.
QVariant LMTemplatePreviewController::objectFromDict(const QVariantMap &dictionary, const QString &key)
{
    return dictionary.contains(key) ? dictionary.value(key) : QVariant(QString());
}

// Counts first and words afterwards, so the lines follow the category numbers and not the order of
// the holders, with the texts last.
QStringList LMTemplatePreviewController::holderLines(const QVariantMap &description)
{
    HolderCounts counts;
    // The canvas is counted like an image holder, by its own type.
    counts.countCategory(description.value(QStringLiteral("CanvasSetting")).toMap().value(QStringLiteral("image.type")));
    for (const QVariant &entry : description.value(QStringLiteral("Placeholders")).toList()) {
        const QVariantMap holder = entry.toMap();
        // The mere presence of the key decides: a holder with "text" counts as a text even if it
        // has an image type too.
        if (holder.contains(QStringLiteral("text")))
            ++counts.texts;
        else
            counts.countCategory(holder.value(QStringLiteral("image.type")));
    }
    const QStringList &singular = LMTemplateCategories::singularWords();
    const QStringList &plural = LMTemplateCategories::pluralWords();
    QStringList lines;
    for (int category = 0; category < categoryCount; ++category) {
        // Backgrounds and objects are part of every template's look, not places to fill.
        if (category == 1 || category == 2 || counts.categories[size_t(category)] == 0)
            continue;
        // value() gives an empty word where a list is shorter than the categories, while the index
        // operator would be out of range.
        lines.append(countedLine(counts.categories[size_t(category)], singular.value(category), plural.value(category)));
    }
    if (counts.texts > 0)
        lines.append(countedLine(counts.texts, QVXExtension::localized(QStringLiteral("Text")),
                                 QVXExtension::localized(QStringLiteral("Texts"))));
    return lines;
}

// The area fixes the size until the long side reaches its limit. A 3000 x 2000 picture becomes 300
// x 200; one four times as wide as high would be about 490 wide, so it is cut to 310 x 77.5.
QSizeF LMTemplatePreviewController::previewImageSize(const QSizeF &imageSize)
{
    const double w = imageSize.width();
    const double h = imageSize.height();
    // Written as a negated test so that a NaN side is turned away along with zero and negative
    // ones, before any division.
    if (!(w > 0 && h > 0))
        return {};
    if (w > h) {
        const double width = std::min(std::sqrt(60000.0 * w / h), previewLongSide);
        return {width, width / w * h};
    }
    // Squares come here as well and get about 245 on both sides.
    const double height = std::min(std::sqrt(60000.0 * h / w), previewLongSide);
    return {height / h * w, height};
}

// A shadow grows over the first 10 units away from its edge: scrolled 4 of 100 gives 0.4 above and
// 1 below. With nothing to scroll both are 0.
std::pair<double, double> LMTemplatePreviewController::shadowOpacities(int scrolled, int maximum)
{
    return {std::clamp(scrolled / 10.0, 0.0, 1.0), std::clamp((maximum - scrolled) / 10.0, 0.0, 1.0)};
}

void LMTemplatePreviewController::viewDidLoad()
{
    m_scrollView = outlet<QScrollArea>(QStringLiteral("scrollView"));
    m_topShadow = outlet<QWidget>(QStringLiteral("topShadow"));
    m_bottomShadow = outlet<QWidget>(QStringLiteral("bottomShadow"));
    m_previewImageView = outlet<VXImageView>(QStringLiteral("previewImageView"));
    m_titleLabel = outlet<QLabel>(QStringLiteral("titleLabel"));
    m_aspectRatioLabel = outlet<QLabel>(QStringLiteral("aspectRatioLabel"));
    m_descriptionLabel = outlet<QLabel>(QStringLiteral("descriptionLabel"));
    m_imageListLabel = outlet<QLabel>(QStringLiteral("imageListLabel"));
    m_imageListBackground = outlet<QWidget>(QStringLiteral("imageListBackground"));
    if (m_scrollView) {
        // A stop of the Tab key: it shows when it has the keyboard.
        Tessarine::VXFocusRing::insideBounds(*m_scrollView);
        // Both signals are needed: new text can change the range, and with it the lower shadow,
        // while the value stays the same.
        connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewDidScroll(); });
        connect(m_scrollView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { viewDidScroll(); });
        m_scrollView->installEventFilter(this);
    }
    // setVisible may have been called before there was a view; the state it stored is applied now.
    view()->setVisible(m_visible);
    viewDidScroll();
}

bool LMTemplatePreviewController::eventFilter(QObject *watched, QEvent *event)
{
    // The kind first: a scroll area being destroyed still sends events, and comparing with the
    // pointer would take what is left of it for a whole scroll area.
    if (event->type() == QEvent::Resize && watched == m_scrollView)
        viewDidScroll();
    // The resize is only observed and goes on to the base class like other events.
    return VXViewController::eventFilter(watched, event);
}

// Brings both shadows in line with the scroll bar. It may be called at any time, as a missing
// scroll area or shadow is skipped.
void LMTemplatePreviewController::viewDidScroll()
{
    if (!m_scrollView)
        return;
    const QScrollBar *bar = m_scrollView->verticalScrollBar();
    const auto [top, bottom] = shadowOpacities(bar->value(), bar->maximum());
    for (const auto &[shadow, opacity] : {std::pair{m_topShadow.data(), top}, std::pair{m_bottomShadow.data(), bottom}}) {
        if (!shadow)
            continue;
        const QString style = scrollShadowStyle(shadow == m_topShadow, opacity);
        // Setting a style sheet makes Qt work out the widget's style again. Further than 10 units
        // from an edge the text stays the same, so most scroll steps there cost nothing.
        if (shadow->styleSheet() != style)
            shadow->setStyleSheet(style);
    }
}

void LMTemplatePreviewController::setVisible(bool visible, double duration)
{
    // Stored before the view is looked for, so the wish is kept even when there is none to show.
    m_visible = visible;
    QWidget *shown = view();
    if (!shown)
        return;
    // The fade's effect lives only while it runs: a hidden preview is simply not shown.
    delete shown->graphicsEffect();
    // Without a duration the state changes at once, and a fade still under way has just been
    // removed with its effect.
    if (duration <= 0) {
        shown->setVisible(visible);
        return;
    }
    auto *fade = new QGraphicsOpacityEffect(shown);
    // A new fade starts from the full opposite state, not from where an interrupted one stood.
    fade->setOpacity(visible ? 0.0 : 1.0);
    shown->setGraphicsEffect(fade);
    // Needed for fading out as well: the widget has to stay on screen until the fade has finished.
    shown->show();
    // The effect owns the animation, so deleting the effect for a newer fade also ends the old
    // one, and its finished handler cannot hide the view afterwards. With no start value set, it
    // begins at the opacity given above.
    auto *animation = new QPropertyAnimation(fade, "opacity", fade);
    animation->setEndValue(visible ? 1.0 : 0.0);
    animation->setDuration(int(duration * 1000));
    QPointer<QWidget> guarded(shown);
    connect(animation, &QPropertyAnimation::finished, shown, [guarded, visible] {
        if (!guarded)
            return;
        guarded->setGraphicsEffect(nullptr);
        guarded->setVisible(visible);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void LMTemplatePreviewController::setBundleURL(const QString &path)
{
    // The view is compared too, because a rebuilt one has empty labels. The guarded pointer turns
    // null with its view, so a new view at the same address is not mistaken for the old one.
    if (path == m_bundleURL && m_shownView && m_shownView == view())
        return;
    m_bundleURL = path;
    m_shownView = view();
    if (!m_shownView)
        return;
    // An empty path opens no package and leaves title, description and ratio empty.
    const std::unique_ptr<Bundle> package = path.isEmpty() ? nullptr : std::make_unique<Bundle>(path);
    // Read no larger than it is drawn, on the sharpest screen.
    const int longSide = qRound(previewLongSide * qGuiApp->devicePixelRatio());
    const QImage read = VXBundleManager::previewForBundle(package.get(), QSize(longSide, longSide));
    const QSizeF shown = previewImageSize(read.size());
    if (m_previewImageView) {
        // The widget is sized in points and the picture in device pixels: at a pixel ratio of 2, a
        // 300 x 200 view gets a picture fitted within 600 x 400.
        m_previewImageView->setImage(QVXExtension::fittedWithin(read, (shown * qGuiApp->devicePixelRatio()).toSize()));
        m_previewImageView->setFixedSize(shown.toSize());
    }
    const QVariantMap description =
        package ? VXBundleManager::decriptionForBundle(package.get()).value_or(QVariantMap()) : QVariantMap();
    // Only the last suffix is dropped, so dots inside a package's name stay.
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    const QString stored = objectFromDict(description, QStringLiteral("Description")).toString();
    QString title = name;
    QString text = stored;
    // Packages that come with the application are looked up in the "Themes" table, by name and by
    // name plus ".Description". Others show their file name and stored description as they are.
    if (!path.isEmpty() && insideApplicationResources(path)) {
        const QString themes = QStringLiteral("Themes");
        title = Bundle::main().localizedString(name, name, themes);
        text = Bundle::main().localizedString(name + QStringLiteral(".Description"), stored, themes);
    }
    m_titleLabel->setText(title);
    m_descriptionLabel->setText(text);
    // A missing canvas or ratio reads as 0, which leaves the ratio label empty.
    const double ratio = description.value(QStringLiteral("CanvasSetting")).toMap().value(QStringLiteral("aspectRatio")).toDouble();
    m_aspectRatioLabel->setText(
        ratio > 0 ? QVXExtension::localized(QStringLiteral("%@ ratio")).arg(ratioStringFromReel(ratio)) : QString());
    showImagesInTheme(description);
    // A new package is read from its top; if the bar moves, its signal also redraws the shadows.
    if (m_scrollView)
        m_scrollView->verticalScrollBar()->setValue(0);
}

void LMTemplatePreviewController::showImagesInTheme(const QVariantMap &description)
{
    const QStringList lines = holderLines(description);
    if (m_imageListLabel) {
        m_imageListLabel->setText(lines.join(QLatin1Char('\n')));
        m_imageListLabel->move(listOrigin);
        // Must come before the background is sized below, which reads the label's new height.
        m_imageListLabel->adjustSize();
    }
    // The box leaves the same margin below the list as above it, and closes up entirely when there
    // are no lines.
    if (m_imageListBackground && m_imageListLabel)
        m_imageListBackground->setFixedHeight(lines.isEmpty() ? 0 : m_imageListLabel->height() + 2 * listOrigin.y());
    setCheckMarkCount(int(lines.size()));
}

// Adds or removes just the difference. Marks that stay need no move, since a mark's place depends
// on its own line number alone.
void LMTemplatePreviewController::setCheckMarkCount(int count)
{
    if (!m_imageListBackground || !m_imageListLabel)
        return;
    // One mark beside each line of the list.
    const int lineHeight = m_imageListLabel->fontMetrics().lineSpacing();
    while (m_checkMarkViews.size() < count) {
        const int line = int(m_checkMarkViews.size());
        auto *mark = new VXImageView(m_imageListBackground);
        mark->setImageName(QStringLiteral("CheckMark"));
        // Centres the mark, 10 high, in its line: with lines of 16, the third one sits at 10 + 2 *
        // 16 + 3 = 45.
        mark->setGeometry(checkMarkX, listOrigin.y() + line * lineHeight + (lineHeight - 10) / 2, 11, 10);
        mark->show();
        m_checkMarkViews.append(mark);
    }
    while (m_checkMarkViews.size() > count) {
        // Taken off the list at once, so the count is right immediately, while the widget itself
        // goes later from the event loop.
        if (QPointer<VXImageView> mark = m_checkMarkViews.takeLast())
            mark->deleteLater();
    }
}

// Like the three readers below, this returns what the label shows at the moment, or an empty
// string while there is no label.
QString LMTemplatePreviewController::title() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

QString LMTemplatePreviewController::ratioText() const
{
    return m_aspectRatioLabel ? m_aspectRatioLabel->text() : QString();
}

QString LMTemplatePreviewController::descriptionText() const
{
    return m_descriptionLabel ? m_descriptionLabel->text() : QString();
}

QString LMTemplatePreviewController::holderListText() const
{
    return m_imageListLabel ? m_imageListLabel->text() : QString();
}
