/*
 * Implements the skin scheme. It holds a colour index, a mode, a hue and a saturation, loads them
 * clamped from the settings, and writes them back through the settings' setters. Apply tints a
 * fixed list of resource images, takes the real title colour from the first tinted image, and
 * pushes that colour to every bound form skin. Binding a skin registers a free notification with a
 * private watcher component, so a freed skin drops out of the list. A function-local slot holds
 * the program's scheme, which a set-up step makes and which is refused after shutdown.
 */
#include "app/uSkinLib.h"

#include <algorithm>
#include <cmath>

#include "app/uProSettings.h"
#include "app/uProgram.h"
#include "draw/uPelluxGraphics.h"
#include "forms/uPelluxForm.h"
#include "platform/uQvBase.h"
#include "skin/uPelluxResManager.h"
#include "skin/uQvSkinColors.h"

// Order matters: entry 0 gives the title colour, and the first SchemeDPIImageCount entries are
// loaded with their DPI variants.
const std::array<const char16_t*, 58> SchemeImageNames = {
    u"an2", u"an1", u"an3", u"lsbj", u"ht", u"house2", u"jt", u"bi", u"0", u"defaultnav", u"customnav",
    u"PelluxBtn_mini2", u"PelluxBtn_max2", u"PelluxBtn_restore2",
    u"icons8-account-17", u"icons8-chart-17", u"icons8-combo-chart-17", u"icons8-communication-17",
    u"icons8-community-grants-17", u"icons8-desktop-download-17 (1)", u"icons8-device-manager-17",
    u"icons8-encashment-car-17", u"icons8-expired-17", u"icons8-group-task-17", u"icons8-hierarchy-17",
    u"icons8-home-17", u"icons8-inspection-17", u"icons8-name-tag-17", u"icons8-network-drive-17",
    u"icons8-people-17", u"icons8-planner-17", u"icons8-processor-17", u"icons8-receipt-17",
    u"icons8-services-17", u"icons8-settings-17", u"icons8-study-17", u"icons8-survey-17",
    u"icons8-wallet-17", u"icons8-webcam-17", u"t5",
    u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16",
    u"icons8-picture-16", u"icons8-toolbox-16",
};

namespace {

// The table has 16 colours, so an index is held to 0..15: -3 becomes 0 and 40 becomes 15.
int ClampIndex(int Value) { return std::clamp(Value, 0, static_cast<int>(SkinSchemeColors.size()) - 1); }
int ClampPercent(int Value) { return std::clamp(Value, 0, 100); }

// One channel of the usual HSL construction; Hue is a fraction of the circle, taken
// modulo one turn.
double HueChannel(double M1, double M2, double Hue) {
    // This wraps the hue into 0..1; for example, the blue channel's Hue - 1/3 at hue 0 becomes
    // 2/3.
    Hue -= std::floor(Hue);
    if (6 * Hue < 1) return M1 + (M2 - M1) * Hue * 6;
    if (2 * Hue < 1) return M2;
    if (3 * Hue < 2) return M1 + (M2 - M1) * (2.0 / 3 - Hue) * 6;
    return M1;
}

// The colour of hue H and saturation S (percent) at half lightness. Channels round half
// to even, so no saturation gives the grey 128.
TColor HalfLightColor(int H, int S) {
    // Hue 0 with saturation 100 gives M2 = 1 and M1 = 0. Red reads M2 (255), green reads M1 (0),
    // and blue falls in the last part of the circle at M1 (0), so the result is pure red.
    const double Hue = H / 100.0, Sat = S / 100.0, L = 0.5;
    const double M2 = L + Sat - L * Sat, M1 = 2 * L - M2;
    auto Byte = [](double V) { return static_cast<uint8_t>(std::clamp(RoundHalfEven(255 * V), 0, 255)); };
    const uint8_t R = Byte(HueChannel(M1, M2, Hue + 1.0 / 3));
    const uint8_t G = Byte(HueChannel(M1, M2, Hue));
    const uint8_t B = Byte(HueChannel(M1, M2, Hue - 1.0 / 3));
    return FromColor32(Color32(R, G, B));
}

}  // namespace

// Hears of a bound form skin freed before it was unbound.
class TSkinLib::TFormWatch : public TComponent {
public:
    explicit TFormWatch(TSkinLib* Lib) : TComponent(nullptr), FLib(Lib) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // Every removal is forwarded, but Forget drops only the entries whose stored component
        // matches.
        if (Operation == opRemove) FLib->Forget(AComponent);
    }

