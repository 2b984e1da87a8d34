/*
 * Small persistent value objects for skinned controls: a glow setting, a text object that carries
 * one, a caption that adds offsets and a font, and an X/Y offset, together with their registration
 * and that of the skin enumerations for stored layouts. Each raises OnChanged with itself as
 * sender when a setter stores a differing value. Nested objects relay upward: a text object binds
 * its owned light's OnChanged, and a caption its font's OnChange, to its own Changed, so an inner
 * edit reaches outside listeners as a notice from the outer object. Assign copies from an object
 * of the same class and otherwise hands over to TPersistent::Assign.
 */
#include "skin/uPelluxIntf.h"

#include "framework/uQvRegistry.h"
#include "platform/uQvStore.h"
#include "platform/uQvScopeExit.h"


// ---- TQvLightClass ------------------------------------------------------------------------

void TQvLightClass::SetBlurRadius(int Value) {
    // QvStore writes Value into the field and runs the callback only when the value differs, so
    // setting the same radius twice raises OnChanged once.
    QvStore(FBlurRadius, Value, [this] { Changed(); });
}

void TQvLightClass::SetActive(bool Value) {
    QvStore(FActive, Value, [this] { Changed(); });
}

void TQvLightClass::SetColor(TColor Value) {
    QvStore(FColor, Value, [this] { Changed(); });
}

void TQvLightClass::Assign(const TPersistent* Source) {
    // Copies through the setters rather than the fields, so each differing value raises its own
    // notice: a source differing in both activity and colour gives two OnChanged calls.
    if (const auto* From = dynamic_cast<const TQvLightClass*>(Source)) {
        SetActive(From->FActive);
        SetColor(From->FColor);
        return;
    }
    // Anything that is not a light goes to the base class, including null, since dynamic_cast of a
    // null pointer yields null.
    TPersistent::Assign(Source);
}

void TQvLightClass::Changed() {
    // With no handler bound, a change is simply not told to anyone.
    if (OnChanged) OnChanged(this);
}

// ---- TQvTextObj ---------------------------------------------------------------------------

TQvTextObj::TQvTextObj() : FLight(std::make_unique<TQvLightClass>()) {
    // Relays the owned light's notices as this object's own, so a listener on the text object sees
    // light edits with the text object as sender; the light is owned here and is freed with this
    // object.
    FLight->OnChanged = [this](TObject*) { Changed(); };
}

void TQvTextObj::SetLight(const TQvLightClass* Value) {
    // Copies into the owned light instead of adopting Value, so the pointer passed in stays the
    // caller's; each differing field is told through the relay above.
    FLight->Assign(Value);
}

void TQvTextObj::SetText(const String& Value) {
    QvStore(FText, Value, [this] { Changed(); });
}

void TQvTextObj::SetVisible(bool Value) {
    QvStore(FVisible, Value, [this] { Changed(); });
}

void TQvTextObj::Assign(const TPersistent* Source) {
    if (const auto* From = dynamic_cast<const TQvTextObj*>(Source)) {
        // The light is copied first, through its relay, so a listener can see light changes before
        // the text and visibility changes, each differing value being told separately.
        FLight->Assign(From->FLight.get());
        SetText(From->FText);
        SetVisible(From->FVisible);
        return;
    }
    TPersistent::Assign(Source);
}

void TQvTextObj::Changed() {
    if (OnChanged) OnChanged(this);
}

// ---- TQvCaption ---------------------------------------------------------------------------

TQvCaption::TQvCaption() : FFont(std::make_unique<TFont>()) {
    // Font changes are told as caption changes; SetFont below detaches this relay while it
    // assigns.
    FFont->OnChange = [this](TObject*) { Changed(); };
}

void TQvCaption::SetOffsetX(int Value) {
    QvStore(FOffsetX, Value, [this] { Changed(); });
}

void TQvCaption::SetOffsetY(int Value) {
    QvStore(FOffsetY, Value, [this] { Changed(); });
}

void TQvCaption::SetFont(const TFont* Value) {
    // Every assignment counts as one change, whether or not the font differed.
    TNotifyEvent Relay = std::move(FFont->OnChange);
    // With the relay detached, TFont::Assign cannot raise a notice for each attribute it copies;
    // the single Changed below is the only one told.
    FFont->OnChange = nullptr;
    {
        // The scope guard puts the relay back even when Assign throws, so a failed assignment does
        // not leave the font silent afterwards.
        const TQvScopeExit OnExit([&] { FFont->OnChange = std::move(Relay); });
        FFont->Assign(Value);
    }
    Changed();
}

