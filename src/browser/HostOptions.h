#pragma once

#include <QtGlobal>
#include <initializer_list>

// The host settings the preview's browser is given: the host options and
// the download options, with the flag values they stand for in the
// embedding interface the program's settings were written for.

// Host flags (the embedding interface's DOCHOSTUIFLAG values).
namespace HostFlag {
constexpr quint32 NO3DBORDER = 0x4;
constexpr quint32 SCROLL_NO = 0x8;
constexpr quint32 DISABLE_SCRIPT_INACTIVE = 0x10;
constexpr quint32 OVERRIDEBEHAVIORFACTORY = 0x400;
constexpr quint32 ENABLE_FORMS_AUTOCOMPLETE = 0x4000;
} // namespace HostFlag

struct HostOptions
{
    bool IeNoContext = false; // no context menu of the page's own
    bool IeNO3DBORDER = false; // no sunken border around the page
    bool IeSCROLL_hidden = false; // no scroll bars
    bool IeDontSCRIPT = false;
    bool IeEnableAccelerator = true; // the page acts on its own shortcut keys
    bool IeNoBehavior = false;
    bool IeAutoComplete = true;
};

// The OR of the host flags whose option is on.
quint32 HostFlags(const HostOptions& options);

// The download options, one bit each in a 16-bit set.
enum class DownloadOption {
    CS_Images = 0,
    CS_Videos,
    CS_BGSounds,
    CS_NoScripts,
    CS_NoJava,
    CS_NoActiveXRun,
    cs_NoActiveXDownLoad,
    CS_DownLoadOnly,
    CS_ReSynchronize,
    CS_NoCash,
    CS_NoFrame,
    CS_ForceOffLine,
    CS_NoClientPull,
    CS_Silent,
    CS_OffLine,
};

class DownloadOptions
{
public:
    constexpr DownloadOptions() = default;
    constexpr DownloadOptions(std::initializer_list<DownloadOption> options)
    {
        for (DownloadOption o : options)
            m_bits |= Bit(o);
    }
    static constexpr DownloadOptions FromBits(quint16 bits)
    {
        DownloadOptions d;
        d.m_bits = bits & 0x7FFF;
        return d;
    }

    constexpr bool Has(DownloadOption o) const { return (m_bits & Bit(o)) != 0; }
    constexpr quint16 Bits() const { return m_bits; }
    constexpr bool operator==(const DownloadOptions&) const = default;

private:
    static constexpr quint16 Bit(DownloadOption o) { return quint16(1u << int(o)); }
    quint16 m_bits = 0;
};

// Images, videos and background sounds.
DownloadOptions DefaultDownLoadControl();

// The download-control value (DLCTL flags) the options stand for: the low
// eight options are their bits shifted left by 4, the others are mapped one
// by one.
quint32 DownloadControlValue(DownloadOptions options);
