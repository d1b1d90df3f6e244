// The first start, with no settings file, on a laptop-sized screen (this
// executable runs on a 1366 × 768 screen).
#include "TemporaryConfigDir.h"
#include "app/TForm1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(FirstStart, TheWindowFitsASmallScreen)
{
    TemporaryConfigDir configDir;
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    ASSERT_EQ(available, QSize(1366, 768));
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_LE(form.height(), available.height());
    EXPECT_LE(form.width(), available.width());
    EXPECT_EQ(form.width(), 1288) << "the designed width fits";
}
