#pragma once
// What the tour's stops share: the headless backend, the screenshot folder, shots of the
// screen and of the main window, crops and sheets of crops, and scripted input.
//
// A stop is a shot name and what to do before the shot; each runs when the program waits
// for input, so a stop that opens a modal window is shot inside that window's loop. Each
// group of stops lives in a unit of its own (stops_*.cpp) and is listed once in tour.cpp.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/backends/headless/uQvHeadless.h"
#include "platform/uQvGeometry.h"

class TComponent;
class TMenuItem;

namespace tour {

struct TStop {
    std::string Shot;
    std::function<void()> Before;
    // Of the main window alone, kept under its own name.
    bool WindowOnly = false;
};

extern TQvHeadless* Headless;
extern std::filesystem::path Folder;
extern int Number;
extern int Failures;

// The whole screen, numbered in the order of the shots.
void Shot(const std::string& Name);

// A part of the composed screen, clipped to it, row by row.
struct TCrop {
    TRect R;
    std::vector<uint32_t> Pixels;
};
TCrop CropScreen(TRect R);

// Writes Name.png into the tour's folder and names it on the output.
void SavePicture(const std::string& Name, const uint32_t* Pixels, int W, int H);
void SavePicture(const std::string& Name, const TCrop& C);

// A sheet of crops on a neutral ground, each at its place.
class TSheet {
public:
    TSheet(int W, int H) : FW(W), FH(H), FPixels(static_cast<size_t>(W) * H, 0xFFDCE0E6) {}
    void Paste(const TCrop& C, int Left, int Top);
    void Save(const std::string& Name) const { SavePicture(Name, FPixels.data(), FW, FH); }

private:
    int FW, FH;
    std::vector<uint32_t> FPixels;
};

// Crops stacked top to bottom on a neutral ground with a margin around each, saved as Name.
void SaveStackedSheet(const std::string& Name, const std::vector<TCrop>& Crops);

// The main window, cut from the screen, under its own name (the documentation's pictures);
// a restored one with its shadow on the desktop around it.
void WindowShot(const std::string& Name);
// Clicks the control at a name path ("LoginForm.btn1").
void ClickControl(const char16_t* Path);
void Keys(std::initializer_list<int> VirtKeys);
TMenuItem* MenuItem(TComponent* Owner, TMenuItem* Parent, const char16_t* Caption,
                    const char16_t* ShortCut = u"");
// The main window's own command (restore, maximize) as its system buttons give it.
void MainCommand(uintptr_t Command);
// The skin scheme with colour index Index of its table, applied to every bound window.
void Scheme(int Index);
// One monitor of 1920 x 1080 points at the given dpi, with its taskbar.
void Monitor(int PPI);

}  // namespace tour
