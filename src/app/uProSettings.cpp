/*
 * Keeps the application's settings in one INI file, with one section per group. Each section
 * object reads its keys with defaults when it is constructed and afterwards holds the values in
 * fields. A setter that changes a value rewrites the whole section at once through WriteStrings.
 * TProSettings owns the INI object and the four sections, and a function-local slot holds the one
 * process-wide instance, which a shutdown flag keeps from being made again.
 */
#include "app/uProSettings.h"

#include "platform/uQvPaths.h"
#include "platform/uQvStrUtils.h"

namespace {

// Booleans are stored as "1" and "0".
String BoolText(bool Value) { return Value ? u"1" : u"0"; }

}  // namespace

// ---- TProSettings_Sub -----------------------------------------------------------------

void TProSettings_Sub::EndUpdate() {
    // The counter never drops below zero, and the section is written whether or not this call
    // closes the outermost BeginUpdate.
    if (FUpdateCount > 0) --FUpdateCount;
    SaveSection();
}

// This is valid only while the owner's INI object lives; the owner makes that object before any
// section and frees it after all of them.
TIniFile& TProSettings_Sub::Ini() const { return *FOwner->IniObj(); }

// ---- Page1 ----------------------------------------------------------------------------

TProSettings_Page1::TProSettings_Page1(TProSettings* AOwner) : TProSettings_Sub(AOwner) {
    // These defaults match the fields' initial values, so a missing key leaves the same value a
    // new object would have.
    FActive = Ini().ReadBool(u"Page1", u"Active", false);
    FServerIP = Ini().ReadString(u"Page1", u"ServerIP", u"127.0.0.1");
    FServerPort = Ini().ReadInteger(u"Page1", u"ServerPort", 1433);
}

void TProSettings_Page1::SetServerPort(int Value) {
    // Setting the value already held writes nothing. Any other value is written together with the
    // section's other keys.
    if (Value == FServerPort) return;
    FServerPort = Value;
    SaveSection();
}

void TProSettings_Page1::SetServerIP(const String& Value) {
    if (Value == FServerIP) return;
    FServerIP = Value;
    SaveSection();
}

void TProSettings_Page1::SetActive(bool Value) {
    if (Value == FActive) return;
    FActive = Value;
    SaveSection();
}

void TProSettings_Page1::SaveSection() {
    // Booleans are written as "1" or "0", and the port as decimal text.
    Ini().WriteStrings(
        u"Page1",
        {{u"Active", BoolText(FActive)}, {u"ServerIP", FServerIP}, {u"ServerPort", IntToStr(FServerPort)}});
}

// ---- Page2 ----------------------------------------------------------------------------

TProSettings_Page2::TProSettings_Page2(TProSettings* AOwner) : TProSettings_Sub(AOwner) {
    FActiveTest = Ini().ReadBool(u"Page2", u"ActiveTest", false);
}

void TProSettings_Page2::SetActiveTest(bool Value) {
    if (Value == FActiveTest) return;
    FActiveTest = Value;
    SaveSection();
}

void TProSettings_Page2::SaveSection() {
    Ini().WriteStrings(u"Page2", {{u"ActiveTest", BoolText(FActiveTest)}});
}

// ---- Page3 ----------------------------------------------------------------------------

TProSettings_Page3::TProSettings_Page3(TProSettings* AOwner) : TProSettings_Sub(AOwner) {
    FActiveField1 = Ini().ReadBool(u"Page3", u"ActiveField1", false);
}

void TProSettings_Page3::SetActiveField1(bool Value) {
    if (Value == FActiveField1) return;
    FActiveField1 = Value;
    SaveSection();
}

void TProSettings_Page3::SaveSection() {
    Ini().WriteStrings(u"Page3", {{u"ActiveField1", BoolText(FActiveField1)}});
}

// ---- SkinStyle ------------------------------------------------------------------------

TProSettings_SkinStyle::TProSettings_SkinStyle(TProSettings* AOwner) : TProSettings_Sub(AOwner) {
    FColorIndex = Ini().ReadInteger(u"SkinStyle", u"ColorIndex", 0);
    // A stored number that names no colour mode reads as the default mode.
    FColorMode = ColorModeFromOrdinal(Ini().ReadInteger(u"SkinStyle", u"ColorMode", cmDefault));
    FH = Ini().ReadInteger(u"SkinStyle", u"H", 50);
    FS = Ini().ReadInteger(u"SkinStyle", u"S", 50);
}

void TProSettings_SkinStyle::SetColorIndex(int Value) {
    if (Value == FColorIndex) return;
    FColorIndex = Value;
    SaveSection();
}

void TProSettings_SkinStyle::SetH(int Value) {
    if (Value == FH) return;
    FH = Value;
    SaveSection();
}

void TProSettings_SkinStyle::SetColorMode(TColorMode Value) {
    if (Value == FColorMode) return;
    FColorMode = Value;
    SaveSection();
}

void TProSettings_SkinStyle::SetS(int Value) {
    if (Value == FS) return;
    FS = Value;
    SaveSection();
}

void TProSettings_SkinStyle::SaveSection() {
    // Keys go out in the order ColorMode, H, S, ColorIndex, with the mode written as its ordinal
    // number.
    Ini().WriteStrings(u"SkinStyle", {{u"ColorMode", IntToStr(static_cast<int>(FColorMode))},
                                      {u"H", IntToStr(FH)},
                                      {u"S", IntToStr(FS)},
                                      {u"ColorIndex", IntToStr(FColorIndex)}});
}

// ---- TProSettings ---------------------------------------------------------------------

TProSettings::TProSettings() : TProSettings(AppTempPath() + u"VarnothOptions.ini") {}

TProSettings::TProSettings(const String& FileName)
    : FFileName(FileName), FIniObj(std::make_unique<TIniFile>(FileName)) {
    // The INI object is made in the initializer list, so it exists before CreateSections, whose
    // constructors read from it at once.
    CreateSections();
}

void TProSettings::CreateSections() {
    FPage3 = std::make_unique<TProSettings_Page3>(this);
    FPage2 = std::make_unique<TProSettings_Page2>(this);
    FPage1 = std::make_unique<TProSettings_Page1>(this);
    FSkinStyle = std::make_unique<TProSettings_SkinStyle>(this);
}

TProSettings::~TProSettings() {
    // The sections are freed before the INI object that their Ini() reaches.
    FSkinStyle.reset();
    FPage1.reset();
    FPage2.reset();
    FPage3.reset();
    FIniObj.reset();
}

// ---- The process-wide object ----------------------------------------------------------

namespace {

struct TSettingsSlot {
    std::unique_ptr<TProSettings> Object;
    bool ShutDown = false;
};

TSettingsSlot& Slot() {
    // As a function-local static, the slot is built on the first call, however early that comes.
    static TSettingsSlot S;
    return S;
}

}  // namespace

TProSettings* ProSettings() {
    TSettingsSlot& S = Slot();
    // After shutdown, callers get nullptr and must check for it, as the skin scheme's Stored does.
    if (!S.Object && !S.ShutDown) S.Object = std::make_unique<TProSettings>();
    return S.Object.get();
}

void ShutdownProSettings() {
    // The flag is set before the reset. While the object is being destroyed the slot already reads
    // empty, and without the flag a ProSettings call made from that destruction would build a new
    // settings object.
    Slot().ShutDown = true;
    Slot().Object.reset();
}

void ResetProSettingsForTests() {
    // Unlike shutdown, this clears the flag, so the next ProSettings call reads the file again
    // into a new object.
    Slot().Object.reset();
    Slot().ShutDown = false;
}
