#pragma once
// TSubDllFrame: a page filled by an outside library. At its first showing the page loads
// "SubFrame_Dll.so" beside the program (by its absolute path, once per run) and calls its
// CallSubFrameInDll with the page's window; what the library puts there is its own
// business. When the library is missing or lacks that function, the page says so in a
// short note instead, and stays a working page.

#include "app/frmSubBase.h"

class TPelluxLabel;
class TPelluxShape;

// The function an outside page library exports: it fills the window it is given.
using TCallSubFrameInDll = void (*)(HWND Page);

// The library's file name beside the program.
inline constexpr const char16_t* SubFrameLibraryName = u"SubFrame_Dll.so";

class TSubDllFrame : public TSubBaseFrame {
public:
    explicit TSubDllFrame(TComponent* AOwner);

    // The base, then the library's fill (or the note).
    void InitData() override;

    // Where the library is looked for; the program's folder unless set before the first
    // showing.
    const String& LibraryFileName() const { return FLibraryFileName; }
    void SetLibraryFileName(const String& Value) { FLibraryFileName = Value; }
    // The note shown when the library could not fill the page; empty otherwise.
    String Note() const;
    // The fill function of the library at FileName; nullptr with Problem saying why
    // (a missing file, a library that cannot load, no such export). Each file is tried
    // once per run; later calls give the first answer.
    static TCallSubFrameInDll LoadSubFrame(const String& FileName, String& Problem);

    TPelluxShape* shpNote = nullptr;
    TPelluxLabel* lblNote = nullptr;

protected:
    void Resize() override;

private:
    void ShowNote(const String& Problem);

    String FLibraryFileName;
};
