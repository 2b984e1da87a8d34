/*
 * Registers the control framework's types with the registry so that stored layouts can name them:
 * enum types with the names of their values, and classes with their base class and properties.
 * Each property is a getter, a setter and, for most, a value given last. RegisterQvControls
 * registers graphics and action lists first. Then come the layout enums, the margins and
 * constraints objects that TControl holds, the menus, the drag enums and TControl itself. The
 * windowed and graphic classes follow under their named bases.
 */
#include "framework/uQvControlClasses.h"

#include "framework/uQvActnList.h"
#include "framework/uQvMenuClasses.h"
#include "framework/uQvMenus.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvWinControl.h"

void RegisterQvControls() {
    RegisterQvGraphics();
    RegisterQvActnList();
    // The names follow the enum's declared order, so the name at index i stands for value i:
    // u"alClient" sits at index 5, matching alClient = 5.
    RegisterEnum<TAlign>(u"TAlign",
                         {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"});
    // TAnchors, the type of the Anchors property below, is a set of TAnchorKind.
    RegisterEnum<TAnchorKind>(u"TAnchorKind", {u"akLeft", u"akTop", u"akRight", u"akBottom"});

    // The value given last is 3 for each margin and 0 for each constraint. Both classes are
    // registered before TControl, whose Margins and Constraints properties are objects of them.
    RegisterClass<TMargins, TPersistent>(u"TMargins")
        .Prop(u"Left", &TMargins::Left, &TMargins::SetLeft, 3)
        .Prop(u"Top", &TMargins::Top, &TMargins::SetTop, 3)
        .Prop(u"Right", &TMargins::Right, &TMargins::SetRight, 3)
        .Prop(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom, 3);
    RegisterClass<TSizeConstraints, TPersistent>(u"TSizeConstraints")
        .Prop(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
        .Prop(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
        .Prop(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
        .Prop(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
    // Menus are registered ahead of TControl, whose PopupMenu property refers to a TPopupMenu
    // component.
    RegisterQvMenus();
    RegisterEnum<TDragMode>(u"TDragMode", {u"dmManual", u"dmAutomatic"});
    RegisterEnum<TDragKind>(u"TDragKind", {u"dkDrag", u"dkDock"});

    // Bounds come first so that anchors and alignment read them; the parent's looks are
    // stored only where the control does not follow its parent.
    RegisterClass<TControl, TComponent>(u"TControl")
        .Component<TBasicAction>(u"Action", &TControl::Action, &TControl::SetAction)
        .Prop(u"Left", &TControl::Left, &TControl::SetLeft)
        .Prop(u"Top", &TControl::Top, &TControl::SetTop)
        .Prop(u"Width", &TControl::Width, &TControl::SetWidth)
        .Prop(u"Height", &TControl::Height, &TControl::SetHeight)
        .Prop(u"Align", &TControl::Align, &TControl::SetAlign, alNone)
        .Prop(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins, false)
        .Prop(u"Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
        .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption, u"")
        .Color(u"Color", &TControl::Color, &TControl::SetColor)
        .Stored([](TControl* C) { return !C->ParentColor(); })
        .Object(u"Constraints", &TControl::Constraints)
        .Prop(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
        .Prop(u"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag)
        .Prop(u"DragKind", &TControl::DragKind, &TControl::SetDragKind, dkDrag)
        .Prop(u"DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual)
        .Prop(u"Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
        .Object(u"Font", &TControl::Font)
        .Stored([](TControl* C) { return !C->ParentFont(); })
        .Prop(u"Hint", &TControl::Hint, &TControl::SetHint, u"")
        .Object(u"Margins", &TControl::Margins)
        .Prop(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
        .Prop(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
        .Prop(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
        .Component<TPopupMenu>(u"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .Prop(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
        .Stored([](TControl* C) { return !C->ParentShowHint(); })
        .Prop(u"Visible", &TControl::Visible, &TControl::SetVisible, true);
    // TWinControl adds TabOrder and TabStop to what TControl registers; like the bounds, TabOrder
    // has no value given last.
    RegisterClass<TWinControl, TControl>(u"TWinControl")
        .Prop(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Prop(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false);
    // These two classes add no properties of their own, only their names under their bases.
    RegisterClass<TGraphicControl, TControl>(u"TGraphicControl");
    RegisterClass<TCustomControl, TWinControl>(u"TCustomControl");
}