void TQvCaption::Assign(const TPersistent* Source) {
    // The text-object part (light, text, visibility) is copied first; the font is then assigned
    // with its relay attached, so its differences arrive as further caption notices.
    TQvTextObj::Assign(Source);
    if (const auto* From = dynamic_cast<const TQvCaption*>(Source)) FFont->Assign(From->FFont.get());
}

// ---- TQvOffset ----------------------------------------------------------------------------

void TQvOffset::SetX(int Value) {
    QvStore(FX, Value, [this] { Changed(); });
}

void TQvOffset::SetY(int Value) {
    QvStore(FY, Value, [this] { Changed(); });
}

void TQvOffset::Assign(const TPersistent* Source) {
    if (const auto* From = dynamic_cast<const TQvOffset*>(Source)) {
        // Both coordinates are written before one Changed, so copying a different offset tells
        // once rather than once per axis, and copying an equal one tells nothing.
        if (FX == From->FX && FY == From->FY) return;
        FX = From->FX;
        FY = From->FY;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TQvOffset::Changed() {
    if (OnChanged) OnChanged(this);
}

// ---- Registration -------------------------------------------------------------------------

void RegisterPelluxIntf() {
    RegisterQvGraphics();
    RegisterEnum<TEllipsisPosition>(u"TEllipsisPosition",
                                    {u"epNone", u"epPathEllipsis", u"epEndEllipsis", u"epWordEllipsis"});
    RegisterEnum<TGradientDirection>(u"TGradientDirection", {u"gdHorizontal", u"gdVertical"});
    RegisterEnum<TGradientAlign>(u"TGradientAlign", {u"gaCenter", u"gaLeft", u"gaRight"});
    RegisterEnum<TQvTextKind>(u"TQvTextKind", {u"tkAll", u"tkEN", u"tkNumInt", u"tkNumReal", u"tkENandNum"});
    RegisterEnum<TQvSwitchButtonCaptionAlign>(u"TQvSwitchButtonCaptionAlign", {u"sbcaLeft", u"sbcaRigth"});
    RegisterEnum<TQvCorner>(u"TQvCorner", {u"TopLeft", u"TopRight", u"BottomLeft", u"BottomRight"});
    RegisterEnum<TPelluxStyle>(u"TPelluxStyle", {u"ssColor", u"ssPicture"});
    RegisterEnum<TQvFillStyle>(u"TQvFillStyle", {u"mfsBlur", u"mfsTile", u"mfsStretch", u"mfs9Block"});
    RegisterEnum<TQvPngFillType>(u"TQvPngFillType", {u"ftNormal", u"ftTile", u"ftAutoStretch", u"ftCenter",
                                                     u"ftStretch", u"ftGradient"});
    RegisterEnum<TPelluxCustomComboBoxStyle>(u"TPelluxCustomComboBoxStyle",
                                             {u"csDropDown", u"csDropDownList"});
    RegisterEnum<TSide>(u"TSide", {u"sdLeft", u"sdTop", u"sdRight", u"sdBottom"});
    RegisterEnum<TQvAboutInfo>(u"TQvAboutInfo", {u"aiPelluxComponent"});

    // Each class lists only the properties it adds; the caption names TQvTextObj as its base and
    // registers just its offsets and font.
    RegisterClass<TQvLightClass, TPersistent>(u"TQvLightClass")
        .Prop(u"BlurRadius", &TQvLightClass::BlurRadius, &TQvLightClass::SetBlurRadius, 1)
        .Prop(u"Active", &TQvLightClass::Active, &TQvLightClass::SetActive, false)
        .Color(u"Color", &TQvLightClass::Color, &TQvLightClass::SetColor, TColor{0xFFFFFE});
    // Light and, below, Font are registered with a getter alone and no setter in the call.
    RegisterClass<TQvTextObj, TPersistent>(u"TQvTextObj")
        .Object(u"Light", &TQvTextObj::Light)
        .Prop(u"Text", &TQvTextObj::Text, &TQvTextObj::SetText, u"")
        .Prop(u"Visible", &TQvTextObj::Visible, &TQvTextObj::SetVisible, true);
    RegisterClass<TQvCaption, TQvTextObj>(u"TQvCaption")
        .Prop(u"OffsetX", &TQvCaption::OffsetX, &TQvCaption::SetOffsetX, 0)
        .Prop(u"OffsetY", &TQvCaption::OffsetY, &TQvCaption::SetOffsetY, 0)
        .Object(u"Font", &TQvCaption::Font);
    RegisterClass<TQvOffset, TPersistent>(u"TQvOffset")
        .Prop(u"X", &TQvOffset::X, &TQvOffset::SetX, 0)
        .Prop(u"Y", &TQvOffset::Y, &TQvOffset::SetY, 0);
}