private:
    TSkinLib* FLib;
};

TSkinLib::TSkinLib() : FWatch(std::make_unique<TFormWatch>(this)) {
    // A hand-edited file may hold anything: out-of-range values would index past the
    // table or give no colour at all.
    if (const TProSettings_SkinStyle* Style = Stored()) {
        FColorIndex = ClampIndex(Style->ColorIndex());
        FColorMode = Style->ColorMode();
        FH = ClampPercent(Style->H());
        FS = ClampPercent(Style->S());
    }
    // FActive is set before Apply because ApplyAll asks Active(), which while inactive would reset
    // the colour to the default and write that into the settings.
    FActive = true;
    // No skin is bound yet, so this call only tints the images and sets RealColor.
    Apply();
}

TSkinLib::~TSkinLib() = default;

TProSettings_SkinStyle* TSkinLib::Stored() {
    // This may build the settings on first use. After the settings shut down it returns nullptr,
    // and the scheme's setters then change only their own fields.
    TProSettings* Settings = ProSettings();
    return Settings != nullptr ? Settings->SkinStyle() : nullptr;
}

// ---- Values ---------------------------------------------------------------------------

void TSkinLib::SetColorIndex(int Value) {
    // Clamping comes before the comparison, so setting 20 while 15 is held changes nothing and
    // writes nothing. Nothing is reapplied until Apply is called.
    Value = ClampIndex(Value);
    if (Value == FColorIndex) return;
    FColorIndex = Value;
    if (TProSettings_SkinStyle* Style = Stored()) Style->SetColorIndex(Value);
}

void TSkinLib::SetColorMode(TColorMode Value) {
    if (Value == FColorMode) return;
    FColorMode = Value;
    if (TProSettings_SkinStyle* Style = Stored()) Style->SetColorMode(Value);
}

void TSkinLib::SetH(int Value) {
    Value = ClampPercent(Value);
    if (Value == FH) return;
    FH = Value;
    if (TProSettings_SkinStyle* Style = Stored()) Style->SetH(Value);
}

void TSkinLib::SetS(int Value) {
    Value = ClampPercent(Value);
    if (Value == FS) return;
    FS = Value;
    if (TProSettings_SkinStyle* Style = Stored()) Style->SetS(Value);
}

bool TSkinLib::Active() {
    // While inactive, each call writes mode cmDefault and index 0, through the settings' setters
    // when the settings still exist.
    if (!FActive) {
        FColorMode = cmDefault;
        FColorIndex = 0;
        if (TProSettings_SkinStyle* Style = Stored()) {
            Style->SetColorMode(cmDefault);
            Style->SetColorIndex(0);
        }
    }
    return FActive;
}

TColor TSkinLib::Color() const {
    // FColorIndex is clamped wherever it is set, so the table lookup stays in range; a mode
    // outside the two gives 0.
    switch (FColorMode) {
        case cmDefault:
            return SkinSchemeColors[static_cast<size_t>(FColorIndex)];
        case cmCustom:
            return HalfLightColor(FH, FS);
    }
    return 0;
}

// ---- Applying -------------------------------------------------------------------------

void TSkinLib::ApplyAll() {
    if (!Active()) return;
    RecolorImages();
    // A skin's refresh runs the form's handlers, which may free other bound forms.
    std::vector<std::pair<TPelluxForm*, TQvAliveCheck>> Snapshot;
    // Each entry is paired with an alive check so that a skin freed by an earlier refresh is
    // skipped; IndexOf also skips one unbound in the meantime.
    for (const TBound& B : FPelluxFormList) Snapshot.emplace_back(B.Skin, B.Skin->AliveCheck());
    for (auto& [Skin, Alive] : Snapshot)
        if (Alive.Alive() && IndexOf(Skin) >= 0) ApplyToForm(Skin);
}

void TSkinLib::ApplyToForm(TPelluxForm* Skin) {
    // A null skin is ignored, and so is every skin while the scheme is inactive.
    if (Skin == nullptr || !Active()) return;
    Skin->SetTitlerColor(FRealColor);
    Skin->RefreshSkin();
}

