/*
 * Keeps the look of skinned forms in one settings object and moves it between that object, an XML
 * file under the program folder, and every registered skinned form. Each effective change in a
 * settings object passes through Changed, which, outside update brackets and while unlocked, asks
 * the owning configuration component to Apply (save while designing, else send MM_SKINRESCHANGED
 * to each form) and then raises OnChanged. The component loads the file in its constructor and
 * again after a stored layout when UseSkinFile is set, holding the lock while reading so that no
 * intermediate value reaches the forms. The three global recolouring offsets are read, written and
 * reset alongside the settings, and an ownerless shared settings object is made on first use and
 * freed as a library shut-down step.
 */
#include "skin/uPelluxRes.h"

#include <exception>
#include <string>
#include <vector>

#include "framework/uQvAppInit.h"
#include "framework/uQvApplication.h"
#include "framework/uQvForms.h"
#include "framework/uQvRegistry.h"
#include "framework/uQvStreams.h"
#include "platform/uQvFiles.h"
#include "platform/uQvStore.h"
#include "platform/uQvPaths.h"
#include "platform/uQvStrUtils.h"
#include "platform/uQvWindows.h"
#include "skin/uQvSkinRegistry.h"
#include "xml/uQvXmlDocument.h"

// Process-wide and shared by every configuration component: set from the file by ReadDocument,
// zeroed by ApplyDefault and written by Save.
int HSB_H = 0;
int HSB_S = 0;
int HSB_B = 0;

namespace {

// Relative to the program folder, which the constructor always ends with a path delimiter, so
// plain concatenation yields a full path.
constexpr char16_t ConfigFile[] = u"Skin/Config.xml";
constexpr char16_t CustomFolder[] = u"Skin/Custom/";
constexpr char16_t DefaultFolder[] = u"Skin/Default/";
constexpr char16_t DefaultPicture[] = u"skin_bk_leaf.jpg";
// The file is a few hundred bytes; anything far larger is not a configuration.
constexpr size_t MaxConfigSize = 16 * 1024 * 1024;
// Sizes read from the file (frame, caption, gradient, resize zone) beyond this are damage.
constexpr int MaxSkinSize = 1000;

// A function-local static, so the pointer exists before any caller needs it; returning a reference
// lets SharedFormSkinRes and FreeSharedFormSkinRes both assign it.
TQvFormSkinRes*& SharedSettings() {
    static TQvFormSkinRes* Settings = nullptr;
    return Settings;
}

// A name that stays inside its folder: no separators, no "." or "..", no control
// characters, nothing a drive letter could hide in.
bool IsPlainFileName(const String& Name) {
    // Exact "." and ".." and the empty name are refused outright, before the character scan.
    if (Name.empty() || Name == u"." || Name == u"..") return false;
    // Checked per UTF-16 unit: "leaf.jpg" passes, while "a/b.jpg", "C:x.jpg" or a name containing
    // a tab fails.
    for (char16_t C : Name)
        if (C < 32 || C == u'/' || C == u'\\' || C == u':') return false;
    return true;
}

bool IsSkinSize(int Value) {
    // Inclusive bounds: 0 and 1000 pass, -1 and 1001 fail.
    return Value >= 0 && Value <= MaxSkinSize;
}

// Restores the lock state of Settings when reading ends, however it ends.
class TLockDuring {
public:
    // Records whether the settings were already locked, so a nested reader does not release a lock
    // that an outer caller still holds.
    explicit TLockDuring(TQvFormSkinRes* Settings) : FSettings(Settings), FWasLocked(Settings->Locked()) {
        FSettings->Lock();
    }
    ~TLockDuring() {
        // UnLock does not call Changed, so values read under the lock reach the forms only when a
        // caller applies them or a later setter tells.
        if (!FWasLocked) FSettings->UnLock();
    }
    TLockDuring(const TLockDuring&) = delete;
    TLockDuring& operator=(const TLockDuring&) = delete;

private:
    TQvFormSkinRes* FSettings;
    bool FWasLocked;
};

}  // namespace

// ---- TQvFormSkinRes -----------------------------------------------------------------------

TQvFormSkinRes::TQvFormSkinRes(TPelluxRes* AOwner) : FOwner(AOwner) {}

