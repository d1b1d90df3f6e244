/*
 * Turns the preview's host settings into the flag words of the embedding interface. HostFlags ORs
 * in one host flag for each of five options that is on, DefaultDownLoadControl gives the starting
 * download set, and DownloadControlValue maps a DownloadOptions set to its download-control value.
 */
#include "browser/HostOptions.h"

quint32 HostFlags(const HostOptions& o)
{
    quint32 flags = 0;
    if (o.IeNO3DBORDER)
        flags |= HostFlag::NO3DBORDER;
    if (o.IeSCROLL_hidden)
        flags |= HostFlag::SCROLL_NO;
    if (o.IeDontSCRIPT)
        flags |= HostFlag::DISABLE_SCRIPT_INACTIVE;
    if (o.IeNoBehavior)
        flags |= HostFlag::OVERRIDEBEHAVIORFACTORY;
    if (o.IeAutoComplete)
        flags |= HostFlag::ENABLE_FORMS_AUTOCOMPLETE;
    return flags;
}

DownloadOptions DefaultDownLoadControl()
{
    return {DownloadOption::CS_Images, DownloadOption::CS_Videos, DownloadOption::CS_BGSounds};
}

// Example: the default set (images, videos, background sounds: bits 0x7) gives 0x7 << 4 = 0x70,
// with no flag from the table.
quint32 DownloadControlValue(DownloadOptions options)
{
    // Bits 0..7 line up with the flags 0x10..0x800.
    quint32 value = quint32(options.Bits() & 0xFF) << 4;
    struct Mapped
    {
        DownloadOption option;
        quint32 flag;
    };
    static constexpr Mapped high[] = {
        {DownloadOption::CS_ReSynchronize, 0x2000},
        {DownloadOption::CS_NoCash, 0x4000},
        {DownloadOption::CS_NoFrame, 0x1000},
        {DownloadOption::CS_ForceOffLine, 0x10000000},
        {DownloadOption::CS_NoClientPull, 0x20000000},
        {DownloadOption::CS_Silent, 0x40000000},
        {DownloadOption::CS_OffLine, 0x80000000},
    };
    // The options from CS_ReSynchronize up follow no shift pattern, so each is looked up in the
    // table.
    for (const Mapped& m : high) {
        if (options.Has(m.option))
            value |= m.flag;
    }
    return value;
}