void TSkinLib::RecolorImages() {
    FRealColor = Color();
    // Index 0 in the default mode counts as untinted, so the stored images are restored instead of
    // being tinted.
    const bool Tinted = FColorIndex != 0 || FColorMode != cmDefault;
    TPelluxResManager& Manager = SkinResManager();
    // Each image takes the hue and saturation of the colour as it stands: after the first
    // image, that is the first image's own average.
    uint8_t Hue = 0, Sat = 0, Light = 0;
    if (Tinted) RGBtoHSL(ToColor32(FRealColor), Hue, Sat, Light);
    for (size_t I = 0; I < SchemeImageNames.size(); ++I) {
        const String Name = SchemeImageNames[I];
        const bool UseDPI = I < static_cast<size_t>(SchemeDPIImageCount);
        if (!Tinted) {
            Manager.RestoreImageByID(Name, UseDPI);
            continue;
        }
        TPelluxImage* Image = Manager.MakeGrayscaleImageByID(Name, UseDPI);
        // An image the manager cannot make is skipped; if that is the first image, RealColor stays
        // Color().
        if (Image == nullptr) continue;
        AdjustHSB(Image, Hue, Sat, 0);
        // Only the first image, when it is not empty, replaces RealColor with its average and sets
        // the hue and saturation that every later image takes.
        if (I == 0 && !Image->Empty()) {
            FRealColor = AverageColor(Image);
            RGBtoHSL(ToColor32(FRealColor), Hue, Sat, Light);
        }
    }
}

// ---- Bound form skins -----------------------------------------------------------------

int TSkinLib::IndexOf(const TPelluxForm* Skin) const {
    for (size_t I = 0; I < FPelluxFormList.size(); ++I)
        if (FPelluxFormList[I].Skin == Skin) return static_cast<int>(I);
    return -1;
}

void TSkinLib::BindingPelluxForm(TPelluxForm* Skin) {
    if (Skin == nullptr) return;
    if (IndexOf(Skin) < 0) {
        // Both fields hold the same pointer; the second is the TComponent base, kept for matching
        // once the skin is dying.
        FPelluxFormList.push_back(TBound{Skin, Skin});
        // The notification is requested only on the first binding; a later binding just reapplies
        // the colour.
        FWatch->FreeNotification(Skin);
    }
    ApplyToForm(Skin);
}

void TSkinLib::UnbindPelluxForm(TPelluxForm* Skin) {
    const int I = IndexOf(Skin);
    if (I < 0) return;
    FPelluxFormList.erase(FPelluxFormList.begin() + I);
    // Removing the notification means the watcher no longer hears about a skin that is not listed.
    FWatch->RemoveFreeNotification(Skin);
}

void TSkinLib::Forget(const TComponent* Component) {
    // There is no RemoveFreeNotification here because the component is already going away.
    std::erase_if(FPelluxFormList, [Component](const TBound& B) { return B.Component == Component; });
}

std::vector<TPelluxForm*> TSkinLib::PelluxFormList() const {
    std::vector<TPelluxForm*> List;
    for (const TBound& B : FPelluxFormList) List.push_back(B.Skin);
    return List;
}

// ---- The program's scheme -------------------------------------------------------------

namespace {

struct TSchemeSlot {
    std::unique_ptr<TSkinLib> Object;
    // Set at the program's end; the next set-up clears it.
    bool ShutDown = false;
};

TSchemeSlot& Slot() {
    static TSchemeSlot S;
    return S;
}

}  // namespace

TSkinLib& SkinLib() {
    TSchemeSlot& S = Slot();
    if (!S.Object) {
        // A window freed after the scheme must not bring a new one (and a new settings
        // file) to life behind the program's back.
        if (S.ShutDown) throw EQvError("The skin scheme was used after the program ended");
        // Construction reads the settings through ProSettings and tints the images at once.
        S.Object = std::make_unique<TSkinLib>();
    }
    return *S.Object;
}

bool SkinLibAssigned() { return static_cast<bool>(Slot().Object); }

void FreeSkinLib() { Slot().Object.reset(); }

void ShutdownSkinLib() {
    // The flag is set first. During destruction the slot already reads empty, so a SkinLib call
    // from a window freed at that point throws instead of building a new scheme.
    Slot().ShutDown = true;
    FreeSkinLib();
}

void RegisterSkinLib() {
    QvRegisterInitStep(
        ioSkinScheme, u"skin scheme",
        [] {
            // A new set-up clears the flag left by an earlier shutdown before making the scheme,
            // so AppInit after AppShutdown works again.
            Slot().ShutDown = false;
            SkinLib();
        },
        [] { ShutdownSkinLib(); });
}
