/*
 * Copies every option of one options object onto another, and registers the options class so that
 * stored layouts can read and write each option by name through its getter and setter. Assign
 * writes the fields directly instead of going through the setters. It therefore raises OnChanged
 * exactly once, after the last field, even when no value differed.
 */
#include "controls/uPelluxComboBoxEx.h"

#include "framework/uQvRegistry.h"

void TComboBoxExCustomOptions::Assign(const TPersistent* Source) {
    // Any other source, null included, goes to the base class's Assign with nothing copied here.
    const auto* S = dynamic_cast<const TComboBoxExCustomOptions*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FItemNormalFontColor = S->FItemNormalFontColor;
    FFrameLineColor = S->FFrameLineColor;
    FItemBackgroudColor = S->FItemBackgroudColor;
    FItemSeletedColor = S->FItemSeletedColor;
    FItemSeletedFontColor = S->FItemSeletedFontColor;
    FActivePinyinFilter = S->FActivePinyinFilter;
    FDropdownMenuHeight = S->FDropdownMenuHeight;
    FDropdownMenuWidth = S->FDropdownMenuWidth;
    FCheckBoxSupport = S->FCheckBoxSupport;
    FTextFilterHint = S->FTextFilterHint;
    FTextFilterCaption = S->FTextFilterCaption;
    FTextCheckedTips = S->FTextCheckedTips;
    FTextCheckedAllCaption = S->FTextCheckedAllCaption;
    // One notice covers all thirteen copied fields.
    Changed();
}

void TComboBoxExCustomOptions::Changed() {
    // With OnChanged unassigned, a change stays silent.
    if (OnChanged) OnChanged(this);
}

void RegisterPelluxComboBoxEx() {
    using T = TComboBoxExCustomOptions;
    using D = TComboBoxExOptionsDefaults;
    // Each entry pairs a stored name with the getter, the setter and the matching constant from
    // TComboBoxExOptionsDefaults. Colours go through Color and the rest through Prop, and the text
    // defaults are turned from raw UTF-16 pointers into String first.
    RegisterClass<T, TPersistent>(u"TComboBoxExCustomOptions")
        .Color(u"ItemNormalFontColor", &T::ItemNormalFontColor, &T::SetItemNormalFontColor,
               D::ItemNormalFontColor)
        .Color(u"FrameLineColor", &T::FrameLineColor, &T::SetFrameLineColor, D::FrameLineColor)
        .Color(u"ItemBackgroudColor", &T::ItemBackgroudColor, &T::SetItemBackgroudColor,
               D::ItemBackgroudColor)
        .Prop(u"TextFilterHint", &T::TextFilterHint, &T::SetTextFilterHint, String(D::TextFilterHint))
        .Color(u"ItemSeletedColor", &T::ItemSeletedColor, &T::SetItemSeletedColor, D::ItemSeletedColor)
        .Prop(u"ActivePinyinFilter", &T::ActivePinyinFilter, &T::SetActivePinyinFilter, D::ActivePinyinFilter)
        .Prop(u"TextFilterCaption", &T::TextFilterCaption, &T::SetTextFilterCaption,
              String(D::TextFilterCaption))
        .Color(u"ItemSeletedFontColor", &T::ItemSeletedFontColor, &T::SetItemSeletedFontColor,
               D::ItemSeletedFontColor)
        .Prop(u"DropdownMenuHeight", &T::DropdownMenuHeight, &T::SetDropdownMenuHeight, D::DropdownMenuHeight)
        .Prop(u"DropdownMenuWidth", &T::DropdownMenuWidth, &T::SetDropdownMenuWidth, D::DropdownMenuWidth)
        .Prop(u"CheckBoxSupport", &T::CheckBoxSupport, &T::SetCheckBoxSupport, D::CheckBoxSupport)
        .Prop(u"TextCheckedTips", &T::TextCheckedTips, &T::SetTextCheckedTips, String(D::TextCheckedTips))
        .Prop(u"TextCheckedAllCaption", &T::TextCheckedAllCaption, &T::SetTextCheckedAllCaption,
              String(D::TextCheckedAllCaption));
}