// FAlive is shared with any Changed call running on this object; clearing it lets that call see,
// after the owner's Apply returns, that the object is gone, and skip OnChanged.
TQvFormSkinRes::~TQvFormSkinRes() {
    *FAlive = false;
}

void TQvFormSkinRes::SetCustomPicture(const TQvResID& Value) {
    QvStore(FCustomPicture, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetHitTestWidth(int Value) {
    QvStore(FHitTestWidth, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetTitleHeight(int Value) {
    QvStore(FTitleHeight, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetColor(TColor Value) {
    QvStore(FColor, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetTitlerColor(TColor Value) {
    QvStore(FTitlerColor, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetStyle(TPelluxStyle Value) {
    QvStore(FStyle, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetFramWidth(int Value) {
    if (Value >= 0) QvStore(FFramWidth, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetDefaultSkinOrder(int Value) {
    QvStore(FDefaultSkinOrder, Value, [this] { Changed(); });
}

void TQvFormSkinRes::SetGradientHeight(int Value) {
    QvStore(FGradientHeight, Value, [this] { Changed(); });
}

void TQvFormSkinRes::BeginUpdate() {
    ++FUpdateCount;
}

void TQvFormSkinRes::EndUpdate() {
    // An unmatched EndUpdate is ignored instead of taking the counter below zero.
    if (FUpdateCount == 0) return;
    // With two nested brackets the count runs 1, 2, 1, 0 and only the last step reaches Changed,
    // which still returns early while locked.
    if (--FUpdateCount == 0) Changed();
}

void TQvFormSkinRes::Changed() {
    // A change made while locked or inside a bracket is not queued; only the closing EndUpdate
    // tells, and a change made while locked is not told at all.
    if (FUpdateCount > 0 || FLocked) return;
    // A local copy of the shared flag stays valid even if the owner's Apply lets messages run that
    // free this object and its FAlive member.
    const std::shared_ptr<bool> Alive = FAlive;
    // The owner applies before listeners hear, so forms are refreshed first; an ownerless object,
    // such as the shared one, goes straight to OnChanged.
    if (FOwner != nullptr) FOwner->Apply();
    if (*Alive && OnChanged) OnChanged(this);
}

void TQvFormSkinRes::Assign(const TPersistent* Source) {
    const auto* From = dynamic_cast<const TQvFormSkinRes*>(Source);
    if (From == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    // Self-assignment returns before the bracket opens, so it tells nothing.
    if (From == this) return;
    // Fields are written directly inside one bracket, so a full copy tells once at EndUpdate even
    // if nothing differed; ImageBorder is a plain pointer, so both objects then refer to the same
    // component.
    BeginUpdate();
    FCustomPicture = From->FCustomPicture;
    FHitTestWidth = From->FHitTestWidth;
    FTitleHeight = From->FTitleHeight;
    FColor = From->FColor;
    FTitlerColor = From->FTitlerColor;
    FStyle = From->FStyle;
    FFramWidth = From->FFramWidth;
    FCustomPictureName = From->FCustomPictureName;
    FDefaultSkinOrder = From->FDefaultSkinOrder;
    FGradientHeight = From->FGradientHeight;
    FImageBorder = From->FImageBorder;
    FActiveGradient = From->FActiveGradient;
    FDoubleFrame = From->FDoubleFrame;
    FFillStyle = From->FFillStyle;
    FRoundWindow = From->FRoundWindow;
    FFlatFrame = From->FFlatFrame;
    EndUpdate();
}

TPersistent* TQvFormSkinRes::GetOwner() const {
    // The configuration component given at construction, or null for the shared object.
    return FOwner;
}

// ---- TPelluxRes ---------------------------------------------------------------------------

TPelluxRes::TPelluxRes(TComponent* AOwner) : TPelluxRes(AOwner, AppPath()) {}

// FFileName is built from FFolder, which is declared before it in the class and so is initialized
// first.
TPelluxRes::TPelluxRes(TComponent* AOwner, const String& ProgramFolder)
    : TComponent(AOwner),
      FXml(std::make_unique<TQvXmlDocument>(nullptr)),
      FForm(std::make_unique<TQvFormSkinRes>(this)),
      FFolder(IncludeTrailingPathDelimiter(ProgramFolder)),
      FFileName(FFolder + ConfigFile) {
    // Loading here means the settings reflect the file before any stored layout is read; Loaded
    // may then load again or save.
    Load();
}

TPelluxRes::~TPelluxRes() = default;

void TPelluxRes::SetForm(const TQvFormSkinRes* Value) {
    FForm->Assign(Value);
}

bool TPelluxRes::TakeDefaultPicture() {
    // FFolder followed by "Skin/Default/skin_bk_leaf.jpg".
    const String Path = FFolder + DefaultFolder + DefaultPicture;
    if (!FileExists(Path)) return false;
    // The name is stored silently first, and the path setter then tells when the path differs, so
    // listeners see both values already updated.
    FForm->SetCustomPictureName(DefaultPicture);
    FForm->SetCustomPicture(Path);
    return true;
}

void TPelluxRes::TakePicture(const String& Name) {
    const String Path = FFolder + CustomFolder + Name;
    // The name is checked before the file is probed, so a name such as "../x.jpg" never reaches
    // FileExists.
    if (IsPlainFileName(Name) && FileExists(Path)) {
        FForm->SetCustomPictureName(Name);
        FForm->SetCustomPicture(Path);
        return;
    }
    // Any refused or missing name falls back to the default picture; if that file is missing too,
    // the picture settings are left as they were.
    TakeDefaultPicture();
}

void TPelluxRes::ReadDocument() {
    TXmlElement* Root = FXml->Root();
    // The root must be named PelluxRes (compared without case); any other document is ignored
    // whole and every setting stays.
    if (Root == nullptr || !SameText(Root->Name(), u"PelluxRes")) return;
    TXmlNode* Config = Root->FindNode(u"Config");
    TXmlNode* Custom = Config != nullptr ? Config->FindNode(u"Custom") : nullptr;
    TXmlNode* Form = Custom != nullptr ? Custom->FindNode(u"Form") : nullptr;
    if (Form == nullptr) return;
    // Each value is used only when its own Read succeeded, so a V left over from an earlier
    // element never reaches a setter.
    auto Read = [Form](const char16_t* Name, int& Value) {
        const TXmlNode* Node = Form->FindNode(Name);
        return Node != nullptr && TryStrToInt(Node->Value(), Value);
    };
    int V = 0;
    // Only the two known style values are taken; 2 or -1, for example, leaves the style as it was.
    if (Read(u"Style", V) && (V == ssColor || V == ssPicture)) FForm->SetStyle(static_cast<TPelluxStyle>(V));
    if (Read(u"DefaultSkinOrder", V)) FForm->SetDefaultSkinOrder(V);
    // The background is read as text, not as a number, and TakePicture decides whether it is
    // usable.
    if (const TXmlNode* Bg = Form->FindNode(u"FormBg")) TakePicture(Bg->Value());
    if (Read(u"GradientHeight", V) && IsSkinSize(V)) FForm->SetGradientHeight(V);
    if (Read(u"HitTestWidth", V) && IsSkinSize(V)) FForm->SetHitTestWidth(V);
    if (Read(u"TitleHeight", V) && IsSkinSize(V)) FForm->SetTitleHeight(V);
    // Colours and the HSB offsets accept any integer; only the four sizes are range-checked.
    if (Read(u"TitlerColor", V)) FForm->SetTitlerColor(V);
    if (Read(u"Color", V)) FForm->SetColor(V);
    if (Read(u"FramWidth", V) && IsSkinSize(V)) FForm->SetFramWidth(V);
    if (Read(u"HSB_H", V)) HSB_H = V;
    if (Read(u"HSB_S", V)) HSB_S = V;
    if (Read(u"HSB_B", V)) HSB_B = V;
}

void TPelluxRes::Load() {
    if (!FileExists(FFileName)) {
        const String Picture = FForm->CustomPicture(), Name = FForm->CustomPictureName();
        const String Path = FFolder + DefaultFolder + DefaultPicture;
        // Returns without change when the default picture is missing or is already both the
        // picture and the name in use, so a second Load with no file tells nothing.
        if (!FileExists(Path) || (Picture == Path && Name == DefaultPicture)) return;
        // The bracket makes the step tell once at EndUpdate even when only the name differed,
        // which SetCustomPictureName alone would not tell.
        FForm->BeginUpdate();
        TakeDefaultPicture();
        FForm->EndUpdate();
        return;
    }
    // Locked for the whole read, so each setter's Changed returns early and forms are not
    // refreshed value by value; the guard restores the earlier lock state on return or exception.
    const TLockDuring Lock(FForm.get());
    try {
        std::string Bytes;
        // A false result from ReadFileBytes leaves every setting as it was.
        if (!ReadFileBytes(FFileName, Bytes, MaxConfigSize)) return;
        // Parsed from the bytes in memory, so the file is not held open while the document is
        // read.
        TMemoryStream In(Bytes);
        FXml->LoadFromStream(In);
        ReadDocument();
    } catch (const std::exception&) {
        // A file that cannot be read keeps what was read before it failed.
    }
}

void TPelluxRes::Save() {
    // A new document is written as UTF-8, whatever the last file loaded was.
    FXml->New();
    // The Config/Custom/Form path that ReadDocument looks up is rebuilt fresh on each Save, so
    // elements from a previously loaded file are not carried over.
    TXmlElement* Root = FXml->Root();
    Root->SetName(u"PelluxRes");
    TXmlNode* Form = Root->NodeNew(u"Config")->NodeNew(u"Custom")->NodeNew(u"Form");
    // Values are written as plain integers, the form in which ReadDocument reads them back with
    // TryStrToInt.
    auto Write = [Form](const char16_t* Name, int Value) { Form->NodeNew(Name)->SetValueAsInteger(Value); };
    Write(u"Style", FForm->Style());
    // Only the picture's file name is stored, not its path; Load looks it up inside Skin/Custom/
    // again.
    Form->NodeNew(u"FormBg")->SetValue(FForm->CustomPictureName());
    Write(u"DefaultSkinOrder", FForm->DefaultSkinOrder());
    Write(u"HitTestWidth", FForm->HitTestWidth());
    Write(u"GradientHeight", FForm->GradientHeight());
    Write(u"TitleHeight", FForm->TitleHeight());
    Write(u"TitlerColor", FForm->TitlerColor());
    Write(u"Color", FForm->Color());
    Write(u"FramWidth", FForm->FramWidth());
    Write(u"HSB_H", HSB_H);
    Write(u"HSB_S", HSB_S);
    Write(u"HSB_B", HSB_B);
    // The folder is created first, so a program folder without Skin/ can still be saved into.
    ForceDirectories(ExtractFilePath(FFileName));
    try {
        FXml->SaveToFile(FFileName);
    } catch (const std::exception&) {
        // The old file stays as it was; a program without write access runs on.
    }
}

void TPelluxRes::Apply() {
    // While designing, a change is written to the file instead of being pushed to forms.
    if (ComponentState().Contains(csDesigning)) {
        Save();
        return;
    }
    // With no form skin registry there are no forms to tell.
    if (!FormSkinHelperAssigned()) return;
    // A snapshot, from the last form to the first: the messages run before each form may
    // close forms, register new ones or free this component.
    struct TEntry {
        TCustomForm* Form;
        TQvAliveCheck Alive;
    };
    // Filled from the last index down: forms registered as A, B, C are told in the order C, B, A.
    std::vector<TEntry> Forms;
    TQvFormSkinHelper* Registry = FormSkinHelper();
    for (int I = Registry->GetCount() - 1; I >= 0; --I)
        Forms.push_back(TEntry{Registry->Forms(I), Registry->Forms(I)->AliveCheck()});
    for (const TEntry& E : Forms) {
        // Pending messages run before each form and may free forms or the registry, which the
        // checks on the next line catch.
        if (Application != nullptr) Application->ProcessMessages();
        // A form that is still alive but has been unregistered meanwhile is skipped, as is every
        // form once the registry is gone.
        if (!E.Alive.Alive() || !FormSkinHelperAssigned() || FormSkinHelper()->IndexOf(E.Form) < 0) continue;
        // SendMessage returns only after the form has handled the message, so each form re-reads
        // before the next one is reached.
        SendMessage(E.Form->Handle(), MM_SKINRESCHANGED, 0, 0);
    }
}

void TPelluxRes::ApplyDefault() {
    // In the designer the stored settings are not overwritten with defaults.
    if (ComponentState().Contains(csDesigning)) return;
    // The offsets are reset before EndUpdate, so the single notice and the owner's Apply already
    // see zeros.
    FForm->BeginUpdate();
    FForm->SetStyle(ssColor);
    FForm->SetDefaultSkinOrder(0);
    FForm->SetCustomPicture(u"");
    FForm->SetHitTestWidth(5);
    FForm->SetTitleHeight(27);
    FForm->SetGradientHeight(168);
    FForm->SetTitlerColor(16761926);
    FForm->SetColor(15920353);
    FForm->SetFramWidth(2);
    HSB_H = 0;
    HSB_S = 0;
    HSB_B = 0;
    FForm->EndUpdate();
}

void TPelluxRes::Loaded() {
    // Runs after the stored properties, UseSkinFile among them, have been read, so the layout's
    // flag decides whether the file overrides the layout or the layout is written to the file.
    TComponent::Loaded();
    if (FUseSkinFile)
        Load();
    else
        Save();
}

// ---- The shared settings and registration -------------------------------------------------

TQvFormSkinRes* SharedFormSkinRes() {
    // Made without an owner, so its changes trigger no Apply and reach only OnChanged.
    if (SharedSettings() == nullptr) SharedSettings() = new TQvFormSkinRes();
    return SharedSettings();
}

void FreeSharedFormSkinRes() {
    // The pointer is cleared after delete, so a later SharedFormSkinRes makes a fresh object.
    delete SharedSettings();
    SharedSettings() = nullptr;
}

void RegisterPelluxRes() {
    RegisterPelluxIntf();
    RegisterClass<TQvFormSkinRes, TPersistent>(u"TQvFormSkinRes")
        .Prop(u"CustomPicture", &TQvFormSkinRes::CustomPicture, &TQvFormSkinRes::SetCustomPicture, u"")
        .Prop(u"HitTestWidth", &TQvFormSkinRes::HitTestWidth, &TQvFormSkinRes::SetHitTestWidth, 5)
        .Prop(u"TitleHeight", &TQvFormSkinRes::TitleHeight, &TQvFormSkinRes::SetTitleHeight, 27)
        .Color(u"Color", &TQvFormSkinRes::Color, &TQvFormSkinRes::SetColor, TColor{15920353})
        .Color(u"TitlerColor", &TQvFormSkinRes::TitlerColor, &TQvFormSkinRes::SetTitlerColor, TColor{16761926})
        .Prop(u"Style", &TQvFormSkinRes::Style, &TQvFormSkinRes::SetStyle, ssColor)
        .Prop(u"FramWidth", &TQvFormSkinRes::FramWidth, &TQvFormSkinRes::SetFramWidth, 2)
        .Prop(u"DefaultSkinOrder", &TQvFormSkinRes::DefaultSkinOrder, &TQvFormSkinRes::SetDefaultSkinOrder, 0)
        .Prop(u"GradientHeight", &TQvFormSkinRes::GradientHeight, &TQvFormSkinRes::SetGradientHeight, 168)
        .Component<TComponent>(u"ImageBorder", &TQvFormSkinRes::ImageBorder, &TQvFormSkinRes::SetImageBorder)
        .Prop(u"ActiveGradient", &TQvFormSkinRes::ActiveGradient, &TQvFormSkinRes::SetActiveGradient, true)
        .Prop(u"DoubleFrame", &TQvFormSkinRes::DoubleFrame, &TQvFormSkinRes::SetDoubleFrame, true)
        .Prop(u"FillStyle", &TQvFormSkinRes::FillStyle, &TQvFormSkinRes::SetFillStyle, mfsBlur)
        .Prop(u"RoundWindow", &TQvFormSkinRes::RoundWindow, &TQvFormSkinRes::SetRoundWindow, true)
        .Prop(u"FlatFrame", &TQvFormSkinRes::FlatFrame, &TQvFormSkinRes::SetFlatFrame, false);
    RegisterClass<TPelluxRes, TComponent>(u"TPelluxRes")
        .Object(u"Form", &TPelluxRes::Form)
        .Prop(u"UseSkinFile", &TPelluxRes::UseSkinFile, &TPelluxRes::SetUseSkinFile, true);
    // The shared object is made when the init step runs and freed at shut-down; ioFormSkinRes
    // places the step among the others.
    QvRegisterInitStep(ioFormSkinRes, u"FormSkinRes", [] { SharedFormSkinRes(); }, FreeSharedFormSkinRes);
}
