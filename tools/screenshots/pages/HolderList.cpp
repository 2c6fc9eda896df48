// The holder list of a document window made from the "Wood Table" template, with photos in its
// holders: the row of "Negative" is open and shows that holder's own settings panel (category,
// mirror, ratio and the effect list with "Add Effect" and "Paste Effects"), the holder selected on
// the canvas beside it. The second page shows the effect picker open over "Add Effect", the
// canvas previewing the effect the pointer rests on. The third shows the protected "Pin Board"
// after a click on the row of one of its pins: the row stays closed and the pin shows its lock.
// The fourth has the pointer resting on the open row's first effect box, which shows its Copy,
// Paste, remove and drag buttons beside its whole title. The fifth has a new text holder centred
// in another font, its row naming both, its text panel below it. The sixth has the keyboard on the
// open row's Ratio pop-up, as Tab brings it there.
#include "CanvasPages.h"
#include "EventLoopWait.h"
#include "SamplePhoto.h"

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/windows/LMListEntry.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXBasicListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectPicker.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/appkit/Menu.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Button.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QApplication>
#include <QEnterEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace {

// The template's window with a photo in each image holder and the row of its second holder
// open; the window is returned, the holder whose row is open through `open`.
QWidget *woodTableWithOpenRow(LMPlaceholderView *&open)
{
    std::shared_ptr<LMDocument> document = templateDocument(QStringLiteral("Wood Table"));
    if (!document)
        return nullptr;
    QWidget *window = document->window();
    LMThemeController &theme = *document->theme();
    QCoreApplication::processEvents();
    // Photos as the open panel brings them.
    const QString folder = platform::foundation::PrivateTemporaryDirectory::path().value_or(QDir::tempPath());
    const QColor colours[][2] = {{QColor(0x2f, 0x6f, 0xb5), QColor(0xf2, 0xc1, 0x4e)},
                                 {QColor(0xc4, 0x3d, 0x5a), QColor(0x6c, 0xc2, 0x8e)},
                                 {QColor(0x3e, 0x8e, 0x7e), QColor(0xe8, 0xe0, 0xd0)}};
    int index = 0;
    for (const std::shared_ptr<LMHolder> &holder : theme.holders()) {
        auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get());
        if (!placed || placed->isTextHolder())
            continue;
        const QString photo = QDir(folder).filePath(QStringLiteral("holder-list-%1.png").arg(index));
        samplePhoto(600, 400, colours[index % 3][0], colours[index % 3][1]).save(photo);
        placed->openPanelDidEnd(1, photo);
        ++index;
    }
    open = theme.holders().size() > 1 ? dynamic_cast<LMPlaceholderView *>(theme.holders()[1].get()) : nullptr;
    window->show();
    if (open)
        theme.selectPlaceholder(open);
    // The row opens, animated, to the height of its panel.
    runEventLoopFor(1.0);
    waitForThemeTextures(theme);
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return window;
}

// The template's window shown, the step taken in it, and its pictures drawn; the document stays
// until the program ends, the screenshot program deleting the window.
QWidget *shownTemplateAfter(const QString &name, const std::function<void(LMThemeController &)> &step)
{
    std::shared_ptr<LMDocument> document = templateDocument(name);
    if (!document)
        return nullptr;
    QWidget *window = document->window();
    window->show();
    runEventLoopFor(0.5);
    LMThemeController &theme = *document->theme();
    step(theme);
    runEventLoopFor(1.0);
    waitForThemeTextures(theme);
    new std::shared_ptr<LMDocument>(document);
    return window;
}

}  // namespace

QWidget *holderList()
{
    LMPlaceholderView *open = nullptr;
    QWidget *window = woodTableWithOpenRow(open);
    QApplication::processEvents();
    return window;
}

QWidget *holderListKeyboard()
{
    LMPlaceholderView *open = nullptr;
    QWidget *window = woodTableWithOpenRow(open);
    if (!window || !open)
        return window;
    QWidget *ratio = open->settingsPanel().ratioButton();
    // Once the page is shown, as the Tab key would.
    QTimer::singleShot(0, ratio, [ratio] {
        ratio->window()->activateWindow();
        ratio->setFocus(Qt::TabFocusReason);
    });
    return window;
}

