#include "Tessarine/views/VXSectionIndexView.h"

#include "ViewEvents.h"

#include <gtest/gtest.h>

#include <QTest>

using Tessarine::VXSectionIndexView;

namespace {

class Recorder : public Tessarine::VXSectionIndexViewDelegate {
public:
    QStringList selected;
    void sectionIndexViewDidSelect(VXSectionIndexView *, const QString &title) override { selected.append(title); }
};

QStringList alphabet()
{
    QStringList titles;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        titles.append(QString(QLatin1Char(letter)));
    return titles;
}

}  // namespace

TEST(VXSectionIndexViewTest, NaturalSizeFollowsGutterAndLineHeight)
{
    VXSectionIndexView view;
    view.setSectionIndexTitles(alphabet());
    const double line = view.lineHeight();
    EXPECT_GT(line, 0);
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(22, 22 - 13 + (13 + line) * 26));
}

TEST(VXSectionIndexViewTest, AClickOnADrawnTitleSelectsItAtAnyHeight)
{
    for (double extra : {0.0, 300.0}) {
        VXSectionIndexView view;
        view.setSectionIndexTitles(alphabet());
        const QSizeF natural = view.intrinsicContentSize();
        view.resize(int(natural.width()), int(natural.height() + extra));
        Recorder recorder;
        view.setDelegate(&recorder);
        for (int index : {0, 1, 12, 25}) {
            const QRectF drawn = view.titleRect(index);
            for (double y : {drawn.top() + 1, drawn.center().y(), drawn.bottom() - 1}) {
                recorder.selected.clear();
                QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(11, int(y)));
                ASSERT_EQ(recorder.selected, QStringList{alphabet().at(index)}) << extra << " " << index << " " << y;
            }
        }
    }
}

TEST(VXSectionIndexViewTest, TopEdgeSelectsTheFirstAndBelowTheLastNothing)
{
    VXSectionIndexView view;
    view.setSectionIndexTitles(alphabet());
    view.resize(view.intrinsicContentSize().toSize());
    Recorder recorder;
    view.setDelegate(&recorder);
    const double firstZoneEnd = 13 * 1.5 + view.lineHeight();
    for (double y : {0.0, firstZoneEnd - 1}) {
        recorder.selected.clear();
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(11, int(y)));
        EXPECT_EQ(recorder.selected, QStringList{QStringLiteral("A")}) << y;
    }
    recorder.selected.clear();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(11, view.height() - 1));
    EXPECT_TRUE(recorder.selected.isEmpty());

    VXSectionIndexView fresh;
    fresh.setSectionIndexTitles(alphabet());
    fresh.resize(fresh.intrinsicContentSize().toSize());
    Recorder doubled;
    fresh.setDelegate(&doubled);
    QTest::mouseDClick(&fresh, Qt::LeftButton, Qt::NoModifier, QPoint(11, 5));
    EXPECT_LE(doubled.selected.size(), 1) << "the second click of a double click selects nothing";
}

TEST(VXSectionIndexViewTest, WithoutTitlesOrDelegateClicksDoNothing)
{
    VXSectionIndexView view;
    view.resize(22, 100);
    EXPECT_EQ(view.titleIndexAt(10), -1);
    view.setSectionIndexTitles({QStringLiteral("A")});
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(11, 10));  // no delegate, no crash
    const QImage picture = view.grab().toImage();
    EXPECT_GT(picture.pixelColor(11, 50).alpha(), 0);
}
