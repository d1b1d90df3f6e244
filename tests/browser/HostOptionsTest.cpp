// The host flags and download-control values the browser's options stand for.
#include "browser/HostOptions.h"

#include <gtest/gtest.h>

TEST(HostOptions, FormSettingsGiveTheKnownValues)
{
    // Only IeAutoComplete of the two default options adds a flag, so the default value is that one
    // bit.
    HostOptions form; // only IeAutoComplete and IeEnableAccelerator on
    EXPECT_TRUE(form.IeAutoComplete);
    EXPECT_TRUE(form.IeEnableAccelerator);
    EXPECT_EQ(HostFlags(form), 0x4000u);
    // 0x70 is the table's CS_Images, CS_Videos and CS_BGSounds flags ORed: 0x10 | 0x20 | 0x40.
    EXPECT_EQ(DownloadControlValue(DefaultDownLoadControl()), 0x70u);
}

TEST(HostOptions, EachOptionItsFlag)
{
    struct Case
    {
        // A pointer to member lets one table switch on each option in turn.
        bool HostOptions::*option;
        quint32 flag;
    };
    const Case cases[] = {
        {&HostOptions::IeNO3DBORDER, 0x4},
        {&HostOptions::IeSCROLL_hidden, 0x8},
        {&HostOptions::IeDontSCRIPT, 0x10},
        {&HostOptions::IeNoBehavior, 0x400},
        {&HostOptions::IeAutoComplete, 0x4000},
        {&HostOptions::IeNoContext, 0}, // answered by the menu, not a flag
        {&HostOptions::IeEnableAccelerator, 0},
    };
    HostOptions none;
    none.IeAutoComplete = false;
    none.IeEnableAccelerator = false;
    ASSERT_EQ(HostFlags(none), 0u);
    HostOptions all;
    quint32 expectedAll = 0;
    // Each option is switched on alone in a copy of the all-off value and checked against its own
    // flag, while all collects every option to show that flags combine by OR with no interaction.
    // IeNoContext and IeEnableAccelerator add 0.
    for (const Case& c : cases) {
        HostOptions one = none;
        one.*c.option = true;
        EXPECT_EQ(HostFlags(one), c.flag);
        all.*c.option = true;
        expectedAll |= c.flag;
    }
    EXPECT_EQ(HostFlags(all), expectedAll);
}

TEST(DownloadOptions, EachOptionItsFlag)
{
    using O = DownloadOption;
    struct Case
    {
        O option;
        quint32 flag;
    };
    const Case cases[] = {
        {O::CS_Images, 0x10},
        {O::CS_Videos, 0x20},
        {O::CS_BGSounds, 0x40},
        {O::CS_NoScripts, 0x80},
        {O::CS_NoJava, 0x100},
        {O::CS_NoActiveXRun, 0x200},
        {O::cs_NoActiveXDownLoad, 0x400},
        {O::CS_DownLoadOnly, 0x800},
        {O::CS_ReSynchronize, 0x2000},
        {O::CS_NoCash, 0x4000},
        {O::CS_NoFrame, 0x1000},
        {O::CS_ForceOffLine, 0x10000000},
        {O::CS_NoClientPull, 0x20000000},
        {O::CS_Silent, 0x40000000},
        {O::CS_OffLine, 0x80000000},
    };
    // all ORs the fifteen flags; FromBits(0x7FFF) sets the fifteen low bits and must give the same
    // value, while an empty set gives 0.
    quint32 all = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadControlValue({c.option}), c.flag) << int(c.option);
        all |= c.flag;
    }
    EXPECT_EQ(DownloadControlValue(DownloadOptions::FromBits(0x7FFF)), all);
    EXPECT_EQ(DownloadControlValue({}), 0u);
}

TEST(DownloadOptions, SixteenBitsHoldFifteenOptions)
{
    // FromBits keeps only fifteen bits: 0xFFFF comes back as 0x7FFF.
    EXPECT_EQ(DownloadOptions::FromBits(0xFFFF).Bits(), 0x7FFF);
    EXPECT_EQ(DefaultDownLoadControl().Bits(), 0x7);
    EXPECT_TRUE(DefaultDownLoadControl().Has(DownloadOption::CS_BGSounds));
    EXPECT_FALSE(DefaultDownLoadControl().Has(DownloadOption::CS_NoScripts));
}
