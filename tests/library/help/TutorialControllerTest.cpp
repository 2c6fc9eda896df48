/*
 * Follows one tutorial controller from before its window is loaded until after: the page address
 * is known at once, while width and height take hold once window() has been asked for.
 */
#include "library/help/VXTutorialController.h"

#include <gtest/gtest.h>

#include <QTextBrowser>

TEST(TutorialController, ShowsTheTutorialPage)
{
    VXTutorialController controller;
    ASSERT_FALSE(controller.tutorialURL().isEmpty());
    EXPECT_TRUE(controller.tutorialURL().isLocalFile());
    EXPECT_TRUE(controller.tutorialURL().path().endsWith(QStringLiteral("/Tutorial/index.html")));

    // Before the window is loaded no size is fixed.
    controller.setWidth(800);
    EXPECT_EQ(controller.width(), 0.0);
    EXPECT_FALSE(controller.widthConstraint());

    ASSERT_NE(controller.window(), nullptr);
    ASSERT_NE(controller.webView(), nullptr);
    EXPECT_EQ(controller.webView()->source(), controller.tutorialURL());
    EXPECT_TRUE(controller.webView()->toPlainText().contains(QStringLiteral("Welcome to Quorvanta")));
    EXPECT_TRUE(controller.webView()->openExternalLinks());

    // The second width replaces the first. A minimum left at 800 would show in the checks below,
    // since a fixed width means that minimum and maximum are equal.
    controller.setWidth(800);
    controller.setWidth(600);
    EXPECT_EQ(controller.width(), 600.0);
    EXPECT_EQ(controller.webView()->minimumWidth(), 600);
    EXPECT_EQ(controller.webView()->maximumWidth(), 600);
    controller.setHeight(500);
    EXPECT_EQ(controller.height(), 500.0);
    EXPECT_EQ(controller.width(), 600.0) << "the width is untouched";
    EXPECT_EQ(controller.webView()->maximumHeight(), 500);
}
