#pragma once

#include "library/frames/VXTexturedFrameFilter.h"
#include "library/interface/VXWindowController.h"

#include "platform/controls/TableView.h"

#include <QPointer>
#include <QSizeF>
#include <QVariantMap>

#include <array>
#include <memory>
#include <vector>

class VXFrameCatalog;
class VXFrameDescription;
class VXImageArray;
class VXImageView;

namespace platform::foundation {
class Timer;
}

// The frame material editor: picks a material of the user or the shipped catalogue, edits the
// user's materials (texture, tint, cut, masks and the stack of shades), adds, duplicates,
// renames and removes them, and shows the frame drawn around a sample picture. Materials of the
// shipped catalogue show their settings disabled.
class VXMaterialBuilder : public VXWindowController,
                          public platform::controls::TableView::DataSource,
                          public platform::controls::TableView::Delegate {
    Q_OBJECT
public:
    // Layout options of setupForFrame and updateLayout.
    enum LayoutOption : int { layoutAtOnce = 1, animateLayout = 4, scrollToTop = 256 };
    static constexpr double wideListWidth = 550;
    static constexpr double narrowRowHeight = 38;
    static constexpr double wideRowHeight = 31;
    static inline const QString previewSizeKey = QStringLiteral("VXMBPreviewSize");

    static VXMaterialBuilder &sharedMaterialBuilder();
    // The material a new user frame starts from.
    static const QVariantMap &defaultMaterial();
    // The factor that scales a sample picture to at most limit² pixels, never up.
    static double previewScale(const QSizeF &size, double limit);

    // The catalogues are kept by reference and must outlive the editor.
    VXMaterialBuilder(VXFrameCatalog &userCatalog, VXFrameCatalog &systemCatalog, QObject *parent = nullptr);
    ~VXMaterialBuilder() override;

    bool isActive();
    void setImageArray(VXImageArray *images);

    const std::shared_ptr<VXFrameDescription> &currentDescription() const { return m_currentDescription; }
    const VXTexturedFrameFilter &previewFilter() const { return m_previewFilter; }
    // The four views of each shade row: shade pop-up, blend-mode pop-up, intensity slider and
    // remove button.
    const std::vector<std::array<QWidget *, 4>> &shadesStack() const { return m_shadesStack; }
    // An identifier or display name of either catalogue.
    void showFrameWithName(const QString &name);
    QString addUserFrame(const QVariantMap &material, const QString &baseName);
    void updateLayout(int options);

    // TableView::DataSource and Delegate of the frame list.
    int numberOfRows(const platform::controls::TableView &table) const override;
    QVariant objectValue(const platform::controls::TableView &table, int row) const override;
    void setObjectValue(platform::controls::TableView &table, const QVariant &value, int row) override;
    bool shouldSelectRow(platform::controls::TableView &table, int row) override;
    void selectionDidChange(platform::controls::TableView &table) override;
    std::optional<QColor> textColor(const platform::controls::TableView &table, int row) override;

public slots:
    void closeBuilder(QObject *) {}
    void frameSelected(QObject *sender);
    void selectTexture(QObject *sender);
    void selectTextureColor(QObject *sender);
    void selectTextureCut(QObject *sender);
    void selectExternalMask(QObject *sender);
    void selectInternalMask(QObject *sender);
    void addNewShade(QObject *sender);
    void selectShade(QObject *sender);
    void selectBlendMode(QObject *sender);
    void adjustIntensity(QObject *sender);
    void removeShade(QObject *sender);
    void addUserFrame(QObject *sender);
    void duplicateFrame(QObject *sender);
    void removeUserFrame(QObject *sender);
    void renameFrame(QObject *sender);

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updatePreviewInputImage();
    void previewHasChanged();
    void cleanSettings();
    void setupForFrame(int options);
    void setupShadeButtons(const std::array<QWidget *, 4> &row, const VXShadeDescription &shade, bool enabled);
    void addShade(const VXShadeDescription &shade, bool enabled);
    void removeLastRow();
    void delayedLayoutUpdate();
    void shadesViewDidScroll();
    void updateFrameButton();
    void observeMaterial(const std::shared_ptr<VXFrameDescription> &material);
    void frameDidRename(const QVariantMap &userInfo);
    void frameWasAdded();
    void frameWasRemoved();
    void selectRowOfFrameID(const QString &frameID);
    QString frameIDOfRow(int row) const;
    int userCount() const;
    int rowTag(QObject *sender) const;

    VXFrameCatalog &m_user;
    VXFrameCatalog &m_system;
    QString m_packagePath;
    QString m_shownName;
    VXTexturedFrameFilter m_previewFilter;
    std::vector<std::array<QWidget *, 4>> m_shadesStack;
    std::shared_ptr<VXFrameDescription> m_currentDescription;
    std::shared_ptr<platform::foundation::Timer> m_updateTimer;
    QPointer<VXImageArray> m_imageArray;
    QPointer<VXImageView> m_previewLayer;
};
