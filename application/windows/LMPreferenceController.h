#pragma once

#include "library/interface/VXWindowController.h"

#include <QPointer>
#include <QString>

class QTableWidget;

// The preferences window. Its check boxes are bound to the user defaults in the interface file;
// the controller adds what bindings cannot do: forgetting the answers not to show information
// panels again, restoring the export sharpening, handing "AccumulatorBugFix" to the effects
// (at once when made, so the effects follow the preference from launch on) and localising the
// titles of the sharpening table, whose one row edits the two sharpening defaults.
class LMPreferenceController : public VXWindowController {
    Q_OBJECT

public:
    static inline const QString autoOpenSharingKey = QStringLiteral("AutoOpenMLSharing");
    static inline const QString sharpenPixelKey = QStringLiteral("ExportSharpenPixel");
    static inline const QString sharpenIntensityKey = QStringLiteral("ExportSharpenIntensity");
    static inline const QString showTipsAtLaunchKey = QStringLiteral("ShowTipsAtLaunch");
    static inline const QString dontShowAgainKey = QStringLiteral("DontShowAgain");
    static inline const QString accumulatorBugFixKey = QStringLiteral("AccumulatorBugFix");
    static inline const QString autoTransparencyKey = QStringLiteral("AutoTransparency");
    static constexpr double defaultSharpenPixel = 1.0;
    static constexpr double defaultSharpenIntensity = 0.2;
    // The export's sharpening stays within bounds: a radius of at most 100 pixels, the largest
    // the sharpening filter offers, and an intensity of at most 10, ten times its strongest.
    static constexpr double largestSharpenPixel = 100;
    static constexpr double largestSharpenIntensity = 10;
    // The stored sharpening within those bounds; what is no number or below 0 counts as 0.
    static double sharpenPixel();
    static double sharpenIntensity();

    explicit LMPreferenceController(QObject *parent = nullptr);

    // What the interface's loading would do: the accumulator follows the default.
    void awakeFromNib();
    // Localises every column title in the "Controls" table; the table is not kept.
    static void setTableView(QTableWidget *table);

public slots:
    void showPreferences(QObject *sender = nullptr);
    void resetDontShowActions(QObject *sender = nullptr);
    void resetSharpenDefauls(QObject *sender = nullptr);
    void updateAccumulatorBugFix(QObject *sender = nullptr);

protected:
    void windowDidLoad() override;

private:
    void showSharpening();

    QPointer<QTableWidget> m_sharpenTable;
    bool m_showingSharpening = false;
};
