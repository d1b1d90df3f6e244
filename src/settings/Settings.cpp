/*
 * Describes every settings key by a table entry that joins the SettingKey, the name written in the
 * file and a pointer to the Settings field. Values are converted through that entry. Describe
 * indexes the table directly by the key's number, which works because static_asserts at the end
 * check at compile time that entry i has key i and that every key has an entry. SettingValueText
 * and SetSettingFromText dispatch on the field's type with std::visit, so a new SettingField type
 * without a branch here stops compilation. Adding a key means adding an enum value, a field and a
 * descriptor, each at the same position.
 */
#include "settings/Settings.h"

#include <iterator>
#include <type_traits>

namespace {

// Stringising the argument makes the name written in the file the same as the field's name.
// FixStartPos is spelled out below because it has no field.
#define KIVO_SETTING(name)                                                                         \
    {                                                                                              \
        SettingKey::name, #name, &Settings::name                                                   \
    }

constexpr SettingDescriptor kDescriptors[] = {
    KIVO_SETTING(Left),
    KIVO_SETTING(Top),
    KIVO_SETTING(Width),
    KIVO_SETTING(Height),
    KIVO_SETTING(Max),
    {SettingKey::FixStartPos, "FixStartPos", FixedFalse {}},
    KIVO_SETTING(BgColor),
    KIVO_SETTING(FgColor),
    KIVO_SETTING(EditorFont),
    KIVO_SETTING(EditorFontSize),
    KIVO_SETTING(EditorFontStyle),
    KIVO_SETTING(FWordWrap),
    KIVO_SETTING(MergeSpaces),
    KIVO_SETTING(TabSpaces),
    KIVO_SETTING(SmartIndent),
    KIVO_SETTING(AutoComplete),
    KIVO_SETTING(ShowHints),
    KIVO_SETTING(FilesHeight),
    KIVO_SETTING(FilesColWidth),
    KIVO_SETTING(CurDir),
    KIVO_SETTING(clLink),
    KIVO_SETTING(clBracket),
    KIVO_SETTING(clTagContent),
    KIVO_SETTING(clAttributeValue),
    KIVO_SETTING(clComment),
    KIVO_SETTING(clEscChar),
    KIVO_SETTING(clCodeQuote),
    KIVO_SETTING(clCodeSymbol),
    KIVO_SETTING(clCodeReserved),
    KIVO_SETTING(clCodeOperators),
    KIVO_SETTING(clCodeComment),
    KIVO_SETTING(clLblFont),
    KIVO_SETTING(clLblActive),
    KIVO_SETTING(clLblInactive),
    KIVO_SETTING(URL),
    KIVO_SETTING(FMouseFocus),
    KIVO_SETTING(FIEMode),
    KIVO_SETTING(FFLColumnWidth),
    KIVO_SETTING(FPnlFLHeight),
    KIVO_SETTING(FPnlFRHeight),
    KIVO_SETTING(FPnlHTMLHeight),
    KIVO_SETTING(FPnlIEHeight),
    KIVO_SETTING(FFLSelectMode),
};

#undef KIVO_SETTING

// This is constexpr so that the static_assert at the end can run it over the whole table while
// compiling.
constexpr bool inKeyOrder()
{
    for (std::size_t i = 0; i < std::size(kDescriptors); ++i) {
        if (static_cast<std::size_t>(kDescriptors[i].key) != i)
            return false;
    }
    return true;
}

// The false must depend on the template parameter. A plain false in the last else branch would
// fail every instantiation, while this one fails only when an unhandled type actually reaches it.
template <class> inline constexpr bool kAlwaysFalse = false;

} // namespace

std::span<const SettingDescriptor> SettingDescriptors()
{
    return kDescriptors;
}

// This is a plain array index with no check, so `key` must be one of the enum's declared values.
const SettingDescriptor& Describe(SettingKey key)
{
    return kDescriptors[static_cast<std::size_t>(key)];
}

QLatin1StringView SettingName(SettingKey key)
{
    return QLatin1StringView(Describe(key).name);
}

QString SettingValueText(const Settings& settings, SettingKey key)
{
    return std::visit(
        [&](auto field) -> QString {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, FixedFalse>)
                return BoolToStr(false);
            else if constexpr (std::is_same_v<Field, int Settings::*>)
                return QString::number(settings.*field);
            else if constexpr (std::is_same_v<Field, bool Settings::*>)
                return BoolToStr(settings.*field);
            else if constexpr (std::is_same_v<Field, ColorValue Settings::*>)
                return ColorToStr(settings.*field);
            else if constexpr (std::is_same_v<Field, FontStyle Settings::*>)
                return FontStyleToStr(settings.*field);
            else if constexpr (std::is_same_v<Field, QString Settings::*>)
                return settings.*field;
            else
                static_assert(kAlwaysFalse<Field>);
        },
        Describe(key).field);
}

bool SetSettingFromText(Settings& settings, SettingKey key, QStringView text)
{
    return std::visit(
        [&](auto field) -> bool {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, FixedFalse>) {
                // FixStartPos accepts any text, stores nothing and reports success.
                return true;
            } else if constexpr (std::is_same_v<Field, int Settings::*>) {
                const std::optional<int> value = StrToInt(text);
                // A failed conversion leaves the field as it was; for example, Width "abc" keeps
                // 1288 and the call returns false.
                if (value)
                    settings.*field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<Field, bool Settings::*>) {
                // A boolean never fails: "true" or "1" store false.
                settings.*field = StrToBool(text);
                return true;
            } else if constexpr (std::is_same_v<Field, ColorValue Settings::*>) {
                const std::optional<ColorValue> value = StrToColor(text);
                if (value)
                    settings.*field = *value;
                return value.has_value();
            } else if constexpr (std::is_same_v<Field, FontStyle Settings::*>) {
                settings.*field = StrToFontStyle(text);
                return true;
            } else if constexpr (std::is_same_v<Field, QString Settings::*>) {
                settings.*field = text.toString();
                return true;
            } else {
                static_assert(kAlwaysFalse<Field>);
            }
        },
        Describe(key).field);
}

// Describe relies on this order check.
static_assert(inKeyOrder(), "descriptors must follow SettingKey order");
// Together with the order check, this makes the table hold exactly one descriptor per key, with
// none missing or extra.
static_assert(std::size(kDescriptors) == static_cast<std::size_t>(SettingKey::FFLSelectMode) + 1,
    "every key needs a descriptor");
