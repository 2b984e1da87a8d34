/*
 * Implements the shared helpers declared for the tour's stops: numbered full-screen shots, crops
 * of the composed screen, PNG pictures and sheets built from crops, and scripted clicks, keys,
 * menu items, window commands, skin schemes and monitors. Shot and SavePicture both write into
 * Folder and print each path. Crops are copied pixel by pixel from the composed screen, so they
 * keep what was showing when taken even after later stops change it. MainCommand and Monitor only
 * queue a headless step, so their effect lands when the program next waits for input.
 */
#include "tour_kit.h"

#include <algorithm>
#include <cstdio>

#include "app/frmMain.h"
#include "app/uSkinLib.h"
#include "framework/uQvControlFind.h"
#include "framework/uQvMenus.h"
#include "platform/uQvPng.h"
#include "platform/uQvScreen.h"
#include "platform/uQvWindows.h"

namespace tour {

TQvHeadless* Headless = nullptr;
std::filesystem::path Folder;
int Number = 0;
int Failures = 0;

void Shot(const std::string& Name) {
    char Prefix[16];
    // Number is incremented before it is formatted, so the first shot is "01-"; tour.cpp's splash
    // check relies on Number staying 0 until then.
    std::snprintf(Prefix, sizeof Prefix, "%02d-", ++Number);
    const std::filesystem::path File = Folder / (Prefix + Name + ".png");
    Headless->SaveScreenshot(Utf8ToString(File.string()));
    std::printf("%s\n", File.string().c_str());
}

TCrop CropScreen(TRect R) {
    const TGdiBitmap& Screen = QvComposedScreen();
    // The rectangle is clipped to the screen, so a window shadow starting at x = -16 is cropped
    // from x = 0.
    R = Rect(std::max(R.Left, 0), std::max(R.Top, 0), std::min<int>(R.Right, Screen.Width()),
             std::min<int>(R.Bottom, Screen.Height()));
    TCrop C{R, {}};
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        C.Pixels.insert(C.Pixels.end(), Screen.Row(Y) + R.Left, Screen.Row(Y) + R.Right);
    return C;
}

void SavePicture(const std::string& Name, const uint32_t* Pixels, int W, int H) {
    TQvPngWriteOptions Options;
    Options.ColorMode = pcmRGB;
    Options.CompressionLevel = 9;
    const std::filesystem::path File = Folder / (Name + ".png");
    SavePngToFile(Utf8ToString(File.string()), Pixels, W, H, Options);
    std::printf("%s\n", File.string().c_str());
}

void SavePicture(const std::string& Name, const TCrop& C) {
    SavePicture(Name, C.Pixels.data(), C.R.Width(), C.R.Height());
}

void TSheet::Paste(const TCrop& C, int Left, int Top) {
    // Paste does no clipping, so the caller must size the sheet to hold every crop at its place.
    for (int Y = 0; Y < C.R.Height(); ++Y)
        std::copy_n(&C.Pixels[static_cast<size_t>(Y) * C.R.Width()], C.R.Width(),
                    &FPixels[static_cast<size_t>(Top + Y) * FW + Left]);
}

void SaveStackedSheet(const std::string& Name, const std::vector<TCrop>& Crops) {
    constexpr int Margin = 24;
    // Two crops of 100 x 50 and 80 x 30 give W = 148 and H = 24 + 74 + 54 = 152.
    int W = 0, H = Margin;
    for (const TCrop& C : Crops) {
        W = std::max(W, C.R.Width() + 2 * Margin);
        H += C.R.Height() + Margin;
    }
    TSheet Sheet(W, H);
    int Top = Margin;
    for (const TCrop& C : Crops) {
        Sheet.Paste(C, Margin, Top);
        Top += C.R.Height() + Margin;
    }
    Sheet.Save(Name);
}

void WindowShot(const std::string& Name) {
    TRect R = MainForm->BoundsRect();
    // A restored window is shown with its shadow on the grey desktop around it.
    if (MainForm->WindowState() != wsMaximized) InflateRect(R, 16, 16);
    const TCrop C = CropScreen(R);
    SavePicture(Name, C);
}

void ClickControl(const char16_t* Path) {
    TControl* C = QvFindControl(Path);
    if (C == nullptr) {
        std::fprintf(stderr, "varnoth-tour: no control %s\n", StringToUtf8(Path).c_str());
        // A missing control is counted as a failure, but the tour goes on.
        ++Failures;
        return;
    }
    const TPoint P = QvControlCenter(C);
    Headless->Click(P.X, P.Y);
}

void Keys(std::initializer_list<int> VirtKeys) {
    for (int K : VirtKeys) Headless->Key(K);
}

TMenuItem* MenuItem(TComponent* Owner, TMenuItem* Parent, const char16_t* Caption, const char16_t* ShortCut) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Caption);
    // The default empty shortcut leaves the item without one.
    if (*ShortCut != 0) Item->SetShortCut(TextToShortCut(ShortCut));
    Parent->Add(Item);
    return Item;
}

void MainCommand(uintptr_t Command) {
    Headless->Step([Command] { SendMessage(MainForm->Handle(), WM_SYSCOMMAND, Command, 0); });
}

void Scheme(int Index) {
    SkinLib().SetColorIndex(Index);
    SkinLib().Apply();
}

void Monitor(int PPI) {
    Headless->Step([PPI] {
        // At 144 ppi this gives a 2880 x 1620 screen whose work area is 60 points shorter, 1560.
        const int W = MulDiv(1920, PPI, 96), H = MulDiv(1080, PPI, 96);
        Headless->SetMonitors({TQvMonitorDesc{Rect(0, 0, W, H), Rect(0, 0, W, H - MulDiv(40, PPI, 96)),
                                              static_cast<UINT>(PPI)}});
    });
}

}  // namespace tour
