/*
 * Registers the form-level enums and classes for stored layouts, together with the control
 * families forms hold. The order is fixed: the base controls first, then the form enums,
 * TCustomForm and its descendants, the frame and the timer, and last the standard, extra, list box
 * and image controls. Each property is registered with its getter, its setter and usually a
 * default. The layout writer leaves out any value equal to its default, so these defaults decide
 * what a stored layout contains.
 */
#include "framework/uQvFormClasses.h"

#include "framework/uQvControlClasses.h"
#include "framework/uQvExtCtrls.h"
#include "framework/uQvForms.h"
#include "framework/uQvImage.h"
#include "framework/uQvListBox.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStdCtrls.h"
#include "framework/uQvTimer.h"

void RegisterQvForms() {
    // Base controls come first, since TCustomForm and TFrame name TWinControl as their parent
    // class.
    RegisterQvControls();
    // The listed names are the identifiers written for each value; the writer looks a value's name
    // up by its ordinal, so each name's place in the list matters.
    RegisterEnum<TFormBorderStyle>(u"TFormBorderStyle", {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog",
                                                         u"bsToolWindow", u"bsSizeToolWin"});
    // BorderIcons is a set of these, written as the name at the ordinal of each set bit.
    RegisterEnum<TBorderIcon>(u"TBorderIcon", {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"});
    RegisterEnum<TFormStyle>(u"TFormStyle", {u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop"});
    RegisterEnum<TPosition>(
        u"TPosition", {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly",
                       u"poScreenCenter", u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter"});
    RegisterEnum<TWindowState>(u"TWindowState", {u"wsNormal", u"wsMinimized", u"wsMaximized"});
    RegisterEnum<TPopupMode>(u"TPopupMode", {u"pmNone", u"pmAuto", u"pmExplicit"});

    // The client size follows the frame, so it comes after BorderStyle and the bounds.
    RegisterClass<TCustomForm, TWinControl>(u"TCustomForm")
        .Default(u"ParentColor", false)
        .Default(u"ParentFont", false)
        .Default(u"Visible", false)
        .Prop(u"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend, false)
        .Prop(u"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue, 255)
        .Prop(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
              TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Prop(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
        .Prop(u"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
        .Prop(u"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
        .Prop(u"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, fsNormal)
        .Prop(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
        .Prop(u"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch, 96)
        .Prop(u"PopupMode", &TCustomForm::PopupMode, &TCustomForm::SetPopupMode, pmNone)
        .Component<TCustomForm>(u"PopupParent", &TCustomForm::PopupParent, &TCustomForm::SetPopupParent)
        .Prop(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned)
        .Prop(u"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
        .Prop(u"TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor, false)
        .Color(u"TransparentColorValue", &TCustomForm::TransparentColorValue,
               &TCustomForm::SetTransparentColorValue, clBlack)
        .Prop(u"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal);
    // TForm adds nothing, so it is stored with TCustomForm's properties and defaults: ParentColor,
    // ParentFont and Visible are left out while false, and BorderIcons is left out while it holds
    // system menu, minimise and maximise.
    RegisterClass<TForm, TCustomForm>(u"TForm");
    // TFrame derives straight from TWinControl, so none of the form properties apply to it.
    RegisterClass<TFrame, TWinControl>(u"TFrame");
    // Timers default to running once a second; a layout stores Enabled only when it is false and
    // Interval only when it is not 1000.
    RegisterClass<TTimer, TComponent>(u"TTimer")
        .Prop(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
        .Prop(u"Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
    // The remaining control families come last; RegisterQvImage registers the pictures itself
    // before TImage.
    RegisterQvStdCtrls();
    RegisterQvExtCtrls();
    RegisterQvListBox();
    RegisterQvImage();
}