QWidget *effectPicker()
{
    LMPlaceholderView *open = nullptr;
    QWidget *window = woodTableWithOpenRow(open);
    if (!window || !open)
        return window;
    platform::controls::Button *add = open->settingsPanel().addEffectButton();
    // The list scrolled on to the button, below which the picker opens.
    if (add)
        platform::controls::ScrollView::scrollRectToVisible(add, add->rect());
    // The picker's menu, resting on the dimmed black and white: a menu is a window of its own,
    // so its picture is laid over the window where it opens, under the button.
    VXEffectPicker &picker = VXEffectPicker::sharedEffectPicker();
    platform::appkit::Menu *menu = picker.listMenu();
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    QAction *rested = nullptr;
    QString restedName;
    for (QAction *item : menu->actions()) {
        const QString displayName = item->property("effectDisplayName").toString();
        const std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(displayName);
        if (effect && effect->name() == QStringLiteral("VXDimmedBW")) {
            rested = item;
            restedName = displayName;
        }
    }
    if (rested)
        open->effectPickerPreviewing(&picker, catalog.effectForDisplayName(restedName));
    auto *theme = dynamic_cast<LMThemeController *>(open->theme());
    if (theme)
        waitForThemeTextures(*theme);
    menu->popup(QPoint(0, 0));
    if (rested)
        menu->setActiveAction(rested);
    QApplication::processEvents();
    const QPixmap picture = menu->grab();
    menu->hide();
    auto *shown = new QLabel(window);
    // Like a menu on the screen, it moves up as far as it must to be seen whole.
    QPoint at = add ? add->mapTo(window, QPoint(0, add->height())) : QPoint(window->width() - 360, 200);
    at.setY(std::max(10, std::min(at.y(), window->height() - 10 - picture.height())));
    shown->setPixmap(picture);
    shown->setGeometry(QRect(at, picture.size()));
    shown->show();
    shown->raise();
    return window;
}

QWidget *protectedHolderList()
{
    return shownTemplateAfter(QStringLiteral("Pin Board"), [](LMThemeController &theme) {
        // A click on the first protected holder's row, as the person makes it.
        for (const std::shared_ptr<LMHolder> &holder : theme.holders()) {
            auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get());
            auto *row = placed && !placed->isEditable()
                            ? dynamic_cast<LMListEntry *>(theme.placeholderList()->entryForContext(placed))
                            : nullptr;
            if (!row)
                continue;
            QWidget *header = row->rowView();
            const QPointF at(60, header->height() / 2.0);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent click(type, at, header->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
                QApplication::sendEvent(header, &click);
            }
            break;
        }
    });
}

QWidget *effectBoxHovered()
{
    LMPlaceholderView *open = nullptr;
    QWidget *window = woodTableWithOpenRow(open);
    VXListView *effects = open ? open->settingsPanel().effectList() : nullptr;
    auto *box = effects && !effects->entries().empty() ? dynamic_cast<VXBasicListEntryView *>(effects->entryAtIndex(0)) : nullptr;
    if (!box)
        return window;
    // The pointer comes onto the box's title, and its buttons fade in.
    const QPointF onTitle = box->titleRect().center();
    QEnterEvent enter(onTitle, box->mapTo(window, onTitle), box->mapToGlobal(onTitle));
    QApplication::sendEvent(box, &enter);
    runEventLoopFor(1.0);
    return window;
}

QWidget *textHolderRow()
{
    return shownTemplateAfter(QStringLiteral("Wood Table"), [](LMThemeController &theme) {
        if (auto *text = dynamic_cast<LMTextholderView *>(theme.addTextForToolbar())) {
            text->setTextPanelString(QStringLiteral("Lake days"));
            text->setTextPanelFontName(QStringLiteral("DejaVu Serif"));
            text->setTextPanelAlignment(VXTextPanelDelegate::centerAlignment);
        }
    });
}
