/*
 * Holds the look and texts of a suggestion list as a persistent options object. Every setter goes
 * through Change, which stores a new value and raises OnChanged only when it differs from the old
 * one, while Assign copies a whole object and notifies once. Each field starts from the matching
 * constant in TComboBoxExOptionsDefaults, and the registration passes the same constants as
 * defaults, so both read one place.
 */
#pragma once
// TComboBoxExCustomOptions: how a drop-down list of suggestions looks (colours, row and
// window sizes) and which texts it shows. Every change is reported through OnChanged, so
// an open list follows it at once.

#include "framework/uQvClasses.h"
#include "platform/uQvColor.h"

// Single source of the starting values; the texts are raw UTF-16 literals that the fields and the
// registration each turn into String.
struct TComboBoxExOptionsDefaults {
    static constexpr TColor ItemNormalFontColor = 0;
    static constexpr TColor FrameLineColor = 16365879;
    static constexpr TColor ItemBackgroudColor = clWindow;
    static constexpr TColor ItemSeletedColor = clHighlight;
    static constexpr TColor ItemSeletedFontColor = clHighlightText;
    static constexpr bool ActivePinyinFilter = false;
    static constexpr int DropdownMenuHeight = 242;
    static constexpr int DropdownMenuWidth = 199;
    static constexpr bool CheckBoxSupport = false;
    static constexpr const char16_t* TextFilterHint = u"Enter keywords...";
    static constexpr const char16_t* TextFilterCaption = u"Filter:";
    static constexpr const char16_t* TextCheckedTips = u"Selected %d items";
    static constexpr const char16_t* TextCheckedAllCaption = u"Select All";
};

class TComboBoxExCustomOptions : public TPersistent {
public:
    using D = TComboBoxExOptionsDefaults;
    TComboBoxExCustomOptions() = default;

    // A source of this same class has all its fields copied; any other source is passed to
    // TPersistent.
    void Assign(const TPersistent* Source) override;

    TColor ItemNormalFontColor() const { return FItemNormalFontColor; }
    void SetItemNormalFontColor(TColor Value) { Change(FItemNormalFontColor, Value); }
    TColor FrameLineColor() const { return FFrameLineColor; }
    void SetFrameLineColor(TColor Value) { Change(FFrameLineColor, Value); }
    TColor ItemBackgroudColor() const { return FItemBackgroudColor; }
    void SetItemBackgroudColor(TColor Value) { Change(FItemBackgroudColor, Value); }
    TColor ItemSeletedColor() const { return FItemSeletedColor; }
    void SetItemSeletedColor(TColor Value) { Change(FItemSeletedColor, Value); }
    TColor ItemSeletedFontColor() const { return FItemSeletedFontColor; }
    void SetItemSeletedFontColor(TColor Value) { Change(FItemSeletedFontColor, Value); }
    // Items match by the initials of their pinyin as well as by their text.
    bool ActivePinyinFilter() const { return FActivePinyinFilter; }
    void SetActivePinyinFilter(bool Value) { Change(FActivePinyinFilter, Value); }
    // The list window's height and width; 0 = fit the matches, the edit's width.
    int DropdownMenuHeight() const { return FDropdownMenuHeight; }
    void SetDropdownMenuHeight(int Value) { Change(FDropdownMenuHeight, Value); }
    int DropdownMenuWidth() const { return FDropdownMenuWidth; }
    void SetDropdownMenuWidth(int Value) { Change(FDropdownMenuWidth, Value); }
    bool CheckBoxSupport() const { return FCheckBoxSupport; }
    void SetCheckBoxSupport(bool Value) { Change(FCheckBoxSupport, Value); }
    const String& TextFilterHint() const { return FTextFilterHint; }
    void SetTextFilterHint(const String& Value) { Change(FTextFilterHint, Value); }
    const String& TextFilterCaption() const { return FTextFilterCaption; }
    void SetTextFilterCaption(const String& Value) { Change(FTextFilterCaption, Value); }
    const String& TextCheckedTips() const { return FTextCheckedTips; }
    void SetTextCheckedTips(const String& Value) { Change(FTextCheckedTips, Value); }
    const String& TextCheckedAllCaption() const { return FTextCheckedAllCaption; }
    void SetTextCheckedAllCaption(const String& Value) { Change(FTextCheckedAllCaption, Value); }

    // Raised with this object as sender after each setter call that altered a value, and after
    // every Assign from a matching source.
    TNotifyEvent OnChanged;

protected:
    // V is deduced from both arguments, so Field and Value must share one type: String for the
    // text setters, TColor for the colour ones. Setting the value already held, such as
    // FrameLineColor to 16365879 while it is at its default, returns before Changed, so listeners
    // get no event.
    template <typename V>
    void Change(V& Field, const V& Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    void Changed();

private:
    TColor FItemNormalFontColor = D::ItemNormalFontColor;
    TColor FFrameLineColor = D::FrameLineColor;
    TColor FItemBackgroudColor = D::ItemBackgroudColor;
    TColor FItemSeletedColor = D::ItemSeletedColor;
    TColor FItemSeletedFontColor = D::ItemSeletedFontColor;
    bool FActivePinyinFilter = D::ActivePinyinFilter;

protected:
    // These two are protected, so a derived class can write them directly; such writes skip Change
    // and raise no OnChanged.
    int FDropdownMenuHeight = D::DropdownMenuHeight;
    int FDropdownMenuWidth = D::DropdownMenuWidth;

private:
    bool FCheckBoxSupport = D::CheckBoxSupport;
    String FTextFilterHint = D::TextFilterHint;
    String FTextFilterCaption = D::TextFilterCaption;
    String FTextCheckedTips = D::TextCheckedTips;
    String FTextCheckedAllCaption = D::TextCheckedAllCaption;
};

// Registers the options for stored layouts. Calling it again does nothing.
void RegisterPelluxComboBoxEx();
